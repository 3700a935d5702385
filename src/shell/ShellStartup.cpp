#include "ShellStartup.h"

#include "AppPaths.h"
#include "AppSettings.h"
#include "Forms.h"
#include "LoadSettings.h"
#include "MediaPlugin.h"
#include "ReportError.h"
#include "ResourceImage.h"
#include "ShellWindows.h"
#include "StartSteps.h"
#include "StartupReport.h"
#include "ToolProcess.h"
#include "TrayIcons.h"
#include "frmMain.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif
#include <QSystemTrayIcon>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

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

// What "check" prints before the start-up report, one line each: whether the main window found
// its skin, whether the main tray icon has a picture, where the pop-up sound is and whether it
// is there, and whether the media plugin loads. Tests of an installed copy read them.
void printChecks()
{
    auto *main = Forms::existing<frmMain>(QStringLiteral("frmMain"));
    const QSystemTrayIcon *icon = TrayIcons::global().systemTrayIcon(TrayInstance::Main);
    const QIcon tray = icon ? icon->icon() : QIcon();
    const QString sound = AppSettings::defaultPopUpSound();
    QString problem;
    const bool media = MediaPlugin::factory(&problem) != nullptr;
    const auto yes = [](bool b) { return b ? "yes" : "no"; };
    std::fprintf(stderr, "quorvane-check skin %s\n", yes(main && main->hasSkin()));
    std::fprintf(stderr, "quorvane-check tray-icon %s\n", yes(!tray.isNull() && !tray.availableSizes().isEmpty()));
    std::fprintf(stderr, "quorvane-check sound %s %s\n", yes(QFileInfo(sound).isFile()), qPrintable(sound));
    std::fprintf(stderr, "quorvane-check program-folder %s\n", qPrintable(AppPaths::programFolder()));
    std::fprintf(stderr, "quorvane-check media-plugin %s %s\n", yes(media), qPrintable(problem));
    std::fflush(stderr);
}

enum class ProbeEnd { Stay, Quit, CheckAndQuit };

void report(ProbeEnd end)
{
    if (end == ProbeEnd::CheckAndQuit)
        printChecks();
    reportStartup(end != ProbeEnd::Stay);
}

// QUORVANE_STARTUP_PROBE=1 prints "quorvane-started <microseconds since the epoch>" on standard
// error once the main window has been painted and, when a notification area has taken the main
// tray icon, the icon too; "quit" also ends the program then; "check" prints the checks above
// first and ends it too. Used by the start-up benchmark, which builds an empty window that
// reports the same way, and by tests that start the program.
class StartupProbe : public QObject
{
public:
    explicit StartupProbe(ProbeEnd end) : QObject(qApp), m_end(end) { qApp->installEventFilter(this); }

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
        const ProbeEnd end = m_end;
        deleteLater();
        QTimer::singleShot(0, qApp, [end] { report(end); });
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

    ProbeEnd m_end;
    bool m_mainPainted = false;
    bool m_trayPainted = false;
};

bool g_ending = false;

// The windows whose work can be lost when the program ends, in the order they are asked: the
// records window's rows and the guide editor's project (its menu window answers), each when it
// is loaded (none is made for the question).
QList<QObject *> windowsWithWork()
{
    QList<QObject *> windows;
    for (const char *name : {"frmRecords", "frmGDIMenu"})
        if (QObject *w = Forms::existing(QString::fromLatin1(name)))
            windows << w;
    return windows;
}

bool unsavedWorkWaits()
{
    for (QObject *w : windowsWithWork()) {
        bool unsaved = false;
        QMetaObject::invokeMethod(w, "hasUnsavedChanges", Qt::DirectConnection, Q_RETURN_ARG(bool, unsaved));
        if (unsaved)
            return true;
    }
    return false;
}

// Every other request to end the program arrives as the application's Quit event: SIGTERM, SIGHUP
// and SIGINT (QuitOnSignals asks the application to quit), the session manager's end of the
// session, the platform's own termination. While the main window is loaded it takes the road of
// Exit, so the host servers are closed as "Unload USBhost" and "Unload NEThost" say, but asks
// nothing: the program is told to end, and may be killed soon after. Left to Qt, the event would
// close only the windows that show (a tool's console among them, which ends its tool) and never
// the main window hidden in the tray.
class QuitAsExit : public QObject
{
public:
    explicit QuitAsExit(QObject *parent) : QObject(parent) {}

