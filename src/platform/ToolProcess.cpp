#include "ToolProcess.h"

#include "FileReplace.h"
#include "ProcessTable.h"
#include "ToolConsole.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>
#include <vector>

extern char **environ;

namespace {

constexpr int HousekeepingMs = 10000;
// The folder of a registry's logs, in the temporary folder, and the file it holds locked in it.
constexpr char kLogDirPrefix[] = "/quorvane-tools-";
constexpr char kLogDirLock[] = ".lock";
constexpr char kLogDirLockNew[] = ".lock.new"; // the lock file until it is locked
// A folder without a lock file and without logs is a run's that was killed before it took its
// lock, once it is this old.
constexpr int UnlockedAgeSeconds = 60;
constexpr int FallbackPollMs = 250;
constexpr int ExitWaitMs = 1000;

int pidfdOpen(pid_t pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    Q_UNUSED(pid);
    errno = ENOSYS;
    return -1;
#endif
}

int pidfdSignal(int pidfd, int sig)
{
#ifdef SYS_pidfd_send_signal
    return static_cast<int>(::syscall(SYS_pidfd_send_signal, pidfd, sig, nullptr, 0));
#else
    Q_UNUSED(pidfd);
    Q_UNUSED(sig);
    errno = ENOSYS;
    return -1;
#endif
}

AppError startError(int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return AppError::fromNumber(AppError::FileNotFound);
    case EACCES:
    case EPERM:
    case ETXTBSY:
        return AppError::fromNumber(AppError::PermissionDenied);
    default:
        return AppError{AppError::PathFileAccess, QStringLiteral("Quorvane"),
                        QString::fromLocal8Bit(std::strerror(err))};
    }
}

// The executable a process runs, as /proc tells it.
QString exeOf(qint64 pid)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/%lld/exe", static_cast<long long>(pid));
    char buf[4096];
    const ssize_t n = ::readlink(link, buf, sizeof buf - 1);
    if (n <= 0)
        return QString();
    QString exe = QFile::decodeName(QByteArray(buf, n));
    if (exe.endsWith(QLatin1String(" (deleted)")))
        exe.chop(10);
    return exe;
}

// The parent of a process (0 when it cannot be read).
qint64 parentOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // "pid (name) state ppid ...": the name may hold blanks and brackets.
    const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return rest.value(1).toLongLong();
}

// Whether `pid` is this program or one of the processes that started it (a shell, a desktop
// session): never closed, even when a tool path names their executable.
bool isUsOrAncestor(qint64 pid)
{
    for (qint64 p = ::getpid(); p > 1; p = parentOf(p))
        if (p == pid)
            return true;
    return pid <= 1;
}

// Whether the process belongs to the user running the program.
bool isOurUsers(qint64 pid)
{
    struct stat st{};
    const QByteArray dir = "/proc/" + QByteArray::number(pid);
    return ::stat(dir.constData(), &st) == 0 && st.st_uid == ::getuid();
}

// Starts `argv[0]` in a new session (and so a new process group) with stdin on /dev/null and
// stdout and stderr on `logFd`. Returns 0 or the errno of the failure, exec failures included.
int spawn(const QList<QByteArray> &args, int logFd, pid_t *pid, const QByteArray &workingFolder)
{
    std::vector<char *> argv;
    for (const QByteArray &a : args)
        argv.push_back(const_cast<char *>(a.constData()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, logFd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, logFd, STDERR_FILENO);
    // Nothing else of ours leaks into the tool.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    if (!workingFolder.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder.constData());

    // Signals start as a fresh program's: nothing blocked, nothing ignored.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    const int rc = ::posix_spawn(pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return rc;
}

} // namespace

struct ToolProcess::Entry
{
    Run run;
    int pidfd = -1;
    bool reaped = false;
    QSocketNotifier *notifier = nullptr;
    QTimer *endPoll = nullptr;  // only when pidfds are not available
    QTimer *killTimer = nullptr;
    QPointer<ToolConsole> console;

    bool closePending() const { return killTimer != nullptr; }

    void stopWatching()
    {
        if (notifier) {
            notifier->setEnabled(false);
            notifier->deleteLater(); // it may be the one emitting now
            notifier = nullptr;
        }
        if (endPoll) {
            endPoll->stop();
            endPoll->deleteLater();
            endPoll = nullptr;
        }
        if (pidfd >= 0) {
            ::close(pidfd);
            pidfd = -1;
        }
    }

