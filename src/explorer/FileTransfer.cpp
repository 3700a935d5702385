#include "FileTransfer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace FileTransfer {

namespace {

std::atomic<std::int64_t> g_chunk{1024 * 1024};

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

QString errnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

bool isFullError(int err)
{
    return err == ENOSPC || err == EDQUOT || err == EFBIG;
}

// Closes a descriptor when it goes out of scope.
struct Fd
{
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int release()
    {
        const int f = fd;
        fd = -1;
        return f;
    }
};

// A hidden name beside `target` that no other copy uses.
QString temporaryName(const QString &target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QLatin1String("/.") + info.fileName() + QLatin1Char('.')
        + QString::number(QRandomGenerator::global()->generate64(), 36) + QLatin1String(".part");
}

Result failure(Outcome outcome, const QString &path, int err)
{
    return Result{outcome, path, errnoText(err)};
}

// A write, flush or close on the target that failed: a full disk says so.
Result writeFailure(const QString &target, int err)
{
    return failure(isFullError(err) ? Outcome::DiskFull : Outcome::TargetError, target, err);
}

QString canonicalOrClean(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
}

bool isInside(const QString &path, const QString &folder)
{
    const QString p = canonicalOrClean(path);
    const QString f = canonicalOrClean(folder);
    return p == f || p.startsWith(f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/'));
}

// Runs a blocking call (a flush to the disk) on a thread of its own while the caller's progress
// keeps being told, so a window that copies keeps answering. False in `*cancelled` unless the
// progress asked to stop meanwhile (the call itself always completes).
int runAside(const std::function<int()> &call, const Progress &progress, std::int64_t done, std::int64_t total,
             bool *cancelled, int *error)
{
    std::mutex mutex;
    std::condition_variable cv;
    bool finished = false;
    int rc = 0;
    int err = 0;
    std::thread worker([&] {
        const int r = call();
        const int e = errno;
        std::lock_guard<std::mutex> lock(mutex);
        rc = r;
        err = e;
        finished = true;
        cv.notify_all();
    });
    std::unique_lock<std::mutex> lock(mutex);
    while (!cv.wait_for(lock, std::chrono::milliseconds(25), [&] { return finished; })) {
        lock.unlock();
        if (progress && !progress(done, total) && cancelled)
            *cancelled = true;
        lock.lock();
    }
    lock.unlock();
    worker.join();
    if (error)
        *error = err;
    return rc;
}

// A file written under its temporary name, waiting for its real one.
struct Pending
{
    QByteArray temp;
    QByteArray target;
};

// The chunk loop: `base` bytes of a larger whole were copied before this file. With `later`
// the file is closed under its temporary name and left there (the caller flushes the disk once
// for many files, then names them); else it is flushed and named here.
Result copyOne(const QString &source, const QString &target, const Progress &progress, std::int64_t base,
               std::int64_t total, std::vector<Pending> *later = nullptr)
{
    Fd in;
    in.fd = ::open(native(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in.fd < 0)
        return failure(Outcome::SourceUnreadable, source, errno);
    struct stat st {};
    if (::fstat(in.fd, &st) != 0)
        return failure(Outcome::SourceUnreadable, source, errno);
    if (!S_ISREG(st.st_mode))
        return Result{Outcome::SourceUnreadable, source, QStringLiteral("Not a regular file")};
    if (total < 0)
        total = st.st_size;
    if (QFileInfo(target).isDir())
        return Result{Outcome::TargetError, target, errnoText(EISDIR)};
    if (canonicalOrClean(source) == canonicalOrClean(target))
        return Result{Outcome::Refused, target, QStringLiteral("A file cannot be copied onto itself")};
    ::posix_fadvise(in.fd, 0, 0, POSIX_FADV_SEQUENTIAL);

    const QString temp = temporaryName(target);
    const QByteArray tempName = native(temp);
    Fd out;
    out.fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out.fd < 0)
        return writeFailure(target, errno);
    // From here on, every way out but the last removes the temporary file.
    auto discard = [&](Result r) {
        ::close(out.release());
        ::unlink(tempName.constData());
        return r;
    };

    const std::int64_t chunk = std::max<std::int64_t>(1, g_chunk.load());
    std::unique_ptr<char[]> buffer(new char[std::size_t(chunk)]);
    std::int64_t done = 0;
    for (;;) {
        // One chunk: as many bytes as the source gives, up to the chunk size.
        std::int64_t got = 0;
        while (got < chunk) {
            const ssize_t n = ::read(in.fd, buffer.get() + got, std::size_t(chunk - got));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return discard(failure(Outcome::SourceUnreadable, source, errno));
            }
            if (n == 0)
                break;
            got += n;
        }
        if (got == 0)
            break;
        std::int64_t written = 0;
        while (written < got) {
            const ssize_t n = ::write(out.fd, buffer.get() + written, std::size_t(got - written));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return discard(writeFailure(target, errno));
            }
            written += n;
        }
        done += got;
        if (progress && !progress(base + done, std::max(total, base + done)))
            return discard(Result{Outcome::Cancelled, target, QString()});
        if (got < chunk)
            break;
    }
    if (::fchmod(out.fd, st.st_mode & 0777) != 0) {
        const int err = errno;
        return discard(failure(Outcome::TargetError, target, err));
    }
    // Complete: on the disk first, then under its name.
    if (!later) {
        bool cancelled = false;
        int err = 0;
        const int fd = out.fd;
        if (runAside([fd] { return ::fdatasync(fd); }, progress, base + done, std::max(total, base + done), &cancelled,
                     &err)
            != 0)
            return discard(writeFailure(target, err));
        if (cancelled)
            return discard(Result{Outcome::Cancelled, target, QString()});
    }
    if (::close(out.release()) != 0) {
        const int err = errno;
        ::unlink(tempName.constData());
        return writeFailure(target, err);
    }
    if (later) {
        later->push_back({tempName, native(target)});
        return Result{};
    }
    if (::rename(tempName.constData(), native(target).constData()) != 0) {
        const int err = errno;
        ::unlink(tempName.constData());
        return failure(Outcome::TargetError, target, err);
    }
    return Result{};
}

} // namespace

