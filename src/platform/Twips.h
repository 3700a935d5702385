#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <cmath>

// Window geometry in the design is in twips: 1440 to the inch, 15 to a pixel at 96 dpi.
namespace Twips {

constexpr int PerPixel = 15;

constexpr int toPx(double twips) { return int(twips >= 0 ? twips / PerPixel + 0.5 : twips / PerPixel - 0.5); }
constexpr int fromPx(double px) { return int(px * PerPixel); }
inline QPoint toPx(QPoint twips) { return QPoint(toPx(twips.x()), toPx(twips.y())); }
inline QSize toPx(QSize twips) { return QSize(toPx(twips.width()), toPx(twips.height())); }
// A design rectangle given as left, top, width, height in twips.
inline QRect rect(int left, int top, int width, int height)
{
    return QRect(toPx(left), toPx(top), toPx(width), toPx(height));
}

} // namespace Twips
