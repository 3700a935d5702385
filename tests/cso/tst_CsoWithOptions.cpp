// The compressor against the real settings window: the tool paths and hide boxes it starts jobs
// with, stay-on-top, its opacity slider, and the list look of the multi layout.
#include "ButtonEx.h"
#include "CommonDialog.h"
#include "CsoForms.h"
#include "FileOpen.h"
#include "FormsTestSupport.h"
#include "Forms.h"
#include "ProcessStatus.h"
#include "Prompts.h"
#include "SharedForms.h"
#include "TextHelpers.h"
#include "ToolProcess.h"
#include "ToolTestSupport.h"
#include "ToolWatch.h"
#include "frmCiso.h"
#include "frmCisoMnu.h"
#include "frmOptions.h"
#include "modOntop.h"
#include "ucSlider.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Fixture over the settings window from frmOptions::instance(), asked for only after both form
// registries are filled. TearDown waits until neither ciso nor cisoplus has a running job, so a
// job started by one test cannot outlast it into the next or into the base TearDown.
class WithOptions : public FormsToolTest
{
protected:
    void SetUp() override
    {
        FormsToolTest::SetUp();
        SetDelayMsPerCount(0);
        registerSharedForms();
        registerCsoForms();
        options = frmOptions::instance();
        ASSERT_TRUE(options);
        env.set("QUORVANE_TOOL_WRITE_ARG", "-1");
    }
    void TearDown() override
    {
        // EXPECT rather than ASSERT, so a job that never ends is reported but the base TearDown
        // still runs.
        for (CsoTool tool : {CsoTool::Ciso, CsoTool::CisoPlus})
            EXPECT_TRUE(TestTool::waitFor([tool] { return CsoJobs::instance().running(tool).isEmpty(); }));
        FormsToolTest::TearDown();
    }
    frmOptions *options = nullptr;
};

} // namespace

