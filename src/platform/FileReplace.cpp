#include "FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>
#include <utility>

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
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    bool ok() const { return m_fd >= 0; }

private:
    int m_fd;
};

} // namespace

namespace {

constexpr char kMark[] = ".qvtmp-";
constexpr qsizetype kMarkSize = sizeof kMark - 1;
constexpr qsizetype kNameMax = 255;

// The numbers of the temporaries this process holds now.
std::mutex g_heldMutex;
std::unordered_set<quint64> g_held;
std::atomic<quint64> g_counter{0};

bool held(quint64 number)
{
    std::lock_guard<std::mutex> lock(g_heldMutex);
    return g_held.count(number) > 0;
}

bool allDigits(const char *p, qsizetype n)
{
    if (n <= 0 || n > 20)
        return false;
    for (qsizetype i = 0; i < n; ++i)
        if (p[i] < '0' || p[i] > '9')
            return false;
    return true;
}

// The writers' register: a file of the user's, in the user's runtime folder (else in /tmp), in
// which every process of the user that makes temporaries holds a lock on the byte at its pid for
// as long as it runs; the lock ends with the process, however it ends. So a process of the user
// that runs under a temporary's pid is its writer only when it holds that byte: else the pid has
// gone to another process since (after a kill, a reboot, or on a stick written on another
// machine). The register's place does not depend on the environment, so that every process of
// the user finds the same one; it is on a local file system, where locks always work, whatever
// the folder of the temporaries is (a FAT stick, a network folder).
class WriterRegister
{
public:
    static WriterRegister &instance()
    {
        static WriterRegister one;
        return one;
    }

    // Takes this process's lock (once).
    void enter()
    {
        std::call_once(m_entered, [this] {
            if (m_fd < 0)
                return;
            struct flock lock = byteOf(::getpid(), F_WRLCK);
            if (::fcntl(m_fd, F_OFD_SETLK, &lock) != 0) {
                // Without its lock this process's temporaries would look abandoned: the register
                // is not used at all then (see holds()).
                ::close(m_fd);
                m_fd = -1;
            }
        });
    }

    enum class Holds { Yes, No, Unknown };
    // Whether the process `pid` (of this user) holds its byte. Unknown when the register cannot
    // be used (it could not be opened or locked here).
    Holds holds(pid_t pid)
    {
        enter();
        if (m_fd < 0)
            return Holds::Unknown;
        struct flock lock = byteOf(pid, F_WRLCK);
        if (::fcntl(m_fd, F_OFD_GETLK, &lock) != 0)
            return Holds::Unknown;
        return lock.l_type == F_UNLCK ? Holds::No : Holds::Yes;
    }

private:
    WriterRegister()
    {
        const uid_t uid = ::getuid();
        QByteArray folder = "/run/user/" + QByteArray::number(uid);
        struct stat st {};
        if (::stat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid || (st.st_mode & 022))
            folder = "/tmp";
        const QByteArray path = folder + "/quorvane-writers-" + QByteArray::number(uid) + ".lock";
        m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, S_IRUSR | S_IWUSR);
        // Only a file of the user's own: one that another user made could be swapped for another.
        if (m_fd >= 0 && (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != uid)) {
            ::close(m_fd);
            m_fd = -1;
        }
    }

    static struct flock byteOf(pid_t pid, short type)
    {
        struct flock lock {};
        lock.l_type = type;
        lock.l_whence = SEEK_SET;
        lock.l_start = pid;
        lock.l_len = 1;
        return lock;
    }

    int m_fd = -1;
    std::once_flag m_entered;
};

// The user a process runs as; nullopt when it does not run (or cannot be seen).
std::optional<uid_t> runnerOf(pid_t pid)
{
    struct stat st {};
    const QByteArray dir = "/proc/" + QByteArray::number(pid);
    if (::stat(dir.constData(), &st) != 0)
        return std::nullopt;
    return st.st_uid;
}

// Whether the temporary `name` in the folder is one no running process holds:
// - this process's, once it no longer holds it;
// - one whose pid no process runs under;
// - one of the user's whose pid a process of another user runs under (the user's process wrote it);
// - one whose pid a process of the user runs under that is not in the writers' register.
// Another user's temporary whose pid runs is left: that user's register cannot be seen. So is one
// whose pid a process of the user runs under when the register cannot be used here (the pid
// alone decides then, as it always did).
bool isStale(int folderFd, const QByteArray &name)
{
    pid_t pid = 0;
    quint64 number = 0;
    if (!isTemporaryName(name, &pid, &number))
        return false;
    if (pid == ::getpid())
        return !held(number);
    if (::kill(pid, 0) < 0 && errno == ESRCH)
        return true;
    struct stat st {};
    if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    const uid_t uid = ::getuid();
    if (st.st_uid != uid)
        return false;
    const std::optional<uid_t> runner = runnerOf(pid);
    if (!runner || *runner != uid)
        return true;
    return WriterRegister::instance().holds(pid) == WriterRegister::Holds::No;
}

// Calls `found` with the name of every stale temporary in the folder.
template <class Found>
void eachStale(int folderFd, Found found)
{
    const int fd = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return;
    DIR *d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return;
    }
    ::rewinddir(d);
    while (const dirent *e = ::readdir(d)) {
        if (e->d_name[0] != '.')
            continue;
        const QByteArray name(e->d_name);
        if (name.contains(kMark) && isStale(folderFd, name))
            found(name);
    }
    ::closedir(d);
}

} // namespace

