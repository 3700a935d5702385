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
#include <set>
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
// The check that ends every name the program gives a temporary: hex digits of a keyed hash of the
// rest of the name, which no name the user types carries.
constexpr qsizetype kCheckSize = 12;
constexpr char kCheckKey[] = "Quorvane temporary name\n";
// In a folder of a file kept aside: the copy failed and could not give the file back its name.
// The second name marks a folder whose file has the first one (in any case: FAT takes the two
// spellings for one name).
constexpr char kKeptMarker[] = ".quorvane-kept";
constexpr char kKeptMarkerBeside[] = ".quorvane-kept-2";

std::atomic<quint64> g_counter{0};
std::atomic<qint64> g_keptWhenUnknown{24 * 60 * 60};

// The number a field of digits (of `base` 10 or 16) spells; none when the field is empty, holds
// anything else or is too large.
std::optional<quint64> numberIn(QByteArrayView field, int base)
{
    if (field.isEmpty() || field.size() > (base == 10 ? 20 : 16))
        return std::nullopt;
    quint64 n = 0;
    for (const char c : field) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0 || n > (std::numeric_limits<quint64>::max() - quint64(digit)) / quint64(base))
            return std::nullopt;
        n = n * quint64(base) + quint64(digit);
    }
    return n;
}

// The check that ends the name whose rest is `prefix`: FNV-1a over the key and `prefix`, then
// mixed (splitmix64's finish), in lower-case hex. No name typed by hand or made by another program
// ends in it but by a chance of one in 2^48. Fixed, so that every version that writes such names
// reads them the same.
void checkOf(QByteArrayView prefix, char (&check)[kCheckSize])
{
    quint64 h = 14695981039346656037ull;
    for (const QByteArrayView part : {QByteArrayView(kCheckKey), prefix}) {
        for (const char c : part) {
            h ^= uchar(c);
            h *= 1099511628211ull;
        }
    }
    h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9ull;
    h = (h ^ (h >> 27)) * 0x94d049bb133111ebull;
    h ^= h >> 31;
    for (qsizetype i = kCheckSize - 1; i >= 0; --i, h >>= 4)
        check[i] = "0123456789abcdef"[h & 0xF];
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

// A name of ours found in a folder, with its parts.
struct Ours
{
    QByteArray name;
    Kind kind = Kind::New;
    pid_t pid = 0;
    quint64 number = 0;
    qint64 size = 0;
};

std::vector<Ours> oursIn(int folderFd)
{
    std::vector<Ours> ours;
    for (QByteArray &name : entryNames(folderFd)) {
        Ours o;
        if (name.at(0) == '.' && isTemporaryName(name, &o.pid, &o.number, &o.kind, &o.size)) {
            o.name = std::move(name);
            ours.push_back(std::move(o));
        }
    }
    return ours;
}

// What a sweep found under a temporary name.
struct Stale
{
    Ours found;
    bool folder = false;
    mode_t mode = 0;
    Fd lock; // holds the exclusive lock while it is taken away; -1 where none could be had
};

// Whether the temporary `found` is one no one holds; then `stale` gets it, with the exclusive
// lock that keeps any writer from taking it up until it is gone. A regular file or a folder is
// opened (never followed, never a device or a pipe) and an exclusive lock tried: refused, a live
// writer holds it. Where that cannot be told (a link, a file that cannot be opened, a file
// system that takes no locks), only an old one is stale.
bool isStale(int folderFd, const Ours &found, Stale *stale)
{
    const QByteArray &name = found.name;
    struct stat st {};
    if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    stale->found = found;
    stale->folder = S_ISDIR(st.st_mode);
    stale->mode = st.st_mode;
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
                stale->mode = now.st_mode;
                stale->lock = std::move(fd);
                return true;
            }
            if (!takesNoLocks(errno))
                return false; // held
        }
    }
    return isOld(st);
}

