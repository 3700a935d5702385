// Run by tests/shared/run_tray_xvfb.sh with QUORVANE_NO_TRAY=1: a private X server without a
// notification area, as stock GNOME has none. The main window's "hide" minimises it to the task
// bar; a notification area that comes (trayer, started here) is noticed and the window goes into
// it; when it goes again, the window comes back on the task bar, never lost.
#include "Forms.h"
#include "SharedForms.h"
#include "ShellForms.h"
#include "ShellStartup.h"
#include "TestSupport.h"
#include "TrayIcons.h"
#include "frmMain.h"
#include "frmOptions.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTest>

TEST(NoTrayOnX11, TheMainWindowGoesToTheTaskBarUntilANotificationAreaComes)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run_tray_xvfb.sh)";
    const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
    if (trayer.isEmpty())
        GTEST_SKIP() << "trayer is not installed";
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "run without a notification area";
    TempHome home;
    Forms::reset();
    registerSharedForms();
    registerShellForms();
    frmMain *main = startShell({});
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    QLabel *why = frmOptions::instance()->findChild<QLabel *>(QStringLiteral("lblNoTray"));
    ASSERT_NE(why, nullptr);
    EXPECT_TRUE(why->isVisibleTo(why->parentWidget()));

    // No notification area: "Minimize" (the same steps as "Auto Hide") keeps the window shown,
    // minimised: on a desktop with a task bar, there.
    main->Command4_Click();
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->windowState() & Qt::WindowMinimized);

    // A notification area comes: noticed without asking, and the window goes into it.
    QSignalSpy changes(&TrayIcons::global(), &TrayIcons::trayAvailabilityChanged);
    QProcess host;
    host.start(trayer, {QStringLiteral("--edge"), QStringLiteral("bottom"), QStringLiteral("--align"),
                        QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request")});
    ASSERT_TRUE(host.waitForStarted(10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !changes.isEmpty(); }, 20000)) << "the tray's coming went unnoticed";
    EXPECT_EQ(changes.last().at(0).toBool(), true);
    EXPECT_FALSE(why->isVisibleTo(why->parentWidget()));
    main->setWindowState(Qt::WindowNoState);
    main->show();
    main->Command4_Click();
    EXPECT_FALSE(main->isVisible());

    // It goes again while the window is in it: the window comes back on the task bar.
    host.terminate();
    ASSERT_TRUE(host.waitForFinished(10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->isVisible(); }, 20000)) << "the window was left in a tray that went";
    EXPECT_TRUE(main->windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(why->isVisibleTo(why->parentWidget()));

    Forms::reset();
}
