#pragma once

#include <QtPlugin>
#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

// The web engine behind the browser control. It lives in a library of its own (the only code
// that links Qt WebEngine), loaded when the first browser control is made, so that the program
// starts and idles without Chromium. Both sides share only this header: no Qt meta-objects and
// no symbols cross the boundary, just the virtual calls below and the callbacks.
namespace WebEngineBackend {

// Where a failed navigation's error code comes from.
enum class ErrorDomain {
    None,
    Internal,
    Connection,   // the network stack's codes (negative numbers)
    Certificate,
    Http,         // protocol errors of the network stack (negative numbers)
    Ftp,
    Dns,
    HttpStatus,   // the server answered with this HTTP status (404, 500 ...)
};

// What a view tells its owner; every callback may be left empty.
struct Events
{
    // A new status text: the link under the mouse, the state of the load, or "".
    std::function<void(const QString &)> statusTextChange;
    std::function<void(const QString &)> titleChange;
    // A page asks for a new window; return true to refuse it.
    std::function<bool()> newWindow;
    // A navigation of the top frame failed.
    std::function<void(const QUrl &, ErrorDomain, int code)> navigateError;
};

// One web view. The widget belongs to the parent it was made with.
class View
{
public:
    virtual ~View() = default;
    virtual QWidget *widget() = 0;
    // Loads an address as a browser's address bar would read it ("example.org" gets a scheme).
    virtual void navigate(const QString &address) = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual void reload() = 0;
    virtual void stop() = 0;
    virtual QString locationUrl() const = 0;
    virtual QString locationName() const = 0;
};

// The library's entry: makes views and keeps the profile they share.
class Factory
{
public:
    virtual ~Factory() = default;
    // Starts the engine (called once, right after the library is loaded).
    virtual void prepare() = 0;
    // The profile's cookies and cache live below `storageFolder` (made when missing). Called
    // once, before the first view.
    virtual void setStorageFolder(const QString &storageFolder) = 0;
    virtual View *createView(QWidget *parent, const Events &events) = 0;
    virtual void clearCache() = 0;
    virtual void deleteCookies() = 0;
    virtual QString cacheFolder() const = 0;
    virtual QString storageFolder() const = 0;
    // The engine's own name and version ("Chromium 90.0.4430.228").
    virtual QString engineVersion() const = 0;
};

} // namespace WebEngineBackend

#define QuorvaneWebEngineFactory_iid "org.quorvane.WebEngineFactory/1.0"
Q_DECLARE_INTERFACE(WebEngineBackend::Factory, QuorvaneWebEngineFactory_iid)
