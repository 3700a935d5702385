#pragma once

#include "IniDocument.h"

#include <QFileDevice>
#include <QString>
#include <QStringList>

#include <optional>

// INI files on disk with the rules of the Windows profile functions (see IniDocument): each call
// reads the file; each change replaces the file whole (FileReplace), so a crash never leaves half
// a file, a mix of old and new, or a temporary copy. A write that would add or change another
// line (a value with a line break...) is refused and changes nothing.
//
// For several changes in one replacement, load() the file, change the document and save() it.
class ProfileIni
{
public:
    // A settings file holds a few kilobytes; one larger than this is not one (and reading it
    // whole at every look-up would cost seconds and its size many times over in memory).
    static constexpr qint64 MaxFileBytes = 1024 * 1024;

    // A file as read: its document, whether it exists and whether it could be read. A file over
    // MaxFileBytes is not read: it is `tooLarge` (and not `readable`), its document empty, and
    // no change is ever written over it. So is a file whose encoding cannot be told
    // (`unknownEncoding`, see IniDocument): it is never written in a second encoding.
    struct Loaded
    {
        IniDocument doc;
        bool exists = false;
        bool readable = true;
        bool tooLarge = false;
        bool unknownEncoding = false;
        qint64 size = 0; // of a file too large, at least this many bytes
    };
    static Loaded load(const QString &file);
    // Why `loaded` cannot be changed: "" when it can.
    static QString unreadable(const QString &file, const Loaded &loaded);
    // Replaces the file with `doc`. `newFileMode` is used when the file is created; an existing
    // file keeps its mode unless `forceMode` is set. False (and *error) when it could not be
    // written; the file is then as it was.
    static bool save(const QString &file, const IniDocument &doc, bool exists,
                     QFileDevice::Permissions newFileMode = defaultMode(), bool forceMode = false,
                     QString *error = nullptr);

    // The value of key in section; nullopt when the file, section or key is missing.
    static std::optional<QString> read(const QString &file, const QString &section, const QString &key);
    // As read(), with `fallback` in place of a missing value.
    static QString read(const QString &file, const QString &section, const QString &key,
                        const QString &fallback);
    // Sets key = value in section. Returns false (and *error) when the write is refused or the
    // file could not be written.
    static bool write(const QString &file, const QString &section, const QString &key,
                      const QString &value,
                      QFileDevice::Permissions newFileMode = defaultMode(), bool forceMode = false,
                      QString *error = nullptr);
    // Removes every section of that name (any spelling of its header) and every line under it.
    // False when the file could not be written. A missing section or file is not an error.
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
    static QString decode(const QByteArray &bytes, bool *wasUtf8 = nullptr)
    {
        return IniDocument::decode(bytes, wasUtf8);
    }
    static QByteArray encodeCp1252(const QString &text, bool *ok = nullptr)
    {
        return IniDocument::encodeCp1252(text, ok);
    }
};
