/*
 * Checks the settings store against real files in a temporary home that HomeTest provides. Each
 * test plants bytes with home.write, calls the store's free functions, then compares the exact
 * bytes read back, the file permissions and the boxes that Prompts recorded. The transaction tests
 * show three things. Writes made inside a SettingsTransaction stay in memory. Readers see them at
 * once. They reach the disk only when the outermost transaction on that file commits. The last
 * tests cover the Run value, which is kept as an autostart desktop file, and the quoting of its
 * Exec line.
 */
#include "ProfileIni.h"
#include "Prompts.h"
#include "ReadOnlyFolder.h"
#include "SettingsStore.h"
#include "TestSupport.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Fixture adding Opt.ini helpers on top of HomeTest; the tests treat the file that opt writes as
// the one WriteOpt and home.optIni() use.
class SettingsStoreTest : public HomeTest
{
protected:
    // Prompts keeps every box shown; clearing it on both ends keeps one test's boxes out of the
    // next test's counts.
    void SetUp() override { Prompts::reset(); }
    void TearDown() override { Prompts::reset(); }
    // Writes the bytes exactly as given, so a test can plant any line endings, binary or size, and
    // returns the path.
    QString opt(const QByteArray &text) { return home.write(QStringLiteral("Opt.ini"), text); }
    QByteArray optBytes() { return home.read(QStringLiteral("Opt.ini")); }

    // Splits a file into lines so files written with CRLF, CR or LF compare alike. For example,
    // "a\r\nb\r" gives a and b, and the empty entry after the final break is dropped.
    static QList<QByteArray> linesOf(QByteArray bytes)
    {
        // CRLF must be folded before lone CR; the other order would turn each CRLF into two breaks
        // and add empty lines.
        bytes.replace("\r\n", "\n");
        bytes.replace('\r', '\n');
        QList<QByteArray> lines = bytes.split('\n');
        if (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast();
        return lines;
    }
};

// Section and key names match whatever their case and blanks, values lose their outer blanks and
// double quotes, and a 311-character value comes back uncut.
TEST_F(SettingsStoreTest, ReadsByProfileRulesWithoutCuttingLongValues)
{
    const QString longPath = QStringLiteral("/home/user/") + QString(300, QLatin1Char('p'));
    opt("[Settings]\r\n"
        "Ciso Path = /opt/ciso \r\n"
        "Empty=\r\n"
        "Long=" + longPath.toUtf8() + "\r\n"
        "[INI]\r\n"
        "Path=\"/cygdrive/c/ISO\"\r\n");
    const QString other = home.write(QStringLiteral("Fav.ini"), "[Favorites]\r\n1=Games\r\n");

    EXPECT_EQ(ReadOpt(QStringLiteral("settings"), QStringLiteral("CISO PATH"), QStringLiteral("d")), QStringLiteral("/opt/ciso"));
    EXPECT_EQ(ReadOpt(QStringLiteral("INI"), QStringLiteral("Path")), QStringLiteral("/cygdrive/c/ISO"));
    EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("Long")), longPath);
    // A key present with nothing after = gives an empty string, not the default d; only a missing
    // key or section gives d.
    EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("Empty"), QStringLiteral("d")), QString());
    EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("Missing"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(ReadOpt(QStringLiteral("Nope"), QStringLiteral("Path"), QStringLiteral("d")), QStringLiteral("d"));

    // ReadINI reads any named file and has no default: a missing key and a missing file both give
    // an empty string.
    EXPECT_EQ(ReadINI(QStringLiteral("favorites"), QStringLiteral("1"), other), QStringLiteral("Games"));
    EXPECT_EQ(ReadINI(QStringLiteral("Favorites"), QStringLiteral("2"), other), QString());
    EXPECT_EQ(ReadINI(QStringLiteral("Favorites"), QStringLiteral("1"), home.file(QStringLiteral("none.ini"))), QString());

    // A long value written comes back whole.
    ASSERT_TRUE(WriteOpt(QStringLiteral("Settings"), QStringLiteral("Long2"), longPath + longPath));
    // 311 characters doubled, 622 in all, survive the write and the read.
    EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("Long2")), longPath + longPath);
}

