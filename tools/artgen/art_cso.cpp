// The compressor window: its skins for the single and the multi layout, the two layout buttons,
// the row icons of its folder list and the pictures of its menus.
#include "ArtKit.h"
#include "ControlArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Only the low 24 bits are compared in isKey, so a pixel's alpha byte never affects whether it
// counts as key.
const QRgb kKey = qRgb(255, 0, 255);

// Window size in pixels (3555 or 8595 by 3225 twips), title strip and the panel under the frames.
constexpr int kSingleWidth = 237;
// The multi layout keeps the single layout's left part unchanged and adds the list side from x 237
// to the right edge at 572.
constexpr int kMultiWidth = 573;
constexpr int kHeight = 215;
constexpr int kStrip = 20;
constexpr int kRadius = 12;
// statusTop works out to 24 + 164 = 188, and the line under it runs from x 9 to x 227, six pixels
// inside the panel's columns 3 to 233.
const QRect kPanel(3, 24, 231, 188);   // Frame1 / Frame3
// The frame is drawn with adjusted(-1, -1, 0, 0), and QPainter::drawRect draws a 1 px outline one
// pixel wider and taller than the rect. The lines therefore fall on columns 239 and 571 and rows 1
// and 213, just inside the outer rim at column 572 and row 214.
const QRect kList(240, 2, 331, 211);   // lstView_CSO

// Coordinates outside the image count as key, so pixels on the picture's own border always get the
// rim.
bool isKey(const QImage &img, int x, int y)
{
    return x < 0 || y < 0 || x >= img.width() || y >= img.height() || (img.pixel(x, y) & 0xFFFFFF) == (kKey & 0xFFFFFF);
}

// The 1 px rim along every edge of the shape.
void rim(QImage &img)
{
    // The tests read a snapshot, so pixels recoloured earlier in the loop do not change what later
    // pixels see as the shape's edge.
    const QImage src = img.copy();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (!isKey(src, x, y) && (isKey(src, x - 1, y) || isKey(src, x + 1, y) || isKey(src, x, y - 1) || isKey(src, x, y + 1)))
                img.setPixel(x, y, ArtPalette::border().rgb());
}

// The gradient is anchored at y 0 to kHeight rather than to r. The colour at a row then depends
// only on the row, whatever part of the window r covers.
void bodyGradient(QPainter &p, const QRect &r)
{
    QLinearGradient g(0, 0, 0, kHeight);
    g.setColorAt(0, ArtPalette::body());
    g.setColorAt(1, ArtPalette::bodyBottom());
    p.fillRect(r, g);
}

// The left part both layouts share: strip, a groove under it, the panel behind the frames with a
// line above the status row.
void drawControlSide(QImage &img)
{
    // This paints onto an existing skin and never touches x 237 or beyond, so it can run before or
    // after the list side is repainted.
    QPainter p(&img);
    ArtKit::panel(p, kPanel.x(), kPanel.y(), kPanel.width(), kPanel.height());
    p.setPen(ArtPalette::border());
    const int statusTop = kPanel.y() + 164;
    p.drawLine(kPanel.x() + 6, statusTop, kPanel.right() - 6, statusTop);
}

// Corners and rim here come only from windowSkin, unlike multiSkin, which redoes them.
QImage singleSkin()
{
    QImage img = ArtKit::windowSkin(kSingleWidth, kHeight, QString(), kStrip, kRadius);
    drawControlSide(img);
    return img;
}

QImage multiSkin()
{
    // The gradient fill below covers the right-hand corners and rim that windowSkin made. That is
    // why cutCorners and rim run again at the end; without them the right corners would stay
    // square and unrimmed.
    QImage img = ArtKit::windowSkin(kMultiWidth, kHeight, QString(), kStrip, kRadius);
    {
        QPainter p(&img);
        // The strip ends above the list side; the list sits in a frame of its own.
        bodyGradient(p, QRect(kSingleWidth, 0, kMultiWidth - kSingleWidth, kHeight));
        // A 1 px accent line at x 236, from the top down to the strip's height, marks where the
        // strip ends.
        p.setPen(ArtPalette::accentPressed());
        p.drawLine(kSingleWidth - 1, 0, kSingleWidth - 1, kStrip);
        p.setPen(ArtPalette::border());
        p.drawRect(kList.adjusted(-1, -1, 0, 0));
    }
    drawControlSide(img);
    ArtKit::cutCorners(img, kRadius);
    rim(img);
    return img;
}

