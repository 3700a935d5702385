#pragma once

#include <QString>

class QWidget;

// The outside tools' windows, found by their title: the tool's program path.

// Closes every tool started from exactly the program path `title`: the tools this program
// started from it (their consoles close, the tool's process group gets SIGTERM, then SIGKILL
// after a grace period) and any other running process whose executable is exactly that file.
// Nothing is waited for. An empty title closes nothing; nothing else is ever touched.
// Always returns 0. Errors show the error box ("Module 1", "CloseApplication").
short CloseApplication(const QString &title);

// The console window of the tool started from exactly the program path `title` (the newest
// running one, created hidden for a tool started hidden); nullptr when there is none.
QWidget *FindToolWindow(const QString &title);

// What WindowHandle does with a window.
namespace WindowAction {
enum : long { Close = 0, Show = 1, Hide = 2, Maximize = 3, Minimize = 4, Normal = 5 };
}

// Closes, shows, hides, maximises, minimises or restores one of this program's windows (a
// tool's console from FindToolWindow, above all). Closing a tool's console closes the tool.
// A null or no longer existing window, or any other action, does nothing.
// Errors show the error box ("Module 1", "WindowHandle").
void WindowHandle(QWidget *hWnd, long action);
