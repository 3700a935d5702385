// The record list file: reading every line the program ever wrote, writing lines that read back
// into the same cells, the encodings, whole-file saving, and the counts, icons and dates.
#include "ReadOnlyFolder.h"
#include "RecordList.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <random>

namespace {

GameRecord game(const char *title, const char *size = "", const char *ext = "", const char *genre = "",
                const char *loc = "", const char *date = "", const char *notes = "")
{
    GameRecord g;
    const char *values[] = {title, size, ext, genre, loc, date, notes};
    for (int c = 0; c < GameRecord::ColumnCount; ++c)
        g[c] = QString::fromUtf8(values[c]);
    return g;
}

std::string show(const std::optional<GameRecord> &g)
{
    if (!g)
        return "(no row)";
    QStringList cells;
    for (const QString &c : g->columns)
        cells << c;
    return cells.join(QLatin1Char('|')).toStdString();
}

} // namespace

TEST(RecordListRead, EachLineGivesItsCells)
{
    const struct
    {
        const char *line;
        std::optional<GameRecord> row;
    } cases[] = {
        // Seven fields in file order (title, genre, region, date, notes, size, ending).
        {"Ridge Racer\\Racing\\NTSC\\1/1/2005\\\\1.20 GB\\iso",
         game("Ridge Racer", "1.20 GB", "iso", "Racing", "NTSC", "1/1/2005", "")},
        {"Lumines\\Puzzle\\EUR\\3/15/2006\\Beaten\\300.00 MB\\cso",
         game("Lumines", "300.00 MB", "cso", "Puzzle", "EUR", "3/15/2006", "Beaten")},
        // A title only, as the writer writes it.
        {"Wipeout\\\\\\\\\\\\", game("Wipeout")},
        // Six fields: everything but the ending.
        {"A\\g\\r\\d\\n\\s", game("A", "s", "", "g", "r", "d", "n")},
        // Fewer than six: the title only.
        {"A\\g\\r\\d\\n", game("A")},
        {"A\\Action\\NTSC\\1/1/2005", game("A")},
        // Nine: the first seven count.
        {"A\\g\\r\\d\\n\\s\\e\\x\\y", game("A", "s", "e", "g", "r", "d", "n")},
        // A quoted line reads as the same line without the quotes.
        {"\"Ridge Racer\\Racing\\NTSC\\1/1/2005\\\\1.20 GB\\iso\"",
         game("Ridge Racer", "1.20 GB", "iso", "Racing", "NTSC", "1/1/2005", "")},
        // A leading quote without a closing one still loses the first and the last character.
        {"\"Ridge Racer\\Racing\\NTSC\\1/1/2005\\\\1.20 GB\\iso", game("Ridge Racer", "1.20 GB", "is", "Racing", "NTSC", "1/1/2005", "")},
        // ... the last whole character, also one outside the basic plane.
        {"\"Ridge Racer \U0001F3AE", game("Ridge Racer ")},
        {"\"\U000FBFFF", game("")},
        // One character: a row with that title; two quotes: a row with an empty title.
        {"x", game("x")},
        {"\"", game("\"")},
        {"\"\"", game("")},
        {"", std::nullopt},
        // Windows-1252 text as read from a file: kept as it is.
        {"Pok\u00e9mon \u20ac\\\\\\\\\\\\", game("Pok\u00e9mon \u20ac")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(show(RecordList::parseLine(QString::fromUtf8(c.line))), show(c.row)) << c.line;
}

TEST(RecordListRead, LinesEndAtCrLfLoneCrAndLoneLfAndEmptyLinesGiveNoRow)
{
    const QList<GameRecord> rows =
        RecordList::parse(QStringLiteral("A\\\\\\\\\\\\\r\nB\rC\n\r\n\r\rD\\g\\r\\d\\n\\s\\iso"));
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0][GameRecord::Title], QStringLiteral("A"));
    EXPECT_EQ(rows[1][GameRecord::Title], QStringLiteral("B"));
    EXPECT_EQ(rows[2][GameRecord::Title], QStringLiteral("C"));
    // The last line needs no line end.
    EXPECT_EQ(rows[3][GameRecord::Ext], QStringLiteral("iso"));
    EXPECT_TRUE(RecordList::parse(QString()).isEmpty());
    EXPECT_TRUE(RecordList::parse(QStringLiteral("\r\n\r\n")).isEmpty());
}

