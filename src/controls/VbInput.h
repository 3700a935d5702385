#pragma once

#include <QCursor>
#include <QPixmap>
#include <Qt>

#include <cstdint>

class QKeyEvent;
class QWidget;

// The numbers in which the controls hand input to their hosts, and the rounding they use.
namespace VbInput {

// Mouse buttons: 1 left, 2 right, 4 middle (a set of them for the buttons held).
short button(Qt::MouseButton b);
short buttons(Qt::MouseButtons bs);
// Shift state: 1 Shift, 2 Ctrl, 4 Alt.
short shift(Qt::KeyboardModifiers m);
// Key codes: letters 65-90, digits 48-57, arrows 37-40, Enter 13, Escape 27, F1 112 ...; 0 for a
// key without a code.
short keyCode(const QKeyEvent *e);
// The character code of a key press (its first character), or -1 when the key types nothing.
int charCode(const QKeyEvent *e);

// To the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
std::int32_t round(double v);
// round(d) divided by 2, the remainder dropped toward zero.
std::int32_t half(double d);
// Integer division of two values each first rounded as above, truncating toward zero.
std::int32_t idiv(double a, double b);

// Pointer shape numbers: 0 default, 1 arrow, 2 cross, 3 I-beam, 5 size all, 6 NE-SW, 7 N-S,
// 8 NW-SE, 9 W-E, 10 up arrow, 11 hourglass, 12 no drop, 13 arrow and hourglass, 14 arrow and
// question mark, 15 size all, 99 the custom `icon`. Applies the shape to `w` (0 unsets it).
void applyPointer(QWidget *w, int pointer, const QPixmap &icon);

// Raises overflow (AppException 6) when `v` does not fit a 16-bit integer.
short toShort(std::int64_t v, const char *source);

} // namespace VbInput
