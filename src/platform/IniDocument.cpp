#include "IniDocument.h"

#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

const QByteArray kBom("\xEF\xBB\xBF");
const QByteArray kBom16Le("\xFF\xFE");
const QByteArray kBom16Be("\xFE\xFF");

// Windows-1252 bytes 0x80..0x9F. The five unassigned bytes map to the C1 control of the same
// number, as Windows does, so every byte survives a round trip.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString decodeCp1252(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *dst++ = (b >= 0x80 && b <= 0x9F) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
    return out;
}

bool isAscii(QByteArrayView bytes)
{
    return QtPrivate::isAscii(QLatin1StringView(bytes.data(), bytes.size()));
}

bool validUtf8(QByteArrayView bytes)
{
    if (isAscii(bytes))
        return true;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString ignored = utf8.decode(bytes);
    return !utf8.hasError();
}

// A section header "[name]" (blanks allowed around it and inside the brackets).
std::optional<QStringView> headerName(QStringView line)
{
    const QStringView t = line.trimmed();
    if (t.size() < 2 || t.front() != QLatin1Char('['))
        return std::nullopt;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

// "key = value": the trimmed key, or nullopt for lines that hold no key.
std::optional<QStringView> keyName(QStringView line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    const QStringView k = line.left(eq).trimmed();
    if (k.isEmpty())
        return std::nullopt;
    return k;
}

QString valueOf(QStringView line)
{
    return IniDocument::asRead(line.mid(line.indexOf(QLatin1Char('=')) + 1));
}

bool sameName(QStringView a, QStringView b)
{
    return IniDocument::sameName(a, b);
}

// A name seen before, in a set: compared and hashed as sameName compares, without a folded copy.
struct SeenName
{
    QStringView name;
    friend bool operator==(SeenName a, SeenName b) { return sameName(a.name, b.name); }
    friend size_t qHash(SeenName n, size_t seed) { return IniDocument::nameHash(n.name, seed); }
};

bool hasLineBreak(const QString &s)
{
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
}

// Text that is not valid UTF-16 (half of a surrogate pair: it would be written as another
// character) or holds a NUL (where the profile functions end text).
bool unwritable(const QString &s)
{
    return !QStringView(s).isValidUtf16() || s.contains(QChar(0));
}

// One line of a UTF-8 file. QString::fromUtf8 drops a byte-order mark at the start of what it
// decodes, which is right for a whole file but not for a line: U+FEFF at the start of a line is
// part of its text, as it is for any reader of the whole file.
QString decodeUtf8Line(QByteArrayView raw)
{
    if (!raw.startsWith(kBom))
        return QString::fromUtf8(raw);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return utf8.decode(raw);
}

// The NUL bytes at the start of a line of 8-bit text, which are no part of its text: the high
// byte of a UTF-16 line's end or first character, or a block zeroed by a crash.
qsizetype leadingNuls(QByteArrayView raw)
{
    qsizetype n = 0;
    while (n < raw.size() && raw[n] == '\0')
        ++n;
    return n;
}

// UTF-16 text as bytes of the given order, and back (a unit at a time: nothing is lost, a half
// surrogate pair included).
QByteArray utf16Bytes(QStringView text, bool bigEndian)
{
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    char *dst = out.data();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        *dst++ = bigEndian ? hi : lo;
        *dst++ = bigEndian ? lo : hi;
    }
    return out;
}

char16_t utf16Unit(const char *at, bool bigEndian)
{
    const auto b0 = static_cast<unsigned char>(at[0]), b1 = static_cast<unsigned char>(at[1]);
    return bigEndian ? char16_t(b0 << 8 | b1) : char16_t(b1 << 8 | b0);
}

QString utf16Text(QByteArrayView bytes, bool bigEndian)
{
    QString out(bytes.size() / 2, Qt::Uninitialized);
    QChar *dst = out.data();
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        *dst++ = QChar(utf16Unit(bytes.data() + i, bigEndian));
    return out;
}

// What the NUL bytes of a file without a byte-order mark tell of its encoding. In UTF-16 each
// Latin character (the names, brackets and "=", digits, every line end) is a unit (pair of bytes)
// with one NUL, its high byte: the second of the pair in little-endian order, the first in big-
// endian. Characters of other scripts hold no NUL, or now and then one on the other side (U+4E00,
// and every U+xx00). So the side of the NULs tells the order however many units hold none (a file
// whose values are mostly Chinese or Cyrillic): a file is UTF-16 of an order when its units with
// one NUL have it on that side (four in five at least) and are more than stray NULs make.
// Stray NULs are fewer than the lines of the 8-bit text they stray in, and its line ends put CR
// and LF bytes in the low bytes of units without a NUL (a CR LF does so in either order: it is
// such a unit, or it ends one and begins the next), where UTF-16 has them only in a character
// U+xx0A or U+xx0D of another script. So an order needs at least two units with a NUL on its side,
// and more of them than units without a NUL whose low byte is a CR or LF. 8-bit text thus stays
// 8-bit text whatever stray NUL bytes it holds (a damaged line, a block zeroed by a crash, whose
// NULs stand in units of two).
// Evidence of UTF-16 is also, as ever, that most units holding anything hold one NUL, or that both
// orders hold more such units than stray NULs make. With the evidence but NULs on both sides alike
// (a byte lost midway), or as many units all NUL as units with one (UTF-32, or text no longer
// there), its encoding cannot be told.
enum class NulsTell : char { EightBit, Utf16Le, Utf16Be, Unknown };

