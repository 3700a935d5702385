#include "RecordList.h"

#include "FileReplace.h"
#include "IniDocument.h"
#include "TextHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <utility>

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

bool isAscii(QByteArrayView bytes)
{
    // Eight bytes at a time: a list may be 64 MiB.
    const char *data = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    quint64 any = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 w;
        std::memcpy(&w, data + i, 8);
        any |= w;
    }
    for (; i < n; ++i)
        any |= static_cast<unsigned char>(data[i]);
    return (any & 0x8080808080808080ULL) == 0;
}

// Whether the bytes are valid UTF-8, looked at in pieces (a list may be 64 MiB) that end after a
// line end: no character spans one.
bool validUtf8(QByteArrayView bytes)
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

LineCells cellsOf(const GameRecord &record)
{
    LineCells cells;
    for (int c = 0; c < GameRecord::ColumnCount; ++c)
        cells[c] = record[c];
    return cells;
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

namespace {

// Appends a cell as it is stored: "\" becomes "/", each line break (CR LF, CR or LF) one blank.
void appendStored(QString &out, QStringView cell)
{
    const qsizetype n = cell.size();
    qsizetype plain = 0;
    while (plain < n && cell[plain] != kSeparator && cell[plain] != u'\r' && cell[plain] != u'\n')
        ++plain;
    // Most cells hold none of the three: they are stored as they are.
    out.append(cell.first(plain));
    for (qsizetype i = plain; i < n; ++i) {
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
}

// Appends the line of a game, without its line end.
void appendLine(QString &out, const LineCells &cells)
{
    // The reader takes a leading quote for a quoted line: give it the pair it takes off. (The
    // title comes first and keeps its first character when stored.)
    const bool quoted = cells[GameRecord::Title].startsWith(kQuote);
    if (quoted)
        out += kQuote;
    for (int i = 0; i < GameRecord::ColumnCount; ++i) {
        if (i > 0)
            out += kSeparator;
        appendStored(out, cells[kFileOrder[i]]);
    }
    if (quoted)
        out += kQuote;
}

// The text a Writer gathers before it encodes it (characters).
constexpr qsizetype kEncodeChars = 64 * 1024;

} // namespace

QString storedField(const QString &cell)
{
    // Most cells hold none of the three: they are stored as they are.
    const bool plain = std::none_of(cell.cbegin(), cell.cend(),
                                    [](QChar c) { return c == kSeparator || c == u'\r' || c == u'\n'; });
    if (plain)
        return cell;
    QString out;
    out.reserve(cell.size());
    appendStored(out, cell);
    return out;
}

QString formatLine(const GameRecord &record)
{
    QString line;
    appendLine(line, cellsOf(record));
    return line;
}

bool Writer::add(const LineCells &cells)
{
    if (m_failed)
        return false;
    appendLine(m_text, cells);
    m_text += QLatin1String("\r\n");
    if (m_text.size() >= kEncodeChars)
        encode();
    return !m_failed;
}

void Writer::encode()
{
    if (m_text.isEmpty() || m_failed)
        return;
    if (m_utf8) {
        // A first title that starts with U+FEFF would be taken for a byte-order mark: the file
        // gets a mark of its own, which the reader drops.
        if (m_first && m_text.startsWith(QChar(0xFEFF)))
            m_bytes += "\xEF\xBB\xBF";
        m_bytes += m_text.toUtf8();
    } else {
        bool fits = false;
        const QByteArray bytes = IniDocument::encodeCp1252(m_text, &fits);
        if (!fits) {
            m_failed = true;
            return;
        }
        // Windows-1252 bytes that would read back as UTF-8 ("Ã©" is "é" in UTF-8) or as a
        // byte-order mark would come back as other text: such a list is written in UTF-8. Each
        // part ends with a line end, which no character spans: the parts read as the whole does.
        if (!isAscii(bytes)) {
            m_nonAscii = true;
            if (m_validUtf8)
                decode(bytes, &m_validUtf8);
        }
        m_bytes += bytes;
    }
    m_first = false;
    m_text.clear();
}

QByteArray Writer::take()
{
    encode();
    return std::exchange(m_bytes, QByteArray());
}

bool Writer::finish()
{
    encode();
    if (!m_utf8 && m_nonAscii && m_validUtf8)
        m_failed = true;
    return !m_failed;
}

QByteArray format(const QList<GameRecord> &records, bool preferUtf8)
{
    for (const bool utf8 : {preferUtf8, true}) {
        Writer writer(utf8);
        QByteArray bytes;
        bool whole = true;
        for (const GameRecord &r : records) {
            if (!writer.add(cellsOf(r))) {
                whole = false;
                break;
            }
            if (writer.pending() >= kEncodeChars)
                bytes += writer.take();
        }
        if (whole && writer.finish())
            return bytes + writer.take();
    }
    // (UTF-8 takes every list.)
    return {};
}

namespace {

// Counts the games of a list file's bytes given in pieces: a line that is not empty is a game,
// however short. A game starts at each byte that ends no line and follows a line end (or the
// start). Eight bytes at a time (a list may be 64 MiB): each byte of a word gets 0x80 where a
// game starts, and the starts are summed by bytes.
void countGames(QByteArrayView bytes, qint64 *games, bool *afterLineEnd)
{
    constexpr quint64 kHigh = 0x8080808080808080ULL;
    constexpr quint64 kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    // 0x80 in each byte of `w` that is zero.
    const auto zeroBytes = [](quint64 w) { return ~(((w & kLow7) + kLow7) | w | kLow7); };
    const auto ends = [&zeroBytes](quint64 w) {
        return zeroBytes(w ^ 0x0A0A0A0A0A0A0A0AULL) | zeroBytes(w ^ 0x0D0D0D0D0D0D0D0DULL);
    };
    // The sum of the eight byte counts of `lanes` (each at most 255).
    const auto sum = [](quint64 lanes) {
        const quint64 pairs = (lanes & 0x00FF00FF00FF00FFULL) + ((lanes >> 8) & 0x00FF00FF00FF00FFULL);
        return qint64((pairs * 0x0001000100010001ULL) >> 48);
    };
    quint64 endBefore = *afterLineEnd ? 0x80 : 0;
    const char *data = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i + 8 <= n) {
        quint64 lanes = 0;
        for (int k = 0; k < 255 && i + 8 <= n; ++k, i += 8) {
            quint64 w;
            std::memcpy(&w, data + i, 8);
            w = qFromLittleEndian(w);
            const quint64 end = ends(w);
            lanes += (~end & kHigh & ((end << 8) | endBefore)) >> 7;
            endBefore = end >> 56;
        }
        *games += sum(lanes);
    }
    bool afterEnd = endBefore != 0;
    for (; i < n; ++i) {
        const bool end = data[i] == '\r' || data[i] == '\n';
        *games += !end && afterEnd;
        afterEnd = end;
    }
    *afterLineEnd = afterEnd;
}

// The parts a list file is read in.
constexpr qsizetype kReadPart = 8 << 20;

} // namespace

std::optional<QString> beyondLimit(qint64 games, qint64 bytes, Tense tense)
{
    const bool is = tense == Tense::Is;
    if (bytes > MaxFileSize)
        return (is ? QStringLiteral("its file is %1 bytes") : QStringLiteral("its file would be %1 bytes"))
                   .arg(bytes)
            + QStringLiteral(", and a list file of %1 bytes (%2 MB) is the most it opens")
                  .arg(MaxFileSize)
                  .arg(MaxFileSize / (1024 * 1024));
    if (games <= gameLimit(bytes))
        return std::nullopt;
    return (is ? QStringLiteral("it holds %1 games in %2") : QStringLiteral("it would hold %1 games in %2"))
               .arg(games)
               .arg(FileSizeText(bytes))
        + QStringLiteral(", and a list may hold one game for every %1 bytes of its file (%2 here), or %3 games, "
                         "whichever is more")
              .arg(GameBytes)
              .arg(bytes / GameBytes)
              .arg(MinGameLimit);
}

std::optional<QString> beyondLimit(const ListSize &size, Tense tense)
{
    // The most bytes against the size cap, the fewest against the games they may hold: whichever
    // encoding the writer takes, its file opens.
    if (size.mostBytes > MaxFileSize)
        return beyondLimit(size.games, size.mostBytes, tense);
    return beyondLimit(size.games, size.leastBytes, tense);
}

void ListSize::add(const LineCells &cells)
{
    // A cell as the writer stores it: each line break (CR LF, CR or LF) one blank, "\" as "/".
    // Windows-1252 takes one byte a character; UTF-8 one to three, four for a pair of
    // surrogates (and three for the replacement of a lone one).
    // Four characters at a time while they are plain ASCII without a CR (a list may be 64 MiB,
    // and Add List reckons it whole): one byte each either way.
    constexpr quint64 kNotAscii = 0xFF80FF80FF80FF80ULL;
    const auto hasCr = [](quint64 w) {
        const quint64 x = w ^ 0x000D000D000D000DULL;
        return ((x - 0x0001000100010001ULL) & ~x & 0x8000800080008000ULL) != 0;
    };
    qint64 chars = 0;
    qint64 utf8 = 0;
    for (const QStringView cell : cells) {
        const QChar *c = cell.data();
        const qsizetype n = cell.size();
        chars += n;
        utf8 += n;
        qsizetype i = 0;
        for (; i + 4 <= n; i += 4) {
            quint64 w;
            std::memcpy(&w, c + i, 8);
            if ((w & kNotAscii) != 0 || hasCr(w))
                break;
        }
        for (; i < n; ++i) {
            const char16_t u = c[i].unicode();
            if (u < 0x80) {
                if (u == u'\r' && i + 1 < n && c[i + 1] == u'\n') {
                    --chars;
                    --utf8;
                    ++i;
                }
                continue;
            }
            if (u < 0x800) {
                utf8 += 1;
            } else if (QChar::isHighSurrogate(u) && i + 1 < n && c[i + 1].isLowSurrogate()) {
                utf8 += 2;
                ++i;
            } else {
                utf8 += 2;
            }
        }
    }
    // Six separators and the line end; a pair of quotes round a title that starts with one; a
    // byte-order mark before a UTF-8 file's first title when it starts with U+FEFF.
    const QStringView title = cells[GameRecord::Title];
    const qint64 line = GameRecord::ColumnCount - 1 + 2 + (title.startsWith(kQuote) ? 2 : 0);
    leastBytes += chars + line;
    mostBytes += utf8 + line + (games == 0 && title.startsWith(QChar(0xFEFF)) ? 3 : 0);
    ++games;
}

qint64 countGames(QByteArrayView bytes)
{
    qint64 games = 0;
    bool afterLineEnd = true;
    countGames(bytes, &games, &afterLineEnd);
    return games;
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

Reader::Reader() = default;
Reader::~Reader() = default;

bool Reader::open(const QString &path, AppError *error)
{
    if (!begin(path, error))
        return false;
    bool done = false;
    while (!done)
        if (!readPart(&done, error))
            return false;
    return true;
}

namespace {

// A list larger than the program opens: said with the limit, before any game of it is read.
bool tooLarge(qint64 games, qint64 bytes, AppError *error)
{
    if (error) {
        *error = AppError::fromNumber(AppError::OutOfMemory);
        error->description = QStringLiteral("The list is larger than the program opens: ")
            + beyondLimit(games, bytes).value_or(QString());
    }
    return false;
}

bool failed(long number, AppError *error)
{
    if (error)
        *error = AppError::fromNumber(number);
    return false;
}

} // namespace

bool Reader::begin(const QString &path, AppError *error)
{
    start(QByteArray());
    const QFileInfo info(path);
    if (!info.exists())
        return failed(AppError::FileNotFound, error);
    if (!info.isFile())
        return failed(AppError::PathFileAccess, error);
    if (info.size() > MaxFileSize)
        return tooLarge(0, info.size(), error);
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return failed(file->error() == QFileDevice::PermissionsError ? AppError::PermissionDenied
                                                                     : AppError::PathFileAccess,
                      error);
    m_said = qsizetype(info.size());
    m_bytes.reserve(m_said + 1);
    m_file = std::move(file);
    return true;
}

bool Reader::readPart(bool *done, AppError *error)
{
    *done = false;
    if (!m_file)
        return failed(AppError::BadFileMode, error);
    // Up to one byte past the limit: a file that grew since it was looked at is refused too. The
    // last part asks for a byte more than the file said it holds, to see it end.
    const qsizetype at = m_bytes.size();
    qsizetype want = std::min<qsizetype>(kReadPart, qsizetype(MaxFileSize) + 1 - at);
    if (m_said + 1 > at)
        want = std::min<qsizetype>(want, m_said + 1 - at);
    m_bytes.resize(at + want);
    const qint64 got = m_file->read(m_bytes.data() + at, want);
    m_bytes.resize(at + qsizetype(std::max<qint64>(got, 0)));
    const auto stop = [&](bool answer) {
        m_file.reset();
        if (!answer)
            start(QByteArray());
        return answer;
    };
    if (got < 0)
        return stop(failed(AppError::DeviceIO, error));
    if (m_bytes.size() > MaxFileSize)
        return stop(tooLarge(0, m_bytes.size(), error));
    const bool last = got < want;
    if (!last) {
        // What is read is looked at up to its last line end: no character spans one.
        qsizetype lineEnd = m_bytes.size();
        while (lineEnd > m_looked && m_bytes[lineEnd - 1] != '\n' && m_bytes[lineEnd - 1] != '\r')
            --lineEnd;
        look(lineEnd, false);
        return true;
    }
    look(m_bytes.size(), true);
    if (beyondLimit(m_games, m_bytes.size()))
        return stop(tooLarge(m_games, m_bytes.size(), error));
    *done = true;
    return stop(true);
}

void Reader::look(qsizetype upTo, bool last)
{
    // The encoding is the whole file's (as decode() finds it); the lines are decoded one by one.
    // A line end is the same byte in both encodings and never part of a longer character.
    const QByteArrayView part = QByteArrayView(m_bytes).sliced(m_looked, upTo - m_looked);
    countGames(part, &m_games, &m_afterLineEnd);
    if (!isAscii(part)) {
        m_ascii = false;
        if (m_validUtf8)
            m_validUtf8 = validUtf8(part);
    }
    m_looked = upTo;
    if (!last)
        return;
    m_utf8 = m_validUtf8 && !m_ascii;
    m_pos = 0;
    // Valid UTF-8 loses one leading byte-order mark, as decode() drops it.
    if (m_validUtf8 && m_bytes.startsWith("\xEF\xBB\xBF"))
        m_pos = 3;
}

void Reader::start(QByteArray bytes)
{
    m_file.reset();
    m_bytes = std::move(bytes);
    m_pos = 0;
    m_looked = 0;
    m_games = 0;
    m_afterLineEnd = true;
    m_ascii = true;
    m_validUtf8 = true;
    m_utf8 = false;
    look(m_bytes.size(), true);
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

namespace {

AppError described(long number, const QString &detail)
{
    AppError e = AppError::fromNumber(number);
    if (!detail.isEmpty())
        e.description += QStringLiteral(" (") + detail + QLatin1Char(')');
    return e;
}

} // namespace

bool checkTarget(const QString &path, AppError *error)
{
    if (path.isEmpty() || QFileInfo(path).isDir()) {
        if (error)
            *error = path.isEmpty() ? described(AppError::BadFileNameOrNumber, QString())
                                    : described(AppError::PathFileAccess, path);
        return false;
    }
    return true;
}

AppError writeError(const QString &path, const QString &why)
{
    const QFileInfo folder(QFileInfo(path).absolutePath());
    return described(folder.exists() && !folder.isWritable() ? AppError::PermissionDenied : AppError::PathFileAccess,
                     why.isEmpty() ? path : why);
}

bool writeFile(const QString &path, const QByteArray &bytes, AppError *error)
{
    if (!checkTarget(path, error))
        return false;
    // Never written in place: a crash leaves the old list or the new one.
    QString why;
    if (!FileReplace::write(path, bytes, std::nullopt, &why)) {
        if (error)
            *error = writeError(path, why);
        return false;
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
