/*
 * Tests the tool-window helpers against test programs installed in a temporary home.
 * CloseApplication closes processes by their full program path, FindToolWindow and WindowHandle
 * act on a tool's console widget, and cKillProcess ends only the tools started through
 * ToolProcess. Tools are started through the fixture's start, which checks for a nonzero id.
 * TestTool's log, read with readLog, lists each run with its pid and whether it was terminated.
 * The fixture waits on that log before acting and uses it to tell how a process ended. TearDown
 * requires that no error box was shown during the test.
 */
#include "Prompts.h"
#include "ToolProcess.h"
#include "ToolTestSupport.h"
#include "ToolWindows.h"
#include "cKillProcess.h"

#include <QProcess>
#include <QWidget>

namespace {

class ToolWindowsTest : public ToolTestBase
{
protected:
    void SetUp() override
    {
        ToolTestBase::SetUp();
        env.set("QUORVANE_TOOL_STAY_MS", "-1");
        ToolProcess::instance().setGracePeriod(300);
        Prompts::reset();
    }
    void TearDown() override
    {
        ToolTestBase::TearDown();
        EXPECT_TRUE(Prompts::shown().isEmpty()); // no error box
    }

    // Starts `program` through the program's registry.
    quint64 start(const QString &program, ToolProcess::Window window = ToolProcess::Window::Hidden)
    {
        // An id of 0 means the start failed. The run's pid is added to the fixture's pids list as
        // soon as the start returns.
        const quint64 id = ToolProcess::instance().start(program, {}, window);
        EXPECT_NE(id, 0u);
        pids.append(ToolProcess::instance().run(id)->pid);
        return id;
    }
    static bool ended(quint64 id)
    {
        return TestTool::waitFor([&] { return !ToolProcess::instance().isRunning(id); });
    }
    // Waits until the log holds exactly this many runs. Tests use this to know each started tool
    // is actually running before they act on it.
    bool recorded(int runs)
    {
        return TestTool::waitFor([&] { return int(TestTool::readLog(log).size()) == runs; });
    }
    // Returns the terminated flag of the first logged run with this pid. A pid that is not in the
    // log counts as not terminated.
    bool terminated(qint64 pid)
    {
        for (const TestTool::Run &r : TestTool::readLog(log))
            if (r.pid == pid)
                return r.terminated;
        return false;
    }
};

} // namespace

TEST_F(ToolWindowsTest, CloseApplicationClosesOnlyWhatRunsFromThatPath)
{
    const QString ciso = TestTool::install(home.file(QStringLiteral("tools")), QStringLiteral("ciso.exe"));
    const QString sameName = TestTool::install(home.file(QStringLiteral("other")), QStringLiteral("ciso.exe"));
    const quint64 ours = start(ciso);
    // Started from that path by someone else (a session before this one, say).
    QProcess earlier;
    earlier.start(ciso, {});
    // The same name in another folder: not ours to close.
    QProcess unrelated;
    unrelated.start(sameName, {});
    ASSERT_TRUE(earlier.waitForStarted() && unrelated.waitForStarted());
    ASSERT_TRUE(recorded(3));
    const qint64 earlierPid = earlier.processId();

    // CloseApplication returns 0 in every call here. An empty path, another file in the same
    // folder and the folder itself each match nothing, so both copies of the tool keep running.
    EXPECT_EQ(CloseApplication(QString()), 0);
    EXPECT_EQ(CloseApplication(home.file(QStringLiteral("tools/cisoplus.exe"))), 0);
    EXPECT_EQ(CloseApplication(home.file(QStringLiteral("tools"))), 0);
    EXPECT_TRUE(ToolProcess::instance().isRunning(ours));
    EXPECT_EQ(earlier.state(), QProcess::Running);

    // Closing by the exact path ends both the process started through ToolProcess and the one
    // QProcess started from that path. The file with the same name in another folder is left
    // running.
    EXPECT_EQ(CloseApplication(ciso), 0);
    EXPECT_TRUE(ended(ours));
    EXPECT_TRUE(TestTool::waitFor([&] { return earlier.state() == QProcess::NotRunning; }));
    EXPECT_TRUE(terminated(ToolProcess::instance().run(ours)->pid));
    EXPECT_TRUE(terminated(earlierPid));
    EXPECT_EQ(unrelated.state(), QProcess::Running);
    EXPECT_FALSE(terminated(unrelated.processId()));
    unrelated.terminate();
    unrelated.waitForFinished();
}