NulsTell toldByNuls(QByteArrayView body)
{
    if (!body.contains('\0'))
        return NulsTell::EightBit;
    qsizetype lowFirst = 0, highFirst = 0, noNul = 0, allNul = 0, breakLe = 0, breakBe = 0;
    const auto lineEnd = [](char c) { return c == '\r' || c == '\n'; };
    const char *const data = body.data();
    for (qsizetype i = 0; i + 1 < body.size(); i += 2) {
        const char first = data[i], second = data[i + 1];
        if (first == 0 && second == 0) {
            ++allNul;
        } else if (second == 0) {
            ++lowFirst; // a Latin character, little-endian
        } else if (first == 0) {
            ++highFirst;
        } else {
            ++noNul;
            breakLe += lineEnd(first);
            breakBe += lineEnd(second);
        }
    }
    // Units with a NUL on one side, more than stray NULs make in text with that many line ends.
    const auto moreThanStray = [](qsizetype oneSide, qsizetype breaks) { return oneSide >= 2 && oneSide > breaks; };
    const bool le = moreThanStray(lowFirst, breakLe), be = moreThanStray(highFirst, breakBe);
    const qsizetype oneNul = lowFirst + highFirst;
    const bool evidence = (le && lowFirst >= 4 * highFirst) || (be && highFirst >= 4 * lowFirst) || (le && be)
        || oneNul > noNul;
    if (!evidence)
        return NulsTell::EightBit;
    if (allNul >= oneNul)
        return NulsTell::Unknown;
    if (lowFirst >= 4 * highFirst)
        return NulsTell::Utf16Le;
    if (highFirst >= 4 * lowFirst)
        return NulsTell::Utf16Be;
    return NulsTell::Unknown;
}

// The weighing of the whole file. The count of units with a NUL on one side is passed by any
// line or two of UTF-16 Latin text, so that count alone takes an 8-bit file with a few UTF-16
// lines appended (as a Windows shell's ">>" appends them) for UTF-16, and loses every setting of
// it. So each reading is weighed by the bytes it reads as lines of settings: a line counts, with
// its line end, when in that reading it is a comment, a section's header, or a key of at most
// kLongestKey characters with its value, and holds no control character but the tab (a NUL
// neither) nor, in UTF-16, half of a surrogate pair. (A blank line tells nothing: a UTF-16 line
// end read as 8-bit text makes blank lines.) Such a line needs its brackets, "=" and line end to
// be characters of that reading, and 8-bit text and UTF-16 never share them: their bytes 5B, 3D,
// 0D, 0A stand alone in 8-bit text and beside a NUL in UTF-16. So UTF-16 lines read as 8-bit
// text hold NULs, and 8-bit lines read as UTF-16 have no line end: they run together with the
// UTF-16 line after them, a "key" of more than kLongestKey characters (the program's keys have at
// most 30). A file is 8-bit text when its 8-bit lines make more than half of its bytes; else
// UTF-16 of an order when the lines of that order do, unless its NULs stand on both sides alike
// (its encoding cannot be told: a file is not cut into two readings on a guess); else its NULs
// tell, as above.
constexpr qsizetype kLongestKey = 64;

// Whether the `count` units that `at` gives (a line without its end) make a line of settings,
// with a key of at most `longestKey` characters.
template <typename At>
bool settingsLine(qsizetype count, At at, bool utf16, qsizetype longestKey = kLongestKey)
{
    qsizetype first = -1, equals = -1, keyEnd = -1;
    bool close = false;
    for (qsizetype i = 0; i < count; ++i) {
        const char16_t u = at(i);
        if (u < 0x20 && u != u'\t')
            return false;
        if (utf16 && QChar::isSurrogate(u)) {
            if (QChar::isLowSurrogate(u) || i + 1 == count || !QChar::isLowSurrogate(at(i + 1)))
                return false;
            ++i; // a pair: a character of another script
        }
        const bool blank = u == u' ' || u == u'\t';
        if (!blank && first < 0)
            first = i;
        if (u == u'=' && equals < 0)
            equals = i;
        else if (!blank && equals < 0)
            keyEnd = i + 1;
        close = close || u == u']';
    }
    if (first < 0)
        return false;
    const char16_t lead = at(first);
    if (lead == u';' || (lead == u'[' && close))
        return true;
    return equals > first && keyEnd - first <= longestKey;
}

