// Run by tests/shared/run_tray_xvfb.sh on a private 1280 x 1024 X server without a tray, once under openbox and
// once bare: the real message boxes and dialogs of the program, asked for without an owner while
// the main window stays on top (from the tray, the error box, the favourites editor), open above
// it, and the windows the program places stay inside the work area with the frame the window
// manager gives them. With QUORVANE_SHOTS set, a picture of each box over the main window is
// saved there.
#include "CommonDialog.h"
#include "Forms.h"
#include "ProgramLook.h"
#include "Prompts.h"
#include "ReportError.h"
#include "SharedForms.h"
#include "ShellForms.h"
#include "ShellStartup.h"
#include "ShellWindows.h"
#include "TestSupport.h"
#include "frmMain.h"
#include "modOntop.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <optional>

namespace {

QString wm()
{
    return qEnvironmentVariable("QUORVANE_WM", QStringLiteral("none"));
}

// Whether the X server shows the window `client` (or the frame the window manager put around it)
// at a point: xdotool moves the pointer there and names the top-level window under it (the query
// follows the move on the same connection, so it sees the pointer there); under a window manager
// that is the frame, and the client is looked for among its children (xwininfo -tree).
bool shownAt(QPoint p, WId client)
{
    QProcess x;
    x.start(QStandardPaths::findExecutable(QStringLiteral("xdotool")),
            {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
             QStringLiteral("getmouselocation"), QStringLiteral("--shell")});
    if (!x.waitForFinished(10000))
        return false;
    quint64 top = 0;
    for (const QByteArray &line : x.readAllStandardOutput().split('\n')) {
        if (line.startsWith("WINDOW="))
            top = line.mid(7).toULongLong();
    }
    if (top == client)
        return true;
    QProcess tree;
    tree.start(QStandardPaths::findExecutable(QStringLiteral("xwininfo")),
               {QStringLiteral("-tree"), QStringLiteral("-id"), QString::number(top)});
    if (!tree.waitForFinished(10000))
        return false;
    const QByteArray id = "0x" + QByteArray::number(quint64(client), 16) + ' ';
    return tree.readAllStandardOutput().contains(id);
}

void shoot(const QString &name)
{
    const QString folder = qEnvironmentVariable("QUORVANE_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QProcess::execute(QStandardPaths::findExecutable(QStringLiteral("import")),
                      {QStringLiteral("-window"), QStringLiteral("root"),
                       QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(name, wm()))});
}

// The frame the window manager has put around a window, as it tells the window
// (_NET_FRAME_EXTENTS: left, right, top, bottom); nothing while it has none.
std::optional<QMargins> wmFrame(const QWidget *w)
{
    QProcess x;
    x.start(QStandardPaths::findExecutable(QStringLiteral("xprop")),
            {QStringLiteral("-id"), QString::number(w->winId()), QStringLiteral("_NET_FRAME_EXTENTS")});
    if (!x.waitForFinished(10000))
        return std::nullopt;
    const QByteArray out = x.readAllStandardOutput();
    const qsizetype at = out.indexOf('=');
    if (!out.startsWith("_NET_FRAME_EXTENTS") || at < 0)
        return std::nullopt;
    const QList<QByteArray> n = out.mid(at + 1).trimmed().split(',');
    if (n.size() != 4)
        return std::nullopt;
    return QMargins(n[0].trimmed().toInt(), n[2].trimmed().toInt(), n[1].trimmed().toInt(), n[3].trimmed().toInt());
}

// A shown window is settled once it is exposed and, under a window manager, framed (a borderless
// window gets no frame).
bool settled(QWidget *w)
{
    if (!w->windowHandle() || !w->windowHandle()->isExposed())
        return false;
    if (wm() == QLatin1String("none") || w->windowFlags().testFlag(Qt::FramelessWindowHint))
        return true;
    return wmFrame(w).has_value();
}

// The window with the frame the window manager gave it.
QRect onScreen(const QWidget *w)
{
    return w->geometry().marginsAdded(wmFrame(w).value_or(QMargins()));
}

