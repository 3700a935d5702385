#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

namespace Checker {

// The list of files the Checker may install, each with its SHA-256: lines as sha256sum writes
// them, "<64 hex digits>  <file name>" (one blank and a "*" before the name are taken too).
// Blank lines and lines starting with "#" are comments; a line of any other form is skipped.
// Names match without regard to letter case, as the files' names do on Windows. A name listed
// twice with different checksums is not trusted at all.
class ChecksumManifest
{
public:
    static ChecksumManifest parse(const QByteArray &text);
    // Reads the file at `path` (at most MaxBytes); *ok is false when it cannot be read, and the
    // list is then empty.
    static ChecksumManifest load(const QString &path, bool *ok = nullptr);

    // The 32-byte digest listed for `fileName`, if any.
    std::optional<QByteArray> digestOf(const QString &fileName) const;
    // Entries that can be used.
    int count() const { return int(m_digests.size()); }

    // The SHA-256 of a file's contents; nullopt when it cannot be read.
    static std::optional<QByteArray> sha256OfFile(const QString &path);

    static constexpr qint64 MaxBytes = 1024 * 1024;

private:
    QHash<QString, QByteArray> m_digests; // by case-folded name
    QSet<QString> m_conflicting;
};

} // namespace Checker