// The first write creates the file with just the header and the key, in CRLF, and no group or
// other read or write bit.
TEST_F(SettingsStoreTest, WriteCreatesOptIniForItsOwnerOnly)
{
    ASSERT_TRUE(WriteOpt(QStringLiteral("Settings"), QStringLiteral("NET Password"), QStringLiteral("secret")));
    EXPECT_EQ(optBytes(), QByteArray("[Settings]\r\nNET Password=secret\r\n"));
    // Any one of these four bits set on the file fails the check.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther;
    EXPECT_FALSE(QFileInfo(home.optIni()).permissions() & others);

    // An Opt.ini made readable by everyone is closed up on the next write.
    QFile::setPermissions(home.optIni(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                             | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // An empty value is still written as Empty= after the keys already in the section, and the
    // same write removes the group and other read bits set just above.
    ASSERT_TRUE(WriteOpt(QStringLiteral("Settings"), QStringLiteral("Empty"), QString()));
    EXPECT_FALSE(QFileInfo(home.optIni()).permissions() & others);
    EXPECT_EQ(optBytes(), QByteArray("[Settings]\r\nNET Password=secret\r\nEmpty=\r\n"));
}

// Each damaged file must still yield Key=old, and rewriting Key must change that line alone.
// Stray, headerless and binary lines keep their text. Lines are compared after linesOf, so the
// line ending style itself is not checked here.
TEST_F(SettingsStoreTest, CorruptOptIniIsReadAndOnlyTheWrittenKeyChanges)
{
    // Non-text bytes and an embedded NUL; the NUL is appended on its own because a QByteArray
    // built from a char literal stops at the first NUL.
    QByteArray binary("[Settings]\r\nbin=\x01\x02\xff\xfe\x80\r\n");
    binary.append('\0');
    binary.append("\r\nKey=old\r\n");
    struct Case
    {
        const char *name;
        QByteArray text;
    };
    const Case cases[] = {
        {"binary bytes", binary},
        {"100 KB line", "[Settings]\r\nBig=" + QByteArray(100 * 1024, 'x') + "\r\nKey=old\r\n"},
        {"keys before any section", "Loose=1\r\nStray line\r\n[Settings]\r\nKey=old\r\n"},
        {"CR only", "[ADS]\rLarge Time=5\r[Settings]\rKey=old\rTail=1\r"},
        {"LF only", "[ADS]\nLarge Time=5\n[Settings]\nKey=old\nTail=1\n"},
        {"BOM", "\xEF\xBB\xBF[Settings]\r\nKey=old\r\nTail=1\r\n"},
    };
    for (const Case &c : cases) {
        // Labels any failure in the loop with the case's name.
        SCOPED_TRACE(c.name);
        opt(c.text);
        EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("Key")), QStringLiteral("old"));
        ASSERT_TRUE(WriteOpt(QStringLiteral("Settings"), QStringLiteral("Key"), QStringLiteral("new")));
        EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("Key")), QStringLiteral("new"));
        // The expected file is the planted lines with the one Key=old entry swapped for Key=new.
        QList<QByteArray> want = linesOf(c.text);
        want.replace(want.indexOf("Key=old"), "Key=new");
        EXPECT_EQ(linesOf(optBytes()), want);
    }
}

// With the folder read-only, writes return false, the file keeps its bytes, and no refused value
// lingers in memory.
TEST_F(SettingsStoreTest, ReadOnlyProgramFolderLosesNothing)
{
    const QByteArray text("[Settings]\r\nStay Ontop=1\r\n");
    opt(text);
    ReadOnlyFolder ro(home.path());
    // When ReadOnlyFolder cannot lock the folder, the failures below would prove nothing, so the
    // test is skipped.
    if (!ro.ok())
        GTEST_SKIP() << "cannot make a read-only folder here";
    EXPECT_FALSE(WriteOpt(QStringLiteral("Settings"), QStringLiteral("Stay Ontop"), QStringLiteral("0")));
    EXPECT_FALSE(WriteOpt(QStringLiteral("New"), QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_EQ(optBytes(), text);
    // The refused write left nothing pending: the old value 1 is still read.
    EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("Stay Ontop")), QStringLiteral("1"));
    // A section that cannot be removed is not reported as removed, and nothing is shown.
    EXPECT_EQ(DeleteSection(home.optIni(), QStringLiteral("Settings")), 0);
    EXPECT_TRUE(Prompts::shown().isEmpty());
    EXPECT_EQ(optBytes(), text);
}

