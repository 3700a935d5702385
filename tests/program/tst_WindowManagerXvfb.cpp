// Run by tests/shared/run_tray_xvfb.sh on a private X server without a notification area, under
// openbox (and bare, for the drags): the pointer is driven by xdotool as a user's would be.
// - A click without movement on a window's dragging surface leaves the window where it is, also
//   once the pointer moves on; a press, move and release still drags it.
// - Without a tray, "Minimize" iconifies the main window (WM_STATE Iconic, on the task bar), and
//   does so again after the user brought it back.
// - A click on a column header of the records window's games list sorts it where the user
//   scrolled it, across too: the next click at the same place sorts the same column.
#include "CsoForms.h"
#include "ExplorerForms.h"
#include "Forms.h"
#include "Prompts.h"
#include "RecordsForms.h"
#include "SharedForms.h"
#include "ShellForms.h"
#include "ShellStartup.h"
#include "TestSupport.h"
#include "TextHelpers.h"
#include "TrayIcons.h"
#include "frmGameApp.h"
#include "frmMain.h"
#include "frmMenu.h"
#include "FileListBox.h"
#include "frmRecords.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

namespace {

QString wm()
{
    return qEnvironmentVariable("QUORVANE_WM", QStringLiteral("none"));
}

bool underWindowManager()
{
    return wm() != QLatin1String("none");
}

// Runs an X tool with its arguments and gives what it wrote.
QByteArray run(const char *tool, const QStringList &arguments)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QLatin1String(tool)), arguments);
    if (!p.waitForFinished(10000)) {
        ADD_FAILURE() << tool << " " << arguments.join(QLatin1Char(' ')).toStdString() << " did not finish";
        p.kill();
        p.waitForFinished();
    }
    return p.readAllStandardOutput();
}

void xdotool(const QStringList &arguments)
{
    run("xdotool", arguments);
}

// The window manager has handled every event and request the server had before: it answers a
// change of the number of desktops only once it has handled what came before it.
void windowManagerRoundTrip()
{
    static int desktops = 4;
    desktops = desktops == 4 ? 5 : 4;
    xdotool({QStringLiteral("set_num_desktops"), QString::number(desktops)});
    EXPECT_TRUE(QTest::qWaitFor([] { return run("xdotool", {QStringLiteral("get_num_desktops")}).trimmed().toInt() == desktops; },
                                10000))
        << "the window manager did not answer";
}

// Qt, and the window manager, have handled everything the server had: the pointer's events
// and what the program asked of the window manager in answer to them.
void settle()
{
    QGuiApplication::sync();
    if (underWindowManager()) {
        windowManagerRoundTrip();
        QGuiApplication::sync();
    }
}

void pointerTo(QPoint p)
{
    xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
    settle();
}

// ICCCM's WM_STATE of a window: "Normal", "Iconic", "Withdrawn" or "" (none).
QString wmState(const QWidget *w)
{
    const QByteArray out = run("xprop", {QStringLiteral("-id"), QString::number(w->winId()), QStringLiteral("WM_STATE")});
    const qsizetype at = out.indexOf("window state:");
    if (at < 0)
        return QString();
    return QString::fromLatin1(out.mid(at + 13).split('\n').front().trimmed());
}

class WindowManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (run_tray_xvfb.sh)";
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty())
            GTEST_SKIP() << "xdotool or xprop is not installed";
        ASSERT_FALSE(TrayIcons::trayAvailable()) << "run without a notification area";
        Forms::reset();
        registerSharedForms();
        registerShellForms();
        registerCsoForms();
        registerExplorerForms();
        registerRecordsForms();
    }
    void TearDown() override { Forms::reset(); }

    TempHome home;

    // Shows the window in the middle of the screen and waits until the server (and the window
    // manager) show it.
    void showSettled(QWidget *w)
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        w->move(screen.center() - QPoint(w->width() / 2, w->height() / 2));
        w->show();
        w->raise();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        settle();
    }

    // A click without movement at `local` of `surface`, the pointer then moved on by `onward`
    // with no button held: the window stays. Then a press there, a move and a release drag the
    // window with the pointer, and it stays where the release left it.
    void clickLeavesAndDragMoves(QWidget *surface, QPoint local, QPoint onward)
    {
        QWidget *w = surface->window();
        showSettled(w);
        const QPoint start = w->pos();
        const QPoint p = surface->mapToGlobal(local);
        pointerTo(p);
        xdotool({QStringLiteral("click"), QStringLiteral("1")});
        settle();
        pointerTo(p + onward);
        EXPECT_EQ(w->pos(), start) << "the window went with the pointer after a click";
        pointerTo(p + 2 * onward);
        EXPECT_EQ(w->pos(), start) << "the window went with the pointer after a click";

        // A drag from there: a window manager takes the move over after the first pixels, so the
        // pointer goes on a pixel at a time until the window follows, then to the end.
        const QPoint from = p + onward;
        pointerTo(from);
        xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        settle();
        for (int x = 1; x <= 12 && w->pos() == start; ++x)
            pointerTo(from + QPoint(x, 0));
        const QPoint by(90, 60);
        pointerTo(from + by);
        xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        settle();
        // The window manager's move starts where the pointer was when it was handed over.
        const QPoint moved = w->pos() - start;
        EXPECT_LE((moved - by).manhattanLength(), 4) << "dragged by " << moved.x() << "," << moved.y();
        const QPoint end = w->pos();
        pointerTo(from + by + QPoint(40, 30));
        EXPECT_EQ(w->pos(), end) << "the window went on with the pointer after the release";

        // A flick: press, move and release come together, before the window manager could take
        // the pointer. The window may move or not, but is not left following the pointer.
        pointerTo(from + by);
        xdotool({QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove_relative"),
                 QStringLiteral("20"), QStringLiteral("0"), QStringLiteral("mouseup"), QStringLiteral("1")});
        settle();
        const QPoint afterFlick = w->pos();
        pointerTo(from + by + QPoint(60, 60));
        EXPECT_EQ(w->pos(), afterFlick) << "the window went on with the pointer after a flick";
        xdotool({QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")});
        w->hide();
        settle();
    }
};

} // namespace

