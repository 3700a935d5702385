// The explorer's menus: view modes, favourites, Browse, New Folder, ReName, Open, Refresh, Exit.
#include "ExplorerTestSupport.h"

#include "CommonDialog.h"
#include "FileHelpers.h"
#include "Forms.h"
#include "Prompts.h"
#include "RealMessageBox.h"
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
#include <QMessageBox>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

using ExplorerMenus = ExplorerTest;

TEST_F(ExplorerMenus, ViewModesAreOneAtATimeAndRemembered)
{
    frmGameAppMnu *m = menus();
    m->mnuSmallPic->trigger();
    // Each view mode is a checkable menu item. Checking Info unchecks Small Pic, and both are
    // stored under Settings as "True" or "False".
    EXPECT_TRUE(m->mnuSmallPic->isChecked());
    m->mnuInfo->trigger();
    EXPECT_TRUE(m->mnuInfo->isChecked());
    EXPECT_FALSE(m->mnuSmallPic->isChecked());
    EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("Info")), QStringLiteral("True"));
    EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("Small Pic")), QStringLiteral("False"));
    // Triggering the checked mode again unchecks it, leaving no mode, and stores "False".
    m->mnuInfo->trigger(); // the checked one again: none
    EXPECT_EQ(m->viewMode(), ItemInfo::ViewMode::None);
    EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("Info")), QStringLiteral("False"));
    // Media Controls is a separate toggle with its own setting.
    m->mnuMediaCntrls->trigger();
    EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("Media Controls")), QStringLiteral("True"));
}

TEST_F(ExplorerMenus, FavouritesLoadAddAndOpen)
{
    // Favourites are numbered: the text is under Favorites and the target under Links with the
    // same number. The entry "EMPTY" is kept but hidden, as checked below.
    WriteOpt(QStringLiteral("Favorites"), QStringLiteral("1"), QStringLiteral("A"));
    WriteOpt(QStringLiteral("Links"), QStringLiteral("1"), comp + QStringLiteral("Games"));
    WriteOpt(QStringLiteral("Favorites"), QStringLiteral("2"), QStringLiteral("EMPTY"));
    WriteOpt(QStringLiteral("Favorites"), QStringLiteral("3"), QStringLiteral("B"));
    frmGameApp *w = explorer();
    frmGameAppMnu *m = menus();
    ASSERT_NE(m->mnuFavorites(3), nullptr);
    EXPECT_FALSE(m->mnuFavorites(2)->isVisible());
    EXPECT_EQ(m->mnuFavorites(3)->text(), QStringLiteral("B"));
    // queueFolder supplies the answer for the next folder dialog.
    CommonDialog::queueFolder(psp + QStringLiteral("ISO"));
    m->mnuAddFav->trigger();
    // Add Favourite takes the next number, 4, and the folder's last name, "ISO", as its text.
    EXPECT_EQ(ReadOpt(QStringLiteral("Favorites"), QStringLiteral("4")), QStringLiteral("ISO"));
    EXPECT_EQ(m->mnuFavorites(4)->text(), QStringLiteral("ISO"));
    m->mnuFavorites(1)->trigger();
    // Opening favourite 1 sets the computer root to its link with a trailing slash. Browse Dir
    // stores the link as written, without one.
    EXPECT_EQ(w->CompPath(), comp + QStringLiteral("Games/"));
    EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("Browse Dir")), comp + QStringLiteral("Games"));
}

TEST_F(ExplorerMenus, BrowseSetsTheComputerRoot)
{
    frmGameApp *w = explorer();
    // Nothing is queued, so the dialog counts as cancelled and the prompt says so.
    menus()->mnuBrowse->trigger(); // cancelled
    EXPECT_EQ(lastPrompt(), QStringLiteral("No folder selected"));
    CommonDialog::queueFolder(psp + QStringLiteral("PSP"));
    menus()->mnuBrowse->trigger();
    // The chosen folder becomes the computer root, ending in a slash.
    EXPECT_EQ(w->CompPath(), psp + QStringLiteral("PSP/"));
}

