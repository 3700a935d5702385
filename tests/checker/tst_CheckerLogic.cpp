// The Checker's logic without its window: settings, the checksum list, the install step.
#include "CheckerInstall.h"
#include "CheckerSettings.h"
#include "ChecksumManifest.h"
#include "ProfileIni.h"
#include "ReadOnlyFolder.h"
#include "RequiredFiles.h"
#include "TestSupport.h"
#include "ToolTestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QDateTime>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

using namespace Checker;

namespace {

QByteArray sha(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256);
}

// Builds one sha256sum-style manifest line: 64 lowercase hex digits, two blanks, the name and a
// newline. For example, line("one", "a.ocx") gives the hex of sha("one") followed by "  a.ocx\n".
// The manifest tests cut and change parts of this line to make bad input.
QByteArray line(const QByteArray &data, const QByteArray &name)
{
    return sha(data).toHex() + "  " + name + "\n";
}

} // namespace

// Pins the table from requiredFiles() in count and order, duplicates included. COMDLG32 appears
// twice, first as an .ocx and last as a .DLL.
TEST(RequiredFiles, EightRowsInListOrderWithTheDesignTexts)
{
    const auto &rows = requiredFiles();
    ASSERT_EQ(rows.size(), 8);
    QStringList names, files;
    for (const RequiredFile &r : rows) {
        names << r.name;
        files << r.fileName;
    }
    EXPECT_EQ(names, QStringList({"mscomct2", "COMDLG32", "MSCOMCTL", "MSDXM", "MSINET", "RICHTX32", "COMCTL32", "COMDLG32"}));
    EXPECT_EQ(files, QStringList({"mscomct2.ocx", "comdlg32.ocx", "MSCOMCTL.OCX", "msdxm.ocx", "msinet.ocx",
                                  "RICHTX32.OCX", "comctl32.ocx", "COMDLG32.DLL"}));
    // Row 1 keeps its blank before the line break; rows 3 and 7 share one text without it.
    EXPECT_TRUE(rows[0].description.contains(QStringLiteral("such as \r\nAnimation,")));
    EXPECT_EQ(rows[2].description, rows[6].description);
    EXPECT_TRUE(rows[2].description.contains(QStringLiteral("such as\r\nImageCombo,")));
    EXPECT_TRUE(rows[2].description.endsWith(QStringLiteral("ToolBar,\r\nTreeView controls.")));
    // Not every description spans lines. This row is a single line with no CRLF.
    EXPECT_EQ(rows[4].description, QStringLiteral("Microsoft Internet Transfer Control"));
}

// HomeTest gives each test its own home folder through home.file, write and read. ScopedToolEnv
// lets a test set environment variables such as WINEPREFIX, HOME and PATH.
class CheckerSettingsTest : public HomeTest
{
protected:
    ScopedToolEnv env;
};

TEST_F(CheckerSettingsTest, DefaultsFollowTheWinePrefix)
{
    // Pointing WINEPREFIX at a folder under the test home makes defaultSystemFolder derive from it
    // rather than from any real prefix.
    env.set("WINEPREFIX", home.file("prefix").toLocal8Bit());
    const QString windows = home.file("prefix/drive_c/windows");
    QDir().mkpath(windows + "/system32");
    // Only system32 exists at this point, so it is chosen. The result keeps a trailing slash.
    EXPECT_EQ(CheckerSettings::defaultSystemFolder(), windows + "/system32/");
    // A 64-bit prefix keeps its 32-bit system files in syswow64.
    QDir().mkpath(windows + "/syswow64");
    EXPECT_EQ(CheckerSettings::defaultSystemFolder(), windows + "/syswow64/");

    // No Opt.ini has been written in this test, so each loaded field shows its default.
    const CheckerSettings s = CheckerSettings::load();
    EXPECT_EQ(s.systemFolder, windows + "/syswow64/");
    EXPECT_EQ(s.registerCommand, "wine regsvr32");
    EXPECT_EQ(s.downloadUrl("msinet.ocx").toString(), "http://files.quorvane.org:6969/files/ocx-dll/msinet.ocx");
    EXPECT_EQ(s.infoUrl("msinet.ocx").toString(),
              "http://dllinfo.quorvane.org/support/new/support_dll.phtml?dllname=msinet.ocx");
    EXPECT_EQ(QFileInfo(s.manifestPath).fileName(), "checker.sha256");

    // An empty WINEPREFIX is treated like an unset one, and the default falls back to HOME/.wine.
    // The path is returned even though that folder was never created.
    env.set("WINEPREFIX", "");
    env.set("HOME", home.file("user").toLocal8Bit());
    EXPECT_EQ(CheckerSettings::defaultSystemFolder(), home.file("user/.wine/drive_c/windows/system32/"));
}

