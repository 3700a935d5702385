#include "ButtonEx.h"
#include "Forms.h"
#include "LoadSettings.h"
#include "ShellStartup.h"
#include "ShellTestSupport.h"
#include "frmMain.h"
#include "frmProgress.h"
#include "ucFirefoxWait.h"

#include <QProgressBar>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QScreen>

namespace {

// The explorer as the progress window sees it: its cancel request.
class FakeExplorer : public QObject
{
    Q_OBJECT
public:
    int cancels = 0;
public slots:
    void ButtonEx11_Click() { ++cancels; }
};

class ProgressWindow : public ShellTest
{
};

// Notes the first paint of a window.
class PaintSeen : public QObject
{
public:
    explicit PaintSeen(QWidget *window) { window->installEventFilter(this); }
    bool seen = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        seen = seen || event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

TEST(ProgressSizes, ByteCountsInTheLocaleFormatBecomeSizeTexts)
{
    const struct
    {
        const char *count;
        const char *shown;
    } cases[] = {
        {"1,048,576", "1.00 MB"}, {"512", "512 Bytes"}, {"1,023", "1,023 Bytes"}, {"1,024", "1.00 KB"},
        {"0", "0 Bytes"},         {"5,368,709,120", "5.00 GB"}, {"not a number", ""}, {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(frmProgress::sizeText(QLatin1String(c.count)), QLatin1String(c.shown)) << c.count;
}

TEST_F(ProgressWindow, CopyDetailsAndCancel)
{
    auto *p = Forms::get<frmProgress>(QStringLiteral("frmProgress"));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(p->size(), frmProgress::DesignSize);
    EXPECT_FALSE(p->lblCheck->isVisibleTo(p));
    EXPECT_FALSE(p->Frame1->isVisibleTo(p));
    // The copy details take their style sheets when first shown, not at every start's splash.
    EXPECT_TRUE(p->Frame1->styleSheet().isEmpty());
    EXPECT_TRUE(p->ProgressBar1->styleSheet().isEmpty());
    p->show();
    p->Frame1->show();
    EXPECT_TRUE(p->Frame1->styleSheet().contains(QLatin1String("border: none")));
    EXPECT_TRUE(p->ProgressBar1->styleSheet().contains(QLatin1String("QProgressBar::chunk")));
    p->Frame1->hide();
    p->hide();

    p->setSizeFrom(QStringLiteral("1,048,576"));
    p->setSizeTo(QStringLiteral("524,288"));
    EXPECT_EQ(p->lblSizeFrom->text(), QStringLiteral("1,048,576"));
    EXPECT_EQ(p->lbl_SizeFrom->text(), QStringLiteral("1.00 MB"));
    EXPECT_EQ(p->lbl_SizeTo->text(), QStringLiteral("512.00 KB"));

    // Cancel is off until a copy turns it on; then it only asks the explorer to stop.
    Forms::registerForm(QStringLiteral("frmGameApp"), [] { return new FakeExplorer; });
    auto *explorer = Forms::get<FakeExplorer>(QStringLiteral("frmGameApp"));
    EXPECT_FALSE(p->btn_Cancel->Enabled());
    p->btn_Cancel->setEnabled(true);
    emit p->btn_Cancel->Click();
    EXPECT_EQ(explorer->cancels, 1);
}

TEST_F(ProgressWindow, SplashShowsDuringStartUpAndGoesAtItsEnd)
{
    // The settings loader runs while the splash is up: look at it then.
    bool looked = false;
    QPointer<frmProgress> splash;
    setSettingsLoader([&] {
        auto *p = Forms::existing<frmProgress>(QStringLiteral("frmProgress"));
        ASSERT_NE(p, nullptr);
        looked = true;
        splash = p;
        EXPECT_TRUE(p->isVisible());
        EXPECT_TRUE(p->lblCheck->isVisible());
        EXPECT_EQ(p->lblCheck->text(), QStringLiteral("Loading\nPlease Wait!"));
        EXPECT_TRUE(p->ucFirefoxWait1->isVisible());
        EXPECT_TRUE(p->ucFirefoxWait1->IsPlaying());
        const QRect work = p->screen()->availableGeometry();
        EXPECT_EQ(p->frameGeometry().bottomRight(), work.bottomRight());
        LoadSettings();
    });
    frmMain *m = start();
    EXPECT_TRUE(looked);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmProgress")));
    // Gone from sight at once; its window is taken down once the main window has painted.
    ASSERT_FALSE(splash.isNull());
    EXPECT_FALSE(splash->isVisible());
    EXPECT_TRUE(m->isVisible());
    PaintSeen mainPaint(m);
    EXPECT_TRUE(TestTool::waitFor([&] { return splash.isNull(); }));
    EXPECT_TRUE(mainPaint.seen);
    const QRect work = m->screen()->availableGeometry();
    EXPECT_EQ(m->y() + m->height(), work.y() + work.height());
    EXPECT_EQ(m->x(), (m->screen()->geometry().width() - m->width()) / 2);
}

#include "tst_frmProgress.moc"
