// The explorer's menus: view modes, favourites, Browse, New Folder, ReName, Open, Refresh, Exit.
#include "ExplorerTestSupport.h"

#include "CommonDialog.h"
#include "Forms.h"
#include "Prompts.h"
#include "SettingsStore.h"
#include "WebSearch.h"
#include "frmGameApp.h"
#include "frmGameAppMnu.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QRadioButton>
#include <QTreeWidget>
#include <QUrl>

using ExplorerMenus = ExplorerTest;

TEST_F(ExplorerMenus, ViewModesAreOneAtATimeAndRemembered)
{
    frmGameAppMnu *m = menus();
    m->mnuSmallPic->trigger();
    EXPECT_TRUE(m->mnuSmallPic->isChecked());
    m->mnuInfo->trigger();
    EXPECT_TRUE(m->mnuInfo->isChecked());
    EXPECT_FALSE(m->mnuSmallPic->isChecked());
    EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("Info")), QStringLiteral("True"));
    EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("Small Pic")), QStringLiteral("False"));
    m->mnuInfo->trigger(); // the checked one again: none
    EXPECT_EQ(m->viewMode(), ItemInfo::ViewMode::None);
    EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("Info")), QStringLiteral("False"));
    m->mnuMediaCntrls->trigger();
    EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("Media Controls")), QStringLiteral("True"));
}

TEST_F(ExplorerMenus, FavouritesLoadAddAndOpen)
{
    WriteOpt(QStringLiteral("Favorites"), QStringLiteral("1"), QStringLiteral("A"));
    WriteOpt(QStringLiteral("Links"), QStringLiteral("1"), comp + QStringLiteral("Games"));
    WriteOpt(QStringLiteral("Favorites"), QStringLiteral("2"), QStringLiteral("EMPTY"));
    WriteOpt(QStringLiteral("Favorites"), QStringLiteral("3"), QStringLiteral("B"));
    frmGameApp *w = explorer();
    frmGameAppMnu *m = menus();
    ASSERT_NE(m->mnuFavorites(3), nullptr);
    EXPECT_FALSE(m->mnuFavorites(2)->isVisible());
    EXPECT_EQ(m->mnuFavorites(3)->text(), QStringLiteral("B"));
    CommonDialog::queueFolder(psp + QStringLiteral("ISO"));
    m->mnuAddFav->trigger();
    EXPECT_EQ(ReadOpt(QStringLiteral("Favorites"), QStringLiteral("4")), QStringLiteral("ISO"));
    EXPECT_EQ(m->mnuFavorites(4)->text(), QStringLiteral("ISO"));
    m->mnuFavorites(1)->trigger();
    EXPECT_EQ(w->CompPath(), comp + QStringLiteral("Games/"));
    EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("Browse Dir")), comp + QStringLiteral("Games"));
}

TEST_F(ExplorerMenus, BrowseSetsTheComputerRoot)
{
    frmGameApp *w = explorer();
    menus()->mnuBrowse->trigger(); // cancelled
    EXPECT_EQ(lastPrompt(), QStringLiteral("No folder selected"));
    CommonDialog::queueFolder(psp + QStringLiteral("PSP"));
    menus()->mnuBrowse->trigger();
    EXPECT_EQ(w->CompPath(), psp + QStringLiteral("PSP/"));
}

TEST_F(ExplorerMenus, NewFolderMakesAnUpperCaseFolderAndRefusesBadNames)
{
    frmGameApp *w = explorer();
    frmGameAppMnu *m = menus();
    m->mnuNewFolder->trigger(); // no pane used yet: nothing
    EXPECT_TRUE(Prompts::shown().isEmpty());
    w->Option1(0)->setChecked(true);
    Prompts::queueInput(QStringLiteral("games"));
    m->mnuNewFolder->trigger();
    EXPECT_TRUE(QFileInfo(comp + QStringLiteral("GAMES")).isDir());
    EXPECT_EQ(lastPrompt(), QStringLiteral("Successfully Create games folder"));
    EXPECT_TRUE(names(w->ListView1).contains(QStringLiteral("GAMES")));
    Prompts::queueInput(QStringLiteral("Games"));
    m->mnuNewFolder->trigger();
    EXPECT_EQ(lastPrompt(), QStringLiteral("Games Folder already Exist!"));
    for (const char *bad : {"..", ".", "a/b", "a\\b"}) {
        Prompts::queueInput(QLatin1String(bad));
        m->mnuNewFolder->trigger();
        EXPECT_TRUE(lastPrompt().contains(QStringLiteral("is not a valid name"))) << bad;
    }
    QStringList folders = QDir(comp).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    folders.sort();
    EXPECT_EQ(folders, (QStringList{"GAMES", "Games"}));

    setRoots(comp, home.file(QStringLiteral("gone")));
    w->Option1(1)->setChecked(true);
    Prompts::clearShown();
    m->mnuNewFolder->trigger();
    ASSERT_EQ(Prompts::shown().size(), 1); // the help, and no question for a name
    EXPECT_TRUE(lastPrompt().startsWith(QStringLiteral("Your PSP isn't plugged into the USB\r")));
    EXPECT_EQ(lastPrompt().count(QLatin1Char('\r')), 7);
}

