#include "ShellStartup.h"

#include "Forms.h"
#include "LoadSettings.h"
#include "OptionsAccess.h"
#include "ReportError.h"
#include "StartupReport.h"
#include "ToolProcess.h"
#include "TrayIcons.h"
#include "frmMain.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstring>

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

// QUORVANE_STARTUP_PROBE=1 prints "quorvane-started <microseconds since the epoch>" on standard
// error once the main window has been painted and, when a notification area has taken the main
// tray icon, the icon too; "quit" also ends the program then. Used by the start-up benchmark,
// which builds an empty window that reports the same way.
class StartupProbe : public QObject
{
public:
    explicit StartupProbe(bool quit) : QObject(qApp), m_quit(quit) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        if (w->objectName() == QLatin1String("frmMain"))
            m_mainPainted = true;
        else if (isTrayIcon(w))
            m_trayPainted = true;
        if (!m_mainPainted || (!m_trayPainted && trayIconWaiting()))
            return false;
        qApp->removeEventFilter(this);
        const bool quit = m_quit;
        deleteLater();
        QTimer::singleShot(0, qApp, [quit] { reportStartup(quit); });
        return false;
    }

private:
    // The icon's own window, which Qt shows when an X11 notification area docks it.
    static bool isTrayIcon(const QWidget *w)
    {
        return std::strcmp(w->metaObject()->className(), "QSystemTrayIconSys") == 0;
    }
    static bool trayIconWaiting()
    {
        const QWidgetList all = QApplication::topLevelWidgets();
        return std::any_of(all.cbegin(), all.cend(), [](const QWidget *w) { return isTrayIcon(w); });
    }

    bool m_quit;
    bool m_mainPainted = false;
    bool m_trayPainted = false;
};

void startupProbe(frmMain *main)
{
    const QByteArray probe = qgetenv("QUORVANE_STARTUP_PROBE");
    if (probe.isEmpty())
        return;
    const bool quit = probe == "quit";
    if (main->isVisible())
        new StartupProbe(quit);
    else
        QTimer::singleShot(0, qApp, [quit] { reportStartup(quit); });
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
    // The tray icons are widgets underneath: they go while the application can still take them
    // down, not with its last objects.
    delete &TrayIcons::global();
}