// Calls line(text, bytes) for each line of 8-bit text as the reader splits it: its text, and the
// count of its bytes with its end. (Which line the NULs after a line end go with changes no text.)
template <typename Line>
void eachLine8(QByteArrayView body, Line line)
{
    const char *const data = body.data();
    const qsizetype n = body.size();
    for (qsizetype start = 0; start < n;) {
        qsizetype eol = start;
        while (eol < n && data[eol] != '\r' && data[eol] != '\n')
            ++eol;
        const qsizetype next = eol == n ? n : data[eol] == '\r' && eol + 1 < n && data[eol + 1] == '\n' ? eol + 2 : eol + 1;
        const QByteArrayView raw(data + start, eol - start);
        line(raw.sliced(leadingNuls(raw)), next - start);
        start = next;
    }
}

bool settingsLine8(QByteArrayView text, qsizetype longestKey = kLongestKey)
{
    return settingsLine(text.size(), [&](qsizetype i) { return char16_t(static_cast<unsigned char>(text[i])); }, false, longestKey);
}

// The bytes that the 8-bit reading reads as lines of settings.
qsizetype settingsBytes8(QByteArrayView body)
{
    qsizetype found = 0;
    eachLine8(body, [&](QByteArrayView text, qsizetype bytes) {
        if (settingsLine8(text))
            found += bytes;
    });
    return found;
}

// Whether 8-bit text is UTF-8 (else it is Windows-1252): its lines of settings, keys of any
// length, are valid UTF-8. What else it holds (blank lines, stray text, lines in UTF-16 among
// the 8-bit ones, whose bytes now and then make a line end, damage) is no text of its encoding:
// decided line by line, the next read of what a change leaves decides alike.
bool linesAreUtf8(QByteArrayView body)
{
    if (validUtf8(body))
        return true;
    bool valid = true;
    eachLine8(body, [&](QByteArrayView text, qsizetype) {
        valid = valid && (!settingsLine8(text, std::numeric_limits<qsizetype>::max()) || validUtf8(text));
    });
    return valid;
}

// The same for the UTF-16 reading of the given order (an odd last byte is no part of a line).
qsizetype settingsBytes16(QByteArrayView body, bool bigEndian)
{
    const char *const data = body.data();
    const qsizetype units = body.size() / 2;
    const auto unit = [&](qsizetype i) { return utf16Unit(data + 2 * i, bigEndian); };
    qsizetype found = 0;
    for (qsizetype start = 0; start < units;) {
        qsizetype eol = start;
        while (eol < units && unit(eol) != u'\r' && unit(eol) != u'\n')
            ++eol;
        const qsizetype next = eol == units ? units
            : unit(eol) == u'\r' && eol + 1 < units && unit(eol + 1) == u'\n' ? eol + 2
                                                                              : eol + 1;
        if (settingsLine(eol - start, [&](qsizetype i) { return unit(start + i); }, true))
            found += 2 * (next - start);
        start = next;
    }
    return found;
}

NulsTell toldByEvidence(QByteArrayView body)
{
    if (!body.contains('\0'))
        return NulsTell::EightBit;
    const qsizetype size = body.size();
    if (2 * settingsBytes8(body) > size)
        return NulsTell::EightBit;
    const NulsTell nuls = toldByNuls(body);
    if (nuls == NulsTell::Unknown)
        return nuls;
    const qsizetype le = settingsBytes16(body, false), be = settingsBytes16(body, true);
    if (2 * le > size && le > be)
        return NulsTell::Utf16Le;
    if (2 * be > size && be > le)
        return NulsTell::Utf16Be;
    return nuls;
}

// How a reader takes a file's bytes: its encoding and the size of the byte-order mark in front.
struct Told
{
    IniDocument::Encoding encoding;
    qsizetype mark;
};

Told tell(QByteArrayView bytes)
{
    using E = IniDocument::Encoding;
    if (bytes.startsWith(kBom16Le))
        return {E::Utf16Le, 2};
    if (bytes.startsWith(kBom16Be))
        return {E::Utf16Be, 2};
    const qsizetype mark = bytes.startsWith(kBom) ? kBom.size() : 0;
    const QByteArrayView body = bytes.sliced(mark);
    switch (mark ? NulsTell::EightBit : toldByEvidence(body)) {
    case NulsTell::Utf16Le:
        return {E::Utf16Le, 0};
    case NulsTell::Utf16Be:
        return {E::Utf16Be, 0};
    case NulsTell::Unknown:
        return {E::Unknown, 0};
    case NulsTell::EightBit:
        break;
    }
    return {linesAreUtf8(body) ? E::Utf8 : E::Cp1252, mark};
}

} // namespace

