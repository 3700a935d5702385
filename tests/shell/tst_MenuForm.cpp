// The menu form: its menus as designed, the compressor entries and bitmaps, the file list's
// commands and the host-server commands.
#include "ShellFixture.h"

#include "AppPaths.h"
#include "CommonDialog.h"
#include "Forms.h"
#include "Prompts.h"
#include "SettingsStore.h"
#include "ToolProcess.h"
#include "TrayIcons.h"
#include "frmMenu.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTest>

namespace {

// One line per item: name, caption, visible, and the submenu's items indented.
void describe(const QMenu *menu, QStringList &out, const QString &indent = QString())
{
    for (const QAction *a : menu->actions()) {
        const QString caption = a->isSeparator() ? QStringLiteral("-") : a->text();
        out << indent + a->objectName() + QLatin1Char(' ') + caption + (a->isVisible() ? QString() : QStringLiteral(" [hidden]"));
        if (a->menu())
            describe(a->menu(), out, indent + QStringLiteral(". "));
    }
}

QStringList tree(const QMenu *menu)
{
    QStringList out;
    describe(menu, out);
    return out;
}

} // namespace

TEST_F(ShellTest, MenusHoldEveryItemInDesignOrder)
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
    EXPECT_EQ(tree(menu("mnuSystray")), QStringList({"mnuSystrayUSB USBHostfs", ". mnuTSystrayUSB Close USBHostfs",
                                                     "mnuSystrayNET NETHostfs", ". mnuTSystrayNET Close NETHostfs"}));
    EXPECT_EQ(tree(menu("mnuMain")), QStringList({
        "mnuMExecute Execute", "spaceM6 -", "mnuRefresh Refresh Drive", "spaceM1(0) -", "mnuUsbHostfs Open USBhostfs",
        "mnuNetHostfs Open NEThostfs", "spaceM2(0) -", "mnuUSBhost2 Close USBhostfs", "mnuNEThost2 Close NEThostfs",
        "spaceM3(0) -", "mnuMinimize Minimize", "spaceM5 -", "mnuMExit Exit"}));
    EXPECT_EQ(tree(menu("mnuMView")), QStringList({"mnuTest Test [hidden]", "space4 - [hidden]",
                                                  "mnuMVGRecords Game Records", "mnuPSPExplore PSP Explore"}));
    EXPECT_EQ(tree(menu("mnuMTools")), QStringList({
        "mnuMCiso(0) Ciso...", "mnuMCiso(2) Ciso Plus", "space6 -", "mnuMEject Eject PSP", "mnuMOptions Options",
        "space7 -", "mnuPNGImager Guide+", "mnuMPOPstation POPstation", "mnuMPOPstationGUI DocMaker"}));
    EXPECT_EQ(tree(menu("flstMenu")), QStringList({"flstCopy Copy to PSP [hidden]", "flstProperties Properties",
                                                  "flstRefresh Refresh List", "mnuRename ReName File", "spaceF1 -",
                                                  "mnuDeleteFile Delete"}));
    // The submenus the buttons and icons pop up on their own are found by name too.
    for (const char *name : {"mnuTHelp", "mnuTFavs", "mnuSystrayUSB", "mnuSystrayNET"})
        EXPECT_NE(menu(name), nullptr);
}

TEST_F(ShellTest, CompressorEntriesFollowTheirPrograms)
{
    auto enabled = [&] {
        return QList<bool>{action("mnuMCiso(0)")->isEnabled(), action("mnuTCiso")->isEnabled(),
                           action("mnuMCiso(2)")->isEnabled(), action("mnuTCisoPlus")->isEnabled()};
    };
    menus(); // its load runs Ciso_Load with nothing configured
    EXPECT_EQ(enabled(), QList<bool>({false, false, false, false}));

    label("lblCiso")->setText(home.write(QStringLiteral("tools/ciso"), "x"));
    label("lblCisoPlus")->setText(home.file(QStringLiteral("tools/cisoplus"))); // missing
    menus()->Ciso_Load();
    EXPECT_EQ(enabled(), QList<bool>({true, true, false, false}));

    // A folder is no program.
    label("lblCiso")->setText(home.path());
    menus()->Ciso_Load();
    EXPECT_FALSE(action("mnuTCiso")->isEnabled());
}

