#pragma once

#include "IniDocument.h"

#include <QString>

class QWidget;

#include <optional>

// The settings store: every read and write of Opt.ini and of the INI files of the favourites,
// and the start-with-the-session value. No cache: each call reads or writes the file, unless a
// SettingsTransaction on that file is open (see below).
//
// Profile rules (see IniDocument): section and key names match without regard to case, values
// come back trimmed and without one pair of enclosing quotes, a write creates the file and the
// section, an empty value keeps its key. Values are never cut short. A write that would add or
// change another line (a value with a line break, a key with "=", a section with "]") is refused.
//
// Every change replaces the file whole: a crash leaves the old file or the new one.
//
// An Opt.ini too large to be a settings file (over ProfileIni::MaxFileBytes), or whose encoding
// cannot be told (see IniDocument), is not read and is left as it is for the rest of the run:
// the store then holds Opt.ini in memory, empty at first (every setting at its default), and
// every read and write of Opt.ini goes there, so the run
// goes on as with a new file. Only the settings window's Save (SettingsTransaction::commitSave)
// writes the file, replacing it; from then on the store works on the file again.

// The writes of one action (Save, a favourites list, Execute) as one replacement of the file:
// while a transaction is open, ReadOpt, WriteOpt, ReadINI, DeleteSection and SectionExists on its
// file act on a copy in memory; commit() replaces the file once, with every change. Destroyed
// without commit() (a write was refused, the action failed), it leaves the file as it was.
// A transaction opened while another is open on the same file joins it: only the outer one
// writes. One thread, as the whole program.
class SettingsTransaction
{
public:
    // Opt.ini, or another INI file.
    SettingsTransaction();
    explicit SettingsTransaction(const QString &file);
    ~SettingsTransaction();
    SettingsTransaction(const SettingsTransaction &) = delete;
    SettingsTransaction &operator=(const SettingsTransaction &) = delete;

    // The copy in memory (also the one a joined transaction shares).
    IniDocument &document();
    const QString &file() const;
    // Replaces the file with the copy (nothing is written when nothing changed). False (and
    // *error) when the file could not be read or written; the file is then as it was. A joined
    // transaction writes nothing and answers true.
    bool commit(QString *error = nullptr);
    // As commit(), for the settings window's Save: the one write that also replaces an Opt.ini
    // that was left alone for being too large.
    bool commitSave(QString *error = nullptr);

    struct State;


private:
    State *m_state;
    bool m_owner;
};

// The document of `file` as the store's readers see it: the open transaction's copy, else the
// file as it is now (empty when missing or unreadable).
IniDocument ReadDocument(const QString &file);

// The value of key in section of `file`; "" when the file, section or key is missing.
QString ReadINI(const QString &section, const QString &key, const QString &file);

// The value of key in section of Opt.ini; `defaultValue` when the file, section or key is
// missing.
QString ReadOpt(const QString &section, const QString &key, const QString &defaultValue = QString());

// Sets key = value in section of Opt.ini. Opt.ini holds the network password, so it is kept
// readable by its owner only. Returns false (and *error says why) when the write is refused
// (a value with a line break...) or the file could not be written (read-only folder, full disk);
// the file is then unchanged. In a transaction the change waits for its commit().
bool WriteOpt(const QString &section, const QString &key, const QString &value, QString *error = nullptr);

// As WriteOpt, with the value always inside one pair of double quotes in the file, which a read
// takes off again: the stored form of the served path ([INI] "Path").
bool WriteOptQuoted(const QString &section, const QString &key, const QString &value, QString *error = nullptr);

// When Opt.ini is too large to be a settings file or in an encoding that cannot be told, and is
// left alone (see above): the message that tells the user so; "" otherwise. Asking looks at
// Opt.ini when the store has not yet.
QString RefusedSettingsMessage();
// Shows that message once in a run, over `owner` (the window in use); nothing when there is none.
void ReportRefusedSettings(QWidget *owner);

// Removes a whole section of `file`: 1 done, 0 not done. A missing file shows "File Not Found";
// a section whose header line is not exactly "[section]" (case-sensitive, no blanks) shows
// "Section Not Found." Both return 0, as does a file that could not be written. What goes is
// what was found: the sections whose header line is exactly "[section]", not other spellings.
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
