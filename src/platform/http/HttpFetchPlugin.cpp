#include "HttpFetchPlugin.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace {

// The manager goes when the application object does. Left to this library's unloading at the
// process's exit, it went after the network module's own objects, with its thread still running.
QPointer<QNetworkAccessManager> g_net;

void endNetwork()
{
    delete g_net.data();
}

class Fetch : public HttpBackend::Fetch
{
public:
    Fetch(QNetworkReply *reply, const HttpBackend::Events &events) : m_reply(reply)
    {
        // The callbacks are copied into the connections: a callback that deletes this fetch
        // leaves them whole until it returns.
        const auto forward = [reply](auto signal, const std::function<void()> &f) {
            if (f)
                QObject::connect(reply, signal, reply, f);
        };
        forward(&QNetworkReply::socketStartedConnecting, events.connecting);
        forward(&QNetworkReply::requestSent, events.requestSent);
        forward(&QNetworkReply::metaDataChanged, events.answerStarted);
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done = events.finished] {
            HttpBackend::Result r;
            r.error = reply->error();
            if (r.error != QNetworkReply::NoError)
                r.errorString = reply->errorString();
            r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            r.body = reply->readAll();
            reply->disconnect();
            reply->deleteLater();
            if (done)
                done(r);
        });
    }

    ~Fetch() override
    {
        if (!m_reply)
            return;
        m_reply->disconnect();
        m_reply->abort();
        m_reply->deleteLater();
    }

private:
    QPointer<QNetworkReply> m_reply;
};

} // namespace

HttpBackend::Fetch *HttpFetchPlugin::get(const QUrl &url, int timeoutMs, const HttpBackend::Events &events)
{
    if (!g_net) {
        g_net = new QNetworkAccessManager(this);
        qAddPostRoutine(endNetwork);
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    return new Fetch(g_net->get(request), events);
}
