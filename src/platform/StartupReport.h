#pragma once

// How a program tells the start-up benchmark (and the tests that start it) that its main window
// has been painted: "quorvane-started <microseconds since the epoch>" on standard error. With
// `quit` the program then ends. Header only, so that the benchmark's empty window reports the
// same way without linking the program's libraries.
//
// The Checker reports the same way under its own tag, "checker-started" (bench/startup_checker.sh).

#include <QCoreApplication>

#include <chrono>
#include <cstdio>

inline void reportStartup(bool quit, const char *tag = "quorvane-started")
{
    const long long count = std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
    std::fprintf(stderr, "%s %lld\n", tag, count);
    std::fflush(stderr);
    if (quit)
        QCoreApplication::exit(0);
}
