#include "ProcessWatch.h"

#include "ProcessTable.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <vector>

namespace {

bool isPid(const char *s, long &pid)
{
    if (*s < '1' || *s > '9')
        return false;
    char *end = nullptr;
    pid = std::strtol(s, &end, 10);
    return *end == '\0';
}

// "PID/leaf", relative to the open /proc.
struct Path
{
    char text[32];
    Path(long pid, const char *leaf)
    {
        char digits[24];
        int n = 0;
        do {
            digits[n++] = char('0' + pid % 10);
            pid /= 10;
        } while (pid > 0 && n < 20);
        char *out = text;
        while (n > 0)
            *out++ = digits[--n];
        *out++ = '/';
        while (*leaf && out < text + sizeof text - 1)
            *out++ = *leaf++;
        *out = '\0';
    }
};

// The form names are compared in (see ProcessTable::normalize), as bytes.
QByteArray normalizedName(QByteArrayView path)
{
    return ProcessTable::normalize(QString::fromLocal8Bit(path)).toUtf8();
}

QByteArray argv0Of(int procFd, long pid)
{
    char buf[4096];
    const int fd = ::openat(procFd, Path(pid, "cmdline").text, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (n <= 0)
        return {};
    buf[n] = '\0';
    return normalizedName(QByteArrayView(buf, qsizetype(std::strlen(buf)))); // up to the first NUL
}

bool isZombie(int procFd, long pid)
{
    char buf[512];
    const int fd = ::openat(procFd, Path(pid, "stat").text, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true; // gone
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (n <= 0)
        return true;
    buf[n] = '\0';
    const char *close = std::strrchr(buf, ')'); // the command name may hold ')'
    return close && close[1] == ' ' && (close[2] == 'Z' || close[2] == 'X');
}

bool exists(int procFd, long pid)
{
    char name[32];
    std::snprintf(name, sizeof name, "%ld", pid);
    struct stat st;
    return ::fstatat(procFd, name, &st, 0) == 0;
}

} // namespace

void ProcessWatch::setScope(const QString &folder)
{
    m_scope = folder.isEmpty() ? QByteArray() : folder.toLocal8Bit() + '/';
}

void ProcessWatch::setProcRoot(const QString &root)
{
    close();
    m_root = root.toLocal8Bit();
    m_known.clear();
    m_newestPid = -1;
    m_pidPlace = -1;
    struct statfs fs;
    m_procfs = ::statfs(m_root.constData(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

ProcessWatch::~ProcessWatch()
{
    close();
}

void ProcessWatch::close()
{
    if (m_dir)
        ::closedir(m_dir);
    m_dir = nullptr;
    if (m_loadavg >= 0)
        ::close(m_loadavg);
    m_loadavg = -1;
}

qint64 ProcessWatch::newestPid()
{
    // The fifth field of loadavg: the pid given out last, to a process or a thread. The file is
    // kept open and read again from its start.
    char buf[128];
    if (m_loadavg < 0)
        m_loadavg = ::open((m_root + "/loadavg").constData(), O_RDONLY | O_CLOEXEC);
    if (m_loadavg < 0)
        return -1;
    const ssize_t n = ::pread(m_loadavg, buf, sizeof buf - 1, 0);
    if (n <= 0)
        return -1;
    buf[n] = '\0';
    const char *last = std::strrchr(buf, ' ');
    return last ? std::strtoll(last + 1, nullptr, 10) : -1;
}

ProcessWatch::Read ProcessWatch::refresh(int procFd, long pid, Known &k, bool fresh)
{
    char link[4096];
    const ssize_t len = ::readlinkat(procFd, Path(pid, "exe").text, link, sizeof link);
    if (len < 0 && errno == ENOENT) {
        // A kernel thread, a zombie, or gone.
        if (!exists(procFd, pid))
            return Read::Gone;
        k.kernel = true;
        k.exe.clear();
        k.exeName.clear();
        k.argv0Name.clear();
        k.exeSettled = k.argv0Settled = false;
        return Read::Done;
    }
    k.kernel = false;
    // A new process's argv[0] is first read on the walk after the one that found it: most new
    // processes (a compiler, a shell command) have ended by then, and reading a command line
    // reads the other process's memory. A first reading is not trusted alone in any case. Where
    // new processes cannot be told (no newest pid), it is read at once.
    const bool later = fresh && m_newestPid >= 0;
    if (len < 0) {
        // Not ours to read (another user's process): only argv[0] tells its name.
        k.exe.clear();
        k.exeName.clear();
        k.exeSettled = true;
    } else {
        QByteArrayView exe(link, len);
        if (exe != k.exe || fresh) {
            k.exe = exe.toByteArray();
            if (exe.endsWith(" (deleted)"))
                exe.chop(10);
            k.exeName = normalizedName(exe);
            k.exeSettled = false;
            k.argv0Settled = false;
            k.argv0Name = later ? QByteArray() : argv0Of(procFd, pid);
            return Read::Done;
        }
        k.exeSettled = true;
    }
    if (later) {
        k.argv0Name.clear();
        k.argv0Settled = false;
    } else if (!k.argv0Settled) {
        const QByteArray argv0 = argv0Of(procFd, pid);
        k.argv0Settled = argv0 == k.argv0Name;
        k.argv0Name = argv0;
    }
    return Read::Done;
}

bool ProcessWatch::running(const QStringList &names, QSet<QString> &found, QString *error)
{
    found.clear();
    std::vector<std::pair<QByteArray, QString>> wanted; // normalized, as given
    wanted.reserve(std::size_t(names.size()));
    for (const QString &n : names)
        wanted.emplace_back(ProcessTable::normalize(n).toUtf8(), n);
    const auto matches = [&](const Known &k) {
        if (k.kernel)
            return false;
        for (const auto &w : wanted)
            if ((!k.exeName.isEmpty() && k.exeName == w.first) || (!k.argv0Name.isEmpty() && k.argv0Name == w.first))
                return true;
        return false;
    };

    // /proc stays open from walk to walk.
    if (!m_dir)
        m_dir = ::opendir(m_root.constData());
    if (!m_dir) {
        if (error)
            *error = QString::fromLocal8Bit(m_root) + QStringLiteral(": ")
                + QString::fromLocal8Bit(std::strerror(errno));
        m_known.clear();
        m_newestPid = -1;
        return false;
    }
    DIR *proc = m_dir;
    const int procFd = ::dirfd(proc);
    ++m_walk;
    // One process: its names brought up to date as far as needed, then matched.
    const auto visit = [&](long pid, Known &k, bool fresh) -> Read {
        // A kernel thread stays one while its pid lives; when the pids given out are known, a new
        // process on its pid is read as new, so a kernel thread is never looked at again.
        const bool due = (pid + long(m_walk)) % kRecheckWalks == 0 && !(k.kernel && m_newestPid >= 0);
        const bool settled = k.kernel || (k.exeSettled && k.argv0Settled);
        bool read = fresh || due || !settled || k.matched;
        if (read && refresh(procFd, pid, k, fresh) == Read::Gone)
            return Read::Gone;
        bool hit = matches(k);
        if (hit && !read) { // the names asked for changed: no match on old readings
            if (refresh(procFd, pid, k, false) == Read::Gone)
                return Read::Gone;
            hit = matches(k);
        }
        k.matched = hit;
        // A zombie has no executable any more: only a match on argv[0] alone needs the state.
        if (!hit || (!m_scope.isEmpty() && !k.exe.startsWith(m_scope)) || (k.exe.isEmpty() && isZombie(procFd, pid)))
            return Read::Done;
        for (const auto &w : wanted)
            if (k.exeName == w.first || k.argv0Name == w.first)
                found.insert(w.second);
        return Read::Done;
    };

    // What of /proc to list. Nothing when no pid was given out since the last walk: the processes
    // are the known ones, less those that ended. Otherwise, on the kernel's /proc, only the pids
    // given out since (it lists pids in rising order and reads on from a place in that order);
    // the whole of it on the first walk, when the pids went round since the last one, or when the
    // newest pid cannot be read. The known processes not listed are walked from what is known of
    // them.
    const qint64 newest = newestPid();
    const qint64 before = m_newestPid;
    m_newestPid = newest;
    const bool moved = newest != before;
    const bool whole = newest < 0 || before < 0 || newest < before || m_known.empty()
        || (moved && (!m_procfs || m_pidPlace < 0));
    const bool part = !whole && moved;
    // Pids given out since the last walk (they go round): a known one there is a new process.
    const auto givenOutSince = [&](long pid) {
        if (newest < 0 || before < 0)
            return newest < 0;
        return newest >= before ? (pid > before && pid <= newest) : (pid > before || pid <= newest);
    };
    const auto listed = [&](long pid) {
        auto [it, added] = m_known.try_emplace(pid);
        it->second.seen = m_walk;
        if (added && !whole)
            m_rounds[std::size_t(pid % kRecheckWalks)].push_back(pid);
        if (visit(pid, it->second, added || givenOutSince(pid)) == Read::Gone) {
            if (whole)
                it->second.seen = 0;
            else
                m_known.erase(it);
            return;
        }
        m_listed.push_back(pid);
    };
    if (whole) {
        ::rewinddir(proc);
        long previousOffset = -1; // where the listing goes on after the previous pid
        while (const dirent *d = ::readdir(proc)) {
            long pid = 0;
            if (!isPid(d->d_name, pid)) {
                previousOffset = -1;
                continue;
            }
            // A pid's place in the listing is the pid plus a constant, learnt from two in a row;
            // a listing where it is not (another kind of /proc) is always read whole.
            if (previousOffset >= 0) {
                if (m_pidPlace >= 0 && previousOffset - pid != m_pidPlace)
                    m_procfs = false;
                m_pidPlace = previousOffset - pid;
            }
            previousOffset = long(d->d_off);
            listed(pid);
        }
    } else if (part) {
        // A little at a time: the kernel makes an entry for every pid it lists, and past the new
        // ones there may be many made before the pids went round.
        ::lseek(procFd, off_t(before + 1 + m_pidPlace), SEEK_SET);
        alignas(dirent64) char buffer[1024];
        bool past = false;
        while (!past) {
            const ssize_t n = ::getdents64(procFd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n && !past;) {
                const auto *d = reinterpret_cast<const dirent64 *>(buffer + at);
                at += d->d_reclen;
                long pid = 0;
                if (!isPid(d->d_name, pid))
                    continue;
                past = pid > newest; // made before the last walk (pids went round since)
                if (!past)
                    listed(pid);
            }
        }
    }
    // The known processes not listed. A look at every one on the first walk, after a whole
    // listing and when other names are asked for; otherwise only at those that need one (new,
    // unsettled or matching: the attention list) and at this walk's re-check round, so a walk
    // touches little of what is known.
    const auto needsAttention = [&](const Known &k) {
        return k.matched || (k.kernel ? m_newestPid < 0 : !(k.exeSettled && k.argv0Settled));
    };
    const bool everyOne = whole || names != m_names;
    m_names = names;
    std::vector<long> attention;
    if (everyOne) {
        for (auto &round : m_rounds)
            round.clear();
        for (auto it = m_known.begin(); it != m_known.end();) {
            bool gone = false;
            if (whole)
                gone = it->second.seen != m_walk;
            else if (it->second.seen != m_walk)
                gone = visit(it->first, it->second, false) == Read::Gone;
            if (gone) {
                it = m_known.erase(it);
                continue;
            }
            m_rounds[std::size_t(it->first % kRecheckWalks)].push_back(it->first);
            if (needsAttention(it->second))
                attention.push_back(it->first);
            ++it;
        }
    } else {
        std::vector<long> &round = m_rounds[std::size_t((kRecheckWalks - long(m_walk % kRecheckWalks)) % kRecheckWalks)];
        const auto look = [&](long pid) {
            const auto it = m_known.find(pid);
            if (it == m_known.end())
                return false;
            Known &k = it->second;
            if (k.seen != m_walk) {
                k.seen = m_walk;
                if (visit(pid, k, false) == Read::Gone) {
                    m_known.erase(it);
                    return false;
                }
            }
            if (needsAttention(k) && !k.noted) {
                k.noted = true;
                attention.push_back(pid);
            }
            return true;
        };
        for (const long pid : m_attention)
            look(pid);
        std::erase_if(round, [&](long pid) { return !look(pid); });
        for (const long pid : m_listed)
            look(pid);
        for (const long pid : attention)
            if (const auto it = m_known.find(pid); it != m_known.end())
                it->second.noted = false;
    }
    m_attention = std::move(attention);
    m_listed.clear();
    return true;
}