std::int64_t chunkSize()
{
    return g_chunk.load();
}

void setChunkSize(std::int64_t bytes)
{
    g_chunk.store(bytes > 0 ? bytes : 1024 * 1024);
}

Result copyFile(const QString &source, const QString &target, const Progress &progress)
{
    return copyOne(source, target, progress, 0, -1);
}

std::int64_t treeSize(const QString &folder, const std::function<bool()> &cancelled)
{
    std::int64_t total = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        if (cancelled && cancelled())
            break;
        it.next();
        const QFileInfo info = it.fileInfo();
        if (!info.isSymLink())
            total += info.size();
    }
    return total;
}

Result copyFolder(const QString &source, const QString &target, const Progress &progress,
                  const FileStarted &fileStarted)
{
    const QFileInfo src(source);
    if (!src.isDir())
        return Result{Outcome::SourceUnreadable, source, errnoText(ENOTDIR)};
    if (isInside(target, source))
        return Result{Outcome::Refused, target, QStringLiteral("A folder cannot be copied into itself")};
    const QString root = QDir::cleanPath(src.absoluteFilePath());
    const QString dest = QDir::cleanPath(QFileInfo(target).absoluteFilePath());

    const std::int64_t total = treeSize(root);
    std::int64_t base = 0;
    std::vector<Pending> pending;
    QStringList madeFolders;
    // A failure or a cancel takes back the files not yet named and the folders made for them.
    auto undo = [&](Result r) {
        for (const Pending &p : pending)
            ::unlink(p.temp.constData());
        for (auto it = madeFolders.crbegin(); it != madeFolders.crend(); ++it)
            ::rmdir(native(*it).constData());
        return r;
    };
    if (!QFileInfo::exists(dest))
        madeFolders << dest;
    if (!QDir().mkpath(dest))
        return Result{Outcome::TargetError, dest, QStringLiteral("The folder cannot be made")};
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString to = dest + path.mid(root.size());
        if (info.isSymLink()) {
            // A link is copied as a link, never followed (a link to a folder above would loop).
            QFile::remove(to);
            if (!QFile::link(info.symLinkTarget(), to) && !QFileInfo(to).isSymLink())
                return undo(Result{Outcome::TargetError, to, QStringLiteral("The link cannot be made")});
            continue;
        }
        if (info.isDir()) {
            if (!QFileInfo::exists(to))
                madeFolders << to;
            if (!QDir().mkpath(to))
                return undo(Result{Outcome::TargetError, to, QStringLiteral("The folder cannot be made")});
            continue;
        }
        if (!info.isFile())
            continue; // sockets and pipes hold no data to copy
        if (fileStarted)
            fileStarted(path, to);
        const Result r = copyOne(path, to, progress, base, total, &pending);
        if (!r.ok())
            return undo(r);
        base += info.size();
    }
    // Every file on the disk with one flush, then each under its real name.
    Fd folder;
    folder.fd = ::open(native(dest).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool cancelled = false;
    int err = 0;
    const int fd = folder.fd;
    if (runAside([fd] { return flushToDisk(fd); }, progress, base, std::max(total, base), &cancelled, &err) != 0)
        return undo(writeFailure(dest, err));
    if (cancelled)
        return undo(Result{Outcome::Cancelled, dest, QString()});
    for (std::size_t i = 0; i < pending.size(); ++i) {
        if (::rename(pending[i].temp.constData(), pending[i].target.constData()) != 0) {
            err = errno;
            pending.erase(pending.begin(), pending.begin() + std::ptrdiff_t(i));
            madeFolders.clear(); // the files named so far stay where they are
            return undo(failure(Outcome::TargetError, QFile::decodeName(pending.front().target), err));
        }
    }
    return Result{};
}

