// The progress bar's painting: every style, the frame, the text and the colour procedures.
#include "XP_ProgressBar.h"

#include "WinColor.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Checker {

namespace {

// NaN fails the self-comparison and gives 0. Other values are clamped to ±1e9 so the int
// conversion cannot overflow, then std::nearbyint rounds in the current rounding mode. In the
// default mode, halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int roundEven(double v)
{
    if (!(v == v))
        return 0;
    return int(std::nearbyint(std::clamp(v, -1e9, 1e9)));
}

// Colour numbers keep red in the low byte, green in the next and blue in the third, so 0x0000FF is
// pure red.
int red(quint32 c) { return int(c & 0xFF); }
int green(quint32 c) { return int((c >> 8) & 0xFF); }
int blue(quint32 c) { return int((c >> 16) & 0xFF); }

// Any byte above the three colour bytes is dropped, and the result is fully opaque.
QRgb toRgb(quint32 c)
{
    return qRgb(red(c), green(c), blue(c));
}

// Out-of-range points are skipped, so callers may pass rectangles and lines that run off the
// surface. The pixel is written as a 32-bit word, which fits the RGB32 surface that
// DrawProgressBar creates.
void plot(QImage &dc, int x, int y, QRgb c)
{
    if (x >= 0 && y >= 0 && x < dc.width() && y < dc.height())
        reinterpret_cast<QRgb *>(dc.scanLine(y))[x] = c;
}

constexpr quint32 White = 0xFFFFFF;
constexpr quint32 Black = 0x000000;
constexpr quint32 Silver = 0xC0C0C0;

// Edge parts as the platform names them.
enum : int { RaisedOuter = 1, SunkenOuter = 2, RaisedInner = 4, SunkenInner = 8 };
// Sunken outer ring with a raised inner ring.
constexpr int EdgeEtched = SunkenOuter | RaisedInner;  // 6
// Raised outer ring with a sunken inner ring.
constexpr int EdgeBump = RaisedOuter | SunkenInner;    // 9

// The 8 x 8 hatch patterns: bit 7 of a row is its leftmost pixel.
constexpr unsigned char kHatch[6][8] = {
    {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00}, // horizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08}, // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // "\"
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // "/"
    {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08}, // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // diagonal cross
};

} // namespace

// --- colour procedures ---

quint32 XP_ProgressBar::TranslateColor(quint32 c)
{
    // A system colour is resolved through its QColor to a plain colour number. Any other value
    // only loses its top byte.
    if (WinColor::isSystem(c))
        return WinColor::fromQColor(WinColor::toQColor(c));
    return c & 0xFFFFFF;
}

// Each channel is lifted from v towards 255 with a floor of a, using integer division: a + (255 -
// a) * v / 255. With a = 100, channel 0 gives 100, 128 gives 177 and 255 stays 255. An a of 0
// leaves the colour unchanged.
quint32 XP_ProgressBar::LightenColor(quint32 c, int a)
{
    c = TranslateColor(c);
    const auto ch = [a](int v) { return std::min(255, a + ((255 - a) * v) / 255); };
    return WinColor::rgb(ch(red(c)), ch(green(c)), ch(blue(c)));
}

// Each channel is a/255 of c1 plus the rest of c2, rounded to even. With a = 200, c1's red 255 and
// c2 black, red comes out 200.
quint32 XP_ProgressBar::BlendColors(quint32 c1, quint32 c2, int a)
{
    c1 = TranslateColor(c1);
    c2 = TranslateColor(c2);
    const auto ch = [a](int v1, int v2) {
        return std::clamp(roundEven((a * v1) / 255.0 + ((255 - a) * v2) / 255.0), 0, 255);
    };
    return WinColor::rgb(ch(red(c1), red(c2)), ch(green(c1), green(c2)), ch(blue(c1), blue(c2)));
}

// --- primitives ---

