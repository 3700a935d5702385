// The balloon tip: its window, its properties, its timing and its accessibility.
#include "CTooltip.h"
#include "CheckerAccessible.h"
#include "TestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QTimer>

using namespace Checker;

namespace {

// Counts the top-level widgets that are TipWindow instances; qobject_cast yields null for every
// other kind, so each widget adds 0 or 1, and a test can tell how many tip windows exist at once.
int tipWindows()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        n += qobject_cast<TipWindow *>(w) != nullptr;
    return n;
}

// Finds one of the tip's own timers by object name, so the tests depend on CTooltip naming them
// "tmrDelay" and "tmrAutoPop"; findChild returns null when no child has that name.
QTimer *timer(CTooltip &tip, const char *name)
{
    return tip.findChild<QTimer *>(QLatin1String(name));
}

class TipTest : public ::testing::Test
{
protected:
    // The tool is shown at a fixed place so that mapToGlobal gives real screen positions, both for
    // the hover events and for where the centred balloon is placed.
    void SetUp() override
    {
        tool.resize(200, 100);
        tool.move(100, 100);
        tool.show();
    }
    void hover(QPoint at = QPoint(20, 20))
    {
        // A move with no button held, sent straight to the tool, is the event that starts the
        // tip's delay timer; its global position comes from the tool's own mapping.
        QMouseEvent move(QEvent::MouseMove, at, tool.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&tool, &move);
    }
    QWidget tool;
};

} // namespace

TEST_F(TipTest, CreateMakesOneWindowAndReplacesTheOldOne)
{
    CTooltip tip;
    EXPECT_EQ(tip.DelayTime(), 100);
    EXPECT_EQ(tip.VisibleTime(), 5000);
    EXPECT_EQ(tip.window(), nullptr);
    tip.setStyle(1);
    // Called twice on purpose: the second Create replaces the window made by the first one instead
    // of adding another.
    tip.Create(&tool);
    tip.Create(&tool);
    EXPECT_EQ(tipWindows(), 1);
    ASSERT_TRUE(tip.window());
    EXPECT_TRUE(tip.window()->isBalloon());
    tip.Destroy();
    EXPECT_EQ(tip.window(), nullptr);
    EXPECT_EQ(tipWindows(), 0);
    // After Destroy the style may change, and the next Create builds a plain, non-balloon window.
    tip.setStyle(0);
    tip.Create(&tool);
    EXPECT_FALSE(tip.window()->isBalloon());
}

TEST_F(TipTest, TitleAndIconFollowTheirRules)
{
    CTooltip tip;
    // Before Create, a title alone is enough.
    tip.setTitle("MSINET");
    tip.Create(&tool);
    EXPECT_EQ(tip.window()->title(), "MSINET");
    // On a live tip a new title is applied only together with an icon.
    tip.setTitle("COMCTL32");
    EXPECT_EQ(tip.window()->title(), "MSINET");
    EXPECT_EQ(tip.Title(), "COMCTL32");
    // Setting the icon is what carries the pending title to the live window, together with the
    // icon itself.
    tip.setIcon(2);
    EXPECT_EQ(tip.window()->title(), "COMCTL32");
    EXPECT_EQ(tip.window()->icon(), 2);
    // An icon without a title is enough at Create too.
    tip.setTitle("");
    tip.setIcon(1);
    tip.Create(&tool);
    EXPECT_EQ(tip.window()->icon(), 1);
}

TEST_F(TipTest, ColoursTextAndTiming)
{
    CTooltip tip;
    tip.setForeColor(0); // black cannot be set: the tip keeps its own colour
    tip.setBackColor(0x00FFFF);
    tip.setTipText("first");
    tip.setDelayTime(250);
    tip.setVisibleTime(1500);
    tip.Create(&tool);
    TipWindow *w = tip.window();
    EXPECT_EQ(w->foreground(), CTooltip::defaultForeground());
    // 0x00FFFF comes out as QColor(255, 255, 0): the low byte is taken as red, so the value is
    // read in blue-green-red order.
    EXPECT_EQ(w->background(), QColor(255, 255, 0));
    tip.setTipText("second line\r\nthird");
    EXPECT_EQ(w->text(), "second line\r\nthird");

    // Resting on the tool starts the delay; the tip then shows for the visible time.
    hover();
    EXPECT_TRUE(timer(tip, "tmrDelay")->isActive());
    EXPECT_EQ(timer(tip, "tmrDelay")->interval(), 250);
    tip.showTip();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(timer(tip, "tmrAutoPop")->isActive());
    EXPECT_EQ(timer(tip, "tmrAutoPop")->interval(), 1500);
    // Timed out: no new tip until the mouse has left and come back.
    QMetaObject::invokeMethod(timer(tip, "tmrAutoPop"), "timeout");
    EXPECT_FALSE(w->isVisible());
    hover();
    // After a timeout the same hover does not restart the delay; only a Leave event arms it again,
    // as the next hover shows.
    EXPECT_FALSE(timer(tip, "tmrDelay")->isActive());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&tool, &leave);
    hover();
    EXPECT_TRUE(timer(tip, "tmrDelay")->isActive());
    // A click hides it.
    tip.showTip();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), tool.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&tool, &press);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(TipTest, CentredBalloonHangsBelowTheTool)
{
    CTooltip tip;
    tip.setStyle(1);
    tip.setCentered(true);
    tip.setTipText("centred");
    tip.Create(&tool);
    tip.showTip();
    TipWindow *w = tip.window();
    // The global bottom-centre of the tool. The balloon's top edge sits on it, and its horizontal
    // centre lies within one pixel of it, allowing for integer halving of an odd width.
    const QPoint toolBottom = tool.mapToGlobal(QPoint(tool.width() / 2, tool.height()));
    EXPECT_EQ(w->y(), toolBottom.y());
    EXPECT_NEAR(w->x() + w->width() / 2, toolBottom.x(), 1);
    EXPECT_TRUE(w->stemAbove());
}

TEST_F(TipTest, AssistiveTechnologyHearsTitleAndText)
{
    // Installed before the interface is queried, so the tip window reports the ToolTip role, the
    // title as its name and the text as its description.
    installCheckerAccessibility();
    CTooltip tip;
    tip.setTitle("MSDXM");
    tip.setIcon(1);
    tip.setTipText("ActiveX Control module used by the Windows Media Player.");
    tip.Create(&tool);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(tip.window());
    ASSERT_TRUE(iface);
    EXPECT_EQ(iface->role(), QAccessible::ToolTip);
    EXPECT_EQ(iface->text(QAccessible::Name), "MSDXM");
    EXPECT_EQ(iface->text(QAccessible::Description), "ActiveX Control module used by the Windows Media Player.");
    // The description follows a text change on a live tip, without a second Create.
    tip.setTipText("changed");
    EXPECT_EQ(iface->text(QAccessible::Description), "changed");
}
