/*
 * Implements the shared drawing helpers with QPainter. drawEdge picks colours for the outer border
 * and then the inner border, turns them into palette colours through WinColor, and paints each
 * border one pixel inside the previous one. drawFocusRect dots an outline. The caption helpers
 * strip or interpret "&" markers and draw through Qt's mnemonic text layout. The picture helpers
 * turn a key colour into transparency or a region. No state is kept between calls.
 */
#include "ControlPaint.h"

#include "AppPaths.h"
#include "ResourceImage.h"
#include "WinColor.h"

#include <QBitmap>
#include <QFontMetrics>
#include <QPainter>

namespace ControlPaint {

namespace {

QColor sys(std::uint32_t value, const QPalette &pal)
{
    return WinColor::toQColor(value, pal);
}

// One border, one pixel wide, around r: top and left in `tl`, bottom and right in `br`.
void border(QPainter &p, const QRect &r, int flags, const QColor &tl, const QColor &br)
{
    const int l = r.left();
    const int t = r.top();
    // rr and b are the inclusive right and bottom pixels, so a zero width or height makes rr < l
    // or b < t and nothing is drawn.
    const int rr = r.left() + r.width() - 1;
    const int b = r.top() + r.height() - 1;
    if (rr < l || b < t)
        return;
    // Right and bottom are painted first in `br`. Left and top stop one pixel short when the
    // opposite side is drawn, so the bottom-left and top-right corner pixels stay in the `br`
    // colour.
    if (flags & BF_RIGHT)
        p.fillRect(QRect(rr, t, 1, b - t + 1), br);
    if (flags & BF_BOTTOM)
        p.fillRect(QRect(l, b, rr - l + 1, 1), br);
    if (flags & BF_LEFT)
        p.fillRect(QRect(l, t, 1, b - t + (flags & BF_BOTTOM ? 0 : 1)), tl);
    if (flags & BF_TOP)
        p.fillRect(QRect(l, t, rr - l + (flags & BF_RIGHT ? 0 : 1), 1), tl);
}

QRect inset(const QRect &r, int flags)
{
    // Each flagged side moves in by one pixel, e.g. BF_RECT turns (0,0,10,10) into (1,1,8,8).
    return r.adjusted(flags & BF_LEFT ? 1 : 0, flags & BF_TOP ? 1 : 0, flags & BF_RIGHT ? -1 : 0,
                      flags & BF_BOTTOM ? -1 : 0);
}

} // namespace

void drawEdge(QPainter &p, QRect &r, int edge, int flags, const QPalette &pal)
{
    // Top-left and bottom-right colours of one border: the outer one (raised: light/dark shadow,
    // sunken: shadow/highlight) or the inner one (raised: highlight/shadow, sunken: dark
    // shadow/light); flat and mono borders are one colour all round.
    struct Border
    {
        int bits, raised;
        std::uint32_t flat, mono, raisedTl, raisedBr, sunkenTl, sunkenBr;
    };
    const Border borders[] = {
        {BDR_RAISEDOUTER | BDR_SUNKENOUTER, BDR_RAISEDOUTER, WinColor::ButtonShadow, WinColor::WindowFrame,
         WinColor::ButtonLight, WinColor::ButtonDarkShadow, WinColor::ButtonShadow, WinColor::ButtonHighlight},
        {BDR_RAISEDINNER | BDR_SUNKENINNER, BDR_RAISEDINNER, WinColor::ButtonFace, WinColor::WindowBackground,
         WinColor::ButtonHighlight, WinColor::ButtonShadow, WinColor::ButtonDarkShadow, WinColor::ButtonLight},
    };
    QRect cur = r;
    for (const Border &b : borders) {
        // kind keeps only this border's bits of `edge`, so EDGE_RAISED (5) gives 1 for the outer
        // entry and 4 for the inner one.
        const int kind = edge & b.bits;
        if (!kind)
            continue;
        std::uint32_t tl, br;
        // Mono takes precedence over flat, and flat over raised or sunken. If both a raised and a
        // sunken bit of one border are set, raised wins because kind & b.raised is nonzero.
        if (flags & BF_MONO)
            tl = br = b.mono;
        else if (flags & BF_FLAT)
            tl = br = b.flat;
        else if (kind & b.raised)
            tl = b.raisedTl, br = b.raisedBr;
        else
            tl = b.sunkenTl, br = b.sunkenBr;
        border(p, cur, flags, sys(tl, pal), sys(br, pal));
        // The rectangle shrinks after each drawn border so the inner border lands inside the outer
        // one; with BF_ADJUST the caller's rect ends as this shrunk one.
        cur = inset(cur, flags);
    }
    if (flags & BF_ADJUST)
        r = cur;
}

void drawFocusRect(QPainter &p, const QRect &r, const QColor &color)
{
    const int l = r.left();
    const int t = r.top();
    const int rr = r.left() + r.width() - 1;
    const int b = r.top() + r.height() - 1;
    if (rr < l || b < t)
        return;
    // Every other pixel of the outline, in a checker pattern anchored at the top-left corner.
    p.save();
    p.setPen(color);
    auto dot = [&](int x, int y) {
        // Parity is measured from the top-left corner: (l,t) is lit, (l+1,t) is not, (l+1,t+1) is.
        if (((x - l) + (y - t)) % 2 == 0)
            p.drawPoint(x, y);
    };
    for (int x = l; x <= rr; ++x) {
        dot(x, t);
        dot(x, b);
    }
    // y runs strictly between t and b because the top and bottom rows were already dotted by the
    // first loop.
    for (int y = t + 1; y < b; ++y) {
        dot(l, y);
        dot(rr, y);
    }
    p.restore();
}

QString displayText(const QString &caption)
{
    QString out;
    out.reserve(caption.size());
    for (int i = 0; i < caption.size(); ++i) {
        // "&&" yields one '&' and a lone '&' is dropped, e.g. "Save && &Exit" becomes "Save &
        // Exit".
        if (caption.at(i) == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += caption.at(i);
    }
    return out;
}

QString accessKey(const QString &caption, bool *found)
{
    *found = false;
    int i = 0;
    while (i < caption.size()) {
        const int amp = caption.indexOf(QLatin1Char('&'), i);
        if (amp < 0)
            break;
        if (amp + 1 < caption.size() && caption.at(amp + 1) == QLatin1Char('&')) {
            // Both characters of the pair are skipped, so in "A&&B&C" the key found is "C".
            i = amp + 2; // a literal ampersand
            continue;
        }
        *found = true;
        // When the '&' is the last character, mid() returns an empty string, so found is true with
        // an empty key.
        return caption.mid(amp + 1, 1);
    }
    return QString();
}

static void mnemonicText(QPainter &p, int x, int y, const QString &caption, const QColor &color)
{
    const QFontMetrics fm(p.font());
    // The box is the visible text's width plus one average character and two pixels of slack, so
    // the mnemonic layout and its underline are not clipped.
    const QRect box(x, y, fm.horizontalAdvance(displayText(caption)) + fm.averageCharWidth() + 2,
                    fm.height() + 2);
    p.setPen(color);
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine,
               caption);
}

void drawCaption(QPainter &p, int x, int y, const QString &caption, const QColor &color)
{
    mnemonicText(p, x, y, caption, color);
}

void drawEmbossedCaption(QPainter &p, int x, int y, const QString &caption, const QColor &light,
                         const QColor &shadow)
{
    // The light copy is painted first, one pixel right and down, so the shadow copy painted second
    // lies on top of it.
    mnemonicText(p, x + 1, y + 1, caption, light);
    mnemonicText(p, x, y, caption, shadow);
}

QImage keyToAlpha(const QImage &image, QRgb key)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    // Alpha is ignored in the comparison. Only fully opaque pixels whose RGB matches become 0,
    // which is fully transparent.
    const QRgb k = key & 0xFFFFFFu;
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if ((line[x] & 0xFFFFFFu) == k && qAlpha(line[x]) == 255)
                line[x] = 0;
        }
    }
    return out;
}

QRegion keyRegion(const QImage &image, QRgb key)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // The key is made opaque to match RGB32 pixels, whose alpha is always 0xFF. MaskOutColor
    // clears the key pixels, so the region covers everything else.
    const QImage mask = rgb.createMaskFromColor(key | 0xFF000000u, Qt::MaskOutColor);
    return QRegion(QBitmap::fromImage(mask));
}

QPixmap loadPicture(const QString &relative, bool keyed)
{
    const QImage img = ResourceImage::load(relative);
    if (img.isNull())
        return QPixmap();
    // Keyed pictures always use magenta (255, 0, 255) as the key colour.
    return QPixmap::fromImage(keyed ? keyToAlpha(img, qRgb(255, 0, 255)) : img);
}

} // namespace ControlPaint
