// What assistive technology sees of the program's own controls, through the same interfaces the
// accessibility bus reads.
#include "ButtonEx.h"
#include "ControlsAccessibility.h"
#include "OptionButton.h"
#include "ucFirefoxWait.h"
#include "ucSlider.h"
#include "ucUpDownBox.h"

#include <QAccessible>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Asks Qt for the object's accessibility interface and records a non-fatal failure when there is
// none, but still returns null so callers can ASSERT before they use it.
QAccessibleInterface *iface(QObject *o)
{
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(o);
    EXPECT_NE(i, nullptr);
    return i;
}

// Yields null when the object has no interface or its interface offers no actions; callers that
// call doAction on the result straight away count on the control having actions.
QAccessibleActionInterface *actions(QObject *o)
{
    QAccessibleInterface *i = iface(o);
    return i ? i->actionInterface() : nullptr;
}

} // namespace

// A single & before a character is dropped and a doubled && stands for one literal &, so "&&&Open"
// reads as the pair "&&" giving "&" and then "&O" giving "O", which makes "&Open". A trailing & is
// dropped and empty text stays empty.
TEST(ControlsAccessibility, StripsAccessKeyMarks)
{
    const struct
    {
        const char *in, *out;
    } cases[] = {{"&Save", "Save"}, {"Sa&ve", "Save"}, {"R&&D", "R&D"}, {"Stop&", "Stop"}, {"", ""},
                 {"&&&Open", "&Open"}, {"plain", "plain"}};
    // Streaming c.in into the failure message names the case that broke.
    for (const auto &c : cases)
        EXPECT_EQ(ControlsAccessibility::stripAmpersands(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// The & in the caption is left out of the name but still gives the button an accelerator text, and
// the tooltip text becomes the description.
TEST(ControlsAccessibility, ButtonIsAPushButtonNamedByItsCaptionThatPressClicks)
{
    QWidget window;
    auto *b = new ButtonEx(&window);
    b->setCaption(QStringLiteral("&Save"));
    b->setToolTipText(QStringLiteral("Saves every setting"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QAccessibleInterface *a = iface(b);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Save"));
    EXPECT_EQ(a->text(QAccessible::Description), QStringLiteral("Saves every setting"));
    EXPECT_FALSE(a->text(QAccessible::Accelerator).isEmpty());
    EXPECT_TRUE(a->state().focusable);
    EXPECT_FALSE(a->state().disabled);

    // The spy must exist before Press so that it counts the click, which arrives later from the
    // event loop.
    QSignalSpy clicks(b, &ButtonEx::Click);
    ASSERT_TRUE(a->actionInterface());
    EXPECT_TRUE(a->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(clicks.wait(5000));
    EXPECT_EQ(clicks.size(), 1);

    // Pressed while the mouse holds it down; focused with the focus.
    QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(a->state().pressed);
    QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(a->state().pressed);
    // The window has to be active first, because a widget in an inactive window does not report
    // keyboard focus after setFocus.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    b->setFocus();
    EXPECT_TRUE(a->state().focused);

    // Disabled: the state says so and Press is gone (and would do nothing).
    b->setEnabled(false);
    EXPECT_TRUE(a->state().disabled);
    EXPECT_FALSE(a->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // Press is still invoked although it is no longer listed, and processEvents gives any queued
    // click the chance to run before the count is checked.
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks.size(), 2); // the mouse click above, no more
}

// A screen reader waits for Press to answer: a click that opens a modal box or runs a copy must
// not hold it, so Press answers first and the click follows from the event loop, as Qt's own
// push buttons do. A button gone by then is not clicked.
TEST(ControlsAccessibility, PressAnswersBeforeTheClickRuns)
{
    QWidget window;
    auto *b = new ButtonEx(&window);
    b->setCaption(QStringLiteral("Notes"));
    auto *toggle = new ButtonEx(&window);
    toggle->setCaption(QStringLiteral("Stay on top"));
    toggle->setStyle(1);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The handler sets clickRunning while it runs, so a click run inside doAction would still show
    // it set, or would leave a click counted right after doAction returns.
    bool clickRunning = false;
    QObject::connect(b, &ButtonEx::Click, b, [&] {
        // What a modal box does: an event loop of its own inside the click.
        clickRunning = true;
        QEventLoop modal;
        // A zero-delay timer quits the nested loop on its first pass, so the handler returns at
        // once, much as a modal box that is closed straight away would.
        QTimer::singleShot(0, &modal, &QEventLoop::quit);
        modal.exec();
        clickRunning = false;
    });
    QSignalSpy clicks(b, &ButtonEx::Click);
    actions(b)->doAction(QAccessibleActionInterface::pressAction());
    // A count of zero right after doAction returns shows that the click was queued and not run.
    EXPECT_EQ(clicks.size(), 0) << "Press ran the click before it answered";
    EXPECT_FALSE(clickRunning);
    EXPECT_TRUE(clicks.wait(5000));
    EXPECT_EQ(clicks.size(), 1);

    // A toggle's Press and Toggle change its state from the event loop too.
    for (const QString &action : {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::toggleAction()}) {
        // The second action starts from whatever value the first one left, so each pass checks
        // only that the value is unchanged right after doAction and changes once events run.
        const int before = toggle->Value();
        actions(toggle)->doAction(action);
        EXPECT_EQ(toggle->Value(), before) << action.toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return toggle->Value() != before; }, 5000)) << action.toStdString();
    }

    // Pressed, then deleted before the event loop ran: nothing is clicked and nothing crashes.
    actions(b)->doAction(QAccessibleActionInterface::pressAction());
    // The Press above is still queued, so deleting the button here checks that the queued click is
    // dropped and not delivered to a destroyed object.
    delete b;
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks.size(), 1);
}

TEST(ControlsAccessibility, ButtonFollowsItsCaptionAndPictureButtonsTakeTheirTooltip)
{
    QWidget window;
    auto *b = new ButtonEx(&window);
    b->setCaption(QStringLiteral("Save"));
    auto *picture = new ButtonEx(&window);
    // An empty caption makes the name fall back to the tooltip text.
    picture->setCaption(QString());
    picture->setToolTipText(QStringLiteral("Expand"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QAccessibleInterface *a = iface(b);
    ASSERT_TRUE(a);

    // (The name-change event itself reaches the bus only with assistive technology running: the
    // end-to-end test hears it.)
    b->setCaption(QStringLiteral("Sa&ving"));
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Saving"));

    EXPECT_EQ(iface(picture)->text(QAccessible::Name), QStringLiteral("Expand"));
    // A name given by the window wins over caption and tooltip.
    b->setAccessibleName(QStringLiteral("Save settings"));
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Save settings"));
}

// setStyle(1) makes the button a toggle. In this test a Value of 0 reads as checked and 1 as
// unchecked: Press moves it to 0 and checked, and a mouse click moves it back to 1 and unchecked.
TEST(ControlsAccessibility, ToggleButtonIsACheckButton)
{
    QWidget window;
    auto *b = new ButtonEx(&window);
    b->setCaption(QStringLiteral("Stay on top"));
    b->setStyle(1);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QAccessibleInterface *a = iface(b);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->role(), QAccessible::CheckBox);
    EXPECT_TRUE(a->state().checkable);
    EXPECT_FALSE(a->state().checked);
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(QTest::qWaitFor([&] { return b->Value() == 0; }, 5000));
    EXPECT_TRUE(a->state().checked);
    // Unlike Press, a mouse click changes Value at once, so no wait is needed here.
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(b->Value(), 1);
    EXPECT_FALSE(a->state().checked);
    // Space toggles it as well.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
    EXPECT_TRUE(a->state().checked);
}

// The range is set before the value, so 100 falls inside 10 to 255.
TEST(ControlsAccessibility, SliderHasValueRangeStepAndActions)
{
    QWidget window;
    auto *s = new ucSlider(&window);
    s->setMax(255);
    s->setMin(10);
    s->setValue(100);
    s->setAccessibleName(QStringLiteral("Opacity"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QAccessibleInterface *a = iface(s);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->role(), QAccessible::Slider);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Opacity"));
    QAccessibleValueInterface *v = a->valueInterface();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->currentValue().toInt(), 100);
    EXPECT_EQ(v->minimumValue().toInt(), 10);
    EXPECT_EQ(v->maximumValue().toInt(), 255);
    EXPECT_EQ(v->minimumStepSize().toInt(), 1);

    QSignalSpy changes(s, &ucSlider::change);
    // Each action moves the value by one step, 100 to 101 to 100 to 99, and each one emits change,
    // which gives three signals.
    a->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(s->Value(), 101);
    a->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    a->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(s->Value(), 99);
    EXPECT_EQ(changes.size(), 3);
    // 1000 is above the maximum and is stored as 255.
    v->setCurrentValue(1000); // held within the range
    EXPECT_EQ(s->Value(), 255);

    // The keyboard: it takes the Tab focus, and the arrows, pages, Home and End move it.
    EXPECT_TRUE(s->focusPolicy() & Qt::TabFocus);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    s->setFocus();
    // The keys trace as Home to 10, then Right and Up each add one to reach 12, PageUp adds 24 to
    // give 36, Down takes one off for 35, and End goes to 255.
    QTest::keyClick(s, Qt::Key_Home);
    EXPECT_EQ(s->Value(), 10);
    QTest::keyClick(s, Qt::Key_Right);
    QTest::keyClick(s, Qt::Key_Up);
    EXPECT_EQ(s->Value(), 12);
    QTest::keyClick(s, Qt::Key_PageUp);
    EXPECT_EQ(s->Value(), 36);
    QTest::keyClick(s, Qt::Key_Down);
    EXPECT_EQ(s->Value(), 35);
    QTest::keyClick(s, Qt::Key_End);
    EXPECT_EQ(s->Value(), 255);
    QTest::keyClick(s, Qt::Key_Right); // at the end: stays
    EXPECT_EQ(s->Value(), 255);
}

// The label is the box's buddy, so its text without the & names the box, while the enclosing
// group's title "Settings" does not.
TEST(ControlsAccessibility, SpinBoxHasValueAndItsTextBoxAndArrowsAreNamed)
{
    QWidget window;
    auto *group = new QGroupBox(QStringLiteral("Settings"), &window);
    auto *label = new QLabel(QStringLiteral("&Minutes"), group);
    auto *box = new ucUpDownBox(group);
    label->setBuddy(box);
    box->setMin(1);
    box->setMax(60);
    box->setValue(5);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QAccessibleInterface *a = iface(box);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->role(), QAccessible::SpinBox);
    // Named by its label, never by the group's title; so is the text box that takes the focus.
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Minutes"));
    // The text box inside the spin box is what takes focus, so it carries the same name for a
    // screen reader that lands on it.
    EXPECT_EQ(iface(box->textBox())->text(QAccessible::Name), QStringLiteral("Minutes"));
    EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral("5"));
    QAccessibleValueInterface *v = a->valueInterface();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->currentValue().toInt(), 5);
    EXPECT_EQ(v->minimumValue().toInt(), 1);
    EXPECT_EQ(v->maximumValue().toInt(), 60);
    EXPECT_EQ(v->minimumStepSize().toInt(), 1);

    a->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(box->Value(), 6);
    // 0 is below the minimum of 1 and is stored as 1.
    v->setCurrentValue(0);
    EXPECT_EQ(box->Value(), 1);

    // The step bar's arrows are actions too.
    auto *bar = box->findChild<QWidget *>(QStringLiteral("ucBar"));
    ASSERT_TRUE(bar);
    QAccessibleActionInterface *arrows = actions(bar);
    ASSERT_TRUE(arrows);
    EXPECT_FALSE(iface(bar)->text(QAccessible::Name).isEmpty());
    arrows->doAction(QAccessibleActionInterface::increaseAction());
    arrows->doAction(QAccessibleActionInterface::increaseAction());
    arrows->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(box->Value(), 2);

    // A name set through the helper reaches the text box at once.
    ControlsAccessibility::setName(box, QStringLiteral("Level"));
    EXPECT_EQ(iface(box->textBox())->text(QAccessible::Name), QStringLiteral("Level"));
}

