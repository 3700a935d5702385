#include "ProcessStatus.h"
#include "ProcessTable.h"
#include "Prompts.h"
#include "TestSupport.h"
#include "ToolTestSupport.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QThread>

#include <atomic>

namespace {

ProcessCheckSettings allOn()
{
    ProcessCheckSettings s;
    s.checkUsb = s.checkNet = s.checkCiso = s.checkCisoPlus = true;
    s.usbTray = s.netTray = s.cisoTray = s.cisoPlusTray = true;
    return s;
}

class ProcessStatusTest : public HomeTest
{
protected:
    ProcessStatusTest()
    {
        Prompts::reset();
        ProcessQuerySucceeded(); // no failure reported by a test before
        status.setHooks({[](TrayInstance) { return QIcon(); }, [] { return QStringLiteral("/srv/games"); }});
        for (int i = 0; i < kWatchedToolCount; ++i)
            status.bindFlag(WatchedTool(i), &labels[i]);
        status.bindFlag(WatchedTool::Ciso, &compressorCiso);
        // Only this test's tools count, not those of test runs beside it.
        QDir().mkpath(tools());
        status.setScope(QFileInfo(tools()).canonicalFilePath());
    }
    QString tools() const { return home.file(QStringLiteral("tools")); }
    QString text(WatchedTool t) const { return labels[int(t)].text(); }

    TrayIcons tray;
    ProcessStatus status{nullptr, &tray};
    QLabel labels[kWatchedToolCount];
    QLabel compressorCiso; // frmCiso.lblCheckCiso
};

} // namespace

TEST_F(ProcessStatusTest, FlagsAndIconsFollowTheRunningTools)
{
    for (const QLabel &l : labels) {
        EXPECT_EQ(l.text(), QStringLiteral("Idle"));
        EXPECT_EQ(l.palette().color(l.foregroundRole()), QColor(255, 255, 0));
    }
    RunningTool pc(tools(), QStringLiteral("usbhostfs_pc"));
    RunningTool ciso(tools(), QStringLiteral("CISO.EXE"));
    status.tick(allOn());

    EXPECT_EQ(text(WatchedTool::UsbHostfs), QStringLiteral("OFF"));
    EXPECT_EQ(text(WatchedTool::UsbHostfsPc), QStringLiteral("ON"));
    EXPECT_EQ(text(WatchedTool::NetHostfs), QStringLiteral("OFF"));
    EXPECT_EQ(text(WatchedTool::Ciso), QStringLiteral("ON"));
    EXPECT_EQ(compressorCiso.text(), QStringLiteral("ON"));
    EXPECT_EQ(compressorCiso.palette().color(compressorCiso.foregroundRole()), QColor(0, 255, 0));
    EXPECT_EQ(text(WatchedTool::CisoPlus), QStringLiteral("OFF"));
    EXPECT_EQ(labels[int(WatchedTool::CisoPlus)].palette().color(QPalette::WindowText), QColor(255, 115, 115));
    EXPECT_EQ(tray.shownTip(TrayInstance::UsbHost), QStringLiteral("USBHostfs /srv/games"));
    EXPECT_EQ(tray.shownTip(TrayInstance::Ciso), QStringLiteral("Ciso - Running Process"));
    EXPECT_FALSE(tray.isShown(TrayInstance::NetHost));
    EXPECT_FALSE(tray.isShown(TrayInstance::CisoPlus));

    // Another window writes "ON" into a flag (the compressor queue); the next check rewrites it.
    pc.stop();
    ciso.stop();
    labels[int(WatchedTool::UsbHostfsPc)].setText(QStringLiteral("ON"));
    status.tick(allOn());
    for (const QLabel &l : labels)
        EXPECT_EQ(l.text(), QStringLiteral("OFF"));
    EXPECT_EQ(compressorCiso.text(), QStringLiteral("OFF"));
    EXPECT_FALSE(tray.isShown(TrayInstance::UsbHost));
    EXPECT_FALSE(tray.isShown(TrayInstance::Ciso));
}

