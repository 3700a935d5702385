// Tool paths, the host servers' switches, and the wiring of every reaction of the window.
#include "frmOptions.h"

#include "ButtonEx.h"
#include "FileHelpers.h"
#include "Prompts.h"
#include "ReportError.h"
#include "VbScrollBar.h"
#include "ucSlider.h"
#include "ucUpDownBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStorageInfo>
#include <QTimer>
#include <QTreeWidget>

namespace {

const QString kModule = QStringLiteral("Options");

// A check box's change, as the design's Click reaction sees it: every change of its value,
// by the user or by code.
template <class F>
void onChange(QCheckBox *box, QObject *context, F &&f)
{
    QObject::connect(box, &QCheckBox::stateChanged, context, std::forward<F>(f));
}

} // namespace

void frmOptions::connectReactions()
{
    connect(List1, &QListWidget::currentRowChanged, this, [this] { List1_Click(); });
    connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
    // A row selected without moving the current row (assistive technology selects) shows its
    // page too.
    connect(List1, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem *> chosen = List1->selectedItems();
        if (chosen.size() == 1 && chosen.front() != List1->currentItem())
            List1->setCurrentItem(chosen.front());
    });
    connect(Command4, &QPushButton::clicked, this, &frmOptions::Command4_Click);
    connect(VScroll1, &QAbstractSlider::valueChanged, this, &frmOptions::VScroll1_Change);
    connect(VScroll3, &QAbstractSlider::valueChanged, this, &frmOptions::VScroll3_Change);
    connect(VScroll4, &QAbstractSlider::valueChanged, this, &frmOptions::VScroll4_Change);
    connect(ButtonEx3, &ButtonEx::Click, this, &frmOptions::ButtonEx3_Click);

    // Opacity and stay on top.
    for (int i = 0; i < int(ucSlider1.size()); ++i)
        connect(ucSlider1[std::size_t(i)], &ucSlider::change, this, [this, i] { ucSlider1_Change(i); });
    onChange(Check4, this, [this] { Check4_Click(); });

    // Host-server switches and the mapping-file rule.
    onChange(chk_F, this, [this] { chk_F_Click(); });
    onChange(chkReadOnly, this, [this] { chkReadOnly_Click(); });
    onChange(chkMaxClient, this, [this] { chkMaxClient_Click(); });
    onChange(chkPassword, this, [this] { chkPassword_Click(); });
    onChange(chkPort, this, [this] { chkPort_Click(); });

    // The two "Auto Execute" boxes: ticking one clears the other.
    onChange(chkExecute, this, [this] {
        if (chkExecute->checkState() == Qt::Checked)
            chkCSOPlusExecute->setCheckState(Qt::Unchecked);
    });
    onChange(chkCSOPlusExecute, this, [this] {
        if (chkCSOPlusExecute->checkState() == Qt::Checked)
            chkExecute->setCheckState(Qt::Unchecked);
    });

    // Program icon.
    for (int i = 0; i < int(Option1.size()); ++i) {
        connect(Option1[std::size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                Option1_Click(i);
        });
    }

    // List look.
    onChange(chkLvImage, this, [this] { chkLvImage_Click(); });
    connect(ListView1, &QTreeWidget::itemClicked, this, [this] { ListView1_Click(); });
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, [this] { ListView1_Click(); });

    // Guide page and pop-up sound.
    for (int i = 0; i < int(opt_Image.size()); ++i) {
        connect(opt_Image[std::size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                opt_Image_Click(i);
        });
    }
    connect(ucCounter, &ucUpDownBox::change, this, &frmOptions::ucCounter_Change);
    onChange(chkPop_Up, this, [this] { chkPop_Up_Click(); });

    // A box set to the grey state by a stored "2" is an ordinary two-state box again once the
    // user changes it.
    for (QCheckBox *box : findChildren<QCheckBox *>()) {
        connect(box, &QCheckBox::stateChanged, box, [box](int state) {
            if (state != Qt::PartiallyChecked && box->isTristate())
                box->setTristate(false);
        });
    }

    // Labels that show a path: their tooltip is the whole path.
    for (QLabel *l : findChildren<QLabel *>()) {
        if (l->property("pathTip").toBool())
            l->installEventFilter(this);
    }
}

void frmOptions::connectPickers()
{
    connect(ButtonEx5, &ButtonEx::Click, this, &frmOptions::ButtonEx5_Click);
    connect(ButtonEx6, &ButtonEx::Click, this, &frmOptions::ButtonEx6_Click);
    connect(ButtonEx7, &ButtonEx::Click, this, &frmOptions::ButtonEx7_Click);
    connect(ButtonEx8, &ButtonEx::Click, this, &frmOptions::ButtonEx8_Click);
    connect(ButtonEx17, &ButtonEx::Click, this, &frmOptions::ButtonEx17_Click);
    connect(ButtonEx2, &ButtonEx::Click, this, &frmOptions::ButtonEx2_Click);
    connect(ButtonEx4, &ButtonEx::Click, this, &frmOptions::ButtonEx4_Click);
    connect(ButtonEx1, &ButtonEx::Click, this, &frmOptions::ButtonEx1_Click);
    connect(ButtonEx18, &ButtonEx::Click, this, &frmOptions::ButtonEx18_Click);
    connect(ButtonEx19, &ButtonEx::Click, this, &frmOptions::ButtonEx19_Click);
    for (int i = 0; i < int(ButtonEx20.size()); ++i)
        connect(ButtonEx20[std::size_t(i)], &ButtonEx::Click, this, [this, i] { ButtonEx20_Click(i); });
    connect(ButtonEx9, &ButtonEx::Click, this, &frmOptions::ButtonEx9_Click);
    connect(ButtonEx11, &ButtonEx::Click, this, &frmOptions::ButtonEx11_Click);
    connect(btnPNGDefault, &ButtonEx::Click, this, &frmOptions::btnPNGDefault_Click);
    connect(ButtonEx21, &ButtonEx::Click, this, &frmOptions::ButtonEx21_Click);
    // The two colour pictures are images: a press on them is their click.
    Image3->installEventFilter(this);
    Image1->installEventFilter(this);
}

