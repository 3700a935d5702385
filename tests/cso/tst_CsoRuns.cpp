// The compressor with real tool processes: recorder copies named ciso and cisoplus that log their
// arguments and write the output file. Argument lists of every mode, hidden and shown starts,
// the status flags from the real process check, Cancel, and the queue.
#include "ButtonEx.h"
#include "CsoTestSupport.h"
#include "FileOpen.h"
#include "ToolConsole.h"
#include "ToolProcess.h"
#include "ToolWindows.h"
#include "ToolTestSupport.h"
#include "frmCiso.h"
#include "frmCisoMnu.h"
#include "ucUpDownBox.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTreeWidget>

namespace {

class CsoRuns : public CsoTest
{
protected:
    void SetUp() override
    {
        log = home.file(QStringLiteral("tool.log"));
        // Every recorder appends its invocation here; tests read it back with TestTool::readLog or
        // runsNamed, and some remove it first so only later runs count.
        env.set("QUORVANE_TOOL_LOG", log.toLocal8Bit());
        env.set("TMPDIR", home.path().toLocal8Bit());
        // Default write setting for compressions and decompressions; estimate runs override it.
        env.set("QUORVANE_TOOL_WRITE_ARG", "-1");
        tools = folder(QStringLiteral("tools"));
        ciso = TestTool::install(tools, QStringLiteral("ciso"));
        // Installed with a .exe name, so log entries and runsNamed filters for cisoplus use
        // "cisoplus.exe" while ciso's use plain "ciso".
        cisoplus = TestTool::install(tools, QStringLiteral("cisoplus.exe"));
        options()->label("lblCiso")->setText(ciso);
        options()->label("lblCisoPlus")->setText(cisoplus);
        // The check sees only this test's tools.
        options()->status->setScope(tools);
        // Shorter than the 2000 restored in TearDown, which keeps runs that ignore an end request
        // from holding a test long.
        ToolProcess::instance().setGracePeriod(300);
        games = folder(QStringLiteral("games"));
    }
    // Order matters: runs are closed, then the test waits until the registry lists no job for
    // either tool, and only then are foreign processes killed and the grace period restored; a
    // failed wait shows as a TearDown failure.
    void TearDown() override
    {
        // Jobs a test left running end here, and the registry learns it.
        for (CsoTool tool : {CsoTool::Ciso, CsoTool::CisoPlus})
            for (const CsoJob &j : CsoJobs::instance().running(tool))
                ToolProcess::instance().closeRun(j.run);
        for (CsoTool tool : {CsoTool::Ciso, CsoTool::CisoPlus})
            EXPECT_TRUE(TestTool::waitFor([tool] { return CsoJobs::instance().running(tool).isEmpty(); }));
        // Processes started outside the job registry (see the foreign ciso test), which closeRun
        // cannot reach.
        for (qint64 pid : foreign)
            killGroup(pid);
        ToolProcess::instance().setGracePeriod(2000);
    }
    frmCiso *w() { return frmCiso::get(); }
    // Writes games/<name> with the given bytes and returns its full path.
    QString game(const QString &name, const QByteArray &content = "image data")
    {
        return home.write(QStringLiteral("games/") + name, content);
    }
    // True once no job of this tool is registered as running; false if TestTool::waitFor gives up
    // first.
    bool waitIdle(CsoTool tool)
    {
        return TestTool::waitFor([tool] { return CsoJobs::instance().running(tool).isEmpty(); });
    }
    // A ciso compression of `iso` into `cso` started from the panel, with its process check and
    // hidden start ticked; returns once the tool has begun writing `cso`, after a pass of the
    // check.
    void startHiddenCompression(const QString &iso, const QString &cso)
    {
        options()->box("chkRunCiso")->setChecked(true);
        options()->box("chkHideCiso")->setChecked(true);
        w()->Text1->setText(iso);
        w()->ButtonEx3_Click(0);
        // A fatal assertion here only leaves this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test too.
        ASSERT_TRUE(TestTool::waitFor([&] { return QFile::exists(cso); }));
        options()->check();
    }
    // The wide window on a panel, its process check on and run once.
    void multi(int tool)
    {
        options()->box(tool == 0 ? "chkRunCiso" : "chkRunCisoPlus")->setChecked(true);
        // The check runs before the panel switch, so its status is already current when the panel
        // shows.
        options()->check();
        frmCisoMnu::get()->mnuCiso_Click(tool == 0 ? 0 : 2);
        w()->btn_Resize_Click(0);
        (tool == 0 ? w()->Text1 : w()->Text6)->setText(games);
    }
    void tickAll(QTreeWidget *list)
    {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            list->topLevelItem(i)->setCheckState(0, Qt::Checked);
    }
    // Runs a queue to its end, its ticks called at once.
    bool runQueue(int tool)
    {
        w()->ButtonEx_Multi_Click(tool);
        QTimer *t = tool == 0 ? w()->tmr_Auto_M_Ciso : w()->tmr_Auto_M_PCiso;
        if (tool == 0)
            w()->tmr_Auto_M_Ciso_Timer();
        else
            w()->tmr_Auto_M_PCiso_Timer();
        return TestTool::waitFor([t] { return !t->isActive(); }, 15000);
    }

