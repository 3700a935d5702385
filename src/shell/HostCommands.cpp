/*
 * Menu commands that start and stop the two host servers, pick the USB server program, flip the
 * ISO folder setting and serve a chosen or favourite folder. Every public function runs its work
 * inside Guarded with the module kMenu and the procedure name it gets, so an error raised or
 * thrown inside reaches the error box under that name. Opening and closing share one body, steered
 * by a Host entry that says which settings fields and tray functions belong to each server. Folder
 * commands go through showAndAsk, which points the main window's drive and folder lists at the
 * folder before asking whether to call Execute.
 */
#include "HostCommands.h"

#include "AppSettings.h"
#include "CommonDialog.h"
#include "DirListBox.h"
#include "DriveListBox.h"
#include "FileHelpers.h"
#include "Forms.h"
#include "HostServers.h"
#include "ProgramIcons.h"
#include "Prompts.h"
#include "ReportError.h"
#include "SettingsStore.h"
#include "ToolProcess.h"
#include "ToolWindows.h"
#include "TrayIcons.h"
#include "frmMain.h"
#include "frmOptions.h"

#include <QIcon>

namespace HostCommands {

namespace {

const QString kMenu = QStringLiteral("Main Mnu");

// Uses Forms::get and raises ObjectNotSet when no window comes back; showAndAsk uses the pointer
// without a further check.
frmMain *mainWindow()
{
    auto *main = Forms::get<frmMain>(QStringLiteral("frmMain"));
    if (!main)
        raiseError(AppError::ObjectNotSet, QStringLiteral("frmMain"));
    return main;
}

// Uses Forms::existing, so making a tip never creates the main window; without one the tip is the
// prefix alone. The prefix ends in a blank, so "NETHostfs " and "/media/x" give "NETHostfs
// /media/x".
QString servedFolderTip(const char *prefix)
{
    const frmMain *main = Forms::existing<frmMain>(QStringLiteral("frmMain"));
    return QLatin1String(prefix) + (main ? main->Dir1->path() : QString());
}

// The pointers to members pick fields of AppSettingsFields, so open and close read whichever
// server's settings the entry names.
struct Host
{
    QString AppSettingsFields::*program;          // the program's path
    AppSettings::Check AppSettingsFields::*hide;  // "start hidden"
    AppSettings::Check AppSettingsFields::*tray;  // "tray icon"
    int picture;          // the program icon of its tray picture (ProgramIcons)
    const char *tip;
    void (*addIcon)(const QIcon &, const QString &);
    void (*removeIcon)();
};

// Each server gets its own add and remove functions, so closing one server leaves the other's tray
// icon in place.
const Host kUsb = {&AppSettingsFields::lblUSBHost, &AppSettingsFields::Check1, &AppSettingsFields::chkUSBSystray,
                   2, "USBHostfs ", &USBHostfs_Icon, &DelTray1};
const Host kNet = {&AppSettingsFields::lblNetHost, &AppSettingsFields::Check9, &AppSettingsFields::chkNETSystray,
                   3, "NETHostfs ", &NETHostfs_Icon, &DelTray2};

// bareCommand starts the program with no arguments. A zero from start means failure; the filled
// AppError is thrown so that Guarded reports it. The tray icon is added only when both "start
// hidden" and "tray icon" are ticked, so a shown server gets none.
void open(const Host &host, const QString &procedure)
{
    Guarded(kMenu, procedure, [&] {
        const AppSettings &s = AppSettings::get();
        const HostServers::ToolCommand c = HostServers::bareCommand(s.*host.program);
        const bool hidden = (s.*host.hide).ticked();
        AppError error;
        if (ToolProcess::instance().start(c.program, c.arguments,
                                          hidden ? ToolProcess::Window::Hidden : ToolProcess::Window::Normal,
                                          c.commandLine, &error) == 0)
            throw AppException(error);
        if (hidden && (s.*host.tray).ticked())
            host.addIcon(ProgramIcons::icon(host.picture), servedFolderTip(host.tip));
    });
}

// removeIcon runs only after CloseApplication has returned.
void close(const Host &host, const QString &procedure)
{
    Guarded(kMenu, procedure, [&] {
        CloseApplication(AppSettings::get().*host.program);
        host.removeIcon();
    });
}

// Shows `folder` in the main window's lists, then asks whether to serve it.
void showAndAsk(const QString &folder)
{
    frmMain *main = mainWindow();
    const QString drive = main->Drive1->driveFor(folder);
    main->Drive1->setDrive(drive);
    main->Dir1->setPath(folder);
    // Execute runs only on Yes; any other answer leaves the lists showing the folder with nothing
    // served.
    if (Prompts::MsgBox(QStringLiteral("Execute Host?\r\nYes or No!"), Prompts::YesNo + Prompts::Exclamation,
                        QStringLiteral("Quorvane"))
        == Prompts::Yes)
        main->Execute();
}

} // namespace

void openUsbHost(const QString &procedure)
{
    open(kUsb, procedure);
}

void openNetHost(const QString &procedure)
{
    open(kNet, procedure);
}

void closeUsbHost(const QString &procedure)
{
    close(kUsb, procedure);
}

void closeNetHost(const QString &procedure)
{
    close(kNet, procedure);
}

void selectUsbHostfs()
{
    Guarded(kMenu, QStringLiteral("mnuTUSBHostfs_Click"), [] {
        // The settings window's dialog, shared with its own pickers.
        frmOptions *options = frmOptions::instance();
        if (!options)
            raiseError(AppError::ObjectNotSet, QStringLiteral("frmOptions"));
        // The dialog's Filter and DialogTitle are overwritten here on the settings window's own
        // dialog object.
        CommonDialog *dlg = &options->CDialog1;
        // Pairs of "description|pattern", separated by "|".
        dlg->Filter = QStringLiteral(
            "USBhostfs (usbhostfs.exe)|usbhostfs.exe| USBHostfs_pc (usbhostfs_pc.exe)|usbhostfs_pc.exe");
        dlg->DialogTitle = QStringLiteral("Select USBHostfs File");
        // With CancelError off a cancel raises nothing, so an empty FileName is taken as the
        // cancel and returns before the setting is touched.
        dlg->CancelError = false;
        dlg->ShowOpen();
        if (dlg->FileName.isEmpty())
            return;
        AppSettings::setText(AppSettings::Field::lblUSBHost, dlg->FileName);
    });
}

void toggleIso()
{
    Guarded(kMenu, QStringLiteral("mnuTToggleISO_Click"), [] {
        // Writes 1 when the box is clear and 0 when it is ticked.
        AppSettings::setCheck(AppSettings::Field::chkISO_Folder, AppSettings::get().chkISO_Folder.ticked() ? 0 : 1);
    });
}

void selectAndExecute(QWidget *owner)
{
    Guarded(kMenu, QStringLiteral("mnuTSFExecute_Click"), [&] {
        const QString folder = SelectFolder(owner, QStringLiteral("Select folder"));
        if (folder.isEmpty()) {
            Prompts::MsgBox(QStringLiteral("No folder selected"));
            return;
        }
        showAndAsk(folder);
    });
}

void executeFavorite(int index)
{
    Guarded(kMenu, QStringLiteral("mnuTFavorites_Click"), [&] {
        // The key is the index as text (3 reads key "3" of "USB_NET Links"); the value read goes
        // to showAndAsk without a check for emptiness.
        showAndAsk(ReadOpt(QStringLiteral("USB_NET Links"), QString::number(index)));
    });
}

} // namespace HostCommands
