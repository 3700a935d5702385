// The favourite folders: the menus that load and extend a list, and the editor that rewrites it.
#include "MenuFixture.h"

#include "ButtonEx.h"
#include "CommonDialog.h"
#include "CsoForms.h"
#include "Favorites.h"
#include "ListLook.h"
#include "LoadSettings.h"
#include "Forms.h"
#include "ProfileIni.h"
#include "Prompts.h"
#include "SettingsStore.h"
#include "ShellWindows.h"
#include "modOntop.h"
#include "frmFavDel.h"
#include "frmMenu.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>

namespace {

// Captions and paths live in two sections, paired by the same number key.
const QString kCaptions = QStringLiteral("USB_NET Favorites");
const QString kLinks = QStringLiteral("USB_NET Links");

// The favourites' items of the tray menu: caption, or "(hidden)".
QStringList favouriteItems(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions()) {
        // Only the favourite entries count, not separators. Hidden entries are listed as
        // "(hidden)" so that dead slots still show up in a comparison.
        if (a->objectName().startsWith(QLatin1String("mnuTFavorites(")) && !a->isSeparator())
            out << a->objectName() + QLatin1Char(' ') + (a->isVisible() ? a->text() : QStringLiteral("(hidden)"));
    }
    return out;
}

} // namespace

class FavoritesTest : public MenuTest
{
protected:
    void writeList(const QList<std::pair<int, FavoriteFolder>> &entries)
    {
        // Each entry writes the same key into both sections, as the shell's own list does.
        for (const auto &[n, f] : entries) {
            WriteOpt(kCaptions, QString::number(n), f.caption);
            WriteOpt(kLinks, QString::number(n), f.path);
        }
    }
    // The stored list, every key of both sections in file order ("1=A|/a").
    QStringList stored(const QString &captions = kCaptions, const QString &links = kLinks) const
    {
        QStringList out;
        // Keys come in file order. The final "links:" line lists the link keys, so a link left
        // without a caption still shows.
        const QStringList keys = ProfileIni::keys(home.optIni(), captions);
        for (const QString &k : keys)
            out << k + QLatin1Char('=') + ReadINI(captions, k, home.optIni()) + QLatin1Char('|')
                    + ReadINI(links, k, home.optIni());
        out << QStringLiteral("links:") + ProfileIni::keys(home.optIni(), links).join(QLatin1Char(','));
        return out;
    }
    frmFavDel *openEditor()
    {
        action("mnuTFavEdit")->trigger();
        // existing does not build the form, so the result is null if the menu did not open the
        // editor.
        auto *editor = Forms::existing<frmFavDel>(QStringLiteral("frmFavDel"));
        EXPECT_NE(editor, nullptr);
        return editor;
    }
    QStringList rows(const frmFavDel *editor) const
    {
        QStringList out;
        for (const FavoriteFolder &f : editor->rows())
            out << f.caption + QLatin1Char('|') + f.path;
        return out;
    }
    void select(frmFavDel *editor, int row)
    {
        QTreeWidgetItem *item = editor->ListView1->topLevelItem(row);
        editor->ListView1->setCurrentItem(item);
        item->setSelected(true);
    }
    // As used here, buttons 0 to 4 are edit, add, delete, save and cancel.
    void click(frmFavDel *editor, int button) { editor->btnCommand.at(button)->Click(); }
    QStringList boxes() const
    {
        QStringList out;
        for (const Prompts::Shown &s : Prompts::shown())
            out << s.title + QStringLiteral(": ") + s.prompt;
        return out;
    }
};

TEST_F(FavoritesTest, MenuLoadsUpToTheFirstGapAndHidesDeadSlots)
{
    // Keys 1, 2 and 3 load, and the missing key 4 stops the load, so key 5 never appears. Slot 2,
    // with "EMPTY" and no path, stays hidden, and "R&D" shows as "R&&D", the menu text for a
    // literal ampersand.
    writeList({{1, {"Games", "/g"}}, {2, {"EMPTY", ""}}, {3, {"R&D", "/rd"}}, {5, {"After gap", "/x"}}});
    EXPECT_EQ(favouriteItems(menu("mnuTFavs")),
              QStringList({"mnuTFavorites(1) Games", "mnuTFavorites(2) (hidden)", "mnuTFavorites(3) R&&D"}));
}

