#include "ProcessTable.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

// The process check runs every second, so a scan reads as little as it can: per process one
// readlink of "exe" and one read of "cmdline", relative to an open /proc, and names are compared
// as bytes. Zombies and kernel threads have neither an executable nor a command line, which is
// how they drop out without reading "stat".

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

// The folder part ends at the last "/" (or "\": a Windows tool under Wine shows its Windows path).
QByteArrayView baseOf(QByteArrayView path)
{
    qsizetype cut = path.size();
    while (cut > 0 && path[cut - 1] != '/' && path[cut - 1] != '\\')
        --cut;
    return path.sliced(cut);
}

QString baseName(const QString &path)
{
    const qsizetype slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return slash < 0 ? path : path.mid(slash + 1);
}

bool isAscii(QByteArrayView s)
{
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool hasExeEnding(QByteArrayView base)
{
    return base.size() >= 4 && qstrnicmp(base.data() + base.size() - 4, ".exe", 4) == 0;
}

// normalize() of a path's bytes, for comparing with names already normalized. ASCII (every tool
// name) is compared in place; anything else goes through QString.
class NormalizedName
{
public:
    explicit NormalizedName(QByteArrayView path) : m_base(baseOf(path))
    {
        m_ascii = isAscii(m_base);
        if (!m_ascii)
            m_other = ProcessTable::normalizeBytes(m_base);
        else if (hasExeEnding(m_base))
            m_base.chop(4);
    }
    bool operator==(const QByteArray &normalized) const
    {
        if (!m_ascii)
            return m_other == normalized;
        return m_base.size() == normalized.size()
            && qstrnicmp(m_base.data(), normalized.constData(), m_base.size()) == 0;
    }

private:
    QByteArrayView m_base;
    QByteArray m_other;
    bool m_ascii = true;
};

// Walks /proc: calls `visit(dirfd, "1234")` for every process folder. False when /proc cannot
// be read.
template <class Visit>
bool forEachProcess(Visit &&visit, QString *error)
{
    DIR *proc = ::opendir("/proc");
    if (!proc) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const int dirfd = ::dirfd(proc);
    while (const dirent *d = ::readdir(proc)) {
        if (isDigits(d->d_name))
            visit(dirfd, d->d_name);
    }
    ::closedir(proc);
    return true;
}

// Reads "PID/exe" and the first word of "PID/cmdline" into the buffers; lengths are 0 when
// missing.
struct Names
{
    char exe[4096];
    char cmd[4096];
    qsizetype exeLen = 0;
    qsizetype argv0Len = 0;

    bool read(int dirfd, const char *pid, bool withArgv0)
    {
        char path[NAME_MAX + 16];
        std::snprintf(path, sizeof path, "%s/exe", pid);
        const ssize_t len = ::readlinkat(dirfd, path, exe, sizeof exe);
        exeLen = len > 0 ? len : 0;
        if (exeLen > 10 && std::memcmp(exe + exeLen - 10, " (deleted)", 10) == 0)
            exeLen -= 10;
        argv0Len = 0;
        if (withArgv0) {
            std::snprintf(path, sizeof path, "%s/cmdline", pid);
            const int fd = ::openat(dirfd, path, O_RDONLY | O_CLOEXEC);
            if (fd >= 0) {
                const ssize_t n = ::read(fd, cmd, sizeof cmd - 1);
                ::close(fd);
                if (n > 0) {
                    cmd[n] = '\0';
                    argv0Len = static_cast<qsizetype>(std::strlen(cmd)); // up to the first NUL
                }
            }
        }
        return exeLen > 0 || argv0Len > 0;
    }
};

} // namespace

QString ProcessTable::normalize(const QString &name)
{
    QString n = baseName(name).toLower();
    if (n.endsWith(QLatin1String(".exe")))
        n.chop(4);
    return n;
}

QByteArray ProcessTable::normalizeBytes(QByteArrayView path)
{
    QByteArrayView base = baseOf(path);
    if (!isAscii(base))
        return normalize(QString::fromLocal8Bit(base)).toUtf8();
    if (hasExeEnding(base))
        base.chop(4);
    QByteArray lower(base.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < base.size(); ++i) {
        const char c = base[i];
        lower[i] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    return lower;
}

bool ProcessTable::scan(std::vector<Entry> &out, QString *error)
{
    out.clear();
    Names names;
    return forEachProcess(
        [&](int dirfd, const char *pid) {
            if (!names.read(dirfd, pid, true))
                return; // kernel threads, zombies, processes that just ended
            Entry e;
            e.pid = std::strtoll(pid, nullptr, 10);
            e.exe = QFile::decodeName(QByteArray(names.exe, names.exeLen));
            e.argv0 = QString::fromLocal8Bit(names.cmd, names.argv0Len);
            out.push_back(std::move(e));
        },
        error);
}

QSet<QString> ProcessTable::running(const QStringList &names, bool *ok, const QString &scope)
{
    QSet<QString> found;
    const QByteArray inside = scope.isEmpty() ? QByteArray() : QFile::encodeName(scope) + '/';
    std::vector<std::pair<QByteArray, QString>> wanted; // normalized, as given
    for (const QString &n : names)
        wanted.emplace_back(normalize(n).toUtf8(), n);
    const auto match = [&](QByteArrayView path) {
        if (path.isEmpty())
            return;
        const NormalizedName n(path);
        for (const auto &w : wanted)
            if (n == w.first)
                found.insert(w.second);
    };
    Names buf;
    const bool scanned = forEachProcess(
        [&](int dirfd, const char *pid) {
            if (found.size() == qsizetype(wanted.size()))
                return; // every name answered
            buf.read(dirfd, pid, true);
            if (!inside.isEmpty() && !QByteArrayView(buf.exe, buf.exeLen).startsWith(inside))
                return;
            match(QByteArrayView(buf.exe, buf.exeLen));
            match(QByteArrayView(buf.cmd, buf.argv0Len));
        },
        nullptr);
    if (ok)
        *ok = scanned;
    if (!scanned)
        found.clear();
    return found;
}

bool ProcessTable::isRunning(const QString &name, bool *ok)
{
    return !running(QStringList{name}, ok).isEmpty();
}

QList<qint64> ProcessTable::pidsOfExecutable(const QString &path)
{
    QList<qint64> pids;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return pids;
    const QByteArray wanted = QFile::encodeName(canonical);
    Names buf;
    forEachProcess(
        [&](int dirfd, const char *pid) {
            if (buf.read(dirfd, pid, false) && QByteArrayView(buf.exe, buf.exeLen) == wanted)
                pids.append(std::strtoll(pid, nullptr, 10));
        },
        nullptr);
    return pids;
}