    ~Entry()
    {
        delete notifier;
        delete endPoll;
        delete killTimer;
        // A registry that outlives the application (it is the application's child) must not
        // delete windows any more: the process is ending and takes them along.
        if (!QCoreApplication::closingDown())
            delete console.data();
        if (pidfd >= 0)
            ::close(pidfd);
    }
};

struct ToolProcess::Foreign
{
    int pidfd = -1;
    ~Foreign()
    {
        if (pidfd >= 0)
            ::close(pidfd);
    }
};

ToolProcess::ToolProcess(QObject *parent)
    : QObject(parent)
    , m_housekeeping(new QTimer(this))
{
    m_housekeeping->setInterval(HousekeepingMs);
    connect(m_housekeeping, &QTimer::timeout, this, &ToolProcess::trimLogs);
}

ToolProcess::~ToolProcess()
{
    // Closes under way get what is left of their grace period, within a second, and then SIGKILL,
    // so a tool closed just before the program ends is not left running by accident.
    std::vector<pollfd> fds;
    for (const auto &[id, e] : m_runs)
        if (e->closePending() && e->run.running && e->pidfd >= 0)
            fds.push_back({e->pidfd, POLLIN, 0});
    for (const auto &f : m_foreign)
        fds.push_back({f->pidfd, POLLIN, 0});
    QDeadlineTimer deadline(qMin(ExitWaitMs, m_graceMs));
    while (!fds.empty() && !deadline.hasExpired()) {
        if (::poll(fds.data(), fds.size(), static_cast<int>(deadline.remainingTime())) <= 0)
            break;
        std::erase_if(fds, [](const pollfd &p) { return p.revents != 0; });
    }
    std::vector<quint64> pending;
    for (const auto &[id, e] : m_runs)
        if (e->closePending())
            pending.push_back(id);
    for (quint64 id : pending)
        escalate(id);
    for (const auto &f : m_foreign)
        pidfdSignal(f->pidfd, SIGKILL);
    m_foreign.clear();

    for (auto &[id, e] : m_runs) {
        if (!e->run.running)
            reap(*e);
    }
    m_runs.clear();
    // A tool that still runs writes on into its open log; the folder is not left behind for it.
    releaseLogDir();
}

ToolProcess &ToolProcess::instance()
{
    static QPointer<ToolProcess> registry;
    if (!registry)
        registry = new ToolProcess(QCoreApplication::instance());
    return *registry;
}

ToolProcess::Entry *ToolProcess::entry(quint64 id) const
{
    const auto it = m_runs.find(id);
    return it == m_runs.end() ? nullptr : it->second.get();
}

bool ToolProcess::ensureLogDir(AppError *error)
{
    // A long session may see its folder swept away by a temp cleaner: make a new one then.
    if (m_logDir && m_logDir->isValid() && QFileInfo::exists(m_logDir->path()))
        return true;
    // What killed runs left goes before this run makes its own.
    if (!std::exchange(m_swept, true))
        sweepLeftovers();
    releaseLogDir();
    m_logDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QLatin1String(kLogDirPrefix) + QStringLiteral("XXXXXX"));
    if (m_logDir->isValid()) {
        holdLogDir();
        return true;
    }
    if (error)
        *error = AppError{AppError::PathFileAccess, QStringLiteral("Quorvane"), m_logDir->errorString()};
    m_logDir.reset();
    return false;
}

void ToolProcess::holdLogDir()
{
    // Locked before it has its name, so that a sweep never sees it unlocked. Where it cannot be
    // locked the folder has no ".lock": a sweep then takes it for an older run's, by its age.
    const QByteArray folder = QFile::encodeName(m_logDir->path());
    const QByteArray fresh = folder + '/' + kLogDirLockNew;
    const int fd = ::open(fresh.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return;
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &whole) != 0 || ::rename(fresh.constData(), (folder + '/' + kLogDirLock).constData()) != 0) {
        ::unlink(fresh.constData());
        ::close(fd);
        return;
    }
    m_logDirLock = fd;
}

void ToolProcess::releaseLogDir()
{
    m_logDir.reset(); // removes the folder
    if (m_logDirLock >= 0)
        ::close(m_logDirLock);
    m_logDirLock = -1;
}

namespace {

// Whether a folder of tool logs holds anything but the lock file a run is making.
bool holdsLogs(int folderFd)
{
    const int fd = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
    DIR *d = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!d) {
        if (fd >= 0)
            ::close(fd);
        return true;
    }
    bool any = false;
    while (const dirent *e = ::readdir(d)) {
        const char *n = e->d_name;
        if (std::strcmp(n, ".") != 0 && std::strcmp(n, "..") != 0 && std::strcmp(n, kLogDirLockNew) != 0) {
            any = true;
            break;
        }
    }
    ::closedir(d);
    return any;
}