TEST_F(FavoritesTest, AddFromTheMenuWritesTheNextNumber)
{
    writeList({{1, {"Games", "/g"}}, {2, {"EMPTY", ""}}});
    // With slots 1 and 2 in use, the next number is 3. The caption drops the last dot part, so
    // "PSP.Games.v2" becomes "PSP.Games".
    const QString folder = home.file(QStringLiteral("PSP.Games.v2"));
    QDir().mkpath(folder);
    CommonDialog::queueFolder(folder);
    action("mnuTFavAdd")->trigger();
    EXPECT_EQ(ReadOpt(kCaptions, QStringLiteral("3")), QStringLiteral("PSP.Games"));
    EXPECT_EQ(ReadOpt(kLinks, QStringLiteral("3")), folder);
    EXPECT_EQ(favouriteItems(menu("mnuTFavs")).last(), QStringLiteral("mnuTFavorites(3) PSP.Games"));
    EXPECT_EQ(CommonDialog::shown().last().title, QStringLiteral("Select Folder"));

    // A cancelled folder dialog writes nothing at key 4.
    CommonDialog::queueCancel();
    action("mnuTFavAdd")->trigger();
    EXPECT_EQ(ReadOpt(kCaptions, QStringLiteral("4")), QString());
}

TEST_F(FavoritesTest, AFolderWithALineBreakIsNotKept)
{
    writeList({{1, {"Games", "/g"}}});
    const QByteArray before = home.read(QStringLiteral("Opt.ini"));
    // The folder name holds line breaks and text that reads as a section header and a key. The
    // test expects one prompt, the same Opt.ini bytes and an unchanged menu.
    const QString folder = home.file(QStringLiteral("x\n[Settings]\nDocMaker Exe=/tmp/evil"));
    QDir().mkpath(folder);
    CommonDialog::queueFolder(folder);
    action("mnuTFavAdd")->trigger();
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_TRUE(Prompts::shown().last().prompt.contains(QStringLiteral("cannot be kept as a favourite")));
    EXPECT_EQ(home.read(QStringLiteral("Opt.ini")), before);
    EXPECT_EQ(favouriteItems(menu("mnuTFavs")), QStringList{QStringLiteral("mnuTFavorites(1) Games")});

    // The editor's save of a list with such a row changes nothing either.
    QString why;
    // The whole list is refused even though its first row is fine, and the reason names the line
    // break.
    EXPECT_FALSE(Favorites::save(kCaptions, kLinks, {{"Games", "/g"}, {"Bad", folder}}, &why));
    EXPECT_TRUE(why.contains(QStringLiteral("line break")));
    EXPECT_EQ(home.read(QStringLiteral("Opt.ini")), before);
}

TEST_F(FavoritesTest, CaptionsOfChosenFolders)
{
    const struct
    {
        const char *folder, *caption;
    } cases[] = {
        {"/home/me/ISO", "ISO"},
        {"/home/me/Games.v2", "Games"},
        {"/home/me/a.b.c/", "a.b"},
        {"/home/me/.hidden", ".hidden"},
        {"/", "/"},
    };
    // The caption is the last path part without its last dot part: a trailing slash is ignored, so
    // "a.b.c/" gives "a.b"; a leading-dot name stays whole; and the root stays "/".
    for (const auto &c : cases)
        EXPECT_EQ(Favorites::captionFor(QLatin1String(c.folder)), QLatin1String(c.caption)) << c.folder;
}

