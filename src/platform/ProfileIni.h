#pragma once

#include <QFileDevice>
#include <QString>
#include <QStringList>

#include <optional>

// An INI engine with the rules of the Windows profile functions, which every stored file of the
// program was written with:
// - section and key names match without regard to case, blanks around them are ignored;
// - blanks around a value are dropped and one enclosing pair of " or ' quotes is removed;
// - a write creates the file and the section when missing, replaces the first matching key in
//   place (keeping its spelling) or appends the key at the end of its section; an empty value
//   keeps the key; every other line of the file is kept as it was;
// - lines end in CR LF when written; CR LF, LF and lone CR are all read;
// - text is UTF-8; a file that is not valid UTF-8 is read and written back as Windows-1252, so
//   lists and settings made on Windows open, and untouched lines keep their bytes;
// - values are not cut at any length.
// Writes go through a temporary file and a rename, so a crash never leaves half a file.
class ProfileIni
{
public:
    // The value of key in section; nullopt when the file, section or key is missing.
    static std::optional<QString> read(const QString &file, const QString &section, const QString &key);
    // As read(), with `fallback` in place of a missing value.
    static QString read(const QString &file, const QString &section, const QString &key,
                        const QString &fallback);
    // Sets key = value in section. Returns false when the file could not be written.
    // `newFileMode` is used when the file is created; an existing file keeps its mode unless
    // `forceMode` is set.
    static bool write(const QString &file, const QString &section, const QString &key,
                      const QString &value,
                      QFileDevice::Permissions newFileMode = defaultMode(), bool forceMode = false);
    // Removes a section's header and every line under it. False when the file could not be
    // written. A missing section or file is not an error (nothing changes, true).
    static bool removeSection(const QString &file, const QString &section);
    // Removes one key. A missing key is not an error.
    static bool removeKey(const QString &file, const QString &section, const QString &key);
    // Section names in file order, as written (trimmed).
    static QStringList sections(const QString &file);
    // Key names of a section in file order, as written (trimmed).
    static QStringList keys(const QString &file, const QString &section);

    static QFileDevice::Permissions defaultMode();
    static QFileDevice::Permissions ownerOnlyMode();

    // Decoding used for stored text: UTF-8 when valid, else Windows-1252 (lossless both ways).
    static QString decode(const QByteArray &bytes, bool *wasUtf8 = nullptr);
    static QByteArray encodeCp1252(const QString &text, bool *ok = nullptr);
};
