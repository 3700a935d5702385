/*
 * Shows a hover tip for one widget: CTooltip watches the tool's events and drives two single-shot
 * timers, and TipWindow draws the tip as a frameless window that takes neither focus nor input.
 * Each mouse move restarts the delay timer. When it fires, showTip places the window at an anchor,
 * either near the pointer or below the tool, and starts the auto-pop timer, whose timeout hides
 * the tip and blocks it until the mouse leaves. Leaving, clicking, scrolling, a key press or the
 * tool hiding all hide it. Property setters forward to a window when one exists, and Create copies
 * the stored properties into a fresh one.
 */
#include "CTooltip.h"

#include "AppPaths.h"
#include "ArtPalette.h"
#include "WinColor.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace Checker {

namespace {

// Side of the square title icon in pixels; relayout and paintEvent both add a 5 px gap after it,
// so the title sits at the same place when measured and when drawn.
constexpr int IconSize = 16;

// Maps the Icon number to an image resource; any other number, 0 included, gives an empty name and
// so no image.
QString iconFile(int icon)
{
    switch (icon) {
    case 1:
        return QStringLiteral("images/tip-info.png");
    case 2:
        return QStringLiteral("images/tip-warning.png");
    case 3:
        return QStringLiteral("images/tip-error.png");
    default:
        return QString();
    }
}

// Takes the font by value and returns a bold copy, so the widget's own font is left as it is.
QFont titleFont(QFont f)
{
    f.setBold(true);
    return f;
}

} // namespace

// --- the window ---

