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
    p.start(xdotool, {QStringLiteral("mousemove"), QStringLiteral("--window"),
                      QString::number(target->winId()), QStringLiteral("6"), QStringLiteral("6"),
                      QStringLiteral("click"), QString::number(button)});
    return p.waitForFinished(10000) && p.exitCode() == 0;
}

// Clicks until `message` arrives: the tray host may still be settling the embedded window, and
// Qt makes that window anew when the host embeds the icon again, so it is looked up each time.
bool clickUntil(int button, const QList<int> &messages, int message)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        QWidget *target = nullptr;
        if (!QTest::qWaitFor([&] { return (target = embeddedIconWindow()) != nullptr; }, 10000))
            return false;
        if (!click(target, button))
            return false;
        if (QTest::qWaitFor([&] { return messages.contains(message); }, 2000))
            return true;
    }
    return false;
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

    ASSERT_TRUE(QTest::qWaitFor([] { return embeddedIconWindow() != nullptr; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tray.systemTrayIcon(TrayInstance::Main)->geometry().isEmpty(); }, 10000));

    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed: the icon is embedded, clicks not tried";
    ASSERT_TRUE(clickUntil(1, messages, TrayMessage::LeftButtonUp));
    ASSERT_TRUE(clickUntil(3, messages, TrayMessage::RightButtonUp));
    // Nothing but the two button-up messages, left before right.
    EXPECT_TRUE(messages.indexOf(TrayMessage::LeftButtonUp) < messages.indexOf(TrayMessage::RightButtonUp));
    for (int m : messages)
        EXPECT_TRUE(m == TrayMessage::LeftButtonUp || m == TrayMessage::RightButtonUp) << m;

    // Removed, the icon leaves the tray.
    tray.remove(TrayInstance::Main);
    EXPECT_TRUE(QTest::qWaitFor([] { return embeddedIconWindow() == nullptr; }, 10000));
}
