#include "FormDrag.h"

#include "ReportError.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

// Follows the mouse for a window whose system move was refused: moves it by the distance the
// mouse travelled since the press, until the left button comes up.
class ManualDrag : public QObject
{
public:
    ManualDrag(QWidget *window, QPoint pressGlobal)
        : m_window(window), m_pressGlobal(pressGlobal), m_startPos(window->pos())
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    static ManualDrag *&current()
    {
        static ManualDrag *drag = nullptr;
        return drag;
    }

    void finish()
    {
        if (current() == this)
            current() = nullptr;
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
        switch (event->type()) {
        case QEvent::MouseMove: {
            auto *me = static_cast<QMouseEvent *>(event);
            if (!(me->buttons() & Qt::LeftButton)) {
                finish();
                return false;
            }
            const QPoint delta = me->globalPosition().toPoint() - m_pressGlobal;
            m_window->move(m_startPos + delta);
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                finish();
                return true;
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
    QPointer<QWidget> m_window;
    QPoint m_pressGlobal;
    QPoint m_startPos;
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
        QWidget *window = form->window();
        if (QWindow *handle = window->windowHandle(); handle && handle->startSystemMove())
            return;
        if (ManualDrag *old = ManualDrag::current())
            old->finish();
        ManualDrag::current() = new ManualDrag(window, pressGlobal);
    });
}

bool FormDragActive()
{
    return ManualDrag::current() != nullptr;
}