// SectionExists and DeleteSection match the header line exactly, letter case and blanks included,
// unlike ReadINI.
TEST_F(SettingsStoreTest, DeleteSectionIsStrictAboutTheHeaderLine)
{
    const QString file = home.write(QStringLiteral("Fav.ini"),
                                    "[Favorites]\r\n1=Games\r\n[Links]\r\n1=/games\r\n"
                                    "[ CSO Links ]\r\n1=/cso\r\n[usb_net favorites]\r\n1=x\r\n");
    // SectionExists gives an optional bool: true or false for a readable file, nullopt for one it
    // cannot read, as MissingOrEmptyFile shows.
    EXPECT_EQ(SectionExists(file, QStringLiteral("Links")), true);
    EXPECT_EQ(SectionExists(file, QStringLiteral("links")), false);
    // Returns 1 on removal; the header and its keys go, up to the next header, and the rest keeps
    // its bytes and order.
    EXPECT_EQ(DeleteSection(file, QStringLiteral("Favorites")), 1);
    EXPECT_EQ(home.read(QStringLiteral("Fav.ini")),
              QByteArray("[Links]\r\n1=/games\r\n[ CSO Links ]\r\n1=/cso\r\n[usb_net favorites]\r\n1=x\r\n"));
    EXPECT_TRUE(Prompts::shown().isEmpty());

    // Another letter case, or blanks around the name: not found, although ReadINI finds it.
    for (const QString &section : {QStringLiteral("USB_NET Favorites"), QStringLiteral("CSO Links")}) {
        SCOPED_TRACE(section.toStdString());
        Prompts::reset();
        // ReadINI finds these sections because its matching ignores case and trims blanks;
        // DeleteSection then reports them as not found.
        EXPECT_FALSE(ReadINI(section, QStringLiteral("1"), file).isEmpty());
        EXPECT_EQ(DeleteSection(file, section), 0);
        ASSERT_EQ(Prompts::shown().size(), 1);
        // The box text is compared exactly, spelling and all, so any change to the message must
        // change this string too.
        EXPECT_EQ(Prompts::shown()[0].prompt,
                  QStringLiteral("Section, ") + section
                      + QStringLiteral(", Not Found. ~(DeleteSection)\r\nVerify spelling and capitilization is correct.  Case-sensative."));
        EXPECT_EQ(Prompts::shown()[0].title, QStringLiteral("Section Not Found."));
        EXPECT_EQ(Prompts::shown()[0].style, Prompts::Information);
    }
}

TEST_F(SettingsStoreTest, DeleteSectionRemovesWhatItFound)
{
    // Another spelling of the header stays: it is not the section that was found.
    const QString file = home.write(QStringLiteral("Fav.ini"),
                                    "[links]\r\n1=/kept\r\n[Links]\r\n1=/a\r\n[X]\r\nk=1\r\n[Links]\r\n2=/b\r\n");
    // Both exact [Links] sections go, even split by [X], and the result is still 1, not the number
    // of headers removed.
    EXPECT_EQ(DeleteSection(file, QStringLiteral("Links")), 1);
    EXPECT_EQ(home.read(QStringLiteral("Fav.ini")), QByteArray("[links]\r\n1=/kept\r\n[X]\r\nk=1\r\n"));
    // The lower-case section left behind is now what ReadINI finds for Links.
    EXPECT_EQ(ReadINI(QStringLiteral("Links"), QStringLiteral("1"), file), QStringLiteral("/kept"));
}

