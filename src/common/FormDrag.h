#pragma once

#include <QPoint>

class QWidget;

// Moves the window of `form` with the mouse until the left button is released, as if its
// caption had been grabbed. Call it from a left-button press. Nothing moves until the mouse does
// (a click leaves the window where it is); then the window system moves the window where it can
// (QWindow::startSystemMove), and where it refuses (no window manager, or a platform without
// system moves) the window follows the mouse by itself.
// Errors: the error box ("Module 1" / "FormDrag").
void FormDrag(QWidget *form);
// As above, with the global position of the press (a press handler has it; without it the
// cursor's position is taken).
void FormDrag(QWidget *form, QPoint pressGlobal);

// True from the press while the program watches the mouse: until the left button comes up, or
// until the window system has taken the move over.
bool FormDragActive();
