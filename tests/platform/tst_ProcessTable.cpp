#include "ProcessTable.h"
#include "TestSupport.h"

#include <QProcess>

TEST(ProcessTable, MatchesByExecutableNameWithoutCaseOrExe)
{
    TempHome home;
    const QString tool = TestTool::install(home.file(QStringLiteral("tools")), QStringLiteral("CISO.EXE"));
    QProcess p;
    p.setProgram(tool);
    p.setEnvironment(QProcess::systemEnvironment() << QStringLiteral("QUORVANE_TOOL_STAY_MS=-1"));
    p.start();
    ASSERT_TRUE(p.waitForStarted());

    bool ok = false;
    const QSet<QString> found = ProcessTable::running(
        {QStringLiteral("ciso.exe"), QStringLiteral("Ciso"), QStringLiteral("cisoplus.exe"), QStringLiteral("iso")}, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(found, (QSet<QString>{QStringLiteral("ciso.exe"), QStringLiteral("Ciso")}));
    EXPECT_EQ(ProcessTable::pidsOfExecutable(tool), QList<qint64>{p.processId()});

    p.terminate();
    ASSERT_TRUE(p.waitForFinished());
    EXPECT_FALSE(ProcessTable::isRunning(QStringLiteral("ciso")));
    EXPECT_TRUE(ProcessTable::pidsOfExecutable(tool).isEmpty());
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
    EXPECT_FALSE(ProcessTable::isRunning(QStringLiteral("usbhostfs_pc_l")));
    p.terminate();
    p.waitForFinished();
}

TEST(ProcessTable, Normalize)
{
    EXPECT_EQ(ProcessTable::normalize(QStringLiteral("/opt/x/NetHostFS.EXE")), QStringLiteral("nethostfs"));
    EXPECT_EQ(ProcessTable::normalize(QStringLiteral("usbhostfs_pc")), QStringLiteral("usbhostfs_pc"));
    EXPECT_EQ(ProcessTable::normalize(QStringLiteral("a.exe.exe")), QStringLiteral("a.exe"));
}