TEST_F(ExplorerMenus, ReNameNeverReplacesAndShowsTheRealResult)
{
    file(QStringLiteral("comp/other.iso"), "o");
    frmGameApp *w = explorer();
    w->comp_refresh();
    frmGameAppMnu *m = menus();
    select(w->ListView1, QStringLiteral("GAME.ISO"));
    Prompts::queueInput(QStringLiteral("other.iso"));
    m->mnuRename->trigger();
    EXPECT_TRUE(lastPrompt().startsWith(QStringLiteral("other.iso already exists.")));
    EXPECT_EQ(home.read(QStringLiteral("comp/other.iso")), QByteArray("o"));
    select(w->ListView1, QStringLiteral("GAME.ISO"));
    Prompts::queueInput(QStringLiteral("..\\up.iso"));
    m->mnuRename->trigger();
    EXPECT_TRUE(lastPrompt().contains(QStringLiteral("is not a valid name")));
    select(w->ListView1, QStringLiteral("GAME.ISO"));
    Prompts::queueInput(QStringLiteral("Renamed.iso"));
    m->mnuRename->trigger();
    EXPECT_TRUE(QFileInfo::exists(comp + QStringLiteral("Renamed.iso")));
    EXPECT_FALSE(QFileInfo::exists(comp + QStringLiteral("GAME.ISO")));
    EXPECT_TRUE(names(w->ListView1).contains(QStringLiteral("Renamed.iso")));
    EXPECT_EQ(w->ListView1->currentItem()->text(0), QStringLiteral("Renamed.iso"));
}

TEST_F(ExplorerMenus, OpenAddsContentsOrViewsAPspTextFile)
{
    file(QStringLiteral("comp/plugin.txt"), "ms0:/seplugins/x.prx 1");
    file(QStringLiteral("psp/ISO/notes.txt"), "notes");
    frmGameApp *w = explorer();
    w->comp_refresh();
    frmGameAppMnu *m = menus();
    QList<QUrl> opened;
    WebSearch::setUrlOpener([&](const QUrl &u) { opened << u; return true; });
    w->Combo1->setCurrentIndex(w->Combo1->findText(QStringLiteral("ISO")));
    w->Combo1_Click();
    select(w->ListView1, QStringLiteral("plugin.txt"));
    w->ListView2->setCurrentItem(row(w->ListView2, QStringLiteral("notes.txt")));
    row(w->ListView2, QStringLiteral("notes.txt"))->setSelected(true);

    Prompts::queueAnswer(Prompts::No);
    m->mnuOpen->trigger();
    EXPECT_TRUE(opened.isEmpty()); // No ends the command

    Prompts::queueAnswer(Prompts::Yes);
    m->mnuOpen->trigger(); // the dialog cancelled: nothing written, no error
    EXPECT_FALSE(errorShown(QStringLiteral("Explore Mnu"), QStringLiteral("mnuOpen_Click")));
    EXPECT_FALSE(opened.isEmpty());

    const QString target = comp + QStringLiteral("game.txt");
    Prompts::queueAnswer(Prompts::Yes);
    CommonDialog::queueFileName(target);
    m->mnuOpen->trigger();
    EXPECT_EQ(home.read(QStringLiteral("comp/game.txt")), QByteArray("ms0:/seplugins/x.prx 1\r\n\r\n"));
    Prompts::queueAnswer(Prompts::Yes);
    CommonDialog::queueFileName(comp + QStringLiteral("plugin.txt"));
    m->mnuOpen->trigger();
    EXPECT_EQ(lastPrompt(), QStringLiteral("A file cannot be added to itself.\r\nPlease choose another list."));
    EXPECT_EQ(home.read(QStringLiteral("comp/plugin.txt")), QByteArray("ms0:/seplugins/x.prx 1"));
    ASSERT_FALSE(opened.isEmpty());
    EXPECT_EQ(opened.constLast(), QUrl::fromLocalFile(psp + QStringLiteral("ISO/notes.txt")));

    // A name on the stick is never an option to the program that opens it: it goes as a file URL.
    file(QStringLiteral("psp/ISO/--help.txt"), "x");
    w->Combo1_Click();
    w->ListView1->clearSelection();
    select(w->ListView2, QStringLiteral("--help.txt"));
    m->mnuOpen->trigger();
    EXPECT_EQ(opened.constLast().scheme(), QStringLiteral("file"));
    EXPECT_TRUE(opened.constLast().toString().startsWith(QStringLiteral("file:///")));
    EXPECT_EQ(opened.constLast().toLocalFile(), psp + QStringLiteral("ISO/--help.txt"));
}

TEST_F(ExplorerMenus, RefreshExploreAndExit)
{
    frmGameApp *w = explorer();
    frmGameAppMnu *m = menus();
    QList<QUrl> opened;
    WebSearch::setUrlOpener([&](const QUrl &u) { opened << u; return true; });
    m->mnuExComp->trigger();
    m->mnuExPSP->trigger();
    EXPECT_EQ(opened, (QList<QUrl>{QUrl::fromLocalFile(comp), QUrl::fromLocalFile(psp)}));
    file(QStringLiteral("psp/NEW.ISO"), "n");
    select(w->ListView2, QStringLiteral("ISO"));
    m->mnuRefresh->trigger();
    EXPECT_TRUE(names(w->ListView2).contains(QStringLiteral("NEW.ISO")));
    w->show();
    m->mnuExit->trigger();
    EXPECT_FALSE(w->isVisible());
    m->mnuAbout->trigger();
    EXPECT_EQ(lastPrompt(), QStringLiteral("Quorvane: Explore v3.0"));
}
