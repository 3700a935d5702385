/*
 * Checks the shared text and timing helpers against tables of worked cases: Replace with its
 * start, count and letter-case options, Delay's written-back count and its wait by the clock,
 * FileSize and FormatSize choosing a size band, and RemoveDuplicates on a tree widget's first
 * column. Prompts records the error boxes a helper raises, so a test resets it before and after to
 * count only its own boxes. DelayTest restores the per-count delay it changes. RemoveDuplicates is
 * also run while it yields to the event loop, where a queued timer can replace the list in the
 * middle of a run.
 */
#include "Prompts.h"
#include "TestSupport.h"
#include "TextHelpers.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QTreeWidget>

#include <climits>
#include <ctime>

namespace {

TEST(Replace, DesignCases)
{
    // Each row gives Replace's arguments in call order and the text it must return. A compare of 1
    // matches letters in either case and 0 matches them exactly: on "aXbxc" the first gives
    // "a-b-c" and the second "aXb-c".
    struct Case
    {
        const char *expr, *find, *repl;
        int start, count, compare;
        const char *want;
    };
    // Start counts from 1 and replacement begins there. With start 3 on "a.b.c", the "." at
    // position 2 is passed over and only the second becomes "/", giving "a.b/c" with the text
    // before the start kept.
    const Case cases[] = {
        {"aaa", "a", "aa", 1, -1, 0, "aaaaaa"},        // the inserted text is not searched again
        {"abc", "", "x", 1, -1, 0, "abc"},
        {"abc", "b", "b", 1, -1, 0, "abc"},
        {"abc", "b", "x", 9, -1, 0, "abc"},            // start beyond the end
        {"aXbxc", "x", "-", 1, -1, 1, "a-b-c"},
        {"aXbxc", "x", "-", 1, -1, 0, "aXb-c"},
        {"a.b.c", ".", "/", 1, 1, 0, "a/b.c"},
        {"a.b.c", ".", "/", 1, 0, 0, "a/b.c"},         // a count of 0 still replaces once
        {"a.b.c", ".", "/", 3, -1, 0, "a.b/c"},
        {"C:\\ISO\\x", "\\", "/", 1, -1, 0, "C:/ISO/x"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Replace(QString::fromUtf8(c.expr), QString::fromUtf8(c.find), QString::fromUtf8(c.repl),
                          c.start, c.count, c.compare),
                  QString::fromUtf8(c.want))
            << c.expr << " " << c.find << " " << c.start;

    // A start of 0 returns an empty string and raises one error box whose text names the function
    // and the number 5. The reset just before this call makes the size check count that box alone.
    Prompts::reset();
    EXPECT_EQ(Replace(QStringLiteral("abc"), QStringLiteral("b"), QStringLiteral("x"), 0), QString());
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_TRUE(Prompts::shown()[0].prompt.contains(QStringLiteral("Function: Replace\r\nNumber: 5\r\n")));
    Prompts::reset();
}

// The fixture reads the per-count delay in force when it is constructed and puts it back in
// TearDown, so a test that changes the delay leaves later tests with the usual timing.
class DelayTest : public ::testing::Test
{
protected:
    void TearDown() override { SetDelayMsPerCount(m_saved); }
    // This is initialised before the test body runs, so it holds the value that was in force
    // before any SetDelayMsPerCount call.
    int m_saved = DelayMsPerCount();
};

TEST_F(DelayTest, WritesTheCountBackWithoutOverflow)
{
    SetDelayMsPerCount(0);
    int count = 0;
    Delay(count);
    EXPECT_EQ(count, 0);
    // Delay writes its count back multiplied by 160000, so 3 becomes 480000 and -2 becomes
    // -320000. 1000000 would need 1.6e11, so it is clamped to INT_MAX instead of wrapping.
    count = 1;
    Delay(count);
    EXPECT_EQ(count, 160000);
    count = 3;
    Delay(count);
    EXPECT_EQ(count, 480000);
    count = 1000000; // 160 thousand million does not fit: held at the largest value
    Delay(count);
    EXPECT_EQ(count, INT_MAX);
    count = -2;
    Delay(count);
    EXPECT_EQ(count, -320000);
}

TEST_F(DelayTest, WaitsByTheClockKeepingEventsAndTheProcessorFree)
{
    // At 150 ms per count, Delay(1) must last from 140 ms to 2 s of wall time and use under 60 ms
    // of processor time. The 10 ms single-shot timer can only fire inside the call if Delay keeps
    // the event loop running while it waits.
    SetDelayMsPerCount(150);
    bool ticked = false;
    QTimer::singleShot(10, [&] { ticked = true; });
    QElapsedTimer wall;
    wall.start();
    const std::clock_t cpu0 = std::clock();
    Delay(1);
    // std::clock counts the processor time this process uses, so this converts processor ticks to
    // milliseconds, which is not the wall time measured by the QElapsedTimer.
    const double cpuMs = double(std::clock() - cpu0) * 1000.0 / CLOCKS_PER_SEC;
    const qint64 wallMs = wall.elapsed();
    EXPECT_TRUE(ticked); // timers run during the wait
    EXPECT_GE(wallMs, 140);
    EXPECT_LT(wallMs, 2000);
    EXPECT_LT(cpuMs, 60.0) << "the wait must not spin";
}

class FileSizeTest : public HomeTest
{
protected:
    // Creates the named file in the test home and sets its length with resize, without writing any
    // data, so sizes of several gigabytes cost no written content. The full path is returned for
    // FileSize.
    QString sized(const QString &name, qint64 size)
    {
        const QString path = home.file(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_TRUE(f.resize(size)); // sparse
        return path;
    }
};

TEST_F(FileSizeTest, BandsAndSixtyFourBitSizes)
{
    struct Case
    {
        qint64 size;
        const char *text;
    };
    // The sizes above 4 GB check that FileSize keeps a 64-bit length: 8 GB plus 512 MB reads "8.50
    // GB".
    const Case cases[] = {
        {0, "0 Bytes"},
        {1023, "1023 Bytes"},
        {1536, "1.50 KB"},
        {1048576, "1.00 MB"},
        {1073741824, "1.00 GB"},
        {4LL * 1024 * 1024 * 1024, "4.00 GB"},
        {8LL * 1024 * 1024 * 1024 + 512LL * 1024 * 1024, "8.50 GB"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FileSize(sized(QStringLiteral("f.iso"), c.size)), QString::fromUtf8(c.text)) << c.size;
    // A missing file, a file whose name starts with a dot and a directory each give an empty
    // string rather than a size.
    EXPECT_EQ(FileSize(home.file(QStringLiteral("missing.iso"))), QString());
    EXPECT_EQ(FileSize(sized(QStringLiteral(".hidden.iso"), 10)), QString());
    EXPECT_EQ(FileSize(home.path()), QString());
}

TEST(FormatSize, EveryValueInItsBand)
{
    struct Case
    {
        double bytes;
        int decimals;
        bool unit;
        const char *text;
    };
    // Bytes show without decimals and with a thousands separator. A value just below a band's
    // edge, such as 1048575, shows in the next band. GB is the largest unit, so 5 TB reads
    // "5,120.00 GB". Negative values keep their sign and their band.
    const Case cases[] = {
        {512, 2, true, "512 Bytes"},
        {512, 2, false, "512"},
        {1000, 2, true, "1,000 Bytes"},
        {1023.7, 2, true, "1.00 KB"},           // fractions belong to the band of their size
        {1536, 2, true, "1.50 KB"},
        {1048575, 2, true, "1.00 MB"},          // would read "1,024.00 KB"
        {1048576, 2, true, "1.00 MB"},
        {1048576, 2, false, "1.00"},
        {1073741824, 2, true, "1.00 GB"},
        {4.0 * 1024 * 1024 * 1024, 2, true, "4.00 GB"},
        {5.0 * 1024 * 1024 * 1024 * 1024, 2, true, "5,120.00 GB"},
        {-2048, 2, true, "-2.00 KB"},
        {-5, 2, true, "-5 Bytes"},
        {3.5 * 1024 * 1024, 1, true, "3.5 MB"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatSize(c.bytes, c.decimals, c.unit), QString::fromUtf8(c.text)) << c.bytes;
}

// Collects the column 0 text of each top-level row in order, which is the text that
// RemoveDuplicates compares.
QStringList texts(const QTreeWidget &list)
{
    QStringList out;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        out << list.topLevelItem(i)->text(0);
    return out;
}

TEST(RemoveDuplicates, KeepsTheFirstOfEachTextInOrder)
{
    struct Case
    {
        QStringList in, out;
    };
    // Only case folding is applied, so "GAME" is dropped as a repeat of "Game". "game " is kept,
    // because its trailing space makes it a different text.
    const Case cases[] = {
        {{"A", "B", "A", "C", "B"}, {"A", "B", "C"}},
        {{"Game", "GAME", "game "}, {"Game", "game "}},   // letter case does not count
        {{"", "X", "", "X"}, {"", "X"}},                   // empty texts are rows too
        {{}, {}},
        // Texts fold as QString::toCaseFolded folds them: "\u00df" stays itself, a titlecase
        // digraph and letters outside the basic plane fold.
        {{"Stra\u00dfe", "STRASSE", "stra\u00dfe"}, {"Stra\u00dfe", "STRASSE"}},
        {{"\u01c5x", "\u01c6X", "\u01c4x"}, {"\u01c5x"}},
        {{QString::fromUcs4(U"\U00010400"), QString::fromUcs4(U"\U00010428")}, {QString::fromUcs4(U"\U00010400")}},
    };
    for (const Case &c : cases) {
        QTreeWidget list;
        list.setColumnCount(2);
        // Column 1 holds each row's index in the input, so finding "0" in the first kept row shows
        // that the first occurrence is the one kept.
        for (qsizetype i = 0; i < c.in.size(); ++i)
            new QTreeWidgetItem(&list, {c.in[i], QString::number(i)});
        RemoveDuplicates(&list);
        EXPECT_EQ(texts(list), c.out) << c.in.join(QLatin1Char(',')).toStdString();
        // Kept rows keep their other cells.
        if (list.topLevelItemCount() > 0) {
            EXPECT_EQ(list.topLevelItem(0)->text(1), QStringLiteral("0"));
        }
    }
}

TEST(RemoveDuplicates, StopsWhenTheListIsReplacedWhileItYields)
{
    // Another list is read into the view during one of its pauses: none of the new rows may be
    // taken for a repeat of a title it saw before.
    QTreeWidget list;
    for (const char *t : {"Ridge Racer", "Lumines", "Wipeout", "Lumines"})
        new QTreeWidgetItem(&list, {QLatin1String(t)});
    // The single-shot timer can only run while RemoveDuplicates yields to the event loop. It
    // clears the list and refills it, and all the new rows must survive, including "Ridge Racer"
    // and "Lumines", which were also in the old list.
    QTimer::singleShot(0, &list, [&list] {
        list.clear();
        for (const char *t : {"Tekken", "Ridge Racer", "Lumines"})
            new QTreeWidgetItem(&list, {QLatin1String(t)});
    });
    RemoveDuplicates(&list);
    EXPECT_EQ(texts(list), (QStringList{"Tekken", "Ridge Racer", "Lumines"}));

    // Told to stop (the program ends) after a yield, it leaves the rows as they are.
    int yields = 0;
    // The callback is consulted after a yield and returns true on its second call, so exactly two
    // calls happen before the helper stops.
    RemoveDuplicates(&list, [&yields] { return ++yields == 2; });
    EXPECT_EQ(yields, 2);
    // A repeated "Tekken" added before a run that is told to stop at once is still there
    // afterwards, which shows a stop leaves the rows untouched even when a repeat exists.
    new QTreeWidgetItem(&list, {QStringLiteral("Tekken")});
    RemoveDuplicates(&list, [] { return true; });
    EXPECT_EQ(texts(list), (QStringList{"Tekken", "Ridge Racer", "Lumines", "Tekken"}));
}

} // namespace
