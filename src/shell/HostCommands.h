#pragma once

#include <QString>

class QWidget;

// The host-server commands of the menus (frmMenu's handlers call these). Each reports its first
// error in the error box with the module "Main Mnu" and the procedure name it is given, which
// is the handler's own name ("mnuTUSBOpen_Click", "mnuUsbHostfs_Click" ...).
namespace HostCommands {

// "Open USBhostfs" / "Open NEThostfs": starts the server without switches and folder, hidden
// with its tray icon or shown, as the settings say. Nothing is stopped first.
void openUsbHost(const QString &procedure);
void openNetHost(const QString &procedure);

// "Close USBhostfs" / "Close NEThostfs": stops the server started from the configured program
// path and removes its tray icon.
void closeUsbHost(const QString &procedure);
void closeNetHost(const QString &procedure);

// "Select USBHostfs": picks the USB server program; a cancelled pick changes nothing. The
// settings window's Save stores it.
void selectUsbHostfs();

// "Toggle ISO": flips the settings' "ISO Folder" box (not saved).
void toggleIso();

// "Select && Execute": picks a folder, shows it in the main window and asks whether to serve it.
void selectAndExecute(QWidget *owner);

// A USB/NET favourite (index 1, 2 ...): shows its folder in the main window and asks whether to
// serve it.
void executeFavorite(int index);

} // namespace HostCommands
