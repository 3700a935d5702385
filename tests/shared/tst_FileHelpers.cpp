/*
 * Checks the shared file helpers: name and extension parsing, case-insensitive lookup, the mapping
 * of Unix permissions and dot-names onto a numeric attribute table, reading small files as text,
 * locale dates, icons, the folder picker and the properties window. A missing file shows a prompt
 * through the Prompts test double, and the answers queued there decide whether the refresh
 * callbacks set by SetExplorerRefresh run. The fixture works in a temporary home from HomeTest. It
 * clears Prompts, CommonDialog and the refresh callbacks before and after each test, so no queued
 * answer or recorded call leaks into the next.
 */
#include "CommonDialog.h"
#include "FileHelpers.h"
#include "ImageList.h"
#include "PropertiesDialog.h"
#include "Prompts.h"
#include "TestSupport.h"
#include "TextHelpers.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QLabel>
#include <QTimeZone>

#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Exact prompt that FileExists and FileText are expected to give when a path is not a readable
// regular file.
const QString kMissingText = QStringLiteral("Invalid file!\r\rThis file is Invalid or No longer Exist");

class FileHelpersTest : public HomeTest
{
protected:
    void SetUp() override
    {
        Prompts::reset();
        CommonDialog::reset();
    }
    void TearDown() override
    {
        Prompts::reset();
        CommonDialog::reset();
        // The callbacks are cleared because a test's lambdas capture its local list by reference,
        // and that list is gone once the test ends.
        SetExplorerRefresh({}, {});
    }
    QString mkdir(const QString &relative)
    {
        QDir().mkpath(home.file(relative));
        return home.file(relative);
    }
    // ASSERT inside a helper only returns from the helper, so the calling test goes on even when
    // chmod fails.
    static void chmod(const QString &path, mode_t mode) { ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0); }
};

