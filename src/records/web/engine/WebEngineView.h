#pragma once

#include "WebEngineBackend.h"

#include <QWebEngineView>

class QWebEngineProfile;

// A web view of the program's profile with the browser control's events: status texts from the
// loads and the link under the mouse, title changes, new-window requests put to the owner, and
// the failed navigations of the top frame with their error domain and code.
class WebEngineView : public QWebEngineView, public WebEngineBackend::View
{
    Q_OBJECT
public:
    WebEngineView(QWebEngineProfile *profile, const WebEngineBackend::Events &events, QWidget *parent = nullptr);
    ~WebEngineView() override;

    QWidget *widget() override { return this; }
    void navigate(const QString &address) override;
    void goBack() override { back(); }
    void goForward() override { forward(); }
    void reload() override { QWebEngineView::reload(); }
    void stop() override { QWebEngineView::stop(); }
    QString locationUrl() const override;
    QString locationName() const override { return title(); }

protected:
    // A page's window.open() and links with a target: the owner decides; an allowed window opens
    // as a window of its own, as a browser opens it.
    QWebEngineView *createWindow(QWebEnginePage::WebWindowType type) override;

private:
    void status(const QString &text);

    QWebEngineProfile *m_profile;
    WebEngineBackend::Events m_events;
};