bool IniDocument::sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

size_t IniDocument::nameHash(QStringView name, size_t seed)
{
    // The folding of a case-insensitive comparison: unit by unit, a low surrogate folded together
    // with the high one before it.
    size_t h = seed;
    char16_t last = 0;
    for (const QChar c : name) {
        char32_t u = c.unicode();
        if (QChar::isLowSurrogate(u) && QChar::isHighSurrogate(last))
            u = QChar::surrogateToUcs4(last, c.unicode());
        last = c.unicode();
        h = (h ^ QChar::toCaseFolded(u)) * 0x100000001b3ULL;
    }
    return h;
}

QString IniDocument::decode(const QByteArray &bytes, bool *wasUtf8)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    const bool ok = !utf8.hasError();
    if (wasUtf8)
        *wasUtf8 = ok;
    return ok ? text : decodeCp1252(bytes);
}

QString IniDocument::decodeCp1252(QByteArrayView bytes)
{
    return ::decodeCp1252(bytes);
}

QByteArray IniDocument::encodeCp1252(const QString &text, bool *ok)
{
    QByteArray out;
    out.reserve(text.size());
    bool good = true;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(static_cast<char>(u));
            continue;
        }
        bool found = false;
        for (int i = 0; i < 32; ++i) {
            if (kCp1252High[i] == u) {
                out.append(static_cast<char>(0x80 + i));
                found = true;
                break;
            }
        }
        if (!found) {
            good = false;
            out.append('?');
        }
    }
    if (ok)
        *ok = good;
    return out;
}

IniDocument IniDocument::fromBytes(const QByteArray &bytes)
{
    IniDocument doc;
    const Told told = tell(bytes);
    doc.m_encoding = told.encoding;
    doc.m_bom = told.mark > 0;
    if (doc.isUnknown()) {
        doc.m_tail = bytes;
        return doc;
    }
    QByteArrayView body = QByteArrayView(bytes).sliced(told.mark);
    if (doc.isUtf16()) {
        if (body.size() % 2) {
            doc.m_tail = body.last(1).toByteArray();
            body.chop(1);
        }
        // Split on CR LF, LF or a lone CR, a unit (two bytes) at a time.
        const bool be = doc.m_encoding == Encoding::Utf16Be;
        const char *const data = body.data();
        const qsizetype n = body.size();
        qsizetype start = 0;
        for (qsizetype i = 0; i < n; i += 2) {
            const char16_t u = utf16Unit(data + i, be);
            if (u != u'\r' && u != u'\n')
                continue;
            Line line;
            line.raw = QByteArray(data + start, i - start);
            line.text = utf16Text(line.raw, be);
            if (u == u'\n') {
                line.end = End::Lf;
            } else if (i + 3 < n && utf16Unit(data + i + 2, be) == u'\n') {
                line.end = End::CrLf;
                i += 2;
            } else {
                line.end = End::Cr;
            }
            doc.m_lines.append(std::move(line));
            start = i + 2;
        }
        if (start < n) {
            Line line;
            line.raw = QByteArray(data + start, n - start);
            line.text = utf16Text(line.raw, be);
            line.end = End::None;
            doc.m_lines.append(std::move(line));
        }
        return doc;
    }
    // Split on CR LF, LF or a lone CR. A UTF-8 sequence never holds either byte, so each line
    // decodes as the whole file would (a U+FEFF at the start of a line included).
    const char *const begin = body.data();
    const char *const stop = begin + body.size();
    const char *nextCr = nullptr;
    const char *nextLf = nullptr;
    const auto find = [&](const char *from, char c) {
        const void *at = std::memchr(from, c, size_t(stop - from));
        return at ? static_cast<const char *>(at) : stop;
    };
    const char *p = begin;
    while (p < stop) {
        if (!nextCr || nextCr < p)
            nextCr = find(p, '\r');
        if (!nextLf || nextLf < p)
            nextLf = find(p, '\n');
        const char *eol = std::min(nextCr, nextLf);
        Line line;
        line.raw = QByteArray(p, eol - p);
        line.text = doc.decodeLine(line.raw);
        if (eol == stop) {
            line.end = End::None;
            p = stop;
        } else if (*eol == '\n') {
            line.end = End::Lf;
            p = eol + 1;
        } else if (eol + 1 < stop && eol[1] == '\n') {
            line.end = End::CrLf;
            p = eol + 2;
        } else {
            line.end = End::Cr;
            p = eol + 1;
        }
        // NULs after the end of a line in UTF-16 (little-endian) among 8-bit lines (its last byte
        // is one, or it is the LF after such a line's CR) are the high byte of its end; other
        // NULs after a line end begin the next line (a big-endian line's first high byte).
        const bool utf16End = line.raw.endsWith('\0') || (line.raw.isEmpty() && !doc.m_lines.isEmpty() && doc.m_lines.constLast().nuls > 0);
        while (utf16End && line.end != End::None && p < stop && *p == '\0') {
            ++line.nuls;
            ++p;
        }
        doc.m_lines.append(std::move(line));
    }
    return doc;
}