void XP_ProgressBar::DrawLine(int x, int y, int Width, int Height, QImage &cHdc, quint32 Color)
{
    // The line is walked by integer error terms, one pixel per step, until the end point is
    // reached; that point itself is never plotted. DrawLine(2, 1, 5, 1) plots x = 2, 3 and 4, and
    // equal start and end plot nothing.
    const QRgb c = toRgb(TranslateColor(Color));
    // A line as the platform draws it: every pixel from the start to just before the end.
    int x0 = x, y0 = y;
    const int x1 = Width, y1 = Height;
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    while (x0 != x1 || y0 != y1) {
        plot(cHdc, x0, y0, c);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// The two coordinates work differently. The one that is not the count is an absolute end
// coordinate, while the count also sets the span. With bH, lines run from x to x + X2 inclusive,
// each from y up to Y2. Without bH, rows run from y to y + Y2, each from x up to X2.
void XP_ProgressBar::DrawGradient(quint32 &lEndColor, quint32 &lStartcolor, int x, int y, int X2, int Y2,
                                  QImage &hdc, bool &bH)
{
    lEndColor = TranslateColor(lEndColor);
    lStartcolor = TranslateColor(lStartcolor);
    const int count = bH ? X2 : Y2;
    // A negative count, as from a negative percentage, draws nothing, but both colours have
    // already been resolved.
    if (count < 0)
        return;
    const int r1 = red(lEndColor), g1 = green(lEndColor), b1 = blue(lEndColor);
    // The per-line step is kept in single precision.
    const float sr = count ? float(red(lStartcolor) - r1) / float(count) : 0.0f;
    const float sg = count ? float(green(lStartcolor) - g1) / float(count) : 0.0f;
    const float sb = count ? float(blue(lStartcolor) - b1) / float(count) : 0.0f;
    for (int i = 0; i <= count; ++i) {
        const auto ch = [i](int base, float step) { return std::clamp(roundEven(base + double(step) * i), 0, 255); };
        const quint32 c = WinColor::rgb(ch(r1, sr), ch(g1, sg), ch(b1, sb));
        if (bH)
            DrawLine(x + i, y, x + i, Y2, hdc, c);
        else
            DrawLine(x, y + i, X2, y + i, hdc, c);
    }
}

// Right and bottom are exclusive and the loops are clipped to the surface, so an empty or inverted
// rectangle paints nothing.
void XP_ProgressBar::FillRectColor(QImage &dc, const WinRect &r, quint32 c)
{
    const QRgb rgb = toRgb(TranslateColor(c));
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, dc.height()); ++y)
        for (int x = std::max(r.left, 0); x < std::min(r.right, dc.width()); ++x)
            plot(dc, x, y, rgb);
}

// The four one-pixel strips lie inside the rectangle, on its outermost rows and columns.
void XP_ProgressBar::DrawFrameRect(QImage &dc, const WinRect &r, quint32 c)
{
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    FillRectColor(dc, {r.left, r.top, r.right, r.top + 1}, c);
    FillRectColor(dc, {r.left, r.bottom - 1, r.right, r.bottom}, c);
    FillRectColor(dc, {r.left, r.top, r.left + 1, r.bottom}, c);
    FillRectColor(dc, {r.right - 1, r.top, r.right, r.bottom}, c);
}

// A three-dimensional edge on all four sides: the outer part on the rectangle's rim, the inner
// part one pixel inside. Raised parts are light at the top left, sunken ones dark.
void XP_ProgressBar::drawEdge(QImage &dc, const WinRect &r, int edge)
{
    const quint32 light = TranslateColor(WinColor::ButtonLight);
    const quint32 highlight = TranslateColor(WinColor::ButtonHighlight);
    const quint32 shadow = TranslateColor(WinColor::ButtonShadow);
    const quint32 dark = TranslateColor(WinColor::ButtonDarkShadow);
    const auto ring = [&](const WinRect &q, quint32 topLeft, quint32 bottomRight) {
        // Rings thinner than 2 px are skipped, so a very small bar gets no inner ring.
        if (q.right - q.left < 2 || q.bottom - q.top < 2)
            return;
        // The left side stops short of the top pixel, and the top line ends one pixel short of the
        // right. So the top-left corner takes the first colour, and the other three corners take
        // the second.
        DrawLine(q.left, q.bottom - 2, q.left, q.top, dc, topLeft);
        DrawLine(q.left, q.top, q.right - 1, q.top, dc, topLeft);
        DrawLine(q.left, q.bottom - 1, q.right - 1, q.bottom - 1, dc, bottomRight);
        DrawLine(q.right - 1, q.top, q.right - 1, q.bottom, dc, bottomRight);
    };
    // If both outer bits are set, raised wins; the same holds for the inner ring below.
    if (edge & RaisedOuter)
        ring(r, light, dark);
    else if (edge & SunkenOuter)
        ring(r, shadow, highlight);
    const WinRect inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    if (edge & RaisedInner)
        ring(inner, highlight, shadow);
    else if (edge & SunkenInner)
        ring(inner, dark, light);
}

