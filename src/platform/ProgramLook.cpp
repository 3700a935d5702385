#include "ProgramLook.h"

#include "ArtPalette.h"
#include "WindowManager.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace ProgramLook {

QPalette palette()
{
    QPalette pal;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Window, ArtPalette::body());
        pal.setColor(group, QPalette::WindowText, ArtPalette::text());
        pal.setColor(group, QPalette::Base, ArtPalette::panel());
        pal.setColor(group, QPalette::AlternateBase, ArtPalette::body());
        pal.setColor(group, QPalette::Text, ArtPalette::text());
        pal.setColor(group, QPalette::Button, ArtPalette::panel());
        pal.setColor(group, QPalette::ButtonText, ArtPalette::text());
        pal.setColor(group, QPalette::BrightText, ArtPalette::text());
        pal.setColor(group, QPalette::Highlight, ArtPalette::accentPressed());
        pal.setColor(group, QPalette::HighlightedText, ArtPalette::text());
        pal.setColor(group, QPalette::ToolTipBase, ArtPalette::panel());
        pal.setColor(group, QPalette::ToolTipText, ArtPalette::text());
        pal.setColor(group, QPalette::PlaceholderText, ArtPalette::textSecondary());
        pal.setColor(group, QPalette::Link, ArtPalette::accentHover());
        pal.setColor(group, QPalette::Light, ArtPalette::border().lighter(130));
        pal.setColor(group, QPalette::Midlight, ArtPalette::border());
        pal.setColor(group, QPalette::Mid, ArtPalette::border());
        pal.setColor(group, QPalette::Dark, ArtPalette::bodyBottom());
        pal.setColor(group, QPalette::Shadow, QColor(0x10, 0x16, 0x1D));
    }
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, ArtPalette::textDisabled());
    return pal;
}

namespace {

// The window of ours that was active last (popups and tool tips aside).
QPointer<QWidget> &lastActive()
{
    static QPointer<QWidget> window;
    return window;
}

bool isOrdinaryWindow(const QWidget *w)
{
    const Qt::WindowType type = w->windowType();
    return w->isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen
        && type != Qt::Desktop;
}

bool staysOnTop(const QWidget *w)
{
    return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// The frame the window manager put around a window of ours last; none until one was seen.
QMargins &lastFrame()
{
    static QMargins frame;
    return frame;
}

// Whether the window manager puts a frame around the window.
bool hasFrame(const QWidget *w)
{
    return isOrdinaryWindow(w) && !w->windowFlags().testFlag(Qt::FramelessWindowHint);
}

QMargins frameOf(const QWidget *w)
{
    const QRect f = w->frameGeometry();
    const QRect g = w->geometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
}

// The frame of a shown window where it is on the screen. While a window manager frames a window
// just shown, either side can have it at the screen's origin for a moment: Qt's own geometry (even
// at 1 x 1) while the server has it where it was placed, or the server while Qt has the place the
// program gave it. The side that has it elsewhere is right; the size is the server's.
QRect frameOnScreen(const QWidget *w)
{
    const std::optional<QRect> real = WindowManager::geometryOnScreen(w->windowHandle());
    if (!real)
        return w->frameGeometry();
    const QMargins frame = frameOf(w);
    const bool plausible = frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 && frame.bottom() >= 0;
    QRect client = *real;
    if (client.topLeft() == QPoint(0, 0))
        client.moveTopLeft(w->geometry().topLeft());
    return client.marginsAdded(plausible ? frame : QMargins());
}

QRect workAreaOf(const QWidget *w)
{
    QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Moves the frame `frame` (top-left and size) inside `area`, its top-left kept visible first.
QPoint insideArea(QRect frame, const QRect &area)
{
    frame.moveLeft(std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() - frame.width() + 1)));
    frame.moveTop(std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() - frame.height() + 1)));
    return frame.topLeft();
}

// Where the frame `frame` of `w` (as Qt has it) goes to lie inside the work area; nothing when it
// does already. Qt's idea of a shown window can lag behind the server's: at (0, 0) for a window
// just framed by the window manager, or at the size a late notice of the server gives, such as
// the size the native window was made at. A window the server has inside the work area stays.
std::optional<QPoint> movedInside(const QWidget *w, const QRect &frame)
{
    const QRect area = workAreaOf(w);
    const QPoint inside = insideArea(frame, area);
    if (inside == frame.topLeft())
        return std::nullopt;
    if (w->isVisible()) {
        const QRect real = frameOnScreen(w);
        if (insideArea(real, area) == real.topLeft())
            return std::nullopt;
    }
    return inside;
}

