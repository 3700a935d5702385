#pragma once

#include "HttpBackend.h"

#include <QObject>

// The library's entry (Qt plugin): fetches over one QNetworkAccessManager, made on the first and
// ended with the application object.
class HttpFetchPlugin : public QObject, public HttpBackend::Factory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QuorvaneHttpFactory_iid)
    Q_INTERFACES(HttpBackend::Factory)
public:
    HttpBackend::Fetch *get(const QUrl &url, int timeoutMs, const HttpBackend::Events &events) override;
};
