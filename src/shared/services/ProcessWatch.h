#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <unordered_map>

// Answers "which of these tools run now?" with one walk of /proc, cheap enough for a check every
// second. Names match as ProcessTable matches them: the base name of the executable or of argv[0],
// without regard to case, with or without ".exe"; the whole name, never a part of it, never a
// window title or a later argument. Zombies do not count.
//
// Speed: the executable link of every process is read on each walk; a process's argv[0] is read
// again only until two walks in a row have found the same one, and again after an exec. A new
// process may still rewrite its argv[0] while it starts (Wine puts the Windows program's path
// there), so a first reading is never trusted alone. A settled walk costs one readlink per
// process. Kernel threads (no executable) are passed over without a look
// once known, each looked at again every kRecheckWalks walks.
class ProcessWatch
{
public:
    // Fills `found` with the names of `names` (as given) that have a running process. False (and
    // *error) when the process list cannot be read; `found` is then empty.
    bool running(const QStringList &names, QSet<QString> &found, QString *error = nullptr);

    // Test seams: the folder read in place of /proc, and a folder outside which no executable
    // counts (so a test sees only the tools it started, not those of other test runs).
    void setProcRoot(const QString &root);
    void setScope(const QString &folder);

private:
    struct Known
    {
        QByteArray exe;       // the executable link as last read
        QString exeName;      // its normalized base name
        QString argv0Name;    // normalized base name of argv[0]
        bool argv0Settled = false; // read the same on two walks in a row
        quint64 seen = 0;     // the walk that last saw it
        bool kernel = false;  // no executable: a kernel thread
    };
    static constexpr long kRecheckWalks = 16;
    QByteArray m_root = "/proc";
    QByteArray m_scope;
    std::unordered_map<long, Known> m_known;
    quint64 m_walk = 0;
};
