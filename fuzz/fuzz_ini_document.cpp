// The INI engine in memory: parse, read, write, remove, serialise. Checked on every input:
// - parsing and serialising give back the very bytes;
// - a refused write changes nothing, and a write is refused exactly when IniDocument::refusal says;
// - after a change, every key of another section or name reads as before, and the changed key
//   reads exactly as written;
// - the bytes outside the changed line stay as they were, unless the whole file had to change
//   its encoding to hold the new text; a byte-order mark stays, and one is added only where the
//   bytes without it would be read otherwise;
// - after every change, the serialised document parsed again reads the same: encoding, mark,
//   sections, every value;
// - a document whose encoding cannot be told refuses every change.
#include "FuzzIni.h"

#include <QHash>

namespace {

// A (section, key) pair, compared as the engine compares names.
struct Name
{
    QString section;
    QString key;
    friend bool operator==(const Name &a, const Name &b)
    {
        return IniDocument::sameName(a.section, b.section) && IniDocument::sameName(a.key, b.key);
    }
    friend size_t qHash(const Name &n, size_t seed)
    {
        return IniDocument::nameHash(n.key, IniDocument::nameHash(n.section, seed));
    }
};
using Reads = QHash<Name, QString>;

// What every name of the document reads: the first section of a name, the first key in it.
Reads readsOf(const IniDocument &doc)
{
    Reads out;
    for (IniDocument::Entry &e : doc.entries())
        out.insert({std::move(e.section), std::move(e.key)}, std::move(e.value));
    return out;
}

FUZZ_HELPER bool isAscii(const QByteArray &bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// The longest line in bytes; a UTF-16 file's lines are counted in units of two bytes.
FUZZ_HELPER qsizetype longestLine(const QByteArray &bytes, IniDocument::Encoding encoding)
{
    const bool le = encoding == IniDocument::Encoding::Utf16Le, be = encoding == IniDocument::Encoding::Utf16Be;
    const qsizetype unit = le || be ? 2 : 1;
    qsizetype longest = 0, run = 0;
    for (qsizetype i = 0; i + unit <= bytes.size(); i += unit) {
        const auto lo = static_cast<unsigned char>(bytes[i + (be ? 1 : 0)]);
        const bool high = unit == 2 && bytes[i + (be ? 0 : 1)] != 0;
        run = (!high && (lo == '\r' || lo == '\n')) ? 0 : run + unit;
        longest = std::max(longest, run);
    }
    return longest + unit; // an odd byte left over
}

// Bytes of `before` that are not in `after`'s common prefix and suffix.
FUZZ_HELPER qsizetype changedSpan(const QByteArray &before, const QByteArray &after)
{
    qsizetype prefix = 0;
    const qsizetype n = std::min(before.size(), after.size());
    while (prefix < n && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < n - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    return before.size() - prefix - suffix;
}

// The reads of `before` that a change of (section, key) must not touch. An empty key stands for
// a whole section.
void checkOthersKept(const Reads &before, const Reads &after, const QString &section, const QString &key)
{
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const bool touched = IniDocument::sameName(it.key().section.trimmed(), section.trimmed())
            && (key.isNull() || IniDocument::sameName(it.key().key.trimmed(), key.trimmed()));
        if (touched)
            continue;
        const auto found = after.constFind(it.key());
        FUZZ_CHECK(found != after.cend());
        FUZZ_CHECK(found.value() == it.value());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const QByteArray original = Fuzz::bytes(in, 3072);
    IniDocument doc = IniDocument::fromBytes(original);
    FUZZ_CHECK(doc.toBytes() == original);
    if (doc.encoding() == IniDocument::Encoding::Cp1252) {
        const QByteArray body = doc.hasBom() ? original.mid(3) : original;
        FUZZ_CHECK(IniDocument::encodeCp1252(IniDocument::decode(body)) == body);
    }

    // The one-pass listing agrees with the look-ups (a few of them: each is a pass of its own).
    const QList<IniDocument::Entry> entries = doc.entries();
    for (qsizetype i = 0; i < entries.size(); i += 1 + entries.size() / 8)
        FUZZ_CHECK(doc.value(entries.at(i).section, entries.at(i).key) == entries.at(i).value);

    Reads reads = readsOf(doc);
    for (int op = 0; op < 6 && in.remaining_bytes() > 0; ++op) {
        const QByteArray bytesBefore = doc.toBytes();
        const Reads before = reads;
        const QStringList sectionsBefore = doc.sections();
        const IniDocument::Encoding encodingBefore = doc.encoding();
        const bool bomBefore = doc.hasBom();
        const QString section = Fuzz::text(in, sectionsBefore);
        const QStringList keys = doc.keys(section);
        switch (in.ConsumeIntegralInRange<int>(0, 5)) {
        case 0:
        case 1:
        case 2: {
            const QString key = Fuzz::text(in, keys);
            // Sometimes the value the key reads already (as a save of what was not changed gives).
            const std::optional<QString> current = doc.value(section, key);
            const QString value = current && in.ConsumeBool() ? *current : Fuzz::text(in, {}, 256);
            const QString refused = IniDocument::refusal(section, key, value);
            const bool existed = std::any_of(sectionsBefore.cbegin(), sectionsBefore.cend(), [&](const QString &s) {
                return IniDocument::sameName(s, section.trimmed());
            });
            const bool wrote = doc.setValue(section, key, value);
            // A refused value is no refusal where it changes nothing: the line stays as it is.
            FUZZ_CHECK(wrote == ((refused.isEmpty() || current == value) && !doc.isUnknown()));
            if (!wrote || !refused.isEmpty()) {
                FUZZ_CHECK(doc.toBytes() == bytesBefore);
                break;
            }
            FUZZ_CHECK(doc.value(section, key) == value);
            reads = readsOf(doc);
            checkOthersKept(before, reads, section, key);
            FUZZ_CHECK(existed ? doc.sections() == sectionsBefore
                               : doc.sections() == sectionsBefore + QStringList{section.trimmed()});
            const QByteArray bytesAfter = doc.hasBom() && !bomBefore ? doc.toBytes().mid(doc.isUtf16() ? 2 : 3) : doc.toBytes();
            if (doc.encoding() == encodingBefore || isAscii(bytesBefore))
                FUZZ_CHECK(changedSpan(bytesBefore, bytesAfter) <= longestLine(bytesBefore, encodingBefore));
            break;
        }
        case 3:
            doc.removeSection(section);
            FUZZ_CHECK(!doc.sections().contains(section.trimmed(), Qt::CaseInsensitive));
            reads = readsOf(doc);
            checkOthersKept(before, reads, section, QString());
            break;
        case 4: {
            doc.removeExactSection(section);
            FUZZ_CHECK(!doc.hasExactHeader(section));
            // The header "[a]b]" names the section "a".
            const qsizetype close = section.indexOf(QLatin1Char(']'));
            reads = readsOf(doc);
            checkOthersKept(before, reads, close < 0 ? section : section.left(close), QString());
            break;
        }
        case 5: {
            const QString key = Fuzz::text(in, keys);
            doc.removeKey(section, key);
            reads = readsOf(doc);
            checkOthersKept(before, reads, section, key);
            break;
        }
        }
        FUZZ_CHECK(doc.isUtf16() == (encodingBefore == IniDocument::Encoding::Utf16Le
                                     || encodingBefore == IniDocument::Encoding::Utf16Be));
        Fuzz::checkReadsBack(doc);
        // A mark stays; one is added only where the bytes without it would be read otherwise.
        FUZZ_CHECK(doc.hasBom() || !bomBefore);
        if (doc.hasBom() && !bomBefore) {
            const IniDocument unmarked = IniDocument::fromBytes(doc.toBytes().mid(doc.isUtf16() ? 2 : 3));
            FUZZ_CHECK(unmarked.encoding() != doc.encoding() || unmarked.hasBom() || unmarked.sections() != doc.sections()
                       || readsOf(unmarked) != reads);
        }
    }
    if (doc.isUnknown())
        FUZZ_CHECK(doc.toBytes() == original);
    Fuzz::checkReadsBack(doc);
    return 0;
}
