/*
 * Tests ucSlider shown in a window. Host connects each signal the slider raises to a lambda that
 * appends its name to one list, with the shift state for MouseDown and MouseUp, so a test checks
 * both which events came and their order. Tests drive the slider by setters, QTest mouse events or
 * a PropertyBag, then compare Value, thumbPos, RailRect, grabbed pixels and that list. take()
 * returns the list and empties it, so each check sees only what happened since the previous take()
 * or opacity().
 */
#include "ucSlider.h"

#include "AppError.h"
#include "WinColor.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Host
{
    Host()
    {
        window.resize(300, 200);
        slider = new ucSlider(&window);
        slider->move(10, 10);
        // The slider is the context object of each connection, so these lambdas, which capture
        // this Host, are dropped along with the slider.
        QObject::connect(slider, &ucSlider::Click, slider, [this] { events << QStringLiteral("Click"); });
        QObject::connect(slider, &ucSlider::change, slider, [this] { events << QStringLiteral("change"); });
        QObject::connect(slider, &ucSlider::ArrivedFirst, slider, [this] { events << QStringLiteral("ArrivedFirst"); });
        QObject::connect(slider, &ucSlider::ArrivedLast, slider, [this] { events << QStringLiteral("ArrivedLast"); });
        QObject::connect(slider, &ucSlider::Scroll, slider, [this] { events << QStringLiteral("Scroll"); });
        QObject::connect(slider, &ucSlider::MouseDown, slider, [this](short s) { events << QStringLiteral("MouseDown(%1)").arg(s); });
        QObject::connect(slider, &ucSlider::MouseUp, slider, [this](short s) { events << QStringLiteral("MouseUp(%1)").arg(s); });
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The opacity slider of the settings window: horizontal, 0 to 255, 100 pixels wide.
    void opacity()
    {
        slider->setOrientation(ucSlider::Horizontal);
        slider->setMax(255);
        slider->resize(100, 16);
        // The setters above may raise change, so the list is emptied and the test starts with no
        // events.
        events.clear();
    }
    QStringList take()
    {
        QStringList out = events;
        events.clear();
        return out;
    }
    QWidget window;
    ucSlider *slider;
    QStringList events;
};

QPixmap solid(int w, int h, QColor c)
{
    QPixmap p(w, h);
    p.fill(c);
    return p;
}

} // namespace

TEST(ucSlider, NewInstanceIsVerticalWithTheThumbAtTheBottom)
{
    Host h;
    EXPECT_EQ(h.slider->Orientation(), ucSlider::Vertical);
    EXPECT_EQ(h.slider->Min(), 0);
    EXPECT_EQ(h.slider->Max(), 10);
    EXPECT_EQ(h.slider->Value(), 0);
    EXPECT_EQ(h.slider->width(), 16);
    EXPECT_EQ(h.slider->thumbSize(), QSize(16, 16));
    // Vertical puts Min at the bottom, so Value 0 places the thumb's top at height − 16.
    EXPECT_EQ(h.slider->thumbPos(), QPointF(0, h.slider->height() - 16));
}

TEST(ucSlider, PlacementAndRailWithTheWorkedNumbers)
{
    Host h;
    h.opacity();
    EXPECT_EQ(h.slider->size(), QSize(100, 16));
    // The rail is inset 6 pixels from each edge: 6 to 93 along the track, 6 to 9 across it.
    EXPECT_EQ(h.slider->RailRect(), QRect(QPoint(6, 6), QPoint(93, 9))); // (6, 6, 94, 10)
    h.slider->setValue(255);
    // The thumb's left edge travels over width minus thumb width, 100 − 16 = 84 pixels, in
    // proportion to Value over the range: 255 gives 84, and 128 gives 84 × 128 / 255 ≈ 42.16.
    EXPECT_DOUBLE_EQ(h.slider->thumbPos().x(), 84.0);
    h.slider->setValue(0);
    EXPECT_DOUBLE_EQ(h.slider->thumbPos().x(), 0.0);
    h.slider->setValue(128);
    EXPECT_NEAR(h.slider->thumbPos().x(), 84.0 * 128 / 255, 1e-4);
    // Beyond the range: stored, placed past the end, no ArrivedLast.
    h.take();
    // The value is stored unclamped: 300 puts the thumb at 84 × 300 / 255 ≈ 98.8, past the 84 end,
    // and only change is raised.
    h.slider->setValue(300);
    EXPECT_EQ(h.slider->Value(), 300);
    EXPECT_NEAR(h.slider->thumbPos().x(), 84.0 * 300 / 255, 1e-4);
    EXPECT_EQ(h.take(), QStringList{QStringLiteral("change")});

    // The vertical twin.
    Host v;
    v.slider->setMax(255);
    v.slider->resize(16, 100);
    EXPECT_EQ(v.slider->RailRect(), QRect(QPoint(6, 6), QPoint(9, 93))); // (6, 6, 10, 94)
    v.slider->setValue(255);
    // The vertical track runs the other way: Max is at the top, at y 0.
    EXPECT_DOUBLE_EQ(v.slider->thumbPos().y(), 0.0);
}

