#include "SessionBus.h"

#include <QByteArray>
#include <QtGlobal>

#include <sys/stat.h>

namespace SessionBus {

void disableAutolaunch()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    // The bus a systemd user session provides; the D-Bus library finds it there by itself.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat st;
    if (!runtime.isEmpty() && ::stat((runtime + "/bus").constData(), &st) == 0 && S_ISSOCK(st.st_mode))
        return;
    // An address of a kind the library does not know: connecting fails at once, nothing starts.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

} // namespace SessionBus
