/*
 * Starts the Checker: installs the accessibility and look hooks, loads the main window, centres it
 * on the primary screen, shows it and runs the event loop. When QUORVANE_STARTUP_PROBE is set, a
 * one-shot event filter on the window reports its first paint and then removes itself.
 */
#include "CheckerStartup.h"

#include "CheckerAccessible.h"
#include "ControlsAccessibility.h"
#include "ButtonEx.h"
#include "ProgramLook.h"
#include "StartupReport.h"
#include "frmMain.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QTimer>


namespace Checker {

namespace {

class StartupProbe : public QObject
{
public:
    // Parented to the window, so it goes with it even if no paint ever arrives.
    StartupProbe(QWidget *window, bool quit) : QObject(window), m_quit(quit) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            const bool quit = m_quit;
            // Reported on the next turn of the event loop, after the paint; only the flag is
            // captured, since the probe deletes itself.
            QTimer::singleShot(0, [quit] { reportStartup(quit, "checker-started"); });
            deleteLater();
        }
        // Never swallows the event, so the window paints as usual.
        return false;
    }

private:
    bool m_quit;
};

} // namespace

int runChecker()
{
    QApplication::setApplicationName(QStringLiteral("Quorvane Checker"));
    ControlsAccessibility::install();
    installCheckerAccessibility();
    ProgramLook::install();
    frmMain window;
    window.Form_Load();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect r = window.frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        window.move(r.topLeft());
    }
    const QByteArray probe = qgetenv("QUORVANE_STARTUP_PROBE");
    if (!probe.isEmpty())
        new StartupProbe(&window, probe == "quit");
    window.show();
    window.cmdCheck->setFocus();
    return QApplication::exec();
}

} // namespace Checker
