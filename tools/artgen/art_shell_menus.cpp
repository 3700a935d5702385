// The tray menu's 13 x 13 bitmaps (menus/), the favourites editor's skin and its two row icons.
// Menu bitmaps stand on the magenta key, which the menu form turns transparent, so they are
// drawn with hard edges: light outlines and the accent colours on the program's dark menus.
#include "ArtKit.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <cmath>

namespace {

const QRgb kKey = qRgb(255, 0, 255);

QColor ink() { return ArtPalette::textSecondary(); }     // outlines
QColor shade() { return ArtPalette::bodyBottom(); }      // dark details on light parts
QColor light() { return ArtPalette::text(); }            // paper, highlights
QColor blue() { return ArtPalette::accent(); }
QColor blueDark() { return ArtPalette::accentPressed(); }
QColor gold() { return QColor(0xF2, 0xB8, 0x2E); }       // the favourites star
QColor green() { return QColor(0x3C, 0xB3, 0x71); }      // connect, check mark
QColor red() { return QColor(0xD6, 0x45, 0x45); }        // exit

// A 13 x 13 picture on the key, painted without anti-aliasing.
struct Glyph
{
    QImage image{13, 13, QImage::Format_RGB32};
    QPainter p;
    Glyph()
    {
        image.fill(kKey);
        p.begin(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
    }
    void px(int x, int y, const QColor &c) { image.setPixel(x, y, c.rgb()); }
    void fill(int x, int y, int w, int h, const QColor &c) { p.fillRect(QRect(x, y, w, h), c); }
    // A rectangle with a one-pixel outline.
    void box(int x, int y, int w, int h, const QColor &face, const QColor &line)
    {
        fill(x, y, w, h, line);
        fill(x + 1, y + 1, w - 2, h - 2, face);
    }
    void line(int x1, int y1, int x2, int y2, const QColor &c)
    {
        p.setPen(c);
        p.drawLine(x1, y1, x2, y2);
    }
    void polygon(const QPolygon &poly, const QColor &face, const QColor &outline)
    {
        p.setPen(outline);
        p.setBrush(face);
        p.drawPolygon(poly);
    }
    void save(const char *file)
    {
        p.end();
        ArtKit::save(image, QStringLiteral("menus/") + QLatin1String(file));
    }
};

void docs()
{
    // A page with a folded corner and text lines.
    Glyph g;
    g.polygon(QPolygon({{2, 0}, {8, 0}, {11, 3}, {11, 12}, {2, 12}}), light(), ink());
    g.line(8, 0, 8, 3, ink());
    g.line(8, 3, 11, 3, ink());
    for (int y : {5, 7, 9})
        g.line(4, y, 9, y, blue());
    g.save("docs.bmp");
}

void tools()
{
    // A spanner lying corner to corner: an open jaw at the top right, the handle down-left.
    Glyph g;
    for (int i = 0; i < 8; ++i)
        g.fill(1 + i, 10 - i, 2, 2, ink());
    for (int i = 0; i < 7; ++i)
        g.px(2 + i, 10 - i, blue());
    g.p.setPen(Qt::NoPen);
    g.p.setBrush(ink());
    g.p.drawEllipse(QRect(6, 0, 7, 7));
    g.fill(7, 1, 5, 5, blue());
    g.fill(9, 0, 4, 4, QColor(kKey));
    g.fill(8, 0, 1, 2, ink());
    g.fill(12, 4, 1, 1, ink());
    g.save("tools.bmp");
}

void search()
{
    // A magnifier: lens ring and handle.
    Glyph g;
    g.p.setPen(QPen(ink(), 1));
    g.p.setBrush(light());
    g.p.drawEllipse(QRect(1, 1, 7, 7));
    g.fill(3, 3, 2, 1, blue());
    g.fill(3, 4, 1, 1, blue());
    for (int i = 0; i < 4; ++i)
        g.fill(7 + i, 7 + i, 2, 2, ink());
    g.save("search.bmp");
}

void records(bool open)
{
    Glyph g;
    if (!open) {
        // A closed book: cover, spine and page edge.
        g.box(2, 1, 9, 11, blue(), ink());
        g.fill(3, 2, 1, 9, blueDark());
        g.fill(5, 4, 4, 1, light());
        g.fill(5, 6, 3, 1, light());
        g.fill(10, 2, 1, 9, light());
        g.save("records.bmp");
        return;
    }
    // An open book: two pages on a blue cover, lines on both.
    g.fill(0, 3, 13, 8, ink());
    g.fill(1, 2, 5, 8, light());
    g.fill(7, 2, 5, 8, light());
    g.line(6, 2, 6, 10, blueDark());
    g.fill(0, 10, 13, 2, blue());
    g.line(0, 11, 12, 11, ink());
    for (int y : {4, 6, 8}) {
        g.line(2, y, 4, y, blue());
        g.line(8, y, 10, y, blue());
    }
    g.save("open_records.bmp");
}

void explorer()
{
    // A folder with its tab.
    Glyph g;
    g.fill(1, 2, 5, 2, ink());
    g.fill(2, 3, 3, 1, gold());
    g.box(0, 4, 13, 8, blue(), ink());
    g.fill(1, 5, 11, 1, QColor(0x4A, 0x93, 0xEA));
    g.save("explorer.bmp");
}

void usb()
{
    // The USB trident.
    Glyph g;
    g.polygon(QPolygon({{6, 0}, {8, 2}, {4, 2}}), ink(), ink());
    g.fill(6, 2, 1, 9, ink());
    g.fill(5, 10, 3, 3, ink());
    g.line(6, 8, 2, 5, ink());
    g.fill(1, 3, 3, 3, blue());
    g.line(6, 6, 10, 4, ink());
    g.fill(9, 2, 3, 3, ink());
    g.fill(10, 3, 1, 1, light());
    g.save("usb.bmp");
}

void favorite()
{
    // A five-pointed star.
    Glyph g;
    g.polygon(QPolygon({{6, 0}, {8, 4}, {12, 4}, {9, 7}, {10, 12}, {6, 9}, {2, 12}, {3, 7}, {0, 4}, {4, 4}}),
              gold(), ink());
    g.save("favorite.bmp");
}

void checkBox(bool ticked)
{
    Glyph g;
    g.box(0, 0, 13, 13, light(), ink());
    if (ticked) {
        // A heavy tick, two pixels thick.
        const QPoint tick[] = {{3, 6}, {4, 7}, {5, 8}, {6, 7}, {7, 6}, {8, 5}, {9, 4}};
        for (const QPoint &pt : tick) {
            g.px(pt.x(), pt.y(), green());
            g.px(pt.x(), pt.y() + 1, green());
        }
        g.save("check.bmp");
        return;
    }
    g.save("un-check.bmp");
}

void select()
{
    // A folder with a pointer arrow: pick a folder.
    Glyph g;
    g.fill(0, 3, 4, 2, ink());
    g.box(0, 4, 10, 7, blue(), ink());
    g.polygon(QPolygon({{6, 5}, {12, 9}, {9, 9}, {11, 12}, {10, 12}, {8, 10}, {6, 11}}), light(), shade());
    g.save("select.bmp");
}

void connect()
{
    // A plug: two pins and a body with a lead, in the green of a running server.
    Glyph g;
    g.fill(3, 0, 2, 3, ink());
    g.fill(8, 0, 2, 3, ink());
    g.box(1, 3, 11, 6, green(), ink());
    g.fill(2, 4, 9, 1, QColor(0x7A, 0xD6, 0x9E));
    g.fill(5, 9, 3, 2, ink());
    g.fill(6, 11, 1, 2, ink());
    g.save("connect.bmp");
}

void exitMark()
{
    // A red disc with a light cross, two pixels thick.
    Glyph g;
    g.p.setPen(Qt::NoPen);
    g.p.setBrush(red());
    g.p.drawEllipse(QRect(0, 0, 13, 13));
    for (int i = 0; i < 6; ++i) {
        g.px(3 + i, 3 + i, light());
        g.px(4 + i, 3 + i, light());
        g.px(9 - i, 3 + i, light());
        g.px(8 - i, 3 + i, light());
    }
    g.save("x1.bmp");
}

// The favourites editor's row icons, 16 px on a transparent ground.
QImage rowIcon(bool link)
{
    QImage img = ArtKit::clearImage(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (!link) {
        // A folder.
        p.setPen(Qt::NoPen);
        p.setBrush(gold().darker(115));
        p.drawRoundedRect(QRectF(1, 2.5, 6.5, 3), 1, 1);
        p.setBrush(gold());
        p.drawRoundedRect(QRectF(1, 4, 14, 10), 1.5, 1.5);
        p.setBrush(QColor(0xF7, 0xCF, 0x6A));
        p.drawRect(QRectF(2, 5, 12, 1.5));
    } else {
        // Two chain links.
        QPen pen(ArtPalette::accentHover(), 2, Qt::SolidLine, Qt::RoundCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.translate(8, 8);
        p.rotate(-45);
        p.drawRoundedRect(QRectF(-7, -2.5, 8, 5), 2.5, 2.5);
        p.drawRoundedRect(QRectF(-1, -2.5, 8, 5), 2.5, 2.5);
    }
    p.end();
    return img;
}

QImage favoritesSkin()
{
    // 392 x 152 px: the body, a framed bed behind the list, a star over the button column.
    const int w = 392, h = 152;
    QImage img = ArtKit::windowSkin(w, h);
    ArtKit::panel(img, 74, 6, 312, 140);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        // The button column sits on a slightly lighter strip with the accent along its edge.
        p.fillRect(QRect(12, 12, 54, 128), QColor(0x22, 0x2E, 0x3B));
        p.fillRect(QRect(12, 12, 2, 128), ArtPalette::accent());
        // A small star above the buttons, in the favourites' gold.
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            const double r = (i % 2 == 0) ? 5.0 : 2.2;
            const double a = -M_PI / 2 + i * M_PI / 5;
            star << QPointF(39 + r * std::cos(a), 8.5 + r * std::sin(a));
        }
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(gold());
        p.drawPolygon(star);
    }
    return img;
}

} // namespace

ARTKIT_DRAWING(shell_menus)
{
    docs();
    tools();
    search();
    records(false);
    records(true);
    explorer();
    usb();
    favorite();
    checkBox(true);
    checkBox(false);
    select();
    connect();
    exitMark();

    ArtKit::save(rowIcon(false), QStringLiteral("icons/fav-folder-16.png"));
    ArtKit::save(rowIcon(true), QStringLiteral("icons/fav-link-16.png"));
    ArtKit::save(favoritesSkin(), QStringLiteral("images/background-favorites.bmp"));
}
