/*
 * Tests ucUpDownBox, a text box with a step bar, the child "ucBar", at its right. Host shows the
 * box in an active window with the focus on it, beside a second line edit, so a test can end
 * editing by moving the focus away. Tests type keys with QTest, click the bar and set or load
 * properties, then check Value, the text and, through QSignalSpy, how many change signals came.
 */
#include "ucUpDownBox.h"

#include "AppError.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A shown window with a spin box and a second control to move the focus to.
struct Host
{
    Host()
    {
        window.resize(200, 80);
        box = new ucUpDownBox(&window);
        box->move(10, 10);
        other = new QLineEdit(&window);
        other->move(10, 40);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        box->setFocus();
    }
    QLineEdit *text() const { return box->textBox(); }
    void type(const QString &keys) { QTest::keyClicks(text(), keys); }
    void clear()
    {
        text()->selectAll();
        QTest::keyClick(text(), Qt::Key_Backspace);
    }
    QWidget window;
    ucUpDownBox *box;
    QLineEdit *other;
};

} // namespace

TEST(ucUpDownBox, NewInstanceIsOneTextLineHigh)
{
    ucUpDownBox box;
    EXPECT_EQ(box.textBox()->text(), QStringLiteral("0"));
    EXPECT_EQ(box.Min(), 0);
    EXPECT_EQ(box.Max(), 100);
    EXPECT_EQ(box.Value(), 0);
    EXPECT_EQ(box.BorderStyle(), 1);
    const int line = QFontMetrics(box.font()).height();
    // The height is fixed at one font line plus 4, plus 2 for the border of BorderStyle 1; a load
    // with BorderStyle 0 gives line plus 4.
    EXPECT_EQ(box.height(), line + 4 + 2);

    Host h;
    h.box->resize(h.box->width(), 60); // whatever height is asked for
    EXPECT_EQ(h.box->height(), line + 4 + 2);
    // Two bar widths inside the border at the least.
    h.box->resize(20, 19);
    // A width of 20 is raised to the least allowed, 2 × barWidth + 2.
    EXPECT_EQ(h.box->width(), 2 * h.box->barWidth() + 2);
    // The text box from x 1 inside the border, the bar at the right.
    h.box->resize(91, 19);
    EXPECT_EQ(h.text()->geometry().x(), 2);
    // At width 91 the inside is 89 wide within a 1-pixel border; the text box takes what the bar
    // and a 1-pixel gap leave, and the bar ends at x 89.
    EXPECT_EQ(h.text()->width(), 89 - h.box->barWidth() - 1);
    EXPECT_EQ(h.box->findChild<QWidget *>(QStringLiteral("ucBar"))->geometry().right(), 89);
}

TEST(ucUpDownBox, KeyFilterTakesDigitsMinusAndBackspaceOnly)
{
    Host h;
    h.box->setValue(5);
    h.text()->selectAll();
    h.type(QStringLiteral("a,. x"));
    // The text was selected, and each rejected key leaves it as it is, so "5" is not replaced.
    EXPECT_EQ(h.text()->text(), QStringLiteral("5"));
    h.text()->end(false);
    h.type(QStringLiteral("2"));
    EXPECT_EQ(h.text()->text(), QStringLiteral("52"));
    QTest::keyClick(h.text(), Qt::Key_Backspace);
    EXPECT_EQ(h.text()->text(), QStringLiteral("5"));
    h.text()->home(false);
    h.type(QStringLiteral("-"));
    EXPECT_EQ(h.text()->text(), QStringLiteral("-5"));
}

TEST(ucUpDownBox, StepsAtTheBoundsStillRaiseChangeAndSelectAll)
{
    Host h;
    QSignalSpy change(h.box, &ucUpDownBox::change);
    h.box->setValue(99);
    EXPECT_EQ(change.count(), 1);
    QTest::keyClick(h.text(), Qt::Key_Up);
    EXPECT_EQ(h.text()->text(), QStringLiteral("100"));
    EXPECT_EQ(h.box->Value(), 100);
    EXPECT_EQ(change.count(), 2);
    h.text()->deselect();
    QTest::keyClick(h.text(), Qt::Key_Up);
    EXPECT_EQ(h.box->Value(), 100);
    // Up at Max leaves Value at 100 but still raises change and selects all the text.
    EXPECT_EQ(change.count(), 3);
    EXPECT_EQ(h.text()->selectedText(), QStringLiteral("100"));
    QTest::keyClick(h.text(), Qt::Key_Down);
    EXPECT_EQ(h.box->Value(), 99);

    // The bar's arrows step the same way: upper half up, lower half down.
    QWidget *bar = h.box->findChild<QWidget *>(QStringLiteral("ucBar"));
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 2, 2));
    EXPECT_EQ(h.box->Value(), 100);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 2, bar->height() - 2));
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 2, bar->height() - 2));
    EXPECT_EQ(h.box->Value(), 98);
    // Seven changes: setValue, two Ups, one Down, one bar step up and two bar steps down.
    EXPECT_EQ(change.count(), 7);
}

