#pragma once

#include "AppError.h"

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

// One game of a record list, by the columns of the records window's games list. Every value is
// text; a cell that was never set is the empty text.
struct GameRecord
{
    enum Column : int { Title = 0, FileSize = 1, Ext = 2, Genre = 3, Loc = 4, Date = 5, Notes = 6 };
    static constexpr int ColumnCount = 7;

    std::array<QString, ColumnCount> columns;

    QString &operator[](int column) { return columns[std::size_t(column)]; }
    const QString &operator[](int column) const { return columns[std::size_t(column)]; }
    bool operator==(const GameRecord &other) const = default;
};

// The record list file (".lst"): one game per line, seven fields joined by "\" in the order
// title, genre, region, date, notes, size, ending; Windows-1252 text with CR LF line ends, as
// the program has always written it.
//
// Reading takes every line the program ever wrote: a line ends at CR LF, a lone CR or a lone LF;
// an empty line gives no game; a line that starts with a double quote loses its first and its
// last character; a line of fewer than seven fields gives its title only, and fields past the
// seventh are ignored.
//
// Writing stores every cell so that its line reads back into the same cells: a "\" in a cell is
// written as "/", a line break inside a cell as one blank, and a line that would start with a
// double quote is enclosed in a pair of them (which the reader takes off again). A list read and
// saved without changes is written back byte for byte.
namespace RecordList {

// What the program opens, one rule for the lists it reads and for the lists it makes (so that
// every list it saves opens again): a file of at most MaxFileSize bytes (a list of 10,000 games
// is under 1 MB) that holds at most gameLimit(its size) games.
constexpr qint64 MaxFileSize = 64LL * 1024 * 1024;
// The most games a list may hold: one for every GameBytes bytes of its file, or MinGameLimit,
// whichever is more. Each game in the window takes some 250 bytes whatever its line holds, and its
// text twice over: so the memory a list takes stays within ten times its file (a list of no more
// than MinGameLimit games, within some 30 MB).
constexpr qint64 GameBytes = 40;
constexpr qint64 MinGameLimit = 100000;
constexpr qint64 gameLimit(qint64 fileSize) { return std::max(MinGameLimit, fileSize / GameBytes); }
// Why a list file of `bytes` bytes that holds `games` games is more than the program opens, the
// limit named ("it holds 100001 games in 292.97 KB, and a list may hold one game for every 40
// bytes of its file (7500 here), or 100000 games, whichever is more"); nothing when it opens.
// Said of a file that is (Tense::Is) or of one a list would be saved into (Tense::WouldBe).
enum class Tense { Is, WouldBe };
std::optional<QString> beyondLimit(qint64 games, qint64 bytes, Tense tense = Tense::Is);
// The games of a list file's bytes (its lines that are not empty).
qint64 countGames(QByteArrayView bytes);

// The cells of one line (without its line end), in column order, as views into `line`; false
// for an empty line (no game).
using LineCells = std::array<QStringView, GameRecord::ColumnCount>;
bool lineCells(QStringView line, LineCells *cells);
// The cells of a game, as views into it.
LineCells cellsOf(const GameRecord &record);

// The file a list is saved into, as the writer writes it: one game a row, and as many bytes as
// its lines take in Windows-1252 (one a character: the fewest its text can take) or in UTF-8
// (the most). Exact for a list of plain ASCII text. Whatever the writer makes of a list then
// opens when beyondLimit(ListSize) gives nothing.
struct ListSize
{
    qint64 games = 0;
    qint64 leastBytes = 0;
    qint64 mostBytes = 0;
    // Adds the game of these cells, as the list's next row.
    void add(const LineCells &cells);
};
std::optional<QString> beyondLimit(const ListSize &size, Tense tense);

// The game of one line (without its line end); nothing for an empty line.
std::optional<GameRecord> parseLine(QStringView line);

// Every game of a file's text, in file order.
QList<GameRecord> parse(QStringView text);

// The text of a file's bytes: Windows-1252, or UTF-8 when the bytes are valid UTF-8 and not
// plain ASCII (*utf8 then true). A UTF-8 byte-order mark is dropped.
QString decode(const QByteArray &bytes, bool *utf8 = nullptr);

// A cell as it is stored: "\" becomes "/", each line break (CR LF, CR or LF) one blank.
QString storedField(const QString &cell);

// The line of a game, without its line end.
QString formatLine(const GameRecord &record);

// The file's bytes: every line followed by CR LF, in Windows-1252; in UTF-8 when `preferUtf8`
// is set, when a cell holds a character Windows-1252 does not have, or when the Windows-1252
// bytes would read back as UTF-8 (nothing is lost or changed).
QByteArray format(const QList<GameRecord> &records, bool preferUtf8 = false);

// The bytes of format() made a game at a time, for a writer that puts them into the file as they
// come rather than holding the whole list twice more. Windows-1252 unless UTF-8 is asked for;
// whether the list needs UTF-8 after all shows only on the way (a character Windows-1252 does not
// have) or at the end (Windows-1252 bytes that would read back as UTF-8): the list is then
// written again, from its first game, by a Writer in UTF-8.
class Writer
{
public:
    explicit Writer(bool utf8) : m_utf8(utf8) {}
    bool utf8() const { return m_utf8; }
    // Adds a game's line. False when the list has to be written in UTF-8 instead: nothing more
    // is taken.
    bool add(const LineCells &cells);
    // The bytes of the lines added since the last take (whole lines).
    QByteArray take();
    // The bytes waiting to be taken, about.
    qsizetype pending() const { return m_bytes.size() + m_text.size(); }
    // After the last game: false when the list has to be written in UTF-8 instead.
    bool finish();

private:
    void encode();