    // The desktop session is about to end (the session manager's request to save, before its
    // order to quit). Rows and text that were never saved are asked about as Exit asks, when the
    // session manager lets the program ask; Cancel cancels the end of the session. Without its
    // leave they go with the program, and no list or project file is written.
#if QT_CONFIG(sessionmanager)
    static void commitData(QSessionManager &manager)
    {
        if (!unsavedWorkWaits() || !manager.allowsInteraction())
            return;
        if (mayEndProgram())
            manager.release();
        else
            manager.cancel();
    }
#endif

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Quit || watched != QCoreApplication::instance()
            || !Forms::existing(QStringLiteral("frmMain")))
            return false;
        endShell();
        return true;
    }
};

void takeQuitRequestsAsExit()
{
    static QPointer<QuitAsExit> filter;
    if (filter || !qApp)
        return;
    filter = new QuitAsExit(qApp);
    qApp->installEventFilter(filter);
#if QT_CONFIG(sessionmanager)
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, filter, &QuitAsExit::commitData);
#endif
}

void startupProbe(frmMain *main)
{
    const QByteArray probe = qgetenv("QUORVANE_STARTUP_PROBE");
    if (probe.isEmpty())
        return;
    const ProbeEnd end = probe == "check" ? ProbeEnd::CheckAndQuit : probe == "quit" ? ProbeEnd::Quit : ProbeEnd::Stay;
    if (main->isVisible())
        new StartupProbe(end);
    else
        QTimer::singleShot(0, qApp, [end] { report(end); });
}

// What a start leaves until the main window has been painted (at the latest two seconds on):
// - Qt's raster engine hands a long line or fill to the global thread pool in parts of some 64
//   rows, one task a part, and waits for them: the first paints of a start (the splash, the main
//   window with its lists and scroll bars) started a thread for each part, three to five, for
//   work of a few microseconds. Until then the pool keeps to one thread.
// - The splash goes out of sight at the end of the start; its window is taken down (its X window,
//   its shared picture, its skin) only then: work the first paint need not wait for.
// - The folders of tool logs that killed runs left in the temporary folder are removed then.
class AfterFirstPaint : public QObject
{
public:
    AfterFirstPaint() : QObject(qApp), m_limit(QThreadPool::globalInstance()->maxThreadCount())
    {
        QThreadPool::globalInstance()->setMaxThreadCount(1);
        pending() = this;
        // A test's fresh program (Forms::reset) starts with nothing left of an earlier start.
        static const bool hooked = (Forms::onReset([] { delete waiting(); }), true);
        Q_UNUSED(hooked);
    }
    ~AfterFirstPaint() override { finish(); }

    // The one waiting for the main window's first paint, if any.
    static AfterFirstPaint *waiting()
    {
        AfterFirstPaint *one = pending();
        return one && !one->m_finished ? one : nullptr;
    }

    // Hides a window closed during the start, and destroys it after the first paint.
    void destroyAfterPaint(QWidget *window)
    {
        window->hide();
        m_closed.append(window);
    }

    void finishAfterPaint(QWidget *main)
    {
        if (!main || !main->isVisible()) {
            finishNow();
            return;
        }
        main->installEventFilter(this);
        QTimer::singleShot(2000, this, [this] { finishNow(); });
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_finished)
            QTimer::singleShot(0, this, [this] { finishNow(); });
        return false;
    }

private:
    static QPointer<AfterFirstPaint> &pending()
    {
        static QPointer<AfterFirstPaint> one;
        return one;
    }
    void finishNow()
    {
        if (m_finished)
            return;
        finish();
        deleteLater();
    }
    void finish()
    {
        if (m_finished)
            return;
        m_finished = true;
        // Taken down with the application's last objects, the pool is already gone.
        if (QThreadPool *pool = QThreadPool::globalInstance())
            pool->setMaxThreadCount(m_limit);
        const QList<QPointer<QWidget>> closed = std::exchange(m_closed, {});
        for (const QPointer<QWidget> &window : closed)
            delete window.data();
        if (!closed.isEmpty())
            ResourceImage::forgetUnusedLarge();
        if (StartSteps::mayRun("tool log sweep"))
            ToolProcess::sweepLeftovers();
    }

    int m_limit;
    bool m_finished = false;
    QList<QPointer<QWidget>> m_closed;
};