TEST(RecordListRead, TheSteppedReaderGivesTheGamesOfTheWholeText)
{
    // Read line by line from the bytes, every file gives the games of its whole text decoded at
    // once: the encoding is the whole file's, one byte-order mark is dropped at its start only.
    const QByteArray cases[] = {
        "",
        "A\\\\\\\r\nB\rC\n\r\n\r\rD\\g\\r\\d\\n\\s\\iso",
        "\"Quoted\\Racing\\NTSC\\1/1/2005\\\\1 GB\\iso\"\r\n\"\r\n\"\"\r\nx\r\n\\\r\n",
        // Windows-1252 (é, €), also where one line alone would be valid UTF-8 ("Ã©").
        "Pok\xe9mon \x80\\\\\\\\\\\\\r\n\xc3\xa9t\xc3\xa9\\\\\\\\\\\\\r\n",
        // UTF-8 with a byte-order mark, and U+FEFF opening a later title (kept).
        "\xef\xbb\xbf\xef\xbb\xbfMarked \xe3\x83\x9d\r\n\xef\xbb\xbfSecond\\g\r\nPok\xc3\xa9mon\n",
        // A character cut off at the very end: not UTF-8.
        "Caf\xc3\xa9\r\nEnd \xc3",
    };
    // Files are read in parts of 8 MiB: a title longer than a part, characters of several bytes
    // where parts end, and the one byte that makes a file Windows-1252 in its last part.
    QByteArray many;
    const QByteArray wide = QByteArray("\xe3\x83\x9d").repeated(300);
    for (int i = 0; many.size() < (9 << 19); ++i)
        many += "Pok\xc3\xa9mon " + wide + QByteArray::number(i) + "\\RPG\\\\\\\\1 GB\\iso\r\n";
    const QByteArray parts = many + QByteArray(9 << 20, 'T') + "\\Long\r\n" + many;
    QList<QByteArray> files(std::begin(cases), std::end(cases));
    files << parts << parts + "Caf\xe9\r\n";
    TempHome home;
    for (const QByteArray &bytes : files) {
        const QString path = home.write(QStringLiteral("list.lst"), bytes);
        bool utf8 = false;
        const QList<GameRecord> whole = RecordList::parse(RecordList::decode(bytes, &utf8));
        RecordList::Reader reader;
        AppError error;
        ASSERT_TRUE(reader.open(path, &error)) << bytes.left(100).toStdString();
        QList<GameRecord> stepped;
        RecordList::LineCells cells;
        while (reader.next(&cells)) {
            GameRecord g;
            for (int c = 0; c < GameRecord::ColumnCount; ++c)
                g[c] = cells[c].toString();
            stepped.append(g);
        }
        EXPECT_TRUE(reader.atEnd());
        EXPECT_TRUE(stepped == whole) << bytes.left(100).toStdString();
        EXPECT_EQ(reader.utf8(), utf8) << bytes.left(100).toStdString();
        QList<GameRecord> read;
        bool readUtf8 = !utf8;
        ASSERT_TRUE(RecordList::readFile(path, &read, &readUtf8, &error));
        EXPECT_TRUE(read == whole);
        EXPECT_EQ(readUtf8, utf8);
    }
}