// The layout buttons: a small chevron pointing where the window goes.
QImage chevronButton(ControlArt::ButtonState state, bool widen)
{
    // The chevron is drawn over a 6 × 12 button, rows 3 to 8. With widen the columns are
    // 2,3,4,4,3,2, so the tip is at column 4 and points right. Otherwise 5 − x gives 3,2,1,1,2,3,
    // pointing left.
    QImage img = ControlArt::buttonSkin(QSize(6, 12), state);
    const QColor ink = state == ControlArt::ButtonState::Disabled ? ArtPalette::textDisabled() : ArtPalette::text();
    // Six rows, the tip in the middle.
    const int right[] = {2, 3, 4, 4, 3, 2};
    for (int row = 0; row < 6; ++row)
        img.setPixel(widen ? right[row] : 5 - right[row], 3 + row, ink.rgb());
    return img;
}

// Each call writes five files, for example "images/cso-widen-up.bmp" through
// "images/cso-widen-focus.bmp".
void saveChevrons(const char *set, bool widen)
{
    const struct
    {
        ControlArt::ButtonState state;
        const char *suffix;
    } states[] = {{ControlArt::ButtonState::Up, "up"},
                  {ControlArt::ButtonState::Over, "over"},
                  {ControlArt::ButtonState::Down, "down"},
                  {ControlArt::ButtonState::Disabled, "disabled"},
                  {ControlArt::ButtonState::Focus, "focus"}};
    for (const auto &s : states)
        ArtKit::save(chevronButton(s.state, widen),
                     QStringLiteral("images/%1-%2.bmp").arg(QLatin1String(set), QLatin1String(s.suffix)));
}

