/*
 * Places, shows and raises the program's windows against the primary screen's work area, and
 * coordinates how the program ends. Each placing function works out a frame position, moves the
 * window, then lets ProgramLook::keepInWorkArea correct it. showPlaced places the window, shows
 * it, and places it again if showing changed the frame size. keepOnScreenAfterMoves pairs a
 * single-shot timer with an event filter, so keepOnScreen runs once a moved window has rested.
 * Ending the program first runs a static list of stoppers, then either a static end hook or a
 * plain exit from the event loop.
 */
#include "ShellWindows.h"

#include "AppSettings.h"
#include "Forms.h"
#include "ProgramLook.h"
#include "Twips.h"
#include "modOntop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace ShellWindows {

QWidget *window(const QString &name)
{
    // qobject_cast yields nullptr both when nothing is registered under the name and when the
    // registered object is not a widget.
    return qobject_cast<QWidget *>(Forms::get(name));
}

QRect workArea()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen, a fixed area of 1024 by 768 pixels is assumed.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void placeBeside(QWidget *w, const QWidget *main)
{
    if (!w || !main)
        return;
    const QRect m = main->frameGeometry();
    const QSize size = ProgramLook::frameSizeOf(w);
    const QRect area = workArea();
    // Single-precision twips as designed: 20 twips are 1 1/3 pixels.
    const float gap = 20.0f;
    // Example: a main window at x 100 with width 300 gives 1500 + 4500 + 20 = 6020 twips, about
    // 401.3 pixels, which Twips::toPx brings to a whole pixel.
    QPoint p(Twips::toPx(float(Twips::fromPx(m.x())) + float(Twips::fromPx(m.width())) + gap), m.y());
    // A window that would cross the work area's right edge goes to the other side of the main
    // window; one that fits on neither side stays inside the work area, as low as it can.
    if (p.x() + size.width() > area.x() + area.width()) {
        // The left side is main Left minus the gap minus the window's own width, all in twips.
        // When that falls left of the work area, the window is pinned to the work area's right
        // edge instead.
        const int left = Twips::toPx(float(Twips::fromPx(m.x())) - gap - float(Twips::fromPx(size.width())));
        p.setX(left >= area.x() ? left : area.x() + area.width() - size.width());
    }
    // The two max calls after this win over the min, so a window larger than the work area keeps
    // its top-left corner at the work area's corner.
    p.setY(std::min(p.y(), area.y() + area.height() - size.height()));
    p.setX(std::max(p.x(), area.x()));
    p.setY(std::max(p.y(), area.y()));
    w->move(p);
    ProgramLook::keepInWorkArea(w);
}

namespace {

void placeAtBottom(QWidget *w, bool right)
{
    if (!w)
        return;
    const QRect area = workArea();
    const QSize size = ProgramLook::frameSizeOf(w);
    // The frame size, not the client size, sets the corner. Example: in a work area of 0,0 to
    // 1920x1040, a frame of 300 by 200 goes to bottom-right at 1620,840.
    const int top = area.y() + area.height() - size.height();
    const int left = right ? area.x() + area.width() - size.width() : area.x();
    w->move(left, top);
    ProgramLook::keepInWorkArea(w);
}

} // namespace

void placeBottomRight(QWidget *w)
{
    placeAtBottom(w, true);
}

void placeBottomLeft(QWidget *w)
{
    placeAtBottom(w, false);
}

void showPlaced(QWidget *w, Placement placement, const QWidget *main)
{
    if (!w)
        return;
    auto place = [&] {
        switch (placement) {
        case Placement::BesideMain: placeBeside(w, main); break;
        case Placement::BottomRight: placeBottomRight(w); break;
        case Placement::BottomLeft: placeBottomLeft(w); break;
        }
    };
    place();
    // A decorated window only gets its frame once shown, so a changed size means the first
    // placement used the wrong size.
    const QSize before = w->frameGeometry().size();
    w->show();
    if (w->frameGeometry().size() != before)
        place();
    // Shown on the user's command: in front, where a window shown again would otherwise stay
    // under the others.
    w->raise();
    w->activateWindow();
}

void applyTopmost(QWidget *w)
{
    if (AppSettings::get().Check4.ticked())
        PutON(w);
}

void bringToFront(QWidget *w)
{
    if (!w)
        return;
    // Only the minimised bit is cleared, so a maximised window stays maximised.
    if (w->isMinimized())
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->show();
    w->raise();
    w->activateWindow();
}

