// Opacity and stay on top, the program and tray icons, the list look, the guide-page defaults
// and the pop-up sound.
#include "frmOptions.h"

#include "AppError.h"
#include "AppSettings.h"
#include "Forms.h"
#include "ListLook.h"
#include "ReportError.h"
#include "SettingsStore.h"
#include "ShownPicture.h"
#include "TrayIcons.h"
#include "WinColor.h"
#include "modOntop.h"
#include "ucSlider.h"
#include "ucUpDownBox.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

#include <utility>

namespace {

const QString kModule = QStringLiteral("Options");
const QString kImageFilter = QStringLiteral("Images Files (*.bmp;*.gif;*.ico;*.jpg)|*.bmp;*.gif;*.ico;*.jpg");

QWidget *formWidget(const QString &name)
{
    return qobject_cast<QWidget *>(Forms::get(name));
}

// A picture from a file; error 481 when it cannot be loaded as one.
QPixmap loadPicture(const QString &path)
{
    QPixmap p(path);
    if (p.isNull())
        raiseError(AppError::InvalidPicture);
    return p;
}

// The folder of the main window's folder list (read when a host icon's tip is made).
QString mainFolder()
{
    QObject *dir = Forms::control<QObject>(QStringLiteral("frmMain"), QStringLiteral("Dir1"));
    return dir ? dir->property("Path").toString() : QString();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Opacity and stay on top

QString frmOptions::opacityWindow(int index)
{
    static const char *windows[] = {"frmMain", "frmGameApp", "frmRecords", "frmCiso", "frmGDIPlus", "frmWeb"};
    return index >= 0 && index < 6 ? QLatin1String(windows[index]) : QString();
}

void frmOptions::Opacity(int alpha, QWidget *window)
{
    Guarded(kModule, QStringLiteral("Opacity"), [&] {
        if (!window)
            raiseError(AppError::ObjectNotSet);
        window->window()->setWindowOpacity(qBound(0, alpha, 255) / 255.0);
    });
}

void frmOptions::ucSlider1_Change(int index)
{
    if (index < 0 || index >= int(ucSlider1.size()))
        return;
    const int value = ucSlider1[std::size_t(index)]->Value();
    // A hidden or not yet created window takes the value at its next resize.
    if (auto *w = qobject_cast<QWidget *>(Forms::existing(opacityWindow(index))); w && w->isVisible())
        Opacity(qBound(0, value, 255), w);
    lbl_Opacity[std::size_t(index)]->setText(QString::number(value));
}

void frmOptions::Check4_Click()
{
    Guarded(kModule, QStringLiteral("Check4_Click"), [&] {
        QWidget *main = formWidget(QStringLiteral("frmMain"));
        if (!main)
            return;
        if (Check4->checkState() == Qt::Checked)
            PutON(main);
        if (Check4->checkState() == Qt::Unchecked)
            TakeOFF(main);
    });
}

// ---------------------------------------------------------------------------------------------
// Program and tray icons

namespace {

// imgIcon(n)'s picture: the tray pictures of the program's own are read on first use.
QPixmap iconPicture(QLabel *image)
{
    if (auto *own = dynamic_cast<ShownPicture *>(image))
        return own->picture();
    return image->pixmap();
}

void setIconPicture(QLabel *image, const QPixmap &picture)
{
    if (auto *own = dynamic_cast<ShownPicture *>(image))
        own->setUserPicture(picture);
    else
        image->setPixmap(picture);
}

} // namespace

QIcon frmOptions::iconOf(int index) const
{
    if (index < 0 || index >= int(imgIcon.size()))
        return QIcon();
    // The status tick asks for the tray icons every second: the icon is made again only when the
    // picture changed.
    const QPixmap picture = iconPicture(imgIcon[std::size_t(index)]);
    IconMade &made = m_iconsMade[std::size_t(index)];
    if (made.key != picture.cacheKey() || made.icon.isNull() != picture.isNull()) {
        made.key = picture.cacheKey();
        made.icon = QIcon(picture);
    }
    return made.icon;
}

void frmOptions::Option1_Click(int index)
{
    Guarded(kModule, QStringLiteral("Option1_Click") + QString::number(index), [&] {
        if (index == 1 && lblIconPath->text().isEmpty())
            return;
        const QIcon icon = iconOf(index);
        QWidget *main = formWidget(QStringLiteral("frmMain"));
        if (main)
            main->setWindowIcon(icon);
        IconTip(main ? main->windowIcon() : icon, QStringLiteral("Quorvane"));
    });
}

void frmOptions::pickIcon(const QString &procedure, const QString &title, QLabel *pathLabel, int image,
                          const QString &holder, int trayUpdate)
{
    Guarded(kModule, procedure, [&] {
        CDialog1.DialogTitle = title;
        const QString chosen = openFile(QStringLiteral("Icon (*.ico)| *.ico"));
        if (chosen.isEmpty())
            return;
        pathLabel->setText(chosen);
        setIconPicture(imgIcon[std::size_t(image)], loadPicture(chosen));
        CDialog1.FileName.clear();
        const QIcon icon = iconOf(image);
        QWidget *owner = formWidget(holder);
        if (owner)
            owner->setWindowIcon(icon);
        const QIcon shown = owner ? owner->windowIcon() : icon;
        // A tray icon that is not shown keeps the picture for its next appearance.
        switch (trayUpdate) {
        case 1:
            IconTip(shown, QStringLiteral("Quorvane"));
            break;
        case 2:
            IconUSBTip(shown, QStringLiteral("Quorvane: USBHostfs ") + mainFolder());
            break;
        case 3:
            IconNETTip(shown, QStringLiteral("Quorvane: NETHostfs ") + mainFolder());
            break;
        default:
            break;
        }
    });
}

void frmOptions::ButtonEx1_Click()
{
    // Only while the personal icon is chosen.
    if (!Option1[1]->isChecked())
        return;
    pickIcon(QStringLiteral("ButtonEx1_Click"), QStringLiteral("Set Icon "), lblIconPath, 1, QStringLiteral("frmMain"), 1);
}

void frmOptions::ButtonEx18_Click()
{
    pickIcon(QStringLiteral("ButtonEx18_Click"), QStringLiteral("Set USBSystray Icon "), lblUSBIconPath, 2,
             QStringLiteral("frmZUsbtray"), 2);
}

void frmOptions::ButtonEx19_Click()
{
    pickIcon(QStringLiteral("ButtonEx19_Click"), QStringLiteral("Set NETSystray Icon "), lblNETIconPath, 3,
             QStringLiteral("frmZNettray"), 3);
}

void frmOptions::ButtonEx20_Click(int index)
{
    if (index == 0) {
        pickIcon(QStringLiteral("Ciso/Plus Systray_Icons"), QStringLiteral("Set Ciso Systray Icon "), lblCisoIconPath, 4,
                 QStringLiteral("frmZCiso"), 0);
    } else if (index == 1) {
        pickIcon(QStringLiteral("Ciso/Plus Systray_Icons"), QStringLiteral("Set CisoPlus Systray Icon "),
                 lblCisoPlusIconPath, 5, QStringLiteral("frmZCisoPlus"), 0);
    }
}

void frmOptions::LoadIconSettings()
{
    auto read = [](const QString &key) { return ReadOpt(QStringLiteral("Settings"), key, QString()); };
    lblIconPath->setText(read(QStringLiteral("ICO Path")));
    lblNETIconPath->setText(read(QStringLiteral("NET_IcoPath")));
    lblUSBIconPath->setText(read(QStringLiteral("USB_IcoPath")));
    lblCisoIconPath->setText(read(QStringLiteral("Ciso_IcoPath")));
    lblCisoPlusIconPath->setText(read(QStringLiteral("CisoPlus_IcoPath")));
    AppSettings::applyStoredText(Option1[0], AppSettings::Kind::Option, read(QStringLiteral("Icon Select0")));
    AppSettings::applyStoredText(Option1[1], AppSettings::Kind::Option, read(QStringLiteral("Icon Select1")));
    // The personal program icon always (an empty path gives an empty picture), the tray icons
    // when a file is set; a file that does not load leaves the picture as it was.
    const QString personal = lblIconPath->text();
    if (personal.isEmpty()) {
        imgIcon[1]->setPixmap(QPixmap());
    } else if (const QPixmap p(personal); !p.isNull()) {
        imgIcon[1]->setPixmap(p);
    }
    QLabel *paths[] = {lblUSBIconPath, lblNETIconPath, lblCisoIconPath, lblCisoPlusIconPath};
    for (int i = 0; i < 4; ++i) {
        if (paths[i]->text().isEmpty())
            continue;
        if (const QPixmap p(paths[i]->text()); !p.isNull())
            setIconPicture(imgIcon[std::size_t(i + 2)], p);
    }
}

// ---------------------------------------------------------------------------------------------
// List look

void frmOptions::pickListColour(QLabel *label, bool background)
{
    // Nothing here is reported: a cancelled dialog or a failing list changes nothing more.
    try {
        CDialog1.Flags = CommonDialog::CCRGBInit | CommonDialog::CCFullOpen;
        if (!label->text().isEmpty())
            CDialog1.Color = WinColor::fromText(label->text(), CDialog1.Color);
        CDialog1.CancelError = true;
        CDialog1.ShowColor();
        const std::uint32_t colour = CDialog1.Color;
        label->setText(QString::number(colour));
        for (int n = 1; n <= ListLook::kTargetCount; ++n) {
            ListLook::whenLoaded(n, [background, colour](QTreeWidget *list) {
                if (background)
                    ListLook::setBackColor(list, colour);
                else
                    ListLook::setForeColor(list, colour);
            });
        }
    } catch (...) {
    }
    CDialog1.CancelError = false;
}

void frmOptions::Image3_Click()
{
    pickListColour(lblLv_BackColor, true);
}

void frmOptions::Image1_Click()
{
    pickListColour(lblLv_Color, false);
}

void frmOptions::ButtonEx9_Click()
{
    Guarded(kModule, QStringLiteral("ButtonEx9_Click"), [&] {
        const QString chosen = openFile(kImageFilter);
        if (chosen.isEmpty())
            return;
        if (chkLvImage->checkState() != Qt::Checked)
            chkLvImage->setCheckState(Qt::Checked);
        const QPixmap picture = loadPicture(chosen);
        for (int n = 1; n <= ListLook::kTargetCount; ++n)
            ListLook::whenLoaded(n, [picture](QTreeWidget *list) { ListLook::setPicture(list, picture); });
        lblListImage->setText(chosen);
        CDialog1.FileName.clear();
    });
}

void frmOptions::ButtonEx11_Click()
{
    Guarded(kModule, QStringLiteral("ButtonEx11_Click"), [&] {
        for (int n = 1; n <= ListLook::kTargetCount; ++n)
            ListLook::whenLoaded(n, [](QTreeWidget *list) { ListLook::setPicture(list, QPixmap()); });
        lblListImage->setText(QString());
        lblLv_BackColor->setText(QStringLiteral("16777215"));
        lblLv_Color->setText(QStringLiteral("0"));
        chkLvImage->setCheckState(Qt::Unchecked);
        const int order[] = {2, 3, 4, 5, 1, 6};
        const std::uint32_t back = WinColor::fromText(lblLv_BackColor->text());
        for (int n : order)
            ListLook::whenLoaded(n, [back](QTreeWidget *list) { ListLook::setBackColor(list, back); });
        const std::uint32_t fore = WinColor::fromText(lblLv_Color->text());
        for (int n : order)
            ListLook::whenLoaded(n, [fore](QTreeWidget *list) { ListLook::setForeColor(list, fore); });
    });
}

void frmOptions::chkLvImage_Click()
{
    Guarded(kModule, QStringLiteral("chkLvImage_Click"), [&] {
        // The compressor's list (target 6) takes the look itself when its list opens.
        if (chkLvImage->checkState() == Qt::Checked) {
            const QString path = lblListImage->text();
            if (path.isEmpty() || !QFileInfo(path).isFile())
                return;
            const QPixmap picture = loadPicture(path);
            for (int n = 1; n <= 5; ++n)
                ListLook::whenLoaded(n, [picture](QTreeWidget *list) { ListLook::setPicture(list, picture); });
            return;
        }
        for (int n = 1; n <= 5; ++n)
            ListLook::whenLoaded(n, [](QTreeWidget *list) { ListLook::setPicture(list, QPixmap()); });
    });
}

void frmOptions::ListView1_Click()
{
    Guarded(kModule, QStringLiteral("ListView1_Click"), [&] {
        // The rows' check marks carry the choice; a row never stays highlighted.
        if (!ListView1->selectedItems().isEmpty())
            ListView1->clearSelection();
    });
}

// ---------------------------------------------------------------------------------------------
// Guide page and pop-up sound

void frmOptions::btnPNGDefault_Click()
{
    Guarded(kModule, QStringLiteral("btnPNGDefault_Click"), [&] {
        const QString chosen = openFile(kImageFilter);
        if (chosen.isEmpty())
            return;
        const QPixmap picture = loadPicture(chosen);
        if (auto *page = Forms::control<QLabel>(QStringLiteral("frmGDIPlus"), QStringLiteral("picDisplay(0)")))
            page->setPixmap(picture);
        lblPNGDefault->setText(chosen);
        CDialog1.FileName.clear();
    });
}

void frmOptions::opt_Image_Click(int index)
{
    static const QPoint corners[] = {{0, 0}, {255, 0}, {0, 96}, {255, 96}};
    if (index < 0 || index > 3)
        return;
    const QPoint corner = corners[index];
    Forms::whenLoaded(QStringLiteral("frmGDIPlus"), [corner](QObject *guide) {
        if (auto *overlay = guide->findChild<QWidget *>(QStringLiteral("imgTop_Corner")))
            overlay->move(corner);
    });
}

void frmOptions::ucCounter_Change()
{
    const QString text = QString::number(ucCounter->Value());
    Forms::whenLoaded(QStringLiteral("frmGDIPlus"), [text](QObject *guide) {
        if (auto *count = guide->findChild<QLabel *>(QStringLiteral("lblPNGCount")))
            count->setText(text);
    });
}

void frmOptions::ButtonEx21_Click()
{
    Guarded(kModule, QStringLiteral("ButtonEx21_Click"), [&] {
        CDialog1.DialogTitle = QStringLiteral("Sound File");
        const QString chosen = openFile(QStringLiteral("Sound Wave (*.wav)|*.wav"));
        if (chosen.isEmpty())
            return;
        txtPop_Up->setText(chosen);
        CDialog1.FileName.clear();
    });
}

void frmOptions::chkPop_Up_Click()
{
    const Qt::CheckState state = chkPop_Up->checkState();
    if (state == Qt::PartiallyChecked)
        return;
    setBrowserPopUpTick(state == Qt::Checked);
}

namespace {

std::optional<bool> &pendingPopUpTick()
{
    static std::optional<bool> tick;
    return tick;
}

} // namespace

void frmOptions::setBrowserPopUpTick(bool on)
{
    QObject *web = Forms::existing(QStringLiteral("frmWeb"));
    if (auto *item = web ? web->findChild<QAction *>(QStringLiteral("mnuPopUp")) : nullptr) {
        item->setChecked(on);
        pendingPopUpTick().reset();
        return;
    }
    pendingPopUpTick() = on;
}

std::optional<bool> frmOptions::takeBrowserPopUpTick()
{
    return std::exchange(pendingPopUpTick(), std::nullopt);
}
