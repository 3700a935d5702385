#pragma once

#include "ArtPalette.h"

#include <QImage>
#include <QString>

#include <functional>

class QPainter;

// Helpers shared by the drawings of every window and control.
namespace ArtKit {

// Saves `image` under the output folder at `relative` (such as "images/background-main.bmp").
// The format follows the extension. Exits the generator on failure.
void save(const QImage &image, const QString &relative);

// Saves other generated files (sounds) the same way.
void saveBytes(const QByteArray &bytes, const QString &relative);

// A window skin: body gradient, rounded corners of `radius` cut by the magenta key (hard edges),
// a 1 px rim, and an accent title strip of `stripHeight` px with `caption` (no strip when 0).
QImage windowSkin(int width, int height, const QString &caption = QString(), int stripHeight = 0,
                  int radius = 12);

// A fully transparent ARGB32 picture, the canvas of every icon.
QImage clearImage(int width, int height);

// Fills everything outside a rounded rectangle with the key colour, without anti-aliasing.
void cutCorners(QImage &image, int radius);

// A framed panel (panel colour, border) drawn into `image` at the given pixel rectangle; the second
// form draws it with the painter already open on the picture (a picture takes one painter at a time).
void panel(QImage &image, int x, int y, int w, int h);
void panel(QPainter &p, int x, int y, int w, int h);

// The font used for captions drawn into pictures.
QFont captionFont(double pointSize = 8.5, bool bold = true);

// Registers a drawing routine under a name, so main() can run all of them.
struct Drawing
{
    const char *name;
    std::function<void()> draw;
};
void registerDrawing(const char *name, std::function<void()> draw);
const std::vector<Drawing> &drawings();

} // namespace ArtKit

// Put at namespace scope in a drawing file: ARTKIT_DRAWING(name) { ...body... }
#define ARTKIT_DRAWING(name)                                                             \
    static void artkit_draw_##name();                                                    \
    static const bool artkit_registered_##name =                                         \
        (ArtKit::registerDrawing(#name, &artkit_draw_##name), true);                     \
    static void artkit_draw_##name()