TEST_F(ProcessStatusTest, ARunningToolIsLeftAloneUntilTheKernelTellsItsEnd)
{
    if (!kernelTellsProcessEnds())
        GTEST_SKIP() << "this kernel tells no process's end through a pidfd";
    QPixmap picture(16, 16);
    picture.fill(Qt::blue);
    const QIcon icon(picture);
    QString folder = QStringLiteral("/srv/games");
    status.setHooks({[&](TrayInstance) { return icon; }, [&] { return folder; }});
    QObject holder;
    int written = 0; // the tray records written: each add asks for the owner window
    tray.setOwner(TrayInstance::UsbHost, {[&] {
                                              ++written;
                                              return &holder;
                                          },
                                          {}});
    RunningTool pc(tools(), QStringLiteral("usbhostfs_pc"));
    status.tick(allOn());
    ASSERT_EQ(text(WatchedTool::UsbHostfsPc), QStringLiteral("ON"));
    ASSERT_EQ(written, 1);
    EXPECT_EQ(status.watchedCount(), 1);

    // Nothing changed: the running tool is not read again and the tray record is not rewritten.
    for (int i = 0; i < 3; ++i)
        status.tick(allOn());
    EXPECT_EQ(written, 1);
    EXPECT_EQ(text(WatchedTool::UsbHostfsPc), QStringLiteral("ON"));
    // A new served folder is a new tip: written at the next tick.
    folder = QStringLiteral("/srv/isos");
    status.tick(allOn());
    EXPECT_EQ(written, 2);
    EXPECT_EQ(tray.record(TrayInstance::UsbHost).tip, QStringLiteral("USBHostfs /srv/isos"));

    // The tool ends between two ticks: the kernel tells the event loop, which shows it at once,
    // without waiting for the next tick (none comes here).
    pc.stop();
    EXPECT_TRUE(TestTool::waitFor([&] { return text(WatchedTool::UsbHostfsPc) == QLatin1String("OFF"); }, 5000));
    EXPECT_FALSE(tray.isShown(TrayInstance::UsbHost));
    EXPECT_EQ(status.watchedCount(), 0);

    // A tool that ends just before a tick is gone at that tick, told or not.
    RunningTool again(tools(), QStringLiteral("usbhostfs_pc"));
    status.tick(allOn());
    ASSERT_EQ(text(WatchedTool::UsbHostfsPc), QStringLiteral("ON"));
    again.stop();
    status.tick(allOn());
    EXPECT_EQ(text(WatchedTool::UsbHostfsPc), QStringLiteral("OFF"));
}

// A compressor whose box was switched off after the last tick and that ends before the next one
// stays "Idle": the end the kernel tells is shown with the boxes as they stand.
TEST_F(ProcessStatusTest, AToolEndingAfterItsBoxWasSwitchedOffStaysIdle)
{
    if (!kernelTellsProcessEnds())
        GTEST_SKIP() << "this kernel tells no process's end through a pidfd";
    RunningTool ciso(tools(), QStringLiteral("ciso.exe"));
    status.tick(allOn());
    ASSERT_EQ(text(WatchedTool::Ciso), QStringLiteral("ON"));
    ASSERT_EQ(status.watchedCount(), 1);
    status.checkSwitched(WatchedTool::Ciso, false);
    ASSERT_EQ(text(WatchedTool::Ciso), QStringLiteral("Idle"));

    ciso.stop();
    // The walk of the tick the end brings no longer watches it.
    ASSERT_TRUE(TestTool::waitFor([&] { return status.watchedCount() == 0; }, 5000));
    EXPECT_EQ(text(WatchedTool::Ciso), QStringLiteral("Idle"));
    EXPECT_EQ(compressorCiso.text(), QStringLiteral("Idle"));
    EXPECT_EQ(status.flag(WatchedTool::Ciso), StatusFlag::Idle);
}

TEST_F(ProcessStatusTest, OnlyTheWholeExecutableNameCounts)
{
    // Names that merely end in the tool's name, or carry it as an argument or title, do not count.
    RunningTool a(tools(), QStringLiteral("myciso.exe"));
    RunningTool b(tools(), QStringLiteral("console"), {QStringLiteral("ciso.exe"), QStringLiteral("nethostfs")});
    RunningTool c(tools(), QStringLiteral("cisoplus.exe.bak"));
    status.tick(allOn());
    EXPECT_EQ(text(WatchedTool::Ciso), QStringLiteral("OFF"));
    EXPECT_EQ(text(WatchedTool::NetHostfs), QStringLiteral("OFF"));
    EXPECT_EQ(text(WatchedTool::CisoPlus), QStringLiteral("OFF"));
    // The same answers as the process table's own scan of the processes this test started.
    bool ok = false;
    const QString scope = QFileInfo(tools()).canonicalFilePath();
    EXPECT_TRUE(ProcessTable::running({QStringLiteral("ciso.exe"), QStringLiteral("nethostfs.exe")}, &ok, scope).isEmpty());
    EXPECT_TRUE(ok);
    EXPECT_EQ(ProcessTable::running({QStringLiteral("myciso"), QStringLiteral("console")}, &ok, scope).size(), 2);
}

