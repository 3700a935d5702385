#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QtPlugin>

#include <functional>

// Web fetches (the update check) through Qt Network, which lives in a library of its own loaded
// on the first fetch (HttpPlugin), so that the program starts and idles without Qt Network and
// the libraries it pulls in (Kerberos, the proxy resolver). Both sides share only this header:
// no Qt meta-objects and no symbols cross the boundary, just the virtual calls and callbacks.
namespace HttpBackend {

// How a fetch ended.
struct Result
{
    // 0 when the fetch succeeded, else Qt Network's error number (QNetworkReply::NetworkError).
    int error = 0;
    QString errorString;
    // The HTTP status the server gave; 0 when no answer came.
    int status = 0;
    QByteArray body;
};

// What a fetch tells its owner, from the event loop; every callback may be left empty.
struct Events
{
    std::function<void()> connecting;
    std::function<void()> requestSent;
    std::function<void()> answerStarted;
    // Called once at the end, unless the fetch was cancelled first.
    std::function<void(const Result &)> finished;
};

// One running fetch. Deleting it cancels it: no callback comes after that, not even from within
// one (a callback may delete its fetch).
class Fetch
{
public:
    virtual ~Fetch() = default;
};

// The library's entry.
class Factory
{
public:
    virtual ~Factory() = default;
    // A GET of `url` from the network (never from a cache); a transfer that stalls for
    // `timeoutMs` fails.
    virtual Fetch *get(const QUrl &url, int timeoutMs, const Events &events) = 0;
};

} // namespace HttpBackend

#define QuorvaneHttpFactory_iid "org.quorvane.HttpFactory/1.0"
Q_DECLARE_INTERFACE(HttpBackend::Factory, QuorvaneHttpFactory_iid)