// Watches a placed window for the frame the window manager gives it once shown, and moves it
// back inside the work area with that frame; gives up a few seconds after the show (a window
// manager that frames nothing, or the user's own moves after that, are left alone).
class WorkAreaKeeper : public QObject
{
public:
    explicit WorkAreaKeeper(QWidget *w) : QObject(w), m_window(w)
    {
        setObjectName(QStringLiteral("workAreaKeeper"));
        m_window->installEventFilter(this);
        m_giveUp.setSingleShot(true);
        m_giveUp.setInterval(3000);
        connect(&m_giveUp, &QTimer::timeout, this, &QObject::deleteLater);
        m_retry.setSingleShot(true);
        m_retry.setInterval(20);
        connect(&m_retry, &QTimer::timeout, this, [this] {
            if (m_window->isVisible())
                keep();
        });
        if (m_window->isVisible())
            m_giveUp.start();
    }
    void restart()
    {
        m_giveUp.stop();
        if (m_window->isVisible())
            m_giveUp.start();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            m_giveUp.start();
            keep();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (m_window->isVisible())
                keep();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void keep()
    {
        // Until the window is on the screen, Qt's idea of its size and place can be a late notice
        // of the server's about the native window as it was made (640 x 480 where Qt made it):
        // judged once it shows.
        const QWindow *native = m_window->windowHandle();
        if (!native || !native->isExposed()) {
            if (!m_retry.isActive())
                m_retry.start();
            return;
        }
        const QMargins frame = frameOf(m_window);
        if (!frame.isNull())
            lastFrame() = frame;
        if (const std::optional<QPoint> inside = movedInside(m_window, m_window->frameGeometry()))
            m_window->move(*inside);
    }

    QWidget *m_window;
    QTimer m_giveUp;
    QTimer m_retry;
};

} // namespace

void install()
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    if (!qobject_cast<ProgramStyle *>(QApplication::style()))
        QApplication::setStyle(new ProgramStyle);
    QApplication::setPalette(palette());
    // Remembers the window in use, for boxes asked for while none is active (from the tray).
    QObject::connect(app, &QGuiApplication::focusWindowChanged, app, [](QWindow *focus) {
        if (!focus)
            return;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->windowHandle() == focus && isOrdinaryWindow(w))
                lastActive() = w;
        }
    });
}

QWidget *windowInUse()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    // A window just hidden can stay the active one until the window manager moves the focus.
    if (QWidget *active = QApplication::activeWindow(); active && active->isVisible() && isOrdinaryWindow(active))
        return active;
    if (QWidget *last = lastActive(); last && last->isVisible())
        return last;
    QWidget *shown = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !isOrdinaryWindow(w) || w->windowType() == Qt::Tool)
            continue;
        if (staysOnTop(w))
            return w;
        if (!shown)
            shown = w;
    }
    return shown;
}

bool anyShownStaysOnTop()
{
    const QWidgetList all = QApplication::topLevelWidgets();
    return std::any_of(all.cbegin(), all.cend(),
                       [](const QWidget *w) { return w->isVisible() && isOrdinaryWindow(w) && staysOnTop(w); });
}

QSize frameSizeOf(const QWidget *w)
{
    if (!w)
        return QSize();
    if (!frameOf(w).isNull() || !hasFrame(w))
        return w->frameGeometry().size();
    return w->size().grownBy(lastFrame());
}

void keepInWorkArea(QWidget *w)
{
    if (!w || !w->isWindow())
        return;
    const QSize outer = frameSizeOf(w);
    if (const std::optional<QPoint> at = movedInside(w, QRect(w->frameGeometry().topLeft(), outer)))
        w->move(*at);
    if (auto *keeper = w->findChild<WorkAreaKeeper *>(QStringLiteral("workAreaKeeper"), Qt::FindDirectChildrenOnly))
        keeper->restart();
    else
        new WorkAreaKeeper(w);
}

