// The explorer's logic without widgets: roots, listing rules, history, item fields.
#include "ExplorerPane.h"
#include "ItemInfo.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

TEST(ExplorerPaths, RootsAreFoldersEndingInOneSlash)
{
    // normalisedRoot ends every folder in exactly one slash: "/media/games" gains one, and
    // "/media/games/" keeps the one it has.
    EXPECT_EQ(ExplorerPaths::normalisedRoot(QStringLiteral("/media/games"), false), QStringLiteral("/media/games/"));
    EXPECT_EQ(ExplorerPaths::normalisedRoot(QStringLiteral("/media/games/"), false), QStringLiteral("/media/games/"));
    // With true as the second argument, a doubled slash inside the path is also folded, so
    // "/media//games" becomes "/media/games/". The bare root "/" stays "/" rather than becoming
    // "//".
    EXPECT_EQ(ExplorerPaths::normalisedRoot(QStringLiteral("/media//games"), true), QStringLiteral("/media/games/"));
    EXPECT_EQ(ExplorerPaths::normalisedRoot(QStringLiteral("/"), true), QStringLiteral("/"));
    // Never chosen: the computer pane starts at home, the PSP pane has no PSP.
    EXPECT_EQ(ExplorerPaths::normalisedRoot(QString(), false), QDir::homePath() + QLatin1Char('/'));
    // An empty path splits by pane: false gives the home folder plus "/", while true gives an
    // empty string.
    EXPECT_EQ(ExplorerPaths::normalisedRoot(QString(), true), QString());
    // subFolder appends the name to a root that already ends in a slash, then closes the result
    // with a slash of its own.
    EXPECT_EQ(ExplorerPaths::subFolder(QStringLiteral("/a/"), QStringLiteral("ISO")), QStringLiteral("/a/ISO/"));
}

TEST_F(HomeTest, PaneListsFoldersThenFilesWithExtensions)
{
    // The folders include one whose name has a dot ("SAVES.OLD") and one hidden by a leading dot.
    // The files below include a pair that differ only in case ("GAME.ISO" and "game.iso").
    QDir d(home.path());
    for (const char *f : {"zeta", "Alpha", "SAVES.OLD", ".hidden_dir"})
        d.mkpath(QLatin1String(f));
    for (const char *f : {"README", "movie.mpeg4", "a.b", "GAME.ISO", ".hidden.txt", "game.iso"})
        home.write(QLatin1String(f), "x");
    bool readable = false;
    // readable reports whether the folder could be listed. The rows come back with folders first,
    // then files.
    const QList<PaneRow> rows = ListPaneFolder(home.path(), &readable);
    EXPECT_TRUE(readable);
    // Each row becomes "name|ext", and folders carry an empty ext. Both groups sort without regard
    // to case, so "xdg", a folder already in the fixture's home, falls between "SAVES.OLD" and
    // "zeta". The extension keeps its case as on disk ("ISO").
    QStringList shown;
    for (const PaneRow &r : rows)
        shown << r.name + QLatin1Char('|') + r.ext;
    // No README (no dot), no movie.mpeg4 (five after the dot), no hidden entries; the folder
    // SAVES.OLD once, as a folder; of two names alike but for case the first stays.
    EXPECT_EQ(shown, (QStringList{"Alpha|", "SAVES.OLD|", "xdg|", "zeta|", "a.b|b", "GAME.ISO|ISO"}));
    // The flag starts true, so reading false afterwards proves the call writes it for a folder
    // that does not exist.
    bool missing = true;
    EXPECT_TRUE(ListPaneFolder(home.file(QStringLiteral("nope")), &missing).isEmpty());
    EXPECT_FALSE(missing);
    // ListSubfolders gives only folder names, in the same order and with the hidden one left out.
    EXPECT_EQ(ListSubfolders(home.path()), (QStringList{"Alpha", "SAVES.OLD", "xdg", "zeta"}));
}