QString IniDocument::decodeLine(const QByteArray &raw) const
{
    switch (m_encoding) {
    case Encoding::Utf8: {
        // A line that holds a NUL byte or is no UTF-8 is no text of the UTF-8 file (UTF-16 text
        // among its lines, damage; a line of settings of it is neither): it reads byte for byte, as
        // Windows-1252 reads it, whatever bytes it holds.
        const QByteArrayView text = QByteArrayView(raw).sliced(leadingNuls(raw));
        return !text.contains('\0') && validUtf8(text) ? decodeUtf8Line(text) : ::decodeCp1252(text);
    }
    case Encoding::Cp1252:
        return ::decodeCp1252(QByteArrayView(raw).sliced(leadingNuls(raw)));
    case Encoding::Utf16Le:
    case Encoding::Utf16Be:
    case Encoding::Unknown:
        break;
    }
    return utf16Text(raw, m_encoding == Encoding::Utf16Be);
}

QByteArrayView IniDocument::endBytes(End end) const
{
    static const QByteArray crlf16Le("\r\0\n\0", 4), lf16Le("\n\0", 2), cr16Le("\r\0", 2);
    static const QByteArray crlf16Be("\0\r\0\n", 4), lf16Be("\0\n", 2), cr16Be("\0\r", 2);
    const bool le = m_encoding == Encoding::Utf16Le, be = m_encoding == Encoding::Utf16Be;
    switch (end) {
    case End::CrLf:
        return le ? QByteArrayView(crlf16Le) : be ? QByteArrayView(crlf16Be) : QByteArrayView("\r\n");
    case End::Lf:
        return le ? QByteArrayView(lf16Le) : be ? QByteArrayView(lf16Be) : QByteArrayView("\n");
    case End::Cr:
        return le ? QByteArrayView(cr16Le) : be ? QByteArrayView(cr16Be) : QByteArrayView("\r");
    case End::None:
        break;
    }
    return QByteArrayView();
}

QByteArray IniDocument::toBytes() const
{
    const QByteArrayView bom = !m_bom ? QByteArrayView()
        : m_encoding == Encoding::Utf16Le ? QByteArrayView(kBom16Le)
        : m_encoding == Encoding::Utf16Be ? QByteArrayView(kBom16Be)
                                          : QByteArrayView(kBom);
    qsizetype size = bom.size() + m_tail.size();
    for (const Line &l : m_lines)
        size += l.raw.size() + endBytes(l.end).size() + l.nuls;
    QByteArray out;
    out.reserve(size);
    out += bom;
    for (const Line &l : m_lines) {
        out += l.raw;
        out += endBytes(l.end);
        out.append(l.nuls, '\0');
    }
    out += m_tail;
    return out;
}

IniDocument::Range IniDocument::findSection(const QString &section) const
{
    const QStringView wanted = QStringView(section).trimmed();
    Range r;
    const qsizetype n = m_lines.size();
    for (qsizetype i = 0; i < n; ++i) {
        const auto name = headerName(m_lines.at(i).text);
        if (!name)
            continue;
        if (r.header >= 0) {
            r.end = i;
            return r;
        }
        if (sameName(*name, wanted)) {
            r.header = i;
            r.begin = i + 1;
        }
    }
    if (r.header >= 0)
        r.end = n;
    return r;
}

qsizetype IniDocument::findKey(const Range &r, const QString &key) const
{
    const QStringView wanted = QStringView(key).trimmed();
    for (qsizetype i = r.begin; i < r.end; ++i) {
        const auto k = keyName(m_lines.at(i).text);
        if (k && sameName(*k, wanted))
            return i;
    }
    return -1;
}

std::optional<QString> IniDocument::value(const QString &section, const QString &key) const
{
    const Range r = findSection(section);
    if (r.header < 0)
        return std::nullopt;
    const qsizetype i = findKey(r, key);
    if (i < 0)
        return std::nullopt;
    return valueOf(m_lines.at(i).text);
}

QStringList IniDocument::sections() const
{
    QStringList out;
    for (const Line &l : m_lines) {
        if (const auto name = headerName(l.text))
            out.append(name->toString());
    }
    return out;
}

QStringList IniDocument::keys(const QString &section) const
{
    QStringList out;
    const Range r = findSection(section);
    for (qsizetype i = r.begin; r.header >= 0 && i < r.end; ++i) {
        if (const auto k = keyName(m_lines.at(i).text))
            out.append(k->toString());
    }
    return out;
}

