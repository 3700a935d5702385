#pragma once

#include "WebEngineBackend.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

// The browser control of the browser window (WebBrowser1): navigation, history, the current
// address and title, and the events StatusTextChange, TitleChange, NewWindow2 and NavigateError.
// Navigation is asynchronous: Navigate returns at once and the events follow. Back and Forward
// without a page to go to do nothing.
//
// The page itself comes from the web engine library (quorvane_webengine), which is loaded the
// first time a control is made and then stays. Without it, the control shows why in its place
// and its commands do nothing.
class WebBrowser : public QWidget
{
    Q_OBJECT
public:
    explicit WebBrowser(QWidget *parent = nullptr);
    ~WebBrowser() override;

    Q_INVOKABLE void Navigate(const QString &address);
    Q_INVOKABLE void GoBack();
    Q_INVOKABLE void GoForward();
    Q_INVOKABLE void Refresh();
    Q_INVOKABLE void Stop();
    // The address and the title of the page shown ("" before the first page).
    QString LocationURL() const;
    QString LocationName() const;

    // Whether the page engine is there; else why not.
    bool hasEngine() const { return m_view != nullptr; }
    QString engineProblem() const { return m_problem; }

    // --- the engine library ---
    // Loaded on first call (nullptr, with *problem telling why, when it cannot be). The profile
    // keeps its cookies and cache in the program folder's "Web" folder.
    static WebEngineBackend::Factory *engine(QString *problem = nullptr);
    // Whether this process has loaded the engine library.
    static bool engineLoaded();
    // The library's file name and where it is looked for: beside the program, in the build's
    // program folder, in the install prefix.
    static QStringList engineCandidates();
    // Test seams: views from another factory (nullptr: the library again), and the profile's
    // folder ("" keeps nothing on disk; nullopt: the program folder's "Web").
    static void setEngineForTests(WebEngineBackend::Factory *factory);
    static void setStorageFolder(std::optional<QString> folder);

signals:
    void StatusTextChange(const QString &text);
    void TitleChange(const QString &text);
    // A page asks for a new window; a handler sets Cancel to refuse it.
    void NewWindow2(bool &Cancel);
    // A navigation failed: its address and status code (see NavigateErrors).
    void NavigateError(const QString &url, int statusCode);

private:
    WebEngineBackend::View *m_view = nullptr;
    QLabel *m_missing = nullptr;
    QString m_problem;
};