// Calls `take` with every stale temporary in the folder, its lock held during the call, and what
// of ours the folder held; `take` tells whether it is gone. The folders of the second kind come
// first: each judges by whether its new file is still under its temporary name, and that
// temporary stays as long as its folder does.
template <class Take>
void eachStale(int folderFd, Take take)
{
    const std::vector<Ours> ours = oursIn(folderFd);
    std::set<std::pair<pid_t, quint64>> waiting;
    bool anyNew = false;
    for (const Ours &o : ours) {
        anyNew = anyNew || o.kind == Kind::New;
        if (o.kind != Kind::Aside)
            continue;
        Stale stale;
        if (!isStale(folderFd, o, &stale) || !take(stale, ours))
            waiting.emplace(o.pid, o.number);
    }
    if (!anyNew)
        return;
    // Read again: a copy killed since the first reading may have left a folder of the second kind.
    const std::vector<Ours> now = oursIn(folderFd);
    const auto seen = [&](const Ours &o) {
        return std::any_of(ours.cbegin(), ours.cend(), [&](const Ours &was) { return was.name == o.name; });
    };
    for (const Ours &o : now)
        if (o.kind == Kind::Aside && !seen(o))
            waiting.emplace(o.pid, o.number);
    for (const Ours &o : now) {
        Stale stale;
        if (o.kind == Kind::New && waiting.count({o.pid, o.number}) == 0 && isStale(folderFd, o, &stale))
            take(stale, now);
    }
}

