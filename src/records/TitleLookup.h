#pragma once

#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

// The web addresses of the records' two title look-ups.
//
// "Search Info" searches the game-information site for the title (its host is the tray's game
// search setting, [Search Sites] "GameSpot"); "Brackmoor" opens the maker's information page of
// the title under http://<maker's server>/psp/info/ (host and port: [Settings] "Update Host" and
// "Update Port"). Each turns the title into words by the program's fixed cleaning passes; the
// words are then percent-encoded into the address, so no character of a title can reach beyond
// the searched text or the page's own name (a quote arrives as %27, as it always did).
namespace TitleLookup {

// The cleaned search words of a title: lower case; "(", ")", "-", "_", "/", "\", "?" and ":"
// removed, "." made a blank; blanks at both ends dropped.
QString searchText(const QString &title);
// The game-information site's search address for a title.
QUrl searchAddress(const QString &title);

// The split of a title into a front and a back part at the first ": " or " - " (whichever
// comes first); nothing when it has neither.
std::optional<std::pair<QString, QString>> splitTitle(const QString &title);

// The page's folder letter and names: lower case, blanks at both ends dropped, "<", ">", "|",
// the double quote, "/", "\", "?" and ":" removed (and " - " from a back part).
QString cleanFront(const QString &text);
QString cleanBack(const QString &text);

// The information server's page folder, "http://host[:port]/psp/info/".
QUrl infoBase();
// The page of a one-part title (<base><letter>/<name>/index.html) and of a two-part title
// (<base><letter>/<front name>/<back name>.html). Nothing when a part has no name left, or a
// name is only dots (an address that would leave the page folder).
std::optional<QUrl> frontPage(const QString &title);
std::optional<QUrl> bothPage(const QString &front, const QString &back);
// The page a title leads to: split or whole.
std::optional<QUrl> infoPage(const QString &title);

} // namespace TitleLookup