TEST(RecordListWrite, CellsThatWouldBreakTheirLineReadBackIntoTheSameCells)
{
    const GameRecord ridge = game("Ridge Racer", "1.20 GB", "iso", "Racing", "NTSC", "1/1/2005", "");
    EXPECT_EQ(RecordList::formatLine(ridge), QStringLiteral("Ridge Racer\\Racing\\NTSC\\1/1/2005\\\\1.20 GB\\iso"));
    EXPECT_EQ(RecordList::formatLine(game("Wipeout")), QStringLiteral("Wipeout\\\\\\\\\\\\"));

    // "\" inside a cell is stored as "/", a line break as one blank; a line that would begin with
    // a quote is enclosed in quotes, which the reader takes off.
    const GameRecord awkward = game("\"Heroes\" Edition", "1 KB", "iso", "Action\\RPG", "EU\\US", "1/1/2005",
                                    "line one\r\nline two\rthree\nfour");
    const GameRecord stored = game("\"Heroes\" Edition", "1 KB", "iso", "Action/RPG", "EU/US", "1/1/2005",
                                   "line one line two three four");
    const QString line = RecordList::formatLine(awkward);
    EXPECT_FALSE(line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')));
    EXPECT_EQ(show(RecordList::parseLine(line)), show(stored));
    const QByteArray bytes = RecordList::format({awkward, ridge});
    const QList<GameRecord> back = RecordList::parse(RecordList::decode(bytes));
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0], stored);
    EXPECT_EQ(back[1], ridge);
    EXPECT_TRUE(bytes.endsWith("\\iso\r\n"));
}

TEST(RecordListWrite, ListsMadeOnWindowsAreSavedBackByteForByte)
{
    // Windows-1252: é is one byte, € is 0x80; CR LF after every line.
    const QByteArray windows = "Pok\xe9mon Blue\\RPG\\JAP\\12/24/2007\\Caf\xe9 \x80 notes\\1.20 GB\\iso\r\n"
                               "Ridge Racer\\Racing\\NTSC\\1/1/2005\\\\300.00 MB\\cso\r\n"
                               "Wipeout\\\\\\\\\\\\\r\n";
    bool utf8 = true;
    const QList<GameRecord> rows = RecordList::parse(RecordList::decode(windows, &utf8));
    EXPECT_FALSE(utf8);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0][GameRecord::Title], QString::fromUtf8("Pok\u00e9mon Blue"));
    EXPECT_EQ(rows[0][GameRecord::Notes], QString::fromUtf8("Caf\u00e9 \u20ac notes"));
    EXPECT_EQ(RecordList::format(rows, utf8), windows);

    // A list in UTF-8 stays UTF-8; a character Windows-1252 lacks makes a list UTF-8 rather
    // than lose it.
    const QByteArray unicode = QStringLiteral("Pok\u00e9mon \u30dd\u30b1\\\\\\\\\\\\\r\n").toUtf8();
    const QList<GameRecord> wide = RecordList::parse(RecordList::decode(unicode, &utf8));
    EXPECT_TRUE(utf8);
    EXPECT_EQ(RecordList::format(wide, utf8), unicode);
    EXPECT_EQ(RecordList::format(wide, false), unicode);
    // Text whose Windows-1252 bytes would read as UTF-8 is written in UTF-8, so it reads back.
    const QList<GameRecord> lookalike{game("\u00c3\u00a9t\u00c3\u00a9"), game("\u00ef\u00bb\u00bfBOM")};
    EXPECT_EQ(RecordList::parse(RecordList::decode(RecordList::format(lookalike))), lookalike);
    // A first title that starts with U+FEFF keeps it.
    const QList<GameRecord> marked{game("\ufeffMarked \u30dd")};
    EXPECT_EQ(RecordList::parse(RecordList::decode(RecordList::format(marked))), marked);
    const QByteArray accented = QStringLiteral("Pok\u00e9mon\\\\\\\\\\\\\r\n").toUtf8();
    EXPECT_EQ(RecordList::format(RecordList::parse(RecordList::decode(accented, &utf8)), utf8), accented);
}

TEST(RecordListFile, SavingReplacesTheWholeFileOrNothing)
{
    TempHome home;
    const QString path = home.write(QStringLiteral("Game Record/games.lst"), "old\\\\\\\\\\\\\r\n");
    AppError error;
    const QByteArray bytes = RecordList::format({game("new")});
    ASSERT_TRUE(RecordList::writeFile(path, bytes, &error));
    EXPECT_EQ(home.read(QStringLiteral("Game Record/games.lst")), bytes);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(home.file(QStringLiteral("Game Record"))).entryList(QDir::Files), QStringList{"games.lst"});

    // A folder that may not be written: the old file stays, whole.
    {
        ReadOnlyFolder locked(home.file(QStringLiteral("Game Record")));
        if (locked.ok()) {
            EXPECT_FALSE(RecordList::writeFile(path, RecordList::format({game("newer")}), &error));
            EXPECT_EQ(home.read(QStringLiteral("Game Record/games.lst")), bytes);
        }
    }
    // A folder in the file's place cannot be written over.
    EXPECT_FALSE(RecordList::writeFile(home.file(QStringLiteral("Game Record")), bytes, &error));
    EXPECT_EQ(error.number, AppError::PathFileAccess);
}

