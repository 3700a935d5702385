#pragma once

namespace Checker {

// The Checker program: names the application, loads its window centred on the screen, shows it
// and runs until the window unloads. Needs the application object; returns its exit code.
//
// QUORVANE_STARTUP_PROBE=1 prints "checker-started <microseconds since the epoch>" on standard error when
// the window is first painted; "quit" also ends the program then (the start-up benchmark).
int runChecker();

} // namespace Checker