TEST_F(ProcessStatusTest, TrayOptionDecidesAddingButAGoneToolAlwaysLosesItsIcon)
{
    ProcessCheckSettings s = allOn();
    s.cisoTray = false;
    RunningTool ciso(tools(), QStringLiteral("ciso"));
    // An icon the shell added stays while the tool runs, even with the option off.
    tray.add(TrayInstance::Ciso, QIcon(), QStringLiteral("added by the shell"));
    tray.add(TrayInstance::NetHost, QIcon(), QStringLiteral("NETHostfs /srv"));
    status.tick(s);
    EXPECT_TRUE(tray.isShown(TrayInstance::Ciso));
    EXPECT_EQ(tray.shownTip(TrayInstance::Ciso), QStringLiteral("added by the shell"));
    EXPECT_FALSE(tray.isShown(TrayInstance::NetHost)); // nethostfs is not running
    ciso.stop();
    status.tick(s);
    EXPECT_FALSE(tray.isShown(TrayInstance::Ciso));

    tray.remove(TrayInstance::Ciso);
    RunningTool again(tools(), QStringLiteral("ciso"));
    status.tick(s);
    EXPECT_FALSE(tray.isShown(TrayInstance::Ciso));
    EXPECT_EQ(text(WatchedTool::Ciso), QStringLiteral("ON")); // a process made since the last walk
}

TEST_F(ProcessStatusTest, SwitchingChecksOffAndNothingOn)
{
    RunningTool ciso(tools(), QStringLiteral("ciso.exe"));
    status.tick(allOn());
    ASSERT_EQ(text(WatchedTool::Ciso), QStringLiteral("ON"));

    QList<std::pair<WatchedTool, StatusFlag>> changes;
    QObject::connect(&status, &ProcessStatus::flagChanged,
                     [&](WatchedTool t, StatusFlag f) { changes.append({t, f}); });
    status.checkSwitched(WatchedTool::Ciso, false);
    EXPECT_EQ(text(WatchedTool::Ciso), QStringLiteral("Idle"));
    EXPECT_EQ(compressorCiso.text(), QStringLiteral("Idle"));
    EXPECT_EQ(compressorCiso.palette().color(QPalette::WindowText), QColor(255, 255, 0));
    EXPECT_EQ(changes, (QList<std::pair<WatchedTool, StatusFlag>>{{WatchedTool::Ciso, StatusFlag::Idle}}));
    // The host checks keep their last result when switched off.
    status.checkSwitched(WatchedTool::UsbHostfs, false);
    EXPECT_EQ(text(WatchedTool::UsbHostfs), QStringLiteral("OFF"));

    // With every check off the tick reads nothing: not even a broken process list is noticed.
    status.setProcRoot(home.file(QStringLiteral("no-proc")));
    status.tick(ProcessCheckSettings{});
    EXPECT_TRUE(Prompts::shown().isEmpty());
    EXPECT_EQ(text(WatchedTool::Ciso), QStringLiteral("Idle"));
}

namespace {
ProcessStatus *g_nested = nullptr;
int g_nestedTicks = 0;
} // namespace

TEST_F(ProcessStatusTest, AFailingProcessListIsReportedOnce)
{
    status.setProcRoot(home.file(QStringLiteral("no-proc")));
    // tmrAuto keeps firing while the error box is up: those ticks neither re-enter nor report.
    g_nested = &status;
    g_nestedTicks = 0;
    Prompts::setObserver([](const Prompts::Shown &) {
        ++g_nestedTicks;
        g_nested->tick(allOn());
    });
    for (int i = 0; i < 3; ++i)
        status.tick(allOn());
    Prompts::setObserver(nullptr);
    EXPECT_EQ(g_nestedTicks, 1);
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_TRUE(Prompts::shown().first().prompt.contains(QStringLiteral("Function: IsProcessRunning")));
    EXPECT_TRUE(Prompts::shown().first().prompt.contains(QStringLiteral("Module: Module 1")));
    EXPECT_EQ(text(WatchedTool::Ciso), QStringLiteral("OFF"));

    // Once the list can be read again, a new failure is reported again.
    status.setProcRoot(QStringLiteral("/proc"));
    status.tick(allOn());
    status.setProcRoot(home.file(QStringLiteral("no-proc")));
    status.tick(allOn());
    status.tick(allOn());
    EXPECT_EQ(Prompts::shown().size(), 2);
}