// Whether the entry `name` of the temporary folder is a folder of this user's tool logs that no
// registry holds.
bool isLeftover(int tempFd, const char *name)
{
    struct stat st {};
    if (::fstatat(tempFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    const int folder = ::openat(tempFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return false;
    bool leftover = false;
    const int lock = ::openat(folder, kLogDirLock, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (lock >= 0) {
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        struct stat ls {};
        leftover = ::fstat(lock, &ls) == 0 && S_ISREG(ls.st_mode) && ::fcntl(lock, F_OFD_GETLK, &whole) == 0
            && whole.l_type == F_UNLCK;
        ::close(lock);
    } else if (errno == ENOENT) {
        // Without its lock: a run's that was killed before it took its lock, or is taking it this
        // moment (the folder holds no log yet), or an older version's (logs, but no lock). By
        // its age: a run takes its lock at once, an older version's may still be in use.
        const time_t age = ::time(nullptr) - st.st_mtime;
        leftover = age > (holdsLogs(folder) ? ToolProcess::LeftoverAgeSeconds : UnlockedAgeSeconds);
    }
    ::close(folder);
    return leftover;
}

} // namespace

int ToolProcess::sweepLeftovers()
{
    const int temp = ::open(QFile::encodeName(QDir::tempPath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (temp < 0)
        return 0;
    std::vector<QByteArray> found;
    if (DIR *d = ::fdopendir(::fcntl(temp, F_DUPFD_CLOEXEC, 0))) {
        const std::size_t prefix = std::strlen(kLogDirPrefix) - 1; // without the "/"
        while (const dirent *e = ::readdir(d)) {
            const char *n = e->d_name;
            if (std::strncmp(n, kLogDirPrefix + 1, prefix) == 0 && std::strlen(n) == prefix + 6)
                found.emplace_back(n);
        }
        ::closedir(d);
    }
    int removed = 0;
    for (const QByteArray &name : found)
        if (isLeftover(temp, name.constData()) && FileReplace::removeTree(temp, name.constData()))
            ++removed;
    ::close(temp);
    return removed;
}

QString ToolProcess::pathArgument(const QString &path, const QString &workingFolder)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')))
        return path;
    const QString base = workingFolder.isEmpty() ? QDir::currentPath() : QFileInfo(workingFolder).absoluteFilePath();
    // Joined, not cleaned: "link/.." stays what the tool would have made of it.
    return base.endsWith(QLatin1Char('/')) ? base + path : base + QLatin1Char('/') + path;
}

quint64 ToolProcess::start(const QString &program, const QStringList &arguments, Window window,
                           const QString &commandLine, AppError *error, const QString &workingFolder)
{
    const auto fail = [error](const AppError &e) {
        if (error)
            *error = e;
        return quint64(0);
    };
    if (program.isEmpty())
        return fail(AppError::fromNumber(AppError::FileNotFound));
    if (!workingFolder.isEmpty() && !QFileInfo(workingFolder).isDir())
        return fail(AppError::fromNumber(AppError::PathNotFound));
    // A program named relative to our folder stays that program in another working folder.
    const QString path = workingFolder.isEmpty() || !program.contains(QLatin1Char('/'))
        ? program : QFileInfo(program).absoluteFilePath();
    QList<QByteArray> args{QFile::encodeName(path)};
    for (const QString &a : arguments)
        args.append(a.toLocal8Bit());
    for (const QByteArray &a : std::as_const(args)) {
        if (a.contains('\0')) // cannot be passed to a program
            return fail(AppError::fromNumber(AppError::InvalidCall));
    }
    if (!ensureLogDir(error))
        return 0;

    const quint64 id = m_nextId++;
    const QString logPath = QDir(m_logDir->path()).filePath(
        QStringLiteral("%1-%2.log").arg(id).arg(QFileInfo(program).fileName()));
    const int logFd = ::open(QFile::encodeName(logPath).constData(),
                             O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
    if (logFd < 0)
        return fail(AppError{AppError::PathFileAccess, QStringLiteral("Quorvane"),
                             QString::fromLocal8Bit(std::strerror(errno))});
    pid_t pid = 0;
    const int rc = spawn(args, logFd, &pid, QFile::encodeName(workingFolder));
    ::close(logFd);
    if (rc != 0) {
        QFile::remove(logPath);
        return fail(startError(rc));
    }

    auto e = std::make_unique<Entry>();
    e->run.id = id;
    e->run.program = program;
    e->run.arguments = arguments;
    e->run.commandLine = commandLine;
    e->run.workingFolder = workingFolder;
    e->run.pid = pid;
    e->run.window = window;
    e->run.running = true;
    e->run.logPath = logPath;
    // The tool is our child and is not reaped until we have seen it end, so its pid cannot
    // stand for another process here.
    e->pidfd = pidfdOpen(pid);
    Entry &ref = *e;
    m_runs.emplace(id, std::move(e));
    watch(ref);
    if (!m_housekeeping->isActive())
        m_housekeeping->start();

    if (window == Window::Normal) {
        ToolConsole *c = console(id);
        c->show();
        c->raise();
        c->activateWindow();
    }
    emit started(id);
    forgetOldRuns();
    return id;
}

void ToolProcess::watch(Entry &e)
{
    const quint64 id = e.run.id;
    if (e.pidfd >= 0) {
        e.notifier = new QSocketNotifier(e.pidfd, QSocketNotifier::Read, this);
        connect(e.notifier, &QSocketNotifier::activated, this, [this, id] { onEnded(id); });
    } else {
        e.endPoll = new QTimer(this);
        e.endPoll->setInterval(FallbackPollMs);
        connect(e.endPoll, &QTimer::timeout, this, [this, id] { onEnded(id); });
        e.endPoll->start();
    }
}

void ToolProcess::onEnded(quint64 id)
{
    Entry *e = entry(id);
    if (!e || !e->run.running)
        return;
    // Learn how it ended without reaping it yet: while a close waits for its grace period, the
    // unreaped leader keeps the process group's id from being reused.
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(e->run.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0) {
        if (info.si_pid == 0)
            return; // still running
        if (info.si_code == CLD_EXITED)
            e->run.exitCode = info.si_status;
        else
            e->run.exitSignal = info.si_status;
    } else {
        e->reaped = true; // reaped by someone else; how it ended is unknown
    }
    e->run.running = false;
    e->stopWatching();
    if (!e->closePending())
        reap(*e);

    if (ToolConsole *c = e->console) {
        const bool clean = e->run.closing || (e->run.exitSignal == 0 && e->run.exitCode == 0);
        if (clean) {
            // As a console window closes with its program.
            c->hide();
            c->deleteLater();
            e->console.clear();
        } else if (e->run.exitSignal != 0) {
            c->setEnded(tr("Ended by signal %1 (%2)")
                            .arg(e->run.exitSignal)
                            .arg(QString::fromLocal8Bit(::strsignal(e->run.exitSignal))));
        } else {
            c->setEnded(tr("Ended with exit code %1").arg(e->run.exitCode));
        }
    }
    emit finished(id);
    forgetOldRuns();
}

void ToolProcess::reap(Entry &e)
{
    if (e.reaped)
        return;
    ::waitpid(static_cast<pid_t>(e.run.pid), nullptr, WNOHANG);
    e.reaped = true;
}

bool ToolProcess::closeRun(quint64 id)
{
    Entry *e = entry(id);
    if (!e || !e->run.running)
        return false;
    if (e->console)
        e->console->hide();
    if (e->closePending())
        return true;
    e->run.closing = true;
    // The tool leads its own session and group and cannot leave it; its helpers in the group get
    // the signal too.
    ::kill(-static_cast<pid_t>(e->run.pid), SIGTERM);
    e->killTimer = new QTimer(this);
    e->killTimer->setSingleShot(true);
    connect(e->killTimer, &QTimer::timeout, this, [this, id] { escalate(id); });
    e->killTimer->start(m_graceMs);
    return true;
}

void ToolProcess::escalate(quint64 id)
{
    Entry *e = entry(id);
    if (!e || !e->killTimer)
        return;
    e->killTimer->deleteLater();
    e->killTimer = nullptr;
    // The leader is not reaped yet, so the group id still names the tool's group.
    const pid_t group = -static_cast<pid_t>(e->run.pid);
    if (::kill(group, 0) == 0)
        ::kill(group, SIGKILL);
    if (!e->run.running)
        reap(*e);
}

int ToolProcess::closeProgram(const QString &program)
{
    if (program.isEmpty())
        return 0;
    int asked = 0;
    std::vector<quint64> ours;
    for (const auto &[id, e] : m_runs)
        if (e->run.running && e->run.program == program)
            ours.push_back(id);
    for (quint64 id : ours)
        asked += closeRun(id) ? 1 : 0;

    const QString exe = QFileInfo(program).canonicalFilePath();
    if (exe.isEmpty())
        return asked;
    for (const qint64 pid : ProcessTable::pidsOfExecutable(program)) {
        if (isUsOrAncestor(pid))
            continue;
        if (const auto r = runOfPid(pid)) {
            if (!r->closing && closeRun(r->id))
                ++asked;
            continue;
        }
        if (closeForeign(pid, exe))
            ++asked;
    }
    return asked;
}

bool ToolProcess::closeForeign(qint64 pid, const QString &exe)
{
    const int fd = pidfdOpen(static_cast<pid_t>(pid));
    if (fd < 0)
        return false; // gone
    // The pidfd pins the process: check once more that it is the program asked for, and one of
    // the user's own.
    auto f = std::make_unique<Foreign>();
    f->pidfd = fd;
    if (exeOf(pid) != exe || !isOurUsers(pid) || pidfdSignal(fd, SIGTERM) != 0)
        return false;
    Foreign *raw = f.get();
    QTimer::singleShot(m_graceMs, this, [this, raw] {
        pidfdSignal(raw->pidfd, SIGKILL); // fails harmlessly when it has ended
        m_foreign.remove_if([raw](const std::unique_ptr<Foreign> &p) { return p.get() == raw; });
    });
    m_foreign.push_back(std::move(f));
    return true;
}

std::optional<ToolProcess::Run> ToolProcess::run(quint64 id) const
{
    if (const Entry *e = entry(id))
        return e->run;
    return std::nullopt;
}

bool ToolProcess::isRunning(quint64 id) const
{
    const Entry *e = entry(id);
    return e && e->run.running;
}

QList<ToolProcess::Run> ToolProcess::runs(const QString &program) const
{
    QList<Run> out;
    for (const auto &[id, e] : m_runs)
        if (e->run.program == program)
            out.append(e->run);
    return out;
}

QList<qint64> ToolProcess::runningPids(const QString &program) const
{
    QList<qint64> out;
    for (const auto &[id, e] : m_runs)
        if (e->run.running && e->run.program == program)
            out.append(e->run.pid);
    return out;
}

std::optional<ToolProcess::Run> ToolProcess::runOfPid(qint64 pid) const
{
    for (const auto &[id, e] : m_runs)
        if (e->run.running && e->run.pid == pid)
            return e->run;
    return std::nullopt;
}

ToolConsole *ToolProcess::console(quint64 id)
{
    Entry *e = entry(id);
    if (!e)
        return nullptr;
    if (e->console || !e->run.running)
        return e->console;
    auto *c = new ToolConsole(e->run.program, e->run.logPath, e->run.pid);
    connect(c, &ToolConsole::closeRequested, this, [this, id] { onConsoleClosed(id); });
    e->console = c;
    return c;
}

ToolConsole *ToolProcess::consoleOf(const QString &program)
{
    for (auto it = m_runs.rbegin(); it != m_runs.rend(); ++it)
        if (it->second->run.running && it->second->run.program == program)
            return console(it->first);
    for (auto it = m_runs.rbegin(); it != m_runs.rend(); ++it)
        if (it->second->console && it->second->run.program == program)
            return it->second->console;
    return nullptr;
}

void ToolProcess::onConsoleClosed(quint64 id)
{
    Entry *e = entry(id);
    if (!e)
        return;
    // Closing a tool's console ends the tool, as with a console window.
    if (e->run.running) {
        closeRun(id);
    } else if (ToolConsole *c = e->console) {
        c->deleteLater();
        e->console.clear();
    }
}

void ToolProcess::forgetOldRuns()
{
    int ended = 0;
    for (const auto &[id, e] : m_runs)
        if (!e->run.running)
            ++ended;
    for (auto it = m_runs.begin(); it != m_runs.end() && ended > KeptEndedRuns;) {
        Entry &e = *it->second;
        const bool forgettable = !e.run.running && !e.closePending() && !(e.console && e.console->isVisible());
        if (!forgettable) {
            ++it;
            continue;
        }
        QFile::remove(e.run.logPath);
        it = m_runs.erase(it);
        --ended;
    }
}

void ToolProcess::trimLogs()
{
    bool anyRunning = false;
    for (const auto &[id, e] : m_runs) {
        if (!e->run.running)
            continue;
        anyRunning = true;
        if (QFileInfo(e->run.logPath).size() > MaxLogBytes) {
            // The tool appends, so it goes on writing at the new end.
            QFile::resize(e->run.logPath, 0);
        }
    }
    if (!anyRunning)
        m_housekeeping->stop();
}
