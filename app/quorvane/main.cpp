#include "ControlsAccessibility.h"
#include "ProgramLook.h"
#include "CsoForms.h"
#include "ExplorerForms.h"
#include "FileOpen.h"
#include "QuitOnSignals.h"
#include "RecordsForms.h"
#include "ImagerForms.h"
#include "SessionBus.h"
#include "POPstationForms.h"
#include "SharedForms.h"
#include "ShellForms.h"
#include "ShellStartup.h"
#include "WebForms.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Media through GStreamer (the plugins the program installs), unless the user chose otherwise.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    SessionBus::disableAutolaunch();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    ControlsAccessibility::install();
    ProgramLook::install();
    // The program lives in the tray: closing a tool's console or hiding the main window never ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    // A session's end or a kill ends it as Exit does.
    QuitOnSignals();
    registerSharedForms();
    registerShellForms();
    registerCsoForms();
    registerRecordsForms();
    registerExplorerForms();
    registerImagerForms();
    registerPOPstationForms();
    registerWebForms();
    setCommandLineHandler(File_Open);
    if (!startShell(QCoreApplication::arguments().mid(1)))
        return 1;
    const int code = app.exec();
    shutDownShell();
    return code;
}