TEST_F(WindowManagerTest, AClickWithoutMovementLeavesAWindowWhereItIsAndADragMovesIt)
{
    // The records window's count line.
    frmRecords *records = frmRecords::get();
    ASSERT_NE(records, nullptr);
    clickLeavesAndDragMoves(records->lblCount, QPoint(20, records->lblCount->height() / 2), QPoint(30, 0));

    // The explorer's picture area.
    frmGameApp *explorer = frmGameApp::get();
    ASSERT_NE(explorer, nullptr);
    QPixmap picture(explorer->Image1->size());
    picture.fill(Qt::darkCyan);
    explorer->Image1->setPixmap(picture);
    explorer->Image1->show();
    clickLeavesAndDragMoves(explorer->Image1, QPoint(10, 10), QPoint(25, 20));
}

TEST_F(WindowManagerTest, WithoutATrayMinimizeIconifiesTheMainWindowEveryTime)
{
    if (!underWindowManager())
        GTEST_SKIP() << "iconifying needs a window manager";
    frmMain *main = startShell({});
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    settle();
    ASSERT_EQ(wmState(main), QStringLiteral("Normal"));
    auto *menus = Forms::get<frmMenu>(QStringLiteral("frmMenu"));
    ASSERT_NE(menus, nullptr);
    for (int round = 1; round <= 3; ++round) {
        menus->mnuMinimize_Click();
        settle();
        EXPECT_EQ(wmState(main), QStringLiteral("Iconic")) << "round " << round;
        EXPECT_TRUE(main->isMinimized()) << "round " << round;
        // Brought back as a task bar does it.
        xdotool({QStringLiteral("windowactivate"), QString::number(main->winId())});
        settle();
        ASSERT_TRUE(QTest::qWaitFor([&] { return wmState(main) == QLatin1String("Normal") && !main->isMinimized(); }, 10000))
            << "round " << round << ": not brought back (" << wmState(main).toStdString() << ")";
    }
}

TEST_F(WindowManagerTest, AColumnSortKeepsTheGamesListWhereTheUserScrolledIt)
{
    QByteArray bytes;
    for (int i = 0; i < 300; ++i)
        bytes += "Game " + QByteArray::number(i) + "\\Racing\\" + (i % 2 ? "NTSC" : "EUR") + "\\1/1/2005\\\\1 GB\\iso\r\n";
    home.write(QStringLiteral("Game Record/games.lst"), bytes);
    SetDelayMsPerCount(0);
    frmRecords *r = frmRecords::get();
    ASSERT_NE(r, nullptr);
    showSettled(r);
    r->refreshFileList();
    r->selectFileQuietly(r->File1->findItems(QStringLiteral("games.lst"), Qt::MatchExactly).value(0));
    r->File1_Click();
    ASSERT_EQ(r->rowCount(), 300);
    QTreeWidget *list = r->ListView1;
    QScrollBar *down = list->verticalScrollBar();
    QScrollBar *across = list->horizontalScrollBar();
    // The user scrolls down, clicks a game, and scrolls across to the right edge.
    down->setValue(down->maximum() / 2);
    settle();
    const QRect game = list->visualItemRect(list->itemAt(list->viewport()->rect().center()));
    pointerTo(list->viewport()->mapToGlobal(game.center()));
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    settle();
    ASSERT_NE(list->currentItem(), nullptr);
    across->setValue(across->maximum());
    settle();
    const int scrolledDown = down->value();
    ASSERT_GT(across->value(), 0);
    const int scrolledAcross = across->value();
    // Then clicks "Loc.", and again next to where it clicked (a few pixels on: no double click).
    QHeaderView *header = list->header();
    const QPoint loc = header->viewport()->mapToGlobal(
        QPoint(header->sectionViewportPosition(4) + header->sectionSize(4) / 2 - 6, header->height() / 2));
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        pointerTo(order == Qt::AscendingOrder ? loc : loc + QPoint(12, 0));
        xdotool({QStringLiteral("click"), QStringLiteral("1")});
        settle();
        EXPECT_TRUE(QTest::qWaitFor([&] { return header->isSortIndicatorShown() && header->sortIndicatorOrder() == order; },
                                    5000));
        EXPECT_EQ(header->sortIndicatorSection(), 4) << "the click lands on the column meant";
        EXPECT_EQ(across->value(), scrolledAcross) << "not thrown back to the left edge";
        EXPECT_EQ(down->value(), scrolledDown);
    }
    r->hide();
    settle();
}
