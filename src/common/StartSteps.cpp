/*
 * Keeps one process-wide optional watcher, which mayRun calls with each step's name before
 * answering whether the quit signal has not yet come.
 */
#include "StartSteps.h"

#include "QuitOnSignals.h"

namespace StartSteps {

namespace {

std::function<void(const char *)> &watcher()
{
    static std::function<void(const char *)> watch;
    return watch;
}

} // namespace

bool mayRun(const char *name)
{
    if (watcher())
        watcher()(name);
    return !QuitSignalled();
}

void setWatch(std::function<void(const char *name)> watch)
{
    watcher() = std::move(watch);
}

} // namespace StartSteps
