#include "WebEnginePlugin.h"

#include "WebEngineView.h"

#include <QCoreApplication>
#include <QDir>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

#include <unistd.h>

// QtGui's own setter of the shared context (exported by QtGui, declared in its private headers).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace {

// The profile outlives every page: the program's windows (and with them their pop-ups) are
// unloaded after the event loop ends, so the profile goes at the very end, before the engine
// itself (post routines run last added, first called).
QPointer<QWebEngineProfile> g_profile;

// The engine draws through a GL context shared with the window system's. Qt makes the shared
// context at start-up when asked to (Qt::AA_ShareOpenGLContexts), which would load the GL drivers
// into every start of the program; here it is made when the engine is first needed, just as Qt
// would have made it (without a display that offers GL it stays invalid and the engine draws
// without GL).
void ensureSharedGlContext()
{
    if (QOpenGLContext::globalShareContext())
        return;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    auto *context = new QOpenGLContext(QCoreApplication::instance());
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
}

void releaseProfile()
{
    delete g_profile.data();
}

// Chromium's sandbox refuses to run as root; the engine then runs without it. The engine reads
// its switch from the environment once, as it starts (with the first profile), and hands it to
// its own processes on their command lines: it is set for that moment only, so the environment
// of the tools the program starts afterwards is the one the program was given.
class SandboxSwitch
{
public:
    SandboxSwitch() : m_set(::geteuid() == 0 && !qEnvironmentVariableIsSet(kName))
    {
        if (m_set)
            qputenv(kName, "1");
    }
    ~SandboxSwitch()
    {
        if (m_set)
            qunsetenv(kName);
    }
    SandboxSwitch(const SandboxSwitch &) = delete;
    SandboxSwitch &operator=(const SandboxSwitch &) = delete;

private:
    static constexpr const char *kName = "QTWEBENGINE_DISABLE_SANDBOX";
    const bool m_set;
};

} // namespace

WebEnginePlugin::WebEnginePlugin() = default;

WebEnginePlugin::~WebEnginePlugin() = default;

void WebEnginePlugin::prepare()
{
    ensureSharedGlContext();
}

void WebEnginePlugin::setStorageFolder(const QString &storageFolder)
{
    if (!m_profile)
        m_storage = storageFolder;
}

QWebEngineProfile *WebEnginePlugin::profile()
{
    if (m_profile)
        return m_profile;
    const SandboxSwitch sandbox;
    if (m_storage.isEmpty()) {
        m_profile = new QWebEngineProfile;
    } else {
        QDir().mkpath(m_storage);
        m_profile = new QWebEngineProfile(QStringLiteral("Quorvane"));
        m_profile->setPersistentStoragePath(m_storage);
        m_profile->setCachePath(QDir(m_storage).filePath(QStringLiteral("cache")));
    }
    g_profile = m_profile;
    qAddPostRoutine(releaseProfile);
    return m_profile;
}

WebEngineBackend::View *WebEnginePlugin::createView(QWidget *parent, const WebEngineBackend::Events &events)
{
    return new WebEngineView(profile(), events, parent);
}

void WebEnginePlugin::clearCache()
{
    profile()->clearHttpCache();
}

void WebEnginePlugin::deleteCookies()
{
    profile()->cookieStore()->deleteAllCookies();
}

QString WebEnginePlugin::cacheFolder() const
{
    return m_profile ? m_profile->cachePath() : QString();
}

QString WebEnginePlugin::storageFolder() const
{
    return m_profile ? m_profile->persistentStoragePath() : m_storage;
}

QString WebEnginePlugin::engineVersion() const
{
    return QStringLiteral("Qt WebEngine %1 (Chromium %2)")
        .arg(QLatin1String(qWebEngineVersion()), QLatin1String(qWebEngineChromiumVersion()));
}
