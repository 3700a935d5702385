#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class DriveAutoRefresh;
class ProcessStatus;
class QLabel;
class QTimer;
class TrayIcons;
struct ProcessCheckSettings;

// What runs from start-up to exit beside the settings record, with or without a settings window:
// - tmrAuto: the once-a-second check of the outside tools with the eight process-check boxes of
//   the settings ("Check USB_Process" ... "CisoPlus_Systray"): the status flags of whoever binds
//   them (the settings window while it lives, the compressor window's lblCheckCiso /
//   lblCheckCplus while it exists) and the tools' tray icons with the program's pictures 2..5
//   and the main window's folder. "Ciso Process" / "CisoPlus Process" cleared: both flags of that
//   compressor read "Idle" at once.
// - Timer1: the drive-list auto refresh ("Auto Refresh", "Minutes"): the main window's Drive1
//   re-reads its drives once per interval.
// Both follow the record's changes as they come.
//
// Made at start-up by the main window (the window registry's "ToolWatch", so it goes with the
// windows at the end); the settings window binds its flags and its minute count to it when made.
class ToolWatch : public QObject
{
    Q_OBJECT
public:
    // `tray` is the set of tray icons the check shows (TrayIcons::global() when none).
    explicit ToolWatch(TrayIcons *tray = nullptr);
    ~ToolWatch() override;

    // The one watch, made on first use.
    static ToolWatch *instance();
    // The watch when it exists, else nullptr.
    static ToolWatch *existing();

    ProcessStatus &status() { return *m_status; }
    DriveAutoRefresh &refresh() { return *m_refresh; }
    QTimer *tmrAuto() const { return m_tmrAuto; }
    QTimer *Timer1() const;

    // The eight process-check boxes of the settings as the tick reads them.
    static ProcessCheckSettings readChecks();

    // The handlers, by their design names.
    void tmrAuto_Timer();
    void Timer1_Timer();

    // The main window, reached by name and never created here: the folder of its Dir1 (empty
    // when there is none), and a new reading of Drive1's drives (false when it cannot be asked).
    static QString mainFolder();
    static bool refreshMainDrives();

private:
    void followSettings();
    void bindCompressorFlags();

    class TickProbe;
    std::unique_ptr<TickProbe> m_probe; // QUORVANE_TICK_PROBE=1 only

    ProcessStatus *m_status;
    DriveAutoRefresh *m_refresh;
    QTimer *m_tmrAuto;
    QPointer<QLabel> m_cisoFlag;       // frmCiso.lblCheckCiso, once bound
    QPointer<QLabel> m_cisoPlusFlag;   // frmCiso.lblCheckCplus, once bound
    quint64 m_creationsSeen = ~quint64(0); // Forms::creations() at the last look for frmCiso
};
