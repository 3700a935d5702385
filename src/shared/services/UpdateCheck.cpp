/*
 * Checks a server for a newer program version and opens donation links. UpdateServer reads the
 * host and port from the options file and builds plain-http URLs. UpdateChecker::check starts one
 * fetch through the HTTP plugin and turns its progress events into DefineState texts; onFinished
 * then compares the trimmed body with ProgramVersion through CompareVersions. The result, server
 * text and state are kept in members and passed to bound labels through signals. Failures end in
 * fail(), which emits finished(false) and shows the error box; m_fetch owns the one running fetch.
 */
#include "UpdateCheck.h"

#include "HttpPlugin.h"

#include "ProfileIni.h"
#include "ReportError.h"

#include <QDesktopServices>
#include <QLabel>
#include <QRegularExpression>
#include <QVersionNumber>

#ifndef QUORVANE_VERSION
// Used when the build does not define the version.
#define QUORVANE_VERSION "1.0.0"
#endif

namespace {

// The numbers of the transfer states DefineState names.
enum State : int {
    // These values index DefineState's texts; only these states are used here.
    Idle = 0,
    ResolvingHost = 1,
    Connecting = 3,
    RequestSent = 6,
    ReceivingResponse = 7,
    ResponseReceived = 8,
    Error = 11,
    ResponseCompleted = 12,
};

// After trimming, only dot-separated groups of 1 to 9 digits are accepted, so each part fits in
// quint64; e.g. " 1.2.10 " gives [1, 2, 10], while "1.2-beta" or "" give nullopt.
std::optional<QList<quint64>> versionParts(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9})*$"));
    const QString t = text.trimmed();
    if (!form.match(t).hasMatch())
        return std::nullopt;
    QList<quint64> parts;
    for (const QString &p : t.split(QLatin1Char('.')))
        parts.append(p.toULongLong());
    return parts;
}

} // namespace

UpdateServer UpdateServer::fromOptIni(const QString &optIni)
{
    // Each key is used only when it passes its check; otherwise the UpdateServer default stays. A
    // host must be a name made of letters, digits, dots and hyphens, or a bracketed IPv6 literal;
    // a port must lie in 1 to 65535, so 8080 is kept and 0 or 70000 are ignored.
    UpdateServer s;
    const QString section = QStringLiteral("Settings");
    const QString host = ProfileIni::read(optIni, section, QLatin1String(kHostKey), QString()).trimmed();
    static const QRegularExpression hostForm(QStringLiteral("^[A-Za-z0-9.-]+$|^\\[[0-9A-Fa-f:.]+\\]$"));
    if (hostForm.match(host).hasMatch())
        s.host = host;
    bool ok = false;
    const int port = ProfileIni::read(optIni, section, QLatin1String(kPortKey), QString()).trimmed().toInt(&ok);
    if (ok && port > 0 && port < 65536)
        s.port = port;
    return s;
}

QUrl UpdateServer::url(const QString &pathAndQuery) const
{
    QUrl u;
    u.setScheme(QStringLiteral("http"));
    u.setHost(host);
    // Port 80 is http's default, so the URL then carries no port.
    if (port != 80)
        u.setPort(port);
    // The text is split at the first question mark, e.g. "/v.txt?x=1" gives path /v.txt and query
    // x=1.
    const qsizetype q = pathAndQuery.indexOf(QLatin1Char('?'));
    u.setPath(q < 0 ? pathAndQuery : pathAndQuery.left(q));
    if (q >= 0)
        u.setQuery(pathAndQuery.mid(q + 1));
    return u;
}

QString ProgramVersion()
{
    // Components missing from the defined text read 0, so "2.1" gives "2.1.0".
    const QVersionNumber v = QVersionNumber::fromString(QLatin1String(QUORVANE_VERSION));
    return QStringLiteral("%1.%2.%3").arg(v.majorVersion()).arg(v.minorVersion()).arg(v.microVersion());
}

QString DefineState(int state)
{
    static const char *const texts[] = {
        "Idle", "Checking Address", "Address Accepted", "Connecting", "Connected",
        "Requesting Data", "Request Sent", "Receiving Response", "Response Recieved",
        "Disconnecting", "Disconnected", "Error", "Responce Completed",
    };
    // Any number outside the table, negative ones included, gets the fallback text.
    if (state < 0 || state >= int(std::size(texts)))
        return QStringLiteral("Unrecognised response");
    return QLatin1String(texts[state]);
}

