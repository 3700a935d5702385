#pragma once

// Helpers for tests that start real tool processes (the recorder of tests/tools).

#include "TestSupport.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>

#include <csignal>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

// Whether this kernel tells a process's end through a pidfd (Linux 5.3 and later, unless a
// sandbox refuses the call). Tests of what the kernel's notice brings skip without it; the
// program then reads every match at every tick instead.
inline bool kernelTellsProcessEnds()
{
#ifdef SYS_pidfd_open
    const int fd = int(::syscall(SYS_pidfd_open, ::getpid(), 0));
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
#else
    return false;
#endif
}

// Sets environment variables for the tools a test starts (they inherit ours) and puts every
// one back when it goes.
class ScopedToolEnv
{
public:
    ~ScopedToolEnv()
    {
        for (const auto &[name, old] : m_old) {
            if (old.second)
                qputenv(name.constData(), old.first);
            else
                qunsetenv(name.constData());
        }
    }
    void set(const char *name, const QByteArray &value)
    {
        if (!m_old.count(name))
            m_old[name] = {qgetenv(name), qEnvironmentVariableIsSet(name)};
        qputenv(name, value);
    }

private:
    std::map<QByteArray, std::pair<QByteArray, bool>> m_old;
};

// Fields 5 and 6 of /proc/PID/stat: process group and session (0 when it cannot be read).
inline std::pair<qint64, qint64> groupAndSession(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {0, 0};
    const QByteArray stat = f.readAll();
    const QList<QByteArray> rest = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return {rest.value(2).toLongLong(), rest.value(3).toLongLong()};
}

// Whether `pid` is alive and not a zombie.
inline bool processAlive(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = f.readAll();
    const qsizetype at = stat.lastIndexOf(')') + 2;
    return at > 1 && at < stat.size() && stat.at(at) != 'Z' && stat.at(at) != 'X';
}

// Ends a process group a test left running and reaps its leader when it is our child.
inline void killGroup(qint64 pid)
{
    if (pid <= 0)
        return;
    ::kill(-static_cast<pid_t>(pid), SIGKILL);
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    ::waitpid(static_cast<pid_t>(pid), nullptr, 0);
}

// The runs of `tool` in a recorder log whose name is `name`.
inline std::vector<TestTool::Run> runsNamed(const QString &log, const QString &name)
{
    std::vector<TestTool::Run> out;
    for (const TestTool::Run &r : TestTool::readLog(log))
        if (r.name == name)
            out.push_back(r);
    return out;
}

// A temporary program folder for tests that start tools: the recorder logs to `log`, the
// tools' own logs go below the folder, and every process in `pids` still alive at the end is
// killed.
class ToolTestBase : public HomeTest
{
protected:
    void SetUp() override
    {
        log = home.file(QStringLiteral("tool.log"));
        env.set("QUORVANE_TOOL_LOG", log.toLocal8Bit());
        env.set("TMPDIR", home.path().toLocal8Bit());
    }
    void TearDown() override
    {
        for (qint64 pid : pids)
            if (processAlive(pid))
                killGroup(pid);
    }

    ScopedToolEnv env;
    QString log;
    QList<qint64> pids;
};

// A recorder copied under a tool's name, running until stopped.
class RunningTool
{
public:
    RunningTool(const QString &folder, const QString &name, const QStringList &args = {})
    {
        m_p.setProgram(TestTool::install(folder, name));
        m_p.setArguments(args);
        m_p.setEnvironment(QProcess::systemEnvironment() << QStringLiteral("QUORVANE_TOOL_STAY_MS=-1"));
        m_p.start();
        EXPECT_TRUE(m_p.waitForStarted());
    }
    ~RunningTool() { stop(); }
    void stop()
    {
        if (m_p.state() == QProcess::NotRunning)
            return;
        m_p.terminate();
        m_p.waitForFinished();
    }

private:
    QProcess m_p;
};