TEST_F(ToolWindowsTest, WindowHandleActsOnAToolsConsole)
{
    const QString program = TestTool::install(home.file(QStringLiteral("tools")), QStringLiteral("cisoplus.exe"));
    // Before the tool starts, and for an empty path, there is no console to find.
    EXPECT_EQ(FindToolWindow(program), nullptr);
    EXPECT_EQ(FindToolWindow(QString()), nullptr);
    const quint64 id = start(program); // hidden, as with "Hide CisoPlus"
    QWidget *console = FindToolWindow(program);
    ASSERT_NE(console, nullptr);
    // The console is a widget titled with the program's full path. A tool started Hidden has a
    // console that is not visible.
    EXPECT_EQ(console->windowTitle(), program);
    EXPECT_FALSE(console->isVisible());

    // Each action in turn; 6 and any other number do nothing.
    const struct
    {
        long action;
        bool visible;
        Qt::WindowStates state;
    } steps[] = {
        {WindowAction::Show, true, Qt::WindowNoState},       {WindowAction::Hide, false, Qt::WindowNoState},
        {WindowAction::Show, true, Qt::WindowNoState},       {WindowAction::Minimize, true, Qt::WindowMinimized},
        {WindowAction::Normal, true, Qt::WindowNoState},     {WindowAction::Maximize, true, Qt::WindowMaximized},
        {6, true, Qt::WindowMaximized},                      {-1, true, Qt::WindowMaximized},
        {WindowAction::Normal, true, Qt::WindowNoState},     {WindowAction::Hide, false, Qt::WindowNoState},
        {6, false, Qt::WindowNoState},
    };
    // Each step applies one action and then checks visibility and window state. Qt::WindowActive
    // is masked out so that focus does not affect the comparison.
    for (const auto &step : steps) {
        WindowHandle(console, step.action);
        EXPECT_EQ(console->isVisible(), step.visible) << step.action;
        EXPECT_EQ(console->windowState() & ~Qt::WindowActive, step.state) << step.action;
    }

    // No window, or one that is gone: nothing happens.
    WindowHandle(nullptr, WindowAction::Close);
    // The widget is deleted before the call, so the pointer names a window that no longer exists.
    // WindowHandle must ignore it, and the tool keeps running.
    QWidget *gone = new QWidget;
    delete gone;
    WindowHandle(gone, WindowAction::Show);
    EXPECT_TRUE(ToolProcess::instance().isRunning(id));

    // Closing the console closes the tool (once it runs: a signal before its start is not seen).
    ASSERT_TRUE(recorded(1));
    // Close on the console ends the tool by terminating it. Afterwards FindToolWindow no longer
    // finds a window for the path.
    WindowHandle(console, WindowAction::Close);
    EXPECT_TRUE(ended(id));
    EXPECT_TRUE(terminated(ToolProcess::instance().run(id)->pid));
    EXPECT_EQ(FindToolWindow(program), nullptr);
}

TEST_F(ToolWindowsTest, KillProcessEndsOnlyToolsWeStarted)
{
    const QString program = TestTool::install(home.file(QStringLiteral("tools")), QStringLiteral("nethostfs"));
    QProcess notOurs;
    notOurs.start(program, {});
    ASSERT_TRUE(notOurs.waitForStarted());
    const quint64 id = start(program);
    const qint32 pid = qint32(ToolProcess::instance().run(id)->pid);
    ASSERT_TRUE(recorded(2));

    // Version must be one line that names the class. PIDInUse and KillProcess accept only the pid
    // started through ToolProcess: the directly started process, the test process itself and pid 0
    // are all refused. After a kill the pid is no longer in use, and a second kill returns false.
    cKillProcess killer;
    EXPECT_TRUE(killer.Version().contains(QStringLiteral("cKillProcess")));
    EXPECT_FALSE(killer.Version().contains(QLatin1Char('\n')));
    EXPECT_TRUE(killer.PIDInUse(pid));
    EXPECT_FALSE(killer.PIDInUse(qint32(notOurs.processId())));
    EXPECT_FALSE(killer.KillProcess(qint32(notOurs.processId())));
    EXPECT_FALSE(killer.KillProcess(qint32(::getpid())));
    EXPECT_FALSE(killer.KillProcess(0));

    EXPECT_TRUE(killer.KillProcess(pid));
    EXPECT_TRUE(ended(id));
    EXPECT_FALSE(killer.PIDInUse(pid));
    EXPECT_FALSE(killer.KillProcess(pid));
    EXPECT_EQ(notOurs.state(), QProcess::Running);
    notOurs.terminate();
    notOurs.waitForFinished();
}
