#include "ucFirefoxWait.h"

#include "AppPaths.h"
#include "WinColor.h"

#include <QImageReader>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QTimer *timerOf(ucFirefoxWait &w)
{
    return w.findChild<QTimer *>(QStringLiteral("tmrPlay"));
}

// The strip cell at x with magenta replaced by `back`.
QImage cell(int x, QColor back)
{
    QImage strip = QImageReader(AppPaths::resource(QLatin1String(ucFirefoxWait::StripFile))).read()
                       .convertToFormat(QImage::Format_RGB32);
    QImage c = strip.copy(x, 0, 16, 16);
    for (int y = 0; y < 16; ++y)
        for (int i = 0; i < 16; ++i)
            if (c.pixel(i, y) == qRgb(255, 0, 255))
                c.setPixel(i, y, back.rgb());
    return c;
}

} // namespace

TEST(ucFirefoxWait, IdleUntilPlayWaitThenFramesInTurn)
{
    ASSERT_TRUE(AppPaths::hasResource(QLatin1String(ucFirefoxWait::StripFile)));
    ucFirefoxWait w;
    w.resize(100, 50);
    EXPECT_EQ(w.size(), QSize(16, 16)); // whatever size is asked for
    const QColor face = WinColor::toQColor(w.SampledColor());
    EXPECT_EQ(w.displayed(), cell(128, face));
    EXPECT_FALSE(timerOf(w)->isActive());

    w.PlayWait();
    w.PlayWait(); // a second call changes nothing
    EXPECT_TRUE(w.IsPlaying());
    EXPECT_TRUE(timerOf(w)->isActive());
    EXPECT_EQ(timerOf(w)->interval(), 100);
    for (int frame : {1, 2, 3, 4, 5, 6, 7, 0, 1}) {
        w.tmrPlay_Timer();
        EXPECT_EQ(w.FrameIndex(), frame);
        EXPECT_EQ(w.displayed(), cell(frame * 16, face)) << frame;
    }

    w.StopWait();
    EXPECT_FALSE(timerOf(w)->isActive());
    EXPECT_EQ(w.displayed(), cell(128, face));
    const QImage idle = w.displayed();
    w.StopWait(); // stopped already: nothing
    EXPECT_EQ(w.displayed(), idle);
    w.PlayWait();
    w.tmrPlay_Timer();
    EXPECT_EQ(w.FrameIndex(), 1); // starts again at frame 1

    // Late-bound calls, as the Checker makes them.
    EXPECT_TRUE(QMetaObject::invokeMethod(&w, "StopWait"));
    EXPECT_FALSE(w.IsPlaying());
}

TEST(ucFirefoxWait, SpeedAndColour)
{
    ucFirefoxWait w;
    w.setAnimationSpeed(50);
    EXPECT_FALSE(timerOf(w)->isActive()); // only with the next PlayWait
    w.PlayWait();
    EXPECT_EQ(timerOf(w)->interval(), 50);
    w.setAnimationSpeed(25);
    EXPECT_EQ(timerOf(w)->interval(), 25); // at once while playing
    w.setAnimationSpeed(0);
    EXPECT_FALSE(timerOf(w)->isActive()); // no interval, no frames (and no busy loop)
    w.StopWait();

    w.setBackColor(WinColor::ButtonFace);
    EXPECT_EQ(w.BackColor(), w.SampledColor());
    w.setBackColor(WinColor::rgb(224, 224, 224));
    EXPECT_EQ(w.displayed(), cell(128, QColor(224, 224, 224)));

    // A stored "IsPlaying" True sets the flag alone: PlayWait then does nothing.
    PropertyBag bag;
    w.writeProperties(bag);
    EXPECT_EQ(bag.keys(), (QStringList{QStringLiteral("AnimationSpeed"), QStringLiteral("BackColor")}));
    bag.set(QStringLiteral("isplaying"), true);
    ucFirefoxWait loaded;
    loaded.readProperties(bag);
    EXPECT_TRUE(loaded.IsPlaying());
    EXPECT_EQ(loaded.BackColor(), WinColor::rgb(224, 224, 224));
    loaded.PlayWait();
    EXPECT_FALSE(timerOf(loaded)->isActive());
}