TEST(ucUpDownBox, TypingOutsideTheRangeOrClearingWhileEditing)
{
    Host h;
    QSignalSpy change(h.box, &ucUpDownBox::change);
    h.box->setValue(40);
    h.text()->selectAll();
    h.type(QStringLiteral("500"));
    EXPECT_EQ(h.text()->text(), QStringLiteral("500"));
    // Value follows the text on each keystroke while it is in range, so "5" and then "50"; "500"
    // is above Max 100, so the text shows 500 while Value keeps 50.
    EXPECT_EQ(h.box->Value(), 50); // "5" and "50" were in range on the way
    QTest::keyClick(h.text(), Qt::Key_Up);
    // A step starts from Value, not from the text: 50 + 1 = 51, and the text is rewritten.
    EXPECT_EQ(h.text()->text(), QStringLiteral("51"));

    // Cleared: Value 0 without a change event, even with Min above 0.
    h.box->setMin(5);
    change.clear();
    h.clear();
    EXPECT_EQ(h.box->Value(), 0);
    EXPECT_EQ(change.count(), 0);
    QTest::keyClick(h.text(), Qt::Key_Up);
    // From 0, below Min 5, Up goes by one to 1, and Down at 1 stays at 1; both steps raise change,
    // hence two.
    EXPECT_EQ(h.box->Value(), 1); // climbs below Min by ones
    QTest::keyClick(h.text(), Qt::Key_Down);
    EXPECT_EQ(h.box->Value(), 1);
    EXPECT_EQ(change.count(), 2);
}

TEST(ucUpDownBox, WhenEditingEndsTheTextShowsTheClampedValue)
{
    struct Case
    {
        int min, max, start;
        const char *typed;
        int value;
    };
    const Case cases[] = {
        {0, 100, 40, "500", 100}, // above Max
        {5, 100, 40, "", 5},      // cleared
        {5, 100, 40, "-", 5},     // a lone minus sign
        {-10, 10, 3, "-99", -10}, // below Min
        {0, 100, 40, "007", 7},   // in range, shown as the number it is
    };
    for (const Case &c : cases) {
        Host h;
        h.box->setMin(c.min);
        h.box->setMax(c.max);
        h.box->setValue(c.start);
        h.text()->selectAll();
        if (*c.typed)
            h.type(QString::fromLatin1(c.typed));
        else
            h.clear();
        // before is the Value after typing, so change is expected only when leaving the box alters
        // it: "500" goes from 50 to 100 and "-99" from −9 to −10, while "007" stays 7 and raises
        // nothing.
        const int before = h.box->Value();
        QSignalSpy change(h.box, &ucUpDownBox::change);
        h.other->setFocus();
        EXPECT_EQ(h.box->Value(), c.value) << c.typed;
        EXPECT_EQ(h.text()->text(), QString::number(c.value)) << c.typed;
        EXPECT_EQ(change.count(), c.value != before ? 1 : 0) << c.typed;
    }
}

TEST(ucUpDownBox, ValueSetterClampsAndRangeChangesCorrectNothing)
{
    ucUpDownBox box;
    box.setValue(150);
    EXPECT_EQ(box.textBox()->text(), QStringLiteral("100"));
    box.setValue(-5);
    EXPECT_EQ(box.textBox()->text(), QStringLiteral("0"));
    box.setValue(50);
    box.setMax(20);
    box.setMin(30);
    // Changing Max and Min leaves Value 50 and its text, although 50 is outside both new bounds.
    EXPECT_EQ(box.Value(), 50);
    EXPECT_EQ(box.textBox()->text(), QStringLiteral("50"));

    // Pasted halves go to the even neighbour.
    box.setMin(0);
    box.setMax(100);
    box.textBox()->setText(QStringLiteral("2.5"));
    // Text with a half goes to the even neighbour: 2.5 to 2 and 3.5 to 4.
    EXPECT_EQ(box.Value(), 2);
    box.textBox()->setText(QStringLiteral("3.5"));
    EXPECT_EQ(box.Value(), 4);

    // Alignment 3 throws AppException, while 1 aligns the text right.
    EXPECT_THROW(box.setAlignment(3), AppException);
    box.setAlignment(1);
    EXPECT_TRUE(box.textBox()->alignment() & Qt::AlignRight);
}

TEST(ucUpDownBox, LoadingAndSaving)
{
    PropertyBag bag;
    bag.set(QStringLiteral("min"), 1);
    bag.set(QStringLiteral("Max"), 9);
    bag.set(QStringLiteral("Value"), 9);
    bag.set(QStringLiteral("BorderStyle"), 0);
    ucUpDownBox box;
    QSignalSpy change(&box, &ucUpDownBox::change);
    box.readProperties(bag);
    // Loading the range and the value 9 raises change once.
    EXPECT_EQ(change.count(), 1);
    EXPECT_EQ(box.Value(), 9);
    EXPECT_EQ(box.height(), QFontMetrics(box.font()).height() + 4);

    PropertyBag saved;
    box.writeProperties(saved);
    // The keys are written with this casing and in this order, although the bag that was read held
    // "min".
    EXPECT_EQ(saved.keys(), (QStringList{QStringLiteral("BorderStyle"), QStringLiteral("Min"),
                                         QStringLiteral("Max"), QStringLiteral("Value")}));

    // A stored value outside the stored range is shown and leaves Value at 0.
    bag.set(QStringLiteral("Value"), 12);
    ucUpDownBox out;
    out.readProperties(bag);
    EXPECT_EQ(out.textBox()->text(), QStringLiteral("12"));
    // 12 is above the loaded Max 9: the text shows it, and Value stays at 0.
    EXPECT_EQ(out.Value(), 0);
}
