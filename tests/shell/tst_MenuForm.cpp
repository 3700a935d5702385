// The menu form: its menus as designed, the compressor entries and bitmaps, the file list's
// commands and the host-server commands.
#include "MenuFixture.h"

#include "AppPaths.h"
#include "CommonDialog.h"
#include "DirListBox.h"
#include "DriveListBox.h"
#include "Forms.h"
#include "Prompts.h"
#include "SettingsStore.h"
#include "TrayIcons.h"
#include "frmMain.h"
#include "frmMenu.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>

namespace {

// One line per item: name, caption, visible, and the submenu's items indented.
void describe(const QMenu *menu, QStringList &out, const QString &indent = QString())
{
    // Separators print "-" in place of a caption, and hidden items get " [hidden]", so visibility
    // is part of every compared line.
    for (const QAction *a : menu->actions()) {
        const QString caption = a->isSeparator() ? QStringLiteral("-") : a->text();
        out << indent + a->objectName() + QLatin1Char(' ') + caption + (a->isVisible() ? QString() : QStringLiteral(" [hidden]"));
        // Each submenu level adds ". " to the indent, so mnuTAbout under mnuTHelp prints as ".
        // mnuTAbout About".
        if (a->menu())
            describe(a->menu(), out, indent + QStringLiteral(". "));
    }
}

// tree() flattens a whole menu, submenus included, into one list in the order the menus hold their
// actions.
QStringList tree(const QMenu *menu)
{
    QStringList out;
    describe(menu, out);
    return out;
}

} // namespace

// Each expected list fixes names, captions, order and visibility at once, so moving, renaming or
// hiding one item fails the comparison. "Select && Execute" is Qt's escaped form of a literal
// ampersand in the caption.
TEST_F(MenuTest, MenusHoldEveryItemInDesignOrder)
{
    EXPECT_EQ(tree(menu("mnuTray")), QStringList({
        "mnuTHelp Help", ". mnuTAbout About", ". mnuTDevCuts Dev Cuts", ". mnuTDirections Directions [hidden]",
        ". mnuTHelp2 Help", ". mnuTLicense License", ". mnuTPopHelp POPstation [hidden]", "space8 -",
        "mnuTTools Tools", ". mnuTCiso Ciso...", ". mnuTCisoPlus Ciso Plus", ". space15 -", ". mnuTEject Eject PSP",
        ". mnuTOptions Options...", ". space14 -", ". mnuTPNGImager Guide+", ". mnuTPOPstation PopStation",
        ". mnuTDocMaker DocMaker",
        "traySearch Search", ". trayGameSearch Game Info - GameSpot", ". trayGameTorrent1 Game Torrent - MiniNova",
        ". trayGameTorrent2 Game Torrent - TorrentSpy", "space9 -",
        "mnuTView View [hidden]", "mnuTGRecords Game Records", "mnuTExplore PSP Explore", "mnuWeb IE Web", "space10 -",
        "mnuUsbNet USB / NET", ". mnuTUSBClose Close USBhostfs", ". mnuTNETClose Close NEThostfs", ". space11 -",
        ". mnuTUSBOpen Open USBhostfs", ". mnuTNETOpen Open NEThostfs", ". space16 -",
        ". mnuTUSBHostfs Select USBHostfs", "spaceT12 -",
        "mnuTFavs USB / NET Favorites", ". mnuTFavAdd Add Favorites", ". mnuTFavEdit Edit Favorites",
        ". mnuTFavorites(0) -", "space12 -",
        "mnuTToggleISO Toggle ISO", "mnuTSFExecute Select && Execute", "mnuTExecute Execute", "space13 -",
        "mnuTExit Exit"}));
    // The notification-area menu holds the two server submenus, each with only its Close item.
    EXPECT_EQ(tree(menu("mnuSystray")), QStringList({"mnuSystrayUSB USBHostfs", ". mnuTSystrayUSB Close USBHostfs",
                                                     "mnuSystrayNET NETHostfs", ". mnuTSystrayNET Close NETHostfs"}));
    EXPECT_EQ(tree(menu("mnuMain")), QStringList({
        "mnuMExecute Execute", "spaceM6 -", "mnuRefresh Refresh Drive", "spaceM1(0) -", "mnuUsbHostfs Open USBhostfs",
        "mnuNetHostfs Open NEThostfs", "spaceM2(0) -", "mnuUSBhost2 Close USBhostfs", "mnuNEThost2 Close NEThostfs",
        "spaceM3(0) -", "mnuMinimize Minimize", "spaceM5 -", "mnuMExit Exit"}));
    // mnuTest and the separator after it are expected hidden. Only Game Records and PSP Explore
    // show.
    EXPECT_EQ(tree(menu("mnuMView")), QStringList({"mnuTest Test [hidden]", "space4 - [hidden]",
                                                  "mnuMVGRecords Game Records", "mnuPSPExplore PSP Explore"}));
    EXPECT_EQ(tree(menu("mnuMTools")), QStringList({
        "mnuMCiso(0) Ciso...", "mnuMCiso(2) Ciso Plus", "space6 -", "mnuMEject Eject PSP", "mnuMOptions Options",
        "space7 -", "mnuPNGImager Guide+", "mnuMPOPstation POPstation", "mnuMPOPstationGUI DocMaker"}));
    // In the file list's menu only Copy to PSP is expected hidden.
    EXPECT_EQ(tree(menu("flstMenu")), QStringList({"flstCopy Copy to PSP [hidden]", "flstProperties Properties",
                                                  "flstRefresh Refresh List", "mnuRename ReName File", "spaceF1 -",
                                                  "mnuDeleteFile Delete"}));
    // The submenus the buttons and icons pop up on their own are found by name too.
    for (const char *name : {"mnuTHelp", "mnuTFavs", "mnuSystrayUSB", "mnuSystrayNET"})
        EXPECT_NE(menu(name), nullptr);
}

