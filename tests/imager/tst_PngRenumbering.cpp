// Renumbering real folders of page files: the listing, the check of a whole run before the first
// rename, and renames that never replace a file.
#include "AppError.h"
#include "PngRenumbering.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace PngRenumbering;

namespace {

// Folder owns a QTemporaryDir, so each test's files vanish when the Folder goes out of scope.
class Folder
{
public:
    // Each file holds its own first name as its content, so a test sees which page went where.
    void add(const QStringList &names)
    {
        for (const QString &n : names) {
            QFile f(path(n));
            f.open(QIODevice::WriteOnly);
            f.write(n.toUtf8());
        }
    }
    // With no name, path() returns the folder itself.
    QString path(const QString &name = QString()) const { return name.isEmpty() ? dir.path() : QDir(dir.path()).filePath(name); }
    QStringList names() const
    {
        // Hidden files and folders are listed too, so checks of the folder afterwards see every
        // entry, not just pages.
        QStringList all = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        return all;
    }
    QByteArray content(const QString &name) const
    {
        QFile f(path(name));
        // A file that cannot be opened reads as empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // name -> content, for "nothing changed" checks.
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> m;
        for (const QString &n : names())
            m.insert(n, content(n));
        return m;
    }

    QTemporaryDir dir;
};

QStringList fileNames(const QList<Row> &rows)
{
    QStringList out;
    for (const Row &r : rows)
        out << r.fileName;
    return out;
}

QList<bool> all(const QList<Row> &rows, bool on = true)
{
    // Builds one mark per row, all set to the same value.
    return QList<bool>(rows.size(), on);
}

// Lists, plans and runs as the window does; returns the problem kind.
Problem::Kind runAll(const QString &folder, int offset, Order order, QList<bool> marks = {})
{
    const QList<Row> rows = list(folder, offset);
    if (marks.isEmpty())
        marks = all(rows);
    const Plan p = plan(rows, marks, order);
    if (p.problem.kind != Problem::None)
        return p.problem.kind;
    for (int i : p.visits) {
        if (!isNoOp(rows[i]))
            renameNoReplace(QDir(folder).filePath(rows[i].fileName), QDir(folder).filePath(rows[i].newFileName()));
    }
    return Problem::None;
}

TEST(PngRenumberingNames, NumbersAndPadding)
{
    EXPECT_EQ(numberOf(QStringLiteral("0007")), 7);
    EXPECT_EQ(numberOf(QStringLiteral("12345")), 12345);
    // Only a plain string of ASCII digits is a number: no signs, spaces, decimals, exponents, hex
    // or Arabic-Indic digits, and not a digit string too long to hold.
    for (const char *bad : {"", "cover", "1.5", "-2", " 7", "7 ", "1e3", "0x10", "١٢", "1234567890123456789"})
        EXPECT_FALSE(numberOf(QString::fromUtf8(bad)).has_value()) << bad;

    // padded() gives at least four digits; longer numbers and negative ones are returned unpadded,
    // as -2 shows.
    EXPECT_EQ(padded(7), QStringLiteral("0007"));
    EXPECT_EQ(padded(0), QStringLiteral("0000"));
    EXPECT_EQ(padded(123), QStringLiteral("0123"));
    EXPECT_EQ(padded(4711), QStringLiteral("4711"));
    EXPECT_EQ(padded(12346), QStringLiteral("12346"));
    EXPECT_EQ(padded(-2), QStringLiteral("-2"));
}

TEST(PngRenumberingList, NumericOrderRealNamesAndOnlyPngFiles)
{
    Folder f;
    // Only files ending in .png, in any letter case, become rows; the text file, the hidden file,
    // the .bak file and the 0003.png folder are left out.
    f.add({"10.png", "9.png", "0001.PNG", "cover.png", "Back.png", "notes.txt", ".hidden.png", "0002.png.bak", "12345.png"});
    QDir(f.path()).mkdir(QStringLiteral("0003.png")); // a folder is no page
    const QList<Row> rows = list(f.path(), 1);
    // Numbered pages come first in numeric order (9 before 10), then the pages without a number.
    EXPECT_EQ(fileNames(rows), (QStringList{"0001.PNG", "9.png", "10.png", "12345.png", "Back.png", "cover.png"}));
    EXPECT_EQ(rows[0].oldBase, QStringLiteral("0001"));
    EXPECT_EQ(rows[0].newBase, QStringLiteral("0002"));
    // The new name always ends in lower-case ".png", even when the file is 0001.PNG; with offset
    // 1, 0001 becomes 0002.
    EXPECT_EQ(rows[0].newFileName(), QStringLiteral("0002.png"));
    EXPECT_EQ(rows[1].newBase, QStringLiteral("0010"));
    EXPECT_EQ(rows[3].newBase, QStringLiteral("12346"));
    // A page without a number gets no new base.
    EXPECT_FALSE(rows[4].numbered());
    EXPECT_EQ(rows[4].newBase, QString());
    EXPECT_EQ(rows[0].folder, f.path());

    // Below zero: the number shows as it is and a run is refused.
    Folder g;
    g.add({"0003.png"});
    const QList<Row> low = list(g.path(), -5);
    // An offset of -5 turns 3 into -2; the listing shows it, and only the plan refuses it.
    EXPECT_EQ(low[0].newNumber, -2);
    EXPECT_EQ(low[0].newBase, QStringLiteral("-2"));
    EXPECT_EQ(plan(low, all(low), Order::Reverse).problem.kind, Problem::BelowZero);

    Folder empty;
    EXPECT_TRUE(list(empty.path(), 3).isEmpty());
}

TEST(PngRenumberingList, AFolderThatCannotBeListedRaises)
{
    try {
        // An unreadable folder raises PathNotFound instead of returning an empty list.
        list(QStringLiteral("/nonexistent/folder/for/pages"), 0);
        FAIL() << "no error";
    } catch (const AppException &e) {
        EXPECT_EQ(e.error().number, AppError::PathNotFound);
    }
}

// A RunCase names the files to create, the offset and order, the files left unchecked, the problem
// the run should report and the folder's names after a successful run.
struct RunCase
{
    const char *what;
    QStringList files;
    int offset;
    Order order;
    QStringList uncheck;         // files whose rows stay out of the run
    Problem::Kind expected;
    QStringList after;           // the folder afterwards (untouched when refused)
};

TEST(PngRenumberingRun, RunsRenameAllOrNothing)
{
    // From these cases, Order::Forward visits the highest number first and Order::Reverse the
    // lowest first, and each rename is checked against the names present at its turn: with +2 in
    // Reverse, 0001 goes first to 0003 while 0003 is still there; with -1 in Forward, 0003 goes
    // first to 0002.
    const RunCase cases[] = {
        {"forward +2", {"0001.png", "0002.png", "0003.png", "0004.png", "0005.png"}, 2, Order::Forward, {},
         Problem::None, {"0003.png", "0004.png", "0005.png", "0006.png", "0007.png"}},
        {"reverse +2 meets 0003 first", {"0001.png", "0002.png", "0003.png", "0004.png", "0005.png"}, 2,
         Order::Reverse, {}, Problem::Collision, {}},
        {"reverse -1", {"0002.png", "0003.png", "0004.png", "0005.png"}, -1, Order::Reverse, {},
         Problem::None, {"0001.png", "0002.png", "0003.png", "0004.png"}},
        {"forward -1 meets 0002 first", {"0002.png", "0003.png"}, -1, Order::Forward, {}, Problem::Collision, {}},
        {"numbers, not text: 10000 before 9999", {"9999.png", "10000.png"}, 1, Order::Forward, {},
         Problem::None, {"10000.png", "10001.png"}},
        {"a page outside the run holds the name", {"0001.png", "0002.png", "0005.png"}, 3, Order::Forward,
         {"0005.png"}, Problem::Collision, {}},
        {"a name held in another letter case", {"0001.png", "0003.PNG"}, 2, Order::Forward, {"0003.PNG"},
         Problem::Collision, {}},
        {"a file that is no page holds the name", {"0001.png", "0002.png.txt"}, 1, Order::Forward, {}, Problem::None,
         {"0002.png", "0002.png.txt"}},
        {"only the checked rows", {"0001.png", "0002.png", "0003.png"}, 10, Order::Forward, {"0002.png"},
         Problem::None, {"0002.png", "0011.png", "0013.png"}},
        {"two names, one number", {"7.png", "0007.png"}, 1, Order::Forward, {}, Problem::Collision, {}},
        {"below zero", {"0003.png", "0008.png"}, -5, Order::Reverse, {}, Problem::BelowZero, {}},
        {"a checked file without a number", {"0001.png", "cover.png"}, 1, Order::Forward, {}, Problem::NotNumbered, {}},
        {"offset 0 and the real name kept", {"0001.PNG", "7.png"}, 0, Order::Forward, {}, Problem::None,
         {"0001.PNG", "0007.png"}},
        {"upper-case ending on disk", {"0001.PNG", "0002.PNG"}, 1, Order::Forward, {}, Problem::None,
         {"0002.png", "0003.png"}},
    };
    for (const RunCase &c : cases) {
        SCOPED_TRACE(c.what);
        Folder f;
        f.add(c.files);
        const auto before = f.snapshot();
        const QList<Row> rows = list(f.path(), c.offset);
        QList<bool> marks;
        for (const Row &r : rows)
            marks << !c.uncheck.contains(r.fileName);
        EXPECT_EQ(runAll(f.path(), c.offset, c.order, marks), c.expected);
        // A successful run must leave exactly the listed names; a refused one must leave every
        // name and every content as before.
        if (c.expected == Problem::None)
            EXPECT_EQ(f.names(), c.after);
        else
            EXPECT_EQ(f.snapshot(), before);
    }
}

TEST(PngRenumberingRun, PagesKeepTheirContentWhenMoved)
{
    Folder f;
    f.add({"0001.png", "0002.png", "0003.png"});
    ASSERT_EQ(runAll(f.path(), 1, Order::Forward), Problem::None);
    // Each file holds its original name, so 0002.png holding "0001.png" shows the page that moved
    // there.
    EXPECT_EQ(f.content(QStringLiteral("0002.png")), QByteArray("0001.png"));
    EXPECT_EQ(f.content(QStringLiteral("0003.png")), QByteArray("0002.png"));
    EXPECT_EQ(f.content(QStringLiteral("0004.png")), QByteArray("0003.png"));
}

TEST(PngRenumberingRun, AFileGoneSinceTheListingRefusesTheRun)
{
    Folder f;
    f.add({"0001.png", "0002.png"});
    const QList<Row> rows = list(f.path(), 5);
    QFile::remove(f.path(QStringLiteral("0001.png")));
    // The plan checks the disk again, so a file removed after the listing is reported as Missing,
    // with its name.
    const Plan p = plan(rows, all(rows), Order::Forward);
    EXPECT_EQ(p.problem.kind, Problem::Missing);
    EXPECT_EQ(p.problem.name, QStringLiteral("0001.png"));
    // A name made since the listing is seen too.
    f.add({"0001.png", "0007.png"});
    // The new 0007.png holds the name that 0002 + 5 would take, so the same rows now meet a
    // Collision.
    EXPECT_EQ(plan(rows, all(rows), Order::Forward).problem.kind, Problem::Collision);
}

TEST(PngRenumberingRename, NeverReplacesAFileWhicheverWay)
{
    // Each Method must keep the same rules: a taken target raises FileAlreadyExists and leaves
    // both files as they were, a free target receives the content, and a missing source raises
    // FileNotFound.
    for (const Method m : {Method::Auto, Method::LinkUnlink, Method::CheckThenRename}) {
        SCOPED_TRACE(int(m));
        Folder f;
        f.add({"a.png", "b.png"});
        try {
            renameNoReplace(f.path(QStringLiteral("a.png")), f.path(QStringLiteral("b.png")), m);
            ADD_FAILURE() << "replaced b.png";
        } catch (const AppException &e) {
            EXPECT_EQ(e.error().number, AppError::FileAlreadyExists);
        }
        EXPECT_EQ(f.content(QStringLiteral("a.png")), QByteArray("a.png"));
        EXPECT_EQ(f.content(QStringLiteral("b.png")), QByteArray("b.png"));

        renameNoReplace(f.path(QStringLiteral("a.png")), f.path(QStringLiteral("c.png")), m);
        EXPECT_EQ(f.names(), (QStringList{"b.png", "c.png"}));
        EXPECT_EQ(f.content(QStringLiteral("c.png")), QByteArray("a.png"));

        try {
            renameNoReplace(f.path(QStringLiteral("gone.png")), f.path(QStringLiteral("d.png")), m);
            ADD_FAILURE() << "renamed a missing file";
        } catch (const AppException &e) {
            EXPECT_EQ(e.error().number, AppError::FileNotFound);
        }
    }
}

} // namespace
