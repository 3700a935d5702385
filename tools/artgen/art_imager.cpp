// The guide page editor: its window skin, the button skins of its two bars and the pictures that
// stand on its glyph buttons.
#include "ArtKit.h"
#include "ControlArt.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Draws the guide page editor's window skin and the small pictures for its glyph buttons, and
// writes them out together with two sets of button skins. Each helper builds and returns one
// QImage, and the imager drawing calls each helper in turn and saves the result under images/. The
// skin takes its layout from the shared rectangles kPage, kScroll and kColumn. Most glyphs are
// drawn through Icon, whose painter stays open on its image from construction until done().
constexpr int kWidth = 522;
constexpr int kHeight = 320;
constexpr int kStrip = 20;
// The page covers x 24 to 503 and y 24 to 295, so the status line at y 299 falls below its frames.
const QRect kPage(24, 24, 480, 272);
const QRect kScroll(511, 24, 8, 272);
const QRect kColumn(1, 22, 18, 98);

QImage skin()
{
    QImage img = ArtKit::windowSkin(kWidth, kHeight, QString(), kStrip, 12);
    QPainter p(&img);
    // The strip a shade deeper than the accent: the caret position is written on it in small
    // white type, which needs the contrast.
    for (int y = 0; y < kStrip; ++y)
        for (int x = 0; x < kWidth; ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) != 0xFF00FF && (img.pixel(x, y) & 0xFFFFFF) != (ArtPalette::border().rgb() & 0xFFFFFF))
                img.setPixel(x, y, (y < kStrip / 2 ? ArtPalette::accentPressed() : ArtPalette::accentPressed().darker(108)).rgb());
    // A frame round the page and a groove for the scroll bar.
    p.setPen(ArtPalette::border());
    // The outer border line lies one pixel outside the darker inner line, which in turn lies one
    // pixel outside the page.
    p.drawRect(kPage.adjusted(-2, -2, 1, 1));
    p.setPen(ArtPalette::bodyBottom().darker(140));
    p.drawRect(kPage.adjusted(-1, -1, 0, 0));
    // The page is filled after its frames, so its panel colour ends exactly at the page edge and
    // the frame lines stay outside it.
    p.fillRect(kPage, ArtPalette::panel());
    p.fillRect(kScroll, ArtPalette::panel());
    p.setPen(ArtPalette::border());
    // The groove gets a single border line, drawn one pixel outside the filled scroll area.
    p.drawRect(kScroll.adjusted(-1, -1, 0, 0));
    // The tool column's panel.
    ArtKit::panel(p, kColumn.x(), kColumn.y(), kColumn.width(), kColumn.height());
    // A line above the status row.
    p.setPen(ArtPalette::border());
    // The line stops 14 px short of each side of the window.
    p.drawLine(14, 299, kWidth - 14, 299);
    return img;
}

// 12 x 12 pictures on a transparent ground, drawn for the 14 x 14 buttons.
struct Icon
{
    // The image is filled transparent before the painter begins, so anti-aliased edges blend into
    // clear pixels.
    QImage image{12, 12, QImage::Format_ARGB32};
    QPainter p;
    Icon()
    {
        image.fill(Qt::transparent);
        p.begin(&image);
        p.setRenderHint(QPainter::Antialiasing);
    }
    // Call done() before the image is used: it ends the painter so all painting has been applied
    // to the returned image.
    QImage done()
    {
        p.end();
        return image;
    }
};

// The light ink shared by every glyph.
const QColor kInk(0xE8, 0xEE, 0xF5);

QImage alignment(int kind)
{
    // The alignment glyph sets whole pixels directly on the image and never uses a painter.
    QImage img = ArtKit::clearImage(12, 12);
    const int lengths[] = {10, 6, 10, 6, 10};
    for (int row = 0; row < 5; ++row) {
        const int len = lengths[row];
        // Kind 0 starts each row at x 1, kind 1 centres it and any other kind ends it at x 10. For
        // a 6 px row that gives x 1, 3 or 5. A 10 px row starts at 1 in every kind, so only the
        // short rows show the alignment.
        const int x0 = kind == 0 ? 1 : kind == 1 ? (12 - len) / 2 : 11 - len;
        for (int x = x0; x < x0 + len; ++x)
            img.setPixel(x, 2 + row * 2, kInk.rgba());
    }
    return img;
}