TEST(RecordListFile, ReadingFailsCleanlyOnAMissingFile)
{
    TempHome home;
    QList<GameRecord> rows{game("left over")};
    bool utf8 = false;
    AppError error;
    EXPECT_FALSE(RecordList::readFile(home.file(QStringLiteral("none.lst")), &rows, &utf8, &error));
    EXPECT_EQ(error.number, AppError::FileNotFound);
    EXPECT_TRUE(rows.isEmpty());

    const QString ok = home.write(QStringLiteral("ok.lst"), "A\r\nB\\\\\\\\\\\\\r\n");
    ASSERT_TRUE(RecordList::readFile(ok, &rows, &utf8, &error));
    EXPECT_EQ(rows.size(), 2);
}

TEST(RecordListFile, AListLargerThanTheProgramOpensIsRefusedWithTheLimit)
{
    // Over the size cap, or more games than its size allows: one for every 40 bytes of the file,
    // or 100,000 whatever its size. Empty lines are no games.
    const auto lines = [](int n, int bytes) {
        QByteArray line(bytes - 2, 'x');
        line += "\r\n";
        return line.repeated(n);
    };
    const struct
    {
        const char *what;
        QByteArray bytes;
        qint64 sparseSize; // a file of this size, holding nothing (no time, no space)
        qsizetype games;   // -1: refused
        const char *says;
    } cases[] = {
        {"1 byte over the size cap", {}, RecordList::MaxFileSize + 1, -1,
         "The list is larger than the program opens: its file is 67108865 bytes, and a list file of 67108864 bytes "
         "(64 MB) is the most it opens"},
        {"100,000 games of 3 bytes", lines(100000, 3), 0, 100000, ""},
        {"100,001 games of 3 bytes", lines(100001, 3), 0, -1,
         "The list is larger than the program opens: it holds 100001 games in 292.97 KB, and a list may hold one game "
         "for every 40 bytes of its file (7500 here), or 100000 games, whichever is more"},
        {"150,000 games of 40 bytes", lines(150000, 40), 0, 150000, ""},
        {"150,000 games of 39 bytes", lines(150000, 39), 0, -1, ""},
        {"empty lines", QByteArray(300000, '\n') + lines(10, 3), 0, 10, ""},
        {"a last line without its end", lines(100000, 3) + "x", 0, -1, ""},
    };
    TempHome home;
    for (const auto &c : cases) {
        const QString path = home.write(QStringLiteral("big.lst"), c.bytes);
        if (c.sparseSize > 0) {
            QFile f(path);
            ASSERT_TRUE(f.resize(c.sparseSize));
        }
        QList<GameRecord> rows;
        bool utf8 = false;
        AppError error;
        const bool read = RecordList::readFile(path, &rows, &utf8, &error);
        EXPECT_EQ(read, c.games >= 0) << c.what;
        if (c.games >= 0) {
            EXPECT_EQ(rows.size(), c.games) << c.what;
            continue;
        }
        EXPECT_TRUE(rows.isEmpty()) << c.what;
        EXPECT_EQ(error.number, AppError::OutOfMemory) << c.what;
        EXPECT_TRUE(error.description.startsWith(QStringLiteral("The list is larger than the program opens: ")))
            << c.what << ": " << qPrintable(error.description);
        if (*c.says) {
            EXPECT_EQ(error.description.toStdString(), c.says) << c.what;
        }
    }
}

