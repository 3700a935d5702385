// The page renumbering window's skin: the left column of controls on a panel, the list on
// another, and the two small captions under the counts.
#include "ArtKit.h"

#include <QPainter>

namespace {

// 5490 x 3855 twips: 366 x 257 pixels.
constexpr int kWidth = 366;
constexpr int kHeight = 257;

QImage renamerSkin()
{
    QImage img = ArtKit::windowSkin(kWidth, kHeight, QString(), 0, 10);
    // A thin accent line along the top edge, inside the rim: the surface users drag.
    {
        QPainter p(&img);
        p.setPen(ArtPalette::accent());
        p.drawLine(12, 2, kWidth - 13, 2);
    }
    ArtKit::panel(img, 12, 10, 80, 237);
    ArtKit::panel(img, 98, 7, 261, 221);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(ArtKit::captionFont(6.5, false));
        p.setPen(ArtPalette::textSecondary());
        p.drawText(QRect(20, 183, 50, 11), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("files"));
        p.drawText(QRect(46, 183, 40, 11), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("run"));
        // A separator between the counts and Start.
        p.setPen(ArtPalette::border());
        p.drawLine(18, 202, 85, 202);
    }
    ArtKit::cutCorners(img, 10);
    return img;
}

} // namespace

ARTKIT_DRAWING(renamer)
{
    ArtKit::save(renamerSkin(), QStringLiteral("images/background-png-renamer.bmp"));
}
