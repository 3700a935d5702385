/*
 * Draws a progress bar into an off-screen image and copies the needed part of it to the screen on
 * each paint. The value is kept as a whole percentage of the span from Min to Max, and Value() is
 * worked back from it. Setters record a change; most redraw at once, while Min, Max and the brush
 * style do not redraw. readProperties and writeProperties load and save the settings through a
 * property bag, each with its default.
 */
#include "XP_ProgressBar.h"

#include "WinColor.h"

#include <QAccessible>
#include <QPainter>
#include <QPaintEvent>

#include <algorithm>
#include <cmath>

namespace Checker {

namespace {

// Nearest integer, halves to even.
int roundEven(double v)
{
    // Under the default rounding mode nearbyint rounds halves to even: 2.5 gives 2, 3.5 gives 4.
    return int(std::nearbyint(v));
}

int clampToInt(double v)
{
    // Only NaN is unequal to itself; it becomes 0 instead of reaching the int conversion.
    if (!(v == v))
        return 0;
    // Clamped first, so a result out of range becomes INT32_MIN or INT32_MAX rather than an
    // undefined conversion.
    return roundEven(std::clamp(v, double(INT32_MIN), double(INT32_MAX)));
}

} // namespace

XP_ProgressBar::XP_ProgressBar(QWidget *parent) : QWidget(parent)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(8);
    setFont(f);
    // The widget paints every pixel itself, so Qt need not clear its background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(sizeHint());
    m_color = TranslateColor(WinColor::Highlight);
    // Sizes the back buffer to the widget before the first drawing.
    setHdc(0);
    DrawProgressBar();
}

XP_ProgressBar::~XP_ProgressBar() = default;

void XP_ProgressBar::setBrushStyle(int v)
{
    m_brushStyle = v;
    m_changed = true;
}

void XP_ProgressBar::setColor(quint32 v)
{
    m_color = TranslateColor(v);
    m_changed = true;
    repaintBar();
}

void XP_ProgressBar::setImage(const QPixmap &v)
{
    m_image = v;
    m_changed = true;
    repaintBar();
}

void XP_ProgressBar::setMax(int v)
{
    m_max = v;
    m_changed = true;
}

void XP_ProgressBar::setMin(int v)
{
    m_min = v;
    m_changed = true;
}

void XP_ProgressBar::setOrientation(int v)
{
    m_orientation = v;
    m_changed = true;
    repaintBar();
}

void XP_ProgressBar::setScrolling(int v)
{
    m_scrolling = v;
    m_changed = true;
    repaintBar();
}

void XP_ProgressBar::setShowText(bool v)
{
    m_showText = v;
    m_changed = true;
    repaintBar();
}

// With Min 0 a value is the percentage of Max; with another Min the span from Min to Max counts.
int XP_ProgressBar::Value() const
{
    // The percentage is whole, so precision is lost: with Min 0 and Max 1000, setValue(7) stores 1
    // % and Value() then returns 10.
    return clampToInt(m_min + m_percent / 100.0 * (double(m_max) - m_min));
}

void XP_ProgressBar::setValue(int v)
{
    const double span = double(m_max) - m_min;
    // Example: Min 20, Max 70, value 45 gives (45 - 20) * 100 / 50 = 50 %, and Value() gives back
    // 20 + 0.5 * 50 = 45. Equal Min and Max give 0 %. Nothing limits the result to 0..100, so a
    // value outside Min..Max gives a percentage below 0 or above 100.
    m_percent = span == 0 ? 0 : clampToInt((double(v) - m_min) * 100.0 / span);
    repaintBar();
    // The searching style moves without meaning a value: nothing to announce then.
    if (m_scrolling != 2 && QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, Value());
        QAccessible::updateAccessibility(&event);
    }
}