TipWindow::TipWindow(bool balloon, QWidget *tool)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus
                           | Qt::WindowTransparentForInput)
    , m_balloon(balloon)
    , m_fore(CTooltip::defaultForeground())
    , m_back(CTooltip::defaultBackground())
    , m_edge(ArtPalette::accent())
{
    setObjectName(QStringLiteral("TipWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose, false);
    Q_UNUSED(tool);
    // The same font gives the metrics in relayout and the drawing in paintEvent, so it is set
    // before the first relayout.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(8);
    setFont(f);
    // Gives the window a size before any text or title is set.
    relayout();
}

void TipWindow::setTitle(int icon, const QString &title)
{
    m_icon = icon;
    m_title = title;
    relayout();
}

void TipWindow::setText(const QString &text)
{
    m_text = text;
    relayout();
    setAccessibleDescription(text);
}

void TipWindow::setForeground(const QColor &c)
{
    m_fore = c;
    // Colours do not change the size, so a repaint is enough; text and title go through relayout
    // instead.
    update();
}

void TipWindow::setBackground(const QColor &c)
{
    m_back = c;
    update();
}

QImage TipWindow::iconImage() const
{
    const QString file = iconFile(m_icon);
    // No image when the number has no file or the resource is absent; paintEvent still keeps the
    // icon's room when the number is non-zero.
    if (file.isEmpty() || !AppPaths::hasResource(file))
        return {};
    return QImageReader(AppPaths::resource(file)).read().convertToFormat(QImage::Format_ARGB32);
}

// The text's lines as the tip shows them: CR LF, LF and CR all end a line.
static QString shownText(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

void TipWindow::relayout()
{
    const QFontMetrics fm(font());
    const QFontMetrics tfm(titleFont(font()));
    // Wraps the text at MaxTextWidth inside a very tall box, so the measured height covers every
    // wrapped line.
    const QRect textBox = fm.boundingRect(QRect(0, 0, MaxTextWidth, 10000), Qt::TextWordWrap, shownText(m_text));
    int w = textBox.width();
    // An empty text adds no height.
    int h = m_text.isEmpty() ? 0 : textBox.height();
    const bool hasTitle = !m_title.isEmpty() || m_icon != 0;
    if (hasTitle) {
        const int iconW = m_icon ? IconSize + 5 : 0;
        w = std::max(w, iconW + tfm.horizontalAdvance(m_title));
        // The title line is as tall as the taller of the icon and the bold font, plus a 4 px gap
        // when text follows; paintEvent steps down by the same amounts.
        h += std::max(IconSize, tfm.height()) + (m_text.isEmpty() ? 0 : 4);
    }
    const int stem = m_balloon ? Stem : 0;
    // Example: a 200 by 30 text box with no title, in a balloon, gives 214 by 54 (200 + 2*7, and
    // 30 + 2*7 + 10); the width never drops below 40.
    resize(std::max(w + 2 * Padding, 40), h + 2 * Padding + stem);
    setAccessibleName(m_title.isEmpty() ? shownText(m_text).section(QLatin1Char('\n'), 0, 0) : m_title);

    // The outline is cut into the window with hard edges, so it reads on any background.
    if (m_balloon) {
        QPainterPath path;
        path.addRoundedRect(QRectF(boxRect()), 6, 6);
        QPolygonF stemShape;
        // The stem's base lies on the box edge nearest the anchor, and its base points reach 1 px
        // into the box, so the two shapes overlap and merge into one outline.
        const int baseY = m_stemAbove ? Stem : height() - Stem;
        const int tipY = m_stemAbove ? 0 : height();
        stemShape << QPointF(m_stemX, baseY + (m_stemAbove ? 1 : -1)) << QPointF(m_stemX, tipY)
                  << QPointF(m_stemX + Stem + 2, baseY + (m_stemAbove ? 1 : -1));
        path.addPolygon(stemShape);
        // WindingFill together with simplified() merges the rounded box and the triangle into one
        // region before that region becomes the mask.
        path.setFillRule(Qt::WindingFill);
        setMask(QRegion(path.simplified().toFillPolygon().toPolygon()));
    } else {
        clearMask();
    }
    update();
}

QRect TipWindow::boxRect() const
{
    if (!m_balloon)
        return rect();
    // For a balloon the box leaves the Stem rows free on the side that holds the stem.
    return m_stemAbove ? QRect(0, Stem, width(), height() - Stem) : QRect(0, 0, width(), height() - Stem);
}

void TipWindow::placeAt(QPoint anchor, bool centred)
{
    // Falls back to the primary screen when the anchor lies on no screen, and to a fixed 1280 by
    // 800 area when there is no screen at all.
    const QScreen *screen = QGuiApplication::screenAt(anchor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    // The stem goes on top, with the box hanging below, when the box fits below or when above
    // would run off the top. Example, screen rows 0..799 and height 60: anchor y 700 fits below
    // (760 <= 799); at anchor y 780 it does not, 720 is on screen, so the box goes above at y 720.
    m_stemAbove = anchor.y() + height() <= avail.bottom() || anchor.y() - height() < avail.top();
    int x = centred ? anchor.x() - width() / 2 : anchor.x() - 16;
    // Keeps the box on screen horizontally; the upper bound never falls below the left edge, so a
    // box wider than the screen starts at that edge.
    x = std::clamp(x, avail.left(), std::max(avail.left(), avail.right() - width() + 1));
    // Points the stem back at the anchor's x within the box, at least 8 px from the left and clear
    // of the right corner. Example: when not centred, x is anchor.x - 16, so the stem sits 16 px
    // in.
    m_stemX = std::clamp(anchor.x() - x, 8, std::max(8, width() - Stem - 10));
    const int y = m_stemAbove ? anchor.y() : anchor.y() - height();
    // relayout must follow the changes to m_stemAbove and m_stemX, because the mask is cut from
    // them; the size does not depend on them, so the height used above is already final.
    relayout();
    move(x, y);
}

void TipWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect box = boxRect();
    // Hard-edged body and a 1 px edge; the mask cuts the outline.
    p.fillRect(rect(), m_edge);
    if (m_balloon) {
        QPainterPath inner;
        inner.addRoundedRect(QRectF(box).adjusted(1, 1, -1, -1), 5, 5);
        p.fillPath(inner, m_back);
        // The stem, in the body colour, joined to the box.
        const int baseY = m_stemAbove ? Stem + 1 : height() - Stem - 2;
        // Fills the stem row by row from its base toward the tip, each row one pixel narrower
        // (with Stem 10, from 9 px down to 1 px), so only the stem's outline keeps the edge
        // colour.
        for (int i = 1; i < Stem; ++i) {
            const int y = m_stemAbove ? baseY - i + 1 : baseY + i - 1;
            const int span = Stem + 1 - i;
            p.fillRect(QRect(m_stemX + 1, y, std::max(0, span - 1), 1), m_back);
        }
    } else {
        p.fillRect(box.adjusted(1, 1, -1, -1), m_back);
    }

    int y = box.top() + Padding;
    const int x = box.left() + Padding;
    if (!m_title.isEmpty() || m_icon != 0) {
        const QFontMetrics tfm(titleFont(font()));
        const int lineH = std::max(IconSize, tfm.height());
        int tx = x;
        const QImage icon = iconImage();
        if (!icon.isNull()) {
            p.drawImage(QPoint(x, y + (lineH - IconSize) / 2), icon);
            tx += IconSize + 5;
        } else if (m_icon) {
            tx += IconSize + 5;
        }
        p.setFont(titleFont(font()));
        p.setPen(m_fore);
        p.drawText(QRect(tx, y, box.right() - tx, lineH), Qt::AlignVCenter | Qt::AlignLeft, m_title);
        y += lineH + 4;
    }
    p.setFont(font());
    p.setPen(m_fore);
    p.drawText(QRect(x, y, box.width() - 2 * Padding, box.bottom() - y), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
               shownText(m_text));
}

// --- the tooltip ---

CTooltip::CTooltip(QObject *parent) : QObject(parent)
{
    // Single shot and restarted on every mouse move, so it fires only once the mouse has rested
    // for DelayTime ms.
    m_delay = new QTimer(this);
    m_delay->setObjectName(QStringLiteral("tmrDelay"));
    m_delay->setSingleShot(true);
    connect(m_delay, &QTimer::timeout, this, &CTooltip::showTip);
    m_autoPop = new QTimer(this);
    m_autoPop->setObjectName(QStringLiteral("tmrAutoPop"));
    m_autoPop->setSingleShot(true);
    // Sets m_popped, which keeps restartDelay from showing the tip again until a Leave event
    // clears it.
    connect(m_autoPop, &QTimer::timeout, this, [this] {
        hideTip();
        m_popped = true;
    });
}

CTooltip::~CTooltip()
{
    // Stops the timers, removes the event filters from a tool that still exists and deletes the
    // window.
    Destroy();
}

QColor CTooltip::defaultForeground()
{
    return ArtPalette::text();
}

QColor CTooltip::defaultBackground()
{
    return ArtPalette::panel();
}

void CTooltip::setIcon(int v)
{
    m_icon = v;
    applyTitle();
}

void CTooltip::setTitle(const QString &v)
{
    m_title = v;
    applyTitle();
}

// A tip that shows takes a new title line only when it has both a title and an icon.
void CTooltip::applyTitle()
{
    if (m_window && !m_title.isEmpty() && m_icon != 0)
        m_window->setTitle(m_icon, m_title);
}

void CTooltip::setForeColor(quint32 v)
{
    m_foreColor = v;
    // Stored even without a window, so Create applies it later; there, 0 keeps the default
    // colours.
    if (m_window)
        m_window->setForeground(WinColor::toQColor(v));
}

void CTooltip::setBackColor(quint32 v)
{
    m_backColor = v;
    if (m_window)
        m_window->setBackground(WinColor::toQColor(v));
}

void CTooltip::setTipText(const QString &v)
{
    m_tipText = v;
    if (m_window)
        m_window->setText(v);
}

void CTooltip::Create(QWidget *ParentHwnd)
{
    // Destroy comes first, so filters on an earlier tool are removed and its window is deleted; a
    // null tool then leaves no tip at all.
    Destroy();
    if (!ParentHwnd)
        return;
    m_tool = ParentHwnd;
    // Only Style 1 makes a balloon.
    m_window = new TipWindow(m_style == 1, ParentHwnd);
    m_window->setText(m_tipText);
    if (!m_title.isEmpty() || m_icon != 0)
        m_window->setTitle(m_icon, m_title);
    if (m_foreColor != 0)
        m_window->setForeground(WinColor::toQColor(m_foreColor));
    if (m_backColor != 0)
        m_window->setBackground(WinColor::toQColor(m_backColor));
    // Negative times count as 0.
    m_autoPop->setInterval(std::max(0, m_visibleTime));
    m_delay->setInterval(std::max(0, m_delayTime));

    // The tool's own window and, for a scrolling view, the viewport that takes its mouse; both
    // report every move, as the tip must see the mouse rest.
    m_tool->installEventFilter(this);
    m_tool->setMouseTracking(true);
    // A scrolling view delivers mouse events to its viewport rather than to itself, so the
    // viewport is watched too.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(m_tool.data())) {
        area->viewport()->installEventFilter(this);
        area->viewport()->setMouseTracking(true);
    }
    // A fresh window may show even when the previous one had timed out.
    m_popped = false;
    // Starts the delay only when the cursor is already over the visible tool; otherwise the next
    // Enter or move starts it.
    if (m_tool->isVisible() && m_tool->rect().contains(m_tool->mapFromGlobal(QCursor::pos())))
        restartDelay();
}

void CTooltip::Destroy()
{
    m_delay->stop();
    m_autoPop->stop();
    if (m_tool) {
        m_tool->removeEventFilter(this);
        if (auto *area = qobject_cast<QAbstractScrollArea *>(m_tool.data()))
            area->viewport()->removeEventFilter(this);
    }
    m_tool = nullptr;
    // m_window is a QPointer, so it is already null if the window was deleted elsewhere, and the
    // delete then does nothing.
    delete m_window.data();
    m_window = nullptr;
}

void CTooltip::restartDelay()
{
    // No restart while the tip is showing, so moving over the tool does not move or reset a
    // visible tip.
    if (m_popped || !m_window || (m_window && m_window->isVisible()))
        return;
    m_delay->start();
}

QPoint CTooltip::anchor() const
{
    if (m_centered && m_tool)
        return m_tool->mapToGlobal(QPoint(m_tool->width() / 2, m_tool->height()));
    // Below the pointer's hot spot, clear of the pointer itself.
    return QCursor::pos() + QPoint(0, m_window && m_window->isBalloon() ? 4 : 20);
}

void CTooltip::showTip()
{
    m_delay->stop();
    // The delay may fire after the tool was hidden or destroyed, and then nothing shows.
    if (!m_window || !m_tool || !m_tool->isVisible())
        return;
    m_window->placeAt(anchor(), m_centered);
    m_window->show();
    m_window->raise();
    // The visible time counts from the moment the tip shows.
    m_autoPop->start();
}

void CTooltip::hideTip()
{
    m_delay->stop();
    m_autoPop->stop();
    if (m_window)
        m_window->hide();
}

bool CTooltip::eventFilter(QObject *watched, QEvent *event)
{
    Q_UNUSED(watched);
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::MouseMove:
    case QEvent::HoverMove:
        restartDelay();
        break;
    case QEvent::Leave:
        hideTip();
        // Leaving clears the timed-out state, so the next entry shows the tip again.
        m_popped = false;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::Hide:
        hideTip();
        break;
    default:
        break;
    }
    // Always false: the tool still receives every event watched here.
    return false;
}

} // namespace Checker
