#pragma once

#include "TrayIcons.h"

#include <QWidget>

// The notification-area icons' callbacks and their holder windows.
//
// Each icon is owned by a window that receives its mouse messages (TrayIcons): the main icon by
// frmMain, the host servers' icons by the holder windows frmZUsbtray and frmZNettray, the
// compressors' by frmZCiso and frmZCisoPlus. Only the button releases act (514 left, 517 right):
//   main icon   514 shows or hides the main window; 517 pops up the tray menu (mnuTray)
//   USB / NET   514 pops up "USB / NET Favorites" (mnuTFavs); 517 the host's close menu
//               (mnuSystrayUSB / mnuSystrayNET)
//   ciso(plus)  517 brings the holder forward; nothing else
// Menus pop up at the pointer. A holder window asked to close (the session ends) removes its icon.
namespace ShellTray {

// The main icon's message, as frmMain's trayMessage(int) receives it.
void mainIconMessage(int message);

// Registers the owners of the five icons with TrayIcons::global(). The main icon's messages go
// to frmMain's trayMessage(int), which hands them to mainIconMessage().
void registerOwners();

// Registers the four holder windows with the window registry.
void registerHolders();

} // namespace ShellTray

// An invisible window that owns one tray icon and receives its messages. Never shown.
class TrayHolder : public QWidget
{
    Q_OBJECT
public:
    TrayHolder(TrayInstance instance, const QString &name, const QString &module);

    TrayInstance instance() const { return m_instance; }

public slots:
    // 514 / 517 as the icon reports them.
    void trayMessage(int message);

protected:
    // The session closes the window: its icon goes; the close is never refused.
    void closeEvent(QCloseEvent *event) override;

private:
    TrayInstance m_instance;
    QString m_module;
};