// Refused: the empty string, the two dot entries, any slash or backslash, and any NUL character
// anywhere. Accepted: blanks, leading dots other than exactly . or .., and non-ASCII letters.
TEST(SingleName, OnlyOneEntryOfAFolderIsAName)
{
    const QString nul(QChar(0));
    const QString longName(300, QLatin1Char('x')); // the file system refuses it, not the check
    const struct
    {
        QString name;
        bool single;
    } cases[] = {
        {QString(), false},
        {QStringLiteral("."), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("/"), false},
        {QStringLiteral("a/b"), false},
        {QStringLiteral("../x"), false},
        {QStringLiteral("/abs"), false},
        {QStringLiteral("x/"), false},
        {QStringLiteral("a\\b"), false},
        {nul, false},
        {QStringLiteral("A") + nul + QStringLiteral("B"), false},
        {QStringLiteral("game") + nul, false},
        {QStringLiteral(" "), true},
        {QStringLiteral("  MY GAME  "), true},
        {QStringLiteral("SLUS12345"), true},
        {QStringLiteral("a.b"), true},
        {QStringLiteral("..x"), true},
        {QStringLiteral("..."), true},
        {QStringLiteral(".hidden"), true},
        {longName, true},
        {QStringLiteral("ÄÖ ゲーム 🎮"), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isSingleName(c.name), c.single) << c.name.toStdString();
}

// A dot counts only among the last five characters. ".jpeg" has its dot fifth from the end and
// gives jpeg, while "file.abcde" has it sixth and gives Unknown. A trailing dot leaves an empty
// extension, which also gives Unknown.
TEST(FileExtension, ByPositionAmongTheLastFiveCharacters)
{
    struct Case
    {
        const char *path;
        const char *ext;
    };
    const Case cases[] = {
        {"/iso/Game.ISO", "ISO"},
        {"/iso/game.cso", "cso"},
        {"/a/b.c", "c"},
        {"/a/b.jp", "jp"},
        {"/a/page.jpeg", "jpeg"},
        {"/a/archive.tar.gz", "gz"},
        {"/a/noext", "Unknown"},
        {"/a/file.abcde", "Unknown"},
        {"/a/x.y/ab", "y/ab"}, // a dot in a folder name close to the end counts too
        {"a.", "Unknown"},
        {".b", "b"},
        {"", "Unknown"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FileExtension(QString::fromUtf8(c.path)), QString::fromUtf8(c.ext)) << c.path;
}

// Two files differ only in case. An exact spelling picks its own file. Otherwise ICON0.PNG wins
// because uppercase letters sort before lowercase ones.
TEST_F(FileHelpersTest, FindIgnoringCaseFindsAFixedNameInAnyLettersAndPrefersTheExactOne)
{
    const QString folder = mkdir(QStringLiteral("pop"));
    home.write(QStringLiteral("pop/keys.bin"), "k");
    home.write(QStringLiteral("pop/Icon0.png"), "a");
    home.write(QStringLiteral("pop/ICON0.PNG"), "b");
    mkdir(QStringLiteral("pop/Game"));
    const struct
    {
        const char *name, *found;
    } cases[] = {
        {"KEYS.BIN", "keys.bin"},
        {"ICON0.PNG", "ICON0.PNG"},   // spelled exactly: that one
        {"icon0.PNG", "ICON0.PNG"},   // else the first by name
        {"GAME", "Game"},             // folders too
        {"EBOOT.PBP", "EBOOT.PBP"},   // missing: as given
    };
    for (const auto &c : cases)
        EXPECT_EQ(findIgnoringCase(folder, QLatin1String(c.name)), folder + QLatin1Char('/') + QLatin1String(c.found))
            << c.name;
    // Even in a folder that does not exist, the result is the folder joined with the name exactly
    // as given.
    EXPECT_EQ(findIgnoringCase(home.file(QStringLiteral("gone")), QStringLiteral("KEYS.BIN")),
              home.file(QStringLiteral("gone/KEYS.BIN")));
}

// The plain file gives 32, read-only adds 1 (33) and a dot-name adds 2 (34, or 35 for both).
// Folders start at 16, and only the plain folder gets a word; the read-only and hidden folders
// come back as their bare numbers.
TEST_F(FileHelpersTest, GetAttribMapsUnixFactsOntoTheTable)
{
    const QString plain = home.write(QStringLiteral("plain.iso"), "x");
    const QString ro = home.write(QStringLiteral("ro.iso"), "x");
    chmod(ro, 0444);
    const QString hidden = home.write(QStringLiteral(".hidden"), "x");
    const QString hiddenRo = home.write(QStringLiteral(".hidden-ro"), "x");
    chmod(hiddenRo, 0444);
    const QString dir = mkdir(QStringLiteral("folder"));
    const QString roDir = mkdir(QStringLiteral("ro-folder"));
    chmod(roDir, 0555);
    const QString hiddenDir = mkdir(QStringLiteral(".hidden-folder"));

    struct Case
    {
        QString path;
        long number;
        const char *text;
    };
    const Case cases[] = {
        {plain, 32, "Normal"},
        {ro, 33, "Read-only"},
        {hidden, 34, "Hidden"},
        {hiddenRo, 35, "Read-only, Hidden"},
        {dir, 16, "Directory"},
        {roDir, 17, "17"},
        {hiddenDir, 18, "18"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(FileAttributes(c.path), c.number);
        EXPECT_EQ(GetAttrib(c.path), QString::fromUtf8(c.text));
    }
    EXPECT_TRUE(Prompts::shown().isEmpty());
    // Write permission is given back to the folder before the temporary home is cleaned up.
    chmod(roDir, 0755);
}

// With Yes queued, both refresh callbacks run in the order comp then psp. With No queued, the
// count stays at two, so neither runs again.
TEST_F(FileHelpersTest, GetAttribOfAVanishedFileOffersRefresh)
{
    QStringList calls;
    SetExplorerRefresh([&] { calls << QStringLiteral("comp"); }, [&] { calls << QStringLiteral("psp"); });
    const QString gone = home.file(QStringLiteral("gone.iso"));

    Prompts::queueAnswer(Prompts::Yes);
    EXPECT_EQ(GetAttrib(gone), QString());
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_EQ(Prompts::shown()[0].prompt,
              QStringLiteral("Invalid file!\r") + gone
                  + QStringLiteral("\rThis file is Invalid or No longer Exist\r\rWould you like to run Refresh?\r\nYes or No!"));
    // The style is a sum of flags: the YesNo buttons plus the exclamation icon.
    EXPECT_EQ(Prompts::shown()[0].style, Prompts::YesNo + Prompts::Exclamation);
    EXPECT_EQ(Prompts::shown()[0].title, QStringLiteral("Quorvane"));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("comp"), QStringLiteral("psp")}));

    Prompts::queueAnswer(Prompts::No);
    EXPECT_EQ(GetAttrib(gone), QString());
    EXPECT_EQ(calls.size(), 2);

    // An empty path is an invalid call: passed over silently.
    Prompts::reset();
    EXPECT_EQ(GetAttrib(QString()), QString());
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

TEST_F(FileHelpersTest, FileExistsAndFileText)
{
    const QString file = home.write(QStringLiteral("readme.txt"), "caf\xe9 \x80 ok");
    const QString empty = home.write(QStringLiteral("empty.txt"), "");
    const QString hidden = home.write(QStringLiteral(".notes"), "secret");
    const QString folder = mkdir(QStringLiteral("dir"));
    const QString gone = home.file(QStringLiteral("gone.txt"));

    EXPECT_TRUE(FileExists(file));
    EXPECT_TRUE(FileExists(hidden));
    // A folder gives false but shows no prompt, unlike a path that is gone, which is checked next.
    EXPECT_FALSE(FileExists(folder));
    EXPECT_TRUE(Prompts::shown().isEmpty());
    EXPECT_FALSE(FileExists(gone));
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_EQ(Prompts::shown()[0].prompt, kMissingText);
    EXPECT_EQ(Prompts::shown()[0].style, Prompts::Critical);

    Prompts::reset();
    EXPECT_EQ(FileText(file), QString::fromUtf8("café € ok")); // not UTF-8: read as Windows-1252
    EXPECT_EQ(FileText(empty), QString());
    EXPECT_TRUE(Prompts::shown().isEmpty());

    // Hidden files, folders and things that are no regular file count as missing; a pipe would
    // otherwise block the reader for ever.
    const QString fifo = home.file(QStringLiteral("pipe"));
    // mkfifo makes a named pipe. FileText must report it as missing instead of opening it, because
    // a read from it would wait for a writer.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString &path : {hidden, folder, fifo, gone}) {
        SCOPED_TRACE(path.toStdString());
        Prompts::reset();
        EXPECT_EQ(FileText(path), QString());
        ASSERT_EQ(Prompts::shown().size(), 1);
        EXPECT_EQ(Prompts::shown()[0].prompt, kMissingText);
    }
}