QList<IniDocument::Entry> IniDocument::entries() const
{
    QList<Entry> out;
    QSet<SeenName> sectionsSeen;
    QSet<SeenName> keysSeen;
    bool reading = false; // inside the first section of its name
    QString section;
    for (const Line &l : m_lines) {
        if (const auto name = headerName(l.text)) {
            reading = !sectionsSeen.contains({*name});
            if (reading) {
                sectionsSeen.insert({*name});
                section = name->toString();
                keysSeen.clear();
            }
            continue;
        }
        if (!reading)
            continue;
        const auto k = keyName(l.text);
        if (!k || keysSeen.contains({*k}))
            continue;
        keysSeen.insert({*k});
        out.append({section, k->toString(), valueOf(l.text)});
    }
    return out;
}

QList<IniDocument::Entry> IniDocument::entries(const QString &section) const
{
    QList<Entry> out;
    const Range r = findSection(section);
    if (r.header < 0)
        return out;
    const QString name = headerName(m_lines.at(r.header).text)->toString();
    QSet<SeenName> keysSeen;
    for (qsizetype i = r.begin; i < r.end; ++i) {
        const QString &text = m_lines.at(i).text;
        const auto k = keyName(text);
        if (!k || keysSeen.contains({*k}))
            continue;
        keysSeen.insert({*k});
        out.append({name, k->toString(), valueOf(text)});
    }
    return out;
}

bool IniDocument::hasExactHeader(const QString &section) const
{
    const QString header = QLatin1Char('[') + section + QLatin1Char(']');
    for (const Line &l : m_lines)
        if (l.text == header)
            return true;
    return false;
}

QString IniDocument::refusal(const QString &section, const QString &key, const QString &value)
{
    if (hasLineBreak(section) || section.contains(QLatin1Char(']')))
        return QStringLiteral("The section name \"%1\" holds a line break or \"]\".").arg(section);
    if (unwritable(section))
        return QStringLiteral("The section name \"%1\" is not valid text.").arg(section);
    const QString k = key.trimmed();
    if (k.isEmpty())
        return QStringLiteral("The key name is empty.");
    if (hasLineBreak(key) || k.contains(QLatin1Char('=')) || k.startsWith(QLatin1Char('[')))
        return QStringLiteral("The key name \"%1\" holds a line break, \"=\" or a leading \"[\".").arg(key);
    if (unwritable(key))
        return QStringLiteral("The key name \"%1\" is not valid text.").arg(key);
    if (hasLineBreak(value))
        return QStringLiteral("The value of \"%1\" holds a line break.").arg(k);
    if (unwritable(value))
        return QStringLiteral("The value of \"%1\" is not valid text.").arg(k);
    return QString();
}

QByteArray IniDocument::encode(const QString &text, bool *ok) const
{
    switch (m_encoding) {
    case Encoding::Utf8:
        *ok = true;
        return text.toUtf8();
    case Encoding::Cp1252:
        return encodeCp1252(text, ok);
    case Encoding::Utf16Le:
    case Encoding::Utf16Be:
    case Encoding::Unknown:
        break;
    }
    *ok = true;
    return utf16Bytes(text, m_encoding == Encoding::Utf16Be);
}

