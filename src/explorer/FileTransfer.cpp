#include "FileTransfer.h"

#include "BlockingStep.h"
#include "FileReplace.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace FileTransfer {

namespace {

std::atomic<std::int64_t> g_chunk{1024 * 1024};

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

QString decoded(const QByteArray &path)
{
    return QFile::decodeName(path);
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
    Fd() = default;
    Fd(Fd &&other) noexcept : fd(std::exchange(other.fd, -1)) {}
    Fd &operator=(Fd &&other) noexcept
    {
        std::swap(fd, other.fd);
        return *this;
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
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

Result failure(Outcome outcome, const QString &path, int err)
{
    return Result{outcome, path, errnoText(err), err};
}

// A write, flush or close on the target that failed: a full disk says so.
Result writeFailure(const QString &target, int err)
{
    return failure(isFullError(err) ? Outcome::DiskFull : Outcome::TargetError, target, err);
}

// A file of the copy that holds `size` bytes where the copy wrote `wrote`: what another program
// did to it.
QString resizedText(std::int64_t size, std::int64_t wrote)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return size < wrote
        ? QStringLiteral("Another program cut it short before the copy was complete: it held %1 of the %2 bytes copied.")
              .arg(english.toString(qlonglong(size)), english.toString(qlonglong(wrote)))
        : QStringLiteral("Another program wrote into it before the copy was complete: it held %1 bytes where %2 were copied.")
              .arg(english.toString(qlonglong(size)), english.toString(qlonglong(wrote)));
}

// A copy taken back for its file `r.path`: the message says what that name holds now (unless it
// is one the result keeps an old file for, which says it).
Result whatTheNameHolds(Result r)
{
    for (const Kept &k : r.kept) {
        if (k.name == r.path)
            return r;
    }
    struct stat st {};
    r.message += ::lstat(native(r.path).constData(), &st) == 0
        ? QStringLiteral(" The copy was taken back, and the name keeps its old file.")
        : QStringLiteral(" The copy was taken back, and nothing was made under this name.");
    return r;
}

// What came out of the name `target` (`out`) is not what was looked at: a folder or another
// file took the name meanwhile.
Result replacedMeanwhile(const QByteArray &target, const struct stat &out)
{
    return Result{Outcome::TargetError, decoded(target),
                  S_ISDIR(out.st_mode) ? QStringLiteral("A folder took its name while the copy was named.")
                                       : QStringLiteral("Another file took its name while the copy was named."),
                  S_ISDIR(out.st_mode) ? EISDIR : EEXIST};
}

// Holds the file `path` names (a regular file, as `old` saw it) while a copy keeps it aside under
// a temporary name, as the copy holds its own temporaries, so that no sweep of any process takes
// it; `old` becomes what the descriptor is open on, to be checked against what comes out. A link
// cannot be held (a sweep keeps one for a day), nor a file that cannot be opened.
Fd holdAside(const QByteArray &path, struct stat *old)
{
    Fd held;
    if (!S_ISREG(old->st_mode))
        return held;
    held.fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat opened {};
    if (held.fd >= 0 && ::fstat(held.fd, &opened) == 0) {
        *old = opened;
        ::flock(held.fd, LOCK_SH | LOCK_NB);
    }
    return held;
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

// "folder/name" split at its last "/".
std::pair<QByteArray, QByteArray> splitPath(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return {QByteArray("."), path};
    return {slash == 0 ? QByteArray("/") : path.left(slash), path.mid(slash + 1)};
}

// Puts a folder's entries on the disk: the names given by renames survive a power cut.
void flushFolder(const QByteArray &folder)
{
    Fd dir;
    dir.fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir.fd >= 0)
        ::fsync(dir.fd);
}

// Takes the temporaries that no running process holds out of `folder`.
void sweep(const QByteArray &folder)
{
    Fd dir;
    dir.fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir.fd >= 0)
        FileReplace::removeStaleTemporaries(dir.fd);
}

// Runs a blocking call (a flush to the disk) on a thread of its own while the caller's progress
// keeps being told, so a window that copies keeps answering. False in `*cancelled` unless the
// progress asked to stop meanwhile (the call itself always completes).
int runAside(const std::function<int()> &call, const Progress &progress, std::int64_t done, std::int64_t total,
             bool *cancelled, int *error)
{
    int rc = 0;
    int err = 0;
    BlockingStep::run(
        [&] {
            rc = call();
            err = errno;
        },
        std::chrono::milliseconds(25),
        [&] {
            if (progress && !progress(done, total) && cancelled)
                *cancelled = true;
        });
    if (error)
        *error = err;
    return rc;
}

// Runs `look` beside `work`, on a thread of its own (in turn where no thread can be started), and
// returns once both are done: what reads folders while the disk is flushed.
template<typename Look, typename Work>
void alongside(const Look &look, const Work &work)
{
    std::thread beside;
    try {
        beside = std::thread(look);
    } catch (const std::system_error &) {
        look();
    }
    work();
    if (beside.joinable())
        beside.join();
}

// Runs `part(number, begin, end)` over [0, count) cut into a few parts that run at once, each but
// the first on a thread of its own (in turn where none can be started), and returns the number of
// parts once all are done: for looks at many files, each a call that waits on the kernel.
template<typename Part>
std::size_t inParts(std::size_t count, const Part &part)
{
    constexpr std::size_t kLeast = 256; // files a part takes at least: fewer are not worth a thread
    const std::size_t parts = std::clamp<std::size_t>(
        std::min<std::size_t>(count / kLeast, std::max(1U, std::thread::hardware_concurrency())), 1, 4);
    const std::size_t step = (count + parts - 1) / parts;
    std::vector<std::thread> beside;
    for (std::size_t p = 1; p < parts; ++p) {
        const std::size_t begin = std::min(count, p * step);
        const std::size_t end = std::min(count, begin + step);
        try {
            beside.emplace_back([&part, p, begin, end] { part(p, begin, end); });
        } catch (const std::system_error &) {
            part(p, begin, end);
        }
    }
    part(0, 0, std::min(count, step));
    for (std::thread &t : beside)
        t.join();
    return parts;
}

// copy_file_range's answers that mean the kernel cannot copy between these two files at all
// (other file systems, an older kernel, a sandbox that refuses the call).
bool kernelCannotCopy(int err)
{
    return err == EXDEV || err == EINVAL || err == ENOSYS || err == EOPNOTSUPP || err == EPERM || err == EBADF;
}

// The process's file-mode mask, read without changing it; -1 when it cannot be read.
int currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("Umask:")) {
            bool ok = false;
            const int mask = line.mid(6).trimmed().toInt(&ok, 8);
            return ok ? mask : -1;
        }
    }
    return -1;
}