// ---------------------------------------------------------------------------------------------
// File and folder pickers

QString frmOptions::openFile(const QString &filter)
{
    CDialog1.Filter = filter;
    CDialog1.CancelError = false;
    CDialog1.ShowOpen();
    return CDialog1.FileName;
}

void frmOptions::pickToolPath(const QString &procedure, const QString &filter, QLabel *target)
{
    Guarded(kModule, procedure, [&] {
        const QString chosen = openFile(filter);
        CDialog1.FileName.clear();
        if (!chosen.isEmpty())
            target->setText(chosen);
    });
}

void frmOptions::ButtonEx5_Click()
{
    pickToolPath(QStringLiteral("ButtonEx5_Click"), QStringLiteral("Ciso (ciso.exe)|ciso.exe"), lblCiso);
}

void frmOptions::ButtonEx6_Click()
{
    pickToolPath(QStringLiteral("ButtonEx6_Click"), QStringLiteral("Ciso (cisoplus.exe)|cisoplus.exe"), lblCisoPlus);
}

void frmOptions::ButtonEx7_Click()
{
    pickToolPath(QStringLiteral("ButtonEx7_Click"), QStringLiteral("Nethostfs (nethostfs.exe)|nethostfs.exe"), lblNetHost);
}

void frmOptions::ButtonEx8_Click()
{
    pickToolPath(QStringLiteral("ButtonEx8_Click"),
                 QStringLiteral("USBhostfs (usbhostfs.exe)|usbhostfs.exe| USBHostfs_pc (usbhostfs_pc.exe)|usbhostfs_pc.exe"),
                 lblUSBHost);
}

void frmOptions::ButtonEx17_Click()
{
    pickToolPath(QStringLiteral("ButtonEx17_Click"), QStringLiteral("Mapping (*.*)|*.*"), lblMapping);
}

void frmOptions::ButtonEx2_Click()
{
    Guarded(kModule, QStringLiteral("ButtonEx2_Click"), [&] {
        const QString folder = SelectFolder(this, QStringLiteral("Select PSP Drive"), lblPSP->text());
        if (folder.isEmpty()) {
            Prompts::MsgBox(QStringLiteral("No Drive selected"), Prompts::OKOnly, QString(), this);
            return;
        }
        // The PSP root is the drive the chosen folder lies on: its mount point.
        const QStorageInfo drive(folder);
        const QString root = drive.isValid() ? drive.rootPath() : QString();
        lblPSP->setText(root.isEmpty() ? folder : root);
    });
}

void frmOptions::ButtonEx4_Click()
{
    Guarded(kModule, QStringLiteral("ButtonEx4_Click"), [&] {
        const QString folder = SelectFolder(this, QStringLiteral("Select PopStation Folder"), lblPopFolder->text());
        if (folder.isEmpty()) {
            Prompts::MsgBox(QStringLiteral("No Folder selected"), Prompts::OKOnly, QString(), this);
            return;
        }
        lblPopFolder->setText(folder);
    });
}

// ---------------------------------------------------------------------------------------------
// Switches

void frmOptions::chk_F_Click()
{
    Guarded(kModule, QStringLiteral("chk_F_Click"), [&] {
        // -f needs a mapping file. Clearing the box from here does not come back to the message.
        if (m_mappingRuleRunning || !lblMapping->text().isEmpty())
            return;
        Prompts::MsgBox(QStringLiteral("You must select a file\r\n\r\nLoad the host drive mappings from a file"),
                        Prompts::Critical + Prompts::OKOnly, QStringLiteral("Quorvane: USBHostfs"), this);
        m_mappingRuleRunning = true;
        chk_F->setCheckState(Qt::Unchecked);
        m_mappingRuleRunning = false;
    });
}

void frmOptions::chkReadOnly_Click()
{
    Guarded(kModule, QStringLiteral("chkReadOnly_Click"), [&] {
        lblReadOnly->setText(chkReadOnly->checkState() == Qt::Checked ? QStringLiteral(" -r") : QString());
    });
}

void frmOptions::chkMaxClient_Click()
{
    Guarded(kModule, QStringLiteral("chkMaxClient_Click"), [&] {
        lblMaxClient->setText(chkMaxClient->checkState() == Qt::Checked
                                  ? QStringLiteral(" -c ") + QString::number(ucMaxClient->Value())
                                  : QString());
    });
}

void frmOptions::chkPassword_Click()
{
    Guarded(kModule, QStringLiteral("chkPassword_Click"), [&] {
        // The text as typed: no quoting, blanks kept (the host server receives it as one argument).
        lblPassword->setText(chkPassword->checkState() == Qt::Checked ? QStringLiteral(" -l ") + txtPassword->text()
                                                                     : QString());
    });
}

void frmOptions::chkPort_Click()
{
    Guarded(kModule, QStringLiteral("chkPort_Click"), [&] {
        lblPort->setText(chkPort->checkState() == Qt::Checked ? QStringLiteral(" -p ") + QString::number(ucPort->Value())
                                                             : QString());
    });
}