std::optional<int> CompareVersions(const QString &a, const QString &b)
{
    const auto pa = versionParts(a);
    const auto pb = versionParts(b);
    if (!pa || !pb)
        return std::nullopt;
    // Missing parts count as 0, so 1.2 equals 1.2.0; parts compare as numbers, so 1.10 is newer
    // than 1.9.
    const qsizetype n = std::max(pa->size(), pb->size());
    for (qsizetype i = 0; i < n; ++i) {
        const quint64 x = pa->value(i, 0);
        const quint64 y = pb->value(i, 0);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

bool OpenDonationPage(const QString &address)
{
    // Only a valid http or https URL with a host is opened; a file path or another scheme returns
    // false without calling the desktop.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    return QDesktopServices::openUrl(url);
}

UpdateChecker::UpdateChecker(QObject *parent)
    : QObject(parent)
    , m_version(ProgramVersion())
{
}

// A running check is cancelled with its fetch.
UpdateChecker::~UpdateChecker() = default;

void UpdateChecker::bindLabels(QLabel *result, QLabel *serverText, QLabel *state)
{
    // The server's answer is outside text: shown as it is, never as markup.
    for (QLabel *label : {result, serverText, state})
        if (label)
            label->setTextFormat(Qt::PlainText);
    if (result)
        connect(this, &UpdateChecker::resultChanged, result, &QLabel::setText);
    if (serverText)
        connect(this, &UpdateChecker::serverTextChanged, serverText, &QLabel::setText);
    if (state)
        connect(this, &UpdateChecker::stateChanged, state, &QLabel::setText);
}

void UpdateChecker::setResult(const QString &text)
{
    m_result = text;
    emit resultChanged(text);
}

void UpdateChecker::setServerText(const QString &text)
{
    m_serverText = text;
    emit serverTextChanged(text);
}

void UpdateChecker::setState(const QString &text)
{
    m_state = text;
    emit stateChanged(text);
}

void UpdateChecker::check()
{
    // The earlier check is abandoned: its answer must not land in this one.
    m_fetch.reset();
    setResult(QLatin1String(kChecking));
    setServerText(QString());
    setState(DefineState(ResolvingHost));

    QString problem;
    // With no plugin, the check fails at once as file-not-found and carries the plugin's problem
    // text.
    HttpBackend::Factory *http = HttpPlugin::factory(&problem);
    if (!http) {
        setState(DefineState(Error));
        fail(AppError::FileNotFound, problem);
        return;
    }
    HttpBackend::Events events;
    events.connecting = [this] { setState(DefineState(Connecting)); };
    events.requestSent = [this] { setState(DefineState(RequestSent)); };
    events.answerStarted = [this] { setState(DefineState(ReceivingResponse)); };
    events.finished = [this](const HttpBackend::Result &result) { onFinished(result); };
    // The fetch is owned here until onFinished or the next check takes it.
    m_fetch.reset(http->get(m_server.versionUrl(), m_timeoutMs, events));
}

void UpdateChecker::fail(long number, const QString &description)
{
    setResult(QLatin1String(kCheckFailed));
    emit finished(false);
    ReportError(QStringLiteral("Options"), QStringLiteral("lblstat_Click"), QString::number(number),
                QStringLiteral("Inet1"), description);
}

void UpdateChecker::onFinished(const HttpBackend::Result &reply)
{
    // The fetch has ended; it goes once this returns (the result is a copy of its own).
    std::unique_ptr<HttpBackend::Fetch> ended = std::move(m_fetch);
    // A status of 0 gives no code; any other status number replaces the state text below.
    const QString status = reply.status ? QString::number(reply.status) : QString();
    if (reply.error != 0) {
        setState(status.isEmpty() ? DefineState(Error) : status);
        fail(reply.error, reply.errorString);
        return;
    }
    setState(DefineState(ResponseReceived));
    // A version text ends at its line: the line break a server adds is not part of it.
    const QString text = QString::fromUtf8(reply.body).trimmed();
    setServerText(text);
    setState(status.isEmpty() ? DefineState(ResponseCompleted) : status);

    // The server's version is compared against this program's: only a greater server version
    // (order > 0) means an update; e.g. server 1.0.1 against 1.0.0 gives 1, and an equal or older
    // version gives no update.
    const std::optional<int> order = CompareVersions(text, m_version);
    if (!order) {
        fail(AppError::TypeMismatch,
             QStringLiteral("The server's answer is not a version number."));
        return;
    }
    setResult(QLatin1String(*order > 0 ? kUpdateAvailable : kNoUpdate));
    emit finished(true);
}