    ScopedToolEnv env;
    QString log, tools, ciso, cisoplus, games;
    // Process ids TearDown kills with killGroup.
    QList<qint64> foreign;
};

} // namespace

TEST_F(CsoRuns, EveryModeStartsWithItsArgumentList)
{
    frmCiso *f = w();
    const QString iso = game(QStringLiteral("Game.iso"));
    const QString cso = QDir(games).filePath(QStringLiteral("Game.cso"));
    // Ciso level 4 becomes the first argument of the ciso compression row.
    f->ucUpDownBox1->setValue(4);
    for (const char *box : {"chkOpt", "chkMT", "chkl", "chkT", "chkExt"})
        f->findChild<QCheckBox *>(QLatin1String(box))->setChecked(true);
    // Level 3 gives -l3 to cisoplus compression; the estimate row instead gets -q9 from the
    // untouched quality.
    f->ucUpDownBox3->setValue(3);
    f->txtT->setText(QStringLiteral("50"));
    // A quote in the extensions reaches the list verbatim and is not escaped in the text.
    f->txtExt->setText(QStringLiteral(".a\"b"));
    // Only ciso starts hidden, so the cisoplus rows expect a shown window.
    options()->box("chkHideCiso")->setChecked(true);
    QSignalSpy started(&CsoJobs::instance(), &CsoJobs::jobStarted);

    struct Case
    {
        int execute;       // ButtonEx3 index
        int mode;          // Option1 index
        QString source, destination;
        QStringList args;
        QString text;      // the designed argument string
        bool hidden;
    };
    const QString ext = QStringLiteral("-ext.a\"b");
    // Execute 0 is the ciso button, 6 the cisoplus one; modes 0 and 1 are ciso compress and
    // decompress, 4, 5 and 6 cisoplus compress, decompress and estimate. These paths are absolute,
    // so list and text name them alike.
    const Case cases[] = {
        {0, 0, iso, cso, {QStringLiteral("4"), iso, cso}, QStringLiteral("4 \"%1\" \"%2\"").arg(iso, cso), true},
        {0, 1, cso, iso, {QStringLiteral("0"), cso, iso}, QStringLiteral("0 \"%1\" \"%2\"").arg(cso, iso), true},
        {6, 4, iso, cso,
         {QStringLiteral("-com"), QStringLiteral("-opt"), QStringLiteral("-MT"), QStringLiteral("-l3"), QStringLiteral("-t50"), ext, iso, cso},
         QStringLiteral("-com -opt -MT -l3 -t50 %1 \"%2\" \"%3\"").arg(ext, iso, cso), false},
        {6, 5, cso, iso, {QStringLiteral("-dec"), cso, iso}, QStringLiteral("-dec \"%1\" \"%2\"").arg(cso, iso), false},
        {6, 6, iso, cso,
         {QStringLiteral("-est"), QStringLiteral("-opt"), QStringLiteral("-MT"), QStringLiteral("-q9"), QStringLiteral("-t50"), ext, iso},
         QStringLiteral("-est -opt -MT -q9 -t50 %1 \"%2\"").arg(ext, iso), false},
    };
    for (const Case &c : cases) {
        const bool plus = c.execute == 6;
        // An estimate names only the source, which the recorder must not write.
        env.set("QUORVANE_TOOL_WRITE_ARG", c.mode == 6 ? "0" : "-1");
        // Clearing log and destination first means one logged run and an existing file can only
        // come from this row.
        QFile::remove(log);
        QFile::remove(c.destination);
        (plus ? f->Text6 : f->Text1)->setText(c.source);
        f->Option1(c.mode)->setChecked(true);
        (plus ? f->Text5 : f->Text2)->setText(c.destination);
        f->ButtonEx3_Click(c.execute);
        ASSERT_TRUE(waitIdle(plus ? CsoTool::CisoPlus : CsoTool::Ciso));
        const auto runs = TestTool::readLog(log);
        ASSERT_EQ(runs.size(), 1u) << qPrintable(c.text);
        EXPECT_EQ(runs[0].name, plus ? QStringLiteral("cisoplus.exe") : QStringLiteral("ciso"));
        EXPECT_EQ(runs[0].args, c.args);
        // The newest jobStarted signal carries this row's run id, used to look up what ToolProcess
        // recorded for it.
        const auto run = ToolProcess::instance().run(started.last().at(0).toULongLong());
        ASSERT_TRUE(run);
        // The recorded command line is the tool path, a space, then the designed argument string.
        EXPECT_EQ(run->commandLine, (plus ? cisoplus : ciso) + QLatin1Char(' ') + c.text);
        EXPECT_EQ(run->window == ToolProcess::Window::Hidden, c.hidden) << qPrintable(c.text);
        // Estimates write nothing, so only the other modes must leave a destination.
        if (c.mode != 6) {
            EXPECT_TRUE(QFile::exists(c.destination)) << qPrintable(c.text);
        }
    }
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

TEST_F(CsoRuns, FlagsFollowTheProcessAndCancelDeletesOnlyWhatTheJobWrote)
{
    frmCiso *f = w();
    // With this setting the recorder keeps running, so the job is still live when the flags are
    // read and Cancel pressed.
    env.set("QUORVANE_TOOL_STAY_MS", "-1");
    const QString iso = game(QStringLiteral("Game.iso"));
    const QString cso = QDir(games).filePath(QStringLiteral("Game.cso"));
    ASSERT_NO_FATAL_FAILURE(startHiddenCompression(iso, cso));
    // The check found the running ciso: "ON" in pure green, Cancel enabled, and Show offered
    // because the start was hidden.
    EXPECT_EQ(f->lblCheckCiso->text(), QStringLiteral("ON"));
    EXPECT_EQ(f->lblCheckCiso->palette().color(f->lblCheckCiso->foregroundRole()), QColor(0, 255, 0));
    EXPECT_TRUE(f->ButtonEx6->Enabled());
    EXPECT_EQ(f->ButtonEx7->Caption(), QStringLiteral("&Show"));
    f->ButtonEx7_Click();
    // Show finds the tool's own window by its path; a second click hides it again.
    ASSERT_TRUE(FindToolWindow(ciso));
    EXPECT_TRUE(FindToolWindow(ciso)->isVisible());
    f->ButtonEx7_Click();
    EXPECT_FALSE(FindToolWindow(ciso)->isVisible());

    // Cancel: the job's own output goes once its process has ended; the flag turns "OFF".
    f->ButtonEx6_Click();
    ASSERT_TRUE(waitIdle(CsoTool::Ciso));
    EXPECT_FALSE(QFile::exists(cso));
    EXPECT_TRUE(QFile::exists(iso));
    options()->check();
    EXPECT_EQ(f->lblCheckCiso->text(), QStringLiteral("OFF"));
    EXPECT_FALSE(f->ButtonEx6->Enabled());
    EXPECT_EQ(f->ButtonEx7->Caption(), QStringLiteral("???"));

    // An output that was there before the job is the user's: Cancel leaves it.
    home.write(QStringLiteral("games/Game.cso"), "the user's own image");
    f->Text1->setText(iso);
    f->ButtonEx3_Click(0);
    // The destination already exists, so the wait is for the job to be registered instead of for
    // the file.
    ASSERT_TRUE(TestTool::waitFor([] { return !CsoJobs::instance().running(CsoTool::Ciso).isEmpty(); }));
    f->ButtonEx6_Click();
    ASSERT_TRUE(waitIdle(CsoTool::Ciso));
    // The file that was there before the job survives its Cancel.
    EXPECT_TRUE(QFile::exists(cso));

    // An estimate writes nothing, so its Cancel deletes nothing, whatever the destination box says.
    env.set("QUORVANE_TOOL_WRITE_ARG", "0");
    const QString mine = game(QStringLiteral("Mine.cso"), "keep me");
    f->Text6->setText(iso);
    f->Option1(6)->setChecked(true);
    f->Text5->setText(mine);
    f->ButtonEx3_Click(6);
    ASSERT_TRUE(TestTool::waitFor([] { return !CsoJobs::instance().running(CsoTool::CisoPlus).isEmpty(); }));
    // ButtonEx5 cancels the cisoplus job started by ButtonEx3 index 6.
    f->ButtonEx5_Click();
    ASSERT_TRUE(waitIdle(CsoTool::CisoPlus));
    // Content is compared, not just existence, so any write by the estimate would show too.
    EXPECT_EQ(home.read(QStringLiteral("games/Mine.cso")), QByteArray("keep me"));
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

// The configured tool is a wrapper: a script that starts the real compressor under a name the
// process check does not watch, so the status label stays "OFF". Cancel and Show/Hide follow the
// job the window started.
TEST_F(CsoRuns, AWrappedToolOffersCancelAndShowHideForItsJob)
{
    frmCiso *f = w();
    env.set("QUORVANE_TOOL_STAY_MS", "-1");
    // The real recorder sits in another folder under another name, outside the check's scope, so
    // only the window's own job record ties it to the panel.
    const QString real = TestTool::install(folder(QStringLiteral("wrapped")), QStringLiteral("squeeze"));
    // A shell script that runs the recorder with all its arguments passed on unchanged through
    // "$@".
    const QString wrapper = home.write(QStringLiteral("tools/ciso-wrapper"),
                                       QByteArray("#!/bin/sh\n\"") + real.toLocal8Bit() + "\" \"$@\"\n");
    // The script needs the owner execute bit to be started at all.
    ASSERT_TRUE(QFile::setPermissions(wrapper, QFile::permissions(wrapper) | QFile::ExeOwner));
    options()->label("lblCiso")->setText(wrapper);
    const QString iso = game(QStringLiteral("Game.iso"));
    const QString cso = QDir(games).filePath(QStringLiteral("Game.cso"));
    ASSERT_NO_FATAL_FAILURE(startHiddenCompression(iso, cso));
    // The check does not see the wrapped process, yet Cancel and Show are offered from the job the
    // window started.
    EXPECT_EQ(f->lblCheckCiso->text(), QStringLiteral("OFF"));
    EXPECT_TRUE(f->ButtonEx6->Enabled());
    EXPECT_TRUE(f->ButtonEx7->Enabled());
    EXPECT_EQ(f->ButtonEx7->Caption(), QStringLiteral("&Show"));
    // Run id of the job, used to reach the console ToolProcess keeps for it.
    const quint64 run = CsoJobs::instance().running(CsoTool::Ciso).first().run;
    f->ButtonEx7_Click();
    ASSERT_TRUE(ToolProcess::instance().console(run));
    EXPECT_TRUE(ToolProcess::instance().console(run)->isVisible());
    EXPECT_EQ(f->ButtonEx7->Caption(), QStringLiteral("&Hide"));
    // Another pass of the check keeps what the user chose.
    options()->check();
    EXPECT_EQ(f->ButtonEx7->Caption(), QStringLiteral("&Hide"));

    f->ButtonEx6_Click();
    ASSERT_TRUE(waitIdle(CsoTool::Ciso));
    EXPECT_FALSE(QFile::exists(cso));
    EXPECT_FALSE(f->ButtonEx6->Enabled());
    EXPECT_FALSE(f->ButtonEx7->Enabled());
    EXPECT_EQ(f->ButtonEx7->Caption(), QStringLiteral("???"));
    options()->check();
    EXPECT_FALSE(f->ButtonEx6->Enabled());
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

TEST_F(CsoRuns, CancelDeletesOnlyAfterTheToolHasEnded)
{
    frmCiso *f = w();
    env.set("QUORVANE_TOOL_STAY_MS", "-1");
    // The recorder ignores the request to end, so a deletion done on the request alone would show.
    env.set("QUORVANE_TOOL_IGNORE_TERM", "1");
    const QString iso = game(QStringLiteral("Slow.iso"));
    const QString cso = QDir(games).filePath(QStringLiteral("Slow.cso"));
    f->Text1->setText(iso);
    f->ButtonEx3_Click(0);
    ASSERT_TRUE(TestTool::waitFor([&] { return QFile::exists(cso); }));
    const CsoJob job = CsoJobs::instance().running(CsoTool::Ciso).first();
    // Process id kept for the processAlive checks after Cancel.
    const qint64 pid = ToolProcess::instance().run(job.run)->pid;

    bool goneAtDeletion = false;
    // At jobEnded for this run, records whether the process was already gone; passing f as context
    // ties the connection to the window's lifetime.
    QObject::connect(&CsoJobs::instance(), &CsoJobs::jobEnded, f, [&](quint64 run) {
        if (run == job.run)
            goneAtDeletion = !processAlive(pid);
    });
    f->ButtonEx6_Click();
    // The tool shrugs off the request: its file stays while it runs.
    EXPECT_TRUE(processAlive(pid));
    EXPECT_TRUE(QFile::exists(cso));
    ASSERT_TRUE(waitIdle(CsoTool::Ciso));
    EXPECT_TRUE(goneAtDeletion);
    EXPECT_FALSE(QFile::exists(cso));
}

TEST_F(CsoRuns, TheQueueRunsRowsOneAfterAnother)
{
    for (const char *name : {"A.iso", "B.ISO", "C.iso"})
        game(QLatin1String(name));
    // Runs last long enough that two overlapping jobs would be caught by the counter below.
    env.set("QUORVANE_TOOL_STAY_MS", "150");
    multi(0);
    w()->CSO_FileInst(games);
    tickAll(w()->lstView_CSO);

    // Highest count of running ciso jobs seen at any start; 1 means the queue never ran two at
    // once.
    int most = 0;
    QElapsedTimer clock;
    clock.start();
    // Elapsed times of each start and each end, compared pairwise below.
    QList<qint64> ends, starts;
    QObject::connect(&CsoJobs::instance(), &CsoJobs::jobStarted, w(), [&] {
        most = std::max(most, int(CsoJobs::instance().running(CsoTool::Ciso).size()));
        starts << clock.elapsed();
    });
    QObject::connect(&CsoJobs::instance(), &CsoJobs::jobEnded, w(), [&] { ends << clock.elapsed(); });
    ASSERT_TRUE(runQueue(0));

    EXPECT_EQ(most, 1);
    const auto runs = TestTool::readLog(log);
    ASSERT_EQ(runs.size(), 3u);
    QStringList sources;
    for (const auto &r : runs)
        sources << QFileInfo(r.args.value(1)).fileName();
    EXPECT_EQ(sources, (QStringList{QStringLiteral("A.iso"), QStringLiteral("B.ISO"), QStringLiteral("C.iso")}));
    // Each output gets a lower-case .cso, B.ISO included.
    for (const char *out : {"A.cso", "B.cso", "C.cso"})
        EXPECT_TRUE(QFile::exists(QDir(games).filePath(QLatin1String(out)))) << out;
    // The next row starts within one tick of the previous job's end.
    ASSERT_EQ(starts.size(), 3);
    // Only the first two ends pair with a later start.
    ASSERT_GE(ends.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_LT(starts[i + 1] - ends[i], frmCiso::QueueIntervalMs) << i;
        // The measured gaps are stored as test properties in the gtest report.
        RecordProperty("gap_ms_" + std::to_string(i), int(starts[i + 1] - ends[i]));
    }
    // The end lists the folder again, every row unticked; the buttons are back.
    EXPECT_EQ(w()->lstView_CSO->topLevelItemCount(), 3);
    EXPECT_EQ(w()->lstView_CSO->topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(w()->lstView_CSO->isEnabled());
    EXPECT_TRUE(w()->ButtonEx_Multi(0)->Enabled());
    // The folder field still names the queued folder after the relisting.
    EXPECT_EQ(w()->CisoFolder, games);
}

TEST_F(CsoRuns, OtherProcessesNeitherBlockNorDoubleTheQueue)
{
    // An unrelated "ciso" runs all along: the check says "ON", the queue goes on all the same.
    QProcess other;
    // Installed as ciso.exe in the tools folder, inside the check's scope, and started outside the
    // job registry.
    other.setProgram(TestTool::install(tools, QStringLiteral("ciso.exe")));
    other.setEnvironment(QProcess::systemEnvironment() << QStringLiteral("QUORVANE_TOOL_STAY_MS=-1")
                                                        << QStringLiteral("QUORVANE_TOOL_LOG="));
    other.start();
    ASSERT_TRUE(other.waitForStarted());
    // Recorded so TearDown kills it even if an assertion ends the test early.
    foreign << other.processId();
    for (const char *name : {"A.iso", "B.iso"})
        game(QLatin1String(name));
    multi(0);
    EXPECT_EQ(w()->lblCheckCiso->text(), QStringLiteral("ON"));
    w()->CSO_FileInst(games);
    tickAll(w()->lstView_CSO);
    ASSERT_TRUE(runQueue(0));
    // Only the queue's two runs are logged under "ciso": the foreign process neither blocked the
    // queue nor took a row.
    EXPECT_EQ(runsNamed(log, QStringLiteral("ciso")).size(), 2u);
    other.kill();
    other.waitForFinished();

    // A tool under another name is never seen by the check ("OFF" throughout): still one job
    // at a time.
    QFile::remove(log);
    // A tool name the check does not match, so its status stays "OFF" while jobs run.
    options()->label("lblCiso")->setText(TestTool::install(tools, QStringLiteral("ciso-1.2")));
    env.set("QUORVANE_TOOL_STAY_MS", "200");
    options()->check();
    w()->CSO_FileInst(games);
    tickAll(w()->lstView_CSO);
    int most = 0;
    QObject::connect(&CsoJobs::instance(), &CsoJobs::jobStarted, w(), [&] {
        // A check pass at each start must not let a second job begin while one is running.
        options()->check();
        most = std::max(most, int(CsoJobs::instance().running(CsoTool::Ciso).size()));
    });
    ASSERT_TRUE(runQueue(0));
    EXPECT_EQ(most, 1);
    EXPECT_EQ(runsNamed(log, QStringLiteral("ciso-1.2")).size(), 2u);
}

TEST_F(CsoRuns, AToolThatCannotStartStopsTheQueueWithOneMessage)
{
    for (const char *name : {"A.iso", "B.iso"})
        game(QLatin1String(name));
    multi(0);
    // The path names no file, so the first start of the queue fails.
    options()->label("lblCiso")->setText(home.file(QStringLiteral("tools/missing/ciso")));
    w()->CSO_FileInst(games);
    tickAll(w()->lstView_CSO);
    w()->ButtonEx_Multi_Click(0);
    // Three ticks called directly: after the first failure the queue stops, so the later ticks
    // must add no prompt.
    for (int i = 0; i < 3; ++i)
        w()->tmr_Auto_M_Ciso_Timer();
    EXPECT_FALSE(w()->tmr_Auto_M_Ciso->isActive());
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_TRUE(Prompts::shown().first().prompt.contains(QStringLiteral("Number: 53")));
    // The rows stay ticked for another run, the buttons are back.
    EXPECT_EQ(w()->lstView_CSO->topLevelItemCount(), 2);
    EXPECT_EQ(w()->lstView_CSO->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_TRUE(w()->ButtonEx_Multi(0)->Enabled());
    EXPECT_TRUE(w()->lstView_CSO->isEnabled());
}

TEST_F(CsoRuns, AutoDeleteTakesOnlyThisQueuesSourcesWithAFullOutput)
{
    const QString a = game(QStringLiteral("A.iso"));
    multi(0);
    // A first queue with "Multi Auto Delete" off: its source stays and is forgotten.
    w()->CSO_FileInst(games);
    tickAll(w()->lstView_CSO);
    ASSERT_TRUE(runQueue(0));
    // With auto delete off the source stays, and it is not carried into the later queue.
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_TRUE(Prompts::shown().isEmpty());

    // The second with it on: B's output is written, C's cannot be (a folder is in its place).
    game(QStringLiteral("B.iso"));
    const QString b = QDir(games).filePath(QStringLiteral("B.iso"));
    const QString c = game(QStringLiteral("C.iso"));
    // A folder named C.cso keeps C's output from being written.
    QDir().mkpath(QDir(games).filePath(QStringLiteral("C.cso")));
    options()->box("chkCSODelete")->setChecked(true);
    w()->CSO_FileInst(games);
    // Rows are A, B, C; only B and C are ticked for this queue.
    w()->lstView_CSO->topLevelItem(1)->setCheckState(0, Qt::Checked);
    w()->lstView_CSO->topLevelItem(2)->setCheckState(0, Qt::Checked);
    // Answers Yes to the deletion prompt that follows.
    Prompts::queueAnswer(Prompts::Yes);
    ASSERT_TRUE(runQueue(0));
    ASSERT_EQ(Prompts::shown().size(), 2);
    // The confirmation lists B alone: A came from the earlier queue and C has no output.
    EXPECT_EQ(Prompts::shown()[0].prompt, QStringLiteral("Warning!\r\nPerminately Delete these File/Files\r\n\r\n") + b
                                              + QStringLiteral("\r\n"));
    EXPECT_EQ(Prompts::shown()[1].prompt, QStringLiteral("File deleted succesfully"));
    EXPECT_FALSE(QFile::exists(b));
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_TRUE(QFile::exists(c));

    // Empty outputs: nothing is offered, nothing deleted, no success claimed.
    Prompts::clearShown();
    // Recorders now write empty outputs, which do not count as a full output.
    env.set("QUORVANE_TOOL_WRITE_BYTES", "0");
    w()->CSO_FileInst(games);
    tickAll(w()->lstView_CSO);
    ASSERT_TRUE(runQueue(0));
    // No prompt at all, neither confirmation nor success.
    EXPECT_TRUE(Prompts::shown().isEmpty());
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_TRUE(QFile::exists(c));
}

TEST_F(CsoRuns, TwoJobsNeverWriteTheSameFile)
{
    frmCiso *f = w();
    env.set("QUORVANE_TOOL_STAY_MS", "-1");
    const QString iso = game(QStringLiteral("X.iso"));
    f->Text1->setText(iso);
    f->ButtonEx3_Click(0);
    // The ciso job must be registered before the second start, so the clash is with a running job.
    ASSERT_TRUE(TestTool::waitFor([] { return !CsoJobs::instance().running(CsoTool::Ciso).isEmpty(); }));
    f->Text6->setText(iso); // the same X.cso
    f->ButtonEx3_Click(6);
    // The cisoplus start is refused with one prompt naming the running ciso job.
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_TRUE(Prompts::shown().first().prompt.contains(QStringLiteral("in use by a running ciso job")));
    EXPECT_TRUE(CsoJobs::instance().running(CsoTool::CisoPlus).isEmpty());

    // Nor a job its own source.
    const QString cso = game(QStringLiteral("Y.cso"));
    f->Text6->setText(cso);
    // Option 4 is cisoplus compression, here with the same file as source and destination.
    f->Option1(4)->setChecked(true);
    f->Text5->setText(cso);
    f->ButtonEx3_Click(6);
    ASSERT_EQ(Prompts::shown().size(), 2);
    EXPECT_TRUE(Prompts::shown().last().prompt.contains(QStringLiteral("both the source and the destination")));
    EXPECT_TRUE(CsoJobs::instance().running(CsoTool::CisoPlus).isEmpty());
    // The refusal happens before any cisoplus process starts.
    EXPECT_EQ(runsNamed(log, QStringLiteral("cisoplus.exe")).size(), 0u);
}

TEST_F(CsoRuns, AnImageOpenedFromTheCommandLineIsCompressed)
{
    // The start-up's hand-over of the program's argument, with "Auto Execute" ticked.
    options()->box("chkExecute")->setChecked(true);
    const QString iso = game(QStringLiteral("Road Trip.iso"));
    // The argument arrives wrapped in double quotes; the run's list gets the bare path, with the
    // default ciso level 9.
    File_Open(QLatin1Char('"') + iso + QLatin1Char('"'));
    const QString cso = QDir(games).filePath(QStringLiteral("Road Trip.cso"));
    ASSERT_TRUE(TestTool::waitFor([&] { return QFile::exists(cso); }));
    ASSERT_TRUE(waitIdle(CsoTool::Ciso));
    const auto runs = runsNamed(log, QStringLiteral("ciso"));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].args, (QStringList{QStringLiteral("9"), iso, cso}));
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

// "quorvane -x.iso", started in the image's folder: the tool gets the image, not an option.
TEST_F(CsoRuns, AnImageNamedLikeAnOptionOnTheCommandLineReachesTheToolAsAPath)
{
    game(QStringLiteral("-x.iso"));
    const QString before = QDir::currentPath();
    // The working folder moves into games so the bare name is relative; Back restores it on every
    // exit, a failed assertion included.
    ASSERT_TRUE(QDir::setCurrent(games));
    struct Back
    {
        QString folder;
        ~Back() { QDir::setCurrent(folder); }
    } back{before};
    const QString iso = QDir::currentPath() + QStringLiteral("/-x.iso");
    const QString cso = QDir::currentPath() + QStringLiteral("/-x.cso");
    // Each pass ticks exactly one auto-execute box, cisoplus first, then ciso.
    for (const CsoTool tool : {CsoTool::CisoPlus, CsoTool::Ciso}) {
        const bool plus = tool == CsoTool::CisoPlus;
        SCOPED_TRACE(plus ? "cisoplus" : "ciso");
        // The previous pass's output is removed so the wait sees this pass's file.
        QFile::remove(cso);
        options()->box("chkCSOPlusExecute")->setChecked(plus);
        options()->box("chkExecute")->setChecked(!plus);
        File_Open(QStringLiteral("-x.iso"));
        ASSERT_TRUE(TestTool::waitFor([&] { return QFile::exists(cso); }));
        ASSERT_TRUE(waitIdle(tool));
        const auto runs = runsNamed(log, plus ? QStringLiteral("cisoplus.exe") : QStringLiteral("ciso"));
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].args, (QStringList{plus ? QStringLiteral("-com") : QStringLiteral("9"), iso, cso}));
        // Exactly one run per tool path, since each tool runs once in this loop.
        const QList<ToolProcess::Run> started = ToolProcess::instance().runs(plus ? cisoplus : ciso);
        ASSERT_EQ(started.size(), 1);
        // The command line keeps the typed names, while the list got working-folder paths.
        EXPECT_TRUE(started[0].commandLine.endsWith(QStringLiteral(" \"-x.iso\" \"-x.cso\"")))
            << qPrintable(started[0].commandLine);
    }
    EXPECT_TRUE(Prompts::shown().isEmpty()) << qPrintable(Prompts::shown().value(0).prompt);
}

TEST_F(CsoRuns, IdleHoldsTheQueueAndAnEstimateQueueDeletesNothing)
{
    for (const char *name : {"A.iso", "B.iso"})
        game(QLatin1String(name));
    multi(1);
    w()->Option1(6)->setChecked(true);
    // Lists the folder for the cisoplus panel's queue.
    w()->FileInst(games);
    tickAll(w()->lstView_CSO);
    // The process check switched off: nothing starts, nothing ends.
    options()->box("chkRunCisoPlus")->setChecked(false);
    // With its check box off the status reads "Idle".
    ASSERT_EQ(w()->lblCheckCplus->text(), QStringLiteral("Idle"));
    w()->ButtonEx_Multi_Click(1);
    w()->tmr_Auto_M_PCiso_Timer();
    // Two ticks while idle: the timer stays active, the list is untouched and no recorder has run,
    // so no log exists.
    w()->tmr_Auto_M_PCiso_Timer();
    EXPECT_TRUE(w()->tmr_Auto_M_PCiso->isActive());
    EXPECT_EQ(w()->lstView_CSO->topLevelItemCount(), 2);
    EXPECT_FALSE(QFile::exists(log));

    // On again: the estimates run; with "Multi Auto Delete" ticked nothing is offered or deleted.
    env.set("QUORVANE_TOOL_WRITE_ARG", "0");
    options()->box("chkDeleteCisoPlus")->setChecked(true);
    options()->box("chkRunCisoPlus")->setChecked(true);
    // One check pass clears Idle before the next tick.
    options()->check();
    // A single tick restarts the queue; the wait then runs it to its end.
    w()->tmr_Auto_M_PCiso_Timer();
    ASSERT_TRUE(TestTool::waitFor([this] { return !w()->tmr_Auto_M_PCiso->isActive(); }, 15000));
    const auto runs = runsNamed(log, QStringLiteral("cisoplus.exe"));
    ASSERT_EQ(runs.size(), 2u);
    // The first logged run is an estimate.
    EXPECT_EQ(runs[0].args.first(), QStringLiteral("-est"));
    EXPECT_TRUE(Prompts::shown().isEmpty());
    EXPECT_TRUE(QFile::exists(QDir(games).filePath(QStringLiteral("A.iso"))));
    EXPECT_TRUE(QFile::exists(QDir(games).filePath(QStringLiteral("B.iso"))));
}
