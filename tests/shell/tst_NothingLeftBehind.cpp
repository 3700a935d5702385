// Run by tests/shared/run_tray_xvfb.sh on a private X server with a notification area: the real
// program, started without a session bus, reaches its first paint and quits, and leaves nothing
// running. This test adopts orphans (a child subreaper), so a bus daemon or any other process the
// program left behind turns up as a child of ours; a stand-in for dbus-launch (the D-Bus library
// starts it to make a bus for the display) records whether a start was even tried.
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Processes whose parent is this test (orphans adopted), as "pid command".
QStringList adoptedChildren()
{
    QStringList out;
    const QString self = QString::number(::getpid());
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 2 || fields[1] != self.toLatin1() || fields[0] == "Z")
            continue;
        QFile cmd(QStringLiteral("/proc/%1/cmdline").arg(pid));
        cmd.open(QIODevice::ReadOnly);
        out << pid + QLatin1Char(' ') + QString::fromLocal8Bit(cmd.readAll().replace('\0', ' '));
    }
    return out;
}

} // namespace

TEST(NothingLeftBehind, WithoutASessionBusTheProgramStartsNoneAndLeavesNoProcess)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "run on an X server";
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    TempHome home;
    QTemporaryDir runtime, bin;
    const QString log = home.file(QStringLiteral("dbus-launch.log"));
    TestTool::install(bin.path(), QStringLiteral("dbus-launch"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("PATH"), bin.path() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("QUORVANE_TOOL_LOG"), log);
    env.insert(QStringLiteral("QUORVANE_STARTUP_PROBE"), QStringLiteral("quit"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(QUORVANE_PROGRAM), {});
    ASSERT_TRUE(program.waitForFinished(60000)) << "the program did not end";
    const QByteArray err = program.readAllStandardError();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(err.contains("quorvane-started ")) << err.toStdString();

    EXPECT_FALSE(QFile::exists(log)) << "a session bus was started for the display";
    const QStringList left = adoptedChildren();
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    for (const QString &p : left)
        ::kill(p.section(QLatin1Char(' '), 0, 0).toInt(), SIGKILL);
}
