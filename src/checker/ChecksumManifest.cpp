/*
 * Builds the lookup of files that may be installed from sha256sum-style text, and hashes files on
 * disk to compare against it. parse checks each line's fixed layout, stores the digest under a
 * case-folded name and drops for good any name seen with two different digests. load feeds a
 * size-limited read of the file to parse, and digestOf looks names up by the same folding.
 */
#include "ChecksumManifest.h"

#include "ReadAtMost.h"

#include <QCryptographicHash>
#include <QFile>
#include <QList>

namespace Checker {

namespace {

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

QString key(const QString &fileName)
{
    // Case folding rather than lower-casing, so names that differ only in letter case, non-ASCII
    // letters included, share one key.
    return fileName.toCaseFolded();
}

} // namespace

ChecksumManifest ChecksumManifest::parse(const QByteArray &text)
{
    ChecksumManifest m;
    const QList<QByteArray> lines = text.split('\n');
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith('#'))
            continue;
        // Too short for 64 digits, the blank and the mode character; a line of exactly 66 has an
        // empty name and fails below.
        if (line.size() < 66)
            continue;
        bool hex = true;
        for (int i = 0; i < 64 && hex; ++i)
            hex = isHex(line.at(i));
        if (!hex || line.at(64) != ' ')
            continue;
        const char mode = line.at(65);
        if (mode != ' ' && mode != '*')
            continue;
        const QString name = QString::fromUtf8(line.mid(66));
        // Names with leading or trailing blanks or a NUL are skipped, not trimmed.
        if (name.isEmpty() || name.trimmed() != name || name.contains(QChar(0)))
            continue;
        const QByteArray digest = QByteArray::fromHex(line.left(64));
        const QString k = key(name);
        // Once conflicting, a name stays out even if a later line repeats one of its digests; the
        // same digest listed twice is simply kept.
        if (m.m_conflicting.contains(k))
            continue;
        const auto it = m.m_digests.constFind(k);
        if (it != m.m_digests.constEnd() && *it != digest) {
            m.m_digests.remove(k);
            m.m_conflicting.insert(k);
            continue;
        }
        m.m_digests.insert(k, digest);
    }
    return m;
}

ChecksumManifest ChecksumManifest::load(const QString &path, bool *ok)
{
    QFile f(path);
    const bool opened = f.open(QIODevice::ReadOnly);
    if (ok)
        *ok = opened;
    if (!opened)
        return {};
    return parse(readAtMost(f, MaxBytes));
}

std::optional<QByteArray> ChecksumManifest::digestOf(const QString &fileName) const
{
    const auto it = m_digests.constFind(key(fileName));
    if (it == m_digests.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<QByteArray> ChecksumManifest::sha256OfFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The whole file goes through the hash; a read error gives nullopt, not a digest of part of
    // it.
    if (!hash.addData(&f))
        return std::nullopt;
    return hash.result();
}

} // namespace Checker