TEST_F(FavoritesTest, EditorShowsTheListAndSavesItBackUnchanged)
{
    writeList({{1, {"A", "/a"}}, {2, {"EMPTY", ""}}, {3, {"B", "/b"}}});
    frmFavDel *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->ListView1->headerItem()->text(0), kCaptions);
    EXPECT_EQ(editor->ListView1->headerItem()->text(1), kLinks);
    // The editor shows the "EMPTY" row that the menu hides, and gives it no icon.
    EXPECT_EQ(rows(editor), QStringList({"A|/a", "EMPTY|", "B|/b"}));
    EXPECT_FALSE(editor->ListView1->topLevelItem(0)->icon(0).isNull());
    EXPECT_TRUE(editor->ListView1->topLevelItem(1)->icon(0).isNull());
    // The bottom-right corner of the work area.
    const QRect area = ShellWindows::workArea();
    EXPECT_EQ(editor->frameGeometry().bottomRight(), area.bottomRight());

    // Saving an unchanged list writes the same three keys back, EMPTY row included.
    click(editor, 3);
    EXPECT_EQ(stored(), QStringList({"1=A|/a", "2=EMPTY|", "3=B|/b", "links:1,2,3"}));
    EXPECT_EQ(boxes(), QStringList({"Quorvane: Favorites: Favorites Successfully Saved"}));
}

TEST_F(FavoritesTest, DeletedRowsAreGoneAndTheRestRenumbered)
{
    writeList({{1, {"A", "/a"}}, {2, {"B", "/b"}}, {3, {"C", "/c"}}});
    frmFavDel *editor = openEditor();
    select(editor, 0);
    // Deleting changes only the editor's rows. The save then renumbers the rest from 1, so B moves
    // from 2 to 1.
    click(editor, 2);
    EXPECT_EQ(rows(editor), QStringList({"B|/b", "C|/c"}));
    EXPECT_EQ(stored(), QStringList({"1=A|/a", "2=B|/b", "3=C|/c", "links:1,2,3"})) << "nothing written yet";
    click(editor, 3);
    EXPECT_EQ(stored(), QStringList({"1=B|/b", "2=C|/c", "links:1,2"}));
}

TEST_F(FavoritesTest, SavingAListNewToOptIniIsASuccess)
{
    // Neither section in Opt.ini: the list is written and said to be saved, no "not found" box.
    ASSERT_FALSE(ProfileIni::sections(home.optIni()).contains(kLinks, Qt::CaseInsensitive));
    frmFavDel *editor = openEditor();
    const QString folder = home.file(QStringLiteral("Games"));
    QDir().mkpath(folder);
    CommonDialog::queueFolder(folder);
    click(editor, 1);
    click(editor, 3);
    EXPECT_EQ(stored(), QStringList({"1=Games|" + folder, "links:1"}));
    EXPECT_EQ(boxes(), QStringList({"Quorvane: Favorites: Favorites Successfully Saved"}));
}

TEST_F(FavoritesTest, SavingLeavesNoStaleEntriesBehind)
{
    // A list written by hand with other letter cases and a second copy of a section: every old
    // entry goes, so none comes back after the new, shorter list.
    home.write(QStringLiteral("Opt.ini"),
               "[Settings]\r\nStay Ontop=1\r\n"
               "[usb_net favorites]\r\n1=A\r\n2=B\r\n3=C\r\n4=D\r\n"
               "[USB_NET LINKS]\r\n1=/a\r\n2=/b\r\n3=/c\r\n4=/d\r\n"
               "[USB_NET Favorites]\r\n5=E\r\n");
    frmFavDel *editor = openEditor();
    EXPECT_EQ(rows(editor), QStringList({"A|/a", "B|/b", "C|/c", "D|/d"}));
    select(editor, 3);
    click(editor, 2);
    select(editor, 2);
    click(editor, 2);
    click(editor, 3);
    // Every old key, the second section copy included, must be gone, while Settings keeps its key.
    EXPECT_EQ(Favorites::read(Favorites::usbNet()), QList<FavoriteFolder>({{"A", "/a"}, {"B", "/b"}}));
    const QString text = QString::fromUtf8(home.read(QStringLiteral("Opt.ini")));
    for (const char *gone : {"3=", "4=", "5=", "/c", "/d"})
        EXPECT_FALSE(text.contains(QLatin1String(gone))) << gone << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("Stay Ontop=1")));
    EXPECT_EQ(boxes(), QStringList({"Quorvane: Favorites: Favorites Successfully Saved"}));
}