// As the settings window runs it: the walks on a thread of their own, their results shown as they
// come, and nothing handed to the window thread while nothing changes.
TEST_F(ProcessStatusTest, ThreadedWalksShowWhatChangedWithoutAnotherTick)
{
    std::atomic<QThread *> walkedOn{nullptr};
    status.walker().setWalkHook([&] { walkedOn = QThread::currentThread(); });
    status.walker().setInterval(20); // walks come sooner than once a second
    status.setThreaded(true);
    RunningTool ciso(tools(), QStringLiteral("ciso.exe"));
    ProcessCheckSettings cisoOnly;
    cisoOnly.checkCiso = cisoOnly.cisoTray = true;
    status.tick(cisoOnly);
    // No answer for these checks yet: nothing shows a value of its own.
    EXPECT_EQ(text(WatchedTool::Ciso), QStringLiteral("Idle"));
    ASSERT_TRUE(TestTool::waitFor([&] { return text(WatchedTool::Ciso) == QLatin1String("ON"); }));
    EXPECT_EQ(compressorCiso.text(), QStringLiteral("ON"));
    EXPECT_TRUE(tray.isShown(TrayInstance::Ciso));
    EXPECT_NE(walkedOn.load(), nullptr);
    EXPECT_NE(walkedOn.load(), QThread::currentThread());

    // Other checks switched on: the flags keep what they show until the walker answers them.
    status.tick(allOn());
    EXPECT_EQ(text(WatchedTool::Ciso), QStringLiteral("ON"));
    EXPECT_EQ(text(WatchedTool::NetHostfs), QStringLiteral("Idle"));
    ASSERT_TRUE(TestTool::waitFor([&] { return text(WatchedTool::NetHostfs) == QLatin1String("OFF"); }));
    EXPECT_EQ(text(WatchedTool::Ciso), QStringLiteral("ON"));

    // A steady machine: the walks go on, on their own timer, and hand nothing to the window
    // thread; the ticks only show what is held.
    const quint64 taken = status.resultsTaken();
    const quint64 walks = status.walker().walks();
    for (int i = 0; i < 5; ++i) {
        const quint64 before = status.walker().walks();
        ASSERT_TRUE(TestTool::waitFor([&] { return status.walker().walks() > before; }));
        status.tick(allOn());
    }
    status.watchedCount(); // made on the walker's thread after its last walk
    QCoreApplication::processEvents();
    EXPECT_GE(status.walker().walks(), walks + 5);
    EXPECT_EQ(status.resultsTaken(), taken);
    EXPECT_EQ(text(WatchedTool::Ciso), QStringLiteral("ON"));

    // A tool started shows as soon as a walk has seen it, without a tick.
    RunningTool net(tools(), QStringLiteral("nethostfs"));
    EXPECT_TRUE(TestTool::waitFor([&] { return text(WatchedTool::NetHostfs) == QLatin1String("ON"); }));
    EXPECT_TRUE(tray.isShown(TrayInstance::NetHost));
    EXPECT_EQ(status.resultsTaken(), taken + 1);

    // A tool that ends is shown by the kernel's notice alone.
    if (!kernelTellsProcessEnds())
        GTEST_SKIP() << "this kernel tells no process's end through a pidfd";
    EXPECT_EQ(status.watchedCount(), 2);
    ciso.stop();
    EXPECT_TRUE(TestTool::waitFor([&] { return text(WatchedTool::Ciso) == QLatin1String("OFF"); }));
    EXPECT_EQ(compressorCiso.text(), QStringLiteral("OFF"));
    EXPECT_FALSE(tray.isShown(TrayInstance::Ciso));
    EXPECT_EQ(text(WatchedTool::NetHostfs), QStringLiteral("ON"));
    EXPECT_EQ(status.watchedCount(), 1);

    // Back to walks in place: the thread is joined and the next tick answers at once.
    status.setThreaded(false);
    net.stop();
    status.tick(allOn());
    EXPECT_EQ(text(WatchedTool::NetHostfs), QStringLiteral("OFF"));
}

