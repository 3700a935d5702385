// Opacity, the program and tray icons, the list look, the guide-page defaults and the pop-up
// sound: the pickers of these pages write to the settings record, which the windows concerned
// follow.
#include "frmOptions.h"

#include "AppError.h"
#include "Forms.h"
#include "ProgramIcons.h"
#include "ReportError.h"
#include "TrayIcons.h"
#include "WinColor.h"

#include <QIcon>
#include <QLabel>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

// Module name passed to Guarded, so errors raised in this file are reported under it.
const QString kModule = QStringLiteral("Options");
// Each filter is a description and a pattern separated by a bar, the form openFile passes to
// CDialog1.Filter; it is shared by the list-background and guide-page pickers.
const QString kImageFilter = QStringLiteral("Images Files (*.bmp;*.gif;*.ico;*.jpg)|*.bmp;*.gif;*.ico;*.jpg");
using Field = AppSettings::Field;

// A picture from a file; error 481 when it cannot be loaded as one.
QPixmap loadPicture(const QString &path)
{
    // A path that is missing or not a readable image gives a null pixmap, which is the only
    // failure checked here.
    QPixmap p(path);
    if (p.isNull())
        raiseError(AppError::InvalidPicture);
    return p;
}

// The folder of the main window's folder list (read when a host icon's tip is made).
QString mainFolder()
{
    // Forms::existing is used rather than Forms::get, so this lookup leaves the main window
    // uncreated when it is not open.
    QObject *main = Forms::existing(QStringLiteral("frmMain"));
    QObject *dir = main ? main->findChild<QObject *>(QStringLiteral("Dir1")) : nullptr;
    // Empty when the main window or its Dir1 child is absent, so the tray tip then ends right
    // after the tool name.
    return dir ? dir->property("Path").toString() : QString();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Opacity

QString frmOptions::opacityWindow(int index)
{
    // Slots 0 to 5 of the opacity settings, in this order; for example index 2 gives "frmRecords".
    static const char *windows[] = {"frmMain", "frmGameApp", "frmRecords", "frmCiso", "frmGDIPlus", "frmWeb"};
    // Any index outside 0..5, such as 6 or -1, gives an empty name.
    return index >= 0 && index < 6 ? QLatin1String(windows[index]) : QString();
}

// Alpha runs 0..255 and is clamped before use; for example alpha 128 gives 128 / 255.0 ≈ 0.502,
// and alpha 300 is clamped to 255 and gives full opacity 1.0.
void frmOptions::Opacity(int alpha, QWidget *window)
{
    Guarded(kModule, QStringLiteral("Opacity"), [&] {
        // A null window is reported through Guarded rather than dereferenced.
        if (!window)
            raiseError(AppError::ObjectNotSet);
        // The opacity goes on the top-level window, so a child widget passed in still changes the
        // whole window.
        window->window()->setWindowOpacity(qBound(0, alpha, 255) / 255.0);
    });
}

void frmOptions::applyOpacity(QWidget *window, int index)
{
    // Reads the stored opacity of slot `index` and applies it at once.
    Opacity(AppSettings::get().opacity(index), window);
}

void frmOptions::followOpacity(QWidget *window, int index)
{
    // The field of this window's own slot, so that changes to other windows' opacities are
    // ignored.
    const Field field = AppSettings::element(Field::lbl_Opacity_0, index);
    // The window is the connection's context, so the reaction ends when the window is destroyed.
    connect(&AppSettings::get(), &AppSettings::changed, window, [window, field, index](Field changed) {
        // A hidden window is not changed here.
        if (changed == field && window->isVisible())
            applyOpacity(window, index);
    });
}

// ---------------------------------------------------------------------------------------------
// Program and tray icons

QIcon frmOptions::iconOf(int index)
{
    // Picture slots 1 to 5 are the ones filled by the pickers below.
    return ProgramIcons::icon(index);
}

// `trayUpdate` selects which tray tip is refreshed: 1 main, 2 USB host, 3 network host, anything
// else none.
void frmOptions::pickIcon(const QString &procedure, const QString &title, Field pathField, int image,
                          const QString &holder, int trayUpdate)
{
    // A file that is not a picture raises an error inside Guarded, which stops the steps that
    // follow it.
    Guarded(kModule, procedure, [&] {
        const QString chosen = openFile(title, QStringLiteral("Icon (*.ico)| *.ico"));
        if (chosen.isEmpty())
            return;
        // The stored path is written before the picture is loaded into its slot.
        AppSettings::setText(pathField, chosen);
        ProgramIcons::setPicture(image, loadPicture(chosen));
        // Clears the shared dialog's name so the next picker does not start from this file.
        CDialog1.FileName.clear();
        const QIcon icon = iconOf(image);
        // Forms::get may give null; the icon is then used for the tray as it is.
        QWidget *owner = qobject_cast<QWidget *>(Forms::get(holder));
        if (owner)
            owner->setWindowIcon(icon);
        // The tray takes the icon as the holding window now shows it when there is one.
        const QIcon shown = owner ? owner->windowIcon() : icon;
        // A tray icon that is not shown keeps the picture for its next appearance.
        switch (trayUpdate) {
        // Case 1 refreshes the main tray icon with its fixed tip.
        case 1:
            IconTip(shown, QStringLiteral("Quorvane"));
            break;
        // Cases 2 and 3 append the main window's current folder to the tip, for example
        // "…USBHostfs " followed by that path.
        case 2:
            IconUSBTip(shown, QStringLiteral("Quorvane: USBHostfs ") + mainFolder());
            break;
        case 3:
            IconNETTip(shown, QStringLiteral("Quorvane: NETHostfs ") + mainFolder());
            break;
        // The Ciso and CisoPlus pickers pass 0, so no tray tip is refreshed for them.
        default:
            break;
        }
    });
}

void frmOptions::ButtonEx1_Click()
{
    // Only while the personal icon is chosen.
    if (!AppSettings::get().Option1[1])
        return;
    // Picture slot 1, shown on the main window and in the main tray icon.
    pickIcon(QStringLiteral("ButtonEx1_Click"), QStringLiteral("Set Icon "), Field::lblIconPath, 1,
             QStringLiteral("frmMain"), 1);
}

void frmOptions::ButtonEx18_Click()
{
    // Picture slot 2, for the USB tray window, refreshing the USB host tip.
    pickIcon(QStringLiteral("ButtonEx18_Click"), QStringLiteral("Set USBSystray Icon "), Field::lblUSBIconPath, 2,
             QStringLiteral("frmZUsbtray"), 2);
}

void frmOptions::ButtonEx19_Click()
{
    // Picture slot 3, for the network tray window, refreshing the network host tip.
    pickIcon(QStringLiteral("ButtonEx19_Click"), QStringLiteral("Set NETSystray Icon "), Field::lblNETIconPath, 3,
             QStringLiteral("frmZNettray"), 3);
}

void frmOptions::ButtonEx20_Click(int index)
{
    // Only indices 0 and 1 exist; any other index does nothing.
    if (index == 0) {
        // Both buttons report errors under the same procedure name and refresh no tray tip.
        pickIcon(QStringLiteral("Ciso/Plus Systray_Icons"), QStringLiteral("Set Ciso Systray Icon "),
                 Field::lblCisoIconPath, 4, QStringLiteral("frmZCiso"), 0);
    } else if (index == 1) {
        pickIcon(QStringLiteral("Ciso/Plus Systray_Icons"), QStringLiteral("Set CisoPlus Systray Icon "),
                 Field::lblCisoPlusIconPath, 5, QStringLiteral("frmZCisoPlus"), 0);
    }
}

void frmOptions::LoadIconSettings()
{
    // The settings record rebuilds the icons from its stored paths.
    AppSettings::loadIconSettings();
}

// ---------------------------------------------------------------------------------------------
// List look

void frmOptions::pickListColour(Field field)
{
    // Nothing here is reported: a cancelled dialog changes nothing.
    try {
        // The title tells the background picker from the text-colour picker; any field other than
        // the background colour gets the text title.
        CDialog1.DialogTitle = field == Field::lblLv_BackColor ? QStringLiteral("Set Lv BackColor - BackGround")
                                                               : QStringLiteral("Set Lv ForeColor - Text");
        CDialog1.Flags = CommonDialog::CCRGBInit | CommonDialog::CCFullOpen;
        // A field that does not hold text throws here, which the catch below also swallows.
        const QString current = std::get<QString>(AppSettings::value(field));
        // With no stored colour the dialog keeps the colour it last had.
        if (!current.isEmpty())
            CDialog1.Color = WinColor::fromText(current, CDialog1.Color);
        // With this set, a cancel throws, so the stored colour below is skipped.
        CDialog1.CancelError = true;
        CDialog1.ShowColor();
        // Every list follows the colour (ListLook::follow).
        AppSettings::setText(field, QString::number(CDialog1.Color));
    } catch (...) {
    }
    // Reached after both success and cancel, so the dialog is left non-throwing for the next
    // picker.
    CDialog1.CancelError = false;
}

void frmOptions::Image3_Click()
{
    // The list background colour.
    pickListColour(Field::lblLv_BackColor);
}

void frmOptions::Image1_Click()
{
    // The list text colour.
    pickListColour(Field::lblLv_Color);
}

void frmOptions::ButtonEx9_Click()
{
    Guarded(kModule, QStringLiteral("ButtonEx9_Click"), [&] {
        const QString chosen = openFile(QStringLiteral("Select ListView BackGrounds - Tiled(Recommend Small Images)"),
                                        kImageFilter);
        if (chosen.isEmpty())
            return;
        // Picking a background image ticks the image box as well, so the picture takes effect
        // without a second step.
        if (!AppSettings::get().chkLvImage.ticked())
            AppSettings::setCheck(Field::chkLvImage, 1);
        // Used only as a check: a file that is not a picture raises an error before the path is
        // stored.
        loadPicture(chosen);
        AppSettings::setText(Field::lblListImage, chosen);
        CDialog1.FileName.clear();
    });
}

void frmOptions::ButtonEx11_Click()
{
    Guarded(kModule, QStringLiteral("ButtonEx11_Click"), [&] {
        // Clears the image path, writes the two stored colour texts shown, and unticks the image
        // box.
        AppSettings::setText(Field::lblListImage, QString());
        AppSettings::setText(Field::lblLv_BackColor, QStringLiteral("16777215"));
        AppSettings::setText(Field::lblLv_Color, QStringLiteral("0"));
        AppSettings::setCheck(Field::chkLvImage, 0);
    });
}

void frmOptions::ListView1_Click()
{
    // The settings record is not touched here.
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
        const QString chosen = openFile(QStringLiteral("Select Default PNG Imager Background"), kImageFilter);
        if (chosen.isEmpty())
            return;
        // Checked before the guide editor is made or the field is written.
        loadPicture(chosen);
        // The guide editor shows the picture at once (made hidden for it when it is not there
        // yet): it follows this field.
        Forms::get(QStringLiteral("frmGDIPlus"));
        // Written after the editor exists, so its reaction to this field sees the change.
        AppSettings::setText(Field::lblPNGDefault, chosen);
        CDialog1.FileName.clear();
    });
}

void frmOptions::ButtonEx21_Click()
{
    Guarded(kModule, QStringLiteral("ButtonEx21_Click"), [&] {
        const QString chosen = openFile(QStringLiteral("Sound File"), QStringLiteral("Sound Wave (*.wav)|*.wav"));
        if (chosen.isEmpty())
            return;
        // The sound path is stored without checking it.
        AppSettings::setText(Field::txtPop_Up, chosen);
        CDialog1.FileName.clear();
    });
}
