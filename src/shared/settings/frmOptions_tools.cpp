// Tool paths, the PSP drive and the work folder, and the wiring of the window's own reactions.
#include "frmOptions.h"

#include "ButtonEx.h"
#include "DevEject.h"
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
#include <QTimer>
#include <QTreeWidget>

namespace {

const QString kModule = QStringLiteral("Options");
using Field = AppSettings::Field;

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

    // The extension list's rows carry their choice in their check marks.
    connect(ListView1, &QTreeWidget::itemClicked, this, [this] { ListView1_Click(); });
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, [this] { ListView1_Click(); });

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

QString frmOptions::openFile(const QString &title, const QString &filter)
{
    CDialog1.DialogTitle = title;
    CDialog1.Filter = filter;
    CDialog1.CancelError = false;
    CDialog1.ShowOpen();
    return CDialog1.FileName;
}

void frmOptions::pickToolPath(const QString &procedure, const QString &title, const QString &filter,
                              AppSettings::Field target)
{
    Guarded(kModule, procedure, [&] {
        const QString chosen = openFile(title, filter);
        CDialog1.FileName.clear();
        if (!chosen.isEmpty())
            AppSettings::setText(target, chosen);
    });
}

void frmOptions::ButtonEx5_Click()
{
    pickToolPath(QStringLiteral("ButtonEx5_Click"), QStringLiteral("Select Ciso.exe File"),
                 QStringLiteral("Ciso (ciso.exe)|ciso.exe"), Field::lblCiso);
}

void frmOptions::ButtonEx6_Click()
{
    pickToolPath(QStringLiteral("ButtonEx6_Click"), QStringLiteral("Select CisoPlus.exe File"),
                 QStringLiteral("Ciso (cisoplus.exe)|cisoplus.exe"), Field::lblCisoPlus);
}

void frmOptions::ButtonEx7_Click()
{
    pickToolPath(QStringLiteral("ButtonEx7_Click"), QStringLiteral("Select Nethostfs.exe File"),
                 QStringLiteral("Nethostfs (nethostfs.exe)|nethostfs.exe"), Field::lblNetHost);
}

void frmOptions::ButtonEx8_Click()
{
    pickToolPath(QStringLiteral("ButtonEx8_Click"), QStringLiteral("Select USBHostfs File"),
                 QStringLiteral("USBhostfs (usbhostfs.exe)|usbhostfs.exe| USBHostfs_pc (usbhostfs_pc.exe)|usbhostfs_pc.exe"),
                 Field::lblUSBHost);
}

void frmOptions::ButtonEx17_Click()
{
    pickToolPath(QStringLiteral("ButtonEx17_Click"), QStringLiteral("Select Drive Mapping File"),
                 QStringLiteral("Mapping (*.*)|*.*"), Field::lblMapping);
}

void frmOptions::ButtonEx2_Click()
{
    Guarded(kModule, QStringLiteral("ButtonEx2_Click"), [&] {
        const QString folder = SelectFolder(this, QStringLiteral("Select PSP Drive"), AppSettings::get().lblPSP);
        if (folder.isEmpty()) {
            Prompts::MsgBox(QStringLiteral("No Drive selected"), Prompts::OKOnly, QString(), this);
            return;
        }
        // A folder on the memory stick (a removable or USB drive) gives the stick's root, its
        // mount point; any other folder stands in for the stick as it is (never the root of the
        // computer's own disk, where copies to the PSP would land).
        const QString root = DevEject::removableRootOf(folder);
        AppSettings::setText(Field::lblPSP, root.isEmpty() ? folder : root);
    });
}

void frmOptions::ButtonEx4_Click()
{
    Guarded(kModule, QStringLiteral("ButtonEx4_Click"), [&] {
        const QString folder = SelectFolder(this, QStringLiteral("Select PopStation Folder"), AppSettings::get().lblPopFolder);
        if (folder.isEmpty()) {
            Prompts::MsgBox(QStringLiteral("No Folder selected"), Prompts::OKOnly, QString(), this);
            return;
        }
        AppSettings::setText(Field::lblPopFolder, folder);
    });
}
