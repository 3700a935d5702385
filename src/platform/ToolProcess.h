#pragma once

#include "AppError.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <list>
#include <map>
#include <memory>
#include <optional>

class QTemporaryDir;
class QTimer;
class ToolConsole;

// The outside tools the program starts (host servers, compressors, converters), kept by program
// path.
//
// A tool is started from its program path and an argument list, never through a shell, in the
// program's own working folder (or the folder the caller names), in a session and process group
// of its own, with its standard
// input on /dev/null and its output and errors in a log file. It is our child, but nothing waits
// for it and it is not tied to us: it goes on running when the program ends.
//
// "Hidden" shows nothing; "Normal" opens the tool's console window (ToolConsole), titled with the
// program path. A hidden tool's output is kept all the same, so its console can be shown later.
//
// Closing a tool sends SIGTERM to its process group and, when the group is still there after the
// grace period, SIGKILL; nothing is waited for. Nothing else is ever signalled: only runs started
// here and, by closeProgram(), processes whose executable is exactly the given program file.
//
// The end of every run is learnt at once (a pidfd watched by the event loop): finished() is
// emitted and the run's record keeps its exit code or signal.
class ToolProcess : public QObject
{
    Q_OBJECT
public:
    enum class Window { Hidden, Normal };

    struct Run
    {
        quint64 id = 0;          // > 0, unique within this registry
        QString program;         // the program path as given: the registry's key
        QStringList arguments;
        QString commandLine;     // the command-line text the caller built; only kept
        QString workingFolder;   // "" for the program's own
        qint64 pid = 0;          // also the tool's process group and session
        Window window = Window::Hidden;
        bool running = false;
        bool closing = false;    // a close was asked for it
        int exitCode = -1;       // its exit status when it ended by exiting, else -1
        int exitSignal = 0;      // the signal that ended it, else 0
        QString logPath;         // its standard output and error
    };

    explicit ToolProcess(QObject *parent = nullptr);
    // Leaves every tool running. Closes still waiting for their grace period are finished first
    // (at most a second's wait); the consoles close; the folder of the logs goes (a tool that
    // still runs writes on into its log, which no longer has a name, and frees it when it ends).
    ~ToolProcess() override;

    // The program's registry, created on first use and owned by the application object.
    static ToolProcess &instance();

    // Starts a tool and returns its run id (> 0) at once. On failure returns 0 and, when `error`
    // is given, fills it: 53 (File not found) for an empty or missing program, 70 (Permission
    // denied) for a file that may not be run, 75 for anything else.
    // `workingFolder`: the folder the tool starts in ("" for the program's own); a folder that
    // does not exist fails the start with 76 (Path not found).
    quint64 start(const QString &program, const QStringList &arguments, Window window,
                  const QString &commandLine = QString(), AppError *error = nullptr,
                  const QString &workingFolder = QString());

    // A file or folder name as an argument for a tool that starts in `workingFolder` ("" for the
    // program's own): its absolute path, so that a name beginning with "-" is never read as an
    // option. It names the file the tool would have found from its folder; "" stays "".
    static QString pathArgument(const QString &path, const QString &workingFolder = QString());

    std::optional<Run> run(quint64 id) const;
    // Whether that run is still going; false for an unknown or forgotten id (it has ended).
    bool isRunning(quint64 id) const;
    // The runs kept for exactly that program path, oldest first (finished runs are forgotten
    // after a while; running ones never).
    QList<Run> runs(const QString &program) const;
    // Pids of the running runs of exactly that program path.
    QList<qint64> runningPids(const QString &program) const;
    // The running run whose process is `pid`, if any.
    std::optional<Run> runOfPid(qint64 pid) const;

    // Closes one run (SIGTERM to its group, SIGKILL after the grace period). False when it is not
    // running. Its console closes at once.
    bool closeRun(quint64 id);
    // Closes every running run of exactly that program path, and every other process of the
    // user whose executable is exactly that file (resolving links; never this program nor the
    // processes that started it): those get SIGTERM and SIGKILL to the process alone. Returns
    // how many processes were asked to end. An empty path closes nothing.
    int closeProgram(const QString &program);

    // The console of a run, created (hidden) on first ask; nullptr for an unknown id or a run
    // that ended without a console.
    ToolConsole *console(quint64 id);
    // The console of exactly that program path: the newest running run's (created when needed),
    // else a console still open of an ended run; nullptr when there is none.
    ToolConsole *consoleOf(const QString &program);

    void setGracePeriod(int ms) { m_graceMs = ms; }
    int gracePeriod() const { return m_graceMs; }

    // The logs of a registry's runs are in a folder of its own in the temporary folder,
    // "quorvane-tools-XXXXXX", made at its first start. The registry holds a lock on the file
    // ".lock" in it while it lives; the lock ends with the process, however it ends.
    //
    // Removes the user's folders of that name that no registry holds: left by a run that was
    // killed (a folder whose lock nobody holds, or that has neither lock nor logs after a
    // minute), or by a run of an older version, which made no lock (a folder of logs untouched for
    // LeftoverAgeSeconds). Never another user's, nor anything not a folder, nor what a link
    // points at. Returns how many went. Called at a registry's first start, and by the program
    // once its start is painted.
    static int sweepLeftovers();
    static constexpr int LeftoverAgeSeconds = 3600;

    // Logs larger than this are emptied while their tool runs (the console starts over).
    static constexpr qint64 MaxLogBytes = 32LL * 1024 * 1024;
    // Ended runs kept for questions and for their consoles.
    static constexpr int KeptEndedRuns = 16;

signals:
    void started(quint64 id);
    void finished(quint64 id);

private:
    struct Entry;
    struct Foreign;

    Entry *entry(quint64 id) const;
    void watch(Entry &e);
    void onEnded(quint64 id);
    void reap(Entry &e);
    void escalate(quint64 id);
    bool closeForeign(qint64 pid, const QString &exe);
    void onConsoleClosed(quint64 id);
    void forgetOldRuns();
    void trimLogs();
    bool ensureLogDir(AppError *error);
    void holdLogDir();
    void releaseLogDir();

    std::map<quint64, std::unique_ptr<Entry>> m_runs;
    std::list<std::unique_ptr<Foreign>> m_foreign;
    std::unique_ptr<QTemporaryDir> m_logDir;
    int m_logDirLock = -1; // the open ".lock" of m_logDir, locked
    bool m_swept = false;
    QTimer *m_housekeeping = nullptr;
    quint64 m_nextId = 1;
    int m_graceMs = 2000;
};