// Runs `open` (which shows a modal dialog and returns when it closes) and calls `inspect` with
// the dialog once it has settled on the screen (framed, and in the same place for a few turns:
// the work-area keeper may still move it); then closes it. A dialog that does not settle within
// 20 seconds fails the test and is closed all the same.
void whileModal(const std::function<void()> &open, const std::function<void(QWidget *)> &inspect)
{
    bool inspected = false;
    QTimer poll;
    poll.setInterval(20);
    QElapsedTimer since;
    since.start();
    QRect lastFrame;
    int still = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        const bool late = since.hasExpired(20000);
        if (!late) {
            if (!settled(box))
                return;
            if (onScreen(box) != lastFrame) {
                lastFrame = onScreen(box);
                still = 0;
                return;
            }
            if (++still < 5)
                return;
        }
        poll.stop();
        if (late)
            ADD_FAILURE() << "the dialog never settled: exposed "
                          << (box->windowHandle() && box->windowHandle()->isExposed()) << ", framed "
                          << wmFrame(box).has_value();
        else
            inspect(box);
        inspected = true;
        if (auto *dialog = qobject_cast<QDialog *>(box))
            dialog->reject();
        else
            box->close();
    });
    poll.start();
    open();
    poll.stop();
    EXPECT_TRUE(inspected) << "no dialog showed";
}

class Stacking : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (run_tray_xvfb.sh)";
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "xdotool is not installed";
        Prompts::setTestMode(false);
        Forms::reset();
        registerSharedForms();
        registerShellForms();
        main = startShell({});
        ASSERT_NE(main, nullptr);
        // "Stay Ontop", as most users have it: the main window above every other window.
        PutON(main);
        ASSERT_TRUE(QTest::qWaitFor([&] { return settled(main); }, 10000));
        area = main->screen()->availableGeometry();
    }
    void TearDown() override
    {
        Prompts::setTestMode(true);
        Forms::reset();
    }

    // The box shows above the main window where they overlap, and inside the work area.
    void expectAboveMainAndInside(QWidget *box, const char *what)
    {
        const QRect both = box->geometry().intersected(main->geometry());
        const auto text = [](QRect r) {
            return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
        };
        ASSERT_FALSE(both.isEmpty()) << what << ": placed over the main window (box at " << text(box->geometry())
                                     << ", main window at " << text(main->geometry()) << ")";
        EXPECT_TRUE(shownAt(both.center(), box->winId())) << what << ": behind another window";
        EXPECT_TRUE(area.contains(onScreen(box))) << what;
        EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint) << what;
    }

    TempHome home;
    frmMain *main = nullptr;
    QRect area;
};

} // namespace

TEST_F(Stacking, BoxesWithoutAnOwnerOpenAboveTheStayOnTopMainWindow)
{
    QObject *menus = Forms::get(QStringLiteral("frmMenu"));
    ASSERT_NE(menus, nullptr);
    const struct
    {
        const char *what;
        std::function<void()> open;
    } boxes[] = {
        // From the tray: no window of the program is active.
        {"about", [&] { QMetaObject::invokeMethod(menus, "mnuTAbout_Click"); }},
        {"license", [&] { QMetaObject::invokeMethod(menus, "mnuTLicense_Click"); }},
        {"error", [] { ReportError(QStringLiteral("Main"), QStringLiteral("Execute"), QStringLiteral("53"),
                                   QStringLiteral("Quorvane"), QStringLiteral("File not found")); }},
        {"input", [] { Prompts::InputBox(QStringLiteral("Enter Game to Search for"), QStringLiteral("Quorvane: Game Info")); }},
    };
    for (const auto &b : boxes) {
        main->clearFocus();
        whileModal(b.open, [&](QWidget *box) {
            expectAboveMainAndInside(box, b.what);
            shoot(QStringLiteral("box-%1").arg(QLatin1String(b.what)));
        });
    }
}

TEST_F(Stacking, DialogsOfAStayOnTopWindowShowTheirButtonsAboveIt)
{
    // The guide editor's colour dialog and a file dialog, asked for by a window that stays on
    // top near the bottom of the screen: above it, and whole inside the work area.
    CommonDialog dialog(main);
    whileModal([&] { dialog.ShowColor(); }, [&](QWidget *box) {
        expectAboveMainAndInside(box, "colour");
        shoot(QStringLiteral("colour-dialog"));
    });
    dialog.DialogTitle = QStringLiteral("Select Ciso");
    whileModal([&] { dialog.ShowOpen(); }, [&](QWidget *box) {
        expectAboveMainAndInside(box, "open");
        shoot(QStringLiteral("file-dialog"));
    });
}

