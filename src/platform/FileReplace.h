#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileDevice>
#include <QString>

#include <optional>
#include <vector>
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
// kind of name beside the file it becomes: ".<name>.qvtmp-<pid>-<n>-<check>", <pid> the process
// writing it, <n> a number of that process and <check> twelve hex digits that only the program
// writes: a check sum of the rest of the name (a folder copy makes a new folder whole under such a
// name). A file a copy moves out of the way while it names what it copied is kept in a folder
// ".<name>.qvold-<pid>-<n>-<size>-<check>" beside it, under its own name: <pid>-<n> are those of
// the new file that is to take the name, <size> (hex) its size. A name without a check that holds
// is the user's (or an older version's, which cannot be told from the user's): no sweep touches it.
//
// The writer holds what it makes under such a name: a shared lock (flock) on the file or folder
// itself, taken before anyone else can see it and kept until the name is given or removed. The
// lock ends with the process however it ends, whatever its pid namespace, and does not depend on
// where any per-user file lives. Every write into a folder first removes from it the temporaries
// no one holds (left by a process that was killed or crashed): one is taken only when an
// exclusive lock on it is granted. One that cannot be told (a link, a file that cannot be opened,
// a file system that takes no locks) is kept until it is a day old. The pid in a name only keeps
// the names of two processes apart.
//
// A folder of the second kind gives its file back to its name when that name is free. Its file
// goes only when the new one was named there: the new file is no longer under its temporary name,
// and the name holds a file of its size (what a copy that was killed after naming it leaves);
// otherwise (the name was taken by another file meanwhile, or the copy marked the folder kept) the
// old file stays beside its name as "<name> (old copy)". The new file's temporary stays as long as
// its folder of the second kind does. A temporary file a failed copy marked kept (it holds the
// file the copy replaced and could not give back) is given back its name or kept beside it too.

namespace FileReplace {

// `mode`: the new file's permissions; nullopt keeps those of the file it replaces (a new file
// then gets rw-r--r--). The mode is set before the file gets its name, so a file holding a
// secret is never readable by others, not for a moment. False (and *error) when the file could
// not be replaced; it is then as it was.
bool write(const QString &path, const QByteArray &bytes,
           std::optional<QFileDevice::Permissions> mode = std::nullopt, QString *error = nullptr);

enum class Kind {
    New,   // ".<name>.qvtmp-<pid>-<n>-<check>": what is written, until it gets its name
    Aside, // ".<name>.qvold-<pid>-<n>-<size>-<check>": a folder holding the file a copy moved out of the way
};

// How long a temporary whose holder cannot be told is kept: a day since it last changed (tests
// set another time; a negative one takes every such temporary).
qint64 keptWhenUnknown();
void setKeptWhenUnknown(qint64 seconds);

// A temporary name beside a file, and the hold on what this process makes under it. Nothing is
// made on the disk until createFile(), createFolder() or nameUnnamed(); the hold then lasts
// while the object lives (or until release()). The object never removes what it made: the
// holder renames it or calls remove().
class Temporary
{
public:
    Temporary() = default;
    explicit Temporary(const QString &target, Kind kind = Kind::New);
    // `folder` and `name` as the file system spells them; `folder` without a closing "/".
    Temporary(const QByteArray &folder, const QByteArray &name, Kind kind = Kind::New);
    // The folder of the second kind for the file `name` in `folder`, which the new file `partner`
    // (a temporary of this process) of `size` bytes is to replace.
    Temporary(const QByteArray &folder, const QByteArray &name, const Temporary &partner, qint64 size);
    ~Temporary();
    Temporary(Temporary &&other) noexcept;
    Temporary &operator=(Temporary &&other) noexcept;
    Temporary(const Temporary &) = delete;
    Temporary &operator=(const Temporary &) = delete;

    const QByteArray &path() const { return m_path; } // as the file system spells it
    QString filePath() const { return QFile::decodeName(m_path); }
    QByteArray fileName() const { return m_path.mid(m_path.lastIndexOf('/') + 1); }

    // Makes a new regular file under the name (another number when it is taken) and holds it;
    // the descriptor, open for writing, is the caller's. -1 with errno set when it fails.
    int createFile(mode_t mode = 0600);
    // Makes a new folder under the name and holds it. False with errno set (EEXIST for a folder
    // of the second kind whose name is taken: its number is its new file's).
    bool createFolder(mode_t mode = 0777);
    // Opens a new file without a name in the folder and holds it; the descriptor is the
    // caller's. -1 with errno set, EOPNOTSUPP where the file system has no such files.
    int createUnnamed(mode_t mode);
    // Gives the file of createUnnamed() its temporary name. False with errno set.
    bool nameUnnamed(int fd);

