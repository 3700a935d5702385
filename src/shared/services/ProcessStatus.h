#pragma once

#include "ProcessWatch.h"
#include "TrayIcons.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>

class QAbstractButton;
class QLabel;

// The once-a-second check of the outside tools: which of usbhostfs, usbhostfs_pc, nethostfs, ciso
// and cisoplus run, shown as status flags ("Idle" yellow, "ON" green, "OFF" red) and as the
// tools' tray icons, which a check adds while a tool runs and removes once it has gone, whoever
// added them.
//
// Wiring (frmOptions):
// - own a ProcessStatus (`m_status`) and bind the flags in Load:
//     m_status.bindFlag(WatchedTool::UsbHostfs, lblUSB_NET_ON[0]);   // also [1], [2]
//     m_status.bindFlag(WatchedTool::Ciso, lblCiso_ON);  m_status.bindFlag(WatchedTool::CisoPlus, lblCPlus_ON);
//   frmCiso binds lblCheckCiso / lblCheckCplus the same way when it is created, and may connect
//   flagChanged() for its console button.
// - set the hooks: icon(TrayInstance) = the picture of imgIcon(2..5), servedFolder() = the path
//   of frmMain.Dir1 (read only when a host icon is added).
// - tmrAuto (QTimer, objectName "tmrAuto", 1000 ms, started in Load, never stopped):
//     connect(tmrAuto, &QTimer::timeout, this, [this] { m_status.tick(readChecks()); });
//   where readChecks() fills ProcessCheckSettings from chkRunUSB, chkRunNET, chkRunCiso,
//   chkRunCisoPlus, chkUSBSystray, chkNETSystray, chkCisoTray, chkCisoPlusTray.
// - chkRunCiso / chkRunCisoPlus toggled(bool on): m_status.checkSwitched(WatchedTool::Ciso, on);
//   chkRunUSB / chkRunNET likewise (UsbHostfs, NetHostfs), so an end told before the next tick
//   is shown with the boxes as they stand.
// - chkExecute / chkCSOPlusExecute: LinkExclusiveTicks(chkExecute, chkCSOPlusExecute).
//
// One tick walks the process list once for all checks (no yield to the event loop, so no
// re-entry), then sets flags and icons in the design's order: USB host, NET host, ciso, cisoplus.
// A running tool's end is told by the kernel: it is shown at once by a tick of its own, with the
// checks of the last tick.
// A process list that cannot be read is reported once ("Module 1", "IsProcessRunning") until it
// can be read again; meanwhile the tools count as not running.

enum class StatusFlag { Idle, On, Off };

QString StatusCaption(StatusFlag flag);        // "Idle", "ON", "OFF"
QColor StatusColour(StatusFlag flag);          // yellow, green, red
// Sets a status flag label: its text colour, then its caption.
void SetStatusFlag(QLabel *label, StatusFlag flag);

// The watched tools, in the order of the settings window's flags.
enum class WatchedTool { UsbHostfs = 0, UsbHostfsPc, NetHostfs, Ciso, CisoPlus };
inline constexpr int kWatchedToolCount = 5;
// The process name of a tool: "usbhostfs.exe", "usbhostfs_pc.exe", "nethostfs.exe", "ciso.exe",
// "cisoplus.exe" (matched with or without ".exe").
QString ProcessNameOf(WatchedTool tool);

// The process-check boxes of the settings window, read at each tick.
struct ProcessCheckSettings
{
    bool checkUsb = false;        // chkRunUSB "Check USB Process"
    bool checkNet = false;        // chkRunNET "Check NET Process"
    bool checkCiso = false;       // chkRunCiso "Check Ciso Process"
    bool checkCisoPlus = false;   // chkRunCisoPlus "Check CisoPlus Process"
    bool usbTray = false;         // chkUSBSystray
    bool netTray = false;         // chkNETSystray
    bool cisoTray = false;        // chkCisoTray
    bool cisoPlusTray = false;    // chkCisoPlusTray
};

class ProcessStatus : public QObject
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<QIcon(TrayInstance)> icon;   // the tray picture (imgIcon 2..5)
        std::function<QString()> servedFolder;     // frmMain.Dir1's path
    };

    // Uses TrayIcons::global() unless given another set.
    explicit ProcessStatus(QObject *parent = nullptr, TrayIcons *tray = nullptr);

    void setHooks(Hooks hooks);
    // Shows a tool's flag on `label` too (kept while the label lives). Several labels per tool;
    // a label bound again stays bound once.
    void bindFlag(WatchedTool tool, QLabel *label);

    // tmrAuto_Timer: the four checks that are switched on.
    void tick(const ProcessCheckSettings &settings);

    // Reaction of chkRunCiso / chkRunCisoPlus: switched off, both flags of the compressor read
    // "Idle" at once. The host checks have no reaction (their flags keep the last result).
    // Every check box tells its switches here.
    void checkSwitched(WatchedTool tool, bool on);

    StatusFlag flag(WatchedTool tool) const;

    ProcessWatch &watch() { return m_watch; }

    // Measuring (the tick probe): the main thread's processor time of the last tick's walk.
    void setTimed(bool timed) { m_timed = timed; }
    qint64 lastWalkNs() const { return m_lastWalkNs; }

signals:
    // A tool's flag changed (after its labels were set).
    void flagChanged(WatchedTool tool, StatusFlag flag);

private:
    void setFlag(WatchedTool tool, StatusFlag flag);
    void addIcon(TrayInstance instance, const QString &tip);
    QString servedFolder() const;
    void check_Usb(const ProcessCheckSettings &s);
    void check_Net(const ProcessCheckSettings &s);
    void checkCompressor(WatchedTool tool, bool tray);

    TrayIcons &m_tray;
    Hooks m_hooks;
    ProcessWatch m_watch;
    bool runs(WatchedTool tool) const;

    QStringList m_names;                               // the names asked for, for the checks on
    std::array<bool, kWatchedToolCount> m_asked{};     // ... which they are made of
    std::array<int, kWatchedToolCount> m_nameIndex{};  // a tool's place in m_names, or -1
    quint32 m_running = 0;                             // bit i: m_names[i] runs
    ProcessCheckSettings m_last;                       // the checks of the last tick
    bool m_ticked = false;
    bool m_exitTickPending = false;
    std::array<StatusFlag, kWatchedToolCount> m_flags{};
    std::array<QList<QPointer<QLabel>>, kWatchedToolCount> m_labels;
    bool m_inTick = false;
    bool m_timed = false;
    qint64 m_lastWalkNs = 0;
};

// The query alone: true when a process with this executable name runs (see ProcessWatch for the
// matching). A process list that cannot be read is reported once and answers false.
bool IsProcessRunning(const QString &name);

// chkExecute / chkCSOPlusExecute: ticking one clears the other; clearing changes nothing else.
void LinkExclusiveTicks(QAbstractButton *a, QAbstractButton *b);

// The report-once gate of failing process queries, shared by ProcessStatus and IsProcessRunning:
// reports `error` unless a failure is already reported; a success re-arms it.
void ProcessQueryFailed(const QString &error);
void ProcessQuerySucceeded();

// The calling thread's processor time so far, in nanoseconds (the clock of the tick probe).
qint64 ThreadCpuNs();