    bool m_utf8;
    bool m_failed = false;
    bool m_first = true;      // nothing encoded yet
    bool m_nonAscii = false;  // a Windows-1252 byte of 0x80 or more was written
    bool m_validUtf8 = true;  // and every byte so far reads as UTF-8
    QString m_text;           // lines not yet encoded
    QByteArray m_bytes;       // encoded, not yet taken
};

// Reads a list file. False (and *error) when the file cannot be read, or holds more than the
// program opens (MaxFileSize, gameLimit); *records is then left empty.
bool readFile(const QString &path, QList<GameRecord> *records, bool *utf8, AppError *error);

// Reads a list file in steps: open() reads the file and finds its encoding, each next() gives the
// cells of the next game. The games are those of readFile, in the same order.
class Reader
{
public:
    Reader();
    ~Reader();
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;

    // False (and *error) as readFile.
    bool open(const QString &path, AppError *error);
    // open() in parts, for a reader that lets the event loop run between them (a list may be
    // 64 MiB): begin() opens the file, each readPart() reads the next part of it; *done once the
    // whole file is read and is one the program opens. False (and *error) as open().
    bool begin(const QString &path, AppError *error);
    bool readPart(bool *done, AppError *error);
    // Reads these bytes as a list file's.
    void start(QByteArray bytes);
    // The next game's cells (views valid until the next call); false at the end of the file.
    bool next(LineCells *cells);
    bool atEnd() const { return m_pos >= m_bytes.size(); }
    // Whether the file is UTF-8 text that is not plain ASCII (as readFile's *utf8).
    bool utf8() const { return m_utf8; }

private:
    // Looks at the bytes read up to `upTo` (their games, whether they are ASCII and UTF-8), the
    // end of the file when `last`.
    void look(qsizetype upTo, bool last);

    QByteArray m_bytes;
    qsizetype m_pos = 0;
    bool m_utf8 = false;
    bool m_validUtf8 = false;
    QString m_line;
    // While the bytes are read and looked at.
    std::unique_ptr<QFile> m_file;
    qsizetype m_said = 0; // the file's size when it was opened
    qsizetype m_looked = 0;
    qint64 m_games = 0;
    bool m_afterLineEnd = true;
    bool m_ascii = true;
};

// Replaces the file at `path` with `bytes` as a whole: until the new file is complete the old
// one stays. False (and *error) when it cannot be written; nothing is changed then.
bool writeFile(const QString &path, const QByteArray &bytes, AppError *error);
// What writeFile checks before it writes (a name given, no folder in the way): false and *error
// when the path cannot take a list.
bool checkTarget(const QString &path, AppError *error);
// The error of a list that could not be written to `path` (`why` the system's words, if any).
AppError writeError(const QString &path, const QString &why);

// The counts line of the records window.
struct Counts
{
    int notes = 0;
    int iso = 0;
    int cso = 0;
    int unknown = 0;

    int total() const { return iso + cso + unknown; }
    // Counts one row by its notes and its ending.
    void add(QStringView notes, QStringView ext);
    Counts &operator+=(const Counts &other);
    // "Notes: 3 Files - ISO: 10 - CSO: 5 - Unknown: 2 = 17".
    QString text() const;
};

// The row icon of an ending: "cso" and "iso" exactly (lower case), else "Unknown".
QString iconKey(const QString &ext);

// The locale's short date form with a four-digit year ("M/d/yyyy" in a month/day/year setting).
QString dateFormat();
// The date as the games list writes it: the locale's short date with a four-digit year
// (1/1/1985 in a month/day/year setting).
QString dateText(const QDate &date);
// A date cell read back: the locale's short date (two- or four-digit year), the month/day/year
// form of lists made on Windows, or ISO form; nothing when it is no date in 1601..9999.
std::optional<QDate> parseDate(const QString &text);
inline const QDate MinimumDate(1601, 1, 1);
inline const QDate MaximumDate(9999, 12, 31);

} // namespace RecordList
