#include "WebEnginePlugin.h"

#include "WebEngineView.h"

#include <QCoreApplication>
#include <QDir>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

namespace {

// The profile outlives every page: the program's windows (and with them their pop-ups) are
// unloaded after the event loop ends, so the profile goes at the very end, before the engine
// itself (post routines run last added, first called).
QPointer<QWebEngineProfile> g_profile;

void releaseProfile()
{
    delete g_profile.data();
}

} // namespace

WebEnginePlugin::WebEnginePlugin() = default;

WebEnginePlugin::~WebEnginePlugin() = default;

void WebEnginePlugin::setStorageFolder(const QString &storageFolder)
{
    if (!m_profile)
        m_storage = storageFolder;
}

QWebEngineProfile *WebEnginePlugin::profile()
{
    if (m_profile)
        return m_profile;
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