bool removeTree(const QByteArray &path, QString *error);

// A file, link or folder written under its temporary name, waiting for its real one. A link's
// temporary is a folder (held, as a link cannot be) holding the link under its own name.
struct Pending
{
    enum Kind : unsigned char { File, Link, NewFolder };
    FileReplace::Temporary temp;
    QByteArray target;
    Kind kind = File;
    // Stays after a failed copy: it holds the user's old file, which could not be given back its
    // name, or keeps the folder that holds it waiting.
    bool keep = false;
    // What gets the target's name.
    QByteArray made() const
    {
        return kind == Link ? temp.path() + target.mid(target.lastIndexOf('/')) : temp.path();
    }
};

// Something a folder copy made, to be found again before anything is named, and after: a file of
// its size, a link or a folder under the name it was made under, then under its own. The folders
// are numbers into the copy's list of the folders it writes into (Folders).
struct Made
{
    int madeIn = 0;
    QByteArray madeAs;
    int namedIn = 0;
    QByteArray name;
    mode_t type = S_IFREG;
    std::int64_t size = 0;
    ino_t ino = 0; // a file's, as found before it is named
    // A file's descriptor, held by its temporary until the copy ends (-1 where none is): it tells
    // the file's size under any name.
    int held = -1;
};

// The name of the last part of `path`, in place: what a call relative to its folder takes.
const char *leaf(const QByteArray &path)
{
    return path.constData() + path.lastIndexOf('/') + 1;
}

// `path` as a call relative to `folder` takes it: its last part, or all of it for AT_FDCWD.
const char *relativeTo(int folder, const QByteArray &path)
{
    return folder == AT_FDCWD ? path.constData() : leaf(path);
}