TEST_F(SettingsStoreTest, ATransactionReplacesTheFileOnceOrNotAtAll)
{
    const QByteArray before("[Settings]\r\nDir=/old\r\nPath=games\r\n");
    opt(before);
    {
        // Built with no path, the transaction works on Opt.ini and holds every write made while it
        // lives.
        SettingsTransaction t;
        ASSERT_TRUE(WriteOpt(QStringLiteral("Settings"), QStringLiteral("Dir"), QStringLiteral("/new")));
        // WriteOptQuoted stores the value inside double quotes; the final bytes show the new INI
        // section appended after a blank line.
        ASSERT_TRUE(WriteOptQuoted(QStringLiteral("INI"), QStringLiteral("Path"), QStringLiteral("/new/")));
        // Readers see the pending values; the file is untouched until the commit.
        EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("Dir")), QStringLiteral("/new"));
        EXPECT_EQ(ReadINI(QStringLiteral("INI"), QStringLiteral("Path"), home.optIni()), QStringLiteral("/new/"));
        EXPECT_EQ(optBytes(), before);
        // A refused write says why and changes nothing.
        QString why;
        // The value holds a line break that would add a second key line; WriteOpt refuses it,
        // fills why, and the transaction can still commit.
        EXPECT_FALSE(WriteOpt(QStringLiteral("Settings"), QStringLiteral("Path"), QStringLiteral("a\nDocMaker Exe=x"), &why));
        EXPECT_TRUE(why.contains(QStringLiteral("line break")));
        // The single commit turns the before bytes into the bytes checked below.
        ASSERT_TRUE(t.commit());
    }
    EXPECT_EQ(optBytes(), QByteArray("[Settings]\r\nDir=/new\r\nPath=games\r\n\r\n[INI]\r\nPath=\"/new/\"\r\n"));
    // The replaced file keeps the owner-only rule that plain writes keep.
    EXPECT_FALSE(QFileInfo(home.optIni()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup));

    // Left without commit: nothing happened.
    const QByteArray saved = optBytes();
    {
        // Destroyed without commit: the pending write is dropped from memory too, so /new is read
        // again.
        SettingsTransaction t;
        WriteOpt(QStringLiteral("Settings"), QStringLiteral("Dir"), QStringLiteral("/lost"));
    }
    EXPECT_EQ(optBytes(), saved);
    EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("Dir")), QStringLiteral("/new"));

    // A joined transaction left without commit fails the one it joined.
    {
        SettingsTransaction outer;
        WriteOpt(QStringLiteral("Settings"), QStringLiteral("Dir"), QStringLiteral("/half"));
        {
            SettingsTransaction inner;
            // A transaction opened on a file that already has one joins it and shares its
            // document.
            EXPECT_EQ(&inner.document(), &outer.document());
            // The inner leaving without commit marks the outer as failed.
            DeleteSection(home.optIni(), QStringLiteral("INI"));
        }
        QString error;
        // The outer commit then returns false with an error and writes nothing, so the /half write
        // is lost as well.
        EXPECT_FALSE(outer.commit(&error));
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(optBytes(), saved);

    // A joined transaction that commits leaves the writing to the outer one; a transaction on
    // another file is its own.
    const QString other = home.write(QStringLiteral("other.ini"), "[A]\r\nk=1\r\n");
    {
        SettingsTransaction outer;
        {
            SettingsTransaction inner;
            WriteOpt(QStringLiteral("Settings"), QStringLiteral("Dir"), QStringLiteral("/joined"));
            // A joined commit returns true but writes nothing; the file changes only when the
            // outer commits.
            EXPECT_TRUE(inner.commit());
            EXPECT_EQ(optBytes(), saved);
            // Given another path, this transaction stands alone, so its commit writes other.ini at
            // once, inside the open Opt.ini transactions.
            SettingsTransaction second(other);
            EXPECT_EQ(DeleteSection(other, QStringLiteral("A")), 1);
            EXPECT_EQ(home.read(QStringLiteral("other.ini")), QByteArray("[A]\r\nk=1\r\n"));
            EXPECT_TRUE(second.commit());
            // Removing the file's only section leaves no bytes.
            EXPECT_EQ(home.read(QStringLiteral("other.ini")), QByteArray());
        }
        EXPECT_TRUE(outer.commit());
    }
    EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("Dir")), QStringLiteral("/joined"));
}

