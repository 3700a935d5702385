#pragma once

// Driving a real message box: the prompt seam is off while `action` runs, and the box it shows
// is looked at once it has shown and taken its place, then answered.

#include "Prompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace RealMessageBox {

// What the box showed.
struct Seen
{
    QString text;
    QRect frame;   // where it stood, its frame included
    QStringList buttons;   // their captions, in the order of the box's buttons
    QWidget *owner = nullptr;
};

// Runs `action`, presses `button` in the message box it shows and returns what the box showed;
// saves a picture of it as `shot` in $QUORVANE_SHOTS when both are given.
inline Seen answer(const std::function<void()> &action, QMessageBox::StandardButton button,
                   const QString &shot = QString())
{
    Seen seen;
    QTimer poll;
    int ticks = 0;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A few turns of the loop after it shows: it is placed again with its final size.
        if (!box || !box->isVisible() || ++ticks < 3)
            return;
        poll.stop();
        seen.text = box->text();
        seen.frame = box->frameGeometry();
        for (const QAbstractButton *b : box->buttons())
            seen.buttons << b->text();
        seen.owner = box->parentWidget();
        const QString shots = qEnvironmentVariable("QUORVANE_SHOTS");
        if (!shots.isEmpty() && !shot.isEmpty())
            box->grab().save(shots + QLatin1Char('/') + shot);
        if (QAbstractButton *b = box->button(button))
            b->click();
        else
            box->reject();
    });
    poll.start();
    const bool wasTest = Prompts::testMode();
    Prompts::setTestMode(false);
    action();
    Prompts::setTestMode(wasTest);
    return seen;
}

} // namespace RealMessageBox