TEST_F(CheckerSettingsTest, OptIniOverridesAndBadValuesFallBack)
{
    // The section uses CRLF lines. The relative System Folder and Manifest are resolved against
    // the home. The Register Command quotes a program path that contains a blank.
    home.write("Opt.ini", "[Checker]\r\nSystem Folder=sys\r\nDownload Host=127.0.0.1\r\nDownload Port=8080\r\n"
                          "Info Host=127.0.0.1:99\r\nManifest=lists/ok.sha256\r\nRegister Command=\"/opt/my tools/reg\" /s\r\n");
    CheckerSettings s = CheckerSettings::load();
    EXPECT_EQ(s.systemFolder, home.file("sys") + "/");
    // The fully encoded form shows the blank percent-encoded in the path. In the query, & and =
    // are encoded too, so a file name cannot split off into another parameter. An Info Host value
    // with ":99" supplies the port as given.
    EXPECT_EQ(s.downloadUrl("a b.ocx").toString(QUrl::FullyEncoded), "http://127.0.0.1:8080/files/ocx-dll/a%20b.ocx");
    EXPECT_EQ(s.infoUrl("x&y=.dll").toString(QUrl::FullyEncoded),
              "http://127.0.0.1:99/support/new/support_dll.phtml?dllname=x%26y%3D.dll");
    EXPECT_EQ(s.manifestPath, home.file("lists/ok.sha256"));
    bool found = true;
    // The quoted program does not exist, so found is set false, but the split arguments are still
    // returned with the file path appended last.
    EXPECT_EQ(s.registerArguments("/w/sys/a.ocx", &found), QStringList({"/opt/my tools/reg", "/s", "/w/sys/a.ocx"}));
    EXPECT_FALSE(found);

    // A zero port, one above 65535 such as 70000, a non-number and a negative all make load fall
    // back to the default 6969.
    for (const char *port : {"0", "70000", "x", "-5"}) {
        home.write("Opt.ini", QByteArray("[Checker]\r\nDownload Port=") + port + "\r\n");
        EXPECT_EQ(CheckerSettings::load().downloadPort, 6969) << port;
    }
}

TEST_F(CheckerSettingsTest, RegisterProgramIsFoundOnThePath)
{
    // An executable named wine is installed into bin, and PATH lists that folder first so the
    // lookup finds it ahead of any system wine.
    const QString tool = TestTool::install(home.file("bin"), "wine");
    env.set("PATH", (home.file("bin") + ":/usr/bin:/bin").toLocal8Bit());
    CheckerSettings s;
    s.registerCommand = "wine regsvr32";
    bool found = false;
    // The first word of the command is replaced by its full path from PATH, and found becomes
    // true.
    EXPECT_EQ(s.registerArguments("/sys/a.ocx", &found), QStringList({tool, "regsvr32", "/sys/a.ocx"}));
    EXPECT_TRUE(found);
    // A file named like a switch ("-s.ocx" in a relative system folder) goes by its whole path.
    EXPECT_EQ(s.registerArguments("-s.ocx"), QStringList({tool, "regsvr32", QDir::currentPath() + "/-s.ocx"}));
    // A command of only blanks yields no arguments and sets found to false, so there is nothing to
    // run.
    s.registerCommand = "  ";
    EXPECT_TRUE(s.registerArguments("/sys/a.ocx", &found).isEmpty());
    EXPECT_FALSE(found);
}

TEST(ChecksumManifest, ParsesSha256sumLinesAndSkipsTheRest)
{
    // Each malformed line carries its own reason. Only a.ocx, B.OCX (written with the binary-mode
    // " *" marker) and same.ocx should survive.
    QByteArray text = "# comment\r\n\r\n" + line("one", "a.ocx") + line("two", "B.OCX").replace("  ", " *")
        + "zz" + line("three", "bad.ocx").mid(2)       // not hex
        + sha("four").toHex().left(60) + "  short.ocx\n" // too short a digest
        + sha("five").toHex() + "\tc.ocx\n"               // no blank after the digest
        + line("six", " spaced.ocx")                      // a name with blanks around it
        + line("x", "dup.ocx") + line("y", "DUP.ocx")     // listed twice, differently
        + line("z", "same.ocx") + line("z", "same.ocx");  // listed twice, the same
    const ChecksumManifest m = ChecksumManifest::parse(text);
    // There are three entries. Names compare without regard to case, so the conflicting
    // dup.ocx/DUP.ocx pair is dropped entirely, while the two identical same.ocx lines collapse
    // into one.
    EXPECT_EQ(m.count(), 3);
    EXPECT_EQ(m.digestOf("a.ocx"), sha("one"));
    // Lookup ignores letter case, so the upper-case name finds the lower-case entry.
    EXPECT_EQ(m.digestOf("A.OCX"), sha("one"));
    EXPECT_EQ(m.digestOf("b.ocx"), sha("two"));
    EXPECT_EQ(m.digestOf("same.ocx"), sha("z"));
    for (const char *absent : {"bad.ocx", "short.ocx", "c.ocx", "spaced.ocx", " spaced.ocx", "dup.ocx", "x.ocx"})
        EXPECT_FALSE(m.digestOf(absent)) << absent;
}