TEST(PaneHistory, TenLevelsDeepAndBackToTheRoot)
{
    PaneHistory h;
    h.reset(QStringLiteral("/r/"));
    // Each enter goes one folder deeper from "/r/", and each must succeed up to level 10.
    for (int i = 1; i <= 10; ++i)
        ASSERT_TRUE(h.enter(QStringLiteral("d%1").arg(i)));
    EXPECT_EQ(h.level, 10);
    const QString deepest = h.path;
    // The eleventh enter is refused and leaves the path as it was.
    EXPECT_FALSE(h.enter(QStringLiteral("d11")));
    EXPECT_EQ(h.path, deepest);
    // back drops the last folder, going from "/r/d1/…/d10/" to "/r/d1/…/d9/".
    EXPECT_EQ(h.back(), QStringLiteral("/r/d1/d2/d3/d4/d5/d6/d7/d8/d9/"));
    // pick jumps straight to a named subfolder of the given root and sets the level to 1.
    h.pick(QStringLiteral("/r/"), QStringLiteral("ISO"));
    EXPECT_EQ(h.level, 1);
    EXPECT_EQ(h.back(), QStringLiteral("/r/"));
    EXPECT_EQ(h.back(), QStringLiteral("/r/")); // at the root a step back lists the root again
    EXPECT_EQ(h.level, 0);
}

TEST(ItemInfo, NamesExtensionsAndKinds)
{
    // itemName cuts only the last extension, so "a.b.png" keeps "a.b". A name without a dot comes
    // back whole.
    EXPECT_EQ(ItemInfo::itemName(QStringLiteral("Game.iso")), QStringLiteral("Game"));
    EXPECT_EQ(ItemInfo::itemName(QStringLiteral("a.b.png")), QStringLiteral("a.b"));
    EXPECT_EQ(ItemInfo::itemName(QStringLiteral("Folder")), QStringLiteral("Folder"));
    // itemExt lower-cases the extension, and gives "Unknown" when the last path part has no dot.
    EXPECT_EQ(ItemInfo::itemExt(QStringLiteral("/x/Game.ISO")), QStringLiteral("iso"));
    EXPECT_EQ(ItemInfo::itemExt(QStringLiteral("/x/Folder")), QStringLiteral("Unknown"));
    EXPECT_TRUE(ItemInfo::isPicture(QStringLiteral("jpeg")));
    EXPECT_FALSE(ItemInfo::isPicture(QStringLiteral("txt")));
    EXPECT_TRUE(ItemInfo::isMedia(QStringLiteral("mp3"), false));
    EXPECT_FALSE(ItemInfo::isMedia(QStringLiteral("peg"), false));
    // "peg" counts as media only when the second argument is true.
    EXPECT_TRUE(ItemInfo::isMedia(QStringLiteral("peg"), true));
    EXPECT_TRUE(ItemInfo::isVideo(QStringLiteral("avi")));
    EXPECT_FALSE(ItemInfo::isVideo(QStringLiteral("wav")));
    // With the first flag false and the other two true, the mode is SmallPic. All three false give
    // None.
    EXPECT_EQ(ItemInfo::viewMode(false, true, true), ItemInfo::ViewMode::SmallPic);
    EXPECT_EQ(ItemInfo::viewMode(false, false, false), ItemInfo::ViewMode::None);
    const ItemInfo::Fields f{QStringLiteral("Game"), QStringLiteral("iso"), QStringLiteral("2.44 KB"),
                             QStringLiteral("1/2/26 3:04:05 PM"), QStringLiteral("Normal")};
    // infoText writes the labels in a fixed order, joins them with CRLF and leaves none after the
    // last. The picture size is written as width x height.
    EXPECT_EQ(ItemInfo::infoText(f, QStringLiteral("1.00 KB"), QSize(480, 272)),
              QStringLiteral("Name:   Game\r\nExt:         iso\r\nSize:       2.44 KB\r\nDate:     1/2/26 3:04:05 PM\r\n"
                             "Att:         Normal\r\nFol:        1.00 KB\r\nDim:       480x272"));
}