TEST(RecordListWrite, AListWrittenAGameAtATimeGivesTheBytesOfTheWholeList)
{
    // Many games, then one that decides the encoding far into the list: a character Windows-1252
    // does not have, Windows-1252 text that would read back as UTF-8, or neither.
    QList<GameRecord> many;
    for (int i = 0; i < 20000; ++i)
        many.append(game(qPrintable(QStringLiteral("Game %1").arg(i)), "1.20 GB", "iso", "Racing", "NTSC", "1/1/2005"));
    const struct
    {
        const char *what;
        const char *last;
        bool utf8;
    } cases[] = {
        {"Windows-1252", "Pok\xc3\xa9mon", false},
        {"a character Windows-1252 does not have", "\xe3\x83\x9d", true},
        {"Windows-1252 that reads as UTF-8", "\xc3\x83\xc2\xa9", true},
    };
    for (const auto &c : cases) {
        QList<GameRecord> rows = many;
        rows.append(game(c.last));
        const QByteArray whole = RecordList::format(rows);
        QByteArray pieces;
        int pieceCount = 0;
        for (const bool utf8 : {false, true}) {
            RecordList::Writer writer(utf8);
            pieces.clear();
            pieceCount = 0;
            bool done = true;
            for (const GameRecord &r : rows) {
                RecordList::LineCells cells;
                for (int col = 0; col < GameRecord::ColumnCount; ++col)
                    cells[col] = r[col];
                if (!writer.add(cells)) {
                    done = false;
                    break;
                }
                if (writer.pending() > 100000) {
                    pieces += writer.take();
                    ++pieceCount;
                }
            }
            if (done && writer.finish()) {
                pieces += writer.take();
                break;
            }
            EXPECT_FALSE(utf8) << c.what << ": UTF-8 takes every game";
        }
        EXPECT_GT(pieceCount, 3) << c.what;
        EXPECT_TRUE(pieces == whole) << c.what;
        bool utf8 = false;
        EXPECT_EQ(RecordList::parse(RecordList::decode(whole, &utf8)), rows) << c.what;
        EXPECT_EQ(utf8, c.utf8) << c.what;
    }

}

TEST(RecordRows, CountsIconsAndDates)
{
    RecordList::Counts counts;
    for (int i = 0; i < 10; ++i)
        counts.add(i < 2 ? QStringLiteral("note") : QString(), QStringLiteral("iso"));
    for (int i = 0; i < 5; ++i)
        counts.add(i == 0 ? QStringLiteral("note") : QString(), QStringLiteral("cso"));
    counts.add(QString(), QStringLiteral("ISO"));
    counts.add(QString(), QString());
    EXPECT_EQ(counts.text(), QStringLiteral("Notes: 3 Files - ISO: 10 - CSO: 5 - Unknown: 2 = 17"));

    EXPECT_EQ(RecordList::iconKey(QStringLiteral("iso")), QStringLiteral("iso"));
    EXPECT_EQ(RecordList::iconKey(QStringLiteral("cso")), QStringLiteral("cso"));
    EXPECT_EQ(RecordList::iconKey(QStringLiteral("ISO")), QStringLiteral("Unknown"));
    EXPECT_EQ(RecordList::iconKey(QStringLiteral("mp4")), QStringLiteral("Unknown"));

    // The test programs run in a month/day/year setting.
    EXPECT_EQ(RecordList::dateText(QDate(1985, 1, 1)), QStringLiteral("1/1/1985"));
    EXPECT_EQ(RecordList::dateText(QDate(2007, 12, 24)), QStringLiteral("12/24/2007"));
    EXPECT_EQ(RecordList::parseDate(QStringLiteral("3/15/2006")), QDate(2006, 3, 15));
    EXPECT_EQ(RecordList::parseDate(QStringLiteral("2006-03-15")), QDate(2006, 3, 15));
    for (const char *bad : {"", "soon", "13/45/2006", "1/1/1500"})
        EXPECT_FALSE(RecordList::parseDate(QLatin1String(bad))) << bad;
}