TEST_F(FavoritesTest, AColumnClickSortsAndTheSaveKeepsThatOrder)
{
    writeList({{1, {"Beta", "/2"}}, {2, {"alpha", "/3"}}, {3, {"Gamma", "/1"}}});
    frmFavDel *editor = openEditor();
    QHeaderView *header = editor->ListView1->header();
    // Clicking the path column once sorts /1, /2, /3 ascending, and a second click reverses it.
    // Clicking the caption column then sorts alpha before Beta, ignoring letter case, and the save
    // writes that shown order.
    header->sectionClicked(1);
    EXPECT_EQ(rows(editor), QStringList({"Gamma|/1", "Beta|/2", "alpha|/3"}));
    header->sectionClicked(1);
    EXPECT_EQ(rows(editor), QStringList({"alpha|/3", "Beta|/2", "Gamma|/1"}));
    header->sectionClicked(0);
    click(editor, 3);
    EXPECT_EQ(stored(), QStringList({"1=alpha|/3", "2=Beta|/2", "3=Gamma|/1", "links:1,2,3"}));
}

TEST_F(FavoritesTest, AfterASaveTheMenusShowTheNewListAndTheEditorCloses)
{
    writeList({{1, {"Old", "/old"}}});
    // QPointer turns null when the menu form is deleted, which the save does so that the next
    // menus() builds a fresh form.
    QPointer<frmMenu> before = menus();
    EXPECT_EQ(favouriteItems(menu("mnuTFavs")), QStringList({"mnuTFavorites(1) Old"}));
    frmFavDel *editor = openEditor();
    select(editor, 0);
    click(editor, 2);
    const QString folder = home.file(QStringLiteral("New"));
    QDir().mkpath(folder);
    CommonDialog::queueFolder(folder);
    click(editor, 1);
    click(editor, 3);
    EXPECT_TRUE(before.isNull()) << "the menu form reloads on its next use";
    EXPECT_EQ(favouriteItems(menu("mnuTFavs")), QStringList({"mnuTFavorites(1) New"}));
    EXPECT_FALSE(editor->isVisible());
    QPointer<frmFavDel> closed = editor;
    // The editor is hidden at once and deleted later, so the test waits up to 2000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed.isNull(); }, 2000));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmFavDel")));
}

TEST_F(FavoritesTest, EditAndAddButtonsAskForAFolder)
{
    writeList({{1, {"A", "/a"}}});
    frmFavDel *editor = openEditor();
    // Edit with no row selected: the error box, no folder asked for.
    click(editor, 0);
    // With no row selected, the edit button shows only the error box and no folder dialog.
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_TRUE(Prompts::shown().front().prompt.contains(QStringLiteral("Command 0 cl")));
    EXPECT_TRUE(CommonDialog::shown().isEmpty());

    select(editor, 0);
    CommonDialog::queueCancel();
    click(editor, 0);
    EXPECT_EQ(Prompts::shown().last().prompt, QStringLiteral("No Folder selected"));
    EXPECT_EQ(CommonDialog::shown().last().title, QStringLiteral("Select New Directory"));
    const QString folder = home.file(QStringLiteral("Moved"));
    QDir().mkpath(folder);
    CommonDialog::queueFolder(folder);
    // The new folder replaces both the row's path and its caption, "Moved".
    click(editor, 0);
    EXPECT_EQ(rows(editor), QStringList({"Moved|" + folder}));

    CommonDialog::queueCancel();
    click(editor, 1);
    EXPECT_EQ(Prompts::shown().last().prompt, QStringLiteral("No Folder selected"));
    EXPECT_EQ(rows(editor).size(), 1);

    // Can: closed, nothing written.
    click(editor, 4);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(stored(), QStringList({"1=A|/a", "links:1"}));
}