TEST_F(WithOptions, JobsStartFromTheSettingsWindowsPathsAndBoxes)
{
    const QString tools = home.file(QStringLiteral("tools"));
    options->lblCiso->setText(TestTool::install(tools, QStringLiteral("ciso")));
    options->chkHideCiso->setChecked(true);
    options->control<QCheckBox>(QStringLiteral("chkExecute"))->setChecked(true);
    options->control<QCheckBox>(QStringLiteral("Check4"))->setChecked(true);
    // The slider value becomes the window opacity as a fraction of 255: 128 gives 128 / 255 ≈
    // 0.502, checked below to within 0.01.
    options->control<ucSlider>(QStringLiteral("ucSlider1(3)"))->setValue(128);
    const QString iso = home.write(QStringLiteral("games/Trip.iso"), "image");
    QSignalSpy started(&CsoJobs::instance(), &CsoJobs::jobStarted);

    // The path is quoted as on a command line; with chkExecute ticked, opening it shows the
    // compressor and starts exactly one ciso job.
    File_Open(QLatin1Char('"') + iso + QLatin1Char('"'));
    frmCiso *w = frmCiso::existing();
    ASSERT_TRUE(w);
    EXPECT_TRUE(IsOnTop(w));
    EXPECT_NEAR(w->windowOpacity(), 128 / 255.0, 0.01);
    ASSERT_EQ(started.size(), 1);
    // The first argument of jobStarted is the job id, and the process registry looks the run up by
    // it to show the program and window mode it was launched with.
    const auto run = ToolProcess::instance().run(started.first().at(0).toULongLong());
    ASSERT_TRUE(run);
    EXPECT_EQ(run->program, options->lblCiso->text());
    EXPECT_EQ(run->window, ToolProcess::Window::Hidden);
    // Trip.cso appearing next to Trip.iso shows the job ran to the end, and the prompt list stays
    // empty throughout.
    ASSERT_TRUE(TestTool::waitFor([&] { return QFile::exists(home.file(QStringLiteral("games/Trip.cso"))); }));
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

TEST_F(WithOptions, TheMultiListTakesTheListLook)
{
    // The colours are decimal numbers: 65280 is 0x00FF00, green (0, 255, 0), and 0 is black, as
    // the palette checks at the end compare.
    options->lblLv_Color->setText(QStringLiteral("65280"));
    options->lblLv_BackColor->setText(QStringLiteral("0"));
    frmCiso *w = frmCiso::get();
    frmCisoMnu::get()->mnuCiso_Click(0);
    // The process check has run once for ciso (its flag no longer reads "Idle").
    SetStatusFlag(w->lblCheckCiso, StatusFlag::Off);
    // Index 0 widens to the multi layout, which is refused while the flag still reads "Idle"; the
    // flag set just above lets it through.
    w->btn_Resize_Click(0);
    EXPECT_TRUE(w->isMulti());
    EXPECT_EQ(w->lstView_CSO->palette().color(QPalette::Text), QColor(0, 255, 0));
    EXPECT_EQ(w->lstView_CSO->palette().color(QPalette::Base), QColor(0, 0, 0));
}

TEST_F(WithOptions, TheSettingsWindowsCheckDrivesTheCompressorsFlags)
{
    const QString tools = home.file(QStringLiteral("tools"));
    options->lblCiso->setText(TestTool::install(tools, QStringLiteral("ciso")));
    // The program's check, which the settings window shows.
    ProcessStatus *status = &ToolWatch::instance()->status();
    status->setThreaded(false); // each tick checked at once
    status->setScope(QFileInfo(tools).canonicalFilePath());
    // Invoking timeout by name runs one tick of the settings window's check at once, so each step
    // below is checked without waiting for the timer.
    auto tick = [this] { QMetaObject::invokeMethod(static_cast<QObject *>(options->tmrAuto), "timeout"); };
    env.set("QUORVANE_TOOL_STAY_MS", "-1");

    frmCiso *w = frmCiso::get();
    // Ticking chkRunCiso turns the check on; with no ciso process in the scoped folder, the first
    // tick reports OFF.
    options->chkRunCiso->setChecked(true);
    tick();
    EXPECT_EQ(w->lblCheckCiso->text(), QStringLiteral("OFF"));
    w->Text1->setText(home.write(QStringLiteral("games/Trip.iso"), "image"));
    // Index 0 of ButtonEx3 is ciso's Execute, which starts a job from Text1.
    w->ButtonEx3_Click(0);
    ASSERT_TRUE(TestTool::waitFor([] { return !CsoJobs::instance().running(CsoTool::Ciso).isEmpty(); }));
    tick();
    EXPECT_EQ(w->lblCheckCiso->text(), QStringLiteral("ON"));
    EXPECT_EQ(options->control<QLabel>(QStringLiteral("lblCiso_ON"))->text(), QStringLiteral("ON"));
    EXPECT_TRUE(w->ButtonEx6->Enabled());
    EXPECT_EQ(w->ButtonEx7->Caption(), QStringLiteral("&Hide"));

    // ButtonEx6 ends the running ciso job; once it is gone, the next tick reports OFF and cancel
    // is disabled again.
    w->ButtonEx6_Click();
    ASSERT_TRUE(TestTool::waitFor([] { return CsoJobs::instance().running(CsoTool::Ciso).isEmpty(); }));
    tick();
    EXPECT_EQ(w->lblCheckCiso->text(), QStringLiteral("OFF"));
    EXPECT_FALSE(w->ButtonEx6->Enabled());
    // Unticking the check sets both labels straight back to "Idle", without a tick.
    options->chkRunCiso->setChecked(false);
    EXPECT_EQ(w->lblCheckCiso->text(), QStringLiteral("Idle"));
    EXPECT_EQ(options->control<QLabel>(QStringLiteral("lblCiso_ON"))->text(), QStringLiteral("Idle"));
}
