#pragma once

#include "ReportError.h"

#include <functional>
#include <utility>

// The main program's start runs as steps: the load of the main window, the settings loader's
// statements, the start-up tail. Once the program is told to end during the start (a signal,
// QuitSignalled), no further step runs, whichever step the signal came in: the start leaves
// nothing behind that a later step would have made (a folder, a tray icon, a served folder, a
// write to Opt.ini).
namespace StartSteps {

// Whether the step `name` may run: false once the program is told to end.
bool mayRun(const char *name);

// Runs `body` as the step `name`, one that goes on after a failure of its own (SkipOnError),
// when it may run.
template <class Body>
void run(const char *name, Body &&body)
{
    if (mayRun(name))
        SkipOnError(std::forward<Body>(body));
}

// Test seam: `watch` is called with the name of each step as the start reaches it, before it is
// asked whether it may run (nullptr: nothing is called).
void setWatch(std::function<void(const char *name)> watch);

} // namespace StartSteps