TEST_F(FileHelpersTest, FileTextRefusesAHugeImageWithoutReadingIt)
{
    const QString big = home.file(QStringLiteral("big.iso"));
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4 GiB is far above FileTextLimit. The size check alone must produce the too-large prompt.
    ASSERT_TRUE(f.resize(4LL * 1024 * 1024 * 1024)); // sparse: takes no room
    f.close();
    EXPECT_EQ(FileText(big), QString());
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_TRUE(Prompts::shown()[0].prompt.startsWith(QStringLiteral("Invalid file!\r\r")));
    EXPECT_TRUE(Prompts::shown()[0].prompt.contains(QStringLiteral("too large")));
    EXPECT_EQ(Prompts::shown()[0].style, Prompts::Critical);

    // Exactly at the limit is still read.
    Prompts::reset();
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file is shrunk to exactly FileTextLimit zero bytes. Each byte comes back as one
    // character, so the sizes are equal.
    ASSERT_TRUE(f.resize(FileTextLimit));
    f.close();
    EXPECT_EQ(FileText(big).size(), FileTextLimit);
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

TEST_F(FileHelpersTest, FileDateInTheLocaleFormat)
{
    const QString file = home.write(QStringLiteral("a.iso"), "x");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QDateTime when(QDate(2024, 1, 2), QTime(15, 4, 5));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    f.close();
    EXPECT_EQ(FileDate(file), QStringLiteral("1/2/24 3:04:05 PM")); // en_US, seconds, no zone
    EXPECT_EQ(FileDate(home.file(QStringLiteral("gone"))), QString());
}

// One look at a file gives what the three separate questions give, for every kind of entry a
// folder listing meets; a file gone meanwhile asks its one question.
TEST_F(FileHelpersTest, DescribeFileAnswersAsSizeDateAndAttributesDo)
{
    const QString plain = home.write(QStringLiteral("plain.iso"), QByteArray(3000, 'x'));
    QFile f(plain);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The 999 milliseconds must not round the seconds up: the date below still ends in :05.
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2024, 1, 2), QTime(15, 4, 5, 999)), QFileDevice::FileModificationTime));
    f.close();
    const QString ro = home.write(QStringLiteral("ro.cso"), "x");
    chmod(ro, 0444);
    const QString hidden = home.write(QStringLiteral(".hidden.iso"), "xy");
    const QString dir = mkdir(QStringLiteral("folder"));
    const QString link = home.file(QStringLiteral("link.iso"));
    // A symbolic link to the plain file is one of the entries checked, and DescribeFile must agree
    // with the separate helpers for it as well.
    ASSERT_EQ(::symlink(QFile::encodeName(plain).constData(), QFile::encodeName(link).constData()), 0);
    for (const QString &path : {plain, ro, hidden, dir, link}) {
        SCOPED_TRACE(path.toStdString());
        const FileTexts texts = DescribeFile(path);
        EXPECT_EQ(texts.size, FileSize(path));
        EXPECT_EQ(texts.date, FileDate(path));
        EXPECT_EQ(texts.attributes, GetAttrib(path));
    }
    // 3000 / 1024 = 2.9297, shown with two decimals as 2.93 KB.
    EXPECT_EQ(DescribeFile(plain).size, QStringLiteral("2.93 KB"));
    EXPECT_EQ(DescribeFile(plain).date, QStringLiteral("1/2/24 3:04:05 PM"));
    EXPECT_TRUE(Prompts::shown().isEmpty());

    // The one queued No answers the single prompt, so the gone file costs one question even though
    // all three texts come back empty.
    Prompts::queueAnswer(Prompts::No);
    const FileTexts gone = DescribeFile(home.file(QStringLiteral("gone.iso")));
    EXPECT_EQ(gone.size, QString());
    EXPECT_EQ(gone.date, QString());
    EXPECT_EQ(gone.attributes, QString());
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_TRUE(Prompts::shown()[0].prompt.contains(QStringLiteral("Would you like to run Refresh?")));
}

