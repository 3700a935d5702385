#include "ProcessTable.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool isDigits(const char *s)
{
    if (!*s)
        return false;
    for (; *s; ++s) {
        if (*s < '0' || *s > '9')
            return false;
    }
    return true;
}

// Reads up to `cap` bytes of a small /proc file.
ssize_t readSmall(const char *path, char *buf, size_t cap)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const ssize_t n = ::read(fd, buf, cap);
    ::close(fd);
    return n;
}

bool isZombie(const char *pidDir)
{
    char path[300];
    std::snprintf(path, sizeof path, "/proc/%s/stat", pidDir);
    char buf[512];
    const ssize_t n = readSmall(path, buf, sizeof buf - 1);
    if (n <= 0)
        return true; // gone
    buf[n] = '\0';
    // The state follows the last ')' (the command name may hold blanks and brackets).
    const char *close = std::strrchr(buf, ')');
    return close && close[1] == ' ' && (close[2] == 'Z' || close[2] == 'X');
}

QString baseName(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

} // namespace

QString ProcessTable::normalize(const QString &name)
{
    QString n = baseName(name).toLower();
    if (n.endsWith(QLatin1String(".exe")))
        n.chop(4);
    return n;
}

bool ProcessTable::scan(std::vector<Entry> &out, QString *error)
{
    out.clear();
    DIR *proc = ::opendir("/proc");
    if (!proc) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    char path[300];
    char buf[4096];
    while (const dirent *d = ::readdir(proc)) {
        if (!isDigits(d->d_name))
            continue;
        if (isZombie(d->d_name))
            continue;
        Entry e;
        e.pid = std::strtoll(d->d_name, nullptr, 10);
        std::snprintf(path, sizeof path, "/proc/%s/exe", d->d_name);
        const ssize_t len = ::readlink(path, buf, sizeof buf - 1);
        if (len > 0) {
            e.exe = QString::fromLocal8Bit(buf, len);
            if (e.exe.endsWith(QLatin1String(" (deleted)")))
                e.exe.chop(10);
        }
        std::snprintf(path, sizeof path, "/proc/%s/cmdline", d->d_name);
        const ssize_t n = readSmall(path, buf, sizeof buf - 1);
        if (n > 0) {
            buf[n] = '\0';
            e.argv0 = QString::fromLocal8Bit(buf); // up to the first NUL
        }
        if (e.exe.isEmpty() && e.argv0.isEmpty())
            continue; // kernel threads
        out.push_back(std::move(e));
    }
    ::closedir(proc);
    return true;
}

QSet<QString> ProcessTable::running(const QStringList &names, bool *ok)
{
    QSet<QString> found;
    std::vector<Entry> all;
    const bool scanned = scan(all);
    if (ok)
        *ok = scanned;
    if (!scanned)
        return found;
    QList<QPair<QString, QString>> wanted; // normalized, as given
    for (const QString &n : names)
        wanted.append({normalize(n), n});
    for (const Entry &e : all) {
        const QString a = normalize(e.exe);
        const QString b = normalize(e.argv0);
        for (const auto &w : wanted) {
            if (w.first == a || w.first == b)
                found.insert(w.second);
        }
    }
    return found;
}

bool ProcessTable::isRunning(const QString &name, bool *ok)
{
    return !running(QStringList{name}, ok).isEmpty();
}

QList<qint64> ProcessTable::pidsOfExecutable(const QString &path)
{
    QList<qint64> pids;
    const QString wanted = QFileInfo(path).canonicalFilePath();
    if (wanted.isEmpty())
        return pids;
    std::vector<Entry> all;
    if (!scan(all))
        return pids;
    for (const Entry &e : all) {
        if (e.exe == wanted)
            pids.append(e.pid);
    }
    return pids;
}
