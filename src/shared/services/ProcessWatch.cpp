#include "ProcessWatch.h"

#include "ProcessTable.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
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
    return ProcessTable::normalizeBytes(path);
}

// `gone` is set when the process no longer exists.
QByteArray argv0Of(int procFd, long pid, bool *gone = nullptr)
{
    char buf[4096];
    const int fd = ::openat(procFd, Path(pid, "cmdline").text, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (gone)
            *gone = errno == ENOENT || errno == ESRCH;
        return {};
    }
    // Only argv[0] is wanted: the first bytes hold it, whatever the length of the rest (a
    // compiler's command line runs to kilobytes, each copied from the other process's memory).
    std::size_t have = 0;
    std::size_t want = 256;
    while (have < sizeof buf - 1) {
        const ssize_t n = ::read(fd, buf + have, std::min(want, sizeof buf - 1 - have));
        if (n <= 0)
            break;
        const bool ended = std::memchr(buf + have, '\0', std::size_t(n)) != nullptr;
        have += std::size_t(n);
        if (ended)
            break;
        want = sizeof buf;
    }
    ::close(fd);
    if (have == 0)
        return {};
    buf[have] = '\0';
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

} // namespace

void ProcessWatch::setScope(const QString &folder)
{
    m_scope = folder.isEmpty() ? QByteArray() : folder.toLocal8Bit() + '/';
}

ProcessWatch::ProcessWatch() = default;

void ProcessWatch::setExitHandler(std::function<void()> handler)
{
    m_exitHandler = std::move(handler);
}

void ProcessWatch::setProcRoot(const QString &root)
{
    close();
    m_root = root.toLocal8Bit();
    forgetAll();
    m_newestPid = -1;
    m_pidPlace = -1;
    struct statfs fs;
    m_procfs = ::statfs(m_root.constData(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

ProcessWatch::~ProcessWatch()
{
    close();
    // Each notifier goes before its pidfd is closed, so it never stands on a closed descriptor.
    for (auto &[pid, notifier] : m_exitWatches) {
        const int fd = int(notifier->socket());
        notifier.reset();
        ::close(fd);
    }
}

void ProcessWatch::watchExit(long pid, Known &k)
{
    // Only on the kernel's own /proc (a pid of a test's folder is no process), and a few at most.
    if (!m_exitHandler || !m_procfs || m_root != "/proc" || m_exitWatches.size() >= kMostWatched)
        return;
    const int fd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0)); // close-on-exec
    if (fd < 0)
        return;
    auto notifier = std::make_unique<QSocketNotifier>(qintptr(fd), QSocketNotifier::Read);
    QSocketNotifier *n = notifier.get();
    QObject::connect(n, &QSocketNotifier::activated, n, [this, n, pid] {
        // Readable once the process has ended (a zombie counts as ended).
        n->setEnabled(false);
        if (const auto it = m_known.find(pid); it != m_known.end())
            it->second.ended = true;
        if (m_exitHandler)
            m_exitHandler();
    });
    m_exitWatches[pid] = std::move(notifier);
    k.watched = true;
    k.ended = false;
}

void ProcessWatch::unwatch(long pid, Known &k)
{
    k.watched = k.ended = false;
    const auto it = m_exitWatches.find(pid);
    if (it == m_exitWatches.end())
        return;
    // The notifier may be inside its own signal (a walk made from the exit handler).
    it->second->setEnabled(false);
    ::close(int(it->second->socket()));
    it->second.release()->deleteLater();
    m_exitWatches.erase(it);
}

void ProcessWatch::forget(long pid)
{
    const auto it = m_known.find(pid);
    if (it == m_known.end())
        return;
    if (it->second.watched)
        unwatch(pid, it->second);
    m_known.erase(it);
}

void ProcessWatch::forgetWatches()
{
    for (auto &[pid, k] : m_known)
        if (k.watched)
            unwatch(pid, k);
}

void ProcessWatch::forgetAll()
{
    for (auto &[pid, k] : m_known)
        if (k.watched)
            unwatch(pid, k);
    m_known.clear();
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

ProcessWatch::Read ProcessWatch::refresh(int procFd, long pid, Known &k, bool fresh, bool exeToo)
{
    if (!exeToo) {
        // The executable is settled: only argv[0] is still to settle.
        bool gone = false;
        ++m_reads.commandLines;
        const QByteArray argv0 = argv0Of(procFd, pid, &gone);
        if (gone)
            return Read::Gone;
        k.argv0Settled = argv0 == k.argv0Name;
        k.argv0Name = argv0;
        return Read::Done;
    }
    char link[4096];
    ++m_reads.links;
    const ssize_t len = ::readlinkat(procFd, Path(pid, "exe").text, link, sizeof link);
    if (len < 0 && (errno == ENOENT || errno == ESRCH)) {
        // A kernel thread, a zombie, or gone: none of them counts, and none becomes a process
        // that could while its pid lives (a new process on the pid is a pid given out again).
        return Read::Gone;
    }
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
            if (later) {
                k.argv0Name.clear();
            } else {
                ++m_reads.commandLines;
                k.argv0Name = argv0Of(procFd, pid);
            }
            return Read::Done;
        }
        k.exeSettled = true;
    }
    if (later) {
        k.argv0Name.clear();
        k.argv0Settled = false;
    } else if (!k.argv0Settled) {
        ++m_reads.commandLines;
        const QByteArray argv0 = argv0Of(procFd, pid);
        k.argv0Settled = argv0 == k.argv0Name;
        k.argv0Name = argv0;
    }
    return Read::Done;
}

