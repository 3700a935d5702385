#pragma once

#include <QRect>
#include <QString>

#include <functional>

class QObject;
class QWidget;

// Placing, showing and raising the program's windows, as the menu commands and the tray do it.
//
// Positions follow the design's arithmetic in twips (15 to the pixel) and land on whole pixels;
// a window's Left/Top is its frame position and its Width/Height its frame size. The work area
// is the primary screen's available area, its right and bottom edges exclusive (as the platform
// the program came from reports them).
namespace ShellWindows {

// The window registered under `name` as a widget, created hidden and loaded on first use;
// nullptr when that window is not part of the program (yet).
QWidget *window(const QString &name);

// The work area in pixels.
QRect workArea();

// Left = main Left + main Width + 20 twips, Top = main Top. `main` may be hidden. A window that
// would cross the work area's right edge goes 20 twips to the left of `main` instead; where it
// fits on neither side it is kept inside the work area (so also when it would cross the bottom).
void placeBeside(QWidget *w, const QWidget *main);
// The bottom-right / bottom-left corner of the work area; the size never changes.
// Every placement counts the frame a decorated window gets (ProgramLook::frameSizeOf) and puts
// the window back inside the work area once the window manager has framed it.
void placeBottomRight(QWidget *w);
void placeBottomLeft(QWidget *w);

// Places a hidden window (beside `main`, or in a corner) and shows it. A window whose frame
// only gets its size once shown (a decorated window) is placed again with that frame.
enum class Placement { BesideMain, BottomRight, BottomLeft };
void showPlaced(QWidget *w, Placement placement, const QWidget *main = nullptr);

// The topmost rule of every window that is shown: topmost when "Stay Ontop" is ticked; a
// window already topmost is never taken out.
void applyTopmost(QWidget *w);

// Shows the window (restored when minimised), raises and activates it.
void bringToFront(QWidget *w);

// Moves the window back inside the screen where it crosses an edge (left and top first).
void keepOnScreen(QWidget *w);
// From now on, whenever the shown window has been moved (by the user, by the program or by the
// window system) and then rests `restMs` milliseconds, it is kept on screen. The waiting is done
// by a timer child of the window named "tmrOnScreen".
void keepOnScreenAfterMoves(QWidget *w, int restMs);

// The PS1 converter's pages: shows the conversion page ("POPstation v2") or the document-maker
// page ("DocMaker v1") of `wizard` alone (the other two hidden) and sets its page caption.
// Missing controls are skipped.
void showConverterPage(QWidget *wizard, bool docMaker);

// Ends the program at once (Exit): stops the work that runs the event loop itself
// (stopWorkForProgramEnd), then leaves the event loop with code 0.
void endProgram();
// Work that runs the event loop itself while it goes on (a list being read, saved or cleared of
// repeated titles) would keep the program, and its window, running until it is done: leaving the
// event loop ends only the outermost one. Such work registers here what stops it; `stop` runs,
// while `context` lives, once the program's end is decided and before the event loop is told to
// end. Work that must not be cut (a file being saved) takes note and goes on to its end: the
// program ends as soon as it returns to the event loop.
void onProgramEnd(QObject *context, std::function<void()> stop);
// Runs what onProgramEnd registered (endProgram does, and so does the main window's shut-down,
// which leaves the event loop itself).
void stopWorkForProgramEnd();
// Test seam: what endProgram() does (nullptr restores leaving the event loop).
void setProgramEnd(std::function<void()> end);

} // namespace ShellWindows
