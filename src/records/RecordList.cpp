#include "RecordList.h"

#include "FileReplace.h"
#include "IniDocument.h"
#include "ReadAtMost.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

#include <algorithm>

namespace RecordList {

namespace {

constexpr QChar kSeparator = u'\\';
constexpr QChar kQuote = u'"';

// Which part of a line fills which column: cells 1 to 6 in filling order.
struct CellSource
{
    int column;
    int part;
};
constexpr CellSource kFill[] = {
    {GameRecord::FileSize, 5}, {GameRecord::Ext, 6},  {GameRecord::Genre, 1},
    {GameRecord::Loc, 2},      {GameRecord::Date, 3}, {GameRecord::Notes, 4},
};

// The columns in file order.
constexpr int kFileOrder[GameRecord::ColumnCount] = {GameRecord::Title, GameRecord::Genre, GameRecord::Loc,
                                                     GameRecord::Date,  GameRecord::Notes, GameRecord::FileSize,
                                                     GameRecord::Ext};

bool isAscii(const QByteArray &bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Whether the bytes are valid UTF-8, looked at in pieces (a list may be 64 MiB) that end after a
// line end: no character spans one.
bool validUtf8(const QByteArray &bytes)
{
    constexpr qsizetype kPiece = 1 << 20;
    const qsizetype n = bytes.size();
    qsizetype at = 0;
    while (at < n) {
        qsizetype end = std::min(n, at + kPiece);
        while (end < n && bytes[end - 1] != '\n' && bytes[end - 1] != '\r')
            ++end;
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString ignored = decoder.decode(QByteArrayView(bytes.constData() + at, end - at));
        if (decoder.hasError())
            return false;
        at = end;
    }
    return true;
}

// The short date form with a four-digit year.
QString fourDigitYearFormat(const QLocale &locale)
{
    QString f = locale.dateFormat(QLocale::ShortFormat);
    if (f.contains(QLatin1String("yyyy")))
        return f;
    const qsizetype at = f.indexOf(QLatin1String("yy"));
    if (at >= 0)
        f.replace(at, 2, QLatin1String("yyyy"));
    return f;
}

} // namespace

bool lineCells(QStringView line, LineCells *cells)
{
    // A line of two or more characters gets one "\" at its end before it is split, so that its
    // last field is followed by an empty part; a quoted one loses its first and last character.
    QStringView text = line;
    bool extraPart = false;
    if (text.size() >= 2) {
        if (text.front() == kQuote) {
            // The first and the last character go, the last one whole: outside the basic plane it
            // is two UTF-16 units, and half of one would be written back as a replacement mark.
            qsizetype end = text.size() - 1;
            if (end >= 2 && text.at(end).isLowSurrogate() && text.at(end - 1).isHighSurrogate())
                --end;
            text = text.mid(1, end - 1);
        }
        extraPart = true;
    }
    if (!extraPart && text.isEmpty())
        return false;
    // The parts, numbered from 0: up to seven are used.
    constexpr int kParts = GameRecord::ColumnCount;
    QStringView parts[kParts];
    int found = 0;
    qsizetype start = 0;
    while (found < kParts) {
        const qsizetype at = text.indexOf(kSeparator, start);
        if (at < 0) {
            parts[found++] = text.mid(start);
            // The part after the appended "\" (empty).
            if (extraPart && found < kParts)
                parts[found++] = text.mid(text.size(), 0);
            break;
        }
        parts[found++] = text.mid(start, at - start);
        start = at + 1;
    }
    *cells = LineCells();
    (*cells)[GameRecord::Title] = parts[0];
    for (const CellSource &c : kFill) {
        if (c.part >= found)
            break;
        (*cells)[c.column] = parts[c.part];
    }
    return true;
}

std::optional<GameRecord> parseLine(QStringView line)
{
    LineCells cells;
    if (!lineCells(line, &cells))
        return std::nullopt;
    GameRecord r;
    for (int c = 0; c < GameRecord::ColumnCount; ++c)
        r[c] = cells[c].toString();
    return r;
}

QList<GameRecord> parse(QStringView text)
{
    QList<GameRecord> out;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i <= n; ++i) {
        const bool end = i == n;
        if (!end && text[i] != u'\r' && text[i] != u'\n')
            continue;
        // The text after the last line end is a line too, unless it is empty.
        if (auto r = parseLine(text.mid(start, i - start)))
            out.append(std::move(*r));
        if (!end && text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    return out;
}

QString decode(const QByteArray &bytes, bool *utf8)
{
    // Valid UTF-8 loses one leading byte-order mark; anything else is Windows-1252, every byte.
    bool valid = false;
    QString text = IniDocument::decode(bytes, &valid);
    if (utf8)
        *utf8 = valid && !isAscii(bytes);
    return text;
}

QString storedField(const QString &cell)
{
    // Most cells hold none of the three: they are stored as they are.
    const bool plain = std::none_of(cell.cbegin(), cell.cend(),
                                    [](QChar c) { return c == kSeparator || c == u'\r' || c == u'\n'; });
    if (plain)
        return cell;
    QString out;
    out.reserve(cell.size());
    const qsizetype n = cell.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = cell[i];
        if (c == kSeparator) {
            out += u'/';
        } else if (c == u'\r' || c == u'\n') {
            out += u' ';
            if (c == u'\r' && i + 1 < n && cell[i + 1] == u'\n')
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

// Appends the line of a game, without its line end.
void appendLine(QString &out, const GameRecord &record)
{
    // The reader takes a leading quote for a quoted line: give it the pair it takes off. (The
    // title comes first and keeps its first character when stored.)
    const bool quoted = record[GameRecord::Title].startsWith(kQuote);
    if (quoted)
        out += kQuote;
    for (int i = 0; i < GameRecord::ColumnCount; ++i) {
        if (i > 0)
            out += kSeparator;
        out += storedField(record[kFileOrder[i]]);
    }
    if (quoted)
        out += kQuote;
}

} // namespace

QString formatLine(const GameRecord &record)
{
    QString line;
    appendLine(line, record);
    return line;
}

QByteArray format(const QList<GameRecord> &records, bool preferUtf8)
{
    QString text;
    qsizetype size = 0;
    for (const GameRecord &r : records)
        for (const QString &c : r.columns)
            size += c.size() + 1;
    text.reserve(size + records.size() * 3);
    for (const GameRecord &r : records) {
        appendLine(text, r);
        text += QLatin1String("\r\n");
    }
    if (!preferUtf8) {
        bool fits = false;
        QByteArray bytes = IniDocument::encodeCp1252(text, &fits);
        // Windows-1252 bytes that would read back as UTF-8 ("Ã©" is "é" in UTF-8) or as a
        // byte-order mark would come back as other text: those lists are written in UTF-8.
        bool readsAsUtf8 = false;
        if (fits && !isAscii(bytes))
            decode(bytes, &readsAsUtf8);
        if (fits && !readsAsUtf8)
            return bytes;
    }
    QByteArray bytes = text.toUtf8();
    // A first title that starts with U+FEFF would be taken for a byte-order mark: give the file
    // a mark of its own, which the reader drops.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

bool readFile(const QString &path, QList<GameRecord> *records, bool *utf8, AppError *error)
{
    records->clear();
    if (utf8)
        *utf8 = false;
    Reader reader;
    if (!reader.open(path, error))
        return false;
    LineCells cells;
    while (reader.next(&cells)) {
        GameRecord r;
        for (int c = 0; c < GameRecord::ColumnCount; ++c)
            r[c] = cells[c].toString();
        records->append(std::move(r));
    }
    if (utf8)
        *utf8 = reader.utf8();
    return true;
}

bool Reader::open(const QString &path, AppError *error)
{
    start(QByteArray());
    auto fail = [&](long number) {
        if (error)
            *error = AppError::fromNumber(number);
        return false;
    };
    const QFileInfo info(path);
    if (!info.exists())
        return fail(AppError::FileNotFound);
    if (!info.isFile())
        return fail(AppError::PathFileAccess);
    if (info.size() > MaxFileSize)
        return fail(AppError::OutOfMemory);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(f.error() == QFileDevice::PermissionsError ? AppError::PermissionDenied : AppError::PathFileAccess);
    // Read one byte past the limit: a file that grew since it was looked at is refused too.
    QByteArray bytes = readAtMost(f, MaxFileSize + 1);
    if (f.error() != QFileDevice::NoError)
        return fail(AppError::DeviceIO);
    if (bytes.size() > MaxFileSize)
        return fail(AppError::OutOfMemory);
    start(std::move(bytes));
    return true;
}

void Reader::start(QByteArray bytes)
{
    // The encoding is the whole file's (as decode() finds it); the lines are decoded one by one.
    // A line end is the same byte in both encodings and never part of a longer character.
    const bool ascii = isAscii(bytes);
    m_validUtf8 = ascii || validUtf8(bytes);
    m_utf8 = m_validUtf8 && !ascii;
    m_bytes = std::move(bytes);
    m_pos = 0;
    // Valid UTF-8 loses one leading byte-order mark, as decode() drops it.
    if (m_validUtf8 && m_bytes.startsWith("\xEF\xBB\xBF"))
        m_pos = 3;
}

bool Reader::next(LineCells *cells)
{
    const qsizetype n = m_bytes.size();
    while (m_pos < n) {
        const char *data = m_bytes.constData();
        qsizetype end = m_pos;
        while (end < n && data[end] != '\r' && data[end] != '\n')
            ++end;
        const QByteArrayView raw(data + m_pos, end - m_pos);
        // The next line starts after CR LF, a lone CR or a lone LF; the text after the last line
        // end is a line too.
        m_pos = end + 1;
        if (end + 1 < n && data[end] == '\r' && data[end + 1] == '\n')
            ++m_pos;
        // Most lines are plain ASCII, the same in either encoding: they go into the line's buffer
        // as it is, without a new string each.
        m_line.resize(raw.size());
        QChar *out = m_line.data();
        qsizetype i = 0;
        for (; i < raw.size() && static_cast<unsigned char>(raw[i]) < 0x80; ++i)
            out[i] = QLatin1Char(raw[i]);
        if (i < raw.size() && m_validUtf8) {
            // U+FEFF opening a line is a character of it: only the file's first one is dropped.
            QStringDecoder decoder(QStringDecoder::Utf8,
                                   QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
            m_line = decoder.decode(raw);
        } else if (i < raw.size()) {
            m_line = IniDocument::decodeCp1252(raw);
        }
        if (lineCells(m_line, cells))
            return true;
    }
    m_bytes = QByteArray();
    m_pos = 0;
    return false;
}

bool writeFile(const QString &path, const QByteArray &bytes, AppError *error)
{
    auto fail = [&](long number, const QString &detail) {
        if (error) {
            *error = AppError::fromNumber(number);
            if (!detail.isEmpty())
                error->description += QStringLiteral(" (") + detail + QLatin1Char(')');
        }
        return false;
    };
    if (path.isEmpty())
        return fail(AppError::BadFileNameOrNumber, QString());
    const QFileInfo info(path);
    if (info.isDir())
        return fail(AppError::PathFileAccess, path);
    // Never written in place: a crash leaves the old list or the new one.
    QString why;
    if (!FileReplace::write(path, bytes, std::nullopt, &why)) {
        const QFileInfo folder(info.absolutePath());
        return fail(folder.exists() && !folder.isWritable() ? AppError::PermissionDenied : AppError::PathFileAccess,
                    why.isEmpty() ? path : why);
    }
    return true;
}

void Counts::add(QStringView notes, QStringView ext)
{
    if (!notes.isEmpty())
        ++this->notes;
    if (ext == u"cso")
        ++cso;
    else if (ext == u"iso")
        ++iso;
    else
        ++unknown;
}

Counts &Counts::operator+=(const Counts &other)
{
    notes += other.notes;
    iso += other.iso;
    cso += other.cso;
    unknown += other.unknown;
    return *this;
}

QString Counts::text() const
{
    return QStringLiteral("Notes: %1 Files - ISO: %2 - CSO: %3 - Unknown: %4 = %5")
        .arg(notes)
        .arg(iso)
        .arg(cso)
        .arg(unknown)
        .arg(total());
}

QString iconKey(const QString &ext)
{
    if (ext == QLatin1String("cso"))
        return QStringLiteral("cso");
    if (ext == QLatin1String("iso"))
        return QStringLiteral("iso");
    return QStringLiteral("Unknown");
}

QString dateFormat()
{
    return fourDigitYearFormat(QLocale());
}

QString dateText(const QDate &date)
{
    return QLocale().toString(date, dateFormat());
}

std::optional<QDate> parseDate(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const QLocale locale;
    const QString formats[] = {fourDigitYearFormat(locale), locale.dateFormat(QLocale::ShortFormat),
                               QStringLiteral("M/d/yyyy"), QStringLiteral("yyyy-MM-dd")};
    for (const QString &f : formats) {
        const QDate d = locale.toDate(t, f);
        if (d.isValid() && d >= MinimumDate && d <= MaximumDate)
            return d;
    }
    return std::nullopt;
}

} // namespace RecordList