// The splash is unloaded at the end of the start: at once out of sight, its window destroyed
// after the main window's first paint (at once when no start waits for one), and with it the
// large pictures no other window holds.
void unloadSplash()
{
    QObject *splash = Forms::release(QStringLiteral("frmProgress"));
    auto *window = qobject_cast<QWidget *>(splash);
    if (AfterFirstPaint *later = window ? AfterFirstPaint::waiting() : nullptr) {
        later->destroyAfterPaint(window);
    } else {
        delete splash;
        ResourceImage::forgetUnusedLarge();
    }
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
        // Each step only while the program is not told to end (StartSteps); the splash goes in
        // any case.
        if (StartSteps::mayRun("tray icon"))
            AddTrayIcon(main->windowIcon(), QStringLiteral("Quorvane"));
        unloadSplash();
        if (AppSettings::get().Check2.ticked() && StartSteps::mayRun("Auto Start/Execute"))
            main->Execute();
        if (AppSettings::get().Check3.ticked() && StartSteps::mayRun("Auto Hide"))
            main->Command4_Click();
        const QString line = commandLine();
        if (!line.isEmpty() && hooks().commandLineHandler && StartSteps::mayRun("command line"))
            hooks().commandLineHandler(line);
    });
}

frmMain *startShell(const QStringList &arguments)
{
    g_ending = false;
    takeQuitRequestsAsExit();
    setCommandLine(commandLineOf(arguments));
    // A start again in the same process (tests do) finishes what the last one left waiting.
    delete AfterFirstPaint::waiting();
    auto *later = new AfterFirstPaint;
    auto *main = Forms::get<frmMain>(QStringLiteral("frmMain"));
    if (!main) {
        later->finishAfterPaint(nullptr);
        return nullptr;
    }
    // "Auto Hide" and an opened image leave the window minimised and hidden: the tray icon is
    // the way back to it.
    if (!(main->windowState() & Qt::WindowMinimized) && StartSteps::mayRun("show"))
        main->show();
    later->finishAfterPaint(main);
    if (StartSteps::mayRun("start-up probe"))
        startupProbe(main);
    return main;
}

bool mayEndProgram()
{
    // A second Exit while the question is open waits for its answer.
    static bool asking = false;
    if (asking)
        return false;
    asking = true;
    const auto done = qScopeGuard([] { asking = false; });
    for (QObject *w : windowsWithWork()) {
        QPointer<QObject> window(w);
        bool mayEnd = true;
        if (window)
            QMetaObject::invokeMethod(window, "mayEndProgram", Qt::DirectConnection, Q_RETURN_ARG(bool, mayEnd));
        if (!mayEnd)
            return false;
    }
    return true;
}

bool shellEnding()
{
    return g_ending;
}

void exitShell()
{
    if (g_ending || !mayEndProgram())
        return;
    // A shut-down that began while the question was open (a signal) is not run again.
    if (!g_ending)
        endShell();
}

void endShell()
{
    // The main window's closing is the program's shut-down (host consoles closed as the options
    // say, its tray icons removed); then the five icons go in any case, the cisoplus icon
    // included, and the program ends. Nothing is asked and nothing saved.
    g_ending = true;
    if (auto *main = qobject_cast<QWidget *>(Forms::existing(QStringLiteral("frmMain")))) {
        main->close();
        Forms::unload(QStringLiteral("frmMain"));
    }
    DelTrayIcon();
    DelTray1();
    DelTray2();
    DelTray3();
    DelTray4();
    ShellWindows::endProgram();
}

void shutDownShell()
{
    // What still waits for the first paint is done now, while the application can take it.
    delete AfterFirstPaint::waiting();
    g_ending = true;
    // An event loop ended some other way still ends with the main window's shut-down (run once).
    if (auto *main = qobject_cast<QWidget *>(Forms::existing(QStringLiteral("frmMain"))))
        main->close();
    Forms::unloadAll();
    // The tray icons are widgets underneath: they go while the application can still take them
    // down, not with its last objects.
    delete &TrayIcons::global();
}