// enabled() reads the main Tools menu's entry and its tray twin for Ciso, then for Ciso Plus, so
// each pair must change together.
TEST_F(MenuTest, CompressorEntriesFollowTheirPrograms)
{
    auto enabled = [&] {
        return QList<bool>{action("mnuMCiso(0)")->isEnabled(), action("mnuTCiso")->isEnabled(),
                           action("mnuMCiso(2)")->isEnabled(), action("mnuTCisoPlus")->isEnabled()};
    };
    // Building the menu form runs Ciso_Load with no program set, and all four entries start
    // disabled.
    menus(); // its load runs Ciso_Load with nothing configured
    EXPECT_EQ(enabled(), QList<bool>({false, false, false, false}));

    // home.write creates the file and returns its path. Only the Ciso pair turns on, because
    // lblCisoPlus names a file that was never written.
    label("lblCiso")->setText(home.write(QStringLiteral("tools/ciso"), "x"));
    label("lblCisoPlus")->setText(home.file(QStringLiteral("tools/cisoplus"))); // missing
    menus()->Ciso_Load();
    EXPECT_EQ(enabled(), QList<bool>({true, true, false, false}));

    // A folder is no program.
    label("lblCiso")->setText(home.path());
    // A folder path exists but is not a file, and after Ciso_Load the Ciso entry is disabled
    // again.
    menus()->Ciso_Load();
    EXPECT_FALSE(action("mnuTCiso")->isEnabled());
}

