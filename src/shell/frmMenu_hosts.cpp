// The menu form's host-server commands (the host servers' own commands do the work).
#include "frmMenu.h"

#include "HostCommands.h"

// The handler passes its own name, so errors raised by the shared host command are reported under
// the entry that was clicked; the tray entry and the main window's entry reach the same opener.
void frmMenu::mnuTUSBOpen_Click() { HostCommands::openUsbHost(QStringLiteral("mnuTUSBOpen_Click")); }
void frmMenu::mnuUsbHostfs_Click() { HostCommands::openUsbHost(QStringLiteral("mnuUsbHostfs_Click")); }
void frmMenu::mnuTNETOpen_Click() { HostCommands::openNetHost(QStringLiteral("mnuTNETOpen_Click")); }
void frmMenu::mnuNetHostfs_Click() { HostCommands::openNetHost(QStringLiteral("mnuNetHostfs_Click")); }
void frmMenu::mnuTUSBClose_Click() { HostCommands::closeUsbHost(QStringLiteral("mnuTUSBClose_Click")); }
void frmMenu::mnuUSBhost2_Click() { HostCommands::closeUsbHost(QStringLiteral("mnuUSBhost2_Click")); }
// The USB host icon's own menu entry closes the same server as the two entries above it.
void frmMenu::mnuTSystrayUSB_Click() { HostCommands::closeUsbHost(QStringLiteral("mnuTSystrayUSB_Click")); }
void frmMenu::mnuTNETClose_Click() { HostCommands::closeNetHost(QStringLiteral("mnuTNETClose_Click")); }
void frmMenu::mnuNEThost2_Click() { HostCommands::closeNetHost(QStringLiteral("mnuNEThost2_Click")); }
void frmMenu::mnuTSystrayNET_Click() { HostCommands::closeNetHost(QStringLiteral("mnuTSystrayNET_Click")); }
// These four pass no procedure name to the host commands.
void frmMenu::mnuTUSBHostfs_Click() { HostCommands::selectUsbHostfs(); }
void frmMenu::mnuTToggleISO_Click() { HostCommands::toggleIso(); }
void frmMenu::mnuTSFExecute_Click() { HostCommands::selectAndExecute(this); }
// The index is the favourite's array index, passed on unchanged.
void frmMenu::mnuTFavorites_Click(int index) { HostCommands::executeFavorite(index); }