// The spinner reports as a progress bar whose busy state and value text follow PlayWait and
// StopWait.
TEST(ControlsAccessibility, SpinnerIsABusyIndicator)
{
    QWidget window;
    auto *w = new ucFirefoxWait(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QAccessibleInterface *a = iface(w);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->role(), QAccessible::ProgressBar);
    EXPECT_FALSE(a->text(QAccessible::Name).isEmpty());
    EXPECT_FALSE(a->state().busy);
    w->PlayWait();
    EXPECT_TRUE(a->state().busy);
    EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral("Working"));
    w->StopWait();
    EXPECT_FALSE(a->state().busy);
}

// OptionButton::group makes the two buttons exclusive. Press checks net at once, with no wait
// unlike ButtonEx, and clears usb.
TEST(ControlsAccessibility, OptionButtonIsARadioButton)
{
    QWidget window;
    auto *usb = new OptionButton(QStringLiteral("&USB"), &window);
    auto *net = new OptionButton(QStringLiteral("NET"), &window);
    net->move(0, 30);
    OptionButton::group({usb, net});
    usb->setChecked(true);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QAccessibleInterface *a = iface(net);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->role(), QAccessible::RadioButton);
    EXPECT_EQ(iface(usb)->text(QAccessible::Name), QStringLiteral("USB"));
    EXPECT_TRUE(a->state().checkable);
    EXPECT_FALSE(a->state().checked);
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(net->isChecked());
    EXPECT_FALSE(usb->isChecked());
    EXPECT_TRUE(a->state().checked);
    EXPECT_FALSE(iface(usb)->state().checked);
}