// Which lines of 8-bit text are no text of it: UTF-16 lines among the 8-bit ones (appended by a
// shell's ">>") and damage, which a change to another encoding leaves byte for byte.
// A line is one when it holds a NUL byte past those it begins with, is all NULs, or has the NULs
// of a UTF-16 line end after it. So is a line that stands with one: a UTF-16 line whose characters
// hold a line end's byte (U+4E0A is 0A 4E in little-endian order) reads in 8-bit text as several
// lines, some without a NUL byte. What parts two lines of 8-bit text is a CR LF or a lone CR or LF;
// what parts two UTF-16 lines is a CR or LF byte with a NUL on both sides; what parts a UTF-16 line
// from 8-bit text is one of these, or a lone CR or LF with a NUL on one side. So a line without
// NUL bytes that a lone CR or LF without NULs on both sides joins to such a line (before or after
// it) is one too, unless it is a line of settings: those a reader takes for 8-bit text whatever
// stands beside them, and decides the encoding by, so they are the file's text (and so is a line
// the program wrote).
QList<bool> IniDocument::unreadLines() const
{
    const qsizetype n = m_lines.size();
    QList<bool> unread(n, false), text(n, false);
    // Without a NUL byte every line is the file's text.
    const bool nul = std::any_of(m_lines.cbegin(), m_lines.cend(), [](const Line &l) { return l.nuls > 0 || l.raw.contains('\0'); });
    if (isUtf16() || isUnknown() || !nul)
        return unread;
    for (qsizetype i = 0; i < n; ++i) {
        const Line &l = m_lines.at(i);
        const QByteArrayView after = QByteArrayView(l.raw).sliced(leadingNuls(l.raw));
        unread[i] = !l.written && (after.contains('\0') || (after.isEmpty() && !l.raw.isEmpty()) || l.nuls > 0);
        text[i] = l.written || (!unread[i] && settingsLine8(after, std::numeric_limits<qsizetype>::max()));
    }
    // Whether line i and line i + 1 are joined: a lone CR or LF between them without a NUL on both
    // sides (the byte before it, in the line or the NULs after the line before; the byte after it).
    const auto joined = [&](qsizetype i) {
        const Line &l = m_lines.at(i);
        if (l.end != End::Cr && l.end != End::Lf)
            return false;
        const bool nulBefore = !l.raw.isEmpty() ? l.raw.back() == '\0' : i > 0 && m_lines.at(i - 1).nuls > 0;
        const bool nulAfter = l.nuls > 0 || m_lines.at(i + 1).raw.startsWith('\0');
        return !(nulBefore && nulAfter);
    };
    for (qsizetype i = 0; i + 1 < n; ++i) {
        if (unread.at(i) && !text.at(i + 1) && joined(i))
            unread[i + 1] = true;
    }
    for (qsizetype i = n - 2; i >= 0; --i) {
        if (unread.at(i + 1) && !text.at(i) && joined(i))
            unread[i] = true;
    }
    return unread;
}

// The text as UTF-8: every line of it written anew from its text. A line that is no text of it
// stays byte for byte, as a UTF-8 file reads it the same: a line with a NUL byte, no UTF-8 or plain
// ASCII. (A piece of a UTF-16 line without NUL bytes whose bytes happen to be UTF-8 would read
// otherwise there: it is written anew, so that no line reads otherwise after the change.)
void IniDocument::writeAllAsUtf8()
{
    const QList<bool> unread = unreadLines();
    m_encoding = Encoding::Utf8;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        Line &l = m_lines[i];
        const QByteArrayView text = QByteArrayView(l.raw).sliced(leadingNuls(l.raw));
        if (!unread.at(i) || (!text.contains('\0') && !isAscii(text) && validUtf8(text)))
            l.raw = QByteArray(leadingNuls(l.raw), '\0') + l.text.toUtf8();
    }
}

void IniDocument::keepMeaning()
{
    if (m_encoding != Encoding::Cp1252)
        return;
    QByteArray body = toBytes();
    if (m_bom)
        body.remove(0, kBom.size());
    if (!linesAreUtf8(body))
        return; // still read as Windows-1252
    // Valid UTF-8 now: plain ASCII reads the same either way; anything else would be misread.
    if (isAscii(body))
        m_encoding = Encoding::Utf8;
    else
        writeAllAsUtf8();
}

void IniDocument::keepReadable()
{
    if (m_bom || isUnknown())
        return;
    // 8-bit text without NUL bytes is read as 8-bit text unless its first bytes look like a mark.
    if (!isUtf16()) {
        const QByteArrayView first = m_lines.isEmpty() ? QByteArrayView(m_tail) : QByteArrayView(m_lines.constFirst().raw);
        const bool markLike = !first.isEmpty() && (first.front() == kBom.front() || first.front() == kBom16Le.front()
                                                    || first.front() == kBom16Be.front());
        const bool nul = std::any_of(m_lines.cbegin(), m_lines.cend(), [](const Line &l) { return l.nuls > 0 || l.raw.contains('\0'); });
        if (!markLike && !nul)
            return;
    }
    const Told told = tell(toBytes());
    if (told.encoding != m_encoding || told.mark > 0)
        m_bom = true; // the file's own mark goes in front, which tells its encoding whatever follows
}

void IniDocument::afterChange()
{
    keepMeaning();
    keepReadable();
}

void IniDocument::joinAfterRemoval(qsizetype at)
{
    // "a\r" followed by an empty line that ends in LF is written "a\r\n": one line when read.
    if (at <= 0 || at >= m_lines.size())
        return;
    Line &before = m_lines[at - 1];
    const Line &next = m_lines.at(at);
    if (before.end == End::Cr && before.nuls == 0 && next.raw.isEmpty() && next.end == End::Lf) {
        before.end = End::CrLf;
        before.nuls = next.nuls;
        m_lines.remove(at);
    }
}

bool IniDocument::isBlank(qsizetype at) const
{
    // In 8-bit text, an empty line after NUL bytes is the rest of a UTF-16 line's end (CR, NUL,
    // LF, NUL), and a line of NULs is none either.
    const Line &line = m_lines.at(at);
    return line.text.trimmed().isEmpty() && line.nuls == 0 && !line.raw.contains('\0')
        && (at == 0 || m_lines.at(at - 1).nuls == 0);
}

