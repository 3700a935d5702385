#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The pictures of the custom controls, for drawings of other windows that need them at other
// sizes (a window whose buttons are 60 x 16 draws its own skin set with saveButtonSkins).
namespace ControlArt {

enum class ButtonState { Up, Over, Down, Disabled, Focus };

// One button skin of `size` pixels: rounded corners cut by the magenta key (hard edges), a 1 px
// rim, a flat face with a soft top highlight.
QImage buttonSkin(QSize size, ButtonState state);

// Saves the five skins of a set as "images/<set>-up.bmp", "-over", "-down", "-disabled", "-focus".
void saveButtonSkins(const QString &set, QSize size);

} // namespace ControlArt
