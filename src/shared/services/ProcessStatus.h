#pragma once

#include "ProcessWalker.h"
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
class QThread;

// The once-a-second check of the outside tools: which of usbhostfs, usbhostfs_pc, nethostfs, ciso
// and cisoplus run, shown as status flags ("Idle" yellow, "ON" green, "OFF" red) and as the
// tools' tray icons, which a check adds while a tool runs and removes once it has gone, whoever
// added them.
//
// Wiring (frmOptions):
// - own a ProcessStatus (`m_status`), walking on its own thread (m_status.setThreaded(true)),
//   and bind the flags in Load:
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
// The walk of the process list runs on a thread of its own once setThreaded(true) (the settings
// window does so): a tick hands the names of the checks on to the walker when they changed, and
// sets flags and icons from the latest result it holds, in the design's order: USB host, NET host,
// ciso, cisoplus. The walker walks once a second on its own timer and hands a result back only
// when it differs from the last one; it is shown at once, with the checks of the last tick. So a
// tool started shows as soon as a walk has seen it, and a steady machine costs the window thread
// the tick alone. When the checks switched on change (start-up, a box ticked) no result answers
// them yet: the flags keep what they show until the first one comes, from a walk made at once,
// never a value of other names.
// Without the thread (the default) each tick walks in place, before it sets the flags.
// A running tool's end is told by the kernel: it is shown at once, with the checks of the last
// tick.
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
    // Waits for a walk under way to end.
    ~ProcessStatus() override;

    // Walks on a thread of its own (started at the first walk, joined when switched off, when the
    // application is about to quit, or with the status), or in place at each tick.
    void setThreaded(bool threaded);
    bool isThreaded() const { return m_threaded; }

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

    // The process list's settings (see ProcessWatch), made on the walks' thread.
    void setScope(const QString &folder);
    void setProcRoot(const QString &root);
    // The matching processes whose end the kernel tells (asked on the walks' thread).
    int watchedCount();

    ProcessWalker &walker() { return *m_walker; }
    // The results handed over by the walker so far (each one woke the window thread).
    quint64 resultsTaken() const { return m_resultsTaken; }

    // Measuring (the tick probe): each walk's processor time (see ProcessWalker::samples), and the
    // window thread's processor time for the results shown between ticks.
    void setTimed(bool timed);
    qint64 resultsNs() const { return m_resultsNs; }

signals:
    // A tool's flag changed (after its labels were set).
    void flagChanged(WatchedTool tool, StatusFlag flag);

private:
    bool askFor(const ProcessCheckSettings &s);
    void show(const ProcessCheckSettings &s);
    void hold(const WalkResult &r); // the result the flags show from now on
    void take(const WalkResult &r);
    void showTaken();
    void tellEndsByTick();
    void walkInPlace();
    void startWorker();
    void stopWorker();
    void onWatch(const std::function<void(ProcessWatch &)> &f);
    void setFlag(WatchedTool tool, StatusFlag flag);
    void addIcon(TrayInstance instance, const QString &tip);
    QString servedFolder() const;
    void check_Usb(const ProcessCheckSettings &s);
    void check_Net(const ProcessCheckSettings &s);
    void checkCompressor(WatchedTool tool, bool tray);

    TrayIcons &m_tray;
    Hooks m_hooks;
    ProcessWalker *m_walker = nullptr; // owned; on m_thread while it runs
    QThread *m_thread = nullptr;
    bool m_threaded = false;
    bool runs(WatchedTool tool) const;

    QStringList m_names;                               // the names asked for, for the checks on
    std::array<bool, kWatchedToolCount> m_asked{};     // ... which they are made of
    bool m_namesMade = false;                          // ... m_names are those of m_asked
    std::array<int, kWatchedToolCount> m_nameIndex{};  // a tool's place in m_names, or -1
    quint64 m_generation = 0;                          // of m_names, as handed to the walker
    bool m_held = false;                               // a result for m_names is held:
    bool m_read = true;                                // ... the list could be read
    QString m_error;                                   // ... or why not
    quint32 m_running = 0;                             // ... bit i: m_names[i] runs
    quint64 m_resultsTaken = 0;
    qint64 m_resultsNs = 0;
    bool m_showAfterTick = false; // a result came while a tick was under way
    ProcessCheckSettings m_last;                       // the checks of the last tick
    bool m_ticked = false;
    bool m_exitTickPending = false;
    std::array<StatusFlag, kWatchedToolCount> m_flags{};
    std::array<QList<QPointer<QLabel>>, kWatchedToolCount> m_labels;
    bool m_inTick = false;
    bool m_timed = false;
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
