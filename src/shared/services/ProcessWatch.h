#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <dirent.h>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

// Answers "which of these tools run now?" with one walk of /proc, cheap enough for a check every
// second. Names match as ProcessTable matches them: the base name of the executable or of argv[0],
// without regard to case, with or without ".exe"; the whole name, never a part of it, never a
// window title or a later argument. Zombies do not count.
//
// Speed: a process's executable link is read when it is first seen, its argv[0] from the next
// walk on; each again until two walks in a row have found the same (a new process may exec, and
// may still rewrite its argv[0] while it starts: Wine puts the Windows program's path there);
// then all of them on one walk in kRecheckWalks (a settled process that execs in place is seen
// within that round; read together, the reads find warm caches). A matching process is watched by the kernel (a pidfd): its end is told at once, through
// the exit handler, and it is not read again in between; where it cannot be watched it is read on
// every walk. A process without an executable (a kernel thread, a zombie) or gone is forgotten:
// it never matches again while its pid lives. Of /proc itself only the pids given out since the
// last walk are listed (the newest pid is in /proc/loadavg), none when none was; the other
// processes are walked from what is known of them. A settled walk so costs a few reads whatever
// the number of processes.
class QSocketNotifier;

class ProcessWatch
{
public:
    ProcessWatch();
    ~ProcessWatch();
    ProcessWatch(const ProcessWatch &) = delete;
    ProcessWatch &operator=(const ProcessWatch &) = delete;

    // Fills `found` with the names of `names` (as given) that have a running process. False (and
    // *error) when the process list cannot be read; `found` is then empty.
    bool running(const QStringList &names, QSet<QString> &found, QString *error = nullptr);
    // The same, as bits: bit i is set when names[i] has a running process (at most 32 names).
    bool running(const QStringList &names, quint32 &found, QString *error = nullptr);

    // Called from the event loop when a matching process has ended (its pidfd became readable);
    // the next walk no longer finds it. Without a handler matching processes are read on every
    // walk instead of watched.
    void setExitHandler(std::function<void()> handler);

    // Test seams: the folder read in place of /proc, and a folder outside which no executable
    // counts (so a test sees only the tools it started, not those of other test runs).
    void setProcRoot(const QString &root);
    void setScope(const QString &folder);

    // What the last walk read of /proc: executable links, command lines, and the listing.
    struct Reads
    {
        int links = 0;
        int commandLines = 0;
        int listings = 0;
    };
    const Reads &lastReads() const { return m_reads; }
    // The matching processes watched by the kernel.
    int watchedCount() const { return int(m_exitWatches.size()); }
    // Ends every watch (before the walks move to another thread: a watch belongs to the thread
    // that made it); the next walk watches the matches again.
    void forgetWatches();

private:
    struct Known
    {
        QByteArray exe;        // the executable link as last read
        QByteArray exeName;    // its normalized base name
        QByteArray argv0Name;  // normalized base name of argv[0]
        bool exeSettled = false;   // read the same on two walks in a row
        bool argv0Settled = false; // likewise
        bool matched = false;  // matched a name on the last walk
        bool watched = false;  // its end is watched by the kernel
        bool ended = false;    // ... and was told
        bool noted = false;    // on this walk's attention list already
        quint64 seen = 0;      // the walk that last listed it
    };
    enum class Read { Done, Gone };
    Read refresh(int procFd, long pid, Known &k, bool fresh, bool exeToo);
    qint64 newestPid();
    void close();
    void watchExit(long pid, Known &k);
    void unwatch(long pid, Known &k);
    void forget(long pid);
    void forgetAll();

    static constexpr long kRecheckWalks = 16;
    static constexpr std::size_t kMostWatched = 32;
    QByteArray m_root = "/proc";
    QByteArray m_scope;
    std::unordered_map<long, Known> m_known;
    std::vector<long> m_attention; // known pids to look at on the next walk
    std::vector<long> m_listed;    // pids listed on this walk
    QStringList m_names;           // the names asked for on the last walk
    std::vector<QByteArray> m_wanted; // ... normalized
    std::unordered_map<long, std::unique_ptr<QSocketNotifier>> m_exitWatches; // by pid
    std::function<void()> m_exitHandler;
    Reads m_reads;
    quint64 m_walk = 0;
    qint64 m_newestPid = -1;
    DIR *m_dir = nullptr;  // the open /proc
    int m_loadavg = -1;    // the open loadavg
    long m_pidPlace = -1;  // a pid's place in the listing of /proc, less the pid
    bool m_procfs = true;  // the root is the kernel's /proc (not a test's folder)
};