// The entries of a folder and their types, read whole at once (a few calls for thousands of
// names, where a look at each would take one each), to look names up in.
class Listing
{
public:
    Listing() = default;
    explicit Listing(int folderFd) : m_folder(folderFd)
    {
        std::vector<FileReplace::Entry> entries = FileReplace::entries(folderFd);
        m_entries.reserve(qsizetype(entries.size()));
        for (FileReplace::Entry &e : entries) {
            if (e.type != DT_REG)
                m_othersFolded.insert(QFile::decodeName(e.name).toCaseFolded());
            m_entries.insert(std::move(e.name), Listed{e.type, e.ino});
        }
    }
    // Whether `name` may be something other than a file: the folder lists an entry that is not
    // known to be one under it, in any case (a folder that ignores case takes it for that entry).
    bool mayBeOther(const QByteArray &name) const
    {
        return !m_othersFolded.isEmpty() && m_othersFolded.contains(QFile::decodeName(name).toCaseFolded());
    }
    // The type (S_IFREG, S_IFDIR, S_IFLNK ...) of the entry `name`, looked up in the folder where
    // the listing does not tell it; 0 when there is none.
    mode_t type(const QByteArray &name) const
    {
        const auto it = m_entries.constFind(name);
        if (it == m_entries.cend())
            return 0;
        switch (it.value().type) {
        case DT_REG:
            return S_IFREG;
        case DT_DIR:
            return S_IFDIR;
        case DT_LNK:
            return S_IFLNK;
        default:
            break;
        }
        struct stat st {};
        return ::fstatat(m_folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 ? (st.st_mode & S_IFMT) : 0;
    }
    // Whether `name` is listed as what `m` is: a file as the one found before it was named (where
    // the folder lists another number for it, as some file systems do, a file of its size).
    bool holds(const QByteArray &name, const Made &m) const
    {
        if (type(name) != m.type)
            return false;
        if (m.type != S_IFREG || m_entries.value(name).ino == m.ino)
            return true;
        struct stat st {};
        return ::fstatat(m_folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
            && st.st_size == m.size;
    }

private:
    struct Listed
    {
        unsigned char type = DT_UNKNOWN;
        ino_t ino = 0;
    };
    int m_folder = -1;
    QHash<QByteArray, Listed> m_entries;
    QSet<QString> m_othersFolded;
};

// The folders a folder copy writes into, by number: where it makes its files and folders, and
// where it names them; each is listed once when what the copy made is looked for in it.
class Folders
{
public:
    int add(const QByteArray &path)
    {
        const auto it = m_numbers.constFind(path);
        if (it != m_numbers.cend())
            return it.value();
        m_paths.push_back(path);
        m_numbers.insert(path, int(m_paths.size()) - 1);
        return int(m_paths.size()) - 1;
    }
    const QByteArray &path(int folder) const { return m_paths[std::size_t(folder)]; }
    // Before anything is named: the first thing of `made` that is no longer under the name it was
    // made under as it was made (a file of its size), null when all are; `*size` gets the size of
    // a file found there with another (else -1). Each file's number is noted for the look once it
    // is named.
    const Made *changed(std::vector<Made> &made, std::int64_t *size) const
    {
        std::vector<Fd> opened(m_paths.size());
        std::vector<bool> tried(m_paths.size(), false);
        for (Made &m : made) {
            const std::size_t in = std::size_t(m.madeIn);
            if (!tried[in]) {
                tried[in] = true;
                opened[in].fd = ::open(m_paths[in].constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            }
            struct stat st {};
            *size = -1;
            if (opened[in].fd < 0 || ::fstatat(opened[in].fd, m.madeAs.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0
                || (st.st_mode & S_IFMT) != m.type)
                return &m;
            if (m.type == S_IFREG && st.st_size != m.size) {
                *size = st.st_size;
                return &m;
            }
            m.ino = st.st_ino;
        }
        return nullptr;
    }
    // The first file of `made` that does not hold the bytes the copy wrote into it, null when
    // each does; `*size` gets what it holds (-1: no file is there). The size is read from the
    // descriptor held on the file, which answers under any name and cannot be fooled by another
    // file put under its name; a file without one is looked up under the name it was made under,
    // or (`named`) the one it was given.
    const Made *notWhole(const std::vector<Made> &made, bool named, std::int64_t *size) const
    {
        // The folders of the files without a descriptor, opened first.
        std::vector<Fd> opened(m_paths.size());
        std::vector<bool> tried(m_paths.size(), false);
        const auto folderOf = [&](const Made &m) { return std::size_t(named ? m.namedIn : m.madeIn); };
        for (const Made &m : made) {
            if (m.type == S_IFREG && m.held < 0 && !tried[folderOf(m)]) {
                tried[folderOf(m)] = true;
                opened[folderOf(m)].fd = ::open(m_paths[folderOf(m)].constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            }
        }
        const auto sizeOf = [&](const Made &m) -> std::int64_t {
            struct stat st {};
            if (m.held >= 0)
                return ::fstat(m.held, &st) == 0 ? std::int64_t(st.st_size) : -1;
            const int folder = opened[folderOf(m)].fd;
            return folder >= 0 && ::fstatat(folder, (named ? m.name : m.madeAs).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
                    && S_ISREG(st.st_mode)
                ? std::int64_t(st.st_size)
                : -1;
        };
        // Many files are looked at in parts at once; each part finds its first file not whole.
        struct Found
        {
            std::size_t index = SIZE_MAX;
            std::int64_t size = -1;
        };
        std::vector<Found> found(4);
        const std::size_t parts = inParts(made.size(), [&](std::size_t part, std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) {
                const Made &m = made[i];
                if (m.type != S_IFREG)
                    continue;
                if (const std::int64_t now = sizeOf(m); now != m.size) {
                    found[part] = {i, now};
                    return;
                }
            }
        });
        for (std::size_t part = 0; part < parts; ++part) {
            if (found[part].index != SIZE_MAX) {
                *size = found[part].size;
                return &made[found[part].index];
            }
        }
        return nullptr;
    }
    // Once named: the first thing of `made` that its folder does not list under its name as what it
    // was before (a file system may lose what a folder holds when the folder is renamed, while
    // the names it had looked up still answer); null when all are there. Every folder is read
    // anew, once.
    const Made *lost(const std::vector<Made> &made) const
    {
        std::vector<Fd> opened(m_paths.size());
        std::vector<Listing> listings(m_paths.size());
        std::vector<bool> read(m_paths.size(), false);
        for (const Made &m : made) {
            const std::size_t in = std::size_t(m.namedIn);
            if (!read[in]) {
                read[in] = true;
                opened[in].fd = ::open(m_paths[in].constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (opened[in].fd >= 0)
                    listings[in] = Listing(opened[in].fd);
            }
            if (!listings[in].holds(m.name, m))
                return &m;
        }
        return nullptr;
    }
    // Where `m` goes, as the user knows it.
    QByteArray shown(const Made &m) const { return path(m.namedIn) + '/' + m.name; }

private:
    std::vector<QByteArray> m_paths;
    QHash<QByteArray, int> m_numbers;
};

// The characters FAT (and exFAT, and NTFS as Windows writes it) refuse in a name.
bool fatRefuses(char c)
{
    return (uchar(c) < 0x20 && c != 0) || (c != 0 && std::strchr("\"*:<>?\\|", c) != nullptr);
}

// A name whose making failed so, and that holds such a character: the file system refuses it.
bool refusedName(const QByteArray &path, int err)
{
    if (err != EPERM && err != EINVAL && err != EILSEQ)
        return false;
    const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
    return std::any_of(name.cbegin(), name.cend(), fatRefuses);
}

Result notAllowed(const QByteArray &source, int err)
{
    const QString path = decoded(source);
    return Result{Outcome::NameNotAllowed, path, errnoText(err), err, {path}, {}};
}

// Whether renameat2 cannot swap two names on this file system (or kernel).
bool cannotExchange(int err)
{
    return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP;
}

// One copy: the progress it tells, and what its files share.
struct Copier
{
    Progress progress;
    std::int64_t base = 0;   // bytes of a larger whole copied before this file
    std::int64_t total = -1; // of that whole; -1: the file's own size
    std::int64_t chunk = std::max<std::int64_t>(1, g_chunk.load());
    bool kernel = true;      // copy_file_range works between these file systems
    int umask = currentUmask();
    std::unique_ptr<char[]> buffer;
    std::int64_t lastSize = 0; // bytes of the last file copied

    // What a folder copy told last: it tells once a chunk's worth of bytes has gone since, or
    // some time has passed (many small files), not after every file.
    std::int64_t told = -1;
    std::chrono::steady_clock::time_point toldAt;

    // The whole a file's bytes count towards: the folder's, or the file's own `size`.
    std::int64_t whole(std::int64_t size) const { return total < 0 ? size : total; }
    bool tell(std::int64_t done, std::int64_t size)
    {
        if (!progress)
            return true;
        const std::int64_t now = base + done;
        if (total >= 0 && told >= 0 && now - told < chunk && now < total
            && std::chrono::steady_clock::now() - toldAt < std::chrono::milliseconds(20))
            return true;
        told = now;
        toldAt = std::chrono::steady_clock::now();
        return progress(now, std::max(whole(size), now));
    }
    Result pump(int in, int out, std::int64_t size, const QByteArray &source, const QByteArray &target);
    enum class Into { Now, Later, Direct };
    Result copyOne(const QByteArray &source, const QByteArray &target, Into into, bool sameFileCheck,
                   std::vector<Pending> *later);
    // A folder copy's: the folders its source and target are in, open (their files are opened
    // by name there), and what the target's folder held when the copy came to it (Later).
    int sourceFolder = AT_FDCWD;
    int targetFolder = AT_FDCWD;
    const Listing *held = nullptr;
};

// The bytes of `in` to `out`, a chunk at a time, telling the progress after each chunk. The
// kernel moves them where it can; read and write take over where it cannot, and also after any
// failure of it, so that a failure is told as the source's or the target's.
Result Copier::pump(int in, int out, std::int64_t size, const QByteArray &source, const QByteArray &target)
{
    bool byKernel = kernel && size > 0;
    std::int64_t done = 0;
    lastSize = 0;
    for (;;) {
        const std::int64_t want = size > 0 ? std::min(chunk, size - done) : chunk;
        if (want <= 0)
            break; // the file as it was when opened is copied
        std::int64_t got = 0;
        bool end = false;
        while (got < want && !end) {
            if (byKernel) {
                const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, std::size_t(want - got), 0);
                if (n > 0) {
                    got += n;
                    continue;
                }
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0 && done + got == 0 && kernelCannotCopy(errno))
                    kernel = false;
                // A failure, or an end some file systems report too early: read and write say
                // which it is.
                byKernel = false;
                continue;
            }
            if (!buffer)
                buffer.reset(new char[std::size_t(chunk)]);
            const ssize_t n = ::read(in, buffer.get(), std::size_t(want - got));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return failure(Outcome::SourceUnreadable, decoded(source), errno);
            }
            if (n == 0) {
                end = true;
                break;
            }
            for (ssize_t written = 0; written < n;) {
                const ssize_t w = ::write(out, buffer.get() + written, std::size_t(n - written));
                if (w < 0) {
                    if (errno == EINTR)
                        continue;
                    return writeFailure(decoded(target), errno);
                }
                written += w;
            }
            got += n;
        }
        done += got;
        lastSize = done;
        if (got > 0 && !tell(done, size))
            return Result{Outcome::Cancelled, decoded(target), QString(), 0};
        if (end)
            break;
    }
    return Result{};
}

// One file to `target`, by way of `into`:
//   Now    into a temporary beside it, flushed to the disk and named here (a single file);
//   Later  into a temporary, closed and left (the caller flushes the disk once for many files,
//          then names them): a file in a folder that was there before;
//   Direct under its name, in a folder this copy is making under a temporary name.
// `sameFileCheck`: refuse a target that is the source itself.
Result Copier::copyOne(const QByteArray &source, const QByteArray &target, Into into, bool sameFileCheck,
                       std::vector<Pending> *later)
{
    Fd in;
    // Not blocking: a pipe put in a file's place is refused, not waited on.
    in.fd = ::openat(sourceFolder, relativeTo(sourceFolder, source), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (in.fd < 0)
        return failure(Outcome::SourceUnreadable, decoded(source), errno);
    struct stat st {};
    if (::fstat(in.fd, &st) != 0)
        return failure(Outcome::SourceUnreadable, decoded(source), errno);
    if (!S_ISREG(st.st_mode))
        return Result{Outcome::SourceUnreadable, decoded(source), QStringLiteral("Not a regular file"), 0};
    // A folder under the target's name (or a link to one) refuses the file, and so does the source
    // itself. Where the folder was listed, only a name it listed as something other than a file
    // (in any case) is looked at.
    if (into != Into::Direct
        && (sameFileCheck || !held || held->mayBeOther(QByteArray::fromRawData(leaf(target), qstrlen(leaf(target)))))) {
        struct stat now {};
        if (::stat(target.constData(), &now) == 0) {
            if (S_ISDIR(now.st_mode))
                return failure(Outcome::TargetError, decoded(target), EISDIR);
            if (sameFileCheck && now.st_dev == st.st_dev && now.st_ino == st.st_ino)
                return Result{Outcome::Refused, decoded(target), QStringLiteral("A file cannot be copied onto itself"), 0};
        }
    }
    if (st.st_size > chunk)
        ::posix_fadvise(in.fd, 0, 0, POSIX_FADV_SEQUENTIAL);

    // The copy gets the source's permissions: at once where the mask keeps them all and they let
    // its owner read it (else a sweep could not tell whether a writer holds it).
    const mode_t mode = st.st_mode & 0777;
    const bool masked = umask < 0 || (mode & mode_t(umask)) != 0 || !(mode & S_IRUSR);
    FileReplace::Temporary temp;
    Fd out;
    if (into == Into::Direct) {
        out.fd = ::openat(targetFolder, relativeTo(targetFolder, target), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          masked ? 0600 : mode);
    } else {
        const auto [folder, name] = splitPath(target);
        temp = FileReplace::Temporary(folder, name);
        out.fd = temp.createFile(masked ? 0600 : mode);
    }
    if (out.fd < 0) {
        const int err = errno;
        return refusedName(target, err) ? notAllowed(source, err) : writeFailure(decoded(target), err);
    }
    const QByteArray written = into == Into::Direct ? target : temp.path();
    // From here on, every way out but the last removes what was written.
    const auto drop = [&] {
        if (into == Into::Direct)
            ::unlinkat(targetFolder, relativeTo(targetFolder, written), 0);
        else
            temp.remove();
    };
    auto discard = [&](Result r) {
        ::close(out.release());
        drop();
        return r;
    };

    const Result pumped = pump(in.fd, out.fd, st.st_size, source, target);
    if (!pumped.ok())
        return discard(pumped);
    if (masked && !FileReplace::setMode(out.fd, mode))
        return discard(failure(Outcome::TargetError, decoded(target), errno));
    // Complete: on the disk first, then under its name.
    if (into == Into::Now) {
        bool cancelled = false;
        int err = 0;
        const int fd = out.fd;
        const std::int64_t done = st.st_size;
        if (runAside([fd] { return ::fdatasync(fd); }, progress, base + done, std::max(whole(done), base + done),
                     &cancelled, &err)
            != 0)
            return discard(writeFailure(decoded(target), err));
        if (cancelled)
            return discard(Result{Outcome::Cancelled, decoded(target), QString(), 0});
        // Still what was written once on the disk: another program could have changed it meanwhile.
        struct stat flushed {};
        if (::fstat(out.fd, &flushed) != 0)
            return discard(writeFailure(decoded(target), errno));
        if (flushed.st_size != lastSize)
            return whatTheNameHolds(
                discard(Result{Outcome::TargetError, decoded(target), resizedText(flushed.st_size, lastSize), 0}));
    }
    if (::close(out.release()) != 0) {
        const int err = errno;
        drop();
        return writeFailure(decoded(target), err);
    }
    if (into == Into::Later)
        later->push_back({std::move(temp), target, Pending::File});
    if (into != Into::Now)
        return Result{};
    struct stat old {};
    const bool replaces = ::lstat(target.constData(), &old) == 0;
    // Where the file system can swap two names, what the name held (a file or a link: a folder
    // refuses the copy) waits under the temporary name until the copy under its name is found
    // whole: a copy changed at the last moment gives the name back what it held. Elsewhere (FAT)
    // the name is simply given. A file waiting so is held, and checked to be what comes out.
    const Fd oldLock = replaces ? holdAside(target, &old) : Fd();
    const bool swapped = replaces && !S_ISDIR(old.st_mode)
        && ::renameat2(AT_FDCWD, written.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) == 0;
    if (!swapped && ::rename(written.constData(), target.constData()) != 0) {
        const int err = errno;
        temp.remove();
        return refusedName(target, err) ? notAllowed(source, err) : failure(Outcome::TargetError, decoded(target), err);
    }
    const auto [folder, name] = splitPath(target);
    // The copy, named by a swap, fails: the name gets back what it held, the copy goes, and the
    // message says `back`. Should the names not swap back, what the name held is kept beside it,
    // where the user sees it, else (a file) marked kept where it is, so that no sweep removes it,
    // and the message says where.
    const auto giveBack = [&](Result r, const QString &back) {
        if (::renameat2(AT_FDCWD, written.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) == 0) {
            temp.remove(); // the copy, back under the temporary name
            flushFolder(folder);
            r.message += back;
            return r;
        }
        temp.release();
        Fd dir;
        dir.fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const QByteArray beside = FileReplace::keepBeside(AT_FDCWD, written.constData(), dir.fd, name);
        if (!beside.isEmpty()) {
            r.message += QStringLiteral(" It has its name, and what the name held is kept as \"%1\".").arg(decoded(beside));
            return r;
        }
        Fd kept;
        kept.fd = ::open(written.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (kept.fd >= 0)
            FileReplace::markFileKept(kept.fd);
        // Named only where it is: what another program took away meanwhile is gone.
        struct stat there {};
        r.message += ::lstat(written.constData(), &there) == 0
            ? QStringLiteral(" It has its name, and what the name held is at %1.").arg(decoded(written))
            : QStringLiteral(" It has its name, and what the name held is gone.");
        return r;
    };
    // What came out of the name is what was there when looked at, not a folder or a file that
    // another program put there meanwhile.
    // Nothing there (another program removed it meanwhile) is nothing to give back: the copy goes on.
    if (swapped) {
        struct stat out {};
        if (::lstat(written.constData(), &out) == 0
            && (out.st_dev != old.st_dev || out.st_ino != old.st_ino || (out.st_mode & S_IFMT) != (old.st_mode & S_IFMT))) {
            return giveBack(replacedMeanwhile(target, out), QStringLiteral(" The copy was taken back."));
        }
    }
    flushFolder(folder);
    // And still so under its name, as the descriptor held on it tells.
    struct stat named {};
    const int held = temp.descriptor();
    if ((held >= 0 ? ::fstat(held, &named) : ::lstat(target.constData(), &named)) == 0 && named.st_size != lastSize) {
        const Result changed{Outcome::TargetError, decoded(target), resizedText(named.st_size, lastSize), 0};
        if (swapped)
            return giveBack(changed, QStringLiteral(" The copy was taken back, and the name keeps its old file."));
        return Result{changed.outcome, changed.path,
                      changed.message
                          + (replaces ? QStringLiteral(" It has its name, and the file it replaced is gone.")
                                      : QStringLiteral(" It has its name.")),
                      0};
    }
    // The file replaced goes once its name holds the whole copy.
    if (swapped)
        ::unlink(written.constData());
    return Result{};
}

// The text of the link `path`, byte for byte.
bool linkText(const QByteArray &path, QByteArray *text)
{
    QByteArray buffer(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::readlink(path.constData(), buffer.data(), std::size_t(buffer.size()));
        if (n < 0)
            return false;
        if (n < buffer.size()) {
            buffer.truncate(n);
            *text = buffer;
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// What a folder copy found below its source, in the order it copies it: each folder before what
// it holds.
struct Entry
{
    enum Kind : unsigned char { Folder, File, Link };
    QByteArray relative; // "/a/b" below the source folder
    Kind kind = File;
    int parent = -1;     // index of the folder entry it is in; -1 for the source folder itself
    std::int64_t size = 0;
};

// Lists the folder `relative` below the source (the entry `parent`), then in turn what each of
// its folders holds: every folder comes before its content. Each folder's entries are taken in the
// order of their names, not in the order the file system lists them, so that a copy goes the same
// way on every disk.
Result listTree(const QByteArray &root, const QByteArray &relative, int parent, std::vector<Entry> &entries,
                std::int64_t &total)
{
    const QByteArray path = root + relative;
    DIR *d = ::opendir(path.constData());
    if (!d)
        return failure(Outcome::SourceUnreadable, decoded(path), errno);
    const int fd = ::dirfd(d);
    const std::size_t first = entries.size();
    while (const dirent *e = ::readdir(d)) {
        const char *n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        Entry entry;
        entry.relative = relative + '/' + n;
        entry.parent = parent;
        unsigned char type = e->d_type;
        struct stat st {};
        if (type == DT_UNKNOWN || type == DT_REG) {
            if (::fstatat(fd, n, &st, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno == ENOENT)
                    continue; // gone since the folder was read
                const int err = errno;
                ::closedir(d);
                return failure(Outcome::SourceUnreadable, decoded(root + entry.relative), err);
            }
            type = S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_UNKNOWN;
        }
        if (type == DT_REG) {
            entry.kind = Entry::File;
            entry.size = st.st_size;
            total += st.st_size;
        } else if (type == DT_LNK) {
            // A link is copied as a link, never followed (a link to a folder above would loop).
            entry.kind = Entry::Link;
        } else if (type == DT_DIR) {
            entry.kind = Entry::Folder;
        } else {
            continue; // sockets and pipes hold no data to copy
        }
        entries.push_back(std::move(entry));
    }
    ::closedir(d);
    // All share the folder's part of the path: their names decide.
    std::sort(entries.begin() + std::ptrdiff_t(first), entries.end(),
              [](const Entry &a, const Entry &b) { return a.relative < b.relative; });
    const std::size_t end = entries.size();
    for (std::size_t index = first; index < end; ++index) {
        if (entries[index].kind != Entry::Folder)
            continue;
        const QByteArray inner = entries[index].relative;
        if (const Result r = listTree(root, inner, int(index), entries, total); !r.ok())
            return r;
    }
    return Result{};
}

QByteArray nameOf(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// Whether the folder takes two names that differ only in case for one (FAT, exFAT, a folder of a
// file system that folds case): a name of ours is made there and looked up in the other case.
bool foldsCase(const QByteArray &folder)
{
    FileReplace::Temporary probe(folder, "case");
    const int fd = probe.createFile(0600);
    if (fd < 0)
        return false;
    ::close(fd);
    const QByteArray path = probe.path();
    const QByteArray other = splitPath(path).first + '/' + nameOf(path).toUpper();
    struct stat st {};
    const bool folds = ::lstat(other.constData(), &st) == 0;
    probe.remove();
    return folds;
}

// Whether the folder refuses the character `c` in a name: a name of ours that holds it is made.
bool refusesCharacter(const QByteArray &folder, char c)
{
    FileReplace::Temporary probe(folder, QByteArray(1, c));
    const int fd = probe.createFile(0600);
    if (fd < 0)
        return refusedName(probe.path(), errno);
    ::close(fd);
    probe.remove();
    return false;
}

// What the folder `into` cannot hold as the source names it, found before anything is written:
// where it ignores case, names of one source folder that differ only in case (they would become
// one file), and names holding a character it refuses.
Result checkNames(const QByteArray &root, const std::vector<Entry> &entries, const QByteArray &into)
{
    if (!foldsCase(into))
        return Result{};
    std::map<std::pair<int, QString>, QStringList> byFolded;
    std::set<char> unusual;
    for (const Entry &e : entries) {
        const QByteArray name = nameOf(e.relative);
        byFolded[{e.parent, QFile::decodeName(name).toCaseFolded()}] << decoded(root + e.relative);
        std::copy_if(name.cbegin(), name.cend(), std::inserter(unusual, unusual.end()), fatRefuses);
    }
    QStringList clashing;
    for (const auto &[folded, paths] : byFolded)
        if (paths.size() > 1)
            clashing << paths;
    if (!clashing.isEmpty())
        return Result{Outcome::NamesFoldToOne, clashing.first(),
                      QStringLiteral("Names that differ only in case are one name there"), 0, clashing, {}};
    std::set<char> refused;
    std::copy_if(unusual.cbegin(), unusual.cend(), std::inserter(refused, refused.end()),
                 [&](char c) { return refusesCharacter(into, c); });
    QStringList bad;
    for (const Entry &e : entries) {
        const QByteArray name = nameOf(e.relative);
        if (std::any_of(name.cbegin(), name.cend(), [&](char c) { return refused.count(c) > 0; }))
            bad << decoded(root + e.relative);
    }
    if (!bad.isEmpty())
        return Result{Outcome::NameNotAllowed, bad.first(), errnoText(EPERM), EPERM, bad, {}};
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
    const QByteArray to = native(QFileInfo(target).absoluteFilePath());
    sweep(splitPath(to).first);
    Copier copier;
    copier.progress = progress;
    return copier.copyOne(native(source), to, Copier::Into::Now, true, nullptr);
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
        return failure(Outcome::SourceUnreadable, source, ENOTDIR);
    if (isInside(target, source))
        return Result{Outcome::Refused, target, QStringLiteral("A folder cannot be copied into itself"), 0};
    const QByteArray root = native(QDir::cleanPath(src.absoluteFilePath()));
    const QString destination = QDir::cleanPath(QFileInfo(target).absoluteFilePath());
    const QByteArray dest = native(destination);

    Copier copier;
    copier.progress = progress;
    // What the copy made, and the folders it made it in and names it into.
    std::vector<Made> made;
    Folders folders;
    std::vector<Entry> entries;
    std::int64_t total = 0;
    if (const Result listed = listTree(root, QByteArray(), -1, entries, total); !listed.ok())
        return listed;
    copier.total = total;
    made.reserve(entries.size() + 1);

    // A folder that is not there yet is made whole under a temporary name and named at the end,
    // with everything in it: one rename, and a kill or a crash leaves one hidden folder, which the
    // next write beside it takes away. Into a folder that is there, each file and link goes under
    // a temporary name of its own and is named at the end.
    std::vector<Pending> pending; // files and links, and the new folders
    auto undo = [&](Result r) {
        for (Pending &p : pending)
            if (!p.keep)
                p.temp.remove();
        return r;
    };
    // Where the folder `to` (of the source folder `from`) is written: itself when it is there (rid
    // first of the temporaries of killed copies), else a temporary folder beside it. `isNew`
    // tells which; `madeIn` and `namedIn` get the numbers of the folders its content is made in
    // and named into, `in` being that of the folder it is in.
    auto enter = [&](const QByteArray &from, const QByteArray &to, int in, QByteArray *onDisk, bool *isNew, int *madeIn,
                     int *namedIn) -> Result {
        struct stat st {};
        if (::stat(to.constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return Result{Outcome::TargetError, decoded(to),
                              QStringLiteral("The folder cannot be made: ") + errnoText(ENOTDIR), ENOTDIR};
            sweep(to);
            *onDisk = to;
            *isNew = false;
            *madeIn = *namedIn = folders.add(to);
            return Result{};
        }
        const auto [folder, name] = splitPath(to);
        FileReplace::Temporary temp(folder, name);
        if (!temp.createFolder(0777)) {
            const int err = errno;
            return refusedName(to, err) ? notAllowed(from, err)
                                        : Result{Outcome::TargetError, decoded(to),
                                                 QStringLiteral("The folder cannot be made: ") + errnoText(err), err};
        }
        *onDisk = temp.path();
        *isNew = true;
        *madeIn = folders.add(temp.path());
        *namedIn = folders.add(to);
        made.push_back({in, temp.fileName(), in, name, S_IFDIR});
        pending.push_back({std::move(temp), to, Pending::NewFolder});
        return Result{};
    };

    // The folder the user copies into is rid of what killed copies left there, and made when it
    // is missing (it stays).
    const QByteArray parent = splitPath(dest).first;
    if (!QDir().mkpath(decoded(parent)))
        return Result{Outcome::TargetError, decoded(parent), QStringLiteral("The folder cannot be made"), 0};
    sweep(parent);
    // Names the target cannot hold are found before anything is written, in a new folder as in
    // one that is there.
    struct stat there {};
    const bool destThere = ::stat(dest.constData(), &there) == 0 && S_ISDIR(there.st_mode);
    if (const Result r = checkNames(root, entries, destThere ? dest : parent); !r.ok())
        return r;
    QByteArray rootOnDisk;
    bool rootNew = false;
    int rootMadeIn = 0;
    int rootNamedIn = 0;
    if (const Result r = enter(root, dest, folders.add(parent), &rootOnDisk, &rootNew, &rootMadeIn, &rootNamedIn); !r.ok())
        return undo(r);

    // Per folder entry: where it is on the disk, whether this copy makes it, and the numbers of
    // the folders its content is made in and named into.
    std::vector<QByteArray> onDisk(entries.size());
    std::vector<bool> isNew(entries.size(), false);
    std::vector<int> madeIn(entries.size(), 0);
    std::vector<int> namedIn(entries.size(), 0);
    // The files of one folder come one after the other: they are opened by name in their folder
    // and the folder they go into, each open once for all of them; what a folder that is there
    // held before is read once too.
    int openFor = -2;
    Fd sourceFolder;
    Fd targetFolder;
    Listing heldBefore;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry &e = entries[i];
        const std::size_t up = std::size_t(e.parent);
        const bool inNew = e.parent < 0 ? rootNew : bool(isNew[up]);
        const QByteArray &folderOnDisk = e.parent < 0 ? rootOnDisk : onDisk[up];
        const int madeInFolder = e.parent < 0 ? rootMadeIn : madeIn[up];
        const int namedInFolder = e.parent < 0 ? rootNamedIn : namedIn[up];
        const QByteArray name = nameOf(e.relative);
        const QByteArray from = root + e.relative;
        const QByteArray to = folderOnDisk + '/' + name;
        const QByteArray shown = dest + e.relative;
        switch (e.kind) {
        case Entry::Folder: {
            if (inNew) {
                if (::mkdir(to.constData(), 0777) != 0) {
                    const int err = errno;
                    return undo(refusedName(to, err) ? notAllowed(from, err) : failure(Outcome::TargetError, decoded(shown), err));
                }
                made.push_back({madeInFolder, name, namedInFolder, name, S_IFDIR});
                onDisk[i] = to;
                isNew[i] = true;
                madeIn[i] = folders.add(to);
                namedIn[i] = folders.add(shown);
                break;
            }
            bool madeHere = false;
            if (const Result r = enter(from, to, madeInFolder, &onDisk[i], &madeHere, &madeIn[i], &namedIn[i]); !r.ok())
                return undo(r);
            isNew[i] = madeHere;
            break;
        }
        case Entry::Link: {
            QByteArray text;
            if (!linkText(from, &text))
                return undo(failure(Outcome::SourceUnreadable, decoded(from), errno));
            struct stat old {};
            if (!inNew && ::lstat(to.constData(), &old) == 0 && S_ISDIR(old.st_mode))
                return undo(failure(Outcome::TargetError, decoded(to), EISDIR));
            // Into a folder that is there, a link waits in a held folder of its own.
            FileReplace::Temporary temp;
            QByteArray at = to;
            if (!inNew) {
                temp = FileReplace::Temporary(splitPath(to).first, name);
                if (!temp.createFolder(0700)) {
                    const int err = errno;
                    return undo(refusedName(to, err) ? notAllowed(from, err) : failure(Outcome::TargetError, decoded(shown), err));
                }
                at = temp.path() + '/' + name;
            }
            if (::symlink(text.constData(), at.constData()) != 0) {
                const int err = errno;
                temp.remove();
                const bool none = err == EPERM || err == EOPNOTSUPP || err == ENOSYS;
                return undo(Result{Outcome::TargetError, decoded(shown),
                                   (none ? QStringLiteral("The file system cannot hold links: ")
                                         : QStringLiteral("The link cannot be made: "))
                                       + errnoText(err),
                                   err});
            }
            made.push_back({inNew ? madeInFolder : folders.add(temp.path()), name, namedInFolder, name, S_IFLNK});
            if (!inNew)
                pending.push_back({std::move(temp), to, Pending::Link});
            break;
        }
        case Entry::File: {
            if (fileStarted)
                fileStarted(decoded(from), decoded(shown));
            if (openFor != e.parent) {
                openFor = e.parent;
                sourceFolder = Fd();
                sourceFolder.fd = ::open(splitPath(from).first.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                targetFolder = Fd();
                targetFolder.fd = ::open(folderOnDisk.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                heldBefore = inNew || targetFolder.fd < 0 ? Listing() : Listing(targetFolder.fd);
                // Where a folder cannot be opened, its files are opened by their whole path.
                copier.sourceFolder = sourceFolder.fd >= 0 ? sourceFolder.fd : AT_FDCWD;
                copier.targetFolder = targetFolder.fd >= 0 ? targetFolder.fd : AT_FDCWD;
                copier.held = inNew || targetFolder.fd < 0 ? nullptr : &heldBefore;
            }
            const Result r = copier.copyOne(from, to, inNew ? Copier::Into::Direct : Copier::Into::Later, false, &pending);
            if (!r.ok()) {
                // Named after where it goes, not after the temporary folder it was written in.
                return undo(r.path == decoded(to) ? Result{r.outcome, decoded(shown), r.message, r.error, r.names, {}} : r);
            }
            made.push_back({madeInFolder, inNew ? name : pending.back().temp.fileName(), namedInFolder, name, S_IFREG,
                            copier.lastSize, 0, inNew ? -1 : pending.back().temp.descriptor()});
            copier.base += e.size;
            break;
        }
        }
    }
    // The last files' bytes, when they were not told yet.
    if (progress && copier.told != copier.base && !progress(copier.base, std::max(total, copier.base)))
        return undo(Result{Outcome::Cancelled, destination, QString(), 0});
    // Everything on the disk with one flush, then under its real name: the new folders and the
    // files and links that go into folders that were there.
    Fd folder;
    folder.fd = ::open(rootOnDisk.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool cancelled = false;
    int err = 0;
    const int fd = folder.fd;
    const std::int64_t base = copier.base;
    // Nothing is named unless everything the copy made is still there as it was made (another
    // program may have removed a file meanwhile). It is looked for while the disk takes the flush;
    // the files' sizes, which another program could change during the flush, once it is done.
    const Made *gone = nullptr;
    std::int64_t goneSize = -1;
    const auto flushAndLook = [&] {
        int rc = 0;
        int flushErr = 0;
        alongside([&] { gone = folders.changed(made, &goneSize); },
                  [&] {
                      rc = flushToDisk(fd);
                      flushErr = errno;
                  });
        errno = flushErr;
        return rc;
    };
    if (runAside(flushAndLook, progress, base, std::max(total, base), &cancelled, &err) != 0)
        return undo(writeFailure(destination, err));
    if (cancelled)
        return undo(Result{Outcome::Cancelled, destination, QString(), 0});
    // A file of the copy another program changed: the result names it and says what it held.
    const auto changedMeanwhile = [&](const Made &m, std::int64_t size) {
        const QString shown = decoded(folders.shown(m));
        if (size < 0)
            return Result{Outcome::TargetError, shown,
                          QStringLiteral("What the copy had written there was removed or changed before the copy was complete."),
                          ENOENT};
        return Result{Outcome::TargetError, shown, resizedText(size, m.size), 0};
    };
    if (const Made *m = gone)
        return whatTheNameHolds(undo(changedMeanwhile(*m, goneSize)));
    std::int64_t size = -1;
    if (const Made *m = folders.notWhole(made, false, &size))
        return whatTheNameHolds(undo(changedMeanwhile(*m, size)));

    // Each gets its name. What a name held is kept aside until every name is given, so that a
    // failure on the way gives each name back what it held: the two names are swapped where the
    // file system can, else (FAT) the old file is moved into a held folder beside it first, from
    // which a sweep gives it back its name should the copy be killed before the new one has it.
    struct Named
    {
        Pending *pending = nullptr;
        enum How { Free, Swapped, MovedAside } how = Free;
        Fd oldLock;                   // the old file, held while it is kept aside
        FileReplace::Temporary aside; // MovedAside: the folder the old file is in
    };
    std::vector<Named> named;
    named.reserve(pending.size());
    QList<Kept> kept;
    // The old file at `old` could not go back to its name: it stays beside it, where the user
    // sees it, or (where even that fails) where it is, marked kept, so that the next write into
    // the folder gives it back its name or keeps it beside it: its folder kept aside (or the
    // folder its link waited in) is marked, or, swapped into the new file's temporary, that
    // file. A folder kept aside whose new file has not taken the name is kept so by that new
    // file, which then stays too.
    auto keepOld = [&](const QByteArray &old, Named &n) {
        Pending &p = *n.pending;
        const auto [folder, name] = splitPath(p.target);
        Fd dir;
        dir.fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat st {};
        Kept k{decoded(p.target), decoded(old), Kept::Beside, ::lstat(p.target.constData(), &st) == 0};
        const QByteArray visible = FileReplace::keepBeside(AT_FDCWD, old.constData(), dir.fd, name);
        if (!visible.isEmpty()) {
            k.old = decoded(folder + '/' + visible);
        } else {
            bool marked = false;
            if (n.how == Named::MovedAside) {
                marked = FileReplace::markKept(n.aside.path());
                if (::lstat(p.made().constData(), &st) == 0) {
                    p.keep = true;
                    marked = true;
                }
            } else {
                p.keep = true;
                marked = p.kind == Pending::Link ? FileReplace::markKept(p.temp.path())
                                                 : n.oldLock.fd >= 0 && FileReplace::markFileKept(n.oldLock.fd);
            }
            k.where = marked ? Kept::Hidden : Kept::Unmarked;
        }
        kept << k;
    };
    // Back as it was, last named first; then the rest is taken back as before any name was given.
    auto takeBack = [&](Result r) {
        for (auto it = named.rbegin(); it != named.rend(); ++it) {
            Pending &p = *it->pending;
            const QByteArray from = p.made();
            switch (it->how) {
            case Named::Free:
                if (::rename(p.target.constData(), from.constData()) != 0)
                    removeTree(p.target, nullptr);
                break;
            case Named::Swapped:
                if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, p.target.constData(), RENAME_EXCHANGE) != 0
                    && ::rename(from.constData(), p.target.constData()) != 0)
                    keepOld(from, *it);
                break;
            case Named::MovedAside: {
                const QByteArray old = it->aside.path() + '/' + nameOf(p.target);
                if (::rename(old.constData(), p.target.constData()) != 0)
                    keepOld(old, *it);
                ::rmdir(it->aside.path().constData()); // stays where the old file could not leave it
                break;
            }
            }
        }
        r.kept = kept;
        return undo(r);
    };
    for (Pending &p : pending) {
        const QByteArray from = p.made();
        const QByteArray &to = p.target;
        Named n;
        n.pending = &p;
        struct stat old {};
        if (::lstat(to.constData(), &old) != 0) {
            if (errno != ENOENT)
                return takeBack(failure(Outcome::TargetError, decoded(to), errno));
            if (!FileReplace::renameNoReplace(AT_FDCWD, from.constData(), AT_FDCWD, to.constData())) {
                const int e = errno;
                if (e == EEXIST && ::lstat(to.constData(), &old) == 0)
                    return takeBack(replacedMeanwhile(to, old));
                return takeBack(failure(Outcome::TargetError, decoded(to), e));
            }
            named.push_back(std::move(n));
            continue;
        }
        // A folder came where a file goes since the copy looked (or took a new folder's name): a
        // swap would take it away.
        if (p.kind == Pending::NewFolder || S_ISDIR(old.st_mode))
            return takeBack(replacedMeanwhile(to, old));
        // The old file is held while it is kept aside; it is checked to be what comes out.
        n.oldLock = holdAside(to, &old);
        const auto isOld = [&](const QByteArray &path, struct stat *out) {
            return ::lstat(path.constData(), out) == 0 && out->st_dev == old.st_dev && out->st_ino == old.st_ino
                && (out->st_mode & S_IFMT) == (old.st_mode & S_IFMT);
        };
        struct stat out {};
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0) {
            n.how = Named::Swapped;
            named.push_back(std::move(n));
            if (!isOld(from, &out))
                return takeBack(replacedMeanwhile(to, out));
            continue;
        }
        if (!cannotExchange(errno))
            return takeBack(failure(Outcome::TargetError, decoded(to), errno));
        // Named after the new file (its number, and its size), so that a sweep after a kill can
        // tell whether that file took the name.
        const auto [folder, name] = splitPath(to);
        struct stat newFile {};
        if (::lstat(from.constData(), &newFile) != 0)
            return takeBack(failure(Outcome::TargetError, decoded(to), errno));
        n.aside = FileReplace::Temporary(folder, name, p.temp, newFile.st_size);
        if (!n.aside.createFolder(0700))
            return takeBack(failure(Outcome::TargetError, decoded(to), errno));
        const QByteArray aside = n.aside.path() + '/' + name;
        if (::rename(to.constData(), aside.constData()) != 0) {
            const int e = errno;
            n.aside.remove();
            return takeBack(failure(Outcome::TargetError, decoded(to), e));
        }
        n.how = Named::MovedAside;
        named.push_back(std::move(n));
        if (!isOld(aside, &out))
            return takeBack(replacedMeanwhile(to, out));
        if (::rename(from.constData(), to.constData()) != 0)
            return takeBack(failure(Outcome::TargetError, decoded(to), errno));
    }
    // And once named, everything is there under its name, as the folders list it (a file system
    // may lose what a folder holds when the folder is renamed, as FAT through fusefat does, while
    // the names it had looked up still answer). It is looked for while the names go to the disk.
    const Made *lost = nullptr;
    std::set<QByteArray> renamedIn;
    for (const Pending &p : pending)
        renamedIn.insert(splitPath(p.target).first);
    alongside([&] { lost = folders.lost(made); },
              [&] {
                  for (const QByteArray &f : renamedIn)
                      flushFolder(f);
              });
    // Each file holds what the copy wrote, also after a change during the flush of the names: its
    // size is read from the descriptor held on it, not trusted to the number the listing gives. A
    // file found with another size says so first (where the listing finds files by their size, it
    // misses that file too).
    const Made *cut = folders.notWhole(made, true, &size);
    if (cut && size >= 0)
        return whatTheNameHolds(takeBack(changedMeanwhile(*cut, size)));
    if (const Made *m = lost)
        return takeBack(Result{Outcome::TargetError, decoded(folders.shown(*m)),
                               QStringLiteral("The file system lost what the copy had written there when it was named"),
                               EIO});
    if (cut)
        return whatTheNameHolds(takeBack(changedMeanwhile(*cut, size)));
    // Every name is given and on the disk: the old files go, and so do the links' folders.
    for (Named &n : named) {
        ::close(n.oldLock.release());
        if (n.how == Named::MovedAside)
            n.aside.remove();
        if (n.how == Named::Swapped || n.pending->kind == Pending::Link)
            n.pending->temp.remove();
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
