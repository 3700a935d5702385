#pragma once

// Helpers of the tests that run against a real notification area (run_tray_xvfb.sh).
#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>

namespace TrayTest {

// The platform's embedded icon window (the X11 fallback tray), once it is mapped.
inline QWidget *embeddedIconWindow()
{
    for (QWidget *w : QApplication::allWidgets()) {
        if (qstrcmp(w->metaObject()->className(), "QSystemTrayIconSys") == 0 && w->isVisible())
            return w;
    }
    return nullptr;
}

// A real click (xdotool, through the X server) with `button` (1 left, 3 right) on `target`.
inline bool click(QWidget *target, int button)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("xdotool")),
            {QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(target->winId()),
             QStringLiteral("6"), QStringLiteral("6"), QStringLiteral("click"), QString::number(button)});
    return p.waitForFinished(10000) && p.exitCode() == 0;
}

} // namespace TrayTest
