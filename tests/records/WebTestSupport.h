#pragma once

// A web engine of the tests' own in place of the Chromium library: its views record what the
// browser window asks of them and let a test raise the control's events.

#include "WebEngineBackend.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class FakeView : public QWidget, public WebEngineBackend::View
{
public:
    FakeView(QWidget *parent, const WebEngineBackend::Events &events) : QWidget(parent), events(events) {}

    QWidget *widget() override { return this; }
    void navigate(const QString &address) override
    {
        navigations << address;
        url = address;
    }
    void goBack() override { calls << QStringLiteral("back"); }
    void goForward() override { calls << QStringLiteral("forward"); }
    void reload() override { calls << QStringLiteral("reload"); }
    void stop() override { calls << QStringLiteral("stop"); }
    QString locationUrl() const override { return url; }
    QString locationName() const override { return title; }

    // The page's events, as the engine raises them.
    void status(const QString &text) { events.statusTextChange(text); }
    void titled(const QString &text)
    {
        title = text;
        events.titleChange(text);
    }
    bool askNewWindow() { return events.newWindow(); }   // true: refused
    void fail(WebEngineBackend::ErrorDomain domain, int code) { events.navigateError(QUrl(url), domain, code); }

    WebEngineBackend::Events events;
    QStringList navigations;
    QStringList calls;
    QString url;
    QString title;
};

class FakeEngine : public WebEngineBackend::Factory
{
public:
    void prepare() override {}
    void setStorageFolder(const QString &folder) override { storage = folder; }
    WebEngineBackend::View *createView(QWidget *parent, const WebEngineBackend::Events &events) override
    {
        auto *v = new FakeView(parent, events);
        views << v;
        return v;
    }
    void clearCache() override { calls << QStringLiteral("clearCache"); }
    void deleteCookies() override { calls << QStringLiteral("deleteCookies"); }
    QString cacheFolder() const override { return storage + QStringLiteral("/cache"); }
    QString storageFolder() const override { return storage; }
    QString engineVersion() const override { return QStringLiteral("Test engine 1.0"); }

    // The view of the newest control.
    FakeView *view() const { return views.isEmpty() ? nullptr : views.last().data(); }

    QString storage;
    QStringList calls;
    QList<QPointer<FakeView>> views;
};
