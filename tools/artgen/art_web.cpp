// The browser window's icon: a globe in the program's blues.
#include "ArtKit.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Draws on a 16-unit grid scaled by s, so at size 32 every length doubles; the disc is radius 7
// centred at 8.
QImage globe(int size)
{
    QImage img = ArtKit::clearImage(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size / 16.0;
    const QPointF c(8 * s, 8 * s);
    const double r = 7 * s;
    p.setPen(Qt::NoPen);
    p.setBrush(ArtPalette::accent());
    p.drawEllipse(c, r, r);
    p.setPen(QPen(ArtPalette::text(), 0.9 * s));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
    // A narrow ellipse, 0.42 of the radius wide, draws the meridians.
    p.drawEllipse(c, r * 0.42, r);
    p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
    // Latitude lines sit half a radius above and below the centre; half = sqrt(r² − (r/2)²) ≈
    // 0.866 r puts their ends on the rim (size 16: r 7, half ≈ 6.06).
    const double dy = r * 0.5;
    const double half = std::sqrt(r * r - dy * dy);
    p.drawLine(QPointF(c.x() - half, c.y() - dy), QPointF(c.x() + half, c.y() - dy));
    p.drawLine(QPointF(c.x() - half, c.y() + dy), QPointF(c.x() + half, c.y() + dy));
    return img;
}

} // namespace

ARTKIT_DRAWING(web)
{
    ArtKit::save(globe(16), QStringLiteral("icons/web-16.png"));
    ArtKit::save(globe(32), QStringLiteral("icons/web-32.png"));
}
