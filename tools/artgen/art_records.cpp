// The records window's skin: the accent strip along the top with a dark well for the counts line,
// and a framed panel behind the games list and the notes box.
#include "ArtKit.h"

#include <QPainter>

namespace {

QImage recordsSkin()
{
    const int w = 471, h = 332, strip = 20;
    QImage img = ArtKit::windowSkin(w, h, QString(), strip, 12);
    // The counts line reads light on a dark well inside the strip.
    ArtKit::panel(img, 137, 2, 332, 17);
    // The games list and, under it, the notes box.
    ArtKit::panel(img, 138, 45, 331, 285);
    // The editors' row sits on a thin shelf above the list.
    QPainter p(&img);
    p.setPen(ArtPalette::border());
    p.drawLine(138, 23, 468, 23);
    return img;
}

} // namespace

ARTKIT_DRAWING(records)
{
    ArtKit::save(recordsSkin(), QStringLiteral("images/background-records.bmp"));
}