// An Opt.ini too large to be a settings file, or in an encoding that cannot be told: said once,
// left as it is by everything the program writes of its own accord, and replaced by the settings
// window's Save alone.
TEST_F(SettingsStoreTest, AnOptIniThatCannotBeReadIsLeftAloneUntilTheSettingsAreSaved)
{
    // The real lines plus MaxFileBytes semicolons put the file over ProfileIni::MaxFileBytes by
    // the length of those lines.
    QByteArray big = "[Settings]\r\nStay Ontop=1\r\n[Favorites]\r\n1=Games\r\n";
    big += QByteArray(ProfileIni::MaxFileBytes, ';');
    // UTF-16 that lost a byte midway, so that its halves stand in both byte orders: which one it
    // is cannot be told.
    QByteArray untold;
    // Each character is followed by a NUL; mid(1) then adds the same bytes one place later, so the
    // second half runs NUL, 'S', NUL, 'e' and pairs the other way.
    for (const char c : QByteArray("[Settings]\r\nStay Ontop=1\r\n[Favorites]\r\n1=Games\r\n"))
        untold += QByteArray(1, c) + '\0';
    untold += untold.mid(1);
    const struct
    {
        const char *what;
        QByteArray bytes;
        const char *said;
    } cases[] = {{"too large", big, "too large"}, {"encoding untold", untold, "NUL bytes"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Prompts::reset();
        // Removed so each case starts fresh, not from the file that the previous case's Save
        // wrote.
        QFile::remove(home.optIni());
        opt(c.bytes);
        // The run goes on with every setting at its default.
        EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("Stay Ontop"), QStringLiteral("0")), QStringLiteral("0"));
        // The message is non-empty while Opt.ini is refused and names both the reason and the
        // path.
        const QString message = RefusedSettingsMessage();
        EXPECT_TRUE(message.contains(QLatin1String(c.said))) << qPrintable(message);
        EXPECT_TRUE(message.contains(home.optIni()));
        // Two calls show one Exclamation box: the refusal is said once.
        ReportRefusedSettings(nullptr);
        ReportRefusedSettings(nullptr);
        ASSERT_EQ(Prompts::shown().size(), 1);
        EXPECT_EQ(Prompts::shown().front().prompt, message);
        EXPECT_EQ(Prompts::shown().front().style, Prompts::Exclamation);

        // What the program remembers of its own accord stays in memory: read back, never written.
        ASSERT_TRUE(WriteOpt(QStringLiteral("Settings"), QStringLiteral("Browse Dir"), QStringLiteral("/games")));
        {
            SettingsTransaction remembered;
            ASSERT_TRUE(WriteOpt(QStringLiteral("Settings"), QStringLiteral("Dir"), QStringLiteral("/")));
            ASSERT_TRUE(WriteOptQuoted(QStringLiteral("INI"), QStringLiteral("Path"), QStringLiteral("/games/")));
            ASSERT_TRUE(remembered.commit());
        }
        // The refused file's own sections are never seen; only what was written in memory is.
        EXPECT_EQ(SectionExists(home.optIni(), QStringLiteral("Favorites")), false);
        EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("Browse Dir")), QStringLiteral("/games"));
        EXPECT_EQ(ReadOpt(QStringLiteral("INI"), QStringLiteral("Path")), QStringLiteral("/games/"));
        EXPECT_EQ(ReadINI(QStringLiteral("Favorites"), QStringLiteral("1"), home.optIni()), QString());
        EXPECT_EQ(optBytes(), c.bytes);

        // The Save writes it all, as a new file: what was remembered and what was saved.
        {
            SettingsTransaction save;
            ASSERT_TRUE(WriteOpt(QStringLiteral("Settings"), QStringLiteral("Stay Ontop"), QStringLiteral("0")));
            // commitSave, unlike commit, replaces the refused file. The result holds only the
            // remembered keys and the saved one, in the order they were written, with Favorites
            // and the padding gone.
            ASSERT_TRUE(save.commitSave());
        }
        EXPECT_EQ(optBytes(), QByteArray("[Settings]\r\nBrowse Dir=/games\r\nDir=/\r\nStay Ontop=0\r\n\r\n"
                                         "[INI]\r\nPath=\"/games/\"\r\n"));
        // Once saved, the file is no longer refused and the message is empty.
        EXPECT_TRUE(RefusedSettingsMessage().isEmpty());
        // From then on the file is the settings, as always.
        ASSERT_TRUE(WriteOpt(QStringLiteral("Settings"), QStringLiteral("Stay Ontop"), QStringLiteral("1")));
        EXPECT_TRUE(optBytes().contains("Stay Ontop=1"));
        // No second box: the count stays at the one shown before the Save.
        ReportRefusedSettings(nullptr);
        EXPECT_EQ(Prompts::shown().size(), 1);
    }
}