// A listing's dates read as Qt's local time writes them in zones with summer time and with
// half hours, on either side of the change, and follow the zone when it changes.
TEST_F(FileHelpersTest, DescribeFileDatesFollowTheLocalZone)
{
    // The zone is saved here and restored after the loop, so later tests see the original setting.
    const QByteArray oldZone = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    const QString path = home.write(QStringLiteral("dated.iso"), "x");
    struct Case
    {
        const char *zone;
        qint64 utcSeconds;
        const char *text;
    } const cases[] = {
        {"UTC", 1704207845, "1/2/24 3:04:05 PM"},
        {"Europe/Berlin", 1704207845, "1/2/24 4:04:05 PM"},  // winter, +1
        {"Europe/Berlin", 1719932645, "7/2/24 5:04:05 PM"},  // summer, +2
        {"Europe/Berlin", 1711846800, "3/31/24 3:00:00 AM"}, // the first moment of summer time
        {"America/St_Johns", 1704207845, "1/2/24 11:34:05 AM"}, // -3:30
        {"Australia/Lord_Howe", 1704207845, "1/3/24 2:04:05 AM"}, // +11 in summer, +10:30 else
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.zone);
        // tzset makes the C library reread TZ before the file time is written and read back in the
        // new zone.
        qputenv("TZ", c.zone);
        ::tzset();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The same UTC instant is written on each pass, so only the zone decides the hour shown.
        ASSERT_TRUE(f.setFileTime(QDateTime::fromSecsSinceEpoch(c.utcSeconds, Qt::UTC), QFileDevice::FileModificationTime));
        f.close();
        EXPECT_EQ(DescribeFile(path).date, QLatin1String(c.text));
        // DescribeFile and FileDate must agree in every zone.
        EXPECT_EQ(DescribeFile(path).date, FileDate(path));
    }
    if (hadZone)
        qputenv("TZ", oldZone);
    else
        qunsetenv("TZ");
    ::tzset();
}

