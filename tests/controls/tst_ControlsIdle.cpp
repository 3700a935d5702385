// An idle window full of the controls runs no timer: the buttons follow the pointer by enter
// and leave events, and only a playing spinner ticks.
#include "ButtonEx.h"
#include "ucFirefoxWait.h"
#include "ucSlider.h"
#include "ucUpDownBox.h"

#include <QAbstractEventDispatcher>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Timers registered for any object of the window's tree.
int runningTimers(QObject *root)
{
    auto *dispatcher = QAbstractEventDispatcher::instance();
    int n = int(dispatcher->registeredTimers(root).size());
    for (QObject *o : root->findChildren<QObject *>())
        n += int(dispatcher->registeredTimers(o).size());
    return n;
}

} // namespace

TEST(ControlsIdle, AWindowFullOfControlsRunsNoTimerWhileNothingMoves)
{
    QWidget window;
    window.resize(400, 300);
    QList<ButtonEx *> buttons;
    for (int i = 0; i < 12; ++i) {
        auto *b = new ButtonEx(&window);
        b->applySkin();
        b->move(10 + (i % 4) * 90, 10 + (i / 4) * 30);
        buttons << b;
    }
    auto *box = new ucUpDownBox(&window);
    box->move(10, 110);
    auto *slider = new ucSlider(&window);
    slider->setOrientation(ucSlider::Horizontal);
    slider->setGeometry(10, 140, 200, 16);
    auto *spinner = new ucFirefoxWait(&window);
    spinner->move(10, 170);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The pointer crosses every button, presses one, steps the spin box and drags the slider.
    for (ButtonEx *b : buttons) {
        QTest::mouseMove(b, QPoint(5, 5));
        QTest::mouseMove(b, QPoint(6, 5));
    }
    QTest::mouseClick(buttons[3], Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
    QWidget *bar = box->findChild<QWidget *>(QStringLiteral("ucBar"));
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(3, 2));
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(3, 2));
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    QTest::mouseMove(slider, QPoint(90, 8));
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(90, 8));
    QTest::mouseMove(&window, QPoint(390, 290));
    QCoreApplication::processEvents();
    EXPECT_EQ(runningTimers(&window), 0);

    // The spinner's timer runs while it plays, and only then.
    spinner->PlayWait();
    EXPECT_EQ(runningTimers(&window), 1);
    spinner->StopWait();
    EXPECT_EQ(runningTimers(&window), 0);
}
