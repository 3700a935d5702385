#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileDevice>
#include <QString>

#include <optional>
#include <sys/types.h>

// Replaces a file the user keeps (settings, lists, projects) with new content in one step, so
// that a crash, a kill or a full disk at any moment leaves the old file or the new one, whole.
//
// The content goes to an unnamed file in the same folder (nothing is left if the program dies
// while writing), is flushed to disk, gets its temporary name and is renamed over the file; then
// the folder is flushed so the rename itself survives a power cut. Where the file system has no
// unnamed files the named temporary is used from the start.
//
// A symbolic link is followed: its target is replaced and the link stays. A read-only folder is
// never worked around by writing in place.
//
// Temporaries. Every file the program writes (a save, a copy, a download) takes shape under one
// kind of name beside the file it becomes: ".<name>.qvtmp-<pid>-<n>", <pid> the process writing
// it and <n> a number of that process (a folder copy makes a new folder whole under such a name).
// A process holds its temporaries while it works on them; every write into a folder first removes
// from it the temporaries that no running process holds (left by a process that was killed or
// crashed), and never a file of another name. The pid in a name is not trusted alone: a process
// that makes temporaries holds a lock for its pid in a register of the user's while it runs, so
// that a process that took the pid since (after a kill, a reboot, or on a stick written on
// another machine) is not taken for the writer (see staleTemporaries()).

namespace FileReplace {

// `mode`: the new file's permissions; nullopt keeps those of the file it replaces (a new file
// then gets rw-r--r--). The mode is set before the file gets its name, so a file holding a
// secret is never readable by others, not for a moment. False (and *error) when the file could
// not be replaced; it is then as it was.
bool write(const QString &path, const QByteArray &bytes,
           std::optional<QFileDevice::Permissions> mode = std::nullopt, QString *error = nullptr);

// A temporary name beside a file, held by this process while the object lives (or until
// release()). Nothing is made on the disk: the holder makes, renames or removes the file.
class Temporary
{
public:
    Temporary() = default;
    explicit Temporary(const QString &target);
    // `folder` and `name` as the file system spells them; `folder` without a closing "/".
    Temporary(const QByteArray &folder, const QByteArray &name);
    ~Temporary();
    Temporary(Temporary &&other) noexcept;
    Temporary &operator=(Temporary &&other) noexcept;
    Temporary(const Temporary &) = delete;
    Temporary &operator=(const Temporary &) = delete;

    const QByteArray &path() const { return m_path; } // as the file system spells it
    QString filePath() const { return QFile::decodeName(m_path); }
    // The file is gone or has its real name: the name is no longer held.
    void release();

private:
    QByteArray m_path;
    quint64 m_number = 0;
};

// Whether `fileName` (without folder) has the form of the program's temporaries; then `pid` and
// `number` get its parts.
bool isTemporaryName(const QByteArray &fileName, pid_t *pid = nullptr, quint64 *number = nullptr);

// The program's temporaries in `folder` that no running process holds: this process's that it
// no longer holds; those whose pid no process runs under; and the user's own whose pid a process
// runs under that is not their writer (another user's process, or one of the user's that is not
// in the writers' register). Another user's temporary is left while its pid runs, and so is the
// user's when the register cannot be used (the pid alone decides then).
QStringList staleTemporaries(const QString &folder);
// Removes them (a folder with everything in it; links are removed, never followed); the number
// removed. `folderFd` is an open descriptor of the folder.
int removeStaleTemporaries(const QString &folder);
int removeStaleTemporaries(int folderFd);

// Removes the entry `name` of the folder `folderFd` with everything in it; links are removed,
// never followed. False when something stays.
bool removeTree(int folderFd, const char *name);

// A temporary file beside `target` that a writer fills and then renames: made new (owner-only)
// by open(), after the stale temporaries of its folder are removed; removed when the object ends
// unless setAutoRemove(false).
class TemporaryFile : public QFile
{
public:
    explicit TemporaryFile(const QString &target);
    ~TemporaryFile() override;
    using QFile::open;
    bool open();
    void setAutoRemove(bool on) { m_autoRemove = on; }
    bool autoRemove() const { return m_autoRemove; }

private:
    Temporary m_name;
    bool m_autoRemove = true;
};

// A file the user keeps, written as a stream and replaced whole by commit(), for writers that
// do not hold all of it at once: the bytes go to a temporary file beside it; commit() gives it
// the permissions of the file it replaces (rw-r--r-- for a new one), puts it on the disk and
// renames it over the file, then flushes the folder. A file that is not committed is removed.
// A symbolic link is followed, as write() does. Used as QSaveFile is.
class SaveFile : public TemporaryFile
{
public:
    explicit SaveFile(const QString &path);
    // Opens for writing (`mode` is taken as WriteOnly).
    bool open(OpenMode mode) override;
    bool commit();
    void cancelWriting() { m_cancelled = true; }

private:
    QString m_target;
    bool m_cancelled = false;
};

} // namespace FileReplace
