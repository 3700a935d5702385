#include "FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

QString tempPrefix(const QString &name)
{
    return QLatin1Char('.') + name + QStringLiteral(".qvtmp-");
}

// The pid in ".<name>.qvtmp-<pid>-<n>"; 0 when the name is not of that form.
pid_t pidOf(const QString &tempName, const QString &prefix)
{
    if (!tempName.startsWith(prefix))
        return 0;
    const QString rest = tempName.mid(prefix.size());
    const qsizetype dash = rest.indexOf(QLatin1Char('-'));
    bool ok = false;
    const qlonglong pid = rest.left(dash).toLongLong(&ok);
    return ok && pid > 0 && dash > 0 ? pid_t(pid) : 0;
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

QStringList staleTemporaries(const QString &path)
{
    const QFileInfo info(path);
    const QString prefix = tempPrefix(info.fileName());
    QStringList out;
    const QDir dir = info.absoluteDir();
    const QStringList names = dir.entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const pid_t pid = pidOf(name, prefix);
        if (pid == 0)
            continue;
        const bool gone = pid == ::getpid() || (::kill(pid, 0) < 0 && errno == ESRCH);
        if (gone)
            out.append(dir.filePath(name));
    }
    return out;
}

bool write(const QString &path, const QByteArray &bytes, std::optional<QFileDevice::Permissions> mode, QString *error)
{
    const auto fail = [&](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    QFileInfo info(path);
    if (info.isSymLink()) {
        const QString target = info.symLinkTarget();
        if (!target.isEmpty())
            info = QFileInfo(target);
    }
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

    for (const QString &stale : staleTemporaries(target))
        QFile::remove(stale);

    static std::atomic<unsigned> counter{0};
    const QByteArray tempName = QFile::encodeName(tempPrefix(info.fileName())) + QByteArray::number(::getpid())
        + '-' + QByteArray::number(++counter);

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