void XP_ProgressBar::setHdc(qint32 value)
{
    // The argument is ignored; the buffer follows the widget's current size.
    Q_UNUSED(value);
    const int w = width();
    const int h = height();
    if (!m_buffer.isNull()) {
        // It only grows: a side that shrinks keeps its size.
        if (w > m_buffer.width() || h > m_buffer.height())
            m_buffer = QImage(std::max(w, m_buffer.width()), std::max(h, m_buffer.height()), QImage::Format_RGB32);
    } else if (w > 0 && h > 0) {
        m_buffer = QImage(w, h, QImage::Format_RGB32);
    }
    if (!m_buffer.isNull())
        m_direct = QImage();
}

void XP_ProgressBar::repaintBar()
{
    DrawProgressBar();
}

QString XP_ProgressBar::text() const
{
    if (m_scrolling == 2)
        return QStringLiteral("Searching..");
    // Capped at 100 in the text, though the stored percentage may be higher; a negative one is
    // shown as it is.
    return QString::number(std::min(m_percent, 100)) + QStringLiteral(" %");
}

void XP_ProgressBar::pDraw(QImage &hdc, int xSrc, int ySrc, int WidthSrc, int HeightSrc, int xDst, int yDst) const
{
    const QImage &src = backBuffer();
    if (src.isNull() || hdc.isNull())
        return;
    // A width or height of 0 or less stands for the whole back buffer in that direction.
    const int w = WidthSrc > 0 ? WidthSrc : src.width();
    const int h = HeightSrc > 0 ? HeightSrc : src.height();
    QPainter p(&hdc);
    // Source mode copies the pixels over the target instead of blending them.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(xDst, yDst), src, QRect(xSrc, ySrc, w, h));
}

void XP_ProgressBar::paintEvent(QPaintEvent *e)
{
    // Drawn on demand while the back buffer is still null, as for a widget that had no size when
    // it was built.
    if (backBuffer().isNull())
        DrawProgressBar();
    QPainter p(this);
    // Only the exposed part, clipped to the widget, is copied; after a shrink the buffer can be
    // larger than the widget.
    const QRect r = e->rect() & rect();
    p.drawImage(r.topLeft(), backBuffer(), r);
}

void XP_ProgressBar::resizeEvent(QResizeEvent *)
{
    setHdc(0);
    DrawProgressBar();
}

void XP_ProgressBar::readProperties(const PropertyBag &bag)
{
    setFont(bag.read<QFont>(QStringLiteral("Font"), font()));
    // BrushStyle and Image are stored directly, without a redraw; Max and Min are read before
    // Value so that setValue works out the percentage against them.
    m_brushStyle = bag.read<int>(QStringLiteral("BrushStyle"), 4);
    setColor(bag.read<quint32>(QStringLiteral("Color"), WinColor::Highlight));
    m_image = bag.read<QPixmap>(QStringLiteral("Image"), QPixmap());
    setMax(bag.read<int>(QStringLiteral("Max"), 100));
    setMin(bag.read<int>(QStringLiteral("Min"), 0));
    setOrientation(bag.read<int>(QStringLiteral("Orientation"), 0));
    setScrolling(bag.read<int>(QStringLiteral("Scrolling"), 0));
    setShowText(bag.read<bool>(QStringLiteral("ShowText"), false));
    setValue(bag.read<int>(QStringLiteral("Value"), 0));
    // Loading is no user change, so the flag the setters raised is cleared.
    m_changed = false;
}

void XP_ProgressBar::writeProperties(PropertyBag &bag)
{
    bag.set(QStringLiteral("Font"), font());
    bag.write<int>(QStringLiteral("BrushStyle"), m_brushStyle, 4);
    bag.write<quint32>(QStringLiteral("Color"), m_color, WinColor::Highlight);
    bag.write(QStringLiteral("Image"), QVariant::fromValue(m_image), QVariant());
    bag.write<int>(QStringLiteral("Max"), m_max, 100);
    bag.write<int>(QStringLiteral("Min"), m_min, 0);
    bag.write<int>(QStringLiteral("Orientation"), m_orientation, 0);
    bag.write<int>(QStringLiteral("Scrolling"), m_scrolling, 0);
    bag.write<bool>(QStringLiteral("ShowText"), m_showText, false);
    bag.write<int>(QStringLiteral("Value"), m_percent, 0);
    m_changed = false;
}

} // namespace Checker
