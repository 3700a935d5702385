/*
 * Maps an outside tool's program path to its process and console window through the shared
 * ToolProcess instance, and acts on this program's own top-level windows. CloseApplication and
 * WindowHandle run their work inside Guarded under "Module 1" with their own names; FindToolWindow
 * is a plain lookup.
 */
#include "ToolWindows.h"

#include "ReportError.h"
#include "ToolConsole.h"
#include "ToolProcess.h"

#include <QApplication>
#include <QWidget>

namespace {

const QString Module = QStringLiteral("Module 1");

} // namespace

// The result is fixed at 0, whatever the guarded body did.
short CloseApplication(const QString &title)
{
    Guarded(Module, QStringLiteral("CloseApplication"), [&] {
        if (title.isEmpty())
            return; // a tool whose path is not set has no window
        ToolProcess::instance().closeProgram(title);
    });
    return 0;
}

QWidget *FindToolWindow(const QString &title)
{
    if (title.isEmpty())
        return nullptr;
    return ToolProcess::instance().consoleOf(title);
}

void WindowHandle(QWidget *hWnd, long action)
{
    // Show also raises and activates the window, so a hidden console comes to the front rather
    // than only becoming visible behind others.
    Guarded(Module, QStringLiteral("WindowHandle"), [&] {
        // Only a window of ours that still exists: the pointer is compared, never followed blindly.
        if (!hWnd || !QApplication::topLevelWidgets().contains(hWnd))
            return;
        switch (action) {
        case WindowAction::Close:
            hWnd->close();
            break;
        case WindowAction::Show:
            hWnd->show();
            hWnd->raise();
            hWnd->activateWindow();
            break;
        case WindowAction::Hide:
            hWnd->hide();
            break;
        case WindowAction::Maximize:
            hWnd->showMaximized();
            break;
        case WindowAction::Minimize:
            hWnd->showMinimized();
            break;
        case WindowAction::Normal:
            hWnd->showNormal();
            break;
        default:
            break;
        }
    });
}