// Pixels whose pattern bit is set take fore; the rest take back.
void XP_ProgressBar::fillHatch(QImage &dc, const WinRect &r, int style, quint32 fore, quint32 back)
{
    const QRgb f = toRgb(TranslateColor(fore));
    const QRgb b = toRgb(TranslateColor(back));
    const bool known = style >= 0 && style < 6;
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, dc.height()); ++y) {
        for (int x = std::max(r.left, 0); x < std::min(r.right, dc.width()); ++x) {
            // The pattern is anchored at the surface's origin; an unknown style fills solid.
            const bool on = !known || (kHatch[style][y & 7] & (0x80 >> (x & 7)));
            plot(dc, x, y, on ? f : b);
        }
    }
}

// The picture is tiled from the surface origin, not from the rectangle's corner. A null picture
// leaves the area as it was.
void XP_ProgressBar::fillPattern(QImage &dc, const WinRect &r, const QImage &pattern)
{
    if (pattern.isNull())
        return;
    // The conversion to RGB32 makes each row readable as 32-bit words; it is redone on every
    // paint.
    const QImage pat = pattern.convertToFormat(QImage::Format_RGB32);
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, dc.height()); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(pat.constScanLine(y % pat.height()));
        for (int x = std::max(r.left, 0); x < std::min(r.right, dc.width()); ++x)
            plot(dc, x, y, row[x % pat.width()]);
    }
}

// --- the bar ---

void XP_ProgressBar::DrawProgressBar()
{
    // The clamp is stored back, so Percent() reads 100 after drawing a larger value.
    if (m_percent > 100)
        m_percent = 100;
    const int W = width();
    const int H = height();
    m_clientRect = {0, 0, W, H};
    QImage *dc = &m_buffer;
    // An existing buffer is painted as it is. Without one, the direct surface is made or remade at
    // the widget's size, and a zero-sized widget returns with nothing painted.
    if (m_buffer.isNull()) {
        if (W <= 0 || H <= 0)
            return;
        if (m_direct.size() != QSize(W, H))
            m_direct = QImage(W, H, QImage::Format_RGB32);
        dc = &m_direct;
    }
    // Style 6 alone starts from black; every other style starts from white.
    FillRectColor(*dc, m_clientRect, m_scrolling == 6 ? Black : White);
    paintStyle(*dc, W, H);
    if (m_showText)
        DrawPercentText(*dc, W, H);
    // Only schedules a repaint; the pixels are already final.
    update();
}

