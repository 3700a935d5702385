/*
 * Connects the notification-area icons to the windows that receive their mouse messages.
 * registerHolders enters the four holder windows in the form registry by name. registerOwners then
 * tells TrayIcons, for each icon, how to find its owning window and where to send its messages.
 * Both look the window up by name through Forms::get each time a message arrives. The main icon's
 * messages go to frmMain; those for the other icons go to TrayHolder::trayMessage. A holder
 * removes its icon when it is closed.
 */
#include "ShellTray.h"

#include "Forms.h"
#include "ReportError.h"
#include "ShellWindows.h"
#include "frmMain.h"

#include <QCloseEvent>
#include <QCursor>
#include <QMenu>
#include <QMetaObject>
#include <QPointer>

namespace {

// One holder window's design: the icon it owns, its registry name (also set as its object name and
// title), and the module name under which its errors are reported.
struct HolderDesign
{
    TrayInstance instance;
    const char *name;
    const char *module;
};

// One row for each icon except the main one. Both registerOwners and registerHolders walk this
// table, so a new icon also needs a case in removeIcon and in TrayHolder::trayMessage.
const HolderDesign kHolders[] = {
    {TrayInstance::UsbHost, "frmZUsbtray", "USBTray"},
    {TrayInstance::NetHost, "frmZNettray", "NETTray"},
    {TrayInstance::Ciso, "frmZCiso", "CisoTray"},
    {TrayInstance::CisoPlus, "frmZCisoPlus", "CisoPlusTray"},
};

// A menu of the menu form, popped up at the pointer.
void popUp(const char *menuName)
{
    // Nothing pops up when the menu form or the named menu cannot be found.
    QObject *form = Forms::get(QStringLiteral("frmMenu"));
    QMenu *menu = form ? form->findChild<QMenu *>(QLatin1String(menuName)) : nullptr;
    if (menu)
        menu->popup(QCursor::pos());
}

// Each icon has its own removal routine; the switch covers every TrayInstance value, the main icon
// included.
void removeIcon(TrayInstance instance)
{
    switch (instance) {
    case TrayInstance::UsbHost: DelTray1(); break;
    case TrayInstance::NetHost: DelTray2(); break;
    case TrayInstance::Ciso: DelTray3(); break;
    case TrayInstance::CisoPlus: DelTray4(); break;
    case TrayInstance::Main: DelTrayIcon(); break;
    }
}

} // namespace

// Has no parent, so each holder is a top-level window of its own.
TrayHolder::TrayHolder(TrayInstance instance, const QString &name, const QString &module)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
    , m_instance(instance)
    , m_module(module)
{
    setObjectName(name);
    setWindowTitle(name);
}

void TrayHolder::trayMessage(int message)
{
    // The work runs inside Guarded, with the holder's module and Form_MouseMove as the place named
    // in any error.
    Guarded(m_module, QStringLiteral("Form_MouseMove"), [&] {
        // The holder is never shown, so "to the foreground" leaves the menu to take the focus.
        switch (m_instance) {
        case TrayInstance::UsbHost:
        case TrayInstance::NetHost:
            // Messages other than the two button releases fall through and do nothing.
            if (message == TrayMessage::LeftButtonUp)
                popUp("mnuTFavs");
            else if (message == TrayMessage::RightButtonUp)
                popUp(m_instance == TrayInstance::UsbHost ? "mnuSystrayUSB" : "mnuSystrayNET");
            break;
        case TrayInstance::Ciso:
        case TrayInstance::CisoPlus:
        case TrayInstance::Main:
            // For these icons only the right release acts, and all it does is activate the holder.
            if (message == TrayMessage::RightButtonUp)
                activateWindow();
            break;
        }
    });
}

void TrayHolder::closeEvent(QCloseEvent *event)
{
    // Removal runs guarded like the messages; the close is accepted afterwards whatever the
    // removal did.
    Guarded(m_module, QStringLiteral("Form_QueryUnload"), [&] { removeIcon(m_instance); });
    event->accept();
}

namespace ShellTray {

// A left release toggles the main window: a visible one goes to the tray, and a hidden one is
// restored, raised, activated and made topmost as the settings say. A right release first lets the
// menu form run Ciso_Load, then pops up mnuTray.
void mainIconMessage(int message)
{
    // Errors are ignored.
    try {
        QWidget *main = ShellWindows::window(QStringLiteral("frmMain"));
        if (!main)
            return;
        if (message == TrayMessage::LeftButtonUp) {
            if (main->isVisible()) {
                HideToTray(main);
            } else {
                // Only the minimised bit is cleared, so a window that was maximised stays
                // maximised.
                main->setWindowState(main->windowState() & ~Qt::WindowMinimized);
                main->show();
                main->raise();
                main->activateWindow();
                ShellWindows::applyTopmost(main);
            }
        } else if (message == TrayMessage::RightButtonUp) {
            main->activateWindow();
            if (QObject *form = Forms::get(QStringLiteral("frmMenu")))
                QMetaObject::invokeMethod(form, "Ciso_Load");
            popUp("mnuTray");
        }
    } catch (...) {
    }
}

void registerOwners()
{
    TrayIcons &tray = TrayIcons::global();
    // The notification area went while the main window was in it: the window comes back,
    // minimised to the task bar, so the program is never left running unseen.
    static QPointer<TrayIcons> watched;
    // The connection is made once per TrayIcons instance. The QPointer turns null if that instance
    // is destroyed, so a new global instance gets its own connection, and repeated calls add no
    // duplicates.
    if (watched != &tray) {
        watched = &tray;
        QObject::connect(&tray, &TrayIcons::trayAvailabilityChanged, &tray, [](bool available) {
            auto *main = qobject_cast<QWidget *>(Forms::existing(QStringLiteral("frmMain")));
            if (!available && main && !main->isVisible())
                HideToTray(main);
        });
    }
    // The first lambda names the window that owns the icon; the second forwards each message and
    // does nothing when frmMain is not available.
    tray.setOwner(TrayInstance::Main,
                  {[] { return Forms::get(QStringLiteral("frmMain")); },
                   [](int message) {
                       if (auto *main = Forms::get<frmMain>(QStringLiteral("frmMain")))
                           main->trayMessage(message);
                   }});
    for (const HolderDesign &h : kHolders) {
        // The name is captured by value because both lambdas are kept by TrayIcons long after this
        // loop ends.
        const QString name = QLatin1String(h.name);
        tray.setOwner(h.instance, {[name] { return Forms::get(name); },
                                   [name](int message) {
                                       if (auto *holder = qobject_cast<TrayHolder *>(Forms::get(name)))
                                           holder->trayMessage(message);
                                   }});
    }
}

void registerHolders()
{
    for (const HolderDesign &h : kHolders) {
        // The factory keeps its own copy of the row and builds a new TrayHolder from it each time
        // it is called.
        const HolderDesign design = h;
        Forms::registerForm(QLatin1String(h.name), [design] {
            return new TrayHolder(design.instance, QLatin1String(design.name), QLatin1String(design.module));
        });
    }
}

} // namespace ShellTray