void keepOnScreen(QWidget *w)
{
    if (!w)
        return;
    // The bound is the whole geometry of the window's own screen, not the work area; the primary
    // screen is the fallback.
    const QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect s = screen->geometry();
    const QRect f = w->frameGeometry();
    QPoint p = f.topLeft();
    // Later checks overwrite earlier ones. A window wider than the screen therefore ends with its
    // right edge on the screen's edge and its left edge off screen: a 2000-pixel window on a
    // 1920-pixel screen gets x = -80.
    if (p.y() < s.y())
        p.setY(s.y());
    if (p.x() < s.x())
        p.setX(s.x());
    if (p.x() + f.width() > s.x() + s.width())
        p.setX(s.x() + s.width() - f.width());
    if (p.y() + f.height() > s.y() + s.height())
        p.setY(s.y() + s.height() - f.height());
    // Moving only when the position changed ends the cycle. The Move this causes restarts the
    // timer once, and the next check finds nothing to move.
    if (p != f.topLeft())
        w->move(p);
}

namespace {

// Restarts its timer whenever the watched window moves while shown.
class MoveWatch : public QObject
{
public:
    // Parented to the window, so it is deleted with it; it does not own the timer.
    MoveWatch(QWidget *window, QTimer *timer) : QObject(window), m_window(window), m_timer(timer) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Move && m_window->isVisible())
            m_timer->start();
        // Returning false lets the Move event still reach the window.
        return false;
    }

private:
    QWidget *m_window;
    QTimer *m_timer;
};

} // namespace

void keepOnScreenAfterMoves(QWidget *w, int restMs)
{
    if (!w)
        return;
    // The timer is a child of the window, and it is single-shot with the rest interval. Each move
    // restarts the count, so keepOnScreen runs once the moves have stopped for restMs.
    auto *timer = new QTimer(w);
    timer->setObjectName(QStringLiteral("tmrOnScreen"));
    timer->setSingleShot(true);
    timer->setInterval(restMs);
    QObject::connect(timer, &QTimer::timeout, w, [w] { keepOnScreen(w); });
    w->installEventFilter(new MoveWatch(w, timer));
}

void showConverterPage(QWidget *wizard, bool docMaker)
{
    if (!wizard)
        return;
    auto setVisibleChild = [&](const char *name, bool visible) {
        if (QWidget *child = wizard->findChild<QWidget *>(QLatin1String(name)))
            child->setVisible(visible);
    };
    // One page at a time: the folder-building page goes too, whichever menu asked.
    setVisibleChild(docMaker ? "Frame1" : "Frame2", false);
    setVisibleChild("Frame3", false);
    setVisibleChild(docMaker ? "Frame2" : "Frame1", true);
    if (auto *caption = wizard->findChild<QLabel *>(QStringLiteral("lblCaption")))
        caption->setText(docMaker ? QStringLiteral("DocMaker v1") : QStringLiteral("POPstation v2"));
}

namespace {

std::function<void()> &programEnd()
{
    // Empty until setProgramEnd fills it; while it is empty, endProgram leaves the event loop
    // itself.
    static std::function<void()> end;
    return end;
}

struct Stopper
{
    // The QPointer turns null when the context object is destroyed, which marks the entry as dead.
    QPointer<QObject> context;
    std::function<void()> stop;
};

std::vector<Stopper> &stoppers()
{
    static std::vector<Stopper> list;
    return list;
}

} // namespace

void onProgramEnd(QObject *context, std::function<void()> stop)
{
    std::vector<Stopper> &list = stoppers();
    // Dead entries are dropped on each registration, so the list does not grow with work that has
    // finished.
    std::erase_if(list, [](const Stopper &s) { return !s.context; });
    list.push_back({context, std::move(stop)});
}

void stopWorkForProgramEnd()
{
    // A copy: a stop may register or end other work.
    const std::vector<Stopper> list = stoppers();
    // Entries whose context was destroyed after registering are skipped.
    for (const Stopper &s : list)
        if (s.context)
            s.stop();
}

void endProgram()
{
    // Stoppers run first, so work running its own event loop is told to stop before the outer loop
    // is left.
    stopWorkForProgramEnd();
    if (programEnd())
        programEnd()();
    else
        QCoreApplication::exit(0);
}

void setProgramEnd(std::function<void()> end)
{
    // Passing nullptr empties the hook, and endProgram goes back to leaving the event loop.
    programEnd() = std::move(end);
}

} // namespace ShellWindows