// Whether the new file the folder of the second kind `aside` waited for has the name `name`,
// which holds `there`: it is no longer under its temporary name (for a link, in its folder), and
// the name holds a file or link of its size.
bool namedThere(int folderFd, const Ours &aside, const QByteArray &name, const struct stat &there,
                const std::vector<Ours> &ours)
{
    if ((!S_ISREG(there.st_mode) && !S_ISLNK(there.st_mode)) || there.st_size != aside.size)
        return false;
    for (const Ours &o : ours) {
        if (o.kind != Kind::New || o.pid != aside.pid || o.number != aside.number)
            continue;
        struct stat st {};
        if (::fstatat(folderFd, o.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT)
                continue;
            return false;
        }
        if (!S_ISDIR(st.st_mode))
            return false;
        const QByteArray inner = o.name + '/' + name;
        if (::fstatat(folderFd, inner.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
            return false;
    }
    return true;
}

// Puts the file `from` of the folder `fromFd` back under `name` in `folderFd` when that is free
// (and `mayTakeName`), else beside it where the user sees it: the name it now has, empty when it
// stays where it is.
QByteArray giveBack(int fromFd, const char *from, int folderFd, const QByteArray &name, bool mayTakeName = true)
{
    struct stat there {};
    if (mayTakeName && ::fstatat(folderFd, name.constData(), &there, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT
        && renameNoReplace(fromFd, from, folderFd, name.constData()))
        return name;
    return keepBeside(fromFd, from, folderFd, name);
}

// The mark in the folder of the second kind named `aside`: a name the one file it holds does not
// have, whatever case the file system keeps.
QByteArray keptMarkerIn(const QByteArray &aside)
{
    const QString held = QFile::decodeName(aside.mid(1, aside.lastIndexOf(kAsideMark) - 1));
    return QByteArray(held.compare(QLatin1String(kKeptMarker), Qt::CaseInsensitive) == 0 ? kKeptMarkerBeside : kKeptMarker);
}

// Takes a stale folder: a new folder goes with what it holds. One that holds a file kept aside
// gives it back its name when that is free; when the name holds the new file the copy named
// there, the old one goes, unless the copy that moved it marked it kept (it failed and could not
// give it back); otherwise it stays beside its name under a name the user sees. A folder a link
// waited in that the copy marked kept holds the file the link replaced: given back the same way.
// What cannot be moved stays where it is.
//
// A new folder holds names the user gave (a folder copy's is made whole under its temporary
// name): no name in it counts. Only its mode tells that it is a link's folder marked kept.
bool takeFolder(int folderFd, const Stale &stale, const std::vector<Ours> &ours)
{
    const bool isNew = stale.found.kind == Kind::New;
    if (isNew && !(stale.mode & S_ISVTX))
        return removeTree(folderFd, stale.found.name.constData());
    const Fd opened(stale.lock.ok()
                        ? -1
                        : ::openat(folderFd, stale.found.name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    const int folder = stale.lock.ok() ? stale.lock.get() : opened.get();
    if (folder < 0)
        return false;
    std::vector<QByteArray> files = entryNames(folder);
    const QByteArray marker = isNew ? QByteArray() : keptMarkerIn(stale.found.name);
    const auto found = isNew ? files.end() : std::find(files.begin(), files.end(), marker);
    const bool marked = isNew || found != files.end();
    if (found != files.end())
        files.erase(found);
    if (files.size() > 1)
        return false;
    if (files.size() == 1) {
        const QByteArray &name = files.front();
        struct stat there {};
        const bool taken = ::fstatat(folderFd, name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0;
        const bool goes = taken && !marked && namedThere(folderFd, stale.found, name, there, ours);
        if (goes ? ::unlinkat(folder, name.constData(), 0) != 0
                 : giveBack(folder, name.constData(), folderFd, name).isEmpty())
            return false;
    }
    // Only what was looked at goes: a folder whose listing missed something stays.
    if (!isNew && marked && ::unlinkat(folder, marker.constData(), 0) != 0 && errno != ENOENT)
        return false;
    return ::unlinkat(folderFd, stale.found.name.constData(), AT_REMOVEDIR) == 0;
}

// Takes a stale temporary file: it goes, unless a failed copy marked it kept (it holds the file
// that copy replaced); then it is given back its name, or kept beside it, and loses the mark.
bool takeFile(int folderFd, const Stale &stale)
{
    if (!(stale.mode & S_ISVTX) || !S_ISREG(stale.mode))
        return removeTree(folderFd, stale.found.name.constData());
    const QByteArray &temp = stale.found.name;
    const qsizetype mark = std::max(temp.lastIndexOf(kNewMark), temp.lastIndexOf(kAsideMark));
    const QByteArray name = temp.mid(1, mark - 1);
    // A name cut to fit is not given back: the file's whole name is not known.
    const bool cut = temp.size() >= kNameMax - 3;
    const QByteArray now = giveBack(folderFd, temp.constData(), folderFd, name, !cut);
    if (now.isEmpty())
        return false;
    if (!stale.lock.ok() || ::fchmod(stale.lock.get(), stale.mode & 07777 & ~S_ISVTX) != 0)
        ::fchmodat(folderFd, now.constData(), stale.mode & 07777 & ~S_ISVTX, 0);
    return true;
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

namespace {

// Gives what `fd` is open on the sticky bit, which no writer gives a temporary; false when the
// file system did not keep it.
bool markSticky(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    return (::fchmod(fd, (st.st_mode & 07777) | S_ISVTX) == 0 && ::fstat(fd, &st) == 0 && (st.st_mode & S_ISVTX));
}

} // namespace

bool markKept(const QByteArray &folder)
{
    Kind kind = Kind::New;
    if (!isTemporaryName(folder.mid(folder.lastIndexOf('/') + 1), nullptr, nullptr, &kind))
        return false;
    if (kind == Kind::New) {
        // A link's folder: what it holds has a name of the user's, so its mode is the mark.
        const Fd fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        return fd.ok() && markSticky(fd.get());
    }
    const QByteArray marker = folder + '/' + keptMarkerIn(folder.mid(folder.lastIndexOf('/') + 1));
    const int fd = ::open(marker.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return errno == EEXIST;
    ::close(fd);
    return true;
}

bool markFileKept(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && markSticky(fd);
}

bool isTemporaryName(const QByteArray &fileName, pid_t *pid, quint64 *number, Kind *kind, qint64 *size)
{
    // ".<name>.qvtmp-<pid>-<n>-<check>" (or .qvold-<pid>-<n>-<size>-<check>), <name> not empty.
    const qsizetype checkDash = fileName.size() - kCheckSize - 1;
    if (checkDash < 1 || fileName.at(0) != '.' || fileName.at(checkDash) != '-')
        return false;
    const QByteArrayView prefix = QByteArrayView(fileName).first(checkDash);
    const qsizetype mark = std::max(prefix.lastIndexOf(QByteArrayView(kNewMark)), prefix.lastIndexOf(QByteArrayView(kAsideMark)));
    if (mark < 2)
        return false;
    const bool aside = prefix.sliced(mark, kMarkSize) == QByteArrayView(kAsideMark);
    // The fields after the mark: pid, number and (aside) size.
    std::optional<quint64> fields[3];
    QByteArrayView rest = prefix.sliced(mark + kMarkSize);
    const int count = aside ? 3 : 2;
    for (int i = 0; i < count; ++i) {
        const qsizetype dash = i + 1 < count ? rest.indexOf('-') : rest.size();
        if (dash < 0 || !(fields[i] = numberIn(rest.first(dash), i == 2 ? 16 : 10)))
            return false;
        rest = rest.sliced(std::min(dash + 1, rest.size()));
    }
    if (*fields[0] == 0 || *fields[0] > quint64(std::numeric_limits<pid_t>::max()))
        return false;
    char check[kCheckSize];
    checkOf(prefix, check);
    if (QByteArrayView(check, kCheckSize) != QByteArrayView(fileName).sliced(checkDash + 1))
        return false;
    if (pid)
        *pid = pid_t(*fields[0]);
    if (number)
        *number = *fields[1];
    if (kind)
        *kind = aside ? Kind::Aside : Kind::New;
    if (size)
        *size = aside ? qint64(*fields[2]) : 0;
    return true;
}

QByteArray temporaryName(const QByteArray &name, Kind kind, pid_t pid, quint64 number, qint64 size)
{
    QByteArray tail = (kind == Kind::Aside ? kAsideMark : kNewMark) + QByteArray::number(pid) + '-'
        + QByteArray::number(number);
    if (kind == Kind::Aside)
        tail += '-' + QByteArray::number(size < 0 ? std::numeric_limits<quint64>::max() : quint64(size), 16);
    // A long name is cut (at a character's start) so that the temporary's fits the file system.
    QByteArray base = name;
    const qsizetype room = kNameMax - 1 - tail.size() - 1 - kCheckSize;
    if (base.size() > room) {
        qsizetype cut = room;
        while (cut > 0 && (uchar(base.at(cut)) & 0xC0) == 0x80)
            --cut;
        base.truncate(cut);
    }
    QByteArray made;
    made.reserve(1 + base.size() + tail.size() + 1 + kCheckSize);
    made.append('.').append(base).append(tail);
    char check[kCheckSize];
    checkOf(made, check);
    return made.append('-').append(check, kCheckSize);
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

Temporary::Temporary(const QByteArray &folder, const QByteArray &name, const Temporary &partner, qint64 size)
    : m_folder(folder), m_name(name), m_kind(Kind::Aside), m_number(partner.m_number), m_size(size)
{
    rename();
}

void Temporary::renumber()
{
    m_number = ++g_counter;
    rename();
}

void Temporary::rename()
{
    m_path = m_folder + '/' + temporaryName(m_name, m_kind, ::getpid(), m_number, m_size);
}

Temporary::~Temporary()
{
    release();
}

Temporary::Temporary(Temporary &&other) noexcept
    : m_folder(std::move(other.m_folder)), m_name(std::move(other.m_name)), m_path(std::move(other.m_path)),
      m_kind(other.m_kind), m_number(other.m_number), m_size(other.m_size), m_lock(std::exchange(other.m_lock, -1))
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
        m_number = other.m_number;
        m_size = other.m_size;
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
            if (errno != EEXIST || m_size >= 0)
                return false; // a folder of the second kind keeps its new file's number
        } else {
            const Fd fd(::open(m_path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (fd.ok() && lockAndCheck(fd.get()))
                return true;
        }
        // A sweep took it before it was held: made again under the same name where the name is
        // its new file's.
        if (m_size < 0)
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
    eachStale(dir.get(), [&](const Stale &stale, const std::vector<Ours> &) {
        out.append(d.filePath(QFile::decodeName(stale.found.name)));
        return true;
    });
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
            found.push_back({QByteArray(e->d_name), e->d_type, e->d_ino});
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
    eachStale(folderFd, [&](const Stale &stale, const std::vector<Ours> &ours) {
        // What is taken is held until it is gone: a writer that made the name a moment ago and
        // is about to hold it then finds its name gone and starts again under another. (A FUSE
        // file system may show a file removed while open under a hidden name until it is closed,
        // just after.) A folder (a folder copy's, made whole before it is named) is held while it
        // is emptied.
        const bool taken = stale.folder ? takeFolder(folderFd, stale, ours) : takeFile(folderFd, stale);
        removed += taken ? 1 : 0;
        return taken;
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
    const mode_t mode = ::stat(target.constData(), &old) == 0 ? (old.st_mode & 07777 & ~mode_t(S_ISVTX)) : mode_t(0644);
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
        fileMode = old.st_mode & 07777 & ~mode_t(S_ISVTX); // the sticky bit marks a kept temporary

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
