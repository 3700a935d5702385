#pragma once

#include <QString>

#include <optional>

// The settings store: every read and write of Opt.ini and of the INI files of the favourites,
// and the start-with-the-session value. No state, no cache: each call reads or writes the file.
//
// Profile rules (see ProfileIni): section and key names match without regard to case, values
// come back trimmed and without one pair of enclosing quotes, a write creates the file and the
// section, an empty value keeps its key. Values are never cut short.

// The value of key in section of `file`; "" when the file, section or key is missing.
QString ReadINI(const QString &section, const QString &key, const QString &file);

// The value of key in section of Opt.ini; `defaultValue` when the file, section or key is
// missing.
QString ReadOpt(const QString &section, const QString &key, const QString &defaultValue = QString());

// Sets key = value in section of Opt.ini. Opt.ini holds the network password, so it is kept
// readable by its owner only. Returns false when it could not be written (read-only folder,
// full disk); the file is then unchanged.
bool WriteOpt(const QString &section, const QString &key, const QString &value);

// Removes a whole section of `file`: 1 done, 0 not done. A missing file shows "File Not Found";
// a section whose header line is not exactly "[section]" (case-sensitive, no blanks) shows
// "Section Not Found." Both return 0, as does a file that could not be written.
int DeleteSection(const QString &file, const QString &section);

// Whether `file` has a line that is exactly "[section]" (case-sensitive, not trimmed).
// A missing file shows "File Not Found" and answers nullopt; an empty file answers nullopt.
std::optional<bool> SectionExists(const QString &file, const QString &section);

// The registry values the program manages. The only one is the start-with-the-session value
// "HKCU\Software\Microsoft\Windows\CurrentVersion\Run\Quorvane", kept as the XDG autostart entry
// $XDG_CONFIG_HOME/autostart/quorvane.desktop whose Exec= runs `value` (the program's path).
// RegWrite returns false for other names or when the entry could not be written; RegDelete of a
// value that does not exist succeeds silently.
bool RegWrite(const QString &name, const QString &value);
bool RegDelete(const QString &name);

// The autostart entry RegWrite writes for the start-with-the-session value.
QString AutostartEntryPath();
// `program` quoted for the Exec= key of a desktop entry.
QString DesktopExecQuote(const QString &program);