QImage fontSize(bool up)
{
    Icon i;
    QFont f = ArtKit::captionFont(1, true);
    f.setPixelSize(10);
    i.p.setFont(f);
    i.p.setPen(kInk);
    // The letter is squeezed into the left 8 px, which leaves x 6 to 12 for the triangle.
    i.p.drawText(QRectF(-1, 1, 8, 11), Qt::AlignCenter, QStringLiteral("A"));
    QPainterPath tri;
    // Up puts the apex at y 2 over a base at y 6. Down keeps the base at y 6 and puts the apex at
    // y 10.
    if (up) {
        tri.moveTo(9, 2);
        tri.lineTo(12, 6);
        tri.lineTo(6, 6);
    } else {
        tri.moveTo(6, 6);
        tri.lineTo(12, 6);
        tri.lineTo(9, 10);
    }
    tri.closeSubpath();
    i.p.fillPath(tri, ArtPalette::accentHover());
    return i.done();
}

// The letters of the bold, italic and underline buttons.
QImage letter(QChar c, bool italic, bool underline)
{
    Icon i;
    QFont f = ArtKit::captionFont(1, true);
    f.setPixelSize(10);
    f.setItalic(italic);
    i.p.setFont(f);
    i.p.setPen(kInk);
    i.p.drawText(QRectF(0, -1, 12, 12), Qt::AlignCenter, QString(c));
    if (underline)
        i.p.fillRect(QRectF(3, 10.5, 6, 1), kInk);
    return i.done();
}

// The letter of the font-colour buttons; the button draws the colour under it.
QImage fontColour()
{
    Icon i;
    QFont f = ArtKit::captionFont(1, true);
    f.setPixelSize(9);
    i.p.setFont(f);
    i.p.setPen(kInk);
    // The letter is smaller and raised 2 px, which keeps the bottom rows free.
    i.p.drawText(QRectF(0, -2, 12, 11), Qt::AlignCenter, QStringLiteral("A"));
    return i.done();
}

QImage padlock(bool locked)
{
    Icon i;
    const QColor c = locked ? QColor(0xF0, 0x5A, 0x5A) : QColor(0x5C, 0xE0, 0x7A);
    QPen pen(c, 1.6);
    i.p.setPen(pen);
    i.p.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    if (locked) {
        shackle.moveTo(3.5, 6);
        shackle.lineTo(3.5, 4);
        // The arc starts at the left leg's top (3.5, 4) and sweeps over the top to (8.5, 4).
        shackle.arcTo(QRectF(3.5, 1, 5, 6), 180, -180);
        shackle.lineTo(8.5, 6);
    } else {
        shackle.moveTo(3.5, 6);
        shackle.lineTo(3.5, 4);
        shackle.arcTo(QRectF(3.5, 1, 5, 6), 180, -180);
        // Open: the right leg stops short and the whole shackle shifts 2.5 px left, lifting it off
        // the body.
        shackle.lineTo(8.5, 4.5);
        shackle.translate(-2.5, -0.5);
    }
    i.p.drawPath(shackle);
    i.p.setPen(Qt::NoPen);
    i.p.setBrush(c);
    // The body is drawn after the shackle, so it covers the ends of the legs; a keyhole in the
    // body-bottom colour follows.
    i.p.drawRoundedRect(QRectF(2, 6, 8, 5.5), 1, 1);
    i.p.setBrush(ArtPalette::bodyBottom());
    i.p.drawRect(QRectF(5.5, 7.5, 1, 2.5));
    return i.done();
}

QImage backColour()
{
    Icon i;
    const QColor quads[] = {QColor(0xF0, 0x5A, 0x5A), QColor(0x5C, 0xE0, 0x7A), QColor(0x4A, 0x93, 0xEA),
                            QColor(0xF2, 0xC9, 0x4C)};
    i.p.setPen(Qt::NoPen);
    for (int q = 0; q < 4; ++q) {
        i.p.setBrush(quads[q]);
        // q % 2 picks the column and q / 2 the row, so the four 5 px squares tile x and y from 1
        // to 10.
        i.p.drawRect(QRectF(1 + (q % 2) * 5, 1 + (q / 2) * 5, 5, 5));
    }
    i.p.setPen(QPen(kInk, 1));
    i.p.setBrush(Qt::NoBrush);
    // The half-pixel offset keeps the 1 px outline crisp on pixels 0 and 11.
    i.p.drawRect(QRectF(0.5, 0.5, 11, 11));
    return i.done();
}