    bool held() const { return m_lock >= 0; }
    // The descriptor that holds what was made, -1 when nothing is held: it tells what that is
    // (its size...) whatever name it has now, without a look by name.
    int descriptor() const { return m_lock; }
    // The name is given or the file is gone: the hold ends.
    void release();
    // Ends the hold and removes what is under the name (a folder with everything in it).
    bool remove();

private:
    void renumber();
    void rename();
    bool lockAndCheck(int fd);

    QByteArray m_folder;
    QByteArray m_name;
    QByteArray m_path;
    Kind m_kind = Kind::New;
    quint64 m_number = 0;
    // A folder of the second kind made for a new file: that file's size (its number is that file's
    // too); -1 otherwise.
    qint64 m_size = -1;
    int m_lock = -1;
};

// Whether `fileName` (without folder) is a name the program gave a temporary (its check holds);
// then `pid`, `number`, `kind` and (for a folder of the second kind) `size` get its parts.
bool isTemporaryName(const QByteArray &fileName, pid_t *pid = nullptr, quint64 *number = nullptr,
                     Kind *kind = nullptr, qint64 *size = nullptr);
// The name the process `pid` gives its temporary number `number` of `kind` for the file `name`
// (`size`: for a folder of the second kind, the size of the new file that is to take the name; -1
// where there is none, which no file at the name matches).
QByteArray temporaryName(const QByteArray &name, Kind kind, pid_t pid, quint64 number, qint64 size = 0);

// The program's temporaries in `folder` that no one holds (and those that cannot be told and are
// old): what the next write into the folder removes or gives back.
QStringList staleTemporaries(const QString &folder);
// Removes them (a folder with everything in it; links are removed, never followed), or gives
// a file kept aside back its name when that name is free; the number taken. `folderFd` is an
// open descriptor of the folder.
int removeStaleTemporaries(const QString &folder);
int removeStaleTemporaries(int folderFd);

// Renames `from` to `to` unless `to` is taken, in one step where the file system can. False with
// errno set (EEXIST when `to` is taken).
bool renameNoReplace(int fromFolder, const char *from, int toFolder, const char *to);
// Moves `from` to a free name beside `name` in `toFolder` that the user sees and no sweep takes:
// "name (old copy)", else "name (old copy 2)" and so on (renamed, else given that second name).
// The name given; empty when none could be.
QByteArray keepBeside(int fromFolder, const char *from, int toFolder, const QByteArray &name);

// Gives the file open as `fd`, one this process made, the permissions `mode`; also true where the
// file system keeps no permissions of its own (FAT), false with errno set when it failed.
bool setMode(int fd, mode_t mode);

// Marks a folder of the second kind, or a folder a link waited in, as holding a file that could
// not be given back its name: no sweep removes that file then, it gives it back its name or keeps
// it beside it. A folder of the second kind gets a file of ours, under a name its one file does
// not have; a link's folder, whose names are the user's as those of a folder a copy makes are,
// gets the sticky bit (as markFileKept() gives a file): no name in a new folder is read as a
// mark. False when it failed.
bool markKept(const QByteArray &folder);
// Marks the temporary file open as `fd`, which holds a file a copy replaced (its name was swapped
// with the new file's) and could not give back, the same way: its mode gets the sticky bit, which
// no writer gives a temporary. False when the file system did not keep it.
bool markFileKept(int fd);

// The names of the entries of the folder `folderFd` (without "." and ".."), read whole before
// anything changes; none when it cannot be read.
std::vector<QByteArray> entryNames(int folderFd);
// The same with the type of each as the folder tells it (DT_REG, DT_DIR, DT_LNK ...; DT_UNKNOWN
// where the file system tells none).
struct Entry
{
    QByteArray name;
    unsigned char type;
    ino_t ino; // as the folder tells it
};
std::vector<Entry> entries(int folderFd);

// Removes the entry `name` of the folder `folderFd` with everything in it; links are removed,
// never followed. False when something stays.
bool removeTree(int folderFd, const char *name);

// A temporary file beside `target` that a writer fills and then renames: made new (owner-only)
// and held by open(), after the stale temporaries of its folder are removed; removed when the
// object ends unless setAutoRemove(false).
class TemporaryFile : public QFile
{
public:
    explicit TemporaryFile(const QString &target);
    ~TemporaryFile() override;
    using QFile::open;
    bool open();
    // The temporary's path (the file is open by its descriptor, which leaves QFile none).
    QString fileName() const override { return m_name.filePath(); }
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
