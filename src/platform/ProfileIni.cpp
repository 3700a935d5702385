#include "ProfileIni.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// Windows-1252 bytes 0x80..0x9F. The five unassigned bytes map to the C1 control of the same
// number, as Windows does, so every byte survives a round trip.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString decodeCp1252(const QByteArray &bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar *dst = out.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *dst++ = (b >= 0x80 && b <= 0x9F) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
    return out;
}


// A parsed file: its lines and how to write it back.
struct Document
{
    QList<QString> lines;
    bool utf8 = true;
    bool bom = false;
    bool exists = false;
    bool readable = true;
};

Document load(const QString &path)
{
    Document doc;
    QFile f(path);
    if (!f.exists())
        return doc;
    doc.exists = true;
    if (!f.open(QIODevice::ReadOnly)) {
        doc.readable = false;
        return doc;
    }
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        doc.bom = true;
        bytes.remove(0, 3);
    }
    const QString text = ProfileIni::decode(bytes, &doc.utf8);
    // Split on CR LF, LF or a lone CR.
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            doc.lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        doc.lines.append(text.mid(start));
    return doc;
}

bool save(const QString &path, const Document &doc, QFileDevice::Permissions newMode, bool forceMode)
{
    QString text;
    for (const QString &line : doc.lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    QByteArray bytes;
    bool encoded = false;
    if (!doc.utf8)
        bytes = ProfileIni::encodeCp1252(text, &encoded);
    if (!encoded)
        bytes = text.toUtf8();
    if (doc.bom && (doc.utf8 || !encoded))
        bytes.prepend("\xEF\xBB\xBF");

    QSaveFile out(path);
    // A read-only folder must not be worked around by writing in place.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    // The mode is set on the temporary file, so a file holding a secret is never readable by
    // others, not even between the rename and a chmod.
    if (!doc.exists || forceMode)
        out.setPermissions(newMode);
    if (!out.commit())
        return false;
    if (!doc.exists || forceMode)
        QFile::setPermissions(path, newMode);
    return true;
}

// A section header "[name]" (blanks allowed around it and inside the brackets).
std::optional<QString> headerName(const QString &line)
{
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

// "key = value": the trimmed key, or nullopt for lines that hold no key.
std::optional<QString> keyName(const QString &line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    const QString k = line.left(eq).trimmed();
    if (k.isEmpty())
        return std::nullopt;
    return k;
}

QString valueOf(const QString &line)
{
    QString v = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
    if (v.size() >= 2) {
        const QChar first = v.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && v.back() == first)
            v = v.mid(1, v.size() - 2);
    }
    return v;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Index range [first, end) of the body of the first section named `section`; first = -1 when
// the section is missing. `header` is set to the header's line index.
struct Range
{
    qsizetype header = -1;
    qsizetype begin = -1;
    qsizetype end = -1;
};

Range findSection(const Document &doc, const QString &section)
{
    Range r;
    const qsizetype n = doc.lines.size();
    for (qsizetype i = 0; i < n; ++i) {
        const auto name = headerName(doc.lines.at(i));
        if (!name)
            continue;
        if (r.header >= 0) {
            r.end = i;
            return r;
        }
        if (sameName(*name, section)) {
            r.header = i;
            r.begin = i + 1;
        }
    }
    if (r.header >= 0)
        r.end = n;
    return r;
}

qsizetype findKey(const Document &doc, const Range &r, const QString &key)
{
    for (qsizetype i = r.begin; i < r.end; ++i) {
        const auto k = keyName(doc.lines.at(i));
        if (k && sameName(*k, key))
            return i;
    }
    return -1;
}

} // namespace

QString ProfileIni::decode(const QByteArray &bytes, bool *wasUtf8)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    const bool ok = !utf8.hasError();
    if (wasUtf8)
        *wasUtf8 = ok;
    return ok ? text : decodeCp1252(bytes);
}

QByteArray ProfileIni::encodeCp1252(const QString &text, bool *ok)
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

QFileDevice::Permissions ProfileIni::defaultMode()
{
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
        | QFileDevice::ReadOther;
}

QFileDevice::Permissions ProfileIni::ownerOnlyMode()
{
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner;
}

std::optional<QString> ProfileIni::read(const QString &file, const QString &section, const QString &key)
{
    const Document doc = load(file);
    const Range r = findSection(doc, section);
    if (r.header < 0)
        return std::nullopt;
    const qsizetype i = findKey(doc, r, key);
    if (i < 0)
        return std::nullopt;
    return valueOf(doc.lines.at(i));
}

QString ProfileIni::read(const QString &file, const QString &section, const QString &key,
                         const QString &fallback)
{
    return read(file, section, key).value_or(fallback);
}

bool ProfileIni::write(const QString &file, const QString &section, const QString &key,
                       const QString &value, QFileDevice::Permissions newFileMode, bool forceMode)
{
    Document doc = load(file);
    if (!doc.readable)
        return false;
    const QString line = key.trimmed() + QLatin1Char('=') + value;
    const Range r = findSection(doc, section);
    if (r.header < 0) {
        if (!doc.lines.isEmpty() && !doc.lines.constLast().trimmed().isEmpty())
            doc.lines.append(QString());
        doc.lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        doc.lines.append(line);
    } else if (const qsizetype i = findKey(doc, r, key); i >= 0) {
        const QString spelled = *keyName(doc.lines.at(i));
        doc.lines[i] = spelled + QLatin1Char('=') + value;
    } else {
        // After the section's last non-blank line, so blank separators stay below it.
        qsizetype at = r.end;
        while (at > r.begin && doc.lines.at(at - 1).trimmed().isEmpty())
            --at;
        doc.lines.insert(at, line);
    }
    return save(file, doc, newFileMode, forceMode);
}

bool ProfileIni::removeSection(const QString &file, const QString &section)
{
    Document doc = load(file);
    if (!doc.exists)
        return true;
    if (!doc.readable)
        return false;
    bool changed = false;
    for (;;) {
        const Range r = findSection(doc, section);
        if (r.header < 0)
            break;
        doc.lines.remove(r.header, r.end - r.header);
        changed = true;
    }
    return !changed || save(file, doc, defaultMode(), false);
}

bool ProfileIni::removeKey(const QString &file, const QString &section, const QString &key)
{
    Document doc = load(file);
    if (!doc.exists)
        return true;
    if (!doc.readable)
        return false;
    const Range r = findSection(doc, section);
    if (r.header < 0)
        return true;
    const qsizetype i = findKey(doc, r, key);
    if (i < 0)
        return true;
    doc.lines.remove(i);
    return save(file, doc, defaultMode(), false);
}

QStringList ProfileIni::sections(const QString &file)
{
    QStringList out;
    const Document doc = load(file);
    for (const QString &line : doc.lines) {
        if (const auto name = headerName(line))
            out.append(*name);
    }
    return out;
}

QStringList ProfileIni::keys(const QString &file, const QString &section)
{
    QStringList out;
    const Document doc = load(file);
    const Range r = findSection(doc, section);
    for (qsizetype i = r.begin; r.header >= 0 && i < r.end; ++i) {
        if (const auto k = keyName(doc.lines.at(i)))
            out.append(*k);
    }
    return out;
}
