#pragma once

#include "WinColor.h"

#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>

class QLabel;

// Picture loading for the previews: any format the image readers know (PNG, JPEG, BMP, GIF,
// TIFF...), painted on a solid background, so the transparent parts of a PSP's ICON0.PNG show
// the background colour.

// Shows the picture at `path` in `target` at the file's own size on white; a picture that
// cannot be loaded shows the error box ("XLibrary" / "LoadPictureGDIPlus", 999) and clears
// the target.
void PngImageLoad(const QString &path, QLabel *target);

// The picture at `path` drawn into `width` x `height` pixels over `backColor`. -1 for either
// size takes the picture's own size and writes it back into both variables. With `keepRatio`
// the picture keeps its proportions, centred (see FitRect). A null pixmap when the file cannot
// be loaded (reported as above).
QPixmap LoadPictureGDIPlus(const QString &path, int &width, int &height,
                           std::uint32_t backColor = WinColor::White, bool keepRatio = false);

// Where a picture of `image` size lands in a `target` of the other size when it keeps its
// proportions: as large as fits, centred, sizes and offsets rounded half to even.
QRect FitRect(QSize image, QSize target);

// The image readers need no start-up; the pair is kept for the callers that bracket a load.
long InitGDIPlus();
void FreeGDIPlus(long token);
