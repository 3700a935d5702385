#include "FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace FileReplace {

namespace {

mode_t toMode(QFileDevice::Permissions p)
{
    mode_t m = 0;
    const std::pair<QFileDevice::Permission, mode_t> bits[] = {
        {QFileDevice::ReadOwner, S_IRUSR}, {QFileDevice::WriteOwner, S_IWUSR}, {QFileDevice::ExeOwner, S_IXUSR},
        {QFileDevice::ReadGroup, S_IRGRP}, {QFileDevice::WriteGroup, S_IWGRP}, {QFileDevice::ExeGroup, S_IXGRP},
        {QFileDevice::ReadOther, S_IROTH}, {QFileDevice::WriteOther, S_IWOTH}, {QFileDevice::ExeOther, S_IXOTH},
    };
    for (const auto &[flag, bit] : bits)
        if (p.testFlag(flag))
            m |= bit;
    return m;
}

QString systemError(const QString &what, int error)
{
    return what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

class Fd
{
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(Fd &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Fd &operator=(Fd &&other) noexcept
    {
        if (this != &other) {
            if (m_fd >= 0)
                ::close(m_fd);
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    bool ok() const { return m_fd >= 0; }
    int take() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

} // namespace

namespace {

constexpr char kNewMark[] = ".qvtmp-";
constexpr char kAsideMark[] = ".qvold-";
constexpr qsizetype kMarkSize = sizeof kNewMark - 1;
static_assert(sizeof kNewMark == sizeof kAsideMark);
constexpr qsizetype kNameMax = 255;
// In a folder of a file kept aside: the copy failed and could not give the file back its name.
constexpr char kKeptMarker[] = ".quorvane-kept";

std::atomic<quint64> g_counter{0};
std::atomic<qint64> g_keptWhenUnknown{24 * 60 * 60};

bool allDigits(const char *p, qsizetype n)
{
    if (n <= 0 || n > 20)
        return false;
    for (qsizetype i = 0; i < n; ++i)
        if (p[i] < '0' || p[i] > '9')
            return false;
    return true;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && (a.st_mode & S_IFMT) == (b.st_mode & S_IFMT);
}

// Whether flock's answer means that the file system takes no locks, so that whether someone
// holds a file cannot be told there.
bool takesNoLocks(int err)
{
    return err != EWOULDBLOCK && err != EINTR;
}


// Whether what cannot be told to be held or not has not changed for keptWhenUnknown() (a rename
// counts as a change: it sets the status time).
bool isOld(const struct stat &st)
{
    const std::time_t changed = std::max(st.st_mtim.tv_sec, st.st_ctim.tv_sec);
    return std::time(nullptr) - changed > g_keptWhenUnknown.load();
}

// What a sweep found under a temporary name.
struct Stale
{
    QByteArray name;
    Kind kind = Kind::New;
    bool folder = false;
    Fd lock; // holds the exclusive lock while it is taken away; -1 where none could be had
};

// Whether the temporary `name` is one no one holds; then `stale` gets it, with the exclusive
// lock that keeps any writer from taking it up until it is gone. A regular file or a folder is
// opened (never followed, never a device or a pipe) and an exclusive lock tried: refused, a live
// writer holds it. Where that cannot be told (a link, a file that cannot be opened, a file
// system that takes no locks), only an old one is stale.
bool isStale(int folderFd, const QByteArray &name, Kind kind, Stale *stale)
{
    struct stat st {};
    if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    stale->name = name;
    stale->kind = kind;
    stale->folder = S_ISDIR(st.st_mode);
    if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) {
        Fd fd(::openat(folderFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        if (!fd.ok() && errno == ENOENT)
            return false;
        struct stat opened {};
        if (fd.ok() && ::fstat(fd.get(), &opened) == 0) {
            if (!sameFile(opened, st))
                return false; // changed while looked at: the next sweep decides
            if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
                // Still under that name: not taken away (or made anew) meanwhile.
                struct stat now {};
                if (::fstatat(folderFd, name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(now, opened))
                    return false;
                stale->lock = std::move(fd);
                return true;
            }
            if (!takesNoLocks(errno))
                return false; // held
        }
    }
    return isOld(st);
}

// Calls `found` with every stale temporary in the folder, its lock held during the call.
template <class Found>
void eachStale(int folderFd, Found found)
{
    for (const QByteArray &name : entryNames(folderFd)) {
        Kind kind = Kind::New;
        if (name.at(0) != '.' || !isTemporaryName(name, nullptr, nullptr, &kind))
            continue;
        Stale stale;
        if (isStale(folderFd, name, kind, &stale))
            found(stale);
    }
}

// Takes a stale folder of a file kept aside: the file goes back to its name when that is free;
// when the name holds a file again (its new version) the old one goes, unless the copy that
// moved it marked it kept (it failed and could not give it back); then, as when the name holds
// anything else, the old file stays beside its name under a name the user sees. What cannot be
// moved stays where it is.
bool takeAside(int folderFd, const Stale &stale)
{
    const Fd opened(stale.lock.ok() ? -1
                                    : ::openat(folderFd, stale.name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    const int aside = stale.lock.ok() ? stale.lock.get() : opened.get();
    std::vector<QByteArray> files = entryNames(aside);
    const auto marker = std::find(files.begin(), files.end(), QByteArray(kKeptMarker));
    const bool marked = marker != files.end();
    if (marked)
        files.erase(marker);
    if (files.size() > 1)
        return false;
    if (files.size() == 1) {
        const QByteArray &name = files.front();
        struct stat there {};
        bool moved = false;
        if (::fstatat(folderFd, name.constData(), &there, AT_SYMLINK_NOFOLLOW) != 0)
            moved = errno == ENOENT && renameNoReplace(aside, name.constData(), folderFd, name.constData());
        else if (marked || (!S_ISREG(there.st_mode) && !S_ISLNK(there.st_mode)))
            moved = !keepBeside(aside, name.constData(), folderFd, name).isEmpty();
        else
            moved = true; // its new version has the name
        if (!moved)
            return false;
    }
    return removeTree(folderFd, stale.name.constData());
}

} // namespace

bool renameNoReplace(int fromFolder, const char *from, int toFolder, const char *to)
{
    if (::renameat2(fromFolder, from, toFolder, to, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    // A file system without that flag: a second name fails just the same when `to` is taken.
    if (::linkat(fromFolder, from, toFolder, to, 0) == 0) {
        ::unlinkat(fromFolder, from, 0);
        return true;
    }
    if (errno == EEXIST)
        return false;
    // Nor hard links (FAT): looked at first.
    struct stat st {};
    if (::fstatat(toFolder, to, &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) {
        errno = EEXIST;
        return false;
    }
    return ::renameat(fromFolder, from, toFolder, to) == 0;
}

QByteArray keepBeside(int fromFolder, const char *from, int toFolder, const QByteArray &name)
{
    for (int n = 1; n < 1000; ++n) {
        const QByteArray tail = n == 1 ? QByteArray(" (old copy)") : " (old copy " + QByteArray::number(n) + ')';
        qsizetype cut = std::min(name.size(), kNameMax - tail.size());
        while (cut > 0 && cut < name.size() && (uchar(name.at(cut)) & 0xC0) == 0x80)
            --cut;
        const QByteArray candidate = name.left(cut) + tail;
        if (renameNoReplace(fromFolder, from, toFolder, candidate.constData()))
            return candidate;
        if (errno == EEXIST)
            continue;
        // A file system that refuses the rename may still give the file a second name.
        if (::linkat(fromFolder, from, toFolder, candidate.constData(), 0) == 0) {
            ::unlinkat(fromFolder, from, 0);
            return candidate;
        }
        if (errno != EEXIST)
            break;
    }
    return QByteArray();
}

qint64 keptWhenUnknown()
{
    return g_keptWhenUnknown.load();
}

void setKeptWhenUnknown(qint64 seconds)
{
    g_keptWhenUnknown.store(seconds);
}

bool setMode(int fd, mode_t mode)
{
    if (::fchmod(fd, mode) == 0)
        return true;
    // Refused for a file of one's own: the file system keeps no modes (FAT: the mount gives them).
    return errno == EPERM || errno == ENOSYS || errno == EOPNOTSUPP;
}

bool markKept(const QByteArray &asideFolder)
{
    const int fd = ::open((asideFolder + '/' + kKeptMarker).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0)
        return errno == EEXIST;
    ::close(fd);
    return true;
}

bool isTemporaryName(const QByteArray &fileName, pid_t *pid, quint64 *number, Kind *kind)
{
    // ".<name>.qvtmp-<pid>-<n>" (or .qvold-), <name> not empty.
    const qsizetype newMark = fileName.lastIndexOf(kNewMark);
    const qsizetype asideMark = fileName.lastIndexOf(kAsideMark);
    const qsizetype mark = std::max(newMark, asideMark);
    if (mark < 2 || fileName.at(0) != '.')
        return false;
    const char *rest = fileName.constData() + mark + kMarkSize;
    const qsizetype restSize = fileName.size() - mark - kMarkSize;
    const char *dash = static_cast<const char *>(std::memchr(rest, '-', size_t(restSize)));
    if (!dash)
        return false;
    const qsizetype pidSize = dash - rest;
    const qsizetype numberSize = restSize - pidSize - 1;
    if (!allDigits(rest, pidSize) || !allDigits(dash + 1, numberSize))
        return false;
    bool pidOk = false;
    bool numberOk = false;
    const qlonglong p = QByteArray(rest, pidSize).toLongLong(&pidOk);
    const quint64 n = QByteArray(dash + 1, numberSize).toULongLong(&numberOk);
    if (!pidOk || !numberOk || p <= 0 || p > std::numeric_limits<pid_t>::max())
        return false;
    if (pid)
        *pid = pid_t(p);
    if (number)
        *number = n;
    if (kind)
        *kind = mark == asideMark ? Kind::Aside : Kind::New;
    return true;
}

Temporary::Temporary(const QString &target, Kind kind)
{
    const QFileInfo info(target);
    *this = Temporary(QFile::encodeName(info.absolutePath()), QFile::encodeName(info.fileName()), kind);
}

Temporary::Temporary(const QByteArray &folder, const QByteArray &name, Kind kind)
    : m_folder(folder), m_name(name), m_kind(kind)
{
    renumber();
}

void Temporary::renumber()
{
    const QByteArray tail = (m_kind == Kind::Aside ? kAsideMark : kNewMark) + QByteArray::number(::getpid()) + '-'
        + QByteArray::number(++g_counter);
    // A long name is cut (at a character's start) so that the temporary's fits the file system.
    QByteArray base = m_name;
    const qsizetype room = kNameMax - 1 - tail.size();
    if (base.size() > room) {
        qsizetype cut = room;
        while (cut > 0 && (uchar(base.at(cut)) & 0xC0) == 0x80)
            --cut;
        base.truncate(cut);
    }
    m_path = m_folder + "/." + base + tail;
}

Temporary::~Temporary()
{
    release();
}

Temporary::Temporary(Temporary &&other) noexcept
    : m_folder(std::move(other.m_folder)), m_name(std::move(other.m_name)), m_path(std::move(other.m_path)),
      m_kind(other.m_kind), m_lock(std::exchange(other.m_lock, -1))
{
}

Temporary &Temporary::operator=(Temporary &&other) noexcept
{
    if (this != &other) {
        release();
        m_folder = std::move(other.m_folder);
        m_name = std::move(other.m_name);
        m_path = std::move(other.m_path);
        m_kind = other.m_kind;
        m_lock = std::exchange(other.m_lock, -1);
    }
    return *this;
}

void Temporary::release()
{
    if (m_lock >= 0)
        ::close(m_lock);
    m_lock = -1;
}

bool Temporary::remove()
{
    release();
    return removeTree(AT_FDCWD, m_path.constData());
}

// Holds what `fd` is open on (a descriptor of its own, so that the hold outlives `fd`) and checks
// that the name still gives it: a sweep may have taken it between its making and the lock.
bool Temporary::lockAndCheck(int fd)
{
    Fd lock(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    if (!lock.ok())
        return false;
    if (::flock(lock.get(), LOCK_SH | LOCK_NB) != 0 && !takesNoLocks(errno))
        return false; // a sweep is taking it
    struct stat mine {};
    struct stat named {};
    if (::fstat(lock.get(), &mine) != 0 || ::fstatat(AT_FDCWD, m_path.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0
        || !sameFile(mine, named))
        return false;
    release();
    m_lock = lock.take();
    return true;
}

int Temporary::createUnnamed(mode_t mode)
{
    release();
    const int fd = ::open(m_folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0) {
        if (errno == EISDIR || errno == EINVAL)
            errno = EOPNOTSUPP; // a kernel or file system without unnamed files
        return -1;
    }
    // Nothing else can see it yet: the lock cannot be refused.
    m_lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (m_lock >= 0)
        ::flock(m_lock, LOCK_SH | LOCK_NB);
    return fd;
}

bool Temporary::nameUnnamed(int fd)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, m_path.constData(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            return false;
        renumber(); // a name another process took (the same pid in another pid namespace)
    }
    return false;
}

int Temporary::createFile(mode_t mode)
{
    // Unnamed first where the file system can: it is held before it gets its name.
    if (const int fd = createUnnamed(mode); fd >= 0) {
        if (nameUnnamed(fd))
            return fd;
        const int err = errno;
        ::close(fd);
        release();
        if (err == EEXIST) {
            errno = err;
            return -1;
        }
    }
    // Made under its name, then held: a sweep that took it meanwhile makes it start again under
    // another number (what it had made is the sweep's to remove).
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ::open(m_path.constData(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
        if (fd < 0 && errno != EEXIST)
            return -1;
        if (fd >= 0 && lockAndCheck(fd))
            return fd;
        if (fd >= 0)
            ::close(fd);
        renumber();
    }
    errno = EEXIST;
    return -1;
}

bool Temporary::createFolder(mode_t mode)
{
    release();
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (::mkdir(m_path.constData(), mode) != 0) {
            if (errno != EEXIST)
                return false;
        } else {
            const Fd fd(::open(m_path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (fd.ok() && lockAndCheck(fd.get()))
                return true;
        }
        renumber();
    }
    errno = EEXIST;
    return false;
}

QStringList staleTemporaries(const QString &folder)
{
    QStringList out;
    const Fd dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.ok())
        return out;
    const QDir d(folder);
    eachStale(dir.get(), [&](Stale &stale) { out.append(d.filePath(QFile::decodeName(stale.name))); });
    out.sort();
    return out;
}

std::vector<Entry> entries(int folderFd)
{
    std::vector<Entry> found;
    const int fd = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return found;
    DIR *d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return found;
    }
    ::rewinddir(d);
    while (const dirent *e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            found.push_back({QByteArray(e->d_name), e->d_type});
    }
    ::closedir(d);
    return found;
}

std::vector<QByteArray> entryNames(int folderFd)
{
    std::vector<QByteArray> names;
    for (Entry &e : entries(folderFd))
        names.push_back(std::move(e.name));
    return names;
}

bool removeTree(int folderFd, const char *name)
{
    if (::unlinkat(folderFd, name, 0) == 0)
        return true;
    if (errno != EISDIR && errno != EPERM)
        return false;
    {
        const Fd fd(::openat(folderFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!fd.ok())
            return false;
        // The names are read whole before any goes: some file systems (FAT through FUSE) skip
        // entries of a folder that changes while it is read. What one round leaves, the next takes.
        for (int round = 0; round < 3; ++round) {
            const std::vector<QByteArray> names = entryNames(fd.get());
            if (names.empty())
                break;
            for (const QByteArray &n : names)
                removeTree(fd.get(), n.constData());
        }
    }
    return ::unlinkat(folderFd, name, AT_REMOVEDIR) == 0;
}

int removeStaleTemporaries(int folderFd)
{
    int removed = 0;
    eachStale(folderFd, [&](Stale &stale) {
        // What is taken is held until it is gone: a writer that made the name a moment ago and
        // is about to hold it then finds its name gone and starts again under another. (A FUSE
        // file system may show a file removed while open under a hidden name until it is closed,
        // just after.) A folder (a folder copy's, made whole before it is named) is held while it
        // is emptied.
        if (stale.kind == Kind::Aside && stale.folder ? takeAside(folderFd, stale)
                                                      : removeTree(folderFd, stale.name.constData()))
            ++removed;
    });
    return removed;
}

int removeStaleTemporaries(const QString &folder)
{
    const Fd dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return dir.ok() ? removeStaleTemporaries(dir.get()) : 0;
}

TemporaryFile::TemporaryFile(const QString &target) : m_name(target)
{
}

TemporaryFile::~TemporaryFile()
{
    close();
    if (m_autoRemove && m_name.held())
        m_name.remove();
}

bool TemporaryFile::open()
{
    removeStaleTemporaries(QFileInfo(m_name.filePath()).absolutePath());
    const int fd = m_name.createFile(S_IRUSR | S_IWUSR);
    if (fd < 0) {
        setErrorString(systemError(fileName(), errno));
        return false;
    }
    if (!QFile::open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        m_name.remove();
        return false;
    }
    return true;
}

namespace {

// The file a write to `path` replaces: a link's target, the link staying.
QFileInfo replaced(const QString &path)
{
    QFileInfo info(path);
    if (info.isSymLink()) {
        const QString target = info.symLinkTarget();
        if (!target.isEmpty())
            info = QFileInfo(target);
    }
    return info;
}

} // namespace

SaveFile::SaveFile(const QString &path) : TemporaryFile(replaced(path).absoluteFilePath()),
    m_target(replaced(path).absoluteFilePath())
{
}

bool SaveFile::open(OpenMode)
{
    m_cancelled = false;
    return TemporaryFile::open();
}

bool SaveFile::commit()
{
    if (!isOpen())
        return false;
    // Closing clears the error text: the reason is set once the file is closed.
    const auto fail = [&](const QString &why) {
        close();
        setErrorString(why);
        return false;
    };
    if (m_cancelled)
        return fail(m_target + QStringLiteral(": the writing was cancelled"));
    if (!flush())
        return fail(errorString());
    const QByteArray target = QFile::encodeName(m_target);
    struct stat old {};
    const mode_t mode = ::stat(target.constData(), &old) == 0 ? (old.st_mode & 07777) : mode_t(0644);
    if (!setMode(handle(), mode) || ::fsync(handle()) != 0)
        return fail(systemError(m_target, errno));
    close();
    if (::rename(QFile::encodeName(fileName()).constData(), target.constData()) != 0) {
        setErrorString(systemError(m_target, errno));
        return false;
    }
    setAutoRemove(false);
    // The rename is on disk once the folder is.
    const Fd dir(::open(QFile::encodeName(QFileInfo(m_target).absolutePath()).constData(),
                        O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.ok())
        ::fsync(dir.get());
    return true;
}

bool write(const QString &path, const QByteArray &bytes, std::optional<QFileDevice::Permissions> mode, QString *error)
{
    const auto fail = [&](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    const QFileInfo info = replaced(path);
    const QString target = info.absoluteFilePath();
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray name = QFile::encodeName(info.fileName());

    Fd dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.ok())
        return fail(systemError(info.absolutePath(), errno));

    // The file's mode: as asked, else the old file's, else rw-r--r--.
    mode_t fileMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;
    struct stat old{};
    const bool exists = ::fstatat(dir.get(), name.constData(), &old, 0) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return fail(systemError(target, EISDIR));
    if (mode)
        fileMode = toMode(*mode);
    else if (exists)
        fileMode = old.st_mode & 07777;

    removeStaleTemporaries(dir.get());
    Temporary temp(folder, name);

    // Unnamed first: a kill while writing leaves nothing behind.
    bool named = false;
    int opened = temp.createUnnamed(S_IRUSR | S_IWUSR);
    if (opened < 0) {
        if (errno != EOPNOTSUPP)
            return fail(systemError(target, errno));
        opened = temp.createFile(S_IRUSR | S_IWUSR);
        if (opened < 0)
            return fail(systemError(target, errno));
        named = true;
    }
    const Fd fd(opened);
    const auto abandon = [&](int err) {
        if (named)
            temp.remove();
        return fail(systemError(target, err));
    };
    if (!writeAll(fd.get(), bytes) || !setMode(fd.get(), fileMode) || ::fsync(fd.get()) < 0)
        return abandon(errno);
    if (!named && !temp.nameUnnamed(fd.get()))
        return fail(systemError(target, errno));
    named = true;
    if (::renameat(AT_FDCWD, temp.path().constData(), dir.get(), name.constData()) < 0)
        return abandon(errno);
    // The rename is on disk once the folder is.
    ::fsync(dir.get());
    return true;
}

} // namespace FileReplace
