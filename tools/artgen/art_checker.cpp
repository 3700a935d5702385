// The Checker's pictures: its window skin, the 24 small icons of its file list (one strip) and
// the title icons of its balloon tips. Icons are flat and two-tone on a transparent ground.
#include "ArtKit.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kGreen(0x3F, 0xB9, 0x50);
const QColor kAmber(0xE3, 0xA0, 0x08);
const QColor kRed(0xD9, 0x3F, 0x3F);

struct Cell
{
    QPainter &p;
    int x0;
    QRectF r(double x, double y, double w, double h) const { return QRectF(x0 + x, y, w, h); }
    QPointF pt(double x, double y) const { return QPointF(x0 + x, y); }
};

// A page with a folded corner and a coloured band: the ground of every file-type icon.
void page(Cell c, const QColor &band, bool lines = false)
{
    QPainterPath sheet;
    sheet.moveTo(c.pt(3, 1));
    sheet.lineTo(c.pt(10, 1));
    sheet.lineTo(c.pt(13, 4));
    sheet.lineTo(c.pt(13, 15));
    sheet.lineTo(c.pt(3, 15));
    sheet.closeSubpath();
    c.p.setPen(QPen(ArtPalette::textSecondary(), 1));
    c.p.setBrush(ArtPalette::text());
    c.p.drawPath(sheet.translated(0.5, 0.5));
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(ArtPalette::textSecondary());
    c.p.drawPolygon(QPolygonF{c.pt(10.5, 1.5), c.pt(10.5, 4.5), c.pt(13.5, 4.5)});
    c.p.setBrush(band);
    c.p.drawRect(c.r(4, 10, 9, 4));
    if (lines) {
        c.p.setBrush(ArtPalette::textSecondary());
        for (int y : {4, 6, 8})
            c.p.drawRect(c.r(5, y, 6, 1));
    }
}

void arrow(Cell c, const QColor &colour, bool up)
{
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(colour);
    c.p.drawEllipse(c.r(0.5, 0.5, 15, 15));
    c.p.setBrush(ArtPalette::text());
    QPolygonF head = up ? QPolygonF{c.pt(8, 3), c.pt(12.5, 8), c.pt(3.5, 8)}
                        : QPolygonF{c.pt(8, 13), c.pt(12.5, 8), c.pt(3.5, 8)};
    c.p.drawPolygon(head);
    c.p.drawRect(up ? c.r(6.5, 7.5, 3, 5) : c.r(6.5, 3.5, 3, 5));
}

QImage fileIcons()
{
    // blank reg bmp doc exe dll gif hlp ini jpg media notepad notes pdf rar txt writing xml zip
    // down arrow up ball lt
    QImage strip(24 * 16, 16, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor bands[19] = {
        ArtPalette::textSecondary(), QColor(0x8E, 0x6C, 0xD8), QColor(0x2F, 0xA8, 0xB8), ArtPalette::accent(),
        QColor(0x55, 0x60, 0x6E), ArtPalette::accent(), QColor(0x2F, 0xA8, 0xB8), kAmber,
        QColor(0x55, 0x60, 0x6E), QColor(0x2F, 0xA8, 0xB8), QColor(0xC0, 0x4E, 0xB0), ArtPalette::textSecondary(),
        kAmber, kRed, QColor(0x8E, 0x6C, 0xD8), ArtPalette::textSecondary(), ArtPalette::accentHover(),
        kGreen, QColor(0x8E, 0x6C, 0xD8)};
    for (int i = 0; i < 19; ++i) {
        Cell c{p, i * 16};
        if (i == 0)
            continue; // "blank"
        page(c, bands[i], i == 3 || i == 11 || i == 12 || i == 15 || i == 16);
        if (i == 5) {
            // "dll": a cog on the page.
            p.setPen(Qt::NoPen);
            p.setBrush(ArtPalette::accentPressed());
            p.drawEllipse(c.r(4.5, 3, 6, 6));
            p.setBrush(ArtPalette::text());
            p.drawEllipse(c.r(6.5, 5, 2, 2));
        }
    }
    arrow(Cell{p, 19 * 16}, ArtPalette::textSecondary(), false); // down
    arrow(Cell{p, 20 * 16}, ArtPalette::accent(), false);        // arrow: to be downloaded
    arrow(Cell{p, 21 * 16}, kGreen, true);                       // up: present
    {
        Cell c{p, 22 * 16}; // ball
        p.setPen(Qt::NoPen);
        p.setBrush(ArtPalette::accentHover());
        p.drawEllipse(c.r(2.5, 2.5, 11, 11));
    }
    {
        Cell c{p, 23 * 16}; // lt: not looked at yet
        p.setPen(QPen(ArtPalette::textSecondary(), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c.r(2, 2, 12, 12));
        p.setPen(Qt::NoPen);
        p.setBrush(ArtPalette::textSecondary());
        p.drawEllipse(c.r(6.5, 6.5, 3, 3));
    }
    p.end();
    return strip;
}

QImage tipIcon(int kind)
{
    QImage img = ArtKit::clearImage(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (kind == 2) {
        p.setBrush(kAmber);
        p.drawPolygon(QPolygonF{QPointF(8, 0.5), QPointF(15.5, 15), QPointF(0.5, 15)});
        p.setBrush(ArtPalette::bodyBottom());
        p.drawRect(QRectF(7, 5, 2, 5.5));
        p.drawRect(QRectF(7, 12, 2, 2));
    } else {
        p.setBrush(kind == 1 ? ArtPalette::accent() : kRed);
        p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
        p.setBrush(ArtPalette::text());
        if (kind == 1) {
            p.drawRect(QRectF(7, 3, 2, 2));
            p.drawRect(QRectF(7, 6.5, 2, 6.5));
        } else {
            p.setPen(QPen(ArtPalette::text(), 2.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(5, 5), QPointF(11, 11));
            p.drawLine(QPointF(11, 5), QPointF(5, 11));
        }
    }
    p.end();
    return img;
}

// The tick of a ticked list row: light on the accent, hard edges.
QImage tick()
{
    QImage img(11, 11, QImage::Format_ARGB32);
    img.fill(ArtPalette::accent());
    QPainter p(&img);
    p.setPen(QPen(ArtPalette::text(), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPolyline(QPolygonF{QPointF(2, 5.5), QPointF(4.5, 8), QPointF(9, 2.5)});
    p.end();
    return img;
}

} // namespace

ARTKIT_DRAWING(checker)
{
    // 3555 x 2880 twips; the body under the buttons, rounded corners, no title strip.
    ArtKit::save(ArtKit::windowSkin(237, 192, QString(), 0, 10), QStringLiteral("images/background-checker.bmp"));
    ArtKit::save(fileIcons(), QStringLiteral("images/checker-files.png"));
    ArtKit::save(tipIcon(1), QStringLiteral("images/tip-info.png"));
    ArtKit::save(tipIcon(2), QStringLiteral("images/tip-warning.png"));
    ArtKit::save(tipIcon(3), QStringLiteral("images/tip-error.png"));
    ArtKit::save(tick(), QStringLiteral("images/tick-11.png"));
}