bool isTemporaryName(const QByteArray &fileName, pid_t *pid, quint64 *number)
{
    // ".<name>.qvtmp-<pid>-<n>", <name> not empty.
    const qsizetype mark = fileName.lastIndexOf(kMark);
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
    return true;
}

Temporary::Temporary(const QString &target)
{
    const QFileInfo info(target);
    *this = Temporary(QFile::encodeName(info.absolutePath()), QFile::encodeName(info.fileName()));
}

Temporary::Temporary(const QByteArray &folder, const QByteArray &name) : m_number(++g_counter)
{
    const QByteArray tail = kMark + QByteArray::number(::getpid()) + '-' + QByteArray::number(m_number);
    // A long name is cut (at a character's start) so that the temporary's fits the file system.
    QByteArray base = name;
    const qsizetype room = kNameMax - 1 - tail.size();
    if (base.size() > room) {
        qsizetype cut = room;
        while (cut > 0 && (uchar(base.at(cut)) & 0xC0) == 0x80)
            --cut;
        base.truncate(cut);
    }
    m_path = folder + "/." + base + tail;
    WriterRegister::instance().enter();
    std::lock_guard<std::mutex> lock(g_heldMutex);
    g_held.insert(m_number);
}

Temporary::~Temporary()
{
    release();
}

Temporary::Temporary(Temporary &&other) noexcept
    : m_path(std::move(other.m_path)), m_number(std::exchange(other.m_number, 0))
{
}

Temporary &Temporary::operator=(Temporary &&other) noexcept
{
    if (this != &other) {
        release();
        m_path = std::move(other.m_path);
        m_number = std::exchange(other.m_number, 0);
    }
    return *this;
}

void Temporary::release()
{
    if (m_number == 0)
        return;
    std::lock_guard<std::mutex> lock(g_heldMutex);
    g_held.erase(m_number);
    m_number = 0;
}

QStringList staleTemporaries(const QString &folder)
{
    QStringList out;
    const Fd dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.ok())
        return out;
    const QDir d(folder);
    eachStale(dir.get(), [&](const QByteArray &name) { out.append(d.filePath(QFile::decodeName(name))); });
    out.sort();
    return out;
}

bool removeTree(int folderFd, const char *name)
{
    if (::unlinkat(folderFd, name, 0) == 0)
        return true;
    if (errno != EISDIR && errno != EPERM)
        return false;
    const int fd = ::openat(folderFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (DIR *d = ::fdopendir(fd)) {
        while (const dirent *e = ::readdir(d)) {
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                removeTree(::dirfd(d), e->d_name);
        }
        ::closedir(d);
    } else {
        ::close(fd);
    }
    return ::unlinkat(folderFd, name, AT_REMOVEDIR) == 0;
}

int removeStaleTemporaries(int folderFd)
{
    int removed = 0;
    eachStale(folderFd, [&](const QByteArray &name) {
        // A folder of that name is a folder copy's, made whole before it is named.
        if (removeTree(folderFd, name.constData()))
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
    setFileName(m_name.filePath());
}

TemporaryFile::~TemporaryFile()
{
    close();
    if (m_autoRemove)
        ::unlink(m_name.path().constData());
}

bool TemporaryFile::open()
{
    removeStaleTemporaries(QFileInfo(fileName()).absolutePath());
    return QFile::open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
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
    const auto fail = [&](int err) {
        setErrorString(systemError(m_target, err));
        close();
        return false;
    };
    if (m_cancelled || !flush()) {
        close();
        return false;
    }
    const QByteArray target = QFile::encodeName(m_target);
    struct stat old {};
    const mode_t mode = ::stat(target.constData(), &old) == 0 ? (old.st_mode & 07777) : mode_t(0644);
    if (::fchmod(handle(), mode) != 0 || ::fsync(handle()) != 0)
        return fail(errno);
    close();
    if (::rename(QFile::encodeName(fileName()).constData(), target.constData()) != 0) {
        const int err = errno;
        setErrorString(systemError(m_target, err));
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
    const Temporary temp(folder, name);
    const QByteArray tempName = temp.path().mid(folder.size() + 1);

    // Unnamed first: a kill while writing leaves nothing behind.
    bool named = false;
    int opened = ::openat(dir.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (opened < 0) {
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return fail(systemError(target, errno));
        opened = ::openat(dir.get(), tempName.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (opened < 0)
            return fail(systemError(target, errno));
        named = true;
    }
    const Fd fd(opened);
    const auto abandon = [&](int err) {
        if (named)
            ::unlinkat(dir.get(), tempName.constData(), 0);
        return fail(systemError(target, err));
    };
    if (!writeAll(fd.get(), bytes) || ::fchmod(fd.get(), fileMode) < 0 || ::fsync(fd.get()) < 0)
        return abandon(errno);
    if (!named) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd.get());
        if (::linkat(AT_FDCWD, self.constData(), dir.get(), tempName.constData(), AT_SYMLINK_FOLLOW) < 0)
            return fail(systemError(target, errno));
        named = true;
    }
    if (::renameat(dir.get(), tempName.constData(), dir.get(), name.constData()) < 0)
        return abandon(errno);
    // The rename is on disk once the folder is.
    ::fsync(dir.get());
    return true;
}

} // namespace FileReplace
