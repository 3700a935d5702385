/*
 * Turns Qt input events into the small integers the controls hand to their hosts, and supplies
 * rounding helpers and a 16-bit range check. The mouse and modifier helpers build bit sets from 1,
 * 2 and 4, and keyCode folds Qt keys into one numbering. round underlies half and idiv, so all
 * three round the same way.
 */
#include "VbInput.h"

#include "AppError.h"

#include <QKeyEvent>
#include <QWidget>

#include <cmath>

namespace VbInput {

short button(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    // Any other button, such as a side button, gives 0.
    default: return 0;
    }
}

short buttons(Qt::MouseButtons bs)
{
    // Each held button adds its bit: left and middle together give 1 | 4 = 5.
    short v = 0;
    if (bs & Qt::LeftButton)
        v |= 1;
    if (bs & Qt::RightButton)
        v |= 2;
    if (bs & Qt::MiddleButton)
        v |= 4;
    return v;
}

short shift(Qt::KeyboardModifiers m)
{
    // Shift and Ctrl together give 3.
    short v = 0;
    if (m & Qt::ShiftModifier)
        v |= 1;
    if (m & Qt::ControlModifier)
        v |= 2;
    if (m & Qt::AltModifier)
        v |= 4;
    return v;
}

short keyCode(const QKeyEvent *e)
{
    const int k = e->key();
    // Qt's values for letter and digit keys equal their ASCII codes (Qt::Key_A is 65), so they
    // pass through unchanged.
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return short(k);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return short(k);
    // Qt numbers F1 to F24 consecutively, so F5 gives 112 + 4 = 116.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return short(112 + (k - Qt::Key_F1));
    switch (k) {
    case Qt::Key_Backspace: return 8;
    // Shift+Tab reports the Tab code; the Shift shows only in shift().
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Clear: return 12;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 189;
    case Qt::Key_Period: return 190;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Slash: return 191;
    default: return 0;
    }
}

int charCode(const QKeyEvent *e)
{
    const QString t = e->text();
    // Keys that type nothing, such as arrows or Shift, give -1. Only the first UTF-16 unit of the
    // text is reported.
    if (t.isEmpty())
        return -1;
    return int(t.at(0).unicode());
}

std::int32_t round(double v)
{
    // nearbyint rounds in the current mode, which is to nearest with halves to even.
    return static_cast<std::int32_t>(std::nearbyint(v));
}

std::int32_t half(double d)
{
    // Rounding comes before the division: half(5.5) rounds to 6 and gives 3, half(4.5) rounds to 4
    // and gives 2, and half(-3) gives -1.
    return round(d) / 2;
}

std::int32_t idiv(double a, double b)
{
    const std::int32_t bb = round(b);
    // A divisor that rounds to 0 (0.4) gives 0 instead of dividing. idiv(7.6, 2.5) is 8 / 2 = 4.
    return bb == 0 ? 0 : round(a) / bb;
}

void applyPointer(QWidget *w, int pointer, const QPixmap &icon)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (pointer) {
    // 0, and any number not listed, unsets the cursor, so the widget shows its parent's.
    case 0: w->unsetCursor(); return;
    case 1: shape = Qt::ArrowCursor; break;
    case 2: shape = Qt::CrossCursor; break;
    case 3: shape = Qt::IBeamCursor; break;
    // 1 and 4 both give the arrow, and 5 and 15 both give size-all.
    case 4: shape = Qt::ArrowCursor; break;
    case 5: shape = Qt::SizeAllCursor; break;
    case 6: shape = Qt::SizeBDiagCursor; break;
    case 7: shape = Qt::SizeVerCursor; break;
    case 8: shape = Qt::SizeFDiagCursor; break;
    case 9: shape = Qt::SizeHorCursor; break;
    case 10: shape = Qt::UpArrowCursor; break;
    case 11: shape = Qt::WaitCursor; break;
    case 12: shape = Qt::ForbiddenCursor; break;
    case 13: shape = Qt::BusyCursor; break;
    case 14: shape = Qt::WhatsThisCursor; break;
    case 15: shape = Qt::SizeAllCursor; break;
    case 99:
        // 99 without an icon falls back to the default cursor.
        if (icon.isNull())
            w->unsetCursor();
        else
            w->setCursor(QCursor(icon));
        return;
    default: w->unsetCursor(); return;
    }
    w->setCursor(QCursor(shape));
}

short toShort(std::int64_t v, const char *source)
{
    // Outside -32768 to 32767 (40000, say), Overflow is raised and names `source`; a value inside
    // the range is narrowed unchanged.
    if (v < -32768 || v > 32767)
        raiseError(AppError::Overflow, QString::fromLatin1(source));
    return short(v);
}

} // namespace VbInput