namespace {

// The size of a list's file as the window reckons it, a row at a time.
RecordList::ListSize sizeOf(const QList<GameRecord> &rows)
{
    RecordList::ListSize size;
    for (const GameRecord &g : rows)
        size.add(RecordList::cellsOf(g));
    return size;
}

// The games the program reads from these bytes written as a list file, or -1 when it refuses it.
qint64 gamesRead(const TempHome &home, const QByteArray &bytes, QList<GameRecord> *rows = nullptr)
{
    const QString path = home.write(QStringLiteral("made.lst"), bytes);
    if (rows) {
        bool utf8 = false;
        AppError error;
        return RecordList::readFile(path, rows, &utf8, &error) ? rows->size() : -1;
    }
    RecordList::Reader reader;
    AppError error;
    if (!reader.open(path, &error))
        return -1;
    qint64 games = 0;
    RecordList::LineCells cells;
    while (reader.next(&cells))
        ++games;
    return games;
}

// `n` rows, each given by `make` from its number.
QList<GameRecord> rowsOf(qsizetype n, const std::function<GameRecord(qsizetype)> &make)
{
    QList<GameRecord> rows;
    rows.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        rows.append(make(i));
    return rows;
}

} // namespace

TEST(RecordListLimit, AListWithinTheLimitIsSavedIntoAFileThatOpensAndOneBeyondItIsToldBeforeItIsMade)
{
    // Rows as Add List makes them: 28 bytes a line (29 from the 100,000th on).
    const auto added = [](qsizetype i) {
        return game(qPrintable(QStringLiteral("Game %1").arg(i, 5, 10, QLatin1Char('0'))), "1 Bytes", "iso");
    };
    // A title alone: 9 bytes.
    const auto bare = [](qsizetype) { return game("G"); };
    // 40 bytes, the last one 39.
    const auto forty = [](qsizetype n) {
        return [n](qsizetype i) {
            return game(i + 1 < n ? "Title number 40 bytes 123" : "Title number 40 bytes 12", "5 MB", "iso");
        };
    };
    // 64 KiB lines (a long note shared by all), the last one a byte longer when `over`.
    const QString note(65536 - 13, QLatin1Char('n'));
    const auto longRows = [&note](bool over) {
        return [&note, over](qsizetype i) {
            GameRecord g = game(qPrintable(QStringLiteral("L%1").arg(i, 4, 10, QLatin1Char('0'))));
            g[GameRecord::Notes] = i == 1023 && over ? note + QLatin1Char('n') : note;
            return g;
        };
    };
    // Two-byte characters in UTF-8: one byte in Windows-1252.
    const auto accented = [](qsizetype i) {
        return game(qPrintable(QStringLiteral("Pok\u00e9mon %1").arg(i)), "1 Bytes", "iso");
    };
    const struct
    {
        const char *what;
        qsizetype games;
        std::function<GameRecord(qsizetype)> make;
        bool opens;
        const char *limit; // what the refusal names
    } cases[] = {
        {"100,000 rows as Add List makes them", 100000, added, true, ""},
        {"100,001 rows as Add List makes them", 100001, added, false, "or 100000 games, whichever is more"},
        {"120,000 rows as Add List makes them", 120000, added, false, "or 100000 games, whichever is more"},
        {"100,000 titles alone", 100000, bare, true, ""},
        {"100,001 titles alone", 100001, bare, false, "or 100000 games, whichever is more"},
        {"150,000 rows of 40 bytes", 150000, forty(150001), true, ""},
        {"150,000 rows of 40 bytes, one of 39", 150000, forty(150000), false, "(149999 here)"},
        {"1,024 rows of 64 KiB: 64 MiB", 1024, longRows(false), true, ""},
        {"1,024 rows of 64 KiB, one a byte longer", 1024, longRows(true), false,
         "its file would be 67108865 bytes, and a list file of 67108864 bytes (64 MB) is the most it opens"},
        {"100,000 accented rows", 100000, accented, true, ""},
        {"100,001 accented rows", 100001, accented, false, "or 100000 games, whichever is more"},
    };
    TempHome home;
    for (const auto &c : cases) {
        const QList<GameRecord> rows = rowsOf(c.games, c.make);
        const RecordList::ListSize size = sizeOf(rows);
        const std::optional<QString> why = RecordList::beyondLimit(size, RecordList::Tense::WouldBe);
        EXPECT_EQ(!why, c.opens) << c.what << ": " << qPrintable(why.value_or(QString()));
        if (why) {
            EXPECT_TRUE(why->contains(QLatin1String(c.limit))) << c.what << ": " << qPrintable(*why);
        }
        // A file over the size cap is refused before it is read (as the reader's own test shows):
        // the list's file is reckoned to the byte.
        if (size.leastBytes > RecordList::MaxFileSize) {
            EXPECT_EQ(size.leastBytes, RecordList::MaxFileSize + 1) << c.what;
            EXPECT_EQ(size.mostBytes, size.leastBytes) << c.what;
            continue;
        }
        // What the writer makes of the list, in either encoding (one for plain text), opens
        // exactly when the limit lets the list be: with every game.
        for (const bool utf8 : {false, true}) {
            if (utf8 && size.leastBytes == size.mostBytes)
                continue;
            const QByteArray bytes = RecordList::format(rows, utf8);
            EXPECT_LE(size.leastBytes, bytes.size()) << c.what;
            EXPECT_GE(size.mostBytes, bytes.size()) << c.what;
            EXPECT_EQ(gamesRead(home, bytes), c.opens ? c.games : -1) << c.what << (utf8 ? ", UTF-8" : "");
        }
    }
}

