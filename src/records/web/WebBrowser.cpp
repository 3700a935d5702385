/*
 * Loads the web engine library once per process and builds the browser control on top of it.
 * engine() is the single gate. A factory set by setEngineForTests wins. Otherwise the first call
 * loads the library under a message filter, calls prepare, hands over the storage folder, and
 * remembers either the factory or the reason it failed, so later calls repeat that outcome without
 * loading again. The constructor asks engine() for a factory and either shows the failure text in
 * a label or makes a view whose callbacks are re-emitted as this control's signals. Every command
 * forwards to the view and does nothing without one.
 */
#include "WebBrowser.h"

#include "AppPaths.h"
#include "NavigateErrors.h"
#include "PluginLibrary.h"

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The one file name used by engineCandidates, by PluginLibrary::load and in the not-installed
// message.
constexpr const char *kLibraryName = "quorvane_webengine.so";

// Process-wide state behind engine(). loaded and problem hold the single outcome of the load, and
// tried limits it to one attempt even when that attempt fails. forTests overrides both. storage is
// read only at that first load, so setStorageFolder must be called before the first engine() call
// to have any effect.
struct Engine
{
    WebEngineBackend::Factory *loaded = nullptr;
    WebEngineBackend::Factory *forTests = nullptr;
    QString problem;
    bool tried = false;
    std::optional<QString> storage;
};

Engine &state()
{
    // A function-local static, made on first use and shared by every control and by the static
    // members.
    static Engine e;
    return e;
}

// While the engine starts, Qt's advice to programs that link it (make the shared GL context
// before the application object) is not for us: this program loads it on purpose later, and
// makes that context then. Those two notes are dropped; every other message passes on.
QtMessageHandler g_previousHandler = nullptr;

void quietEngineStart(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Messages are matched by prefix only; every other message is passed on to the handler that
    // was in place before.
    if (message.startsWith(QLatin1String("Qt WebEngine seems to be initialized from a plugin"))
        || message.startsWith(QLatin1String("Attribute Qt::AA_ShareOpenGLContexts must be set before")))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// A scoped guard: the filter is installed only while the guard lives, and its destructor puts the
// previous handler back, on every return path of loadLibrary.
class QuietEngineStart
{
public:
    QuietEngineStart() { g_previousHandler = qInstallMessageHandler(quietEngineStart); }
    ~QuietEngineStart() { qInstallMessageHandler(g_previousHandler); }
};

WebEngineBackend::Factory *loadLibrary(QString *problem)
{
    const QuietEngineStart quiet;
    QStringList failures;
    QObject *root = PluginLibrary::load(
        QLatin1String(kLibraryName),
        [](QObject *o) { return qobject_cast<WebEngineBackend::Factory *>(o) != nullptr; },
        QStringLiteral("not the web engine"), &failures);
    // prepare runs only on an accepted factory, before it is returned. Without one, *problem gets
    // the not-installed text when the failure list stayed empty, or "could not be loaded" followed
    // by the failures joined with "; ".
    if (auto *factory = qobject_cast<WebEngineBackend::Factory *>(root)) {
        factory->prepare();
        return factory;
    }
    *problem = failures.isEmpty()
        ? QStringLiteral("The web engine (%1) is not installed.").arg(QLatin1String(kLibraryName))
        : QStringLiteral("The web engine could not be loaded. %1").arg(failures.join(QStringLiteral("; ")));
    return nullptr;
}

} // namespace

QStringList WebBrowser::engineCandidates()
{
    return AppPaths::pluginCandidates(QLatin1String(kLibraryName));
}

WebEngineBackend::Factory *WebBrowser::engine(QString *problem)
{
    Engine &e = state();
    // A test factory short-circuits everything: no load, no storage folder and no problem text.
    if (e.forTests)
        return e.forTests;
    if (!e.tried) {
        // tried is set before the load, so a failed load is never retried; loaded stays null and
        // problem keeps the reason for every later caller.
        e.tried = true;
        e.loaded = loadLibrary(&e.problem);
        if (e.loaded) {
            // With no folder set, the default is the program folder's "Web" subfolder; an empty
            // string set through setStorageFolder is passed on unchanged.
            e.loaded->setStorageFolder(e.storage.value_or(
                QDir(AppPaths::programFolder()).filePath(QStringLiteral("Web"))));
        }
    }
    // problem is optional and written only on failure, so a caller's earlier text is left alone
    // when the engine is there.
    if (!e.loaded && problem)
        *problem = e.problem;
    return e.loaded;
}

bool WebBrowser::engineLoaded()
{
    // True only after a real load succeeded; a test factory does not count.
    return state().loaded != nullptr;
}

void WebBrowser::setEngineForTests(WebEngineBackend::Factory *factory)
{
    state().forTests = factory;
}

void WebBrowser::setStorageFolder(std::optional<QString> folder)
{
    state().storage = std::move(folder);
}

WebBrowser::WebBrowser(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WebBrowser1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // On failure the reason stays in m_problem, which engineProblem returns.
    WebEngineBackend::Factory *factory = engine(&m_problem);
    if (!factory) {
        m_missing = new QLabel(m_problem, this);
        m_missing->setObjectName(QStringLiteral("lblNoEngine"));
        m_missing->setAlignment(Qt::AlignCenter);
        m_missing->setWordWrap(true);
        // Plain text, so a path or failure message is never read as markup.
        m_missing->setTextFormat(Qt::PlainText);
        layout->addWidget(m_missing);
        return;
    }
    // The events come back through this control's signals; a view that outlives the control
    // (while it is being destroyed) reaches nothing.
    QPointer<WebBrowser> self(this);
    WebEngineBackend::Events events;
    events.statusTextChange = [self](const QString &text) {
        if (self)
            emit self->StatusTextChange(text);
    };
    events.titleChange = [self](const QString &text) {
        if (self)
            emit self->TitleChange(text);
    };
    events.newWindow = [self] {
        bool cancel = false;
        if (self)
            emit self->NewWindow2(cancel);
        // cancel starts false, so the new window is allowed when the control is gone or no handler
        // sets it.
        return cancel;
    };
    events.navigateError = [self](const QUrl &url, WebEngineBackend::ErrorDomain domain, int code) {
        if (!self)
            return;
        // Only errors that NavigateErrors maps to a status code are reported; an empty result
        // drops the event.
        if (const auto status = NavigateErrors::statusCode(domain, code))
            emit self->NavigateError(url.toString(), *status);
    };
    m_view = factory->createView(this, events);
    m_view->widget()->setObjectName(QStringLiteral("WebView"));
    layout->addWidget(m_view->widget());
    // Focus given to the control goes on to the page.
    setFocusProxy(m_view->widget());
}

WebBrowser::~WebBrowser() = default;

void WebBrowser::Navigate(const QString &address)
{
    // Each command here is a no-op without a view, which is the missing-engine case.
    if (m_view)
        m_view->navigate(address);
}

void WebBrowser::GoBack()
{
    if (m_view)
        m_view->goBack();
}

void WebBrowser::GoForward()
{
    if (m_view)
        m_view->goForward();
}

void WebBrowser::Refresh()
{
    if (m_view)
        m_view->reload();
}

void WebBrowser::Stop()
{
    if (m_view)
        m_view->stop();
}

QString WebBrowser::LocationURL() const
{
    return m_view ? m_view->locationUrl() : QString();
}

QString WebBrowser::LocationName() const
{
    return m_view ? m_view->locationName() : QString();
}
