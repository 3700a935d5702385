/*
 * Implements a track bar that holds an integer between Min and Max and shows it as a thumb picture
 * moved along a drawn rail. The setters store state and mostly go through layoutControl, which
 * sizes the control to the thumb or rail picture, places the thumb from Value with placeThumb and
 * computes the rail rectangle that paintEvent draws. A drag moves the thumb first, then
 * ThumbToValue turns its place back into a snapped value, and setValue reports it through change,
 * ArrivedLast and ArrivedFirst. m_range is kept equal to Max minus Min by setMax, setMin and
 * readProperties, because placement, value conversion and keyboard paging all read it.
 */
#include "ucSlider.h"

#include "ArtPalette.h"
#include "ControlPaint.h"
#include "ControlsAccessibility.h"
#include "VbInput.h"
#include "WinColor.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>

using VbInput::half;

ucSlider::ucSlider(QWidget *parent) : QWidget(parent)
{
    ControlsAccessibility::install();
    setFocusPolicy(Qt::StrongFocus);
    // The thumb size must come from the picture before ResetThumb, which reads its height.
    m_sliderIcon = builtInThumb();
    m_thumbSize = m_sliderIcon.size();
    // With the default vertical orientation, ResetThumb puts the thumb at y = 100 - 16 = 84, the
    // Min end at the bottom.
    resize(16, 100);
    ResetThumb();
    layoutControl();
}

ucSlider::~ucSlider() = default;

namespace {

// The standard raised thumb with its sunken square.
QImage drawThumb()
{
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(QColor(192, 192, 192));
    QPainter p(&img);
    const QColor white(255, 255, 255), grey(128, 128, 128), black(0, 0, 0);
    // A black outer frame, a white top and left edge and a grey bottom and right edge give the
    // raised look; the inner square reverses the white and grey.
    p.fillRect(0, 0, 16, 1, black);
    p.fillRect(0, 15, 16, 1, black);
    p.fillRect(0, 0, 1, 16, black);
    p.fillRect(15, 0, 1, 16, black);
    p.fillRect(1, 1, 14, 1, white);
    p.fillRect(1, 1, 1, 14, white);
    p.fillRect(1, 14, 14, 1, grey);
    p.fillRect(14, 1, 1, 14, grey);
    // The sunken square in the middle.
    p.fillRect(5, 5, 6, 1, grey);
    p.fillRect(5, 5, 1, 6, grey);
    p.fillRect(5, 10, 6, 1, white);
    p.fillRect(10, 5, 1, 6, white);
    p.end();
    return img;
}

} // namespace

QPixmap ucSlider::builtInThumb()
{
    // Drawn once: every slider starts with it, and most take another picture at once.
    static const QImage thumb = drawThumb();
    // A new pixmap is made from the cached image on each call.
    return QPixmap::fromImage(thumb);
}

// --- properties -----------------------------------------------------------------------------

void ucSlider::setBackColor(quint32 v)
{
    m_backColor = v;
    update();
}

void ucSlider::setMousePointer(int v)
{
    // The conversion runs before the store, so a value it rejects never reaches m_mousePointer.
    const short s = VbInput::toShort(v, "ucSlider");
    m_mousePointer = v;
    VbInput::applyPointer(this, s, m_mouseIcon);
}

void ucSlider::setMouseIcon(const QPixmap &v)
{
    m_mouseIcon = v;
    // Otherwise the icon is only kept, and setMousePointer passes it on later.
    if (m_mousePointer == 99)
        VbInput::applyPointer(this, m_mousePointer, m_mouseIcon);
}

void ucSlider::setMax(int v)
{
    m_max = v;
    // Computed in 64 bits: Max 2147483647 with Min -2147483648 gives 4294967295 without overflow.
    m_range = qint64(m_max) - m_min;
}

void ucSlider::setMin(int v)
{
    m_min = v;
    // The value equals the new Min, so placeThumb puts the thumb at the Min end whatever the old
    // range was, unless that range was zero.
    setValue(v);
    m_range = qint64(m_max) - m_min;
}