TEST_F(ShellTest, TrayBitmapsFollowTheRecordsWindowAndTheIsoFolderOption)
{
    addWindow("frmRecords");
    const QMenu *tray = menu("mnuTray");
    menus()->Ciso_Load();
    // Twelve items carry pictures, each the 13 x 13 file of its table row.
    int withPicture = 0;
    for (const QAction *a : tray->actions())
        withPicture += a->icon().isNull() ? 0 : 1;
    EXPECT_EQ(withPicture, 12);
    const QImage expected = QImage(AppPaths::resource(QStringLiteral("menus/favorite.bmp")));
    const QImage shown = action("mnuTFavs")->icon().pixmap(13, 13).toImage();
    ASSERT_EQ(shown.size(), QSize(13, 13));
    EXPECT_EQ(shown.pixelColor(6, 6), expected.pixelColor(6, 6));
    EXPECT_EQ(shown.pixelColor(0, 0).alpha(), 0) << "the magenta key is see-through";

    EXPECT_EQ(menus()->bitmapOf(QStringLiteral("mnuTGRecords")), QStringLiteral("records.bmp"));
    EXPECT_EQ(menus()->bitmapOf(QStringLiteral("mnuTToggleISO")), QStringLiteral("un-check.bmp"));
    window("frmRecords")->show();
    box("chkISO_Folder")->setChecked(true);
    menus()->Ciso_Load();
    EXPECT_EQ(menus()->bitmapOf(QStringLiteral("mnuTGRecords")), QStringLiteral("open_records.bmp"));
    EXPECT_EQ(menus()->bitmapOf(QStringLiteral("mnuTToggleISO")), QStringLiteral("check.bmp"));
    window("frmRecords")->hide();
    menus()->Ciso_Load();
    EXPECT_EQ(menus()->bitmapOf(QStringLiteral("mnuTGRecords")), QStringLiteral("records.bmp"));
}

// --- the file list's commands ---

class FileListTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        folder = home.file(QStringLiteral("games"));
        home.write(QStringLiteral("games/Ridge Racer.iso"), "iso");
        home.write(QStringLiteral("games/Lumines.cso"), "cso");
        mainWindow()->showFolder(folder);
        mainWindow()->clickRow(QStringLiteral("Lumines.cso"));
        fills = mainWindow()->listFills;
    }
    QStringList files() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }
    QString lastPrompt() const { return Prompts::shown().isEmpty() ? QString() : Prompts::shown().last().prompt; }

    QString folder;
    int fills = 0;
};

TEST_F(FileListTest, RenameTakesANameInTheSameFolder)
{
    Prompts::queueInput(QStringLiteral("Lumines II.cso"));
    action("mnuRename")->trigger();
    EXPECT_EQ(files(), QStringList({"Lumines II.cso", "Ridge Racer.iso"}));
    EXPECT_EQ(mainWindow()->listFills, fills + 1);
    ASSERT_FALSE(Prompts::shown().isEmpty());
    const Prompts::Shown box = Prompts::shown().first();
    EXPECT_EQ(box.kind, Prompts::Shown::Input);
    EXPECT_EQ(box.prompt, QStringLiteral("Enter Game Title here"));
    EXPECT_EQ(box.title, QStringLiteral("Game Title"));
    EXPECT_EQ(box.defaultText, QStringLiteral("Lumines.cso"));
}

TEST_F(FileListTest, RenameRefusesAnswersThatAreNoPlainName)
{
    home.write(QStringLiteral("elsewhere/keep"), "");
    for (const char *answer : {"../elsewhere/Lumines.cso", "sub/Lumines.cso", "..", ".", "..\\Lumines.cso"}) {
        Prompts::clearShown();
        Prompts::queueInput(QLatin1String(answer));
        action("mnuRename")->trigger();
        EXPECT_EQ(files(), QStringList({"Lumines.cso", "Ridge Racer.iso"})) << answer;
        EXPECT_TRUE(lastPrompt().contains(QStringLiteral("is not a file name"))) << answer;
    }
    EXPECT_EQ(QDir(home.file(QStringLiteral("elsewhere"))).entryList(QDir::Files), QStringList({"keep"}));
    EXPECT_EQ(mainWindow()->listFills, fills);
}

