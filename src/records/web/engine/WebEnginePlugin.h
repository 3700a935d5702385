#pragma once

#include "WebEngineBackend.h"

#include <QObject>
#include <QPointer>

class QWebEngineProfile;

// The library's entry (Qt plugin): the views of the program's browser control and the one
// persistent profile they share.
class WebEnginePlugin : public QObject, public WebEngineBackend::Factory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QuorvaneWebEngineFactory_iid)
    Q_INTERFACES(WebEngineBackend::Factory)
public:
    WebEnginePlugin();
    ~WebEnginePlugin() override;

    void prepare() override;
    void setStorageFolder(const QString &storageFolder) override;
    WebEngineBackend::View *createView(QWidget *parent, const WebEngineBackend::Events &events) override;
    void clearCache() override;
    void deleteCookies() override;
    QString cacheFolder() const override;
    QString storageFolder() const override;
    QString engineVersion() const override;

private:
    QWebEngineProfile *profile();

    QString m_storage;
    QPointer<QWebEngineProfile> m_profile;
};
