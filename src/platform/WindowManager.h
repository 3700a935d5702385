#pragma once

#include <optional>

class QRect;
class QWindow;

namespace WindowManager {

// Ends a move of `window` that the window manager was asked to start (QWindow::startSystemMove)
// and that it may not have taken up yet: a window manager that takes the pointer only after the
// button has come up would otherwise move the window with the pointer until the next click.
// A window manager that has no such move going ignores it. On X11 only; elsewhere nothing.
void cancelSystemMove(QWindow *window);

// Where `window` (without its frame) is on the screen and its size, asked of the X server: Qt's
// own idea of it can stay at (0, 0), even at a size of 1 x 1, for a while after a window manager
// has framed a window just shown. Nothing when the window has no native window yet, or off X11.
std::optional<QRect> geometryOnScreen(const QWindow *window);

} // namespace WindowManager
