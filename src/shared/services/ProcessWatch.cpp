#include "ProcessWatch.h"

#include "ProcessTable.h"

#include <QHash>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool isPid(const char *s, long &pid)
{
    if (*s < '1' || *s > '9')
        return false;
    char *end = nullptr;
    pid = std::strtol(s, &end, 10);
    return *end == '\0';
}

QString argv0Of(const QByteArray &dir)
{
    char buf[4096];
    const int fd = ::open((dir + "/cmdline").constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (n <= 0)
        return {};
    buf[n] = '\0';
    return ProcessTable::normalize(QString::fromLocal8Bit(buf)); // up to the first NUL
}

bool isZombie(const QByteArray &dir)
{
    char buf[512];
    const int fd = ::open((dir + "/stat").constData(), O_RDONLY | O_CLOEXEC);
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

void ProcessWatch::setProcRoot(const QString &root)
{
    m_root = root.toLocal8Bit();
    m_known.clear();
}

bool ProcessWatch::running(const QStringList &names, QSet<QString> &found, QString *error)
{
    found.clear();
    QHash<QString, QStringList> wanted; // normalized -> as given
    for (const QString &n : names)
        wanted[ProcessTable::normalize(n)].append(n);

    DIR *proc = ::opendir(m_root.constData());
    if (!proc) {
        if (error)
            *error = QString::fromLocal8Bit(m_root) + QStringLiteral(": ")
                + QString::fromLocal8Bit(std::strerror(errno));
        m_known.clear();
        return false;
    }
    ++m_walk;
    char link[4096];
    while (const dirent *d = ::readdir(proc)) {
        long pid = 0;
        if (!isPid(d->d_name, pid))
            continue;
        Known &k = m_known[pid];
        const bool wasKnown = k.seen != 0;
        k.seen = m_walk;
        // A kernel thread stays one while its pid is listed; each is looked at again every
        // kRecheckWalks walks, in case its pid went to a new process between two walks.
        if (wasKnown && k.kernel && (pid + m_walk) % kRecheckWalks != 0)
            continue;
        const QByteArray dir = m_root + '/' + d->d_name;
        const ssize_t len = ::readlink((dir + "/exe").constData(), link, sizeof link);
        k.kernel = len < 0 && errno == ENOENT; // a kernel thread, a zombie, or gone
        if (k.kernel)
            continue;
        if (len < 0) {
            // Not ours to read (another user's process): only argv[0] tells its name.
            k.exe.clear();
            k.exeName.clear();
            k.argv0Name = argv0Of(dir);
        } else {
            const QByteArray exe(link, len);
            if (exe != k.exe) {
                k.exe = exe;
                QString path = QString::fromLocal8Bit(exe);
                if (path.endsWith(QLatin1String(" (deleted)")))
                    path.chop(10);
                k.exeName = ProcessTable::normalize(path);
                k.argv0Settled = false;
                k.argv0Name = argv0Of(dir);
            } else if (!k.argv0Settled) {
                const QString argv0 = argv0Of(dir);
                k.argv0Settled = argv0 == k.argv0Name;
                k.argv0Name = argv0;
            }
        }
        const auto byExe = wanted.constFind(k.exeName);
        const auto byArgv0 = wanted.constFind(k.argv0Name);
        const bool hit = (byExe != wanted.constEnd() && !k.exeName.isEmpty())
            || (byArgv0 != wanted.constEnd() && !k.argv0Name.isEmpty());
        if (!hit || (!m_scope.isEmpty() && !k.exe.startsWith(m_scope)) || isZombie(dir))
            continue;
        for (auto it : {byExe, byArgv0}) {
            if (it == wanted.constEnd())
                continue;
            for (const QString &given : it.value())
                found.insert(given);
        }
    }
    ::closedir(proc);
    // Forget the processes that have gone.
    for (auto it = m_known.begin(); it != m_known.end();) {
        if (it->second.seen != m_walk)
            it = m_known.erase(it);
        else
            ++it;
    }
    return true;
}
