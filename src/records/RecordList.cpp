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

std::optional<GameRecord> parseLine(QStringView line)
{
    QString text = line.toString();
    if (text.size() >= 2) {
        if (text.front() == kQuote) {
            // The first and the last character go, the last one whole: outside the basic plane it
            // is two UTF-16 units, and half of one would be written back as a replacement mark.
            qsizetype end = text.size() - 1;
            if (end >= 2 && text.at(end).isLowSurrogate() && text.at(end - 1).isHighSurrogate())
                --end;
            text = text.mid(1, end - 1);
        }
        text += kSeparator;
    }
    if (text.isEmpty())
        return std::nullopt;
    const QList<QStringView> parts = QStringView(text).split(kSeparator);
    GameRecord r;
    r[GameRecord::Title] = parts[0].toString();
    for (const CellSource &c : kFill) {
        if (c.part >= parts.size())
            break;
        r[c.column] = parts[c.part].toString();
    }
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
    const QByteArray bytes = readAtMost(f, MaxFileSize + 1);
    if (f.error() != QFileDevice::NoError)
        return fail(AppError::DeviceIO);
    if (bytes.size() > MaxFileSize)
        return fail(AppError::OutOfMemory);
    *records = parse(decode(bytes, utf8));
    return true;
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

void Counts::add(const QString &notes, const QString &ext)
{
    if (!notes.isEmpty())
        ++this->notes;
    if (ext == QLatin1String("cso"))
        ++cso;
    else if (ext == QLatin1String("iso"))
        ++iso;
    else
        ++unknown;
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
