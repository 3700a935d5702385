/*
 * Builds search addresses for three sites from a per-site table and opens every address through
 * one replaceable opener. address() joins baseAddress(), which is a checked setting or else the
 * table default, with a site-specific query tail built from encoded() text. openUrl() hands each
 * address to the function set by setUrlOpener() when there is one, and to the desktop handler
 * otherwise.
 */
#include "WebSearch.h"

#include "SettingsStore.h"
#include "ToolProcess.h"

#include <QDesktopServices>

namespace WebSearch {

namespace {

// One row per site, indexed by the Site value, so the rows must stay in the enum's order: key
// names the setting, base is the default scheme and host, and title and prompt fill the input box.
struct SiteDesign
{
    const char *key;
    const char *base;
    const char *title;
    const char *prompt;
};

const SiteDesign kSites[] = {
    {"GameSpot", "https://www.gamespot.com", "Quorvane: Game Info",
     "Enter Game to Search for\r\nThis opens GameSpot webpage!"},
    {"MiniNova", "http://www.mininova.org", "Quorvane: Game Torrent",
     "Enter Game Torrent to Search for\r\nThis opens MiniNova webpage!"},
    {"TorrentSpy", "http://www.torrentspy.com", "Quorvane: Game Torrent",
     "Enter Game Torrent to Search for\r\nThis opens TorrentSpy webpage!"},
};

// The search form's fixed "h" value, sent with every TorrentSpy search; a setting too.
const char *const kTorrentSpyTokenKey = "TorrentSpy h";
const char *const kTorrentSpyToken = "7E0C5A93D2B84F16A0E9C3B75D2F8A41";

// A function-local static returned by reference, so setUrlOpener() replaces it in place; it is
// empty until set.
std::function<bool(const QUrl &)> &opener()
{
    static std::function<bool(const QUrl &)> f;
    return f;
}

// scheme://host[:port] of a stored address, or "" when it is not a plain web address.
QString webBase(const QString &stored)
{
    const QUrl url(stored.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Anything but a bare http or https host gives an empty string: user info, a query, a
    // fragment, any path other than "/", or a failed strict parse.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment()
        || (!url.path().isEmpty() && url.path() != QLatin1String("/")))
        return QString();
    return url.toString(QUrl::RemovePath | QUrl::FullyEncoded);
}

QByteArray encoded(const QString &text, bool blanksAsPlus)
{
    // Every byte outside the unreserved set is escaped, so "a+b c" becomes "a%2Bb%20c", or
    // "a%2Bb+c" with blanksAsPlus; a typed plus never reads as a blank.
    QByteArray out = QUrl::toPercentEncoding(text);
    if (blanksAsPlus)
        out.replace("%20", "+");
    return out;
}

} // namespace

QString title(Site site)
{
    return QLatin1String(kSites[site].title);
}

QString prompt(Site site)
{
    return QLatin1String(kSites[site].prompt);
}

QString settingKey(Site site)
{
    return QLatin1String(kSites[site].key);
}

QString defaultBaseAddress(Site site)
{
    return QLatin1String(kSites[site].base);
}

QString baseAddress(Site site)
{
    const QString stored = webBase(ReadOpt(SettingsSection, settingKey(site)));
    return stored.isEmpty() ? defaultBaseAddress(site) : stored;
}

QUrl address(Site site, const QString &text)
{
    QByteArray tail;
    switch (site) {
    case GameInfo:
        tail = "/search.html?type=11&stype=all&qs=" + encoded(text, false);
        break;
    case Torrent1:
        tail = "/search/" + encoded(text, true) + "/3/added";
        break;
    case Torrent2: {
        QString token = ReadOpt(SettingsSection, QLatin1String(kTorrentSpyTokenKey)).trimmed();
        if (token.isEmpty())
            token = QLatin1String(kTorrentSpyToken);
        tail = "/search?mode=advanced&h=" + encoded(token, false) + "&query=" + encoded(text, true)
            + "&submit=Advanced+Search&maincat=2&subcat=0&minfilesize=&maxfilesize=&minseeders="
              "&maxseeders=&mindownloaders=&maxdownloaders=";
        break;
    }
    }
    return QUrl::fromEncoded(baseAddress(site).toLatin1() + tail, QUrl::StrictMode);
}

bool openUrl(const QUrl &url)
{
    // A file goes by its whole path: a relative one would be the opener's to resolve (or, named
    // "-x", one of its options).
    const QUrl target = url.isLocalFile() ? QUrl::fromLocalFile(ToolProcess::pathArgument(url.toLocalFile())) : url;
    // An empty opener tests false, so the desktop handler is used until a test sets one.
    if (opener())
        return opener()(target);
    return QDesktopServices::openUrl(target);
}

void setUrlOpener(std::function<bool(const QUrl &)> f)
{
    opener() = std::move(f);
}

} // namespace WebSearch
