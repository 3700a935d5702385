// The guide pages' section backgrounds: 480 x 272 pictures (the PSP's screen) under the page
// text. A light page keeps dark text readable; a band down the left edge, under the text's left
// margin, carries the section's name and colour; the section's emblem stands faintly in the
// bottom-right corner.
#include "ArtKit.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>

namespace {

// These are the page's pixel size. The emblem's rect and the rotated title's rect are derived from
// them.
constexpr int kWidth = 480;
constexpr int kHeight = 272;
// The band covers columns 0 to 15. The lighter edge line is column 16, and the top rule starts at
// column 17.
constexpr int kBand = 16;

using Emblem = std::function<void(QPainter &, const QRectF &)>;

// file is joined to "images/" when saving. title is upper-cased onto the band. emblem is called
// with the page's faint pen and a 130 × 130 rect.
struct Section
{
    const char *file;
    const char *title;
    QColor hue;
    Emblem emblem;
};

// Round caps and joins keep strokes ending softly. The default width of 6 is overridden to 7 for
// emblems.
QPen line(const QColor &c, double w = 6)
{
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void book(QPainter &p, const QRectF &r)
{
    const QPointF c = r.center();
    const double w = r.width() * 0.45, h = r.height() * 0.55;
    QPainterPath left, right;
    left.moveTo(c.x(), c.y() - h / 2 + 8);
    left.cubicTo(c.x() - w * 0.4, c.y() - h / 2 - 6, c.x() - w * 0.8, c.y() - h / 2, c.x() - w, c.y() - h / 2 + 4);
    left.lineTo(c.x() - w, c.y() + h / 2);
    left.cubicTo(c.x() - w * 0.8, c.y() + h / 2 - 4, c.x() - w * 0.4, c.y() + h / 2 - 10, c.x(), c.y() + h / 2 + 4);
    left.closeSubpath();
    // The transform maps x to 2·cx − x, so the right page is the left one mirrored about the
    // centre line.
    right = QTransform().translate(2 * c.x(), 0).scale(-1, 1).map(left);
    p.drawPath(left);
    p.drawPath(right);
    // Three lines per page, at 1/5, 2/5 and 3/5 of the page height below the top, each slanting 4
    // px down toward the spine.
    for (int i = 1; i <= 3; ++i) {
        const double y = c.y() - h / 2 + 8 + i * h / 5;
        p.drawLine(QPointF(c.x() - w * 0.8, y), QPointF(c.x() - w * 0.2, y + 4));
        p.drawLine(QPointF(c.x() + w * 0.2, y + 4), QPointF(c.x() + w * 0.8, y));
    }
}

void pad(QPainter &p, const QRectF &r)
{
    const QPointF c = r.center();
    // s is a tenth of the rect width. For the 130 px rect that is 13, so each cross arm is 39 × 13
    // and the face buttons sit 1.9 · 13 ≈ 24.7 from their centre.
    const double s = r.width() * 0.1;
    // The cross on the left, four face buttons on the right: a circle, a cross, a square, a triangle.
    const QPointF d(c.x() - r.width() * 0.27, c.y());
    QPainterPath cross;
    cross.addRect(QRectF(d.x() - s / 2, d.y() - s * 1.5, s, s * 3));
    cross.addRect(QRectF(d.x() - s * 1.5, d.y() - s / 2, s * 3, s));
    // simplified() merges the two bars into one outline, so the stroke does not draw the inner
    // edges where they overlap.
    p.drawPath(cross.simplified());
    const QPointF b(c.x() + r.width() * 0.27, c.y());
    const double o = s * 1.9, k = s * 0.55;
    p.drawEllipse(QPointF(b.x() + o, b.y()), k, k);
    p.drawLine(QPointF(b.x() - k, b.y() + o - k), QPointF(b.x() + k, b.y() + o + k));
    p.drawLine(QPointF(b.x() + k, b.y() + o - k), QPointF(b.x() - k, b.y() + o + k));
    p.drawRect(QRectF(b.x() - o - k, b.y() - k, 2 * k, 2 * k));
    const QPointF tri[] = {{b.x(), b.y() - o - k}, {b.x() + k, b.y() - o + k}, {b.x() - k, b.y() - o + k}};
    p.drawPolygon(tri, 3);
}

void person(QPainter &p, const QRectF &r)
{
    const QPointF c = r.center();
    const double h = r.height();
    p.drawEllipse(QPointF(c.x(), c.y() - h * 0.18), h * 0.14, h * 0.14);
    QPainterPath body;
    body.moveTo(c.x() - h * 0.3, c.y() + h * 0.35);
    // The shoulders are one cubic with both control points at the same height. The open path gets
    // no closing stroke along the bottom.
    body.cubicTo(c.x() - h * 0.3, c.y() - h * 0.02, c.x() + h * 0.3, c.y() - h * 0.02, c.x() + h * 0.3, c.y() + h * 0.35);
    p.drawPath(body);
}

void key(QPainter &p, const QRectF &r)
{
    const QPointF c = r.center();
    const double s = r.width();
    // The ring is on the left, the shaft runs from its edge to the right, and two short teeth hang
    // below it.
    p.drawEllipse(QPointF(c.x() - s * 0.22, c.y()), s * 0.15, s * 0.15);
    p.drawLine(QPointF(c.x() - s * 0.07, c.y()), QPointF(c.x() + s * 0.32, c.y()));
    p.drawLine(QPointF(c.x() + s * 0.20, c.y()), QPointF(c.x() + s * 0.20, c.y() + s * 0.1));
    p.drawLine(QPointF(c.x() + s * 0.30, c.y()), QPointF(c.x() + s * 0.30, c.y() + s * 0.13));
}

void path(QPainter &p, const QRectF &r)
{
    QPainterPath trail;
    trail.moveTo(r.left() + r.width() * 0.1, r.bottom() - r.height() * 0.1);
    trail.cubicTo(r.left() + r.width() * 0.7, r.bottom() - r.height() * 0.2, r.left() + r.width() * 0.1,
                  r.top() + r.height() * 0.45, r.left() + r.width() * 0.62, r.top() + r.height() * 0.32);
    QPen dashed = p.pen();
    // A dash pattern is measured in pen widths, so with the width-7 emblem pen this is dashes of
    // 8.4 px and gaps of 11.2 px. save/restore returns the solid pen for the flag.
    dashed.setDashPattern({1.2, 1.6});
    p.save();
    p.setPen(dashed);
    p.drawPath(trail);
    p.restore();
    // The flag at the end.
    const QPointF f(r.left() + r.width() * 0.66, r.top() + r.height() * 0.34);
    p.drawLine(f, f - QPointF(0, r.height() * 0.3));
    const QPointF flag[] = {f - QPointF(0, r.height() * 0.3), f - QPointF(-r.width() * 0.2, r.height() * 0.23),
                            f - QPointF(0, r.height() * 0.16)};
    p.drawPolygon(flag, 3);
}

void compass(QPainter &p, const QRectF &r)
{
    const QPointF c = r.center();
    const double rad = r.width() * 0.36;
    p.drawEllipse(c, rad, rad);
    const QPointF needle[] = {{c.x(), c.y() - rad * 0.8}, {c.x() + rad * 0.2, c.y()}, {c.x(), c.y() + rad * 0.8},
                              {c.x() - rad * 0.2, c.y()}};
    p.drawPolygon(needle, 4);
}

void books(QPainter &p, const QRectF &r)
{
    // Four spines of 0.14 width with gaps of 0.03 take 0.65 of the width, from 0.18 to 0.83. For
    // 130 px that is about x 23 to 108 from the rect's left.
    const double w = r.width() * 0.14, base = r.bottom() - r.height() * 0.15;
    const double heights[] = {0.62, 0.52, 0.7, 0.58};
    double x = r.left() + r.width() * 0.18;
    for (double hgt : heights) {
        p.drawRect(QRectF(x, base - r.height() * hgt, w, r.height() * hgt));
        p.drawLine(QPointF(x + w * 0.25, base - r.height() * hgt * 0.8), QPointF(x + w * 0.75, base - r.height() * hgt * 0.8));
        x += w + r.width() * 0.03;
    }
    p.drawLine(QPointF(r.left() + r.width() * 0.1, base), QPointF(r.right() - r.width() * 0.1, base));
}

void hourglass(QPainter &p, const QRectF &r)
{
    const QPointF c = r.center();
    const double w = r.width() * 0.26, h = r.height() * 0.36;
    // The top and bottom bars reach 6 px past the glass on each side.
    p.drawLine(QPointF(c.x() - w - 6, c.y() - h), QPointF(c.x() + w + 6, c.y() - h));
    p.drawLine(QPointF(c.x() - w - 6, c.y() + h), QPointF(c.x() + w + 6, c.y() + h));
    QPainterPath glass;
    glass.moveTo(c.x() - w, c.y() - h);
    glass.lineTo(c.x() + w, c.y() - h);
    glass.lineTo(c.x() + w * 0.12, c.y());
    glass.lineTo(c.x() + w, c.y() + h);
    glass.lineTo(c.x() - w, c.y() + h);
    glass.lineTo(c.x() - w * 0.12, c.y());
    glass.closeSubpath();
    p.drawPath(glass);
}

// The page: light, a faint ruled feel, the band with the name, the emblem.
QImage sectionPage(const Section &s)
{
    // The order matters: background first, then the faint emblem, then the band, its title and the
    // rule painted over it.
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient body(0, 0, 0, kHeight);
    body.setColorAt(0, QColor(0xF4, 0xF7, 0xFA));
    body.setColorAt(1, QColor(0xE2, 0xE9, 0xF0));
    p.fillRect(img.rect(), body);

    // The emblem, faint, in the bottom-right corner.
    QColor faint = s.hue;
    // An alpha of 38 out of 255 leaves the emblem at about 15 % strength over the light page.
    faint.setAlpha(38);
    p.setPen(line(faint, 7));
    p.setBrush(Qt::NoBrush);
    // The rect spans x 330 to 460 and y 132 to 262, leaving 20 px to the right edge and 10 px to
    // the bottom.
    s.emblem(p, QRectF(kWidth - 150, kHeight - 140, 130, 130));

    // The band: the section's colour, a lighter edge, the name running up.
    QLinearGradient band(0, 0, kBand, 0);
    band.setColorAt(0, s.hue.darker(135));
    band.setColorAt(1, s.hue.darker(110));
    p.setPen(Qt::NoPen);
    p.fillRect(QRect(0, 0, kBand, kHeight), band);
    p.fillRect(QRect(kBand, 0, 1, kHeight), s.hue.lighter(140));
    p.save();
    // After translating to the bottom-left corner and rotating −90°, x runs up the band and y runs
    // across it. The text rect therefore spans 10 to 262 along the band and the full 16 px across.
    p.translate(0, kHeight);
    p.rotate(-90);
    QFont f = ArtKit::captionFont(7.5, true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    p.setFont(f);
    p.setPen(QColor(0xFF, 0xFF, 0xFF));
    p.drawText(QRect(10, 0, kHeight - 20, kBand), Qt::AlignVCenter | Qt::AlignLeft,
               QString::fromLatin1(s.title).toUpper());
    p.restore();

    // A thin rule across the top in the section's colour.
    p.fillRect(QRect(kBand + 1, 0, kWidth - kBand - 1, 2), s.hue);
    return img;
}

} // namespace

// Each entry yields one page under images/ with the file name given.
ARTKIT_DRAWING(guide_sections)
{
    const Section sections[] = {
        {"introduction.bmp", "Introduction", QColor(0x2F, 0x7B, 0xD8), book},
        {"controls.bmp", "Controls", QColor(0x1E, 0x8C, 0x8C), pad},
        {"characters.bmp", "Characters", QColor(0x7A, 0x4F, 0xC2), person},
        {"cheats.bmp", "Cheats", QColor(0xC0, 0x7A, 0x12), key},
        {"walkthrough.bmp", "Walkthrough", QColor(0x2E, 0x8B, 0x4A), path},
        {"sidequests.bmp", "Side Quests", QColor(0xC8, 0x55, 0x2A), compass},
        {"encyclopaedia.bmp", "Encyclopaedia", QColor(0x3E, 0x5C, 0x8A), books},
        {"hystory.bmp", "History", QColor(0x8A, 0x5A, 0x3C), hourglass},
    };
    for (const Section &s : sections)
        ArtKit::save(sectionPage(s), QStringLiteral("images/") + QLatin1String(s.file));
}
