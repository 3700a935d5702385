// The notification-area icons (main program, USB host, network host, ciso, cisoplus) and the
// file-type icons of disc images (ISO, CSO). Flat and two-tone: the accent blue and the light
// text colour, on a transparent ground; drawn on a 32-unit grid and scaled.
#include "ArtKit.h"

#include <QPainter>
#include <QPainterPath>

namespace {

struct Canvas
{
    QImage image;
    QPainter p;
    double s;
    explicit Canvas(int size)
        : image(size, size, QImage::Format_ARGB32)
        , s(size / 32.0)
    {
        image.fill(Qt::transparent);
        p.begin(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
    }
    QRectF r(double x, double y, double w, double h) const { return QRectF(x * s, y * s, w * s, h * s); }
    QPointF pt(double x, double y) const { return QPointF(x * s, y * s); }
    QImage done()
    {
        p.end();
        return image;
    }
};

// The rounded accent square that every tool icon stands on.
void badge(Canvas &c)
{
    c.p.setBrush(ArtPalette::accent());
    c.p.drawRoundedRect(c.r(1, 1, 30, 30), 7 * c.s, 7 * c.s);
}

void plusMark(Canvas &c)
{
    // A light disc with an accent plus in the lower right corner.
    c.p.setBrush(ArtPalette::text());
    c.p.drawEllipse(c.pt(24.5, 24.5), 7 * c.s, 7 * c.s);
    c.p.setBrush(ArtPalette::accentPressed());
    c.p.drawRect(c.r(20.5, 23, 8, 3));
    c.p.drawRect(c.r(23, 20.5, 3, 8));
}

QImage mainIcon(int size)
{
    Canvas c(size);
    // Handheld body, screen, disc on the screen.
    QPainterPath body;
    body.addRoundedRect(c.r(1, 7, 30, 18), 8 * c.s, 8 * c.s);
    c.p.fillPath(body, ArtPalette::accent());
    c.p.setBrush(ArtPalette::text());
    c.p.drawRoundedRect(c.r(9, 11, 14, 10), 1.5 * c.s, 1.5 * c.s);
    c.p.setBrush(ArtPalette::accent());
    c.p.drawEllipse(c.pt(16, 16), 3.6 * c.s, 3.6 * c.s);
    c.p.setBrush(ArtPalette::text());
    c.p.drawEllipse(c.pt(16, 16), 1.2 * c.s, 1.2 * c.s);
    c.p.drawRect(c.r(3.5, 15, 4, 2));
    c.p.drawRect(c.r(4.5, 14, 2, 4));
    c.p.drawEllipse(c.pt(26.5, 14.5), 1.3 * c.s, 1.3 * c.s);
    c.p.drawEllipse(c.pt(26.5, 18), 1.3 * c.s, 1.3 * c.s);
    return c.done();
}

QImage usbIcon(int size)
{
    Canvas c(size);
    badge(c);
    const QColor ink = ArtPalette::text();
    QPen pen(ink, 2.4 * c.s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    c.p.setPen(pen);
    c.p.setBrush(Qt::NoBrush);
    // The trident: a stem, two arms, an arrow head on top.
    c.p.drawLine(c.pt(16, 9), c.pt(16, 24));
    c.p.drawPolyline(QPolygonF({c.pt(16, 20), c.pt(10, 15), c.pt(10, 12)}));
    c.p.drawPolyline(QPolygonF({c.pt(16, 17.5), c.pt(22, 13), c.pt(22, 11)}));
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(ink);
    c.p.drawPolygon(QPolygonF({c.pt(16, 4.5), c.pt(20, 10), c.pt(12, 10)}));
    c.p.drawEllipse(c.pt(10, 11), 2.2 * c.s, 2.2 * c.s);
    c.p.drawRect(c.r(20, 8.5, 4, 4));
    c.p.drawEllipse(c.pt(16, 25.5), 3 * c.s, 3 * c.s);
    return c.done();
}

QImage netIcon(int size)
{
    Canvas c(size);
    badge(c);
    QPen pen(ArtPalette::text(), 2.6 * c.s, Qt::SolidLine, Qt::RoundCap);
    c.p.setPen(pen);
    c.p.setBrush(Qt::NoBrush);
    // Radio arcs over a dot.
    for (double radius : {6.0, 11.0, 16.0}) {
        const QRectF box = c.r(16 - radius * 0.82, 25 - radius * 0.82, radius * 1.64, radius * 1.64);
        c.p.drawArc(box, 45 * 16, 90 * 16);
    }
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(ArtPalette::text());
    c.p.drawEllipse(c.pt(16, 24.5), 2.6 * c.s, 2.6 * c.s);
    return c.done();
}

// A disc pressed between two arrows: the compressor.
QImage compressorIcon(int size, bool plus)
{
    Canvas c(size);
    badge(c);
    const QColor ink = ArtPalette::text();
    c.p.setBrush(ink);
    c.p.drawEllipse(c.pt(16, 16), 8 * c.s, 6 * c.s);
    c.p.setBrush(ArtPalette::accent());
    c.p.drawEllipse(c.pt(16, 16), 2.2 * c.s, 1.7 * c.s);
    c.p.setBrush(ink);
    c.p.drawPolygon(QPolygonF({c.pt(11, 3.5), c.pt(21, 3.5), c.pt(16, 8.5)}));
    c.p.drawPolygon(QPolygonF({c.pt(11, 28.5), c.pt(21, 28.5), c.pt(16, 23.5)}));
    if (plus)
        plusMark(c);
    return c.done();
}

// A disc with a label band: the file-type icons.
QImage typeIcon(int size, const QString &label, bool compressed)
{
    Canvas c(size);
    const QColor light = ArtPalette::text();
    // A blue rim keeps the light disc visible on light backgrounds.
    c.p.setBrush(ArtPalette::accent());
    c.p.drawEllipse(c.pt(16, 15), 14 * c.s, 14 * c.s);
    c.p.setBrush(light);
    c.p.drawEllipse(c.pt(16, 15), 12.5 * c.s, 12.5 * c.s);
    c.p.setBrush(ArtPalette::accent());
    c.p.drawEllipse(c.pt(16, 15), 5 * c.s, 5 * c.s);
    c.p.setBrush(light);
    c.p.drawEllipse(c.pt(16, 15), 1.8 * c.s, 1.8 * c.s);
    if (compressed) {
        // Clamp bars top and bottom.
        c.p.setBrush(ArtPalette::accentPressed());
        c.p.drawRoundedRect(c.r(6, 0.5, 20, 3), 1.2 * c.s, 1.2 * c.s);
    }
    c.p.setBrush(compressed ? ArtPalette::accentPressed() : ArtPalette::accent());
    c.p.drawRoundedRect(c.r(2, 21, 28, 10), 2 * c.s, 2 * c.s);
    if (size >= 32) {
        QFont f = ArtKit::captionFont(1, true);
        f.setPixelSize(qRound(8.5 * c.s));
        c.p.setFont(f);
        c.p.setPen(light);
        c.p.drawText(c.r(2, 21, 28, 10), Qt::AlignCenter, label);
    }
    return c.done();
}

} // namespace

ARTKIT_DRAWING(tray_icons)
{
    for (int size : {16, 32}) {
        const QString n = QString::number(size);
        ArtKit::save(mainIcon(size), QStringLiteral("icons/tray-main-%1.png").arg(n));
        ArtKit::save(usbIcon(size), QStringLiteral("icons/tray-usbhost-%1.png").arg(n));
        ArtKit::save(netIcon(size), QStringLiteral("icons/tray-nethost-%1.png").arg(n));
        ArtKit::save(compressorIcon(size, false), QStringLiteral("icons/tray-ciso-%1.png").arg(n));
        ArtKit::save(compressorIcon(size, true), QStringLiteral("icons/tray-cisoplus-%1.png").arg(n));
    }
}

ARTKIT_DRAWING(type_icons)
{
    ArtKit::save(typeIcon(64, QStringLiteral("ISO"), false), QStringLiteral("images/ISO.png"));
    ArtKit::save(typeIcon(64, QStringLiteral("CSO"), true), QStringLiteral("images/CSO.png"));
    ArtKit::save(typeIcon(16, QStringLiteral("ISO"), false), QStringLiteral("images/ISO-16.png"));
    ArtKit::save(typeIcon(16, QStringLiteral("CSO"), true), QStringLiteral("images/CSO-16.png"));
}
