#pragma once

// SIGTERM, SIGINT and SIGHUP ask the application to quit, from the event loop, instead of the
// program dying where it stands: the handler only writes a byte to a pipe and the event loop
// calls QCoreApplication::quit(). What a quit does is the program's own: the main program
// takes it as its Exit (startShell). Call once, with the application made.
//
// Before the main loop runs (RunMainLoop), quit() would do nothing: a signal that comes then is
// kept (QuitSignalled), at once, whether or not an event loop runs. Once an inner loop runs (a
// modal box of the start, such as the one about a settings file that cannot be read), every
// modal window is closed as Escape closes it; boxes asked for from then on are not shown
// (Prompts answers as Escape would), no further step of the start runs (StartSteps), and the
// main loop quits as soon as it runs.
void QuitOnSignals();

// Test seam: SIGTERM, SIGINT and SIGHUP get their default action back, and a signal that came
// before the main loop is forgotten.
void ForgetQuitSignals();

// Runs the application's main loop (QCoreApplication::exec) and returns its exit code.
int RunMainLoop();

// Whether a signal asked the program to end before its main loop ran.
bool QuitSignalled();
