// The record list file (".lst") in memory: the input read as a list file, then games from the
// input written and read back. Checked on every input:
// - every game read writes a line that reads back into the same cells;
// - read in steps (line by line from the bytes), the input gives the games of its whole text;
// - a list read and written reads back as the same games, and is written the same way again (one
//   pass makes it the program's own form: CR LF after each line, seven fields);
// - games with any text in their cells ("\", CR, LF, quotes, any character) are written one line
//   each and read back with "\" as "/" and each line break as one blank, nothing else changed;
// - written a game at a time in pieces of any size, a list gives the bytes of the whole text
//   encoded at once (Windows-1252 when it fits and does not read back as UTF-8, else UTF-8 with a
//   mark before a first U+FEFF), and the games counted in a file's bytes are the games read.
#include "FuzzSupport.h"
#include "IniDocument.h"
#include "RecordList.h"

namespace {

FUZZ_HELPER qsizetype lineEnds(const QByteArray &bytes)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == '\r' && bytes[i + 1] == '\n')
            ++n;
    return n;
}

GameRecord stored(const GameRecord &g)
{
    GameRecord out;
    for (int c = 0; c < GameRecord::ColumnCount; ++c)
        out[c] = RecordList::storedField(g[c]);
    return out;
}

// A cell's text: the input's, with the characters that matter to a list line mixed in.
QString cell(FuzzedDataProvider &in)
{
    QString s = Fuzz::text(in, {}, 24);
    static const char *const special[] = {"\\", "\"", "\r", "\n", "\r\n", "\xc3\xa9", "\xe2\x82\xac", "\xe3\x83\x9d"};
    const int extra = in.ConsumeIntegralInRange<int>(0, 2);
    for (int i = 0; i < extra; ++i)
        s.insert(in.ConsumeIntegralInRange<qsizetype>(0, s.size()),
                 QString::fromUtf8(special[in.ConsumeIntegralInRange<size_t>(0, std::size(special) - 1)]));
    // Whole characters only, as any text box gives them (an insertion may split a surrogate pair).
    return QString::fromUtf8(s.toUtf8());
}

// The file's bytes from its whole text at once.
QByteArray wholeText(const QList<GameRecord> &records, bool preferUtf8)
{
    QString text;
    for (const GameRecord &r : records)
        text += RecordList::formatLine(r) + QLatin1String("\r\n");
    if (!preferUtf8) {
        bool fits = false;
        const QByteArray bytes = IniDocument::encodeCp1252(text, &fits);
        bool readsAsUtf8 = false;
        if (fits)
            RecordList::decode(bytes, &readsAsUtf8);
        if (fits && !readsAsUtf8)
            return bytes;
    }
    QByteArray bytes = text.toUtf8();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

// The bytes of a Writer taken every `every` games.
FUZZ_HELPER QByteArray streamed(const QList<GameRecord> &records, bool preferUtf8, int every)
{
    for (const bool utf8 : {preferUtf8, true}) {
        RecordList::Writer writer(utf8);
        QByteArray bytes;
        bool whole = true;
        for (qsizetype i = 0; i < records.size() && whole; ++i) {
            RecordList::LineCells cells;
            for (int c = 0; c < GameRecord::ColumnCount; ++c)
                cells[c] = records.at(i)[c];
            whole = writer.add(cells);
            if ((i + 1) % every == 0)
                bytes += writer.take();
        }
        if (whole && writer.finish())
            return bytes + writer.take();
        FUZZ_CHECK(!utf8);
    }
    return {};
}

FUZZ_HELPER void checkWritten(const QList<GameRecord> &records, bool preferUtf8, int every)
{
    const QByteArray bytes = wholeText(records, preferUtf8);
    FUZZ_CHECK(RecordList::format(records, preferUtf8) == bytes);
    FUZZ_CHECK(streamed(records, preferUtf8, every) == bytes);
    // The size the window reckons for the list (its limit is checked on it) brackets the file the
    // writer makes of it, whichever encoding it takes.
    RecordList::ListSize size;
    for (const GameRecord &g : records)
        size.add(RecordList::cellsOf(g));
    FUZZ_CHECK(size.games == records.size());
    FUZZ_CHECK(size.leastBytes <= bytes.size() && bytes.size() <= size.mostBytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The whole input as a list file.
    const QByteArray file(reinterpret_cast<const char *>(data), qsizetype(size));
    bool utf8 = false;
    const QList<GameRecord> read = RecordList::parse(RecordList::decode(file, &utf8));
    FUZZ_CHECK(RecordList::countGames(file) >= read.size());
    FUZZ_CHECK(RecordList::countGames(file) <= read.size() + 1); // a first line of a byte-order mark alone
    {
        RecordList::Reader reader;
        reader.start(file);
        FUZZ_CHECK(reader.utf8() == utf8);
        RecordList::LineCells cells;
        qsizetype i = 0;
        while (reader.next(&cells)) {
            FUZZ_CHECK(i < read.size());
            for (int c = 0; c < GameRecord::ColumnCount; ++c)
                FUZZ_CHECK(cells[c] == read.at(i)[c]);
            ++i;
        }
        FUZZ_CHECK(i == read.size());
    }
    for (const GameRecord &g : read) {
        const auto back = RecordList::parseLine(RecordList::formatLine(g));
        FUZZ_CHECK(back.has_value());
        FUZZ_CHECK(*back == stored(g));
    }
    checkWritten(read, utf8, 1 + int(size % 3));
    const QByteArray written = RecordList::format(read, utf8);
    FUZZ_CHECK(lineEnds(written) >= read.size());
    bool utf8Again = false;
    const QList<GameRecord> again = RecordList::parse(RecordList::decode(written, &utf8Again));
    FUZZ_CHECK(again == read);
    FUZZ_CHECK(RecordList::format(again, utf8Again) == written);

    // Games made from the input, written and read back.
    FuzzedDataProvider in(data, size);
    QList<GameRecord> games;
    const int n = in.ConsumeIntegralInRange<int>(0, 6);
    for (int i = 0; i < n; ++i) {
        GameRecord g;
        for (int c = 0; c < GameRecord::ColumnCount; ++c)
            g[c] = cell(in);
        games.append(g);
    }
    const bool preferUtf8 = in.ConsumeBool();
    checkWritten(games, preferUtf8, in.ConsumeIntegralInRange<int>(1, 4));
    const QByteArray bytes = RecordList::format(games, preferUtf8);
    FUZZ_CHECK(lineEnds(bytes) == games.size());
    const QList<GameRecord> back = RecordList::parse(RecordList::decode(bytes));
    FUZZ_CHECK(back.size() == games.size());
    for (qsizetype i = 0; i < games.size(); ++i)
        FUZZ_CHECK(back.at(i) == stored(games.at(i)));
    return 0;
}
