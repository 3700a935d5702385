// The settings window's once-a-second tool check with real processes: status flags, the
// compressor window's flags, tray icons, and the boxes that switch the checks.
#include "Forms.h"
#include "ProcessStatus.h"
#include "ProgramIcons.h"
#include "Prompts.h"
#include "SharedForms.h"
#include "TestSupport.h"
#include "ToolTestSupport.h"
#include "ToolWatch.h"
#include "TrayIcons.h"
#include "frmOptions.h"
#include "frmOptions_monitor.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace {

class OptionsStatusTest : public HomeTest
{
protected:
    void SetUp() override
    {
        Forms::reset();
        registerSharedForms();
        Prompts::reset();
        // The windows the check reaches by name: the main window's folder list and the
        // compressor window's two flags.
        Forms::registerForm(QStringLiteral("frmMain"), [] {
            auto *w = new QWidget;
            auto *dir = new QObject(w);
            dir->setObjectName(QStringLiteral("Dir1"));
            dir->setProperty("Path", QStringLiteral("/srv/games"));
            return w;
        });
        Forms::registerForm(QStringLiteral("frmCiso"), [] {
            auto *w = new QWidget;
            for (const char *name : {"lblCheckCiso", "lblCheckCplus"})
                (new QLabel(QStringLiteral("Idle"), w))->setObjectName(QLatin1String(name));
            return w;
        });
        ASSERT_NE(Forms::get(QStringLiteral("frmMain")), nullptr);
        form = frmOptions::instance();
        monitor = OptionsMonitor::of(form);
        ASSERT_NE(monitor, nullptr);
        // The ticks made here are checked at once: walked in place (the threaded walks have tests
        // of their own).
        monitor->status().setThreaded(false);
        // Only this test's tools count, not those of test runs beside it.
        QDir().mkpath(tools());
        monitor->status().setScope(QFileInfo(tools()).canonicalFilePath());
    }
    void TearDown() override
    {
        for (int i = 1; i < kTrayInstanceCount; ++i)
            TrayIcons::global().remove(TrayInstance(i));
        Forms::reset();
    }
    QString tools() const { return home.file(QStringLiteral("tools")); }
    static QString text(const QLabel *l) { return l->text(); }
    static QColor colour(const QLabel *l) { return l->palette().color(l->foregroundRole()); }
    QLabel *cisoFlag(const char *name) const
    {
        return Forms::control<QLabel>(QStringLiteral("frmCiso"), QLatin1String(name));
    }
    void tickAllChecks(bool trays)
    {
        for (QCheckBox *box : {form->chkRunUSB, form->chkRunNET, form->chkRunCiso, form->chkRunCisoPlus})
            box->setChecked(true);
        for (QCheckBox *box : {form->chkUSBSystray, form->chkNETSystray, form->chkCisoTray, form->chkCisoPlusTray})
            box->setChecked(trays);
    }

    frmOptions *form = nullptr;
    OptionsMonitor *monitor = nullptr;
};

} // namespace