TEST(ChecksumManifest, MissingFileIsAnEmptyList)
{
    bool ok = true;
    // A missing manifest file yields an empty list, with ok set false to tell the caller it was
    // not read.
    EXPECT_EQ(ChecksumManifest::load("/nonexistent/checker.sha256", &ok).count(), 0);
    EXPECT_FALSE(ok);
}

class InstallTest : public HomeTest
{
protected:
    // Each test starts with an empty sys folder. The download sits beside the target under the
    // target's name plus ".dat".
    void SetUp() override
    {
        QDir().mkpath(home.file("sys"));
        target = home.file("sys/msinet.ocx");
        dat = target + ".dat";
    }
    QString target, dat;
};

TEST_F(InstallTest, VerifiedCopyReplacesTheTargetInOneStep)
{
    home.write("sys/msinet.ocx", "old");
    home.write("sys/msinet.ocx.dat", "new contents");
    // The download is made owner-only, so the ReadOther check after installing shows the installed
    // file is readable by others whatever the download's permissions were.
    QFile::setPermissions(dat, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The manifest names the file in upper case and still matches msinet.ocx.
    const auto m = ChecksumManifest::parse(line("new contents", "MSINET.OCX"));
    const InstallResult r = InstallVerified(dat, target, m);
    EXPECT_EQ(r.outcome, InstallResult::Installed);
    EXPECT_EQ(home.read("sys/msinet.ocx"), "new contents");
    EXPECT_FALSE(QFile::exists(dat));
    EXPECT_TRUE(QFile::permissions(target) & QFileDevice::ReadOther);
    // Only the target remains, with no .dat and no hidden temporary file left behind.
    EXPECT_EQ(QDir(home.file("sys")).entryList(QDir::Files | QDir::Hidden), QStringList({"msinet.ocx"}));
}

TEST_F(InstallTest, UnverifiedCopiesAreNeverInstalled)
{
    const struct
    {
        QByteArray manifest;
        InstallResult::Outcome outcome;
    } cases[] = {
        {line("something else", "msinet.ocx"), InstallResult::ChecksumMismatch},
        {line("new", "other.ocx"), InstallResult::NotListed},
        {"", InstallResult::NotListed},
    };
    // The old target and the new download are rewritten for every case, because a failed check
    // deletes the .dat.
    for (const auto &c : cases) {
        home.write("sys/msinet.ocx", "old");
        home.write("sys/msinet.ocx.dat", "new");
        // A wrong digest, an unlisted name and an empty manifest all leave the old target
        // untouched.
        const InstallResult r = InstallVerified(dat, target, ChecksumManifest::parse(c.manifest));
        EXPECT_EQ(r.outcome, c.outcome) << c.manifest.constData();
        EXPECT_EQ(home.read("sys/msinet.ocx"), "old");
        EXPECT_FALSE(QFile::exists(dat)) << "an unverified download is not kept";
    }
    // After the loop the .dat is gone, so even a matching manifest reports NotDownloaded.
    EXPECT_EQ(InstallVerified(dat, target, ChecksumManifest::parse(line("new", "msinet.ocx"))).outcome,
              InstallResult::NotDownloaded);
}

TEST_F(InstallTest, AccessErrorKeepsTheVerifiedCopyAndSaysSo)
{
    home.write("sys/msinet.ocx", "old");
    home.write("sys/msinet.ocx.dat", "new");
    // r is declared outside the block so it outlives ro. The checks below run after ro has been
    // destroyed.
    InstallResult r;
    {
        ReadOnlyFolder ro(home.file("sys"));
        if (!ro.ok())
            GTEST_SKIP() << "cannot make a read-only folder here";
        r = InstallVerified(dat, target, ChecksumManifest::parse(line("new", "msinet.ocx")));
    }
    // A verified copy that cannot be moved into place reports AccessDenied with a non-empty
    // detail. Unlike the unverified cases, it keeps the .dat.
    EXPECT_EQ(r.outcome, InstallResult::AccessDenied);
    EXPECT_FALSE(r.detail.isEmpty());
    EXPECT_EQ(home.read("sys/msinet.ocx"), "old");
    EXPECT_EQ(home.read("sys/msinet.ocx.dat"), "new");
}

TEST_F(InstallTest, PresenceIsAFileNotAFolder)
{
    // A missing target is absent, and a folder created at the same path still does not count as
    // the file.
    EXPECT_FALSE(CheckFileExists(target));
    QDir().mkpath(target);
    EXPECT_FALSE(CheckFileExists(target));
    home.write("sys/comctl32.ocx", "");
    EXPECT_TRUE(CheckFileExists(home.file("sys/comctl32.ocx")));
}

TEST_F(InstallTest, FilesAreFoundWhateverTheirLetterCase)
{
    // The sys folder holds comdlg32.ocx and COMDLG32.OCX side by side, plus a folder named
    // MSINET.OCX, to exercise each rule for choosing a match.
    const QString sys = home.file("sys");
    home.write("sys/mscomctl.ocx", "");
    home.write("sys/RichTx32.Ocx", "");
    home.write("sys/comdlg32.ocx", "");
    home.write("sys/COMDLG32.OCX", "");
    QDir().mkpath(home.file("sys/MSINET.OCX"));
    const struct
    {
        const char *asked;
        const char *found; // "" for none
    } cases[] = {
        {"MSCOMCTL.OCX", "mscomctl.ocx"},
        {"RICHTX32.OCX", "RichTx32.Ocx"},
        {"comdlg32.ocx", "comdlg32.ocx"}, // the exact name first
        {"COMDLG32.OCX", "COMDLG32.OCX"},
        {"ComDlg32.ocx", "COMDLG32.OCX"}, // else the first in name order
        {"COMDLG32.DLL", ""},
        {"msinet.ocx", ""}, // a folder is not the file
    };
    // The expected result is the sys path plus the found name, or an empty string when the case
    // lists "".
    for (const auto &c : cases)
        EXPECT_EQ(FindFile(sys, c.asked), *c.found ? sys + "/" + c.found : QString()) << c.asked;
    // A folder that does not exist gives an empty string.
    EXPECT_EQ(FindFile(home.file("gone"), "msinet.ocx"), QString());
}

// The start-up benchmark (bench/startup_checker.sh) reads "checker-started <microseconds since the
// epoch>", as the main program's reports
// once the first page is painted, and needs the program to end by itself with "quit".
TEST_F(CheckerSettingsTest, TheStartupProbeSaysWhenTheFirstPageIsPaintedInMicroseconds)
{
    // The System Folder is written to Opt.ini and created, so the Checker starts against the test
    // home's files.
    ProfileIni::write(home.optIni(), QStringLiteral("Checker"), QStringLiteral("System Folder"), home.file(QStringLiteral("sys")));
    QDir().mkpath(home.file(QStringLiteral("sys")));
    QProcessEnvironment vars = QProcessEnvironment::systemEnvironment();
    vars.insert(QStringLiteral("QUORVANE_HOME"), home.path());
    vars.insert(QStringLiteral("QUORVANE_STARTUP_PROBE"), QStringLiteral("quit"));
    // The offscreen platform lets the Checker paint its first page without a display.
    vars.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess checker;
    checker.setProcessEnvironment(vars);
    // The bounds are in microseconds from a millisecond clock. The lower bound rounds down, and
    // the upper bound adds one millisecond so that truncating the current millisecond cannot push
    // a valid stamp outside.
    const qint64 before = QDateTime::currentMSecsSinceEpoch() * 1000;
    checker.start(QStringLiteral(QUORVANE_CHECKER), {});
    // The test waits up to 60 seconds for the Checker to end by itself.
    ASSERT_TRUE(checker.waitForFinished(60000)) << "the Checker did not end";
    const qint64 after = (QDateTime::currentMSecsSinceEpoch() + 1) * 1000;
    const QString err = QString::fromLocal8Bit(checker.readAllStandardError());
    EXPECT_EQ(checker.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(checker.exitCode(), 0) << err.toStdString();
    // MultilineOption lets ^ and $ match any single line of stderr, so other output around the
    // report does not stop the match.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^checker-started (\\d+)$"), QRegularExpression::MultilineOption).match(err);
    ASSERT_TRUE(m.hasMatch()) << err.toStdString();
    const qint64 at = m.captured(1).toLongLong();
    // The reported stamp must fall between the moment before start and the moment after exit.
    EXPECT_GE(at, before);
    EXPECT_LE(at, after);
}