bool ProcessWatch::running(const QStringList &names, QSet<QString> &found, QString *error)
{
    found.clear();
    quint32 bits = 0;
    const bool read = running(names, bits, error);
    for (qsizetype i = 0; i < names.size() && i < 32; ++i)
        if (bits & (1u << i))
            found.insert(names[i]);
    return read;
}

bool ProcessWatch::running(const QStringList &names, quint32 &found, QString *error)
{
    found = 0;
    m_reads = Reads();
    // The names asked for change seldom: they are normalized once.
    const bool sameNames = names == m_names;
    if (!sameNames) {
        m_wanted.clear();
        for (qsizetype i = 0; i < names.size() && i < 32; ++i)
            m_wanted.push_back(ProcessTable::normalize(names[i]).toUtf8());
    }
    const std::vector<QByteArray> &wanted = m_wanted;
    const auto matches = [&](const Known &k) {
        for (const QByteArray &w : wanted)
            if ((!k.exeName.isEmpty() && k.exeName == w) || (!k.argv0Name.isEmpty() && k.argv0Name == w))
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
        forgetAll();
        m_newestPid = -1;
        return false;
    }
    DIR *proc = m_dir;
    const int procFd = ::dirfd(proc);
    ++m_walk;
    // The watched matches that ended since the last walk, whether or not the event loop has told
    // it yet: one poll for all of them.
    if (!m_exitWatches.empty()) {
        std::vector<pollfd> polls;
        std::vector<long> pids;
        polls.reserve(m_exitWatches.size());
        pids.reserve(m_exitWatches.size());
        for (const auto &[pid, notifier] : m_exitWatches) {
            polls.push_back({int(notifier->socket()), POLLIN, 0});
            pids.push_back(pid);
        }
        if (::poll(polls.data(), nfds_t(polls.size()), 0) > 0) {
            for (std::size_t i = 0; i < polls.size(); ++i)
                if (polls[i].revents != 0)
                    if (const auto it = m_known.find(pids[i]); it != m_known.end())
                        it->second.ended = true;
        }
    }
    // One process: its names brought up to date as far as needed, then matched.
    // Every settled process is read again on one walk in kRecheckWalks, all on the same walk: on a
    // once-a-second tick every read meets cold caches, and a burst of them costs far less than
    // the same reads spread over the round, one cold handful each second.
    const bool round = m_walk % kRecheckWalks == 0;
    const auto visit = [&](long pid, Known &k, bool fresh) -> Read {
        // A match whose end the kernel tells is not read in between (its exec is the round's).
        const bool followed = k.matched && !(k.watched && !k.ended);
        const bool exeToo = fresh || round || followed || !k.exeSettled;
        const bool read = exeToo || !k.argv0Settled;
        if (read && refresh(procFd, pid, k, fresh, exeToo) == Read::Gone)
            return Read::Gone;
        bool hit = matches(k);
        if (hit && !read && !k.matched) { // the names asked for changed: no match on old readings
            if (refresh(procFd, pid, k, false, true) == Read::Gone)
                return Read::Gone;
            hit = matches(k);
        }
        const bool inScope = m_scope.isEmpty() || k.exe.startsWith(m_scope);
        if (hit && inScope && !k.watched)
            watchExit(pid, k);
        else if (!(hit && inScope) && k.watched)
            unwatch(pid, k);
        k.matched = hit;
        // A zombie has no executable any more: only a match on argv[0] alone needs the state
        // (unless the kernel watches it for its end).
        if (!hit || !inScope || (k.exe.isEmpty() && !(k.watched && !k.ended) && isZombie(procFd, pid)))
            return Read::Done;
        for (std::size_t i = 0; i < wanted.size(); ++i)
            if (k.exeName == wanted[i] || k.argv0Name == wanted[i])
                found |= 1u << i;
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
        if (visit(pid, it->second, added || givenOutSince(pid)) == Read::Gone) {
            if (whole)
                it->second.seen = 0;
            else
                forget(pid);
            return;
        }
        m_listed.push_back(pid);
    };
    if (whole) {
        ++m_reads.listings;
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
        ++m_reads.listings;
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
    // listing, on the re-check round and when other names are asked for; otherwise only at those
    // that need one (new, unsettled or matching: the attention list), so a walk touches little of
    // what is known.
    const auto needsAttention = [&](const Known &k) { return k.matched || !(k.exeSettled && k.argv0Settled); };
    const bool everyOne = whole || round || !sameNames;
    m_names = names;
    std::vector<long> attention;
    if (everyOne) {
        for (auto it = m_known.begin(); it != m_known.end();) {
            bool gone = false;
            if (whole)
                gone = it->second.seen != m_walk;
            else if (it->second.seen != m_walk)
                gone = visit(it->first, it->second, false) == Read::Gone;
            if (gone) {
                if (it->second.watched)
                    unwatch(it->first, it->second);
                it = m_known.erase(it);
                continue;
            }
            if (needsAttention(it->second))
                attention.push_back(it->first);
            ++it;
        }
    } else {
        const auto look = [&](long pid) {
            const auto it = m_known.find(pid);
            if (it == m_known.end())
                return;
            Known &k = it->second;
            if (k.seen != m_walk) {
                k.seen = m_walk;
                if (visit(pid, k, false) == Read::Gone) {
                    forget(pid);
                    return;
                }
            }
            if (needsAttention(k) && !k.noted) {
                k.noted = true;
                attention.push_back(pid);
            }
        };
        for (const long pid : m_attention)
            look(pid);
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
