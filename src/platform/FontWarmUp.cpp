#include "FontWarmUp.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

FontWarmUp::FontWarmUp()
{
    try {
        // What Qt's font database asks of fontconfig first: fontconfig keeps it once read, for
        // every thread.
        m_thread = std::thread([] { FcInit(); });
    } catch (const std::system_error &) {
    }
}

FontWarmUp::~FontWarmUp()
{
    join();
}

void FontWarmUp::join()
{
    if (m_thread.joinable())
        m_thread.join();
}
