#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

// The running processes, read from /proc.
//
// A process matches a name when the base name of its executable or of its argv[0] equals the
// name without regard to case and with or without ".exe" ("CISO.EXE" matches "ciso"). A base
// name follows the last "/" or "\" (a Windows tool run by Wine shows its Windows path). The
// command name alone is never used: the kernel cuts it at 15 characters. Zombies do not count.
class ProcessTable
{
public:
    struct Entry
    {
        qint64 pid = 0;
        QString exe;   // target of /proc/PID/exe ("" when it cannot be read)
        QString argv0; // first word of /proc/PID/cmdline
    };

    // One scan. Returns false (and sets *error) when /proc cannot be read.
    static bool scan(std::vector<Entry> &out, QString *error = nullptr);

    // The names of `names` that have a running process, as given; one scan.
    // *ok is false when the scan failed (and the result is empty). With a `scope` folder only
    // processes whose executable lies in it count (a test sees its own tools, not the machine's).
    static QSet<QString> running(const QStringList &names, bool *ok = nullptr, const QString &scope = {});
    static bool isRunning(const QString &name, bool *ok = nullptr);

    // Processes whose executable is exactly `path` (after resolving links).
    static QList<qint64> pidsOfExecutable(const QString &path);

    // The form names are compared in: lower case, without a trailing ".exe", without folders.
    static QString normalize(const QString &name);
    // The same of a path's bytes (as /proc gives them), in UTF-8; an ASCII path, which every
    // tool's is, without a detour through QString.
    static QByteArray normalizeBytes(QByteArrayView path);
};
