/*
 * Turns the stay-on-top flag of the top-level window that holds a widget on or off, and reports
 * whether it is set. PutON and TakeOFF run the change inside Guarded under "OnTop".
 */
#include "modOntop.h"

#include "ReportError.h"

#include <QWidget>

namespace {

void setTopmost(QWidget *window, bool on)
{
    if (!window)
        return;
    QWidget *w = window->window();
    // When the window is already in the wanted state, returning here skips the hide and re-show
    // that setWindowFlag causes.
    if (bool(w->windowFlags() & Qt::WindowStaysOnTopHint) == on)
        return;
    // Changing a window's flags hides it: show it again where it was.
    const bool visible = w->isVisible();
    const QPoint place = w->pos();
    w->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible) {
        w->move(place);
        w->show();
    }
}

} // namespace

void PutON(QWidget *window)
{
    Guarded(QStringLiteral("OnTop"), QStringLiteral("PutON"), [&] { setTopmost(window, true); });
}

void TakeOFF(QWidget *window)
{
    Guarded(QStringLiteral("OnTop"), QStringLiteral("TakeOFF"), [&] { setTopmost(window, false); });
}

bool IsOnTop(const QWidget *window)
{
    return window && (window->window()->windowFlags() & Qt::WindowStaysOnTopHint);
}