TEST_F(FileListTest, RenameCancelledOrOntoAnExistingFileChangesNothing)
{
    Prompts::queueInput(std::nullopt);
    action("mnuRename")->trigger();
    Prompts::queueInput(QString());
    action("mnuRename")->trigger();
    EXPECT_EQ(Prompts::shown().size(), 2);
    EXPECT_EQ(mainWindow()->listFills, fills);

    Prompts::queueInput(QStringLiteral("Ridge Racer.iso"));
    action("mnuRename")->trigger();
    EXPECT_EQ(files(), QStringList({"Lumines.cso", "Ridge Racer.iso"}));
    EXPECT_EQ(QFile(QDir(folder).filePath(QStringLiteral("Ridge Racer.iso"))).size(), 3);
    EXPECT_TRUE(lastPrompt().contains(QStringLiteral("mnuReName_Click")));
    EXPECT_TRUE(lastPrompt().contains(QStringLiteral("58")));
    EXPECT_EQ(mainWindow()->listFills, fills);
}

TEST_F(FileListTest, DeleteAsksAndRemovesOnYesOnly)
{
    Prompts::queueAnswer(Prompts::No);
    action("mnuDeleteFile")->trigger();
    EXPECT_EQ(files().size(), 2);
    EXPECT_EQ(Prompts::shown().last().prompt, QStringLiteral(" Delete this File?\r\n\r\nLumines.cso"));
    EXPECT_EQ(Prompts::shown().last().style, Prompts::YesNo + Prompts::Critical);
    EXPECT_EQ(Prompts::shown().last().title, QStringLiteral("Quorvane"));

    // A read-only file goes as well.
    QFile(QDir(folder).filePath(QStringLiteral("Lumines.cso"))).setPermissions(QFileDevice::ReadOwner);
    Prompts::queueAnswer(Prompts::Yes);
    action("mnuDeleteFile")->trigger();
    EXPECT_EQ(files(), QStringList({"Ridge Racer.iso"}));
    EXPECT_EQ(mainWindow()->listFills, fills + 1);
}

TEST_F(FileListTest, CommandsOnAnEmptyListAndTheRefreshes)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    mainWindow()->showFolder(folder);
    Prompts::clearShown();
    action("flstProperties")->trigger(); // nothing to show
    EXPECT_TRUE(Prompts::shown().isEmpty());
    action("mnuDeleteFile")->trigger(); // no current row: the error box
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_TRUE(lastPrompt().contains(QStringLiteral("mnuDeleteFile_Click")));

    const int before = mainWindow()->listFills;
    action("flstRefresh")->trigger();
    EXPECT_EQ(mainWindow()->listFills, before + 1);
    action("mnuRefresh")->trigger();
    EXPECT_EQ(mainWindow()->Drive1->refreshes, 1);
}

// --- host-server commands ---

TEST_F(ShellTest, ToggleIsoFlipsTheOption)
{
    action("mnuTToggleISO")->trigger();
    EXPECT_TRUE(box("chkISO_Folder")->isChecked());
    action("mnuTToggleISO")->trigger();
    EXPECT_FALSE(box("chkISO_Folder")->isChecked());
}

TEST_F(ShellTest, OpenAndCloseAHostServerWithoutAFolder)
{
    const QString program = TestTool::install(home.file(QStringLiteral("bin")), QStringLiteral("hostfs_menu"));
    const QString log = home.file(QStringLiteral("host.log"));
    qputenv("QUORVANE_TOOL_LOG", log.toLocal8Bit());
    label("lblUSBHost")->setText(program);
    box("Check1")->setChecked(true);
    box("chkUSBSystray")->setChecked(true);
    mainWindow()->Dir1->setPath(home.path());

    action("mnuUsbHostfs")->trigger();
    ASSERT_TRUE(TestTool::waitFor([&] { return !TestTool::readLog(log).empty(); }));
    qunsetenv("QUORVANE_TOOL_LOG");
    EXPECT_TRUE(TestTool::readLog(log).front().args.isEmpty());
    ASSERT_EQ(ToolProcess::instance().runningPids(program).size(), 1);
    EXPECT_TRUE(TrayIcons::global().isShown(TrayInstance::UsbHost));
    EXPECT_EQ(TrayIcons::global().record(TrayInstance::UsbHost).tip, QStringLiteral("USBHostfs ") + home.path());

    action("mnuTSystrayUSB")->trigger();
    EXPECT_TRUE(TestTool::waitFor([&] { return ToolProcess::instance().runningPids(program).isEmpty(); }));
    EXPECT_FALSE(TrayIcons::global().isShown(TrayInstance::UsbHost));
}

