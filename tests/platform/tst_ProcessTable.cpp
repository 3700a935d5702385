/*
 * Tests that the process table finds running programs by executable name, ignoring case and a
 * trailing ".exe", and also by argv[0] when that holds a Windows path under a loader. Each test
 * installs a helper tool into a temporary home and starts it, queries the table while it runs,
 * then ends it and checks that it is no longer found. The names carry this run's pid so that
 * matches come only from this run's tools. Normalization is checked on its own and against its
 * byte form.
 */
#include "ProcessTable.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

TEST(ProcessTable, MatchesByExecutableNameWithoutCaseOrExe)
{
    // Names of this run only, so tests running beside it with tools of their own do not count.
    const QString ciso = QStringLiteral("qvciso%1").arg(QCoreApplication::applicationPid());
    TempHome home;
    // The file name is upper case with ".EXE", so a match has to fold case and drop the extension.
    const QString tool = TestTool::install(home.file(QStringLiteral("tools")), ciso.toUpper() + QStringLiteral(".EXE"));
    QProcess p;
    p.setProgram(tool);
    p.setEnvironment(QProcess::systemEnvironment() << QStringLiteral("QUORVANE_TOOL_STAY_MS=-1"));
    p.start();
    ASSERT_TRUE(p.waitForStarted());

    bool ok = false;
    // Of the four names, only two are found: the exact one and the one with a different first
    // letter's case; "plus.exe" adds characters and mid(2) drops two, so neither names the tool.
    const QSet<QString> found = ProcessTable::running(
        {ciso + QStringLiteral(".exe"), QStringLiteral("Q") + ciso.mid(1), ciso + QStringLiteral("plus.exe"),
         ciso.mid(2)},
        &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(found, (QSet<QString>{ciso + QStringLiteral(".exe"), QStringLiteral("Q") + ciso.mid(1)}));
    // Lookup by full executable path gives exactly the one pid of the started tool.
    EXPECT_EQ(ProcessTable::pidsOfExecutable(tool), QList<qint64>{p.processId()});

    p.terminate();
    ASSERT_TRUE(p.waitForFinished());
    EXPECT_FALSE(ProcessTable::isRunning(ciso));
    EXPECT_TRUE(ProcessTable::pidsOfExecutable(tool).isEmpty());
}

TEST(ProcessTable, MatchesByArgv0AlsoInAWindowsPath)
{
    // A Windows tool under Wine: the executable is the loader, argv[0] the tool's Windows path.
    const QString name = QStringLiteral("qvplus%1").arg(QCoreApplication::applicationPid());
    TempHome home;
    const QString loader = TestTool::install(home.file(QStringLiteral("tools")), QStringLiteral("loader"));
    // For pid 1234 this is "C:\PSP Tools\QVPLUS1234.Exe", with a blank in the folder and an
    // extension in mixed case.
    const QByteArray argv0 = "C:\\PSP Tools\\" + name.toUpper().toLatin1() + ".Exe";
    char *argv[] = {const_cast<char *>(argv0.constData()), nullptr};
    QByteArray stay = "QUORVANE_TOOL_STAY_MS=-1";
    char *envp[] = {stay.data(), nullptr};
    pid_t pid = 0;
    // Spawned directly so that argv[0] differs from the loader's path.
    ASSERT_EQ(::posix_spawn(&pid, QFile::encodeName(loader).constData(), nullptr, nullptr, argv, envp), 0);

    // This is polled rather than checked once.
    EXPECT_TRUE(TestTool::waitFor([&] { return ProcessTable::isRunning(name + QStringLiteral(".exe")); }));
    EXPECT_TRUE(ProcessTable::isRunning(name));
    // The executable is still the loader, and it matches by its own path.
    EXPECT_EQ(ProcessTable::pidsOfExecutable(loader), QList<qint64>{pid});
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // The check runs after waitpid has reaped the child.
    EXPECT_FALSE(ProcessTable::isRunning(name));
}

TEST(ProcessTable, LongNamesAreNotCutLikeTheCommandName)
{
    TempHome home;
    const QString tool = TestTool::install(home.file(QStringLiteral("t")), QStringLiteral("usbhostfs_pc_long_name.exe"));
    QProcess p;
    p.setProgram(tool);
    p.setEnvironment(QProcess::systemEnvironment() << QStringLiteral("QUORVANE_TOOL_STAY_MS=-1"));
    p.start();
    ASSERT_TRUE(p.waitForStarted());
    EXPECT_TRUE(ProcessTable::isRunning(QStringLiteral("usbhostfs_pc_long_name")));
    // A prefix of the long name must not match.
    EXPECT_FALSE(ProcessTable::isRunning(QStringLiteral("usbhostfs_pc_l")));
    p.terminate();
    p.waitForFinished();
}

TEST(ProcessTable, Normalize)
{
    // The last part of the path is taken after "/" or "\", then lowercased, and one ".exe" is
    // dropped, so "a.exe.exe" gives "a.exe".
    EXPECT_EQ(ProcessTable::normalize(QStringLiteral("/opt/x/NetHostFS.EXE")), QStringLiteral("nethostfs"));
    EXPECT_EQ(ProcessTable::normalize(QStringLiteral("usbhostfs_pc")), QStringLiteral("usbhostfs_pc"));
    EXPECT_EQ(ProcessTable::normalize(QStringLiteral("a.exe.exe")), QStringLiteral("a.exe"));
    EXPECT_EQ(ProcessTable::normalize(QStringLiteral("C:\\PSP\\CisoPlus.exe")), QStringLiteral("cisoplus"));
    // A path's bytes as /proc gives them normalize the same, ASCII or not.
    for (const QString &path : {QStringLiteral("/opt/x/NetHostFS.EXE"), QStringLiteral("a.exe.exe"),
                                QStringLiteral("C:\\PSP\\CisoPlus.exe"), QStringLiteral("/opt/Ärger/ÜBER.EXE"),
                                QStringLiteral("/usr/bin/.exe"), QStringLiteral("/ciso.ex"), QStringLiteral("")})
        EXPECT_EQ(ProcessTable::normalizeBytes(path.toUtf8()), ProcessTable::normalize(path).toUtf8()) << qPrintable(path);
}