TEST(ControlsAccessibility, PlainWindowsAreFramesOrDialogsWithTheirTitles)
{
    QWidget frame;
    frame.setWindowTitle(QStringLiteral("PSP Quorvane"));
    QWidget dialog;
    dialog.setWindowTitle(QStringLiteral("Settings"));
    // The "accessibleRole" property set to "dialog" is what makes this window report the Dialog
    // role instead of Window.
    dialog.setProperty("accessibleRole", QStringLiteral("dialog"));
    QWidget inner(&frame);
    // install() runs before any interface for these widgets is requested, so the roles checked
    // below come from what it sets up. The inner child is not a top-level window and must not
    // report as Window.
    ControlsAccessibility::install();
    EXPECT_EQ(iface(&frame)->role(), QAccessible::Window);
    EXPECT_EQ(iface(&frame)->text(QAccessible::Name), QStringLiteral("PSP Quorvane"));
    EXPECT_EQ(iface(&dialog)->role(), QAccessible::Dialog);
    EXPECT_EQ(iface(&dialog)->text(QAccessible::Name), QStringLiteral("Settings"));
    EXPECT_NE(iface(&inner)->role(), QAccessible::Window);
}

// The first usable item skips the separator, the hidden action and the disabled one, which leaves
// "Open".
TEST(ControlsAccessibility, AMenuOpenedFromTheKeyboardStartsAtItsFirstUsableItem)
{
    QMenu menu;
    menu.addSeparator();
    menu.addAction(QStringLiteral("Hidden"))->setVisible(false);
    menu.addAction(QStringLiteral("Disabled"))->setEnabled(false);
    QAction *first = menu.addAction(QStringLiteral("Open"));
    menu.addAction(QStringLiteral("Exit"));
    ControlsAccessibility::popupFromKeyboard(&menu, QPoint(10, 10));
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.activeAction(), first);
    menu.hide();

    // A menu with nothing usable opens with nothing active.
    QMenu empty;
    empty.addAction(QStringLiteral("Disabled"))->setEnabled(false);
    ControlsAccessibility::popupFromKeyboard(&empty, QPoint(10, 10));
    EXPECT_EQ(empty.activeAction(), nullptr);
    empty.hide();
}