TEST_F(MenuTest, TrayBitmapsFollowTheRecordsWindowAndTheIsoFolderOption)
{
    // The records window has to exist before Ciso_Load, since its being shown chooses the Game
    // Records bitmap.
    addWindow("frmRecords");
    const QMenu *tray = menu("mnuTray");
    menus()->Ciso_Load();
    // Twelve items carry pictures, each the 13 x 13 file of its table row.
    int withPicture = 0;
    // Only the tray's own top-level actions are counted. Items inside its submenus are not.
    for (const QAction *a : tray->actions())
        withPicture += a->icon().isNull() ? 0 : 1;
    EXPECT_EQ(withPicture, 12);
    const QImage expected = QImage(AppPaths::resource(QStringLiteral("menus/favorite.bmp")));
    // The favourites icon is drawn at 13 x 13 and compared with the resource file only at its
    // centre pixel.
    const QImage shown = action("mnuTFavs")->icon().pixmap(13, 13).toImage();
    ASSERT_EQ(shown.size(), QSize(13, 13));
    EXPECT_EQ(shown.pixelColor(6, 6), expected.pixelColor(6, 6));
    // The corner pixel must be fully transparent in the drawn icon.
    EXPECT_EQ(shown.pixelColor(0, 0).alpha(), 0) << "the magenta key is see-through";

    // bitmapOf gives the file chosen at the last Ciso_Load. A shown records window picks
    // open_records.bmp, and a checked ISO folder box picks check.bmp.
    EXPECT_EQ(menus()->bitmapOf(QStringLiteral("mnuTGRecords")), QStringLiteral("records.bmp"));
    EXPECT_EQ(menus()->bitmapOf(QStringLiteral("mnuTToggleISO")), QStringLiteral("un-check.bmp"));
    window("frmRecords")->show();
    check("chkISO_Folder")->setChecked(true);
    // The bitmaps change only when Ciso_Load runs again, which is why it follows each change of
    // window or check box.
    menus()->Ciso_Load();
    EXPECT_EQ(menus()->bitmapOf(QStringLiteral("mnuTGRecords")), QStringLiteral("open_records.bmp"));
    EXPECT_EQ(menus()->bitmapOf(QStringLiteral("mnuTToggleISO")), QStringLiteral("check.bmp"));
    window("frmRecords")->hide();
    menus()->Ciso_Load();
    EXPECT_EQ(menus()->bitmapOf(QStringLiteral("mnuTGRecords")), QStringLiteral("records.bmp"));
}

// --- the file list's commands, on the main window's list ---

class FileListTest : public MenuTest
{
protected:
    // Each file-list test starts in a games folder holding two files, with Lumines.cso clicked so
    // that the main window has noted its path.
    void SetUp() override
    {
        MenuTest::SetUp();
        games = folder(QStringLiteral("games"));
        file(QStringLiteral("games/Ridge Racer.iso"), "iso");
        file(QStringLiteral("games/Lumines.cso"), "cso");
        mainWindow()->Dir1->setPath(games);
        clickRow(QStringLiteral("Lumines.cso"));
    }
    // A click on a row, as the user makes it (the main window notes the row's path).
    void clickRow(const QString &name)
    {
        // The main window's ListView1 is used because the file commands act on that list.
        QTreeWidget *list = mainWindow()->ListView1;
        const QList<QTreeWidgetItem *> rows = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1) << name.toStdString();
        // The click lands in the middle of the row's rectangle. visualItemRect gives viewport
        // coordinates, which is why the viewport receives the click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(rows.front()).center());
        // lblReName must hold the full path of the clicked row, for example games/Lumines.cso, or
        // the test stops here.
        ASSERT_EQ(mainWindow()->lblReName->text(), QDir(games).filePath(name));
    }
    // files() reads the disk and rows() reads the list, so comparing the two shows whether the
    // list was filled again.
    QStringList files() const { return QDir(games).entryList(QDir::Files, QDir::Name); }
    QStringList rows() const
    {
        QStringList out;
        const QTreeWidget *list = Forms::existing<frmMain>(QStringLiteral("frmMain"))->ListView1;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(0);
        // Rows are sorted so they compare with files(), which are sorted by name, whatever order
        // the list shows them in.
        out.sort();
        return out;
    }
    // An empty string when no box was shown makes every contains() check on it fail rather than
    // crash.
    QString lastPrompt() const { return Prompts::shown().isEmpty() ? QString() : Prompts::shown().last().prompt; }

    QString games;
};

