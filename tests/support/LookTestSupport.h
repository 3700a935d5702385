#pragma once

// Helpers of the tests that look at a window as the user sees it: nothing clipped, and pictures
// saved to look at by eye ($QUORVANE_SHOTS, else tests/shots in the build folder).

#include "ButtonEx.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace LookTest {

inline QString shotFolder()
{
    QString dir = qEnvironmentVariable("QUORVANE_SHOTS");
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../shots");
    QDir().mkpath(dir);
    return dir;
}

// Every visible label and button caption of the window fits its control.
inline void expectNothingClipped(QWidget *w, const char *state)
{
    for (QLabel *l : w->findChildren<QLabel *>()) {
        if (!l->isVisibleTo(w) || l->text().isEmpty())
            continue;
        const int need = l->fontMetrics().horizontalAdvance(l->text());
        EXPECT_LE(need, l->width()) << state << ": " << qPrintable(l->objectName()) << " \"" << qPrintable(l->text()) << "\"";
        EXPECT_LE(l->fontMetrics().height(), l->height() + 2) << state << ": " << qPrintable(l->objectName());
    }
    for (ButtonEx *b : w->findChildren<ButtonEx *>()) {
        if (!b->isVisibleTo(w) || b->Caption().isEmpty())
            continue;
        QString text = b->Caption();
        text.remove(QLatin1Char('&'));
        EXPECT_LE(b->fontMetrics().horizontalAdvance(text) + 4, b->width())
            << state << ": " << qPrintable(b->objectName()) << " \"" << qPrintable(text) << "\"";
    }
}

// Saves the window's picture as `name` in the shot folder.
inline void shoot(QWidget *w, const QString &name)
{
    QCoreApplication::processEvents();
    const QImage shot = w->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QDir(shotFolder()).filePath(name)));
}

} // namespace LookTest