namespace {
// Counts the queued calls an object receives.
class QueuedCalls : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::MetaCall;
        return false;
    }
};
} // namespace

// The default: every check off. A tick then posts nothing anywhere and starts no thread.
TEST_F(ProcessStatusTest, ThreadedTicksWithEveryCheckOffWakeNothing)
{
    status.setThreaded(true);
    QueuedCalls calls;
    status.walker().installEventFilter(&calls);
    status.installEventFilter(&calls);
    for (int i = 0; i < 5; ++i) {
        status.tick(ProcessCheckSettings{});
        QCoreApplication::processEvents();
    }
    EXPECT_LE(calls.count, 1);
    EXPECT_EQ(status.walker().walks(), 0u);
    EXPECT_EQ(TestTool::threadsNamed(QStringLiteral("ProcessWalker")), 0);
    status.walker().removeEventFilter(&calls);
    status.removeEventFilter(&calls);
}

TEST_F(ProcessStatusTest, ThreadedAFailingProcessListIsReportedOnce)
{
    status.setProcRoot(home.file(QStringLiteral("no-proc")));
    status.walker().setInterval(20);
    status.setThreaded(true);
    for (int i = 0; i < 4; ++i) {
        const quint64 before = status.walker().walks();
        status.tick(allOn());
        ASSERT_TRUE(TestTool::waitFor([&] { return status.walker().walks() > before; }));
    }
    EXPECT_TRUE(TestTool::waitFor([&] { return !Prompts::shown().isEmpty(); }));
    status.watchedCount();
    QCoreApplication::processEvents();
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_TRUE(Prompts::shown().first().prompt.contains(QStringLiteral("Function: IsProcessRunning")));
    EXPECT_EQ(text(WatchedTool::Ciso), QStringLiteral("OFF"));
    EXPECT_EQ(status.resultsTaken(), 1u);
}

// Ending while a walk is under way waits for it, and leaves no thread behind.
TEST_F(ProcessStatusTest, ThreadedEndsWhileAWalkIsUnderWay)
{
    auto *walking = new ProcessStatus(nullptr, &tray);
    walking->setScope(QFileInfo(tools()).canonicalFilePath());
    std::atomic<bool> inWalk{false};
    std::atomic<bool> walkEnded{false};
    walking->walker().setWalkHook([&] {
        inWalk = true;
        // Held until the end asks the thread to stop.
        while (!QThread::currentThread()->isInterruptionRequested())
            QThread::yieldCurrentThread();
        walkEnded = true;
    });
    walking->setThreaded(true);
    walking->tick(allOn());
    ASSERT_TRUE(TestTool::waitFor([&] { return inWalk.load(); }));
    EXPECT_EQ(TestTool::threadsNamed(QStringLiteral("ProcessWalker")), 1);
    delete walking;
    EXPECT_TRUE(walkEnded.load());
    QCoreApplication::processEvents(); // the result of that walk has nobody to go to
    // Joined: the system thread itself goes a moment after the wait.
    EXPECT_TRUE(TestTool::waitFor([&] { return TestTool::threadsNamed(QStringLiteral("ProcessWalker")) == 0; }, 5000));
}

TEST(ProcessStatus, IsProcessRunningAndExclusiveTicks)
{
    // A name of this run alone: the same test may run from another build folder at this moment.
    TempHome home;
    const QString name = QStringLiteral("qv_test_tool_%1").arg(QCoreApplication::applicationPid());
    {
        RunningTool tool(home.file(QStringLiteral("t")), name.toUpper() + QStringLiteral(".Exe"));
        EXPECT_TRUE(IsProcessRunning(name + QStringLiteral(".exe")));
        EXPECT_FALSE(IsProcessRunning(name.mid(3) + QStringLiteral(".exe")));
    }
    EXPECT_FALSE(IsProcessRunning(name + QStringLiteral(".exe")));

    QCheckBox chkExecute, chkCSOPlusExecute;
    LinkExclusiveTicks(&chkExecute, &chkCSOPlusExecute);
    chkCSOPlusExecute.setChecked(true);
    chkExecute.setChecked(true);
    EXPECT_FALSE(chkCSOPlusExecute.isChecked());
    chkCSOPlusExecute.setChecked(true);
    EXPECT_FALSE(chkExecute.isChecked());
    chkCSOPlusExecute.setChecked(false); // clearing changes nothing else
    EXPECT_FALSE(chkExecute.isChecked());
}