TEST_F(Stacking, PlacedWindowsStayInsideTheWorkAreaWithTheirFrame)
{
    // A decorated window (the browser is one) in the corners and beside the main window, which
    // sits on the bottom of the work area.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Quorvane: Web"));
    window.resize(640, 480);
    const struct
    {
        const char *what;
        ShellWindows::Placement placement;
    } places[] = {{"bottom-left", ShellWindows::Placement::BottomLeft},
                  {"bottom-right", ShellWindows::Placement::BottomRight},
                  {"beside the main window", ShellWindows::Placement::BesideMain}};
    for (const auto &p : places) {
        window.hide();
        ShellWindows::showPlaced(&window, p.placement, main);
        ASSERT_TRUE(QTest::qWaitFor([&] { return settled(&window); }, 10000)) << p.what;
        EXPECT_TRUE(QTest::qWaitFor([&] { return area.contains(onScreen(&window)); }, 5000))
            << p.what << ": frame " << onScreen(&window).x() << "," << onScreen(&window).y() << " "
            << onScreen(&window).width() << "x" << onScreen(&window).height();
        if (p.placement != ShellWindows::Placement::BesideMain) {
            // In the corner itself: the frame's bottom on the work area's.
            EXPECT_EQ(onScreen(&window).bottom(), area.bottom()) << p.what;
        }
    }
    shoot(QStringLiteral("placed-beside"));
}

// Where the X server has a window: its top-left corner and size (xwininfo), without the frame.
std::optional<QRect> serverGeometry(WId window)
{
    QProcess x;
    x.start(QStandardPaths::findExecutable(QStringLiteral("xwininfo")), {QStringLiteral("-id"), QString::number(window)});
    if (!x.waitForFinished(10000))
        return std::nullopt;
    QRect r;
    for (const QByteArray &line : x.readAllStandardOutput().split('\n')) {
        const QByteArray l = line.trimmed();
        const int value = l.mid(l.indexOf(':') + 1).trimmed().toInt();
        if (l.startsWith("Absolute upper-left X:"))
            r.moveLeft(value);
        else if (l.startsWith("Absolute upper-left Y:"))
            r.moveTop(value);
        else if (l.startsWith("Width:"))
            r.setWidth(value);
        else if (l.startsWith("Height:"))
            r.setHeight(value);
    }
    return r.isValid() ? std::optional<QRect>(r) : std::nullopt;
}

TEST(StackingAtStart, TheSettingsBoxOfTheStartOpensOverTheSplash)
{
    // An Opt.ini the program cannot read is said at once, over the splash in the corner of the
    // work area: the splash has just been framed, which is when Qt's idea of where a window is
    // can still be the screen's corner.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run_tray_xvfb.sh)";
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed";
    TempHome home;
    // UTF-32: as many NUL pairs as pairs of text, so its encoding cannot be told.
    home.write(QStringLiteral("Opt.ini"), QByteArray("\0\0\0[\0\0\0S\0\0\0]\0\0\0\r\0\0\0\n", 20));
    Prompts::setTestMode(false);
    Forms::reset();
    registerSharedForms();
    registerShellForms();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    whileModal([] { startShell({}); }, [&](QWidget *box) {
        QWidget *splash = Forms::existing<QWidget>(QStringLiteral("frmProgress"));
        ASSERT_NE(splash, nullptr);
        // The splash sits in the work area's bottom-right corner.
        const QPoint splashCentre = area.bottomRight() - QPoint(splash->width() / 2, splash->height() / 2);
        EXPECT_TRUE(shownAt(splashCentre, box->winId()));
        const std::optional<QRect> at = serverGeometry(box->winId());
        ASSERT_TRUE(at.has_value());
        EXPECT_TRUE(area.contains(at->marginsAdded(wmFrame(box).value_or(QMargins()))))
            << at->x() << "," << at->y() << " " << at->width() << "x" << at->height();
        shoot(QStringLiteral("settings-box-over-splash"));
    });
    Prompts::setTestMode(true);
    Forms::reset();
}
