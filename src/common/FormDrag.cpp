#include "FormDrag.h"

#include "ReportError.h"
#include "WindowManager.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

// How far the mouse must go with the button down before the window moves. The window system's
// move is asked for only then: asked for on the press, a click whose release comes before the
// window manager takes the pointer (a quick click, a touchpad tap) leaves the window stuck to the
// pointer until the next click. Small, so the window keeps to the pointer.
constexpr int kMoveThreshold = 3;

// Watches the mouse from a left press on a window until the left button comes up. The first move
// beyond the threshold hands the move to the window system; where it refuses (no window manager,
// or a platform without system moves) the window follows the mouse by itself, by the distance the
// mouse travelled since the press. A release without such a move leaves the window where it is.
class DragWatch : public QObject
{
public:
    DragWatch(QWidget *window, QPoint pressGlobal)
        : m_window(window), m_pressGlobal(pressGlobal), m_startPos(window->pos())
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    static DragWatch *&current()
    {
        static DragWatch *drag = nullptr;
        return drag;
    }

    void finish()
    {
        if (current() == this)
            current() = nullptr;
        QCoreApplication::instance()->removeEventFilter(this);
        deleteLater();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        Q_UNUSED(watched);
        if (!m_window) {
            finish();
            return false;
        }
        if (m_state == State::HandedOver)
            return afterHandOver(event);
        switch (event->type()) {
        case QEvent::MouseMove: {
            auto *me = static_cast<QMouseEvent *>(event);
            if (!(me->buttons() & Qt::LeftButton)) {
                // The release went elsewhere: the drag is over.
                finish();
                return false;
            }
            const QPoint delta = me->globalPosition().toPoint() - m_pressGlobal;
            if (m_state == State::Pressed) {
                if (delta.manhattanLength() < kMoveThreshold)
                    return false;
                if (QWindow *handle = m_window->windowHandle(); handle && handle->startSystemMove()) {
                    // The window system takes the pointer and ends the move on the release.
                    m_state = State::HandedOver;
                    if (current() == this)
                        current() = nullptr;
                    return true;
                }
                m_state = State::Following;
            }
            m_window->move(m_startPos + delta);
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                const bool moved = m_state == State::Following;
                finish();
                return moved; // a click without a move is left to whatever it was on
            }
            return false;
        case QEvent::ApplicationDeactivate:
            finish();
            return false;
        default:
            return false;
        }
    }

private:
    enum class State { Pressed, Following, HandedOver };

    // Once the window system has the move, the mouse's events go to it until the release, and
    // none reach the program. A release that does reach it came before the window system took
    // the pointer, which would then wait for another one: the move is called off.
    bool afterHandOver(QEvent *event)
    {
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
                return false;
            WindowManager::cancelSystemMove(m_window->windowHandle());
            finish();
            return true;
        case QEvent::MouseMove:
            if (static_cast<QMouseEvent *>(event)->buttons() & Qt::LeftButton)
                return false;
            finish(); // the move is over: the pointer is the program's again
            return false;
        case QEvent::MouseButtonPress:
            finish();
            return false;
        default:
            return false;
        }
    }

    QPointer<QWidget> m_window;
    QPoint m_pressGlobal;
    QPoint m_startPos;
    State m_state = State::Pressed;
};

} // namespace

void FormDrag(QWidget *form)
{
    FormDrag(form, QCursor::pos());
}

void FormDrag(QWidget *form, QPoint pressGlobal)
{
    Guarded(QStringLiteral("Module 1"), QStringLiteral("FormDrag"), [&] {
        if (!form)
            return;
        if (DragWatch *old = DragWatch::current())
            old->finish();
        DragWatch::current() = new DragWatch(form->window(), pressGlobal);
    });
}

bool FormDragActive()
{
    return DragWatch::current() != nullptr;
}