TEST_F(ExplorerMenus, NewFolderMakesAnUpperCaseFolderAndRefusesBadNames)
{
    frmGameApp *w = explorer();
    frmGameAppMnu *m = menus();
    // Neither pane option is checked yet, so New Folder shows no prompt at all.
    m->mnuNewFolder->trigger(); // no pane used yet: nothing
    EXPECT_TRUE(Prompts::shown().isEmpty());
    w->Option1(0)->setChecked(true);
    Prompts::queueInput(QStringLiteral("games"));
    // The typed name is made in upper case, "GAMES", while the message repeats it as typed.
    m->mnuNewFolder->trigger();
    EXPECT_TRUE(QFileInfo(comp + QStringLiteral("GAMES")).isDir());
    EXPECT_EQ(lastPrompt(), QStringLiteral("Successfully Create games folder"));
    EXPECT_TRUE(names(w->ListView1).contains(QStringLiteral("GAMES")));
    Prompts::queueInput(QStringLiteral("Games"));
    // This name finds a folder already there and makes nothing. The Games folder seen at the end
    // is not made in this test, so it is already in the fixture's computer root.
    m->mnuNewFolder->trigger();
    EXPECT_EQ(lastPrompt(), QStringLiteral("Games Folder already Exist!"));
    // Dot, dot-dot and names with either slash are refused, and none of them makes a folder.
    for (const char *bad : {"..", ".", "a/b", "a\\b"}) {
        Prompts::queueInput(QLatin1String(bad));
        m->mnuNewFolder->trigger();
        EXPECT_TRUE(lastPrompt().contains(QStringLiteral("is not a valid name"))) << bad;
    }
    QStringList folders = QDir(comp).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    folders.sort();
    EXPECT_EQ(folders, (QStringList{"GAMES", "Games"}));

    // The PSP root now points at a folder that does not exist.
    setRoots(comp, home.file(QStringLiteral("gone")));
    w->Option1(1)->setChecked(true);
    Prompts::clearShown();
    m->mnuNewFolder->trigger();
    // For the PSP pane with no PSP, one seven-line help message is shown and no name is asked for.
    ASSERT_EQ(Prompts::shown().size(), 1); // the help, and no question for a name
    EXPECT_TRUE(lastPrompt().startsWith(QStringLiteral("Your PSP isn't plugged into the USB\r")));
    EXPECT_EQ(lastPrompt().count(QLatin1Char('\r')), 7);
}

