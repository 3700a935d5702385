#include "ShellStartup.h"

#include "Forms.h"
#include "LoadSettings.h"
#include "OptionsAccess.h"
#include "ReportError.h"
#include "ToolProcess.h"
#include "TrayIcons.h"
#include "frmMain.h"


#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>
#include <QEvent>
#include <QWidget>

#include <cstdio>

namespace {

struct Hooks
{
    std::function<void(const QString &)> commandLineHandler;
    std::function<void()> settingsLoader;
    QString commandLine;
};

Hooks &hooks()
{
    static Hooks h;
    return h;
}

// QUORVANE_STARTUP_PROBE=1 prints the moment the main window is first painted on screen, its
// tray icon added ("quorvane-started <ms since the epoch>"), on standard error; "quit" also ends
// the program then. Used by the start-up benchmark.
class StartupProbe : public QObject
{
public:
    StartupProbe(QWidget *main, bool quit) : QObject(main), m_quit(quit) { main->installEventFilter(this); }

    static void report(bool quit)
    {
        std::fprintf(stderr, "quorvane-started %lld\n",
                     static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
        std::fflush(stderr);
        if (quit)
            QCoreApplication::exit(0);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            const bool quit = m_quit;
            deleteLater();
            QTimer::singleShot(0, [quit] { report(quit); });
        }
        return false;
    }

private:
    bool m_quit;
};

void startupProbe(frmMain *main)
{
    const QByteArray probe = qgetenv("QUORVANE_STARTUP_PROBE");
    if (probe.isEmpty())
        return;
    const bool quit = probe == "quit";
    if (main->isVisible())
        new StartupProbe(main, quit);
    else
        QTimer::singleShot(0, [quit] { StartupProbe::report(quit); });
}

} // namespace

void setCommandLineHandler(std::function<void(const QString &)> handler)
{
    hooks().commandLineHandler = std::move(handler);
}

void setSettingsLoader(std::function<void()> loader)
{
    hooks().settingsLoader = std::move(loader);
}

void setCommandLine(const QString &commandLine)
{
    hooks().commandLine = commandLine;
}

QString commandLine()
{
    return hooks().commandLine;
}

QString commandLineOf(const QStringList &arguments)
{
    return arguments.join(QLatin1Char(' '));
}

void runSettingsLoader()
{
    if (hooks().settingsLoader)
        hooks().settingsLoader();
    else
        LoadSettings();
}

void Hide_Form()
{
    Guarded(QStringLiteral("Module 2"), QStringLiteral("Hide_Form"), [] {
        auto *main = Forms::get<frmMain>(QStringLiteral("frmMain"));
        if (!main)
            raiseError(AppError::ObjectNotSet, QStringLiteral("Hide_Form"));
        AddTrayIcon(main->windowIcon(), QStringLiteral("Quorvane"));
        Forms::unload(QStringLiteral("frmProgress"));
        if (OptionsAccess::ticked("Check2"))
            main->Execute();
        if (OptionsAccess::ticked("Check3"))
            main->Command4_Click();
        const QString line = commandLine();
        if (!line.isEmpty() && hooks().commandLineHandler)
            hooks().commandLineHandler(line);
    });
}

frmMain *startShell(const QStringList &arguments)
{
    setCommandLine(commandLineOf(arguments));
    auto *main = Forms::get<frmMain>(QStringLiteral("frmMain"));
    if (!main)
        return nullptr;
    // "Auto Hide" and an opened image leave the window minimised and hidden: the tray icon is
    // the way back to it.
    if (!(main->windowState() & Qt::WindowMinimized))
        main->show();
    startupProbe(main);
    return main;
}

void shutDownShell()
{
    Forms::unloadAll();
}