TEST_F(OptionsStatusTest, TickShowsTheToolsOnTheWindowAndInTheTray)
{
    TrayIcons &tray = TrayIcons::global();
    for (QLabel *l : {form->lblUSB_NET_ON[0], form->lblUSB_NET_ON[1], form->lblUSB_NET_ON[2], form->lblCiso_ON,
                      form->lblCPlus_ON})
        EXPECT_EQ(text(l), QStringLiteral("Idle"));
    ASSERT_NE(cisoFlag("lblCheckCiso"), nullptr);
    // A picture chosen for the USB host's icon goes into the tray.
    QPixmap usbPicture(16, 16);
    usbPicture.fill(Qt::blue);
    ProgramIcons::setPicture(2, usbPicture);

    RunningTool pc(tools(), QStringLiteral("usbhostfs_pc"));
    RunningTool ciso(tools(), QStringLiteral("ciso.exe"));
    tickAllChecks(true);
    // The window's own timer runs the check (once a second from the window's creation).
    ASSERT_TRUE(TestTool::waitFor([&] { return text(form->lblCiso_ON) == QLatin1String("ON"); }, 3000));

    EXPECT_EQ(text(form->lblUSB_NET_ON[0]), QStringLiteral("OFF"));
    EXPECT_EQ(colour(form->lblUSB_NET_ON[0]), QColor(255, 115, 115));
    EXPECT_EQ(text(form->lblUSB_NET_ON[1]), QStringLiteral("ON"));
    EXPECT_EQ(colour(form->lblUSB_NET_ON[1]), QColor(0, 255, 0));
    EXPECT_EQ(text(form->lblUSB_NET_ON[2]), QStringLiteral("OFF"));
    EXPECT_EQ(text(form->lblCPlus_ON), QStringLiteral("OFF"));
    EXPECT_EQ(text(cisoFlag("lblCheckCiso")), QStringLiteral("ON"));
    EXPECT_EQ(text(cisoFlag("lblCheckCplus")), QStringLiteral("OFF"));
    EXPECT_TRUE(tray.isShown(TrayInstance::UsbHost));
    EXPECT_EQ(tray.shownTip(TrayInstance::UsbHost), QStringLiteral("USBHostfs /srv/games"));
    EXPECT_EQ(tray.record(TrayInstance::UsbHost).icon.pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::blue));
    EXPECT_TRUE(tray.isShown(TrayInstance::Ciso));
    EXPECT_EQ(tray.shownTip(TrayInstance::Ciso), QStringLiteral("Ciso - Running Process"));
    EXPECT_FALSE(tray.isShown(TrayInstance::NetHost));
    EXPECT_FALSE(tray.isShown(TrayInstance::CisoPlus));

    // A new picture reaches the record at the next tick; the same picture gives the same icon.
    const qint64 shownIcon = tray.record(TrayInstance::UsbHost).icon.cacheKey();
    monitor->tmrAuto_Timer();
    EXPECT_EQ(tray.record(TrayInstance::UsbHost).icon.cacheKey(), shownIcon);
    QPixmap redPicture(16, 16);
    redPicture.fill(Qt::red);
    ProgramIcons::setPicture(2, redPicture);
    monitor->tmrAuto_Timer();
    EXPECT_EQ(tray.record(TrayInstance::UsbHost).icon.pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::red));

    // The tools end: OFF, and their icons go within one tick.
    pc.stop();
    ciso.stop();
    monitor->tmrAuto_Timer();
    EXPECT_EQ(text(form->lblUSB_NET_ON[1]), QStringLiteral("OFF"));
    EXPECT_EQ(text(form->lblCiso_ON), QStringLiteral("OFF"));
    EXPECT_EQ(text(cisoFlag("lblCheckCiso")), QStringLiteral("OFF"));
    EXPECT_FALSE(tray.isShown(TrayInstance::UsbHost));
    EXPECT_FALSE(tray.isShown(TrayInstance::Ciso));

    // Without the tray option a running tool shows ON and gets no icon.
    form->chkCisoPlusTray->setChecked(false);
    RunningTool plus(tools(), QStringLiteral("cisoplus"));
    monitor->tmrAuto_Timer();
    EXPECT_EQ(text(form->lblCPlus_ON), QStringLiteral("ON"));
    EXPECT_FALSE(tray.isShown(TrayInstance::CisoPlus));
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

TEST_F(OptionsStatusTest, ClearingACompressorCheckShowsIdle)
{
    ASSERT_NE(cisoFlag("lblCheckCiso"), nullptr);
    RunningTool ciso(tools(), QStringLiteral("ciso"));
    tickAllChecks(false);
    monitor->tmrAuto_Timer();
    ASSERT_EQ(text(form->lblCiso_ON), QStringLiteral("ON"));
    ASSERT_EQ(text(cisoFlag("lblCheckCiso")), QStringLiteral("ON"));
    ASSERT_EQ(text(form->lblUSB_NET_ON[0]), QStringLiteral("OFF"));

    // The compressor boxes: both flags of that tool read "Idle" in yellow at once.
    form->chkRunCiso->setChecked(false);
    for (QLabel *l : {form->lblCiso_ON, cisoFlag("lblCheckCiso")}) {
        EXPECT_EQ(text(l), QStringLiteral("Idle"));
        EXPECT_EQ(colour(l), QColor(255, 255, 0));
    }
    EXPECT_EQ(text(form->lblCPlus_ON), QStringLiteral("OFF"));
    form->chkRunCisoPlus->setChecked(false);
    EXPECT_EQ(text(form->lblCPlus_ON), QStringLiteral("Idle"));
    EXPECT_EQ(text(cisoFlag("lblCheckCplus")), QStringLiteral("Idle"));

    // The host boxes have no reaction: their flags keep the last result.
    form->chkRunUSB->setChecked(false);
    form->chkRunNET->setChecked(false);
    monitor->tmrAuto_Timer();
    EXPECT_EQ(text(form->lblUSB_NET_ON[0]), QStringLiteral("OFF"));
    EXPECT_EQ(text(form->lblUSB_NET_ON[2]), QStringLiteral("OFF"));
    EXPECT_EQ(text(form->lblCiso_ON), QStringLiteral("Idle"));

    // A compressor window loaded again gets the flags at the next tick.
    form->chkRunCiso->setChecked(true);
    Forms::unload(QStringLiteral("frmCiso"));
    ASSERT_EQ(text(cisoFlag("lblCheckCiso")), QStringLiteral("Idle"));
    monitor->tmrAuto_Timer();
    EXPECT_EQ(text(cisoFlag("lblCheckCiso")), QStringLiteral("ON"));
}