TEST(RecordListLimit, AnyListTheLimitLetsBeOpensAgainWithTheSameGames)
{
    // Random lists about the limit (around 100,000 games, or more games of about 40 bytes): cells
    // empty, plain, with a "\\", a line break, an opening quote, accents, characters Windows-1252
    // does not have, a pair of surrogates, U+FEFF. Whatever the limit lets a list be, the writer
    // makes a file the program opens, with the same games as they are stored.
    const QString pieces[] = {QString(),
                              QStringLiteral("Racing"),
                              QStringLiteral("a\\b"),
                              QStringLiteral("line\r\nbreak"),
                              QStringLiteral("lone\rcr"),
                              QStringLiteral("\"Quoted"),
                              QStringLiteral("Pok\u00e9mon"),
                              QStringLiteral("\u30dd\u30b1\u30e2\u30f3"),
                              QStringLiteral("\U0001F3AE"),
                              QStringLiteral("\uFEFFmark"),
                              QStringLiteral("Title number twelve")};
    const unsigned first = std::random_device{}();
    TempHome home;
    for (unsigned run = 0; run < 8; ++run) {
        const unsigned seed = first + run;
        std::mt19937 random(seed);
        const auto pick = [&](int n) { return int(random() % unsigned(n)); };
        const bool ascii = pick(2) == 0;
        const int games = pick(2) == 0 ? 99990 + pick(20) : 140000 + pick(20000);
        QList<GameRecord> rows;
        rows.reserve(games);
        for (int i = 0; i < games; ++i) {
            GameRecord g;
            for (int c = 0; c < GameRecord::ColumnCount; ++c) {
                if (pick(3) == 0)
                    continue;
                const QString &piece = pieces[pick(ascii ? 6 : 11)];
                g[c] = c == 0 ? piece + QString::number(i) : piece;
            }
            rows.append(std::move(g));
        }
        const RecordList::ListSize size = sizeOf(rows);
        const bool lets = !RecordList::beyondLimit(size, RecordList::Tense::WouldBe);
        const std::string what = "seed " + std::to_string(seed) + ": " + std::to_string(games) + " games"
            + (ascii ? " of plain text" : "") + ", " + std::to_string(size.leastBytes) + " to "
            + std::to_string(size.mostBytes) + " bytes";
        for (const bool utf8 : {false, true}) {
            const QByteArray bytes = RecordList::format(rows, utf8);
            ASSERT_LE(size.leastBytes, bytes.size()) << what;
            ASSERT_GE(size.mostBytes, bytes.size()) << what;
            QList<GameRecord> read;
            const qint64 got = gamesRead(home, bytes, &read);
            if (ascii) {
                // Plain text is reckoned to the byte: the limit is the reader's.
                ASSERT_EQ(got >= 0, lets) << what;
            }
            if (!lets)
                continue;
            ASSERT_EQ(got, games) << what << (utf8 ? ", UTF-8" : "");
            for (int i = 0; i < games; ++i) {
                for (int c = 0; c < GameRecord::ColumnCount; ++c)
                    ASSERT_EQ(read[i][c], RecordList::storedField(rows[i][c]))
                        << what << ", game " << i << ", cell " << c;
            }
        }
    }
}
