// Run by run_tray_xvfb.sh on a private X server with a real notification area (trayer): the icon
// is embedded in the tray, and real clicks (xdotool, through the X server) reach the owner as the
// left and right button-up messages.
#include "TrayIcons.h"
#include "TestSupport.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWidget>

namespace {

// The platform's embedded icon window (the X11 fallback tray), once it is mapped.
QWidget *embeddedIconWindow()
{
    for (QWidget *w : QApplication::allWidgets()) {
        if (qstrcmp(w->metaObject()->className(), "QSystemTrayIconSys") == 0 && w->isVisible())
            return w;
    }
    return nullptr;
}

bool click(QWidget *target, int button)
{
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    QProcess p;
    p.start(xdotool, {QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(target->winId()),
                      QStringLiteral("6"), QStringLiteral("6"), QStringLiteral("click"), QString::number(button)});
    return p.waitForFinished(10000) && p.exitCode() == 0;
}

} // namespace

TEST(TrayOnX11, IconIsEmbeddedAndClicksReachTheOwner)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run_tray_xvfb.sh)";
    ASSERT_TRUE(QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000))
        << "no notification area appeared";

    TrayIcons tray;
    QWidget owner;
    QList<int> messages;
    tray.setOwner(TrayInstance::Main, {[&] { return &owner; }, [&](int m) { messages.append(m); }});
    tray.add(TrayInstance::Main, QIcon(), QStringLiteral("Quorvane"));

    QWidget *icon = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (icon = embeddedIconWindow()) != nullptr; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tray.systemTrayIcon(TrayInstance::Main)->geometry().isEmpty(); }, 10000));

    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed: the icon is embedded, clicks not tried";
    ASSERT_TRUE(click(icon, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.contains(TrayMessage::LeftButtonUp); }, 10000));
    ASSERT_TRUE(click(icon, 3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.contains(TrayMessage::RightButtonUp); }, 10000));
    EXPECT_EQ(messages, (QList<int>{TrayMessage::LeftButtonUp, TrayMessage::RightButtonUp}));

    // Removed, the icon leaves the tray.
    tray.remove(TrayInstance::Main);
    EXPECT_TRUE(QTest::qWaitFor([] { return embeddedIconWindow() == nullptr; }, 10000));
}
