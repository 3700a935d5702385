// The wizard's work without its window: argument lists, game IDs, folder names, how a tool is
// started, and the file steps on real files.
#include "AppError.h"
#include "PopstationSteps.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace PopstationSteps;

namespace {

// A home folder per test, from HomeTest, with helpers that make folders under it and read files
// back, so every file step runs on real files.
class Steps : public HomeTest
{
protected:
    // Gives the absolute path of `relative` under the home folder, made with its parents first, so
    // a test can write into it or name it as a target.
    QString dir(const QString &relative) const
    {
        const QString p = home.file(relative);
        QDir().mkpath(p);
        return p;
    }
    QByteArray read(const QString &path) const
    {
        QFile f(path);
        // A file that cannot be opened reads as "<missing>" rather than as empty bytes, so an
        // absent file never matches an expected content, even an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

} // namespace

TEST(PopstationArguments, EachFieldIsOneArgumentAsItStands)
{
    // Each field becomes exactly one list entry, blanks kept, with the number written in decimal.
    EXPECT_EQ(popstationArguments(QStringLiteral("GAME TITLE HERE"), QStringLiteral("SLUS12345"), 0, QStringLiteral("/g/a b.img")),
              (QStringList{"GAME TITLE HERE", "SLUS12345", "0", "/g/a b.img"}));
    // Quotes, a leading "-" and blanks cannot add or shift arguments.
    const QStringList tricky = popstationArguments(QStringLiteral("Crash \"2\" -x"), QStringLiteral("-o"), 9,
                                                   QStringLiteral("\" \"/tmp/x"));
    // The image path begins with a quote, so it is relative: with no start folder given it is put
    // under the current folder, while the title and ID stay as they stand even with quotes or a
    // leading "-".
    EXPECT_EQ(tricky, (QStringList{"Crash \"2\" -x", "-o", "9", QDir::currentPath() + QStringLiteral("/\" \"/tmp/x")}));
    EXPECT_EQ(docmakerArguments(QStringLiteral("SCUS94900"), QStringLiteral("/docs/my pages")),
              (QStringList{"SCUS94900", "/docs/my pages"}));
    // Only the arguments are quoted in the shown command line, not the program path, even though
    // that path has a blank.
    EXPECT_EQ(commandLine(QStringLiteral("/opt/pop station/popstation"), {QStringLiteral("Crash"), QStringLiteral("9")}),
              QStringLiteral("/opt/pop station/popstation \"Crash\" \"9\""));
}

// An image or page folder named like an option ("-x.img") reaches the tool as a whole path, taken
// from the folder the tool starts in, as the tool would have found it.
TEST(PopstationArguments, NamesReachTheToolsAsAbsolutePaths)
{
    // With "/pop" as the start folder, "-x.img" becomes "/pop/-x.img", so it can no longer be read
    // as an option; the title "-t" and ID "-o" are not paths and stay as given.
    EXPECT_EQ(popstationArguments(QStringLiteral("-t"), QStringLiteral("-o"), 9, QStringLiteral("-x.img"), QStringLiteral("/pop")),
              (QStringList{"-t", "-o", "9", "/pop/-x.img"}));
    // A trailing slash on the start folder still gives a single slash in "/pop/-pages".
    EXPECT_EQ(docmakerArguments(QStringLiteral("SCUS94900"), QStringLiteral("-pages"), QStringLiteral("/pop/")),
              (QStringList{"SCUS94900", "/pop/-pages"}));
    // Without a start folder the current folder is used, as for the image in the first test.
    EXPECT_EQ(docmakerArguments(QStringLiteral("SCUS94900"), QStringLiteral("-pages")),
              (QStringList{"SCUS94900", QDir::currentPath() + QStringLiteral("/-pages")}));
}

TEST(PopstationArguments, GameIdsLoseDotsUnderscoresAndDashes)
{
    // Both the dash and the dot go, giving "SLUS12345"; leading and inner underscores go too, as
    // the next line shows.
    EXPECT_EQ(cleanGameId(QStringLiteral("SLUS-123.45")), QStringLiteral("SLUS12345"));
    EXPECT_EQ(cleanGameId(QStringLiteral("_S.L-U_S")), QStringLiteral("SLUS"));
    // Blanks are not among the removed characters and stay.
    EXPECT_EQ(cleanGameId(QStringLiteral("SCES 100")), QStringLiteral("SCES 100"));
    // Counts the removed characters before a position: in "SLUS-123.45" only the dash (index 4)
    // lies before 5, giving 1; the dash and the dot (index 8) both lie before 11, giving 2.
    EXPECT_EQ(removedBefore(QStringLiteral("SLUS-123.45"), 5), 1);
    EXPECT_EQ(removedBefore(QStringLiteral("SLUS-123.45"), 11), 2);
    // Nothing removable before position 2 gives 0.
    EXPECT_EQ(removedBefore(QStringLiteral("SLUS"), 2), 0);
}

TEST_F(Steps, AWindowsProgramRunsThroughWineWhenThereIsWine)
{
    const QString native = TestTool::install(dir(QStringLiteral("tools")), QStringLiteral("popstation"));
    // Bytes starting with "MZ", with the length given so the embedded zero byte is kept, under an
    // .EXE name; the native tool beside it is a plain test tool.
    const QString exe = home.write(QStringLiteral("tools/POPSTATION.EXE"), QByteArray("MZ\x90\0rest", 8));
    const QStringList args{QStringLiteral("T"), QStringLiteral("ID")};

    // A native tool is started itself with the arguments unchanged, even when a wine path is
    // offered.
    const auto itself = launch(native, args, nullptr, QStringLiteral("/usr/bin/wine"));
    ASSERT_TRUE(itself);
    EXPECT_EQ(itself->program, native);
    EXPECT_EQ(itself->arguments, args);

    // The .EXE goes to the offered wine program, with its own path put in front of the tool's
    // arguments.
    const auto wine = launch(exe, args, nullptr, QStringLiteral("/usr/bin/wine"));
    ASSERT_TRUE(wine);
    EXPECT_EQ(wine->program, QStringLiteral("/usr/bin/wine"));
    EXPECT_EQ(wine->arguments, (QStringList{exe, "T", "ID"}));
    // A tool named like one of wine's options goes to wine by its whole path.
    home.write(QStringLiteral("tools/-pop.exe"), QByteArray("MZ\x90\0rest", 8));
    // The relative name below is resolved against the current folder, so the test moves there and
    // moves back before any assertion can end the test.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir(QStringLiteral("tools"))));
    const QString here = QDir::currentPath();
    const auto relative = launch(QStringLiteral("-pop.exe"), args, nullptr, QStringLiteral("/usr/bin/wine"));
    QDir::setCurrent(before);
    ASSERT_TRUE(relative);
    // Wine gets the whole path, here plus "/-pop.exe", so the name cannot be taken as one of
    // wine's options.
    EXPECT_EQ(relative->arguments, (QStringList{here + QStringLiteral("/-pop.exe"), "T", "ID"}));

    // No wine on PATH: nothing to start, and a message that says why.
    const QByteArray oldPath = qgetenv("PATH");
    // PATH points at an empty folder and no wine path is passed, so no wine can be found; PATH is
    // restored before the checks run.
    qputenv("PATH", dir(QStringLiteral("empty")).toLocal8Bit());
    QString problem;
    EXPECT_FALSE(launch(exe, args, &problem));
    qputenv("PATH", oldPath);
    EXPECT_TRUE(problem.contains(QLatin1String("POPSTATION.EXE is a Windows program"))) << qPrintable(problem);
    EXPECT_TRUE(problem.contains(QLatin1String("wine")));
}

TEST_F(Steps, CopyReplacesMoveRefusesAnExistingFileDeleteTakesReadOnlyFiles)
{
    const QString work = dir(QStringLiteral("pop"));
    const QString game = dir(QStringLiteral("pop/SLUS12345"));
    home.write(QStringLiteral("pop/KEYS.BIN"), "new keys");
    home.write(QStringLiteral("pop/SLUS12345/KEYS.BIN"), "old keys, longer than the new ones");
    // The longer old KEYS.BIN is replaced by exactly the new bytes, with nothing of its tail left,
    // and the source stays.
    copyFileOver(work + QStringLiteral("/KEYS.BIN"), game + QStringLiteral("/KEYS.BIN"));
    EXPECT_EQ(read(game + QStringLiteral("/KEYS.BIN")), QByteArray("new keys"));
    EXPECT_EQ(read(work + QStringLiteral("/KEYS.BIN")), QByteArray("new keys"));
    // errorNumberOf runs the step and gives the AppError number it raised: a missing source is
    // FileNotFound, a missing target folder is PathNotFound.
    EXPECT_EQ(errorNumberOf([&] { copyFileOver(work + QStringLiteral("/NONE"), game + QStringLiteral("/NONE")); }), AppError::FileNotFound);
    EXPECT_EQ(errorNumberOf([&] { copyFileOver(work + QStringLiteral("/KEYS.BIN"), work + QStringLiteral("/no/KEYS.BIN")); }),
              AppError::PathNotFound);

    home.write(QStringLiteral("pop/EBOOT.PBP"), "game one");
    // A move leaves nothing at the source.
    moveFileInto(work + QStringLiteral("/EBOOT.PBP"), game);
    EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("/EBOOT.PBP")));
    EXPECT_EQ(read(game + QStringLiteral("/EBOOT.PBP")), QByteArray("game one"));
    home.write(QStringLiteral("pop/EBOOT.PBP"), "game two");
    // A second EBOOT.PBP is refused while one is already in the game folder, and neither file
    // changes.
    EXPECT_EQ(errorNumberOf([&] { moveFileInto(work + QStringLiteral("/EBOOT.PBP"), game); }), AppError::FileAlreadyExists);
    EXPECT_EQ(read(work + QStringLiteral("/EBOOT.PBP")), QByteArray("game two"));
    EXPECT_EQ(read(game + QStringLiteral("/EBOOT.PBP")), QByteArray("game one"));
    EXPECT_EQ(errorNumberOf([&] { moveFileInto(work + QStringLiteral("/DOCUMENT.DAT"), game); }), AppError::FileNotFound);
    EXPECT_EQ(errorNumberOf([&] { moveFileInto(work + QStringLiteral("/EBOOT.PBP"), work + QStringLiteral("/NOPE")); }),
              AppError::PathNotFound);