TEST_F(FileListTest, RenameTakesANameInTheSameFolder)
{
    // The answer is queued first, so the rename's input prompt returns it.
    Prompts::queueInput(QStringLiteral("Lumines II.cso"));
    action("mnuRename")->trigger();
    EXPECT_EQ(files(), QStringList({"Lumines II.cso", "Ridge Racer.iso"}));
    // After the rename the list must match the disk again, showing the new name.
    EXPECT_EQ(rows(), files()) << "the list is filled again";
    ASSERT_FALSE(Prompts::shown().isEmpty());
    const Prompts::Shown box = Prompts::shown().first();
    EXPECT_EQ(box.kind, Prompts::Shown::Input);
    EXPECT_EQ(box.prompt, QStringLiteral("Enter Game Title here"));
    EXPECT_EQ(box.title, QStringLiteral("Game Title"));
    // The prompt offers the current name alone, without its folder, as the default answer.
    EXPECT_EQ(box.defaultText, QStringLiteral("Lumines.cso"));
}

TEST_F(FileListTest, RenameActsOnTheFileThePromptNames)
{
    // Another row chosen without a left click (right button, keyboard): that row is renamed,
    // not the one clicked before.
    QTreeWidget *list = mainWindow()->ListView1;
    QTreeWidgetItem *ridge = list->findItems(QStringLiteral("Ridge Racer.iso"), Qt::MatchExactly).front();
    // The current item and selection change without a click, so lblReName still names Lumines.cso.
    // The prompt's default shows which row the rename used.
    list->setCurrentItem(ridge);
    ridge->setSelected(true);
    Prompts::queueInput(QStringLiteral("Ridge Racer 2.iso"));
    action("mnuRename")->trigger();
    EXPECT_EQ(Prompts::shown().last().defaultText, QStringLiteral("Ridge Racer.iso"));
    EXPECT_EQ(files(), QStringList({"Lumines.cso", "Ridge Racer 2.iso"}));

    // After a change of folder the file stays in the folder that lists it.
    const QString other = folder(QStringLiteral("other"));
    file(QStringLiteral("other/Wipeout.iso"), "iso");
    // Dir1 moves to another folder, whose list then holds only Wipeout.iso.
    mainWindow()->Dir1->setPath(other);
    QTreeWidgetItem *wipeout = list->findItems(QStringLiteral("Wipeout.iso"), Qt::MatchExactly).front();
    list->setCurrentItem(wipeout);
    wipeout->setSelected(true);
    Prompts::queueInput(QStringLiteral("Wipeout Pure.iso"));
    action("mnuRename")->trigger();
    // The renamed file stays in the folder that lists it, and the games folder is left unchanged.
    EXPECT_EQ(QDir(other).entryList(QDir::Files), QStringList{QStringLiteral("Wipeout Pure.iso")});
    EXPECT_EQ(files(), QStringList({"Lumines.cso", "Ridge Racer 2.iso"}));
    EXPECT_FALSE(errorShown(QStringLiteral("Main Mnu"), QStringLiteral("mnuReName_Click")));
}

TEST_F(FileListTest, RenameRefusesAnswersThatAreNoPlainName)
{
    folder(QStringLiteral("elsewhere"));
    // Each answer holds a separator of either kind or is a dot entry. Each must be refused, leave
    // both files in place and report "is not a file name".
    for (const char *answer : {"../elsewhere/Lumines.cso", "sub/Lumines.cso", "..", ".", "..\\Lumines.cso"}) {
        Prompts::clearShown();
        Prompts::queueInput(QLatin1String(answer));
        action("mnuRename")->trigger();
        EXPECT_EQ(files(), QStringList({"Lumines.cso", "Ridge Racer.iso"})) << answer;
        EXPECT_TRUE(lastPrompt().contains(QStringLiteral("is not a file name"))) << answer;
    }
    // Nothing may have been moved into the sibling folder by any of the answers.
    EXPECT_TRUE(QDir(home.file(QStringLiteral("elsewhere"))).isEmpty());
}