TEST(ProcessWatch, FollowsExecsAndPidsThatWereKernelThreads)
{
    // A /proc of its own: pid 40 a kernel thread (no exe), pid 41 a shell, pid 42 a zombie ciso.
    TempHome home;
    const QString proc = home.file(QStringLiteral("proc"));
    auto process = [&](const QString &pid, const QString &exe, const QByteArray &argv0, const QByteArray &state) {
        QDir().mkpath(proc + QLatin1Char('/') + pid);
        QFile::remove(proc + QLatin1Char('/') + pid + QStringLiteral("/exe"));
        if (!exe.isEmpty())
            QFile::link(exe, proc + QLatin1Char('/') + pid + QStringLiteral("/exe"));
        home.write(QStringLiteral("proc/") + pid + QStringLiteral("/cmdline"), argv0 + '\0');
        home.write(QStringLiteral("proc/") + pid + QStringLiteral("/stat"), pid.toLatin1() + " (x) " + state + " 1 1");
    };
    process(QStringLiteral("40"), QString(), QByteArray(), "S");
    process(QStringLiteral("41"), QStringLiteral("/bin/bash"), "bash", "S");
    process(QStringLiteral("42"), QString(), "ciso", "Z"); // as the kernel shows one: no executable
    ProcessWatch watch;
    watch.setProcRoot(proc);
    const QStringList names{QStringLiteral("ciso.exe"), QStringLiteral("usbhostfs_pc.exe"), QStringLiteral("nethostfs")};
    QSet<QString> found;
    ASSERT_TRUE(watch.running(names, found));
    EXPECT_TRUE(found.isEmpty());

    // The shell execs the host server (started through a link named after it).
    process(QStringLiteral("41"), QStringLiteral("/opt/psplink/usbhostfs_pc-1.2"), "/usr/local/bin/usbhostfs_pc", "S");
    ASSERT_TRUE(watch.running(names, found));
    EXPECT_EQ(found, QSet<QString>{QStringLiteral("usbhostfs_pc.exe")});

    // A starting program that rewrites its argv[0] (Wine shows the Windows program's path) is
    // found once the new name is there, also when the first walk saw the loader's name.
    process(QStringLiteral("43"), QStringLiteral("/usr/lib/wine/wine64-preloader"), "wine64-preloader", "S");
    ASSERT_TRUE(watch.running(names, found));
    process(QStringLiteral("43"), QStringLiteral("/usr/lib/wine/wine64-preloader"), "C:\\psp\\ciso.exe", "S");
    ASSERT_TRUE(watch.running(names, found));
    EXPECT_TRUE(found.contains(QStringLiteral("ciso.exe")));
    QDir(proc + QStringLiteral("/43")).removeRecursively();

    // A long argv[0] (a deep Windows path) is read whole, however long the arguments after it.
    const QByteArray deep = "C:\\" + QByteArray("games\\").repeated(60) + "NetHostfs.exe";
    process(QStringLiteral("44"), QStringLiteral("/usr/lib/wine/wine64-preloader"),
            deep + QByteArray(1, '\0') + QByteArray(8000, 'a'), "S");
    ASSERT_TRUE(watch.running(names, found));
    EXPECT_TRUE(found.contains(QStringLiteral("nethostfs")));
    QDir(proc + QStringLiteral("/44")).removeRecursively();
    ASSERT_TRUE(watch.running(names, found));
    ASSERT_FALSE(found.contains(QStringLiteral("nethostfs")));

    // The kernel thread's pid now belongs to nethostfs: seen within the re-check round.
    process(QStringLiteral("40"), QStringLiteral("/opt/nethostfs"), "nethostfs", "S");
    int walks = 0;
    do {
        ASSERT_TRUE(watch.running(names, found));
    } while (!found.contains(QStringLiteral("nethostfs")) && ++walks < 20);
    EXPECT_LE(walks, 16);
}

