#pragma once

// How a program tells the start-up benchmark (and the tests that start it) that its main window
// has been painted: "quorvane-started <microseconds since the epoch>" on standard error. With
// `quit` the program then ends. Header only, so that the benchmark's empty window reports the
// same way without linking the program's libraries.
//
// The Checker reports under its own tag, "checker-started", in milliseconds: its benchmark
// (bench/startup_checker.sh) reads that.

#include <QCoreApplication>

#include <chrono>
#include <cstdio>

enum class StartupUnit { Microseconds, Milliseconds };

inline void reportStartup(bool quit, const char *tag = "quorvane-started",
                          StartupUnit unit = StartupUnit::Microseconds)
{
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const long long count = unit == StartupUnit::Microseconds
        ? std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count()
        : std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
    std::fprintf(stderr, "%s %lld\n", tag, count);
    std::fflush(stderr);
    if (quit)
        QCoreApplication::exit(0);
}
