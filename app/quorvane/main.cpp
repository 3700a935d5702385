#include "ControlsAccessibility.h"
#include "ProgramLook.h"
#include "FileOpen.h"
#include "FontWarmUp.h"
#include "ProgramForms.h"
#include "QuitOnSignals.h"
#include "SessionBus.h"
#include "ShellStartup.h"

#include <QApplication>

#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char *argv[])
{
#ifdef __GLIBC__
    // One heap for every thread. The program's threads (the display's reader, the session bus,
    // the font reading below, a copy or a picture decode) allocate little, and each would
    // otherwise keep a heap of its own, mostly empty, for the rest of the run.
    mallopt(M_ARENA_MAX, 1);
#endif
    // Media through GStreamer (the plugins the program installs), unless the user chose otherwise.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    FontWarmUp fonts;
    SessionBus::disableAutolaunch();
    QApplication app(argc, argv);
    fonts.join();
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    // The desktop's menu entry it is started from (share/applications/quorvane.desktop).
    QGuiApplication::setDesktopFileName(QStringLiteral("quorvane"));
    ControlsAccessibility::install();
    ProgramLook::install();
    // The program lives in the tray: closing a tool's console or hiding the main window never ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    // A session's end or a kill ends it as Exit does.
    QuitOnSignals();
    registerProgramForms();
    setCommandLineHandler(File_Open);
    if (!startShell(QCoreApplication::arguments().mid(1)))
        return 1;
    const int code = RunMainLoop();
    shutDownShell();
    return code;
}