TEST(ProcessWatch, ASettledWalkReadsOnlyWhatCanHaveChanged)
{
    // A /proc of its own with a loadavg whose last field is the pid given out last.
    TempHome home;
    const QString proc = home.file(QStringLiteral("proc"));
    auto process = [&](const QString &pid, const QString &exe, const QByteArray &argv0) {
        QDir().mkpath(proc + QLatin1Char('/') + pid);
        QFile::remove(proc + QLatin1Char('/') + pid + QStringLiteral("/exe"));
        QFile::link(exe, proc + QLatin1Char('/') + pid + QStringLiteral("/exe"));
        home.write(QStringLiteral("proc/") + pid + QStringLiteral("/cmdline"), argv0 + '\0');
        home.write(QStringLiteral("proc/") + pid + QStringLiteral("/stat"), pid.toLatin1() + " (x) S 1 1");
    };
    auto newest = [&](int pid) { home.write(QStringLiteral("proc/loadavg"), "0.10 0.20 0.30 1/90 " + QByteArray::number(pid) + "\n"); };
    process(QStringLiteral("41"), QStringLiteral("/bin/bash"), "bash");
    process(QStringLiteral("42"), QStringLiteral("/opt/ciso"), "ciso");
    newest(42); // round again, past 41
    ProcessWatch watch;
    watch.setProcRoot(proc);
    const QStringList names{QStringLiteral("ciso.exe"), QStringLiteral("nethostfs")};
    QSet<QString> found;
    for (int i = 0; i < 3; ++i) // seen, then settled
        ASSERT_TRUE(watch.running(names, found));
    EXPECT_EQ(found, QSet<QString>{QStringLiteral("ciso.exe")});

    // Nothing changed: no listing, no command line, and over a round each settled process's
    // executable is read once (the matching ciso, which no kernel watches here, on every walk).
    ProcessWatch::Reads round;
    for (int i = 0; i < 16; ++i) {
        ASSERT_TRUE(watch.running(names, found));
        round.links += watch.lastReads().links;
        round.commandLines += watch.lastReads().commandLines;
        round.listings += watch.lastReads().listings;
    }
    EXPECT_EQ(found, QSet<QString>{QStringLiteral("ciso.exe")});
    EXPECT_EQ(round.listings, 0);
    EXPECT_EQ(round.commandLines, 0);
    EXPECT_EQ(round.links, 16 + 1);

    // No pid given out since: /proc is not listed again (a folder that appeared unannounced is
    // not seen), until the newest pid moves.
    process(QStringLiteral("44"), QStringLiteral("/opt/nethostfs"), "nethostfs");
    ASSERT_TRUE(watch.running(names, found));
    EXPECT_FALSE(found.contains(QStringLiteral("nethostfs")));
    newest(44);
    ASSERT_TRUE(watch.running(names, found));
    EXPECT_TRUE(found.contains(QStringLiteral("nethostfs")));

    // A matching tool is read on every walk: one that execs away or ends is gone at once.
    process(QStringLiteral("42"), QStringLiteral("/bin/sleep"), "sleep");
    ASSERT_TRUE(watch.running(names, found));
    EXPECT_FALSE(found.contains(QStringLiteral("ciso.exe")));
    QDir(proc + QStringLiteral("/44")).removeRecursively();
    ASSERT_TRUE(watch.running(names, found));
    EXPECT_TRUE(found.isEmpty());

    // A settled process that execs in place (no new pid) is seen within the re-check round.
    process(QStringLiteral("41"), QStringLiteral("/opt/ciso"), "ciso");
    int walks = 0;
    do {
        ASSERT_TRUE(watch.running(names, found));
    } while (!found.contains(QStringLiteral("ciso.exe")) && ++walks < 20);
    EXPECT_LE(walks, 16);

    // A pid given out again since the last walk is a new process, read at once.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(watch.running(names, found));
    process(QStringLiteral("41"), QStringLiteral("/bin/bash"), "bash");
    newest(43); // below the last newest (44): the pids went round and gave 41 out again on the way
    ASSERT_TRUE(watch.running(names, found));
    EXPECT_FALSE(found.contains(QStringLiteral("ciso.exe")));
    // So is a settled process that matched nothing: its pid's new process is found on the walk
    // that follows, not a re-check round later.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(watch.running(names, found));
    process(QStringLiteral("41"), QStringLiteral("/opt/ciso"), "ciso");
    newest(42); // round again, past 41
    ASSERT_TRUE(watch.running(names, found));
    EXPECT_TRUE(found.contains(QStringLiteral("ciso.exe")));
}