TEST(FileHelpers, TimeFormatLosesItsZoneAsTheTwoPatternsTakeItAway)
{
    // Each expected text removes a run of t letters, with its blanks, from the end and then from
    // the start. "t HH:mm t" becomes "HH:mm" and "tHH" becomes "HH", but "tx" at the end and a
    // quoted 't' in the middle stay.
    for (const char *f : {"HH:mm:ss t", "h:mm:ss AP t", "t HH:mm:ss", "tttt HH:mm:ss", "HH:mm:ss  tttt ", "HH:mm:ss",
                          "t", " tt ", "", "t HH:mm t", "HH 't' mm", "HH:mm:ss\tt", "tHH", "HH:mm:ss tx"}) {
        QString expected = QString::fromLatin1(f);
        expected.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*$")));
        expected.remove(QRegularExpression(QStringLiteral("^\\s*t+\\s*")));
        EXPECT_EQ(TimeFormatWithoutZone(QString::fromLatin1(f)), expected) << f;
    }
}

TEST_F(FileHelpersTest, ExtractIconAppendsOnEveryCall)
{
    const QString file = home.write(QStringLiteral("game.iso"), "x");
    ImageList images;
    // Each call appends one image and returns its index, counted from 1. A missing path returns 0
    // and adds nothing, so pixmap(4) past the end is null.
    EXPECT_EQ(ExtractIcon(file, images, 16), 1);
    EXPECT_EQ(ExtractIcon(file, images, 16), 2);
    EXPECT_EQ(ExtractIcon(home.path(), images, 16), 3);
    EXPECT_EQ(images.count(), 3);
    EXPECT_EQ(images.pixmap(1).size(), QSize(16, 16));
    EXPECT_FALSE(images.icon(3).isNull());
    EXPECT_EQ(ExtractIcon(home.file(QStringLiteral("gone.iso")), images, 16), 0);
    EXPECT_EQ(images.count(), 3);
    EXPECT_TRUE(images.pixmap(4).isNull());
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

TEST_F(FileHelpersTest, SelectFolderThroughTheFolderPicker)
{
    CommonDialog::queueFolder(home.path());
    // Only one folder was queued, so the second call sees a cancel and returns empty. Both calls
    // are still recorded as shown dialogs.
    EXPECT_EQ(SelectFolder(nullptr, QStringLiteral("Select PSP Drive")), home.path());
    EXPECT_EQ(SelectFolder(nullptr, QStringLiteral("Select PSP Drive")), QString()); // cancelled
    ASSERT_EQ(CommonDialog::shown().size(), 2);
    EXPECT_EQ(CommonDialog::shown()[0].kind, CommonDialog::Kind::Folder);
    EXPECT_EQ(CommonDialog::shown()[0].title, QStringLiteral("Select PSP Drive"));
}

TEST_F(FileHelpersTest, ShowPropertiesWithoutFileManagerOpensOurOwnWindow)
{
    // No session bus: no file manager to ask.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    const QString file = home.write(QStringLiteral("Game Record/list.lst"), QByteArray(1536, 'x'));
    QWidget owner;
    // The window is created as a child of owner, which is why findChild finds it. It is closed and
    // events are processed before owner goes out of scope.
    ShowProperties(file, &owner);
    PropertiesDialog *dlg = owner.findChild<PropertiesDialog *>();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("list.lst Properties"));
    EXPECT_EQ(dlg->findChild<QLabel *>(QStringLiteral("lblName"))->text(), QStringLiteral("list.lst"));
    EXPECT_EQ(dlg->findChild<QLabel *>(QStringLiteral("lblLocation"))->text(), home.file(QStringLiteral("Game Record")));
    // 1536 / 1024 = 1.50 KB, followed by the exact byte count with a thousands separator.
    EXPECT_EQ(dlg->findChild<QLabel *>(QStringLiteral("lblSize"))->text(), QStringLiteral("1.50 KB (1,536 bytes)"));
    // Only the length of the permissions text is checked, so the result does not depend on the
    // mode the file was created with.
    EXPECT_EQ(dlg->findChild<QLabel *>(QStringLiteral("lblPermissions"))->text().size(), 9);
    dlg->close();
    QApplication::processEvents();
}

} // namespace