void ucSlider::setValue(int v)
{
    m_value = v;
    // Compared with the last reported value, so setting the same value twice raises nothing the
    // second time.
    if (m_value == m_lastValue)
        return;
    // During a drag the thumb follows the pointer and ThumbToValue has already snapped it.
    if (!m_dragging)
        placeThumb();
    update();
    m_lastValue = m_value;
    QAccessibleValueChangeEvent valueEvent(this, m_value);
    QAccessible::updateAccessibility(&valueEvent);
    // A handler may delete the slider, so each emit is followed by a check. When Min equals Max,
    // one value raises both ArrivedLast and ArrivedFirst.
    QPointer<ucSlider> self(this);
    emit change();
    if (!self)
        return;
    if (m_value == m_max)
        emit ArrivedLast();
    if (!self)
        return;
    if (m_value == m_min)
        emit ArrivedFirst();
}

void ucSlider::setOrientation(int v)
{
    m_orientation = v;
    // ResetThumb sends the thumb to the Min end, but layoutControl's placeThumb then moves it to
    // Value unless the range is zero.
    ResetThumb();
    layoutControl();
}

void ucSlider::setRailStyle(int v)
{
    m_railStyle = v;
    layoutControl();
}

void ucSlider::setSliderIcon(const QPixmap &v)
{
    m_sliderIcon = v;
    // A null picture keeps the old size, so the control keeps its space with no thumb drawn. A 32
    // x 32 pixmap at ratio 2 gives a 16 x 16 thumb.
    if (!v.isNull())
        m_thumbSize = v.size() / v.devicePixelRatio(); // the holder follows its picture
    layoutControl();
}

void ucSlider::setRailPicture(const QPixmap &v)
{
    m_railPicture = v;
    layoutControl();
}

// --- placement ------------------------------------------------------------------------------

bool ucSlider::railPictureInUse() const
{
    return m_railStyle == RailPictureStyle && !m_railPicture.isNull();
}

void ucSlider::ResetThumb()
{
    if (m_orientation == Horizontal)
        m_thumb = QPointF(0, 0);
    else if (m_orientation == Vertical)
        m_thumb = QPointF(0, height() - m_thumbSize.height());
}

// The thumb moves to the place of Value along its axis; with no range it stays.
void ucSlider::placeThumb()
{
    if (m_range == 0)
        return;
    // With Min 0, Max 10 and Value 3, f is 0.3. A horizontal width of 100 with a 16-pixel thumb
    // gives x = 84 * 0.3 = 25.2. Vertically, travel 84 gives y = 84 - 25.2 = 58.8, so Max is at
    // the top. A value outside the range gives f below 0 or above 1.
    const double f = (double(m_value) - m_min) / double(m_range);
    if (m_orientation == Horizontal) {
        m_thumb.setX(float((width() - m_thumbSize.width()) * f));
    } else if (m_orientation == Vertical) {
        const double travel = height() - m_thumbSize.height();
        m_thumb.setY(float(travel - travel * f));
    }
}

int ucSlider::ThumbToValue()
{
    double f = 0;
    if (m_orientation == Horizontal) {
        const double travel = width() - m_thumbSize.width();
        if (travel == 0)
            return m_value; // no travel: the value cannot be formed
        // With x = 30 and travel 84, f is about 0.357.
        f = m_thumb.x() / travel;
    } else if (m_orientation == Vertical) {
        const double travel = height() - m_thumbSize.height();
        if (travel == 0)
            return m_value;
        f = (travel - m_thumb.y()) / travel;
    } else {
        // Any other orientation yields 0.
        return 0;
    }
    // With Min 0 and Max 10, f = 0.357 gives 3.57, which rounds to 4. The snap below then moves x
    // to 84 * 0.4 = 33.6. The formula also works when Max is below Min.
    const int v = VbInput::round(f * double(m_range) + m_min);
    // Snap the thumb to that value's place.
    if (m_range != 0) {
        const double g = (double(v) - m_min) / double(m_range);
        if (m_orientation == Horizontal)
            m_thumb.setX(float((width() - m_thumbSize.width()) * g));
        else
            m_thumb.setY(float((height() - m_thumbSize.height()) * (1 - g)));
    }
    return v;
}