TEST_F(SettingsStoreTest, MissingOrEmptyFile)
{
    const QString missing = home.file(QStringLiteral("gone.ini"));
    // A missing path gives 0 from DeleteSection and nullopt from SectionExists, each with its own
    // Critical box.
    EXPECT_EQ(DeleteSection(missing, QStringLiteral("Links")), 0);
    EXPECT_EQ(SectionExists(missing, QStringLiteral("Links")), std::nullopt);
    ASSERT_EQ(Prompts::shown().size(), 2);
    for (const Prompts::Shown &box : Prompts::shown()) {
        EXPECT_EQ(box.prompt, missing + QStringLiteral(" not found."));
        EXPECT_EQ(box.title, QStringLiteral("File Not Found"));
        EXPECT_EQ(box.style, Prompts::Critical);
    }
    // A folder or a hidden file counts as missing, as a listing of normal files shows it.
    Prompts::reset();
    // A folder and a dot-named file each give nullopt and one box, as a missing file does.
    EXPECT_EQ(SectionExists(home.path(), QStringLiteral("Links")), std::nullopt);
    EXPECT_EQ(SectionExists(home.write(QStringLiteral(".hidden.ini"), "[Links]\r\n"), QStringLiteral("Links")), std::nullopt);
    EXPECT_EQ(Prompts::shown().size(), 2);

    Prompts::reset();
    const QString empty = home.write(QStringLiteral("empty.ini"), "");
    // An empty file gives nullopt silently; DeleteSection on it then shows Section Not Found, not
    // File Not Found.
    EXPECT_EQ(SectionExists(empty, QStringLiteral("Links")), std::nullopt);
    EXPECT_TRUE(Prompts::shown().isEmpty());
    EXPECT_EQ(DeleteSection(empty, QStringLiteral("Links")), 0);
    EXPECT_EQ(Prompts::shown().back().title, QStringLiteral("Section Not Found."));
}

// The Run value named here is kept as a desktop file under the home's xdg/config/autostart folder.
TEST_F(SettingsStoreTest, StartWithSessionIsAnAutostartEntry)
{
    const QString name = QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\\Quorvane");
    const QString entry = home.file(QStringLiteral("xdg/config/autostart/quorvane.desktop"));
    EXPECT_EQ(AutostartEntryPath(), entry);

    // Deleting what is not there is silent.
    EXPECT_TRUE(RegDelete(name));
    EXPECT_FALSE(QFileInfo::exists(entry));

    const QString program = QStringLiteral("/opt/PSP Quorvane/bin/quorvane");
    ASSERT_TRUE(RegWrite(name, program));
    QFile f(entry);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    f.close();
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nType=Application\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nName=Quorvane\n")));
    // The program path holds a space, so Exec carries it in double quotes.
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"/opt/PSP Quorvane/bin/quorvane\"\n")));
    // The validator runs only if it is installed. Exit code 0 means the entry passed, and its
    // output is shown on failure.
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (!validator.isEmpty()) {
        QProcess p;
        p.start(validator, {entry});
        // Gives the validator 10000 ms before the test fails.
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();
    }

    // The same value in the long spelling is the same entry; other names are not ours.
    EXPECT_TRUE(RegDelete(QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\\Quorvane")));
    EXPECT_FALSE(QFileInfo::exists(entry));
    // Any other value name is refused.
    EXPECT_FALSE(RegWrite(QStringLiteral("HKCU\\Software\\Other\\Value"), program));
    // A path with a line break is refused, since it would end the Exec line, and no entry is left
    // behind.
    EXPECT_FALSE(RegWrite(name, QStringLiteral("/bad\npath")));
    EXPECT_FALSE(QFileInfo::exists(entry));
}

// Exec values are wrapped in double quotes. Inside them, a quote, dollar, backtick or backslash
// gets a backslash, and every backslash is then doubled again. So /a"b gives "/a\\"b", and one
// backslash gives four. A percent sign is doubled.
TEST(DesktopExecQuote, QuotesReservedCharacters)
{
    struct Case
    {
        const char *program;
        const char *exec;
    };
    const Case cases[] = {
        {"/usr/bin/quorvane", R"("/usr/bin/quorvane")"},
        {"/opt/PSP Quorvane/quorvane", R"("/opt/PSP Quorvane/quorvane")"},
        {R"(/a"b)", R"("/a\\"b")"},
        {"/$HOME/`x`", R"("/\\$HOME/\\`x\\`")"},
        {R"(/back\slash)", R"("/back\\\\slash")"},
        {"/100%/q", R"("/100%%/q")"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DesktopExecQuote(QString::fromUtf8(c.program)), QString::fromUtf8(c.exec)) << c.program;
}

} // namespace