// 16 x 16 pictures on a transparent ground, antialiased.
struct Icon
{
    // image is declared before p, so it exists before the constructor begins painting on it. The
    // painter stays active until done() ends it, and done() must be called before the picture is
    // used.
    QImage image{16, 16, QImage::Format_ARGB32};
    QPainter p;
    Icon()
    {
        image.fill(Qt::transparent);
        p.begin(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
    }
    QImage done()
    {
        p.end();
        return image;
    }
};

// Each later ellipse covers the earlier ones: a 7.5 ring, a 6.5 face leaving a 1 px ring, then a
// 2.6 hub in the ring colour and a 1.1 hole.
void disc(QPainter &p, const QColor &face, const QColor &ring, const QColor &hole)
{
    p.setBrush(ring);
    p.drawEllipse(QPointF(8, 8), 7.5, 7.5);
    p.setBrush(face);
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    p.setBrush(ring);
    p.drawEllipse(QPointF(8, 8), 2.6, 2.6);
    p.setBrush(hole);
    p.drawEllipse(QPointF(8, 8), 1.1, 1.1);
}

// Shapes have no outline because Icon starts with Qt::NoPen.
QImage compressedDisc()
{
    Icon i;
    disc(i.p, ArtPalette::accent(), ArtPalette::accentPressed().darker(130), ArtPalette::text());
    // A clamp: the image pressed small.
    i.p.setBrush(ArtPalette::text());
    i.p.drawRect(QRectF(3, 7, 3, 2));
    i.p.drawRect(QRectF(10, 7, 3, 2));
    return i.done();
}

QImage plainDisc()
{
    Icon i;
    disc(i.p, QColor(0xC9, 0xD3, 0xDE), QColor(0x7D, 0x8B, 0x9A), ArtPalette::bodyBottom());
    i.p.setBrush(QColor(255, 255, 255, 170));
    // drawPie angles are in sixteenths of a degree, so this is a 50° slice from 40° to 90°,
    // counter-clockwise from three o'clock. It is filled with white at alpha 170.
    i.p.drawPie(QRectF(1.5, 1.5, 13, 13), 40 * 16, 50 * 16);
    return i.done();
}

QImage unknownDisc()
{
    Icon i;
    disc(i.p, QColor(0xC9, 0xD3, 0xDE), QColor(0x7D, 0x8B, 0x9A), ArtPalette::bodyBottom());
    i.p.setBrush(ArtPalette::accentPressed());
    // The badge is centred at 11.5 with radius 4.5, so it reaches the 16 px edge. The 9 × 9 text
    // rect from 7 to 16 shares that centre, so the "?" sits in the badge.
    i.p.drawEllipse(QPointF(11.5, 11.5), 4.5, 4.5);
    QFont f = ArtKit::captionFont(1, true);
    f.setPixelSize(8);
    i.p.setFont(f);
    i.p.setPen(ArtPalette::text());
    i.p.drawText(QRectF(7, 7, 9, 9), Qt::AlignCenter, QStringLiteral("?"));
    return i.done();
}

// The tab and back end where the front starts at y 6.5. Only 2 px of the back show above the
// front, and the tab shows above that.
void folderShape(QPainter &p, const QColor &back, const QColor &front)
{
    p.setBrush(back);
    p.drawRoundedRect(QRectF(1, 3, 7, 4), 1, 1);
    p.drawRoundedRect(QRectF(1, 4.5, 14, 9.5), 1.2, 1.2);
    p.setBrush(front);
    p.drawRoundedRect(QRectF(1, 6.5, 14, 7.5), 1.2, 1.2);
}

QImage folder()
{
    Icon i;
    folderShape(i.p, QColor(0xC8, 0x96, 0x2E), QColor(0xF0, 0xC0, 0x50));
    return i.done();
}

// Menu pictures: the same 16 px grid, light strokes on the accent where they need a ground.
QImage menuPicture(const std::function<void(QPainter &)> &draw)
{
    Icon i;
    draw(i.p);
    return i.done();
}

void plusBadge(QPainter &p)
{
    // This sets NoPen itself, so the badge has no outline whatever pen the caller left. The bars
    // are 4 × 1.4, centred on the badge at (12, 12).
    p.setPen(Qt::NoPen);
    p.setBrush(ArtPalette::accentPressed());
    p.drawEllipse(QPointF(12, 12), 4, 4);
    p.setBrush(ArtPalette::text());
    p.drawRect(QRectF(10, 11.3, 4, 1.4));
    p.drawRect(QRectF(11.3, 10, 1.4, 4));
}

void checkBox(QPainter &p, bool ticked)
{
    // The box is filled in the text colour with an accent edge. Only a ticked box adds the
    // round-capped tick in the accent colour.
    p.setPen(QPen(ArtPalette::accentPressed(), 1.2));
    p.setBrush(ArtPalette::text());
    p.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 2, 2);
    if (ticked) {
        p.setPen(QPen(ArtPalette::accent(), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(5, 8.2), QPointF(7.2, 10.5), QPointF(11, 5.5)}));
    }
}

// The ten points alternate between radius 7 and radius 3 in 36° steps from −90°, giving five tips
// with the first straight up at y 1.5. The centre is at y 8.5, which puts the lower tips near y
// 14.2.
QImage star(const QColor &fill)
{
    return menuPicture([fill](QPainter &p) {
        QPolygonF s;
        for (int k = 0; k < 10; ++k) {
            const double a = -M_PI / 2 + k * M_PI / 5;
            const double r = (k % 2 == 0) ? 7.0 : 3.0;
            s << QPointF(8 + r * std::cos(a), 8.5 + r * std::sin(a));
        }
        p.setBrush(fill);
        p.setPen(QPen(fill.darker(140), 0.8));
        p.drawPolygon(s);
    });
}

} // namespace