// Tools that end right after their boxes were cleared, before the next tick: the end the kernel
// tells is shown with the boxes as they stand (the host keeps its last result, the compressor
// stays "Idle").
TEST_F(OptionsStatusTest, AToolEndingRightAfterItsBoxWasClearedKeepsWhatTheBoxShows)
{
    if (!kernelTellsProcessEnds())
        GTEST_SKIP() << "this kernel tells no process's end through a pidfd";
    form->tmrAuto->stop(); // only the ticks made here and the one the ends bring
    RunningTool pc(tools(), QStringLiteral("usbhostfs_pc"));
    RunningTool ciso(tools(), QStringLiteral("ciso.exe"));
    tickAllChecks(false);
    monitor->tmrAuto_Timer();
    ASSERT_EQ(text(form->lblUSB_NET_ON[1]), QStringLiteral("ON"));
    ASSERT_EQ(text(form->lblCiso_ON), QStringLiteral("ON"));
    ASSERT_EQ(monitor->status().watchedCount(), 2);

    form->chkRunUSB->setChecked(false);
    form->chkRunCiso->setChecked(false);
    pc.stop();
    ciso.stop();
    // The walk of the tick the ends bring no longer watches them.
    ASSERT_TRUE(TestTool::waitFor([&] { return monitor->status().watchedCount() == 0; }, 5000));
    EXPECT_EQ(text(form->lblUSB_NET_ON[1]), QStringLiteral("ON"));
    EXPECT_EQ(text(form->lblCiso_ON), QStringLiteral("Idle"));
    EXPECT_EQ(text(cisoFlag("lblCheckCiso")), QStringLiteral("Idle"));
}

// As the program runs it: the program's timer, the walks on a thread of their own. The check ended
// while a walk is under way waits for the walk and leaves no thread behind.
TEST_F(OptionsStatusTest, TheCheckWalksOnAThreadOfItsOwnAndEndsDuringAWalk)
{
    ProcessStatus &status = monitor->status();
    std::atomic<bool> hold{false}, inWalk{false}, walkEnded{false};
    std::atomic<QThread *> walkedOn{nullptr};
    status.walker().setWalkHook([&] {
        walkedOn = QThread::currentThread();
        if (!hold)
            return;
        inWalk = true;
        while (!QThread::currentThread()->isInterruptionRequested())
            QThread::yieldCurrentThread();
        walkEnded = true;
    });
    ASSERT_NE(cisoFlag("lblCheckCiso"), nullptr);
    status.setThreaded(true);
    RunningTool ciso(tools(), QStringLiteral("ciso.exe"));
    tickAllChecks(false);
    ASSERT_TRUE(TestTool::waitFor([&] { return text(form->lblCiso_ON) == QLatin1String("ON"); }, 5000));
    EXPECT_EQ(text(cisoFlag("lblCheckCiso")), QStringLiteral("ON"));
    EXPECT_EQ(text(form->lblUSB_NET_ON[1]), QStringLiteral("OFF"));
    EXPECT_NE(walkedOn.load(), nullptr);
    EXPECT_NE(walkedOn.load(), QThread::currentThread());

    EXPECT_EQ(TestTool::threadsNamed(QStringLiteral("ProcessWalker")), 1);
    hold = true;
    monitor->tmrAuto_Timer();
    ASSERT_TRUE(TestTool::waitFor([&] { return inWalk.load(); }, 5000));
    // The settings window closed for good leaves the check walking; the check's end (the
    // program's) waits for the walk.
    QPointer<frmOptions> window = form;
    Forms::unload(QStringLiteral("frmOptions"));
    EXPECT_TRUE(window.isNull());
    EXPECT_FALSE(walkEnded.load());
    QPointer<ToolWatch> watch = ToolWatch::existing();
    ASSERT_FALSE(watch.isNull());
    Forms::unload(QStringLiteral("ToolWatch"));
    EXPECT_TRUE(watch.isNull());
    EXPECT_TRUE(walkEnded.load());
    QCoreApplication::processEvents();
    // Joined (the system thread itself goes a moment after the join).
    EXPECT_TRUE(TestTool::waitFor([&] { return TestTool::threadsNamed(QStringLiteral("ProcessWalker")) == 0; }, 5000));
}

// The tick with all four checks on, as the window runs it every second (the figure is printed;
// the bound only catches a tick gone badly wrong).
TEST_F(OptionsStatusTest, TickWithAllChecksOnIsCheap)
{
    RunningTool pc(tools(), QStringLiteral("usbhostfs_pc"));
    RunningTool ciso(tools(), QStringLiteral("ciso"));
    monitor->status().setScope(QString()); // every process of the system, as in use
    tickAllChecks(true);
    monitor->tmrAuto_Timer();
    constexpr int kTicks = 200;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kTicks; ++i)
        monitor->tmrAuto_Timer();
    const double perTickMs = double(clock.nsecsElapsed()) / kTicks / 1e6;
    RecordProperty("tick_us", int(perTickMs * 1000));
    std::printf("status tick, all four checks on: %.3f ms\n", perTickMs);
    EXPECT_EQ(text(form->lblCiso_ON), QStringLiteral("ON"));
    EXPECT_LT(perTickMs, 20.0);
}