// A page with a picture placed on it: small in the top-right corner, or tall down the right.
QImage overlay(int kind)
{
    Icon i;
    i.p.setPen(QPen(kInk, 1));
    i.p.setBrush(Qt::NoBrush);
    i.p.drawRect(QRectF(0.5, 1.5, 11, 9));
    i.p.setPen(Qt::NoPen);
    i.p.setBrush(ArtPalette::accentHover());
    if (kind == 0) {
        i.p.drawRect(QRectF(6, 2, 5, 4));
    } else if (kind == 1) {
        i.p.drawRect(QRectF(7, 2, 4, 8));
    } else {
        // A landscape: the guide's section pictures.
        i.p.setBrush(QColor(0x5C, 0xE0, 0x7A));
        QPainterPath hills;
        hills.moveTo(1, 10);
        hills.lineTo(4.5, 5.5);
        hills.lineTo(7, 8);
        hills.lineTo(8.5, 6.5);
        hills.lineTo(11, 10);
        hills.closeSubpath();
        i.p.drawPath(hills);
        i.p.setBrush(QColor(0xF2, 0xC9, 0x4C));
        i.p.drawEllipse(QPointF(8.5, 4), 1.3, 1.3);
    }
    return i.done();
}

QImage refresh()
{
    Icon i;
    i.p.setPen(QPen(kInk, 1.5));
    i.p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree: the arc runs from 60° through 330° and leaves a
    // gap at the upper right.
    i.p.drawArc(QRectF(2, 2, 8, 8), 60 * 16, 270 * 16);
    i.p.setPen(Qt::NoPen);
    i.p.setBrush(kInk);
    QPainterPath head;
    // The head covers the arc's start at 60° and points right.
    head.moveTo(7, 0.5);
    head.lineTo(10.5, 2.8);
    head.lineTo(7, 5);
    head.closeSubpath();
    i.p.drawPath(head);
    return i.done();
}

} // namespace

ARTKIT_DRAWING(imager)
{
    ArtKit::save(skin(), QStringLiteral("images/background-gdiplus.bmp"));
    // One button skin set is saved for each bar size, named button-40x14 and button-14x14.
    for (const QSize s : {QSize(40, 14), QSize(14, 14)})
        ControlArt::saveButtonSkins(QStringLiteral("button-%1x%2").arg(s.width()).arg(s.height()), s);
    ArtKit::save(alignment(0), QStringLiteral("images/gdi-align-left.png"));
    ArtKit::save(alignment(1), QStringLiteral("images/gdi-align-center.png"));
    ArtKit::save(alignment(2), QStringLiteral("images/gdi-align-right.png"));
    ArtKit::save(fontSize(true), QStringLiteral("images/gdi-size-up.png"));
    ArtKit::save(fontSize(false), QStringLiteral("images/gdi-size-down.png"));
    ArtKit::save(letter(QLatin1Char('B'), false, false), QStringLiteral("images/gdi-bold.png"));
    ArtKit::save(letter(QLatin1Char('I'), true, false), QStringLiteral("images/gdi-italic.png"));
    ArtKit::save(letter(QLatin1Char('U'), false, true), QStringLiteral("images/gdi-underline.png"));
    ArtKit::save(fontColour(), QStringLiteral("images/gdi-fontcolor.png"));
    ArtKit::save(padlock(true), QStringLiteral("images/gdi-locked.png"));
    ArtKit::save(padlock(false), QStringLiteral("images/gdi-unlocked.png"));
    ArtKit::save(backColour(), QStringLiteral("images/gdi-backcolor.png"));
    ArtKit::save(overlay(0), QStringLiteral("images/gdi-image-small.png"));
    ArtKit::save(overlay(1), QStringLiteral("images/gdi-image-large.png"));
    ArtKit::save(overlay(2), QStringLiteral("images/gdi-images.png"));
    ArtKit::save(refresh(), QStringLiteral("images/gdi-refresh.png"));
}
