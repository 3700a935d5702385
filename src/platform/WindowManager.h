#pragma once

class QWindow;

namespace WindowManager {

// Ends a move of `window` that the window manager was asked to start (QWindow::startSystemMove)
// and that it may not have taken up yet: a window manager that takes the pointer only after the
// button has come up would otherwise move the window with the pointer until the next click.
// A window manager that has no such move going ignores it. On X11 only; elsewhere nothing.
void cancelSystemMove(QWindow *window);

} // namespace WindowManager