// PNGs from Icon keep their transparent ground. The window skins and chevrons are saved as BMPs
// built on the key colour.
ARTKIT_DRAWING(cso_window)
{
    ArtKit::save(singleSkin(), QStringLiteral("images/background-large-cso.bmp"));
    ArtKit::save(multiSkin(), QStringLiteral("images/background-large-cso-multi.bmp"));
    saveChevrons("cso-widen", true);
    saveChevrons("cso-narrow", false);

    ArtKit::save(compressedDisc(), QStringLiteral("images/cso-list-cso.png"));
    ArtKit::save(plainDisc(), QStringLiteral("images/cso-list-iso.png"));
    ArtKit::save(unknownDisc(), QStringLiteral("images/cso-list-unknown.png"));
    ArtKit::save(folder(), QStringLiteral("images/cso-list-folder.png"));

    ArtKit::save(menuPicture([](QPainter &p) {
                     p.setBrush(ArtPalette::accent());
                     p.drawEllipse(QPointF(8, 8), 7, 7);
                     p.setBrush(ArtPalette::text());
                     p.drawEllipse(QPointF(8, 4.8), 1.3, 1.3);
                     p.drawRoundedRect(QRectF(6.9, 7, 2.2, 6), 0.8, 0.8);
                 }),
                 QStringLiteral("menus/cso-about.png"));
    // The round caps on the 2 px cross need an explicit pen; the disc under it is drawn without
    // one.
    ArtKit::save(menuPicture([](QPainter &p) {
                     p.setBrush(QColor(0xC0, 0x39, 0x2B));
                     p.drawEllipse(QPointF(8, 8), 7, 7);
                     p.setPen(QPen(ArtPalette::text(), 2.0, Qt::SolidLine, Qt::RoundCap));
                     p.drawLine(QPointF(5.3, 5.3), QPointF(10.7, 10.7));
                     p.drawLine(QPointF(10.7, 5.3), QPointF(5.3, 10.7));
                 }),
                 QStringLiteral("menus/cso-exit.png"));
    // The same box serves both entries: ticked for select-all, empty for select-none.
    ArtKit::save(menuPicture([](QPainter &p) { checkBox(p, true); }), QStringLiteral("menus/cso-selectall.png"));
    ArtKit::save(menuPicture([](QPainter &p) { checkBox(p, false); }), QStringLiteral("menus/cso-selectnone.png"));
    ArtKit::save(menuPicture([](QPainter &p) {
                     // A bin with its lid.
                     p.setBrush(QColor(0x7D, 0x8B, 0x9A));
                     // The body is drawn first, then the lid and handle over it. The three light
                     // bars at x 5.6, 7.6 and 9.6 are drawn last.
                     p.drawRoundedRect(QRectF(3.5, 5, 9, 10), 1.2, 1.2);
                     p.drawRoundedRect(QRectF(2, 2.5, 12, 2), 0.8, 0.8);
                     p.drawRect(QRectF(6, 1, 4, 2));
                     p.setBrush(ArtPalette::text());
                     for (double x : {5.6, 7.6, 9.6})
                         p.drawRect(QRectF(x, 7, 0.9, 6));
                 }),
                 QStringLiteral("menus/cso-deleteall.png"));
    // Favourites pictures reuse the list's folder shape in the same colours, with a badge or
    // pencil on top.
    ArtKit::save(menuPicture([](QPainter &p) {
                     folderShape(p, QColor(0xC8, 0x96, 0x2E), QColor(0xF0, 0xC0, 0x50));
                     plusBadge(p);
                 }),
                 QStringLiteral("menus/cso-addfav.png"));
    ArtKit::save(menuPicture([](QPainter &p) {
                     folderShape(p, QColor(0xC8, 0x96, 0x2E), QColor(0xF0, 0xC0, 0x50));
                     // A pencil across the folder.
                     p.setPen(QPen(ArtPalette::accentPressed(), 2.4, Qt::SolidLine, Qt::FlatCap));
                     // The 2.4 px flat-capped shaft runs up to the right. The 1 px line at its
                     // lower end forms the tip.
                     p.drawLine(QPointF(7, 14), QPointF(14.5, 6.5));
                     p.setPen(QPen(ArtPalette::text(), 1.0));
                     p.drawLine(QPointF(6, 15), QPointF(7.2, 13.8));
                 }),
                 QStringLiteral("menus/cso-editfav.png"));
    ArtKit::save(star(QColor(0xF0, 0xC0, 0x50)), QStringLiteral("menus/cso-favorite.png"));
}
