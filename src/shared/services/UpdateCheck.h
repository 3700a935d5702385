#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

#include <memory>

class QLabel;

namespace HttpBackend {
class Fetch;
struct Result;
}

// The maker's web server: the version text, the information and forum pages, and the game
// information pages under /psp/info/ (the browser's home page and its page-not-found page). Host
// and port are settings ([Settings] "Update Host" and "Update Port" in Opt.ini) with the defaults
// below.
struct UpdateServer
{
    static constexpr const char *kDefaultHost = "www.quorvane.org";
    static constexpr int kDefaultPort = 80;
    static constexpr const char *kHostKey = "Update Host";
    static constexpr const char *kPortKey = "Update Port";
    static constexpr const char *kVersionPath = "/quorvane/txt/version.txt";
    static constexpr const char *kInfoPath = "/quorvane/txt/info.txt";
    static constexpr const char *kForumPath = "/forum/viewtopic.php?t=186";
    static constexpr const char *kGameInfoPath = "/psp/info/";
    static constexpr const char *kNotFoundPage = "404.html";

    QString host = QLatin1String(kDefaultHost);
    int port = kDefaultPort;

    // Reads the two keys of `optIni`; a missing, empty or invalid value keeps its default.
    static UpdateServer fromOptIni(const QString &optIni);

    QUrl url(const QString &pathAndQuery) const;   // http://host[:port]/path
    QUrl versionUrl() const { return url(QLatin1String(kVersionPath)); }
    QUrl infoPageUrl() const { return url(QLatin1String(kInfoPath)); }
    QUrl forumPageUrl() const { return url(QLatin1String(kForumPath)); }
    // The folder of the games' information pages, ".../psp/info/".
    QUrl gameInfoUrl() const { return url(QLatin1String(kGameInfoPath)); }
    // The page-not-found page among them.
    QUrl notFoundPageUrl() const { return url(QLatin1String(kGameInfoPath) + QLatin1String(kNotFoundPage)); }
};

// The donation page (the hidden label Label3 holds it).
inline constexpr const char *kDonationAddress = "https://www.quorvane.org/donate";

// The program's version as major.minor.revision without leading zeros (Label12).
QString ProgramVersion();

// The state texts of the transfer, spelling as the program has always shown them:
// 0 "Idle" ... 8 "Response Recieved" ... 12 "Responce Completed", else "Unrecognised response".
QString DefineState(int state);

// Compares two version texts number by number ("1.10.0" > "1.9.0"; "1.6" == "1.6.0"); blanks
// and line breaks around them do not count. Nothing when either is not a version (digits
// separated by dots).
std::optional<int> CompareVersions(const QString &a, const QString &b);

// Opens the donation page in the default browser. Only http and https addresses are opened.
bool OpenDonationPage(const QString &address = QLatin1String(kDonationAddress));

// The "Update" page's check (lblstat_Click), asynchronous: the window stays responsive.
//
// A check: lblstat "Checking", Label7 and Label13 emptied; Label13 follows the transfer with the
// DefineState texts; at the end Label7 holds the received text, Label13 the HTTP status code and
// lblstat "Update Available" or "No Update". A failed fetch (no connection, time-out, an HTTP
// error status) or a text that is not a version ends with "Check Failed" and one error report
// ("Options", "lblstat_Click"); no earlier answer is used. A new check abandons a running one,
// whose late answer is then ignored.
//
// The fetch goes through the web fetch library (HttpPlugin), loaded on the first check; without it
// the check fails as above, the report saying the library is missing.
//
// Wiring (frmOptions, whose Inet1 it is): Label12->setText(ProgramVersion()); m_update.bindLabels(lblstat, Label7,
// Label13); m_update.setServer(UpdateServer::fromOptIni(AppPaths::optIni()));
// lblstat click -> m_update.check(). Label10 click -> navigate(server.infoPageUrl()), Label2 click
// -> navigate(server.forumPageUrl()), where navigate = frmWeb.WebBrowser1 navigation then
// frmRecordsMnu.mnuWeb_Click(); ButtonEx10 click -> OpenDonationPage(Label3->text()).
class UpdateChecker : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kChecking = "Checking";
    static constexpr const char *kUpdateAvailable = "Update Available";
    static constexpr const char *kNoUpdate = "No Update";
    static constexpr const char *kCheckFailed = "Check Failed";

    explicit UpdateChecker(QObject *parent = nullptr);
    ~UpdateChecker() override;

    void setServer(const UpdateServer &server) { m_server = server; }
    const UpdateServer &server() const { return m_server; }
    void setProgramVersion(const QString &version) { m_version = version; }
    void setTimeout(int ms) { m_timeoutMs = ms; }

    // Labels that follow the check: lblstat (result), Label7 (server text), Label13 (state).
    void bindLabels(QLabel *result, QLabel *serverText, QLabel *state);

    void check();
    bool isRunning() const { return m_fetch != nullptr; }

    QString result() const { return m_result; }
    QString serverText() const { return m_serverText; }
    QString state() const { return m_state; }

signals:
    void resultChanged(const QString &text);       // lblstat
    void serverTextChanged(const QString &text);   // Label7
    void stateChanged(const QString &text);        // Label13
    void finished(bool ok);

private:
    void setResult(const QString &text);
    void setServerText(const QString &text);
    void setState(const QString &text);
    void onFinished(const HttpBackend::Result &reply);
    void fail(long number, const QString &description);

    UpdateServer m_server;
    QString m_version;
    int m_timeoutMs = 15000;
    std::unique_ptr<HttpBackend::Fetch> m_fetch;
    QString m_result, m_serverText, m_state;
};