void XP_ProgressBar::paintStyle(QImage &dc, int W, int H)
{
    const double p = m_percent;
    const quint32 c = m_color;
    bool bH = false; // true: vertical lines
    switch (m_scrolling) {
    case 3: {
        DrawFrameRect(dc, m_clientRect, LightenColor(c, 100));
        // The fill spans x = 1 to p% of W. At W = 212 and 37 %, it ends at 78.
        FillRectColor(dc, {1, 1, roundEven(p / 100 * W), H - 1}, LightenColor(c, 180));
        return;
    }
    case 4: {
        drawEdge(dc, m_clientRect, EdgeEtched);
        quint32 a = LightenColor(c, 140), b = LightenColor(c, 200);
        bH = true;
        // Style 4 draws vertical lines from x = 2 to 2 + p% of (W - 4), blending from the darker
        // lightening at the left. A negative percentage gives a negative count and no fill.
        DrawGradient(a, b, 2, 2, roundEven(p / 100 * (W - 4)), H - 3, dc, bH);
        return;
    }
    case 5: {
        DrawFrameRect(dc, m_clientRect, LightenColor(c, 10));
        quint32 a = c, b = LightenColor(c, 100);
        DrawGradient(a, b, 2, 2, W - 2, H - 5, dc, bH);
        // Dividing by 101 keeps the fill short of the edge: at 100 % and W = 212, r = 210. The
        // fill rows start at x = 3, and an end line marks x = r.
        const int r = roundEven(p / 101 * W);
        a = LightenColor(c, 250);
        b = c;
        DrawGradient(a, b, 3, 3, r, H - 6, dc, bH);
        DrawLine(r, 2, r, H - 2, dc, LightenColor(c, 25));
        return;
    }
    case 6: {
        DrawFrameRect(dc, m_clientRect, BlendColors(c, Black, 200));
        quint32 a = Black, b = LightenColor(BlendColors(c, Black, 100), 10);
        bH = true;
        DrawGradient(a, b, 2, 2, roundEven(p / 100 * (W - 5)), H - 2, dc, bH);
        return;
    }
    case 7:
        drawEdge(dc, m_clientRect, EdgeBump);
        fillHatch(dc, {2, 2, roundEven(p / 101 * W), H - 2}, m_brushStyle, c, LightenColor(c, 140));
        return;
    case 8:
        drawEdge(dc, m_clientRect, SunkenOuter);
        if (!m_image.isNull())
            fillPattern(dc, {2, 2, 2 + roundEven(p / 101 * W), 2 + H - 4}, m_image.toImage());
        return;
    case 9: {
        // Offsets the left edge by 3 because DrawXPFrame subtracts 3 before framing m_clientRect.
        // Both paths that call DrawXPFrame raise it first.
        m_clientRect.left += 3;
        // h is half the inner height. H = 17 gives 7, and H = 18 gives 7.5, which rounds to 8. The
        // upper gradients cover rows 2 to 2 + h and the lower ones rows h to 2h.
        const int h = roundEven((H - 3) / 2.0);
        const int r = roundEven(p / 100 * (W - 4));
        quint32 a = White, b = Silver;
        DrawGradient(a, b, 2, 2, W - 3, h, dc, bH);
        a = Silver;
        b = Silver;
        DrawGradient(a, b, 2, h, W - 3, h, dc, bH);
        a = LightenColor(c, 150);
        b = BlendColors(c, Black, 180);
        DrawGradient(a, b, 2, 2, r, h, dc, bH);
        a = BlendColors(c, Black, 190);
        b = c;
        DrawGradient(a, b, 2, h, r, h, dc, bH);
        DrawXPFrame(dc, W, H);
        return;
    }
    default:
        paintXP(dc, W, H);
        return;
    }
}