TEST(ucSlider, DraggingTheThumbSnapsToTheNearestValue)
{
    Host h;
    h.opacity();
    // Hold the thumb at its middle and move its left edge to 42.0.
    QTest::mousePress(h.slider, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    // The press holds the thumb, which spans 0 to 16, at its middle; the value is unchanged, so
    // only MouseDown with shift state 0 and Scroll come.
    EXPECT_EQ(h.take(), (QStringList{QStringLiteral("MouseDown(0)"), QStringLiteral("Scroll")}));
    QTest::mouseMove(h.slider, QPoint(50, 8));
    // The pointer at 50, less the grab offset of 8, puts the left edge at 42; 42 / 84 × 255 =
    // 127.5, rounded half to even gives 128, and the thumb snaps to 84 × 128 / 255 ≈ 42.16.
    EXPECT_EQ(h.slider->Value(), 128); // 127.5 rounds to the even 128
    EXPECT_NEAR(h.slider->thumbPos().x(), 42.16, 0.01);
    EXPECT_EQ(h.take(), (QStringList{QStringLiteral("change"), QStringLiteral("Scroll")}));
    // Off the end: clamped to the track, the last value.
    QTest::mouseMove(h.slider, QPoint(250, 8));
    EXPECT_EQ(h.slider->Value(), 255);
    // At x 250 the left edge would be 242, clamped to 84, which is 255; reaching Max adds
    // ArrivedLast between change and Scroll.
    EXPECT_EQ(h.take(), (QStringList{QStringLiteral("change"), QStringLiteral("ArrivedLast"), QStringLiteral("Scroll")}));
    // Released outside: MouseUp, no Click.
    QTest::mouseRelease(h.slider, Qt::LeftButton, Qt::NoModifier, QPoint(250, 8));
    // Released at 250, outside the 100-wide slider, so MouseUp comes without Click.
    EXPECT_EQ(h.take(), QStringList{QStringLiteral("MouseUp(0)")});
}

TEST(ucSlider, PressOnTheRailJumpsTheThumbsCentreToThePointer)
{
    Host h;
    h.opacity();
    // A press on the rail centres the thumb on the pointer: 92 − 8 = 84, the end of the track, so
    // 255. The value's events come before MouseDown, whose 1 is the Shift state, and a second
    // Scroll follows.
    QTest::mousePress(h.slider, Qt::LeftButton, Qt::ShiftModifier, QPoint(92, 8));
    EXPECT_EQ(h.slider->Value(), 255);
    EXPECT_EQ(h.take(), (QStringList{QStringLiteral("change"), QStringLiteral("ArrivedLast"),
                                     QStringLiteral("Scroll"), QStringLiteral("MouseDown(1)"),
                                     QStringLiteral("Scroll")}));
    QTest::mouseRelease(h.slider, Qt::LeftButton, Qt::NoModifier, QPoint(92, 8));
    // Released inside the slider: Click comes before MouseUp.
    EXPECT_EQ(h.take(), (QStringList{QStringLiteral("Click"), QStringLiteral("MouseUp(0)")}));

    // Right button: Scroll alone, no drag.
    QTest::mousePress(h.slider, Qt::RightButton, Qt::NoModifier, QPoint(10, 8));
    QTest::mouseMove(h.slider, QPoint(30, 8));
    QTest::mouseRelease(h.slider, Qt::RightButton, Qt::NoModifier, QPoint(30, 8));
    // The right button moves nothing, and only a single Scroll is raised.
    EXPECT_EQ(h.take(), QStringList{QStringLiteral("Scroll")});
    EXPECT_EQ(h.slider->Value(), 255);

    // Disabled: the pointer does nothing, code still sets the value.
    h.slider->setEnabled(false);
    QTest::mouseClick(h.slider, Qt::LeftButton, Qt::NoModifier, QPoint(10, 8));
    EXPECT_TRUE(h.take().isEmpty());
    h.slider->setValue(0);
    // Setting Min while disabled still raises change and ArrivedFirst.
    EXPECT_EQ(h.take(), (QStringList{QStringLiteral("change"), QStringLiteral("ArrivedFirst")}));
}

TEST(ucSlider, ValueMinAndMaxSetters)
{
    Host h;
    h.opacity();
    h.slider->setValue(0);
    // Setting the value the slider already has raises nothing.
    EXPECT_TRUE(h.take().isEmpty()); // the value it already has
    h.slider->setValue(255);
    EXPECT_EQ(h.take(), (QStringList{QStringLiteral("change"), QStringLiteral("ArrivedLast")}));
    h.slider->setValue(7);
    h.take();
    h.slider->setMin(5);
    // setMin moves Value to the new Min, here from 7 to 5, raising change and ArrivedFirst.
    EXPECT_EQ(h.slider->Value(), 5);
    EXPECT_EQ(h.take(), (QStringList{QStringLiteral("change"), QStringLiteral("ArrivedFirst")}));
    h.slider->setValue(200);
    const QPointF at = h.slider->thumbPos();
    h.slider->setMax(100);
    // Lowering Max below Value keeps both the value and the thumb's place, and raises no Arrived
    // event.
    EXPECT_EQ(h.slider->Value(), 200);
    EXPECT_EQ(h.slider->thumbPos(), at);
    EXPECT_TRUE(h.take().filter(QStringLiteral("Arrived")).isEmpty());

    // No range: the thumb stays where it is.
    h.slider->setMax(5);
    h.slider->setValue(9);
    // With Min and Max both 5 there is no range, and the thumb stays where it was.
    EXPECT_EQ(h.slider->thumbPos(), at);
    EXPECT_THROW(h.slider->setMousePointer(40000), AppException);
}

TEST(ucSlider, RailPictureSizesTheControl)
{
    Host h;
    h.opacity();
    h.slider->setBackColor(WinColor::Black);
    h.slider->setValue(255); // the thumb out of the way, at the right
    h.slider->setRailPicture(solid(100, 6, Qt::green));
    // The picture has no effect until RailStyle is 99.
    EXPECT_EQ(h.slider->size(), QSize(100, 16)); // not in use until RailStyle 99
    h.slider->setRailStyle(99);
    // With style 99 the control is the picture's width plus 4, so 104, and the 16-high thumb sits
    // at y 0. The 6-high rail is centred at rows 5 to 10, (16 − 6) / 2 = 5, so row 4 still shows
    // the black back colour.
    EXPECT_EQ(h.slider->size(), QSize(104, 16));
    EXPECT_EQ(h.slider->thumbPos().y(), 0.0);
    QImage shot = h.slider->grab().toImage();
    EXPECT_EQ(shot.pixelColor(2, 5), QColor(Qt::green));
    EXPECT_EQ(shot.pixelColor(2, 4), QColor(Qt::black));

    h.slider->setRailPicture(solid(100, 20, Qt::green));
    // A 20-high picture makes the control 20 high, and the thumb is centred at (20 − 16) / 2 = 2.
    EXPECT_EQ(h.slider->size(), QSize(104, 20));
    EXPECT_EQ(h.slider->thumbPos().y(), 2.0);
    shot = h.slider->grab().toImage();
    EXPECT_EQ(shot.pixelColor(2, 0), QColor(Qt::green));

    // RailStyle 99 without a picture: sized as the edge styles, no rail.
    h.slider->setRailPicture(QPixmap());
    EXPECT_EQ(h.slider->height(), 16);
    shot = h.slider->grab().toImage();
    EXPECT_EQ(shot.pixelColor(10, 7), QColor(Qt::black));
    // RailStyle 4: no rail either; RailStyle 2: the thin sunken edge.
    h.slider->setRailStyle(4);
    EXPECT_EQ(h.slider->grab().toImage().pixelColor(10, 6), QColor(Qt::black));
    h.slider->setRailStyle(2);
    EXPECT_NE(h.slider->grab().toImage().pixelColor(10, 6), QColor(Qt::black));
}

TEST(ucSlider, OrientationChangeAndLoading)
{
    Host h;
    h.opacity();
    h.slider->setValue(255);
    h.slider->setOrientation(ucSlider::Vertical);
    EXPECT_EQ(h.slider->width(), 16);
    // Sent to the Min end, then placed by the value: the top.
    EXPECT_DOUBLE_EQ(h.slider->thumbPos().y(), 0.0);

    PropertyBag bag;
    h.slider->writeProperties(bag);
    // SliderIcon is written even when the thumb is the built-in one.
    EXPECT_TRUE(bag.contains(QStringLiteral("SliderIcon"))); // the built-in thumb is stored
    // The keys are set in lower case and still take effect on reading; orientation 0 loads as
    // Horizontal.
    bag.set(QStringLiteral("railstyle"), 3);
    bag.set(QStringLiteral("orientation"), 0);
    Host l;
    l.slider->readProperties(bag);
    EXPECT_EQ(l.slider->RailStyle(), 3);
    EXPECT_EQ(l.slider->Orientation(), ucSlider::Horizontal);
    EXPECT_EQ(l.slider->Max(), 255);
    EXPECT_EQ(l.slider->Value(), 255);
    // readProperties changes Max and Value without raising any event.
    EXPECT_TRUE(l.take().isEmpty()); // loading raises nothing
    PropertyBag again;
    l.slider->writeProperties(again);
    EXPECT_EQ(again.count(), bag.count());
    for (const QString &key : bag.keys())
        EXPECT_TRUE(again.contains(key)) << key.toStdString();

    // A stored set without "SliderIcon" has no thumb picture.
    PropertyBag bare;
    Host n;
    n.slider->readProperties(bare);
    // A bag without SliderIcon leaves the slider with no thumb picture, not even the built-in one.
    EXPECT_TRUE(n.slider->SliderIcon().isNull());
}
