// The menu form's host-server commands: open and close the USB and network servers without a
// folder, choose the USB server's program, flip the ISO-folder option, and serve a folder that
// the user picks or a favourite.
#include "frmMenu.h"

#include "CommonDialog.h"
#include "FileHelpers.h"
#include "MainAccess.h"
#include "Prompts.h"
#include "ReportError.h"
#include "SettingsStore.h"
#include "ShellOptions.h"
#include "ToolProcess.h"
#include "ToolWindows.h"
#include "frmOptions.h"
#include "TrayIcons.h"

#include <QDir>
#include <QIcon>

namespace {

const QString kModule = QStringLiteral("Main Mnu");

struct Host
{
    const char *program;   // label holding the program's path
    const char *hide;      // "start hidden" box
    const char *tray;      // "tray icon" box
    int icon;              // imgIcon index of its tray picture
    const char *tipPrefix;
};

const Host kUsb{"lblUSBHost", "Check1", "chkUSBSystray", 2, "USBHostfs "};
const Host kNet{"lblNetHost", "Check9", "chkNETSystray", 3, "NETHostfs "};

} // namespace

void frmMenu::openHost(bool usb, const QString &procedure)
{
    Guarded(kModule, procedure, [&] {
        const Host &host = usb ? kUsb : kNet;
        const QString program = ShellOptions::caption(host.program);
        const bool hidden = ShellOptions::ticked(host.hide);
        // The server alone: no switches and no folder.
        AppError error;
        if (ToolProcess::instance().start(program, {}, hidden ? ToolProcess::Window::Hidden : ToolProcess::Window::Normal,
                                          program + QLatin1Char(' '), &error) == 0)
            throw AppException(error);
        if (hidden && ShellOptions::ticked(host.tray)) {
            const QIcon icon(ShellOptions::imgIcon(host.icon));
            const QString tip = QLatin1String(host.tipPrefix) + QDir::toNativeSeparators(MainAccess::folder());
            if (usb)
                USBHostfs_Icon(icon, tip);
            else
                NETHostfs_Icon(icon, tip);
        }
    });
}

void frmMenu::closeHost(bool usb, const QString &procedure)
{
    Guarded(kModule, procedure, [&] {
        CloseApplication(ShellOptions::caption(usb ? kUsb.program : kNet.program));
        if (usb)
            DelTray1();
        else
            DelTray2();
    });
}

void frmMenu::mnuTUSBOpen_Click() { openHost(true, QStringLiteral("mnuTUSBOpen_Click")); }
void frmMenu::mnuUsbHostfs_Click() { openHost(true, QStringLiteral("mnuUsbHostfs_Click")); }
void frmMenu::mnuTNETOpen_Click() { openHost(false, QStringLiteral("mnuTNETOpen_Click")); }
void frmMenu::mnuNetHostfs_Click() { openHost(false, QStringLiteral("mnuNetHostfs_Click")); }
void frmMenu::mnuTUSBClose_Click() { closeHost(true, QStringLiteral("mnuTUSBClose_Click")); }
void frmMenu::mnuUSBhost2_Click() { closeHost(true, QStringLiteral("mnuUSBhost2_Click")); }
void frmMenu::mnuTSystrayUSB_Click() { closeHost(true, QStringLiteral("mnuTSystrayUSB_Click")); }
void frmMenu::mnuTNETClose_Click() { closeHost(false, QStringLiteral("mnuTNETClose_Click")); }
void frmMenu::mnuNEThost2_Click() { closeHost(false, QStringLiteral("mnuNEThost2_Click")); }
void frmMenu::mnuTSystrayNET_Click() { closeHost(false, QStringLiteral("mnuTSystrayNET_Click")); }

void frmMenu::mnuTUSBHostfs_Click()
{
    Guarded(kModule, QStringLiteral("mnuTUSBHostfs_Click"), [&] {
        // The settings window's dialog, shared with its own pickers.
        frmOptions *options = frmOptions::instance();
        if (!options)
            return;
        CommonDialog &dialog = options->CDialog1;
        dialog.Filter = QStringLiteral("USBhostfs (usbhostfs.exe)|usbhostfs.exe| USBHostfs_pc (usbhostfs_pc.exe)|usbhostfs_pc.exe");
        dialog.CancelError = false;
        dialog.ShowOpen();
        // Kept by the settings window; its Save stores it.
        if (!dialog.FileName.isEmpty())
            ShellOptions::setCaption("lblUSBHost", dialog.FileName);
    });
}

void frmMenu::mnuTToggleISO_Click()
{
    Guarded(kModule, QStringLiteral("mnuTToggleISO_Click"), [&] {
        ShellOptions::setTicked("chkISO_Folder", !ShellOptions::ticked("chkISO_Folder"));
    });
}

void frmMenu::serveFolder(const QString &folder)
{
    MainAccess::setFolder(folder);
    if (Prompts::MsgBox(QStringLiteral("Execute Host?\r\nYes or No!"), Prompts::YesNo + Prompts::Exclamation,
                        Prompts::appTitle())
        == Prompts::Yes)
        MainAccess::execute();
}

void frmMenu::mnuTSFExecute_Click()
{
    Guarded(kModule, QStringLiteral("mnuTSFExecute_Click"), [&] {
        const QString folder = SelectFolder(this, QStringLiteral("Select folder"));
        if (folder.isEmpty()) {
            Prompts::MsgBox(QStringLiteral("No folder selected"), Prompts::OKOnly);
            return;
        }
        serveFolder(folder);
    });
}

void frmMenu::mnuTFavorites_Click(int index)
{
    Guarded(kModule, QStringLiteral("mnuTFavorites_Click"), [&] {
        serveFolder(ReadOpt(QStringLiteral("USB_NET Links"), QString::number(index)));
    });
}