// Styles 0 to 2 (and any style number without a drawing of its own).
void XP_ProgressBar::paintXP(QImage &dc, int W, int H)
{
    // A style number outside 0 to 2 that reaches here is drawn as style 0. Style 0 steps by 8 px
    // (6 px blocks plus 2 px gaps); the others step by 2 px.
    const int style = (m_scrolling >= 0 && m_scrolling <= 2) ? m_scrolling : 0;
    const double p = m_percent;
    const quint32 c = m_color;
    m_blockWidth = style == 0 ? 6 : 0;
    m_blockGap = 2;
    const int step = m_blockGap + m_blockWidth;
    m_clientRect.left += 3;
    m_barRect = m_clientRect;
    // Scaling by 98 lets the bar fill the track at 98 %. A negative percentage is treated as 0.
    double f = p / 98;
    if (f < 0)
        f = 0;
    const bool horizontal = m_orientation == 0;
    if (horizontal) {
        // The right end is snapped down to 3 plus a multiple of the step. At W = 212 and 37 % in
        // style 0: round(0.3776 × 209 + 3) = 82, then 82 − (79 % 8) = 75.
        m_barRect.right = roundEven(f * (W - 3) + 3);
        m_barRect.right -= (m_barRect.right - 3) % step;
        if (m_barRect.right < 3)
            m_barRect.right = 3;
    } else {
        // A vertical bar fills from the bottom. Because C++ % keeps the sign of (top − H), the
        // snap moves top down to a whole number of steps above H. For example, top 5 with H = 17
        // and step 8 becomes 9.
        f = 1 - f;
        m_barRect.top = roundEven(H * f);
        m_barRect.top -= (m_barRect.top - H) % step;
        if (m_barRect.top > H)
            m_barRect.top = H;
    }

    bool bH = false;
    if (horizontal) {
        // A bar ending at 14 px or less is drawn 12 px wide, so even 0 % shows a short stub.
        if (m_barRect.right <= 14)
            m_barRect.right = 12;
        if (style != 2) {
            // When the end comes within 4 px of the edge, the fill is pulled back 4 px so it does
            // not run under the frame.
            const int e = m_barRect.right + 4 > W ? m_barRect.right - 4 : m_barRect.right;
            quint32 a = LightenColor(c, 150), b = c;
            DrawGradient(a, b, 4, 3, e, 6, dc, bH);
            FillRectColor(dc, {4, 8, e, H - 8}, c);
            a = c;
            b = LightenColor(c, 150);
            DrawGradient(a, b, 4, H - 10, e, 6, dc, bH);
        } else {
            // Style 2 draws three blocks, each 10 lines wide, 12 px apart and darker from left to
            // right. They slide with the percentage: at 37 % with the right end at 81, they start
            // at x = 53, 65 and 77.
            bH = true;
            for (int k = 0; k < 3; ++k) {
                quint32 a = LightenColor(c, 220 - 40 * k), b = LightenColor(c, 200 - 40 * k);
                const int x = roundEven(m_barRect.right + 12 * k - (100 - p) / 100 * 45);
                DrawGradient(a, b, x, 3, 9, H - 2, dc, bH);
            }
        }
    } else {
        if (style != 2) {
            bH = true;
            quint32 a = LightenColor(c, 150), b = c;
            DrawGradient(a, b, 4, m_barRect.top, 4, H, dc, bH);
            FillRectColor(dc, {9, m_barRect.top, W - 8, H}, c);
            a = c;
            b = LightenColor(c, 150);
            DrawGradient(a, b, W - 8, m_barRect.top, 4, H, dc, bH);
        } else {
            // Vertical style 2 draws rows from x = W − 2 leftwards to x = 2, each block 10 rows
            // tall and 12 rows below the last.
            bH = false;
            for (int k = 0; k < 3; ++k) {
                quint32 a = LightenColor(c, 220 - 40 * k), b = LightenColor(c, 200 - 40 * k);
                DrawGradient(a, b, W - 2, m_barRect.top + 12 * k, 2, 9, dc, bH);
            }
        }
    }

    // Style 0's gaps are white 2 px strips painted over the finished fill, every 8 px from x = 10.
    if (style == 0) {
        if (horizontal) {
            for (int x = m_barRect.left + m_blockWidth; x <= m_barRect.right; x += step)
                FillRectColor(dc, {x + 1, 0, x + 3, H}, White);
        } else {
            for (int y = H; y >= m_barRect.top + m_blockWidth; y -= step)
                FillRectColor(dc, {0, y - 2, W, y}, White);
        }
    }
    // The frame is drawn last so its lines and corners cover any fill that reaches the rim.
    DrawXPFrame(dc, W, H);
}

