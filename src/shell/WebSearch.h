#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// The tray menu's three web searches (a game-information site and two torrent sites) and the
// one way the shell opens an address: the desktop's default handler (QDesktopServices), never
// a shell command.
//
// The sites' base addresses (scheme and host) are settings, section "Search Sites" of Opt.ini,
// with defaults; a stored value that is not an http or https address of a host is ignored.
// The typed text is percent-encoded, so every character reaches the site as typed; the
// torrent searches send blanks as "+".
namespace WebSearch {

enum Site { GameInfo = 0, Torrent1 = 1, Torrent2 = 2 };

// The input box of a search.
QString title(Site site);
QString prompt(Site site);

// The base address in force: the setting when valid, else the default.
QString baseAddress(Site site);
QString defaultBaseAddress(Site site);
// The Opt.ini key of the site's base address in section "Search Sites".
QString settingKey(Site site);
inline const QString SettingsSection = QStringLiteral("Search Sites");

// The address a search for `text` opens.
QUrl address(Site site, const QString &text);

// Opens `url` with the desktop's default handler (a browser for web addresses, the user's
// viewer or editor for a file URL, which goes by its absolute path). False when nothing could
// open it.
bool openUrl(const QUrl &url);

// Test seam: every openUrl() goes to `opener` instead (nullptr restores the desktop).
void setUrlOpener(std::function<bool(const QUrl &)> opener);

} // namespace WebSearch
