#include "ControlsAccessibility.h"
#include "ProgramLook.h"
#include "FileOpen.h"
#include "ProgramForms.h"
#include "QuitOnSignals.h"
#include "SessionBus.h"
#include "ShellStartup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Media through GStreamer (the plugins the program installs), unless the user chose otherwise.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    SessionBus::disableAutolaunch();
    QApplication app(argc, argv);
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
    const int code = app.exec();
    shutDownShell();
    return code;
}