TEST_F(ShellTest, OpeningAHostWithoutProgramReportsIt)
{
    action("mnuTNETOpen")->trigger();
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_TRUE(Prompts::shown().front().prompt.contains(QStringLiteral("mnuTNETOpen_Click")));
    EXPECT_FALSE(TrayIcons::global().isShown(TrayInstance::NetHost));
}

TEST_F(ShellTest, SelectAndExecuteAsksBeforeServing)
{
    CommonDialog::queueCancel();
    action("mnuTSFExecute")->trigger();
    EXPECT_EQ(Prompts::shown().last().prompt, QStringLiteral("No folder selected"));

    const QString games = home.file(QStringLiteral("games"));
    QDir().mkpath(games);
    CommonDialog::queueFolder(games);
    Prompts::queueAnswer(Prompts::No);
    action("mnuTSFExecute")->trigger();
    EXPECT_EQ(mainWindow()->Dir1->path(), games);
    EXPECT_EQ(mainWindow()->Drive1->drive, QStringLiteral("/"));
    EXPECT_EQ(mainWindow()->executes, 0);
    EXPECT_EQ(Prompts::shown().last().prompt, QStringLiteral("Execute Host?\r\nYes or No!"));

    CommonDialog::queueFolder(games);
    Prompts::queueAnswer(Prompts::Yes);
    action("mnuTSFExecute")->trigger();
    EXPECT_EQ(mainWindow()->executes, 1);
}

TEST_F(ShellTest, AFavouriteServesItsFolderAndAMissingOneIsReported)
{
    const QString games = home.file(QStringLiteral("games"));
    QDir().mkpath(games);
    WriteOpt(QStringLiteral("USB_NET Favorites"), QStringLiteral("1"), QStringLiteral("games"));
    WriteOpt(QStringLiteral("USB_NET Links"), QStringLiteral("1"), games);
    WriteOpt(QStringLiteral("USB_NET Favorites"), QStringLiteral("2"), QStringLiteral("gone"));
    WriteOpt(QStringLiteral("USB_NET Links"), QStringLiteral("2"), home.file(QStringLiteral("gone")));

    Prompts::queueAnswer(Prompts::Yes);
    action("mnuTFavorites(1)")->trigger();
    EXPECT_EQ(mainWindow()->Dir1->path(), games);
    EXPECT_EQ(mainWindow()->executes, 1);

    Prompts::clearShown();
    action("mnuTFavorites(2)")->trigger();
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_TRUE(Prompts::shown().front().prompt.contains(QStringLiteral("mnuTFavorites_Click")));
    EXPECT_EQ(mainWindow()->Dir1->path(), games);
    EXPECT_EQ(mainWindow()->executes, 1);
}

TEST_F(ShellTest, SelectUsbHostfsSetsTheProgramUnlessCancelled)
{
    label("lblUSBHost")->setText(QStringLiteral("/opt/old/usbhostfs_pc"));
    CommonDialog::queueCancel();
    action("mnuTUSBHostfs")->trigger();
    EXPECT_EQ(label("lblUSBHost")->text(), QStringLiteral("/opt/old/usbhostfs_pc"));
    ASSERT_EQ(CommonDialog::shown().size(), 1);
    EXPECT_EQ(CommonDialog::shown().front().filter,
              QStringLiteral("USBhostfs (usbhostfs.exe)|usbhostfs.exe| USBHostfs_pc (usbhostfs_pc.exe)|usbhostfs_pc.exe"));

    CommonDialog::queueFileName(QStringLiteral("/opt/new/usbhostfs_pc"));
    action("mnuTUSBHostfs")->trigger();
    EXPECT_EQ(label("lblUSBHost")->text(), QStringLiteral("/opt/new/usbhostfs_pc"));
    EXPECT_TRUE(ReadOpt(QStringLiteral("Settings"), QStringLiteral("USBhostfs")).isEmpty()) << "nothing saved";
}