void XP_ProgressBar::DrawXPFrame(QImage &dc, int W, int H)
{
    // Undoes the 3 px offset that both callers add, so the outer frame lies on the widget's true
    // edge.
    m_clientRect.left -= 3;
    DrawLine(2, 1, W - 2, 1, dc, 0xBEBEBE);
    DrawLine(2, H - 2, W - 2, H - 2, dc, 0xEFEFEF);
    DrawLine(1, 2, 1, H - 2, dc, 0xBEBEBE);
    DrawLine(2, 2, 2, H - 2, dc, 0xEFEFEF);
    DrawLine(2, 2, W - 2, 2, dc, 0xEFEFEF);
    DrawLine(W - 2, 2, W - 2, H - 2, dc, 0xEFEFEF);
    // The corner pixels that follow overwrite this frame's corners to round them.
    DrawFrameRect(dc, m_clientRect, 0x686868);
    const struct
    {
        int x, y;
        quint32 c;
    } corners[] = {
        // top left
        {0, 0, 0xFFFFFF}, {0, 1, 0xA6ABAC}, {0, 2, 0x7D7E7F}, {1, 0, 0xA7ABAC}, {1, 1, 0x777777},
        {2, 0, 0x7D7E7F}, {2, 2, 0xBEBEBE},
        // bottom left
        {0, H - 1, 0xFFFFFF}, {1, H - 1, 0xA6ABAC}, {2, H - 1, 0x7D7E7F}, {0, H - 3, 0x7D7E7F},
        {0, H - 2, 0xA7ABAC}, {1, H - 2, 0x777777},
        // top right
        {W - 1, 0, 0xFFFFFF}, {W - 1, 1, 0xBEBEBE}, {W - 1, 2, 0x7D7E7F}, {W - 2, 2, 0xBEBEBE},
        {W - 2, 1, 0x686868},
        // bottom right
        {W - 1, H - 1, 0xFFFFFF}, {W - 1, H - 2, 0xBEBEBE}, {W - 1, H - 3, 0x7D7E7F},
        {W - 2, H - 2, 0x777777}, {W - 2, H - 1, 0xBEBEBE}, {W - 3, H - 1, 0x7D7E7F},
    };
    for (const auto &px : corners)
        plot(dc, px.x, px.y, toRgb(px.c));
}

// The text is centred, with its rectangle kept in m_textRect. Styles 6 and 9 draw it twice: once
// in a plain colour where the fill does not reach, and once in a contrasting colour clipped to the
// part the fill covers.
void XP_ProgressBar::DrawPercentText(QImage &dc, int W, int H)
{
    const QString t = text();
    const double fillEnd = m_percent / 100.0 * W;
    const bool overFill = m_scrolling == 6 || m_scrolling == 9;
    QPainter painter(&dc);
    painter.setFont(font());
    const QFontMetrics fm(font());
    const int tw = fm.horizontalAdvance(t);
    const int th = fm.height();
    const auto centre = [&] {
        m_textRect.left = roundEven(W / 2.0 - tw / 2.0);
        m_textRect.top = roundEven(H / 2.0 - th / 2.0);
        m_textRect.right = m_textRect.left + tw;
        m_textRect.bottom = m_textRect.top + th;
    };
    const auto draw = [&](quint32 colour) {
        painter.setPen(QColor(toRgb(colour)));
        painter.setClipRect(QRect(m_textRect.left, m_textRect.top, m_textRect.right - m_textRect.left,
                                  m_textRect.bottom - m_textRect.top));
        painter.drawText(QPoint(m_textRect.left, m_textRect.top + fm.ascent()), t);
    };
    centre();
    // At W = 212 and 50 %, fillEnd is 106. Text 24 px wide spans 94 to 118, so both draws happen
    // and the second is clipped to 94 to 106. Once fillEnd passes 118, only the second draw
    // remains.
    if (!(overFill && fillEnd > m_textRect.right))
        draw(m_scrolling == 6 ? Silver : Black);
    if (overFill && fillEnd >= m_textRect.left) {
        centre();
        // After this, m_textRect (and so textRect()) holds the clipped rectangle.
        m_textRect.right = roundEven(fillEnd);
        draw(m_scrolling == 6 ? LightenColor(m_color, 80) : White);
    }
}

} // namespace Checker