int flushToDisk(int folderFd, Flush *way)
{
    if (way)
        *way = folderFd >= 0 ? Flush::FolderFileSystem : Flush::Everything;
    if (folderFd >= 0)
        return ::syncfs(folderFd);
    ::sync();
    return 0;
}

namespace {

bool removeTree(const QByteArray &path, QString *error)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) {
        if (errno == ENOENT)
            return true;
        if (error)
            *error = errnoText(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        // A read-only folder cannot lose its entries: it is made writable first.
        ::chmod(path.constData(), (st.st_mode & 07777) | S_IRWXU);
        if (DIR *d = ::opendir(path.constData())) {
            bool ok = true;
            while (dirent *e = ::readdir(d)) {
                if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
                    continue;
                ok = removeTree(path + '/' + e->d_name, error) && ok;
            }
            ::closedir(d);
            if (!ok)
                return false;
        }
        if (::rmdir(path.constData()) != 0) {
            if (error)
                *error = errnoText(errno);
            return false;
        }
        return true;
    }
    if (::unlink(path.constData()) != 0) {
        if (error)
            *error = errnoText(errno);
        return false;
    }
    return true;
}

} // namespace

bool removeItem(const QString &path, QString *error)
{
    if (path.isEmpty()) {
        if (error)
            *error = errnoText(ENOENT);
        return false;
    }
    QByteArray p = native(QDir::cleanPath(path));
    return removeTree(p, error);
}

bool isProtected(const QString &path, const QString &paneRoot)
{
    const QString p = canonicalOrClean(path);
    if (p == QLatin1String("/") || p == canonicalOrClean(QDir::homePath()))
        return true;
    return !paneRoot.isEmpty() && p == canonicalOrClean(paneRoot);
}

} // namespace FileTransfer
