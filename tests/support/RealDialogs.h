#pragma once

// Runs a step with the program's real dialogs and message boxes (the test seams off) and answers
// them as a user would: for faults that live in what a real dialog gives back, which a seam's
// queued answer cannot show.

#include "Prompts.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Runs `step`; each time a modal window becomes the one in front (a dialog, a box over it, the
// dialog again once the box is gone) `answer` gets it, shown, from the event loop, and types,
// presses or closes as the user would. A modal window still open 30 s after the step began is
// closed, so that a fault fails the test instead of hanging it.
inline void withRealDialogs(const std::function<void()> &step, const std::function<void(QWidget *)> &answer)
{
    const bool seams = Prompts::testMode();
    Prompts::setTestMode(false);
    QPointer<QWidget> last;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        if (clock.elapsed() > 30000) {
            ADD_FAILURE() << "a modal window was left open: " << w->metaObject()->className();
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
            else
                w->close();
            return;
        }
        if (w == last)
            return;
        last = w;
        QPointer<QWidget> shown = w;
        QTimer::singleShot(0, w, [shown, &answer] {
            if (shown)
                answer(shown);
        });
    });
    poll.start();
    step();
    poll.stop();
    Prompts::setTestMode(seams);
}