void ucSlider::layoutControl()
{
    // Other orientation values get no layout, only a repaint.
    if (m_orientation != Horizontal && m_orientation != Vertical) {
        update();
        return;
    }
    const int W = m_thumbSize.width();
    const int H = m_thumbSize.height();
    const bool pic = railPictureInUse();
    const QSize rp = pic ? m_railPicture.size() / m_railPicture.devicePixelRatio() : QSize();

    // 1. The control's size.
    QSize want = size();
    if (m_orientation == Horizontal) {
        if (pic) {
            // The 4 extra pixels leave 2 on each side, where paintEvent draws the picture. A 200 x
            // 8 picture with a 16 x 16 thumb gives 204 x 16.
            want = QSize(rp.width() + 4, H < rp.height() ? rp.height() : H);
        } else {
            // Without a picture, the length is kept (the thumb's when zero) and the thickness is
            // forced to the thumb's.
            if (want.width() == 0)
                want.setWidth(W);
            want.setHeight(H);
        }
    } else {
        if (pic) {
            want = QSize(W < rp.width() ? rp.width() : W, rp.height() + 4);
        } else {
            if (want.height() == 0)
                want.setHeight(H);
            want.setWidth(W);
        }
    }
    if (want != size())
        resize(want);

    const int SW = width();
    const int SH = height();
    // 2. The thumb's place across and along the rail.
    if (m_orientation == Horizontal) {
        // A taller rail picture centres the thumb across it: a picture 24 high with a 16-pixel
        // thumb gives y = half(24 - 16).
        m_thumb.setY(pic && H < rp.height() ? half(rp.height() - H) : 0);
    } else {
        m_thumb.setX(pic && W < rp.width() ? half(rp.width() - W) : 0);
    }
    placeThumb();

    // 3. The edge rail: 4 pixels thick, centred across the thumb, 2 pixels past the path of the
    // thumb's centre at both ends.
    if (m_orientation == Horizontal) {
        // With a 16 x 16 thumb in a control 100 wide, and half giving 8 and 6, top and left are 6
        // and right is 94. The thumb's centre travels 8 to 92, so the rail spans 6 to 93.
        const int top = half(H - 4);
        const int left = half(W) - 2;
        const int right = VbInput::round(SW + left - W + 4);
        m_railRect = QRect(QPoint(left, top), QPoint(right - 1, top + 3));
    } else {
        const int left = half(W - 4);
        const int top = half(H) - 2;
        const int bottom = VbInput::round(SH + top - H + 4);
        m_railRect = QRect(QPoint(left, top), QPoint(left + 3, bottom - 1));
    }
    update();
}

void ucSlider::resizeEvent(QResizeEvent *)
{
    layoutControl();
}