TEST_F(FileListTest, RenameCancelledOrOntoAnExistingFileChangesNothing)
{
    // A file the list does not show yet tells whether the list was filled again.
    file(QStringLiteral("games/Wipeout.iso"), "iso");
    // A cancel and an empty answer each show a prompt and change nothing.
    Prompts::queueInput(std::nullopt);
    action("mnuRename")->trigger();
    Prompts::queueInput(QString());
    action("mnuRename")->trigger();
    EXPECT_EQ(Prompts::shown().size(), 2);

    // Renaming onto an existing name keeps that file's three bytes and shows the rename's error
    // box with number 58.
    Prompts::queueInput(QStringLiteral("Ridge Racer.iso"));
    action("mnuRename")->trigger();
    EXPECT_EQ(files(), QStringList({"Lumines.cso", "Ridge Racer.iso", "Wipeout.iso"}));
    EXPECT_EQ(QFile(QDir(games).filePath(QStringLiteral("Ridge Racer.iso"))).size(), 3);
    EXPECT_TRUE(errorShown(QStringLiteral("Main Mnu"), QStringLiteral("mnuReName_Click")));
    EXPECT_TRUE(lastPrompt().contains(QStringLiteral("Number: 58")));
    // The list is not filled again after the failure, so Wipeout.iso, made after the list was
    // filled, is still absent from the rows.
    EXPECT_EQ(rows(), QStringList({"Lumines.cso", "Ridge Racer.iso"}));
}

TEST_F(FileListTest, DeleteAsksAndRemovesOnYesOnly)
{
    file(QStringLiteral("games/Wipeout.iso"), "iso");
    // A No answer leaves all three files on disk, and the list keeps its two rows because
    // Wipeout.iso was added after the list was filled.
    Prompts::queueAnswer(Prompts::No);
    action("mnuDeleteFile")->trigger();
    EXPECT_EQ(files().size(), 3);
    EXPECT_EQ(rows().size(), 2);
    EXPECT_EQ(Prompts::shown().last().prompt, QStringLiteral(" Delete this File?\r\n\r\nLumines.cso"));
    // The box's style is the sum of YesNo and Critical, the way message-box flags combine.
    EXPECT_EQ(Prompts::shown().last().style, Prompts::YesNo + Prompts::Critical);
    EXPECT_EQ(Prompts::shown().last().title, QStringLiteral("Quorvane"));

    // A read-only file goes as well.
    QFile(QDir(games).filePath(QStringLiteral("Lumines.cso"))).setPermissions(QFileDevice::ReadOwner);
    Prompts::queueAnswer(Prompts::Yes);
    action("mnuDeleteFile")->trigger();
    EXPECT_EQ(files(), QStringList({"Ridge Racer.iso", "Wipeout.iso"}));
    EXPECT_EQ(rows(), files());
}

TEST_F(FileListTest, CommandsOnAnEmptyListAndTheRefreshes)
{
    // An empty folder leaves the list with no rows and no current row.
    mainWindow()->Dir1->setPath(folder(QStringLiteral("empty")));
    ASSERT_TRUE(rows().isEmpty());
    Prompts::clearShown();
    // Properties with no row shows no box. Delete without a current row reports an error from
    // mnuDeleteFile_Click.
    action("flstProperties")->trigger(); // nothing to show
    EXPECT_TRUE(Prompts::shown().isEmpty());
    action("mnuDeleteFile")->trigger(); // no current row: the error box
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_TRUE(errorShown(QStringLiteral("Main Mnu"), QStringLiteral("mnuDeleteFile_Click")));

    file(QStringLiteral("empty/Loco Roco.iso"), "iso");
    // Refresh List reads the folder again and picks up the file made after the list went empty.
    action("flstRefresh")->trigger();
    EXPECT_EQ(rows(), QStringList({"Loco Roco.iso"}));

    int reads = 0;
    // The volume source counts its calls, so one Refresh Drive must read the drives exactly once.
    DriveListBox::setVolumeSource([&] {
        ++reads;
        return QList<DriveListBox::Volume>{{QStringLiteral("/"), QString(), QStringLiteral("ext4")}};
    });
    action("mnuRefresh")->trigger();
    EXPECT_EQ(reads, 1);
}

