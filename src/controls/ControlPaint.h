#pragma once

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QRect>
#include <QRegion>
#include <QString>

#include <cstdint>

class QPainter;
class QFont;

// Drawing shared by the controls: the platform's edges, focus rectangle and caption text as the
// controls ask for them, and the key-colour rules of their pictures.
namespace ControlPaint {

// Edge kinds and side flags with the platform's values.
enum Edge : int {
    BDR_RAISEDOUTER = 1,
    BDR_SUNKENOUTER = 2,
    BDR_RAISEDINNER = 4,
    BDR_SUNKENINNER = 8,
    EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER,
    EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
};
enum EdgeFlag : int {
    BF_LEFT = 1,
    BF_TOP = 2,
    BF_RIGHT = 4,
    BF_BOTTOM = 8,
    BF_RECT = 15,
    BF_ADJUST = 0x2000,
    BF_FLAT = 0x4000,
    BF_MONO = 0x8000,
};

// Draws an edge of the given kind around `r` (right and bottom exclusive) in the system colours
// of `palette`: outer raised light/dark-shadow, inner raised highlight/shadow, sunken the reverse;
// BF_FLAT draws the outer border in the shadow colour, BF_MONO in the window-frame colour. With
// BF_ADJUST, `r` shrinks by what was drawn.
void drawEdge(QPainter &p, QRect &r, int edge, int flags, const QPalette &palette);

// The dotted focus rectangle (every other pixel) inside `r` (right and bottom exclusive).
void drawFocusRect(QPainter &p, const QRect &r, const QColor &color);

// A caption in which "&" marks the access-key letter (drawn underlined) and "&&" stands for one
// ampersand, with its top-left at (x, y). `disabled` draws it embossed: the text in `shadow`
// over a copy in `light` one pixel right and down.
void drawCaption(QPainter &p, int x, int y, const QString &caption, const QColor &color);
void drawEmbossedCaption(QPainter &p, int x, int y, const QString &caption, const QColor &light,
                         const QColor &shadow);
// The caption as it shows ("&&" -> "&", a marking "&" removed).
QString displayText(const QString &caption);

// The access key marked in a caption: the character after the first "&" that is not part of a
// "&&" pair. *found is false when the caption marks none (then the result is empty); an "&" at
// the very end marks an empty key (found, empty result).
QString accessKey(const QString &caption, bool *found);

// Pictures: `key` is an opaque RGB colour. keyToAlpha() makes every pixel of that colour
// transparent; keyRegion() is the region of the pixels that are not the key colour.
QImage keyToAlpha(const QImage &image, QRgb key);
QRegion keyRegion(const QImage &image, QRgb key);

// A picture from the program's resources (AppPaths::resource), or a null pixmap when it is
// missing or unreadable. With `keyed`, magenta pixels become transparent.
QPixmap loadPicture(const QString &relative, bool keyed = false);

} // namespace ControlPaint
