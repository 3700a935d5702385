#pragma once

#include "AppError.h"

#include <QString>

#include <exception>
#include <utility>

// The one error box of the program: "Error occured:", then the module, function, number, source
// and description, critical icon, OK alone, title "Quorvane:". Always returns true.
bool ReportError(const QString &module, const QString &procedure, const QString &number,
                 const QString &source, const QString &description);
bool ReportError(const QString &module, const QString &procedure, const AppError &error);

// The AppError a caught exception stands for (a std::exception becomes number 5 with its text).
AppError errorFromCurrentException();

// Report-and-return: runs `body`; when it throws, shows the error box with `module` and
// `procedure` (unless the error number is 0) and returns false. The rest of the body is skipped
// and nothing reaches the caller.
template <class Body>
bool Guarded(const QString &module, const QString &procedure, Body &&body)
{
    try {
        std::forward<Body>(body)();
        return true;
    } catch (...) {
        const AppError e = errorFromCurrentException();
        if (e.number != 0)
            ReportError(module, procedure, e);
        return false;
    }
}

// A step that goes on after a failure of its own: runs `body`; whatever it throws is dropped and
// nothing is reported (the "each step goes on" procedures: Load handlers, list building ...).
template <class Body>
void SkipOnError(Body &&body)
{
    try {
        std::forward<Body>(body)();
    } catch (...) {
    }
}