// --- the host-server items reach their commands ---

TEST_F(MenuTest, HostItemsReachTheHostCommands)
{
    // The ISO folder box starts unchecked, so Toggle ISO checks it.
    action("mnuTToggleISO")->trigger();
    EXPECT_TRUE(check("chkISO_Folder")->isChecked());

    // With no program configured, Select USBHostfs opens one file dialog, whose filter names the
    // program it looks for.
    action("mnuTUSBHostfs")->trigger();
    ASSERT_EQ(CommonDialog::shown().size(), 1);
    EXPECT_TRUE(CommonDialog::shown().last().filter.startsWith(QStringLiteral("USBhostfs (usbhostfs.exe)")));

    // Select & Execute opens a folder dialog, and with no folder chosen it reports "No folder
    // selected".
    action("mnuTSFExecute")->trigger();
    EXPECT_EQ(CommonDialog::shown().last().title, QStringLiteral("Select folder"));
    EXPECT_EQ(Prompts::shown().last().prompt, QStringLiteral("No folder selected"));

    // Favourite 1 gets a name and a link. frmMenu is unloaded so that it loads again, reads them
    // and makes mnuTFavorites(1).
    WriteOpt(QStringLiteral("USB_NET Favorites"), QStringLiteral("1"), QStringLiteral("games"));
    WriteOpt(QStringLiteral("USB_NET Links"), QStringLiteral("1"), folder(QStringLiteral("games")));
    Forms::unload(QStringLiteral("frmMenu"));
    Prompts::queueAnswer(Prompts::No);
    // Answering No to the host question still moves Dir1 to the favourite's folder.
    action("mnuTFavorites(1)")->trigger();
    EXPECT_EQ(Prompts::shown().last().prompt, QStringLiteral("Execute Host?\r\nYes or No!"));
    EXPECT_EQ(mainWindow()->Dir1->path(), home.file(QStringLiteral("games")));

    // Opening without a program is reported under the item's own name; closing removes icons.
    for (const char *open : {"mnuTUSBOpen", "mnuUsbHostfs", "mnuTNETOpen", "mnuNetHostfs"}) {
        // With no program set, each Open item shows the error box under its own click handler's
        // name.
        action(open)->trigger();
        EXPECT_TRUE(errorShown(QStringLiteral("Main Mnu"), QLatin1String(open) + QStringLiteral("_Click"))) << open;
    }
    // Each Close item is paired with the icon it has to remove.
    const struct
    {
        const char *item;
        TrayInstance icon;
    } closes[] = {{"mnuTUSBClose", TrayInstance::UsbHost}, {"mnuUSBhost2", TrayInstance::UsbHost},
                  {"mnuTSystrayUSB", TrayInstance::UsbHost}, {"mnuTNETClose", TrayInstance::NetHost},
                  {"mnuNEThost2", TrayInstance::NetHost}, {"mnuTSystrayNET", TrayInstance::NetHost}};
    for (const auto &c : closes) {
        // The icon is added just before each trigger, so its absence afterwards proves that this
        // item removed it.
        TrayIcons::global().add(c.icon, QIcon(), QStringLiteral("host"));
        action(c.item)->trigger();
        EXPECT_FALSE(TrayIcons::global().isShown(c.icon)) << c.item;
    }
}
