/*
 * Drives a DriveAutoRefresh by calling its tick by hand, one call per second, and checks three
 * things: the elapsed text it emits, when its refresh callback runs, and how a bad interval is
 * reported. The fixture gives the object two lambdas. One returns the interval text in minutes and
 * the other counts refreshes, so each test changes the interval by assigning minutes and then
 * calling intervalChanged.
 */
#include "DriveAutoRefresh.h"
#include "Prompts.h"
#include "TestSupport.h"

#include <QScrollBar>
#include <QTimer>

namespace {

class AutoRefreshTest : public ::testing::Test
{
protected:
    // Prompts is cleared for each new fixture, so a test's count of shown prompts starts from
    // zero.
    AutoRefreshTest() { Prompts::reset(); }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            refresh.tick();
    }
    QString minutes = QStringLiteral("1");
    int refreshes = 0;
    DriveAutoRefresh refresh{[this] { return minutes; }, [this] { ++refreshes; }};
};

} // namespace

TEST_F(AutoRefreshTest, RefreshesEveryIntervalAndShowsElapsedTime)
{
    QStringList shown;
    QObject::connect(&refresh, &DriveAutoRefresh::elapsedChanged, [&](const QString &t) { shown.append(t); });
    ticks(59);
    EXPECT_EQ(shown.first(), QStringLiteral("00:01"));
    EXPECT_EQ(shown.last(), QStringLiteral("00:59"));
    EXPECT_EQ(refreshes, 0);
    ticks(1);
    EXPECT_EQ(refreshes, 1);
    // The sixtieth tick of a one-minute interval fires the refresh and sets the elapsed text back
    // to 00:00.
    EXPECT_EQ(shown.last(), QStringLiteral("00:00"));
    ticks(60);
    EXPECT_EQ(refreshes, 2);

    // Blanks around the number are accepted. With 200 minutes, 6000 ticks show 100:00, so minutes
    // past 99 take three digits, and no refresh is due yet.
    minutes = QStringLiteral(" 200 ");
    refresh.intervalChanged();
    ticks(100 * 60);
    EXPECT_EQ(refresh.elapsedText(), QStringLiteral("100:00"));
    EXPECT_EQ(refreshes, 2);
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

TEST_F(AutoRefreshTest, SwitchingOffKeepsTheCountAndANewIntervalRestartsIt)
{
    minutes = QStringLiteral("5");
    refresh.setEnabled(true);
    EXPECT_TRUE(refresh.timer()->isActive());
    EXPECT_EQ(refresh.timer()->interval(), 1000);
    ticks(150);
    EXPECT_EQ(refresh.elapsedText(), QStringLiteral("02:30"));
    refresh.setEnabled(false);
    EXPECT_FALSE(refresh.timer()->isActive());
    refresh.setEnabled(true);
    ticks(1);
    EXPECT_EQ(refresh.elapsedText(), QStringLiteral("02:31"));

    // A smaller interval than the count so far: the count starts again, the refresh comes.
    minutes = QStringLiteral("2");
    refresh.intervalChanged();
    EXPECT_EQ(refresh.elapsedText(), QStringLiteral("00:00"));
    ticks(120);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(AutoRefreshTest, ABadIntervalIsReportedOnceNotEveryMinute)
{
    // Empty, non-numeric, zero, fractional and negative texts are all rejected. Across 300 ticks
    // each gives no refresh and exactly one prompt naming the timer handler, while the count
    // itself keeps running.
    for (const char *bad : {"", "abc", "0", "2.5", "-3"}) {
        SCOPED_TRACE(bad);
        Prompts::reset();
        minutes = QLatin1String(bad);
        refresh.intervalChanged();
        ticks(5 * 60);
        EXPECT_EQ(refreshes, 0);
        ASSERT_EQ(Prompts::shown().size(), 1);
        EXPECT_TRUE(Prompts::shown().first().prompt.contains(QStringLiteral("Function: Timer1_Timer")));
        EXPECT_EQ(refresh.elapsedText(), QStringLiteral("05:00")); // the count goes on
    }
    // Fixing the interval refreshes again.
    minutes = QStringLiteral("1");
    refresh.intervalChanged();
    ticks(60);
    EXPECT_EQ(refreshes, 1);
}

TEST(DriveAutoRefresh, StepChoiceSetsTheScrollBarStepOnly)
{
    QScrollBar bar(Qt::Vertical);
    bar.setRange(1, 120);
    bar.setValue(7);
    // Choice 1 sets both the single and the page step to 10, choice 0 sets both to 1, and the
    // current value is left as it was.
    DriveAutoRefresh::setIntervalStep(&bar, 1);
    EXPECT_EQ(bar.singleStep(), 10);
    EXPECT_EQ(bar.pageStep(), 10);
    EXPECT_EQ(bar.value(), 7);
    DriveAutoRefresh::setIntervalStep(&bar, 0);
    EXPECT_EQ(bar.singleStep(), 1);
    EXPECT_EQ(bar.pageStep(), 1);
}
