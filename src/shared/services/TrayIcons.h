#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QSystemTrayIcon;
class QWidget;

// The program's five notification-area icons: the main program, the USB host server, the network
// host server, ciso and cisoplus. Each has one record for the life of the program and one
// QSystemTrayIcon while it is shown.
//
// Semantics kept from the shell interface the program was built on:
// - an add rewrites the record; adding an icon that is already shown leaves the shown picture and
//   tip as they were (to change them use modify(), which exists for main, USB and NET);
// - a modify rewrites the record and changes an icon only while it is shown;
// - a remove sends the record as the last add or modify left it: an icon never added has owner 0
//   and nothing happens; removing twice does nothing the second time;
// - the tip shows at most 63 characters (the record's 64-character field holds one NUL).
// With no notification area (offscreen, a bare X server) everything works the same, the records
// and the shown state stay right and nothing fails.
//
// Mouse: the owner window of an icon receives its mouse messages as the numbers of the window
// messages: a left click gives 514 (left button up), a right click 517 (right button up), a
// double click 515, a middle click 520.
//
// Wiring (shell): at start-up, register each owner once, e.g.
//   TrayIcons::global().setOwner(TrayInstance::UsbHost,
//       {[] { return frmZUsbtray(); },                        // creates it hidden on first use
//        [](int message) { frmZUsbtray()->trayMessage(message); }});
// frmMain registers itself for TrayInstance::Main. The holders' handlers then do what their
// mouse-move handlers do in the design (514: foreground + mnuTFavs, 517: the host's menu ...).
// Then call the design's free procedures (AddTrayIcon, IconTip, DelTray1 ...) below.
enum class TrayInstance { Main = 0, UsbHost, NetHost, Ciso, CisoPlus };
inline constexpr int kTrayInstanceCount = 5;

// The mouse messages an owner receives.
namespace TrayMessage {
enum : int {
    MouseMove = 512,       // the callback message of every record
    LeftButtonUp = 514,
    LeftDoubleClick = 515,
    RightButtonUp = 517,
    MiddleButtonUp = 520,
};
}

// One notification record, as the last add, modify or remove left it.
struct TrayIconRecord
{
    static constexpr int kTipChars = 63;       // characters of a tip that show
    quint32 size = 0;                          // 88 once written
    QPointer<QObject> owner;                   // the owner window the icon was added with
    bool hasOwner = false;                     // an owner was written (0 in a zeroed record)
    quint32 id = 0;                            // always 1 once written
    quint32 flags = 0;                         // 7: message, icon and tip are valid
    quint32 callbackMessage = 0;               // 512
    QIcon icon;
    QString tip;                               // as shown: at most kTipChars characters
};

// How an icon reaches its owner window.
struct TrayOwner
{
    std::function<QObject *()> window;         // the owner, created hidden on first use
    std::function<void(int message)> mouse;    // receives 514, 517, ...
};

class TrayIcons : public QObject
{
    Q_OBJECT
public:
    explicit TrayIcons(QObject *parent = nullptr);
    ~TrayIcons() override;

    // The program's one set, used by the free procedures below (created with the application
    // as parent on first use).
    static TrayIcons &global();

    void setOwner(TrayInstance instance, TrayOwner owner);

    // The three operations. The icon falls back to builtInIcon() when it is null.
    void add(TrayInstance instance, const QIcon &icon, const QString &tip);
    void modify(TrayInstance instance, const QIcon &icon, const QString &tip);
    void remove(TrayInstance instance);

    const TrayIconRecord &record(TrayInstance instance) const;
    bool isShown(TrayInstance instance) const;
    // The shown tip (empty while not shown).
    QString shownTip(TrayInstance instance) const;
    // The platform icon of an instance, null until it was first shown.
    QSystemTrayIcon *systemTrayIcon(TrayInstance instance) const;

    // The program's own picture for each icon (icons/tray-*.png beside the program).
    static QIcon builtInIcon(TrayInstance instance);
    // The tip as the record holds it: cut to kTipChars characters.
    static QString recordTip(const QString &tip);

    // Delivers a mouse message as the platform icon does (used by the platform icons; tests).
    void deliver(TrayInstance instance, int message);

    // Takes every platform icon down for good, while the application still runs: the global set
    // does it when the event loop ends (a platform icon must not outlive the windowing system).
    // Records are still kept afterwards; nothing is shown any more.
    void releaseIcons();

    // Whether the desktop has a notification area that shows the icons now (stock GNOME has
    // none). While it has none, a window whose way back is its tray icon is minimised to the
    // task bar instead of hidden (HideToTray). The global set follows the desktop: it tells when
    // a notification area comes or goes (trayAvailabilityChanged).
    static bool trayAvailable();
    // Tests: pretend a notification area is there or not (nullopt: ask the desktop again).
    static void pretendTrayForTests(std::optional<bool> available);

signals:
    // Every mouse message of a shown icon, after the owner's handler ran.
    void mouseMessage(TrayInstance instance, int message);
    // A notification area came (true) or went (false).
    void trayAvailabilityChanged(bool available);

private slots:
    // Asks the desktop again and tells when the answer changed.
    void recheckTray();

private:
    void write(TrayInstance instance, const QIcon &icon, const QString &tip);
    QSystemTrayIcon *ensureIcon(TrayInstance instance);

    struct Slot
    {
        TrayIconRecord record;
        TrayOwner owner;
        QPointer<QSystemTrayIcon> icon;
        bool shown = false;
    };
    std::array<Slot, kTrayInstanceCount> m_slots;
    bool m_released = false;
    bool m_trayAvailable = false;
};

// Puts away a window whose way back is its tray icon (the main window): hidden and minimised while
// a notification area shows the icons; with none, minimised to the task bar instead, so it is
// never lost. The callers decide when (the design's "hide when its state is normal").
void HideToTray(QWidget *window);

// The design's procedures. Each reports a run-time error with "Module 1" and its own name.
// Main icon (owner frmMain).
void AddTrayIcon(const QIcon &icon, const QString &tip);
void IconTip(const QIcon &icon, const QString &tip);
void DelTrayIcon();
// USB host (frmZUsbtray).
void USBHostfs_Icon(const QIcon &icon, const QString &tip);
void IconUSBTip(const QIcon &icon, const QString &tip);
void DelTray1();
// Network host (frmZNettray).
void NETHostfs_Icon(const QIcon &icon, const QString &tip);
void IconNETTip(const QIcon &icon, const QString &tip);
void DelTray2();
// ciso (frmZCiso) and cisoplus (frmZCisoPlus).
void CISO_Icon(const QIcon &icon, const QString &tip);
void DelTray3();
void CISOPlus_Icon(const QIcon &icon, const QString &tip);
void DelTray4();