void ucSlider::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), WinColor::toQColor(m_backColor, palette()));
    // The picture starts 2 pixels in, matching the 4 added in layoutControl, and is centred
    // across.
    if (m_railStyle == RailPictureStyle) {
        if (!m_railPicture.isNull()) {
            const QSize rp = m_railPicture.size() / m_railPicture.devicePixelRatio();
            if (m_orientation == Horizontal)
                p.drawPixmap(2, half(height() - rp.height()), m_railPicture);
            else if (m_orientation == Vertical)
                p.drawPixmap(half(width() - rp.width()), 2, m_railPicture);
        }
    } else {
        // Style 4 and values not listed leave edge at 0 or -1, so no edge is drawn.
        int edge = -1;
        switch (m_railStyle) {
        case 0: edge = ControlPaint::EDGE_SUNKEN; break;
        case 1: edge = ControlPaint::EDGE_RAISED; break;
        case 2: edge = ControlPaint::BDR_SUNKENOUTER; break;
        case 3: edge = ControlPaint::BDR_RAISEDINNER; break;
        case 4: edge = 0; break;
        default: break;
        }
        if (edge > 0) {
            QRect r = m_railRect;
            ControlPaint::drawEdge(p, r, edge, ControlPaint::BF_RECT, palette());
        }
    }
    // The thumb is rounded to whole pixels only when drawn; m_thumb keeps the fraction.
    if (!m_sliderIcon.isNull())
        p.drawPixmap(QPoint(qRound(m_thumb.x()), qRound(m_thumb.y())), m_sliderIcon);
    if (hasFocus() && m_showFocus) {
        p.setPen(ArtPalette::accent());
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void ucSlider::stepBy(int steps)
{
    // The sum is taken in 64 bits and the bounds are ordered, so Max below Min still clamps. Value
    // 9 with Max 10 and steps 5 gives 10.
    const qint64 target = std::clamp(qint64(m_value) + steps, qint64(qMin(m_min, m_max)), qint64(qMax(m_min, m_max)));
    setValue(int(target));
}

void ucSlider::keyPressEvent(QKeyEvent *e)
{
    if (!m_enabled) {
        QWidget::keyPressEvent(e);
        return;
    }
    // A tenth of the range, at least 1: range 250 gives 25, range 5 or a negative range gives 1.
    const int page = int(qMax<qint64>(1, m_range / 10));
    switch (e->key()) {
    case Qt::Key_Right:
    case Qt::Key_Up: stepBy(1); break;
    case Qt::Key_Left:
    case Qt::Key_Down: stepBy(-1); break;
    case Qt::Key_PageUp: stepBy(page); break;
    case Qt::Key_PageDown: stepBy(-page); break;
    case Qt::Key_Home: setValue(m_min); break;
    case Qt::Key_End: setValue(m_max); break;
    // Keys not handled here pass on without showing the focus frame.
    default: QWidget::keyPressEvent(e); return;
    }
    // Using a handled key shows the frame even after a click brought the focus.
    m_showFocus = true;
    update();
    e->accept();
}

void ucSlider::focusInEvent(QFocusEvent *e)
{
    QWidget::focusInEvent(e);
    // The focus frame shows when the keyboard brought the focus, not after a click.
    m_showFocus = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason
        || e->reason() == Qt::ShortcutFocusReason;
    update();
}

void ucSlider::focusOutEvent(QFocusEvent *e)
{
    QWidget::focusOutEvent(e);
    // The frame also requires hasFocus, so this repaint removes it.
    update();
}

QSize ucSlider::sizeHint() const
{
    // Reports the current size, so layouts keep the size layoutControl chose.
    return size();
}

// --- pointer --------------------------------------------------------------------------------

void ucSlider::dragTo(const QPointF &pos)
{
    if (m_orientation == Horizontal) {
        const double maxLeft = width() - m_thumbSize.width();
        // The thumb's leading edge is the pointer less the grab offset, clamped to the track. The
        // max with zero keeps the clamp valid when the thumb is larger than the control.
        m_thumb.setX(float(std::clamp(pos.x() - m_grabX, 0.0, std::max(0.0, maxLeft))));
    } else if (m_orientation == Vertical) {
        const double maxTop = height() - m_thumbSize.height();
        m_thumb.setY(float(std::clamp(pos.y() - m_grabY, 0.0, std::max(0.0, maxTop))));
    }
    QPointer<ucSlider> self(this);
    // m_dragging is set, so setValue does not re-place the thumb that ThumbToValue just snapped.
    setValue(ThumbToValue());
    if (!self)
        return;
    update();
    // Scroll follows every move, even when the value did not change.
    emit Scroll();
}

void ucSlider::mousePressEvent(QMouseEvent *e)
{
    if (!m_enabled)
        return;
    QPointer<ucSlider> self(this);
    if (e->button() == Qt::LeftButton) {
        m_dragging = true;
        const QPointF at = e->position();
        const QRectF thumb(m_thumb, QSizeF(m_thumbSize));
        // A press inside the thumb keeps its offset, so the thumb does not jump under the pointer.
        if (at.x() >= thumb.left() && at.x() < thumb.right() && at.y() >= thumb.top()
            && at.y() < thumb.bottom()) {
            m_grabX = at.x() - m_thumb.x();
            m_grabY = at.y() - m_thumb.y();
        } else {
            // A press on the rail: the thumb's centre jumps to the pointer.
            m_grabX = half(m_thumbSize.width());
            m_grabY = half(m_thumbSize.height());
            dragTo(at);
            if (!self)
                return;
        }
        emit MouseDown(VbInput::shift(e->modifiers()));
        if (!self)
            return;
    }
    // Scroll is raised for a press of any button on an enabled slider; only the left button starts
    // a drag and raises MouseDown.
    emit Scroll();
}

void ucSlider::mouseMoveEvent(QMouseEvent *e)
{
    if (m_dragging)
        dragTo(e->position());
}

void ucSlider::mouseReleaseEvent(QMouseEvent *e)
{
    QPointer<ucSlider> self(this);
    const QPointF at = e->position();
    if (e->button() == Qt::LeftButton && at.x() >= 0 && at.x() < width() && at.y() >= 0
        && at.y() < height() && m_enabled) {
        // Click comes only from a left release inside the widget on an enabled slider, and comes
        // before MouseUp.
        emit Click();
        if (!self)
            return;
    }
    // The release of any button ends a running drag.
    if (m_dragging) {
        m_dragging = false;
        emit MouseUp(VbInput::shift(e->modifiers()));
        return;
    }
    m_dragging = false;
}

// --- persistence ----------------------------------------------------------------------------

void ucSlider::readProperties(const PropertyBag &bag)
{
    const QVariant none = QVariant::fromValue(QPixmap());
    m_backColor = bag.read<quint32>(QStringLiteral("BackColor"), 0x8000000Fu);
    m_mousePointer = bag.read<short>(QStringLiteral("MousePointer"), 0);
    // The icon used here is the one held before the stored icon is read; setMouseIcon reapplies
    // the new one when the pointer is 99.
    VbInput::applyPointer(this, m_mousePointer, m_mouseIcon);
    setMouseIcon(bag.read(QStringLiteral("MouseIcon"), none).value<QPixmap>());
    m_enabled = bag.read(QStringLiteral("Enabled"), true);
    m_orientation = bag.read(QStringLiteral("Orientation"), 1);
    m_railStyle = bag.read(QStringLiteral("RailStyle"), 0);
    m_showValueTip = bag.read(QStringLiteral("ShowValueTip"), true);
    m_min = bag.read(QStringLiteral("Min"), 0);
    m_max = bag.read(QStringLiteral("Max"), 10);
    m_value = bag.read(QStringLiteral("Value"), 0);
    // No stored thumb is no thumb (not the built-in one); the holder keeps its size.
    m_sliderIcon = bag.read(QStringLiteral("SliderIcon"), none).value<QPixmap>();
    if (!m_sliderIcon.isNull())
        m_thumbSize = m_sliderIcon.size() / m_sliderIcon.devicePixelRatio();
    m_railPicture = bag.read(QStringLiteral("RailPicture"), none).value<QPixmap>();
    m_range = qint64(m_max) - m_min;
    // Fields are set directly with no signals, and the loaded value counts as already reported.
    m_lastValue = m_value;
    // Places the thumb from the loaded value without ResetThumb.
    layoutControl();
}

void ucSlider::writeProperties(PropertyBag &bag) const
{
    const QPixmap none;
    // Each default here matches the one readProperties uses for the same key.
    bag.write<quint32>(QStringLiteral("BackColor"), m_backColor, 0x8000000Fu);
    bag.write(QStringLiteral("Enabled"), m_enabled, true);
    bag.write(QStringLiteral("MouseIcon"), m_mouseIcon, none);
    bag.write<short>(QStringLiteral("MousePointer"), short(m_mousePointer), 0);
    bag.write(QStringLiteral("SliderIcon"), m_sliderIcon, none);
    bag.write(QStringLiteral("Orientation"), m_orientation, 1);
    bag.write(QStringLiteral("RailPicture"), m_railPicture, none);
    bag.write(QStringLiteral("RailStyle"), m_railStyle, 0);
    bag.write(QStringLiteral("ShowValueTip"), m_showValueTip, true);
    bag.write(QStringLiteral("Min"), m_min, 0);
    bag.write(QStringLiteral("Max"), m_max, 10);
    bag.write(QStringLiteral("Value"), m_value, 0);
}
