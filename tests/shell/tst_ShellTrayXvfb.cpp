// Run by tests/shared/run_tray_xvfb.sh on a private X server with a real notification area: a
// real click on the host server's icon reaches its holder window and pops up the menu form's
// menus at the pointer.
#include "Forms.h"
#include "SharedForms.h"
#include "ShellForms.h"
#include "TestSupport.h"
#include "TrayTestSupport.h"
#include "TrayIcons.h"

#include <QApplication>
#include <QMenu>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTest>

namespace {

QMenu *menu(const char *name)
{
    return Forms::get(QStringLiteral("frmMenu"))->findChild<QMenu *>(QLatin1String(name));
}

// Clicks until the menu shows: the tray host may still be settling the embedded window, and Qt
// makes that window anew when the host embeds the icon again, so it is looked up each time.
bool clickUntilShown(int button, QMenu *m)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        QWidget *icon = nullptr;
        if (!QTest::qWaitFor([&] { return (icon = TrayTest::embeddedIconWindow()) != nullptr; }, 10000))
            return false;
        if (!TrayTest::click(icon, button))
            return false;
        if (QTest::qWaitFor([&] { return m->isVisible(); }, 2000))
            return true;
    }
    return false;
}

} // namespace

TEST(ShellTrayOnX11, HostIconClicksPopUpTheMenuFormsMenus)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run_tray_xvfb.sh)";
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed";
    ASSERT_TRUE(QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000));
    TempHome home;
    Forms::reset();
    registerSharedForms();
    registerShellForms();

    USBHostfs_Icon(QIcon(), QStringLiteral("USBHostfs /srv/games"));
    ASSERT_TRUE(QTest::qWaitFor([] { return TrayTest::embeddedIconWindow() != nullptr; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return !TrayIcons::global().systemTrayIcon(TrayInstance::UsbHost)->geometry().isEmpty(); }, 10000));

    QMenu *close = menu("mnuSystrayUSB");
    ASSERT_TRUE(clickUntilShown(3, close));
    const QPoint pointer = QCursor::pos();
    EXPECT_TRUE(close->geometry().adjusted(-2, -2, 2, 2).contains(pointer)) << "at the pointer";
    close->hide();
    QMenu *favourites = menu("mnuTFavs");
    ASSERT_TRUE(clickUntilShown(1, favourites));
    favourites->hide();

    DelTray1();
    EXPECT_TRUE(QTest::qWaitFor([] { return TrayTest::embeddedIconWindow() == nullptr; }, 10000));
    Forms::reset();
}