    // Owner read only, no write; deleteFile still removes it.
    QFile::setPermissions(game + QStringLiteral("/EBOOT.PBP"), QFile::ReadOwner);
    deleteFile(game + QStringLiteral("/EBOOT.PBP"));
    EXPECT_FALSE(QFileInfo::exists(game + QStringLiteral("/EBOOT.PBP")));
    // Deleting what is already gone is FileNotFound.
    EXPECT_EQ(errorNumberOf([&] { deleteFile(game + QStringLiteral("/EBOOT.PBP")); }), AppError::FileNotFound);
}

TEST_F(Steps, DeletingTheGameFolderTouchesNothingOutsideIt)
{
    const QString work = dir(QStringLiteral("pop"));
    const QString outside = dir(QStringLiteral("keep"));
    home.write(QStringLiteral("keep/precious.txt"), "keep me");
    home.write(QStringLiteral("pop/KEYS.BIN"), "k");
    // A game folder with read-only items, a read-only subfolder and a link to a folder outside.
    home.write(QStringLiteral("pop/GAME/EBOOT.PBP"), "e");
    home.write(QStringLiteral("pop/GAME/sub/deep.txt"), "d");
    QFile::setPermissions(home.file(QStringLiteral("pop/GAME/EBOOT.PBP")), QFile::ReadOwner);
    // The subfolder keeps read and execute so it can be listed but not written into.
    QFile::setPermissions(home.file(QStringLiteral("pop/GAME/sub")), QFile::ReadOwner | QFile::ExeOwner);
    // A link inside the game folder to a folder outside it; the delete must remove the link and
    // leave the target's contents.
    ASSERT_TRUE(QFile::link(outside, home.file(QStringLiteral("pop/GAME/link"))));
    // Deletes work/GAME with all it holds; KEYS.BIN beside it must stay.
    deleteGameFolder(work, QStringLiteral("GAME"));
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("pop/GAME"))));
    EXPECT_EQ(read(home.file(QStringLiteral("keep/precious.txt"))), QByteArray("keep me"));
    EXPECT_TRUE(QFileInfo::exists(home.file(QStringLiteral("pop/KEYS.BIN"))));

    // A link in the game folder's place goes alone.
    ASSERT_TRUE(QFile::link(outside, home.file(QStringLiteral("pop/LINKED"))));
    deleteGameFolder(work, QStringLiteral("LINKED"));
    // Only the link in the game folder's place is gone; the folder it pointed to still holds its
    // file.
    EXPECT_FALSE(QFileInfo(home.file(QStringLiteral("pop/LINKED"))).isSymLink());
    EXPECT_EQ(read(home.file(QStringLiteral("keep/precious.txt"))), QByteArray("keep me"));

    // Names that are not one folder name, and a folder that is not there.
    for (const char *bad : {"", ".", "..", "../keep", "GAME/..", "/"})
        EXPECT_EQ(errorNumberOf([&] { deleteGameFolder(work, QLatin1String(bad)); }), AppError::InvalidCall) << bad;
    // An empty work folder is refused like a bad name; a missing game folder is PathNotFound.
    EXPECT_EQ(errorNumberOf([&] { deleteGameFolder(QString(), QStringLiteral("pop")); }), AppError::InvalidCall);
    EXPECT_EQ(errorNumberOf([&] { deleteGameFolder(work, QStringLiteral("GONE")); }), AppError::PathNotFound);
    // None of the refused calls removed the work folder or the outside folder.
    EXPECT_TRUE(QFileInfo::exists(work));
    EXPECT_TRUE(QFileInfo::exists(outside));
}