TEST_F(ExplorerMenus, ReNameNeverReplacesAndShowsTheRealResult)
{
    // other.iso exists with content "o". GAME.ISO is not made here, so it is already in the
    // fixture's computer root.
    file(QStringLiteral("comp/other.iso"), "o");
    frmGameApp *w = explorer();
    w->comp_refresh();
    frmGameAppMnu *m = menus();
    select(w->ListView1, QStringLiteral("GAME.ISO"));
    Prompts::queueInput(QStringLiteral("other.iso"));
    m->mnuRename->trigger();
    // Renaming onto an existing name is refused, and the content check that follows proves the
    // other file was not replaced.
    EXPECT_TRUE(lastPrompt().startsWith(QStringLiteral("other.iso already exists.")));
    EXPECT_EQ(home.read(QStringLiteral("comp/other.iso")), QByteArray("o"));
    select(w->ListView1, QStringLiteral("GAME.ISO"));
    // A name that climbs out of the folder with "..\" is refused as invalid.
    Prompts::queueInput(QStringLiteral("..\\up.iso"));
    m->mnuRename->trigger();
    EXPECT_TRUE(lastPrompt().contains(QStringLiteral("is not a valid name")));
    select(w->ListView1, QStringLiteral("GAME.ISO"));
    Prompts::queueInput(QStringLiteral("Renamed.iso"));
    m->mnuRename->trigger();
    EXPECT_TRUE(QFileInfo::exists(comp + QStringLiteral("Renamed.iso")));
    EXPECT_FALSE(QFileInfo::exists(comp + QStringLiteral("GAME.ISO")));
    EXPECT_TRUE(names(w->ListView1).contains(QStringLiteral("Renamed.iso")));
    // After a real rename the list is rebuilt from disk, and the renamed row is the current one.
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
    // URLs are captured in opened instead of being handed to another program.
    WebSearch::setUrlOpener([&](const QUrl &u) { opened << u; return true; });
    // Choosing ISO in the combo and running its click lists that PSP subfolder in ListView2.
    w->Combo1->setCurrentIndex(w->Combo1->findText(QStringLiteral("ISO")));
    w->Combo1_Click();
    // A computer text file and a PSP text file are selected together for Open.
    select(w->ListView1, QStringLiteral("plugin.txt"));
    w->ListView2->setCurrentItem(row(w->ListView2, QStringLiteral("notes.txt")));
    row(w->ListView2, QStringLiteral("notes.txt"))->setSelected(true);

    Prompts::queueAnswer(Prompts::No);
    // The first question answered No ends the command before anything is viewed or added.
    m->mnuOpen->trigger();
    EXPECT_TRUE(opened.isEmpty()); // No ends the command

    Prompts::queueAnswer(Prompts::Yes);
    // After Yes, the cancelled file dialog writes nothing, logs no error, and the PSP file is
    // still opened.
    m->mnuOpen->trigger(); // the dialog cancelled: nothing written, no error
    EXPECT_FALSE(errorShown(QStringLiteral("Explore Mnu"), QStringLiteral("mnuOpen_Click")));
    // Its own title, whatever the shared dialog's last user left in it.
    ASSERT_FALSE(CommonDialog::shown().isEmpty());
    EXPECT_EQ(CommonDialog::shown().last().title, QStringLiteral("Add contents"));
    EXPECT_FALSE(opened.isEmpty());

    const QString target = comp + QStringLiteral("game.txt");
    Prompts::queueAnswer(Prompts::Yes);
    CommonDialog::queueFileName(target);
    m->mnuOpen->trigger();
    // The selected file's text is added to the new list, followed by two CRLF pairs.
    EXPECT_EQ(home.read(QStringLiteral("comp/game.txt")), QByteArray("ms0:/seplugins/x.prx 1\r\n\r\n"));
    Prompts::queueAnswer(Prompts::Yes);
    CommonDialog::queueFileName(comp + QStringLiteral("plugin.txt"));
    // Choosing the source file itself as the list is refused and leaves it unchanged.
    m->mnuOpen->trigger();
    EXPECT_EQ(lastPrompt(), QStringLiteral("A file cannot be added to itself.\r\nPlease choose another list."));
    EXPECT_EQ(home.read(QStringLiteral("comp/plugin.txt")), QByteArray("ms0:/seplugins/x.prx 1"));
    ASSERT_FALSE(opened.isEmpty());
    EXPECT_EQ(opened.constLast(), QUrl::fromLocalFile(psp + QStringLiteral("ISO/notes.txt")));

    // A name on the stick is never an option to the program that opens it: it goes as a file URL.
    file(QStringLiteral("psp/ISO/--help.txt"), "x");
    // The ISO folder is listed again so the new file shows, and the computer selection is cleared
    // so only the PSP file is opened.
    w->Combo1_Click();
    w->ListView1->clearSelection();
    select(w->ListView2, QStringLiteral("--help.txt"));
    m->mnuOpen->trigger();
    // The name is passed as a file URL with the full path, never as a bare argument that could
    // start with "--".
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
    // Explore opens each root as a file URL, computer first, then PSP.
    EXPECT_EQ(opened, (QList<QUrl>{QUrl::fromLocalFile(comp), QUrl::fromLocalFile(psp)}));
    file(QStringLiteral("psp/NEW.ISO"), "n");
    select(w->ListView2, QStringLiteral("ISO"));
    // Refresh lists the PSP pane again, so a file added since then appears.
    m->mnuRefresh->trigger();
    EXPECT_TRUE(names(w->ListView2).contains(QStringLiteral("NEW.ISO")));
    // A PSP root set after the explorer loaded (nothing in the pane to select) shows on Refresh.
    folder(QStringLiteral("stick2/PSP"));
    // The PSP root changes in the settings after load. With the pane cleared, Refresh reads the
    // new root and lists only its PSP folder.
    WriteOpt(QStringLiteral("Settings"), QStringLiteral("Xpsp"), home.file(QStringLiteral("stick2")));
    w->ListView2->clear();
    m->mnuRefresh->trigger();
    EXPECT_EQ(names(w->ListView2), QStringList{"PSP"});
    w->show();
    m->mnuExit->trigger();
    // Exit hides the explorer.
    EXPECT_FALSE(w->isVisible());
    m->mnuAbout->trigger();
    EXPECT_EQ(lastPrompt(), QStringLiteral("Quorvane: Explore v3.0"));
}

namespace {

// A right click on the row `name`, as the user gives it: the row becomes current and the list
// menu is prepared and popped up (then closed again).
void rightClick(QTreeWidget *list, const QString &name)
{
    // Takes the first top-level row whose first column matches. The ASSERT returns from this
    // helper only, so the calling test carries on.
    QTreeWidgetItem *r = nullptr;
    for (int i = 0; i < list->topLevelItemCount() && !r; ++i)
        if (list->topLevelItem(i)->text(0) == name)
            r = list->topLevelItem(i);
    ASSERT_NE(r, nullptr) << name.toStdString();
    // The row is scrolled into view so its rectangle lies in the viewport. The left click makes it
    // current before the right click opens the menu.
    list->scrollToItem(r);
    const QPoint at = list->visualItemRect(r).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, at);
    // If the menu popped up, it is hidden again so it does not stay over later steps.
    if (QMenu *menu = frmGameAppMnu::get()->mnuList1; menu->isVisible())
        menu->hide();
}

} // namespace