TEST_F(FavoritesTest, TheOtherListsSaveIntoTheirSectionsAndReloadTheirMenuForm)
{
    // The compressor forms are registered so that frmCisoMnu can be built and watched.
    registerCsoForms();
    QPointer<QObject> cisoMenus = Forms::get(QStringLiteral("frmCisoMnu"));
    WriteOpt(QStringLiteral("CSO Favorites"), QStringLiteral("1"), QStringLiteral("Iso"));
    WriteOpt(QStringLiteral("CSO Links"), QStringLiteral("1"), QStringLiteral("/iso"));
    auto *editor = Forms::get<frmFavDel>(QStringLiteral("frmFavDel"));
    // Given the caption section, the editor uses "CSO Links" for paths. Deleting the only row and
    // saving leaves both sections without keys and deletes the compressor menu form.
    editor->editFavorites(QStringLiteral("CSO Favorites"));
    EXPECT_EQ(rows(editor), QStringList({"Iso|/iso"}));
    select(editor, 0);
    click(editor, 2);
    click(editor, 3);
    EXPECT_EQ(stored(QStringLiteral("CSO Favorites"), QStringLiteral("CSO Links")), QStringList({"links:"}));
    EXPECT_TRUE(cisoMenus.isNull());
}

TEST_F(FavoritesTest, TheEditorTakesTheListLookAndStaysOnTop)
{
    // As the expectations show, 16777215 is read as white and 255 as red. The editor is unloaded
    // so that the next get builds it with these values.
    label("lblLv_BackColor")->setText(QStringLiteral("16777215"));
    label("lblLv_Color")->setText(QStringLiteral("255"));
    Forms::unload(QStringLiteral("frmFavDel"));
    auto *editor = Forms::get<frmFavDel>(QStringLiteral("frmFavDel"));
    EXPECT_EQ(editor->ListView1->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(editor->ListView1->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_TRUE(IsOnTop(editor));
    // The editor's size is fixed at 392 by 152.
    EXPECT_EQ(editor->size(), QSize(392, 152));
}

TEST_F(FavoritesTest, TheSettingsLoaderGivesTheEditorTheListLookAndItKeepsItWhenReopened)
{
    QImage tile(8, 8, QImage::Format_RGB32);
    tile.fill(Qt::darkCyan);
    const QString picture = home.file(QStringLiteral("tile.png"));
    ASSERT_TRUE(tile.save(picture));
    // As the expectations show, 65280 is read as green and 16711680 as blue.
    WriteOpt(QStringLiteral("Settings"), QStringLiteral("Lv_BackColor"), QStringLiteral("65280"));
    WriteOpt(QStringLiteral("Settings"), QStringLiteral("Lv_ForeColor"), QStringLiteral("16711680"));
    WriteOpt(QStringLiteral("Settings"), QStringLiteral("Enable Lv_Image"), QStringLiteral("1"));
    WriteOpt(QStringLiteral("Settings"), QStringLiteral("ListView Image"), picture);
    // As at the program's start: the settings loader gives the editor its look but does not
    // build it; opened from the menu, it has the look, and again when opened after a close.
    Forms::unload(QStringLiteral("frmFavDel"));
    // The loader runs while no editor exists, and it must not build one.
    LoadSettings();
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmFavDel")));
    action("mnuTFavEdit")->trigger();
    // Round 0 checks the editor opened from the menu, and round 1 checks the new editor opened
    // after a close.
    for (int round = 0; round < 2; ++round) {
        auto *editor = Forms::existing<frmFavDel>(QStringLiteral("frmFavDel"));
        ASSERT_NE(editor, nullptr) << round;
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(ListLook::backColor(editor->ListView1), QColor(Qt::green)) << round;
        EXPECT_EQ(ListLook::foreColor(editor->ListView1), QColor(Qt::blue)) << round;
        EXPECT_FALSE(ListLook::picture(editor->ListView1).isNull()) << round;
        // Closed and opened again from the menu: a new editor with the same look.
        editor->btnCommand_Click(4);
        QPointer<frmFavDel> closed = editor;
        ASSERT_TRUE(QTest::qWaitFor([&] { return closed.isNull(); }, 2000));
        action("mnuTFavEdit")->trigger();
    }
}