bool IniDocument::holdsText(qsizetype at, const QList<bool> &unread) const
{
    const Line &line = m_lines.at(at);
    return !line.text.trimmed().isEmpty() && (isUtf16() || (!line.raw.contains('\0') && !unread.at(at)));
}

void IniDocument::insertLine(qsizetype at, const QString &text)
{
    if (at > 0 && m_lines.at(at - 1).end == End::None)
        m_lines[at - 1].end = End::CrLf;
    Line line;
    bool ok = false;
    line.raw = encode(text, &ok);
    line.end = End::CrLf;
    line.text = text;
    line.written = true;
    m_lines.insert(at, std::move(line));
    if (!ok)
        writeAllAsUtf8(); // the file's encoding cannot hold the text: all of it as UTF-8
}

void IniDocument::replaceLine(qsizetype at, const QString &text)
{
    bool ok = false;
    Line &line = m_lines[at];
    // In 8-bit text the NUL bytes the line begins with (the end of a UTF-16 line before it) stay.
    const qsizetype nuls = isUtf16() ? 0 : leadingNuls(line.raw);
    line.raw = QByteArray(nuls, '\0') + encode(text, &ok);
    line.text = text;
    line.written = true;
    if (!ok)
        writeAllAsUtf8();
}

QString IniDocument::asRead(QStringView stored)
{
    QStringView v = stored.trimmed();
    if (v.size() >= 2) {
        const QChar first = v.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && v.back() == first)
            v = v.mid(1, v.size() - 2);
    }
    return v.toString();
}

QString IniDocument::storedForm(const QString &value, Quotes quotes)
{
    if (quotes == Quotes::AsNeeded && asRead(value) == value)
        return value;
    // One more pair, which a read takes off again: blanks and quotes inside it stay.
    return QLatin1Char('"') + value + QLatin1Char('"');
}

bool IniDocument::setValue(const QString &section, const QString &key, const QString &value, QString *error,
                           Quotes quotes)
{
    const QString refused = isUnknown()
        ? QStringLiteral("The file's encoding cannot be told; nothing is written into it.")
        : refusal(section, key, value);
    if (!refused.isEmpty()) {
        // A value read from the file and given back unchanged needs no write, even one the writer
        // could not write (half of a surrogate pair, or a NUL, in a UTF-16 file): it stays as it is.
        if (!isUnknown() && IniDocument::value(section, key) == value)
            return true;
        if (error)
            *error = refused;
        return false;
    }
    const QString stored = storedForm(value, quotes);
    const Range r = findSection(section);
    if (r.header < 0) {
        qsizetype at = m_lines.size();
        if (at > 0 && !isBlank(at - 1))
            insertLine(at++, QString());
        insertLine(at++, QLatin1Char('[') + section.trimmed() + QLatin1Char(']'));
        insertLine(at, key.trimmed() + QLatin1Char('=') + stored);
    } else if (const qsizetype i = findKey(r, key); i >= 0) {
        const QString spelled = keyName(m_lines.at(i).text)->toString();
        replaceLine(i, spelled + QLatin1Char('=') + stored);
    } else {
        // After the section's last line of text, so blank separators stay below it, and so do
        // lines of other text in 8-bit text (UTF-16 lines appended to it and the pieces they read
        // as, a damaged line).
        const QList<bool> unread = unreadLines();
        qsizetype at = r.end;
        while (at > r.begin && !holdsText(at - 1, unread))
            --at;
        insertLine(at, key.trimmed() + QLatin1Char('=') + stored);
    }
    afterChange();
    return true;
}

bool IniDocument::removeSection(const QString &section)
{
    bool changed = false;
    for (;;) {
        const Range r = findSection(section);
        if (r.header < 0)
            break;
        m_lines.remove(r.header, r.end - r.header);
        joinAfterRemoval(r.header);
        changed = true;
    }
    if (changed)
        afterChange();
    return changed;
}

bool IniDocument::removeExactSection(const QString &section)
{
    const QString header = QLatin1Char('[') + section + QLatin1Char(']');
    bool changed = false;
    for (qsizetype i = 0; i < m_lines.size();) {
        if (m_lines.at(i).text != header) {
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < m_lines.size() && !headerName(m_lines.at(end).text))
            ++end;
        m_lines.remove(i, end - i);
        joinAfterRemoval(i);
        changed = true;
    }
    if (changed)
        afterChange();
    return changed;
}

bool IniDocument::removeKey(const QString &section, const QString &key)
{
    const Range r = findSection(section);
    if (r.header < 0)
        return false;
    const qsizetype i = findKey(r, key);
    if (i < 0)
        return false;
    m_lines.remove(i);
    joinAfterRemoval(i);
    afterChange();
    return true;
}
