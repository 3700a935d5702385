// The program icon: a stylised handheld with a disc.
#include "ArtKit.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QImage handheldIcon(int size)
{
    QImage img = ArtKit::clearImage(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The shape is laid out on a 32-unit grid, and s scales it to the requested size. At size 16,
    // s is 0.5, so the body becomes a 15 × 8 rect at (0.5, 4).
    const double s = size / 32.0;
    // Body.
    QPainterPath body;
    // The body is filled before its outline is stroked, so the 1.5 · s accent line sits over the
    // fill's edge.
    body.addRoundedRect(QRectF(1 * s, 8 * s, 30 * s, 16 * s), 7 * s, 7 * s);
    p.fillPath(body, ArtPalette::panel());
    p.setPen(QPen(ArtPalette::accent(), 1.5 * s));
    p.drawPath(body);
    // Screen.
    p.fillRect(QRectF(9 * s, 11 * s, 14 * s, 10 * s), ArtPalette::bodyBottom());
    // Disc on the screen.
    p.setPen(Qt::NoPen);
    p.setBrush(ArtPalette::accentHover());
    p.drawEllipse(QPointF(16 * s, 16 * s), 4 * s, 4 * s);
    p.setBrush(ArtPalette::bodyBottom());
    p.drawEllipse(QPointF(16 * s, 16 * s), 1.2 * s, 1.2 * s);
    // Pad and buttons.
    p.setBrush(ArtPalette::textSecondary());
    p.drawRect(QRectF(3.5 * s, 15 * s, 4 * s, 1.6 * s));
    p.drawRect(QRectF(4.7 * s, 13.8 * s, 1.6 * s, 4 * s));
    p.drawEllipse(QPointF(26.5 * s, 14.5 * s), 1 * s, 1 * s);
    p.drawEllipse(QPointF(26.5 * s, 18 * s), 1 * s, 1 * s);
    return img;
}

} // namespace

// The 128 px picture is saved without a size in its name.
ARTKIT_DRAWING(program_icon)
{
    ArtKit::save(handheldIcon(16), QStringLiteral("icons/quorvane-16.png"));
    ArtKit::save(handheldIcon(32), QStringLiteral("icons/quorvane-32.png"));
    ArtKit::save(handheldIcon(64), QStringLiteral("icons/quorvane-64.png"));
    ArtKit::save(handheldIcon(128), QStringLiteral("icons/quorvane.png"));
}
