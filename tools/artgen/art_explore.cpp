// The explorer's pictures: its window skin, the three PSP status lamps.
#include "ArtKit.h"

#include <QPainter>

namespace {

// 470 x 263 px (7050 x 3945 twips): the button bar and the media strip across the top, the two
// panes in panels left and right, the transfer column and the preview box between them.
QImage exploreSkin()
{
    const int w = 470, h = 263, bar = 20;
    QImage img = ArtKit::windowSkin(w, h, QString(), bar, 10);
    {
        QPainter p(&img);
        // The media strip: a darker well in the bar where the playing title scrolls.
        p.fillRect(QRect(238, 3, 229, 15), ArtPalette::accentPressed());
        p.setPen(ArtPalette::border());
        p.drawRect(QRect(238, 3, 228, 14));
    }
    ArtKit::panel(img, 2, 23, 154, 238);     // computer pane
    ArtKit::panel(img, 314, 23, 154, 238);   // PSP pane
    ArtKit::panel(img, 162, 123, 146, 82);   // preview and information
    {
        QPainter p(&img);
        p.setPen(ArtPalette::border());
        // Between the buttons and the preview, and above the space read-out.
        p.drawLine(166, 116, 304, 116);
        p.drawLine(166, 208, 304, 208);
    }
    return img;
}

// A 6 x 6 round lamp on the key colour, hard edges.
QImage lamp(const QColor &colour)
{
    QImage img(6, 6, QImage::Format_RGB32);
    img.fill(qRgb(255, 0, 255));
    static const char *const shape[6] = {".####.", "######", "######", "######", "######", ".####."};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            if (shape[y][x] == '#')
                img.setPixel(x, y, colour.rgb());
    // A highlight in the upper left.
    img.setPixel(1, 1, colour.lighter(160).rgb());
    return img;
}

} // namespace

ARTKIT_DRAWING(explore)
{
    ArtKit::save(exploreSkin(), QStringLiteral("images/background-explore.bmp"));
    ArtKit::save(lamp(QColor(0, 220, 60)), QStringLiteral("images/explore-lamp-green.bmp"));
    ArtKit::save(lamp(QColor(255, 210, 0)), QStringLiteral("images/explore-lamp-yellow.bmp"));
    ArtKit::save(lamp(QColor(235, 40, 40)), QStringLiteral("images/explore-lamp-red.bmp"));
}
