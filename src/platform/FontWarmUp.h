#pragma once

#include <thread>

// Fontconfig reads its configuration (some fifty files) and its caches the first time anything
// asks for a font: about 7 ms here, all of it on the way to the first window with text. A
// program makes one of these first thing in main(): the reading runs on a thread of its own
// while the application connects to the display, and join() waits for it (at the latest the
// destructor does) before the first window is built, so the thread never outlives the start.
// When no thread can be started, the fonts are read as before, at their first use.
class FontWarmUp
{
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp &) = delete;
    FontWarmUp &operator=(const FontWarmUp &) = delete;

    void join();

private:
    std::thread m_thread;
};
