/*
 * Keeps tests away from the user's real folders and reads what the recorder tool leaves behind.
 * TempHome points QUORVANE_HOME, XDG_CONFIG_HOME and XDG_DATA_HOME at a QTemporaryDir while it
 * lives. Its initializer list saves each variable's old value, and whether it was set at all,
 * before the constructor body overwrites them; the destructor puts back exactly that state. The
 * TestTool functions install the recorder and parse its line log into Run records. They also count
 * this process's threads by name and poll a condition while pumping events. errorNumberOf turns an
 * AppException into its error number.
 */
#include "TestSupport.h"

#include "AppError.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

// Restores one variable to its earlier state. A variable that was not set before is removed rather
// than left set to an empty value.
void setEnv(const char *name, bool had, const QByteArray &old)
{
    if (had)
        qputenv(name, old);
    else
        qunsetenv(name);
}

} // namespace

TempHome::TempHome()
    : m_oldHome(qgetenv("QUORVANE_HOME"))
    , m_oldConfig(qgetenv("XDG_CONFIG_HOME"))
    , m_oldData(qgetenv("XDG_DATA_HOME"))
    , m_hadHome(qEnvironmentVariableIsSet("QUORVANE_HOME"))
    , m_hadConfig(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    , m_hadData(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
{
    // The XDG folders are created before the variables point at them, so the program never finds a
    // configured folder missing.
    QDir(m_dir.path()).mkpath(QStringLiteral("xdg/config"));
    QDir(m_dir.path()).mkpath(QStringLiteral("xdg/data"));
    qputenv("QUORVANE_HOME", m_dir.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", file(QStringLiteral("xdg/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", file(QStringLiteral("xdg/data")).toLocal8Bit());
}

TempHome::~TempHome()
{
    setEnv("QUORVANE_HOME", m_hadHome, m_oldHome);
    setEnv("XDG_CONFIG_HOME", m_hadConfig, m_oldConfig);
    setEnv("XDG_DATA_HOME", m_hadData, m_oldData);
}

QString TempHome::file(const QString &relative) const
{
    return QDir(m_dir.path()).filePath(relative);
}

QString TempHome::write(const QString &relative, const QByteArray &text) const
{
    const QString p = file(relative);
    // The parent folders are created first, so a nested relative path such as "a/b/c.ini" can be
    // written.
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    // A failed open only records a gtest failure; the path is still returned so the test can go
    // on.
    if (!f.open(QIODevice::WriteOnly))
        ADD_FAILURE() << "cannot write " << qPrintable(p);
    f.write(text);
    return p;
}

QByteArray TempHome::read(const QString &relative) const
{
    QFile f(file(relative));
    // A missing or unreadable file gives an empty array, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

namespace TestTool {

QString install(const QString &folder, const QString &name)
{
    QDir().mkpath(folder);
    const QString target = QDir(folder).filePath(name);
    // The old copy is removed first because QFile::copy does not overwrite an existing target.
    QFile::remove(target);
    if (!QFile::copy(QStringLiteral(QUORVANE_TESTTOOL), target))
        ADD_FAILURE() << "cannot copy the test tool to " << qPrintable(target);
    // Execute bits for owner, group and others are added to whatever permissions the copy ended up
    // with.
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeOwner
                                      | QFileDevice::ExeGroup | QFileDevice::ExeOther);
    return target;
}

std::vector<Run> readLog(const QString &logPath)
{
    std::vector<Run> runs;
    QFile f(logPath);
    if (!f.open(QIODevice::ReadOnly))
        return runs;
    // Example log: "@@ tool 42", "cwd=/tmp", "arg=-x", "@@ end", "@@ term 42" gives one Run named
    // tool, pid 42, with one argument, marked terminated.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    Run *cur = nullptr;
    for (const QString &line : lines) {
        // "@@ term " and "@@ end" must be tested before the general "@@ " header, or they would
        // start new runs.
        if (line.startsWith(QLatin1String("@@ term "))) {
            // 8 is the length of "@@ term ". Every run with that pid is marked, even one whose
            // block has already ended.
            const qint64 pid = line.mid(8).toLongLong();
            for (Run &r : runs)
                if (r.pid == pid)
                    r.terminated = true;
        } else if (line == QLatin1String("@@ end")) {
            cur = nullptr;
        } else if (line.startsWith(QLatin1String("@@ "))) {
            const QStringList parts = line.mid(3).split(QLatin1Char(' '));
            runs.push_back(Run{});
            // cur is taken again after each push_back, so a reallocation of the vector never
            // leaves it pointing at freed memory.
            cur = &runs.back();
            cur->name = parts.value(0);
            cur->pid = parts.value(1).toLongLong();
        } else if (cur && line.startsWith(QLatin1String("cwd="))) {
            cur->cwd = line.mid(4);
        } else if (cur && line.startsWith(QLatin1String("arg="))) {
            cur->args.append(line.mid(4));
        }
    }
    return runs;
}

int threadsNamed(const QString &name)
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    int count = 0;
    // Each entry under /proc/self/task is one thread; its comm file holds the name followed by a
    // newline, hence trimmed().
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && QString::fromUtf8(comm.readAll()).trimmed() == name)
            ++count;
    }
    return count;
}

bool waitFor(const std::function<bool()> &pred, int ms)
{
    QDeadlineTimer deadline(ms);
    // The predicate is tested before the deadline, so one that already holds returns true even
    // when ms is 0.
    while (!pred()) {
        if (deadline.hasExpired())
            return false;
        // Events are handled for up to 20 ms, then a 2 ms sleep keeps the loop from spinning when
        // no events arrive.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

} // namespace TestTool

long errorNumberOf(const std::function<void()> &action)
{
    // Only AppException is caught; any other exception passes through to the caller.
    try {
        action();
    } catch (const AppException &e) {
        return e.error().number;
    }
    return 0;
}