void prepareDialog(QDialog *dialog, QWidget *owner, bool place)
{
    if (!dialog)
        return;
    QWidget *over = owner ? owner->window() : windowInUse();
    if (over == dialog)
        over = nullptr;
    // A modal dialog must never open behind a window of ours that stays on top: that window is
    // blocked by it and the program would look frozen. (Set first: changing a window's flags
    // makes its native window anew.)
    if (anyShownStaysOnTop())
        dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The window in use owns the dialog, so the window manager keeps it above that window. A
    // dialog made without a parent is given it as its native owner only: the caller keeps the
    // dialog's lifetime (it may live on the caller's stack, and the window may go first).
    if (over && !dialog->parentWidget()) {
        dialog->winId();
        if (dialog->windowHandle() && over->windowHandle())
            dialog->windowHandle()->setTransientParent(over->windowHandle());
    }
    dialog->setPalette(palette());
    dialog->ensurePolished();
    dialog->adjustSize();
    if (place)
        placeOver(dialog, over);
}

void placeOver(QWidget *w, QWidget *owner, QPoint offset)
{
    if (!w)
        return;
    QWidget *over = owner ? owner->window() : QApplication::activeWindow();
    if (over == w || (over && !over->isVisible()))
        over = nullptr;
    QScreen *screen = over ? over->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The frame's size, as it is or as the window manager is likely to make it (move() places
    // the frame).
    const QSize outer = frameSizeOf(w).expandedTo(w->size());
    QRect r(QPoint(), outer.boundedTo(area.size()));
    r.moveCenter(over ? frameOnScreen(over).center() : area.center());
    r.translate(offset);
    w->move(insideArea(r, area));
    keepInWorkArea(w);
}

} // namespace ProgramLook

ProgramStyle::ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void ProgramStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    // Tool tips are labels too (QToolTip shows them in one): both are polished before they show.
    if (auto *label = qobject_cast<QLabel *>(widget); label && label->textFormat() == Qt::AutoText)
        label->setTextFormat(Qt::PlainText);
}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget) const
{
    const bool check = element == PE_IndicatorCheckBox;
    const bool radio = element == PE_IndicatorRadioButton;
    if (!check && !radio) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const bool enabled = option->state & State_Enabled;
    const bool on = option->state & State_On;
    const bool partial = option->state & State_NoChange;
    const bool hover = enabled && (option->state & State_MouseOver);
    const bool focus = option->state & State_HasFocus;

    QColor rim = enabled ? ArtPalette::textSecondary() : ArtPalette::textDisabled();
    if (hover || focus)
        rim = ArtPalette::accentHover();
    QColor face = enabled ? ArtPalette::bodyBottom() : ArtPalette::panel();
    const QColor mark = enabled ? ArtPalette::text() : ArtPalette::textDisabled();
    if (enabled && (on || partial))
        face = ArtPalette::accentPressed();

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, radio);
    QRect r = option->rect.adjusted(0, 0, -1, -1);
    const int side = std::min(r.width(), r.height());
    r = QRect(r.x() + (r.width() - side) / 2, r.y() + (r.height() - side) / 2, side, side);
    painter->setPen(QPen(rim, 1));
    painter->setBrush(face);
    if (radio) {
        painter->drawEllipse(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
        if (on) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(mark);
            const qreal d = side * 0.42;
            painter->drawEllipse(QRectF(QRectF(r).center() - QPointF(d / 2, d / 2), QSizeF(d, d)));
        }
    } else {
        painter->drawRect(r);
        if (partial) {
            painter->fillRect(QRect(r.x() + 3, r.center().y() - 1, r.width() - 5, 2), mark);
        } else if (on) {
            painter->setRenderHint(QPainter::Antialiasing, true);
            painter->setPen(QPen(mark, std::max(1.5, side / 7.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const QRectF m = QRectF(r).adjusted(side * 0.22, side * 0.25, -side * 0.2, -side * 0.25);
            QPainterPath tick;
            tick.moveTo(m.left(), m.center().y());
            tick.lineTo(m.left() + m.width() * 0.38, m.bottom());
            tick.lineTo(m.right(), m.top());
            painter->setBrush(Qt::NoBrush);
            painter->drawPath(tick);
        }
    }
    painter->restore();
}
