// The PS1 conversion wizard: its skin (three pages share the panel under the title strip) and the
// disc picture on its first page.
#include "ArtKit.h"

#include <QPainter>

namespace {

// 3555 x 2880 twips; the pages sit at 50, 360 twips, 3450 x 2460.
constexpr int kWidth = 237;
constexpr int kHeight = 192;
constexpr int kStrip = 20;
constexpr int kRadius = 12;

QImage wizardSkin()
{
    QImage img = ArtKit::windowSkin(kWidth, kHeight, QString(), kStrip, kRadius);
    ArtKit::panel(img, 3, 23, 231, 166);
    ArtKit::cutCorners(img, kRadius);
    return img;
}

// A PS1 disc turning into a handheld game: a disc with an arrow onto a small screen.
QImage discPicture()
{
    QImage img = ArtKit::clearImage(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ArtPalette::textSecondary());
    p.drawEllipse(QPointF(12, 12), 11, 11);
    p.setBrush(ArtPalette::border());
    p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
    p.setBrush(ArtPalette::accentHover());
    p.drawEllipse(QPointF(12, 12), 3.5, 3.5);
    p.setBrush(ArtPalette::body());
    p.drawEllipse(QPointF(12, 12), 1.5, 1.5);
    // The handheld.
    p.setBrush(ArtPalette::panel());
    p.setPen(QPen(ArtPalette::accent(), 1.2));
    p.drawRoundedRect(QRectF(14.5, 20.5, 17, 10), 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(ArtPalette::accentHover());
    p.drawRect(QRectF(19, 22.5, 8, 6));
    return img;
}

} // namespace

ARTKIT_DRAWING(popstation)
{
    ArtKit::save(wizardSkin(), QStringLiteral("images/background.bmp"));
    ArtKit::save(discPicture(), QStringLiteral("images/popstation-disc.png"));
}