TEST_F(Steps, TheFinishedFolderIsCopiedWholeUnderItsUpperCaseName)
{
    home.write(QStringLiteral("pop/SLUS12345/EBOOT.PBP"), "eboot");
    home.write(QStringLiteral("pop/SLUS12345/KEYS.BIN"), "keys");
    home.write(QStringLiteral("pop/SLUS12345/extra/readme.txt"), "nested");
    home.write(QStringLiteral("psp/PSP/game/SLUS12345/EBOOT.PBP"), "older eboot, replaced");
    home.write(QStringLiteral("psp/PSP/game/SLUS12345/SAVE.DAT"), "kept");
    const QString picked = home.file(QStringLiteral("psp/PSP/game/slus12345"));
    // Only the last name is upper-cased, so the lower-case pick maps onto the existing upper-case
    // folder.
    EXPECT_EQ(withUpperCaseName(picked), home.file(QStringLiteral("psp/PSP/game/SLUS12345")));
    // A trailing slash is dropped and the blank in the last name stays.
    EXPECT_EQ(withUpperCaseName(QStringLiteral("/media/psp/game/my game/")), QStringLiteral("/media/psp/game/MY GAME"));
    EXPECT_EQ(withUpperCaseName(QStringLiteral("name")), QStringLiteral("NAME"));

    // Copies the finished folder onto the existing one: files of the same name are replaced,
    // nested folders are copied and files only in the target stay.
    copyFolderOver(home.file(QStringLiteral("pop/SLUS12345")), withUpperCaseName(picked));
    const QString target = home.file(QStringLiteral("psp/PSP/game/SLUS12345"));
    EXPECT_EQ(read(target + QStringLiteral("/EBOOT.PBP")), QByteArray("eboot"));
    EXPECT_EQ(read(target + QStringLiteral("/KEYS.BIN")), QByteArray("keys"));
    EXPECT_EQ(read(target + QStringLiteral("/extra/readme.txt")), QByteArray("nested"));
    // SAVE.DAT exists only in the target and is kept.
    EXPECT_EQ(read(target + QStringLiteral("/SAVE.DAT")), QByteArray("kept"));
    EXPECT_TRUE(QFileInfo(home.file(QStringLiteral("psp/PSP/game"))).isDir()) << "the folders above keep their case";

    // Into itself, or below itself: refused before anything is written.
    EXPECT_EQ(errorNumberOf([&] { copyFolderOver(home.file(QStringLiteral("pop/SLUS12345")), home.file(QStringLiteral("pop/SLUS12345"))); }),
              AppError::InvalidCall);
    // A target below the source is refused, and the check shows no folder was made for it first.
    EXPECT_EQ(errorNumberOf([&] { copyFolderOver(home.file(QStringLiteral("pop/SLUS12345")), home.file(QStringLiteral("pop/SLUS12345/new/X"))); }),
              AppError::InvalidCall);
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("pop/SLUS12345/new"))));
    // A missing source folder is PathNotFound.
    EXPECT_EQ(errorNumberOf([&] { copyFolderOver(home.file(QStringLiteral("pop/NONE")), target); }), AppError::PathNotFound);
}
