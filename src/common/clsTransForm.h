#pragma once

#include <QImage>
#include <QRegion>
#include <QRgb>
#include <QSize>

#include <cstdint>

class QLabel;
class QWidget;

// Window shaping by a key colour: wherever the window's picture has the key colour (magenta for
// every window of the program), the window gets a hole, so the window takes the outline of its
// picture. Each skinned window keeps one instance and calls ShapeMe after setting its picture
// (SkinnedForm does it in Load).
class clsTransForm
{
public:
    // Shapes `Name1` (a window) or `Name2` (a picture box) from its picture: the full rectangle
    // minus every pixel of colour `Color` (a colour number, red in the low byte). Exactly one
    // of the two must be given, else a message says so and nothing changes. A window whose
    // picture is missing, or which would be left with no visible pixel, stays unshaped and
    // visible. `HorizontalScan` picks the scan direction; the outline is the same either way.
    // Errors: the error box ("clsTransForm" / "ShapeMe"), the window keeps its shape.
    void ShapeMe(std::uint32_t Color, bool HorizontalScan, QWidget *Name1, QLabel *Name2 = nullptr);

    // The visible part of an `area` (at least the picture's size is scanned) for `picture`:
    // every pixel outside the picture is visible, every pixel of `key` inside it is not.
    // Key runs that touch the right or bottom edge end at the last column or row.
    static QRegion regionFor(const QImage &picture, QRgb key, QSize area = QSize());
};