TEST_F(ExplorerMenus, ViewAddIsOfferedForTextFilesOnlyAndItsBoxFitsTheScreen)
{
    // A text file, then an MP3: the entry that adds a file's text to a list goes with the text
    // file, and the MP3's bytes are never shown nor added.
    sized(QStringLiteral("comp/track.mp3"), 1024 * 1024);
    // A 1 MiB MP3 and a one-line text file sit side by side in the computer folder.
    file(QStringLiteral("comp/plugin.txt"), "ms0:/seplugins/x.prx 1");
    frmGameApp *w = explorer();
    w->comp_refresh();
    w->show();
    frmGameAppMnu *m = menus();
    rightClick(w->ListView1, QStringLiteral("plugin.txt"));
    EXPECT_TRUE(m->mnuOpen->isVisible());
    // On a text file's row the entry is shown as "View - Add".
    EXPECT_EQ(m->mnuOpen->text(), QStringLiteral("View - Add"));
    rightClick(w->ListView1, QStringLiteral("track.mp3"));
    // On the MP3's row the entry is hidden.
    EXPECT_FALSE(m->mnuOpen->isVisible());
    Prompts::clearShown();
    m->mnuOpen_Click();
    // Even called directly on the MP3, it shows nothing.
    EXPECT_TRUE(Prompts::shown().isEmpty()) << lastPrompt().toStdString();

    // A text file far longer than the screen: the real box shows its start, says it is cut and
    // keeps its buttons on the screen.
    QStringList lines;
    // 40000 lines are far more than any screen can show.
    for (int i = 0; i < 40000; ++i)
        lines << QStringLiteral("ms0:/seplugins/plugin%1.prx 1").arg(i);
    file(QStringLiteral("comp/long.txt"), lines.join(QStringLiteral("\r\n")).toUtf8());
    w->comp_refresh();
    rightClick(w->ListView1, QStringLiteral("long.txt"));
    ASSERT_TRUE(m->mnuOpen->isVisible());
    // answer runs the trigger and replies No to the real message box. It returns the box's text
    // and frame, and saves a picture under the given name.
    const RealMessageBox::Seen seen = RealMessageBox::answer([&] { m->mnuOpen->trigger(); }, QMessageBox::No,
                                                             QStringLiteral("explorer-view-add-long.png"));
    const QString &shown = seen.text;
    const QRect &frame = seen.frame;
    // The box begins with its title, a blank line and the file's first line. The file's CRLF line
    // ends appear as single newlines.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Add contents\n\nms0:/seplugins/plugin0.prx 1\n")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("[The text is cut here: the rest does not fit on the screen.]")));
    // The framed box, buttons included, must lie inside the screen's available area.
    EXPECT_TRUE(w->screen()->availableGeometry().contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
}

TEST_F(ExplorerMenus, AddContentsToAListTooLargeToReadKeepsTheList)
{
    file(QStringLiteral("comp/plugin.txt"), "ms0:/seplugins/x.prx 1");
    // A list just over the size read whole: its start, then a hole the file system keeps sparse.
    const QString list = file(QStringLiteral("comp/huge.txt"), "ms0:/seplugins/kept.prx 1\r\n");
    {
        // Growing the file fills it with zero bytes up to one byte past FileTextLimit. The braces
        // close it before the explorer reads it.
        QFile f(list);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(FileTextLimit + 1));
    }
    frmGameApp *w = explorer();
    w->comp_refresh();
    select(w->ListView1, QStringLiteral("plugin.txt"));
    Prompts::queueAnswer(Prompts::Yes);
    CommonDialog::queueFileName(list);
    // Yes, with the huge file chosen as the list, asks to add plugin.txt to it.
    menus()->mnuOpen->trigger();
    EXPECT_TRUE(lastPrompt().contains(QStringLiteral("is too large to add to"))) << lastPrompt().toStdString();
    EXPECT_TRUE(lastPrompt().contains(QStringLiteral("The list was not changed.")));
    // The list keeps its size, so nothing was appended.
    EXPECT_EQ(QFileInfo(list).size(), FileTextLimit + 1);
    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Its first 26 bytes are still the line written before, up to and including the "\r".
    EXPECT_EQ(f.read(26), QByteArray("ms0:/seplugins/kept.prx 1\r"));
}
