#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class frmMain;

// The program's start and the end of its start-up.
//
// main() registers the windows, hands over the hooks below, and calls startShell(). The main
// window's Load runs the whole start-up; Hide_Form is its last-but-one step.

// Called by Hide_Form with the program's command line when it is not empty (the compressor's
// File_Open). The command line is the program's arguments joined by blanks, as given (an image
// opened from the file manager arrives as its path, without quotes).
void setCommandLineHandler(std::function<void(const QString &)> handler);
// Replaces LoadSettings in the main window's Load (tests look at the start-up from there).
// nullptr: LoadSettings.
void setSettingsLoader(std::function<void()> loader);

// The program's command line as Hide_Form hands it on.
void setCommandLine(const QString &commandLine);
QString commandLine();
// The arguments joined by blanks ("" for none).
QString commandLineOf(const QStringList &arguments);

// The main window's Load step 8: LoadSettings, or the loader set above.
void runSettingsLoader();

// The start-up tail: the main tray icon, the splash closed, then "Auto Start/Execute" (Execute),
// "Auto Hide" (hide the main window) and the command line, in that order. The first error stops
// it and shows the error box ("Module 2" / "Hide_Form"). Each of them is a step of the start
// (StartSteps): once the program is told to end, only the splash goes.
void Hide_Form();

// Starts the program: loads the main window (the whole start-up) and shows it unless the
// start-up hid it or the program was told to end during it. Returns the main window, or nullptr
// when it is not registered.
// From then on, every request to quit that reaches the application (a signal through
// QuitOnSignals, the end of the desktop session) ends the program as Exit does, while the main
// window is loaded, but without a question (endShell). When the desktop session ends and its
// session manager lets the program ask, the records window's rows and the guide editor's text
// that were never saved are asked about first (mayEndProgram), and Cancel cancels the end of the
// session.
frmMain *startShell(const QStringList &arguments);

// Whether the program may end now. The records window, when it is loaded and holds rows that
// were never saved, asks (Yes saves the list first, No lets the rows go, Cancel keeps the program
// running); then the guide editor, when its project has changes never saved, asks its own
// question the same way. False when the user keeps the program running, or while a question is
// already open. With nothing unsaved it asks nothing and makes no window.
bool mayEndProgram();

// Exit, from the main menu and the tray menu: mayEndProgram, then endShell. Nothing happens when
// the user keeps the program running. (The main window closed by the user asks the same in its
// own closing, then runs its shut-down.)
void exitShell();

// The shut-down, asking nothing: the main window's shut-down (QueryUnload and Unload: the host
// servers closed as the options say), every tray icon removed, then the end of the program
// (ShellWindows::endProgram). Rows the records window and text the guide editor never saved are
// lost; no list or project file is written.
void endShell();
// True once the shut-down has begun (endShell, shutDownShell), until the next startShell: the
// main window's closing is then part of it and asks nothing.
bool shellEnding();

// After the event loop: the main window's shut-down when the loop ended without it, then the
// windows go, then the tool registry (tools keep running), while the application still exists.
void shutDownShell();
