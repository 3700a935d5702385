/*
 * Tests that drive the main window and the host commands against fake USB and network host-server
 * programs, then check what each run received. The fixture starts the main window with both
 * servers' captions pointing at the fake programs. Each test ticks options, picks a folder and
 * calls Execute or a HostCommands entry. It then checks the logged runs (arguments, working
 * folder, termination), ToolProcess's record of each run (window mode, command line, console), the
 * stored settings and Opt.ini, tray tips and the prompts shown. Several tests unload and restart
 * the main window to check that the stored folder is restored.
 */
#include "CommonDialog.h"
#include "DirListBox.h"
#include "DriveListBox.h"
#include "Forms.h"
#include "HostCommands.h"
#include "HostServers.h"
#include "OptionButton.h"
#include "Prompts.h"
#include "SettingsStore.h"
#include "ShellTestSupport.h"
#include "ToolConsole.h"
#include "ToolProcess.h"
#include "TrayIcons.h"
#include "frmMain.h"
#include "frmOptions.h"
#include "ucUpDownBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

class HostServersTest : public ShellTest
{
protected:
    // The base SetUp runs first. The environment value is set before any tool is created or the
    // main window starts. The captions are set after start(), so every later Execute or open
    // command launches these fake programs.
    void SetUp() override
    {
        ShellTest::SetUp();
        env.set("QUORVANE_TOOL_STAY_MS", "-1");
        usb = tool(QStringLiteral("usbhostfs_pc"));
        net = tool(QStringLiteral("nethostfs"));
        main = start();
        setCaption("lblUSBHost", usb);
        setCaption("lblNetHost", net);
    }

    // Shows `path` in the main window, as the user would pick it.
    void pick(const QString &path)
    {
        // The drive is set before the folder, as a user picks a drive and then a folder inside it.
        main->Drive1->setDrive(main->Drive1->driveFor(path));
        main->Dir1->setPath(path);
    }
    // The recorded runs of a tool, once `count` of them are there.
    std::vector<TestTool::Run> runsOf(const QString &program, size_t count)
    {
        const QString name = QFileInfo(program).fileName();
        // This waits until at least `count` runs are logged. On a timeout it only records a
        // failure naming the tool and returns what is there, so callers assert the size
        // themselves.
        EXPECT_TRUE(TestTool::waitFor([&] { return runsNamed(log, name).size() >= count; })) << qPrintable(name);
        return runsNamed(log, name);
    }
    bool terminated(const QString &program)
    {
        const QString name = QFileInfo(program).fileName();
        return TestTool::waitFor([&] {
            const auto runs = runsNamed(log, name);
            // Only the latest run counts, so an earlier terminated run does not satisfy a later
            // check.
            return !runs.empty() && runs.back().terminated;
        });
    }
    ToolProcess::Run lastRun(const QString &program)
    {
        const QList<ToolProcess::Run> runs = ToolProcess::instance().runs(program);
        EXPECT_FALSE(runs.isEmpty());
        // An empty list fails the expectation but returns a default Run, so the field checks that
        // follow fail instead of crashing.
        return runs.isEmpty() ? ToolProcess::Run{} : runs.last();
    }
    QString usb, net;
    frmMain *main = nullptr;
};

} // namespace

TEST_F(HostServersTest, ExecuteServesTheFolderOverUsbAndTheNextStartRestoresIt)
{
    frmOptions *o = options();
    tick("Check1");
    tick("chkUSBSystray");
    tick("chk_V");
    tick("chk_B");
    o->control<ucUpDownBox>(QStringLiteral("ucUpDownBase"))->setValue(500);
    tick("chk_P");
    // The quotes and the "-h" check that the product id is never split or read as a switch.
    const QString productId = QStringLiteral("My ID \"x\" -h");
    o->control<QLineEdit>(QStringLiteral("txtID"))->setText(productId);
    const QString served = folder(QStringLiteral("Prisoner/ISO"));
    const QString parent = home.file(QStringLiteral("Prisoner"));
    pick(served);
    // A network server runs from before: Execute stops both servers first.
    tick("Check9");
    HostCommands::openNetHost(QStringLiteral("mnuNetHostfs_Click"));
    // The network server must really be running before Execute, or its termination below would
    // prove nothing.
    runsOf(net, 1);

    main->Execute();

    EXPECT_TRUE(terminated(net));
    const auto runs = runsOf(usb, 1);
    ASSERT_EQ(runs.size(), 1u);
    // "Prisoner/ISO" without the ISO-folder option is served through its parent. The arguments are
    // -v, -b 500, -p, the whole id, and then the parent with "/" appended.
    EXPECT_EQ(runs[0].args, (QStringList{"-v", "-b", "500", "-p", productId, parent + QStringLiteral("/")}));
    const ToolProcess::Run run = lastRun(usb);
    EXPECT_EQ(run.window, ToolProcess::Window::Hidden);
    const QString target = QLatin1Char('"') + parent + QStringLiteral("/\"");
    // The command line shows the id as typed and the target in quotes. This is the same quoted
    // text that Text2 shows.
    EXPECT_EQ(run.commandLine, usb + QStringLiteral(" -v -b 500 -p ") + productId + QLatin1Char(' ') + target);
    EXPECT_EQ(main->Text2->text(), target);

    const QString drive = main->Drive1->drive();
    EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("Dir")), drive);
    EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("Path")),
              HostServers::belowRoot(drive, parent) + QStringLiteral("/"));
    EXPECT_TRUE(home.read(QStringLiteral("Opt.ini")).contains("Path=" + target.toUtf8()));

    // Both tips name the folder as picked ("…/ISO"), not the parent that is actually served.
    EXPECT_EQ(TrayIcons::global().shownTip(TrayInstance::UsbHost),
              TrayIcons::recordTip(QStringLiteral("USBHostfs ") + served));
    EXPECT_EQ(TrayIcons::global().shownTip(TrayInstance::Main),
              TrayIcons::recordTip(QStringLiteral("Quorvane: ") + served));

    // The next start opens the folder that was served.
    Forms::unload(QStringLiteral("frmMain"));
    // The new main window must rebuild the folder, drive and both text boxes from the stored
    // settings alone, without any prompt.
    main = start();
    EXPECT_EQ(main->Dir1->path(), parent);
    EXPECT_EQ(main->Drive1->drive(), drive);
    EXPECT_EQ(main->Text1->text(), parent + QStringLiteral("/"));
    EXPECT_EQ(main->Text2->text(), target);
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

// Blanks at the ends of a folder's name are part of it: remembered, served and restored whole.
TEST_F(HostServersTest, AFolderWithBlanksAtItsEndsIsServedAndRestoredWhole)
{
    const QString served = folder(QStringLiteral(" PSP /Games "));
    pick(served);
    main->Execute();
    const auto runs = runsOf(usb, 1);
    ASSERT_EQ(runs.size(), 1u);
    // With no options ticked, the only argument is the folder itself, blanks kept and no "/"
    // added.
    EXPECT_EQ(runs[0].args, QStringList{served});
    const QString below = HostServers::belowRoot(main->Drive1->drive(), served);
    EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("Path")), below);
    EXPECT_EQ(ReadOpt(QStringLiteral("INI"), QStringLiteral("Path")), served);
    const QByteArray opt = home.read(QStringLiteral("Opt.ini"));
    // Both values are written in quotes on their own CRLF-ended lines, which is how the blanks at
    // the ends survive a reload.
    EXPECT_TRUE(opt.contains("\r\nPath=\"" + below.toUtf8() + "\"\r\n")) << opt.constData();
    EXPECT_TRUE(opt.contains("\r\nPath=\"" + served.toUtf8() + "\"\r\n")) << opt.constData();

    Forms::unload(QStringLiteral("frmMain"));
    main = start();
    EXPECT_EQ(main->Dir1->path(), served);
    EXPECT_EQ(main->Text1->text(), served);
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

// A mapping file named like an option ("-h.map", as typed or stored) reaches the server as a path.
TEST_F(HostServersTest, AMappingFileNamedLikeAnOptionReachesTheServerAsAPath)
{
    // A relative mapping name that starts with "-" is resolved against the run's working folder in
    // the arguments, but the command line shows it as typed.
    setCaption("lblMapping", QStringLiteral("-h.map"));
    tick("chk_F");
    pick(folder(QStringLiteral("Games")));
    main->Execute();
    const auto runs = runsOf(usb, 1);
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs[0].args.size(), 3);
    EXPECT_EQ(runs[0].args.at(0), QStringLiteral("-f"));
    EXPECT_EQ(runs[0].args.at(1), runs[0].cwd + QStringLiteral("/-h.map"));
    EXPECT_TRUE(lastRun(usb).commandLine.contains(QStringLiteral(" -f -h.map ")));
}

TEST_F(HostServersTest, AFolderWithALineBreakIsNotServedAndPlantsNothing)
{
    // A folder whose name would add "DocMaker Exe=..." to [Settings].
    const QByteArray before = home.read(QStringLiteral("Opt.ini"));
    // The new line would start a line of its own if it were written into the settings file.
    const QString hostile = folder(QStringLiteral("games\nDocMaker Exe=/tmp/evil"));
    pick(hostile);
    ASSERT_EQ(main->Dir1->path(), hostile);
    main->Execute();
    EXPECT_TRUE(errorShown(QStringLiteral("Main"), QStringLiteral("Execute")));
    EXPECT_TRUE(Prompts::shown().last().prompt.contains(QStringLiteral("line break")));
    // Opt.ini is compared byte for byte, so the refusal must happen before any setting is written.
    EXPECT_EQ(home.read(QStringLiteral("Opt.ini")), before);
    EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("DocMaker Exe")), QString());
    EXPECT_TRUE(ToolProcess::instance().runs(usb).isEmpty());
}

TEST_F(HostServersTest, IsoFolderKeptAndRestoredOnACaseSensitiveDisk)
{
    // With this option the ISO folder is served whole, and the stored path gets "/iso" appended so
    // that a restart reopens the ISO folder itself.
    tick("chkISO_Folder");
    const QString served = folder(QStringLiteral("Prisoner/ISO"));
    pick(served);
    main->Execute();
    runsOf(usb, 1);
    EXPECT_EQ(lastRun(usb).arguments.last(), served);
    EXPECT_TRUE(ReadOpt(QStringLiteral("Settings"), QStringLiteral("Path")).endsWith(QStringLiteral("Prisoner/ISO/iso")));
    // USB shown, not hidden: its console opens, titled with the program path, and no icon.
    EXPECT_EQ(lastRun(usb).window, ToolProcess::Window::Normal);
    // No tray icon is expected here because the USB tray option is not ticked.
    EXPECT_FALSE(TrayIcons::global().isShown(TrayInstance::UsbHost));

    Forms::unload(QStringLiteral("frmMain"));
    main = start();
    EXPECT_EQ(main->Dir1->path(), served);
}

TEST_F(HostServersTest, NetworkServerTakesThePasswordAsOneArgumentAndShowsItNowhere)
{
    // A USB server runs; choosing NET stops it, and Execute starts the network server.
    const QString served = folder(QStringLiteral("Games"));
    pick(served);
    tick("Check1");
    main->Execute();
    runsOf(usb, 1);

    // Blanks, quotes and "-r" inside the password must stay inside one argument.
    const QString password = QStringLiteral("my \"secret\" -r pass");
    options()->control<QLineEdit>(QStringLiteral("txtPassword"))->setText(password);
    tick("chkPassword");
    tick("chkPort");
    tick("Check9", false);
    // Choosing the second option button switches to the network server, and that choice alone
    // stops the running USB server.
    main->Option1[1]->click();
    EXPECT_TRUE(terminated(usb));
    main->Execute();

    const auto runs = runsOf(net, 1);
    // 7513 is the port the network server receives when the port option is ticked and no other
    // port was typed.
    EXPECT_EQ(runs[0].args, (QStringList{"-l", password, "-p", "7513", served}));
    const ToolProcess::Run run = lastRun(net);
    EXPECT_EQ(run.window, ToolProcess::Window::Normal);
    // Each ready switch text starts with a blank, so two blanks follow the program name.
    EXPECT_EQ(run.commandLine, net + QStringLiteral("  -l ") + password + QStringLiteral(" -p 7513 \"") + served + QLatin1Char('"'));
    ToolConsole *console = ToolProcess::instance().console(run.id);
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->windowTitle(), net);
    EXPECT_FALSE(console->text().contains(QStringLiteral("secret")));
    // The password must not reach any tray tip, as well as not reaching the console text.
    for (TrayInstance t : {TrayInstance::Main, TrayInstance::UsbHost, TrayInstance::NetHost})
        EXPECT_FALSE(TrayIcons::global().record(t).tip.contains(QStringLiteral("secret")));
    // The fake tools did write their log, so the absence checks above are not vacuous.
    EXPECT_FALSE(home.read(QStringLiteral("tool.log")).isEmpty());
}

TEST_F(HostServersTest, ExitClosesOnlyTheHostsItIsToldTo)
{
    tick("chkUSB");
    tick("Check1");
    tick("Check9");
    tick("chkUSBSystray");
    tick("chkNETSystray");
    HostCommands::openUsbHost(QStringLiteral("mnuTUSBOpen_Click"));
    HostCommands::openNetHost(QStringLiteral("mnuTNETOpen_Click"));
    runsOf(usb, 1);
    runsOf(net, 1);
    CISO_Icon(QIcon(), QStringLiteral("Ciso - Running Process"));
    CISOPlus_Icon(QIcon(), QStringLiteral("CisoPlus - Running Process"));
    ASSERT_TRUE(TrayIcons::global().isShown(TrayInstance::UsbHost));
    ASSERT_TRUE(TrayIcons::global().isShown(TrayInstance::NetHost));

    // With these options, closing the main window stops the USB server but leaves the network
    // server running, and removes every tray icon, including the two set just above.
    main->close();

    EXPECT_TRUE(terminated(usb));
    EXPECT_TRUE(ToolProcess::instance().isRunning(lastRun(net).id));
    for (TrayInstance t : {TrayInstance::Main, TrayInstance::UsbHost, TrayInstance::NetHost, TrayInstance::Ciso,
                           TrayInstance::CisoPlus})
        EXPECT_FALSE(TrayIcons::global().isShown(t)) << int(t);
}

TEST_F(HostServersTest, OpenAndCloseCommands)
{
    const QString served = folder(QStringLiteral("Games"));
    pick(served);
    // Shown, with nothing after the program.
    HostCommands::openUsbHost(QStringLiteral("mnuUsbHostfs_Click"));
    EXPECT_TRUE(runsOf(usb, 1)[0].args.isEmpty());
    EXPECT_EQ(lastRun(usb).window, ToolProcess::Window::Normal);
    EXPECT_EQ(lastRun(usb).commandLine, usb + QLatin1Char(' '));
    HostCommands::closeUsbHost(QStringLiteral("mnuTUSBClose_Click"));
    EXPECT_TRUE(terminated(usb));

    // Hidden with its icon, whose tip names the folder of the main window.
    tick("Check9");
    tick("chkNETSystray");
    HostCommands::openNetHost(QStringLiteral("mnuNetHostfs_Click"));
    runsOf(net, 1);
    EXPECT_EQ(lastRun(net).window, ToolProcess::Window::Hidden);
    // The tip names the folder of the main window, even though no folder argument was passed.
    EXPECT_EQ(TrayIcons::global().shownTip(TrayInstance::NetHost), TrayIcons::recordTip(QStringLiteral("NETHostfs ") + served));
    HostCommands::closeNetHost(QStringLiteral("mnuTSystrayNET_Click"));
    EXPECT_TRUE(terminated(net));
    EXPECT_FALSE(TrayIcons::global().isShown(TrayInstance::NetHost));

    // A program that is not there: the error box, and no icon.
    setCaption("lblNetHost", home.file(QStringLiteral("tools/missing")));
    HostCommands::openNetHost(QStringLiteral("mnuNetHostfs_Click"));
    // The error names the menu form and the handler passed in.
    EXPECT_TRUE(errorShown(QStringLiteral("Main Mnu"), QStringLiteral("mnuNetHostfs_Click")));
    EXPECT_FALSE(TrayIcons::global().isShown(TrayInstance::NetHost));

    Prompts::clearShown();
    tick("Check1");
    tick("chkUSBSystray");
    setCaption("lblUSBHost", QString());
    // An empty program caption makes the direct open fail with its own error, and no icon appears.
    main->USBhostfs_Open(QStringLiteral("\"/\""));
    EXPECT_TRUE(errorShown(QStringLiteral("Main"), QStringLiteral("USBhostfs Open")));
    EXPECT_FALSE(TrayIcons::global().isShown(TrayInstance::UsbHost));
}

TEST_F(HostServersTest, SelectAndExecuteAndFavouritesAskFirst)
{
    const QString served = folder(QStringLiteral("Games"));
    tick("Check1");

    // Cancelled folder pick.
    CommonDialog::queueCancel();
    HostCommands::selectAndExecute(nullptr);
    ASSERT_FALSE(Prompts::shown().isEmpty());
    EXPECT_EQ(Prompts::shown().last().prompt, QStringLiteral("No folder selected"));

    // Answered No: the folder shows, nothing is stored or started.
    Prompts::clearShown();
    CommonDialog::queueFolder(served);
    // Answering No still shows the picked folder, but nothing is stored and no server starts.
    Prompts::queueAnswer(Prompts::No);
    HostCommands::selectAndExecute(nullptr);
    EXPECT_EQ(main->Dir1->path(), served);
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_EQ(Prompts::shown()[0].prompt, QStringLiteral("Execute Host?\r\nYes or No!"));
    EXPECT_EQ(Prompts::shown()[0].style, Prompts::YesNo + Prompts::Exclamation);
    EXPECT_TRUE(ReadOpt(QStringLiteral("INI"), QStringLiteral("Path")).isEmpty());
    EXPECT_TRUE(ToolProcess::instance().runs(usb).isEmpty());

    // A favourite answered Yes is served.
    WriteOpt(QStringLiteral("USB_NET Links"), QStringLiteral("1"), served);
    Prompts::queueAnswer(Prompts::Yes);
    HostCommands::executeFavorite(1);
    EXPECT_EQ(runsOf(usb, 1)[0].args.last(), served);

    // A favourite whose folder is gone: the error box, nothing more.
    Prompts::clearShown();
    WriteOpt(QStringLiteral("USB_NET Links"), QStringLiteral("2"), home.file(QStringLiteral("Gone")));
    HostCommands::executeFavorite(2);
    EXPECT_TRUE(errorShown(QStringLiteral("Main Mnu"), QStringLiteral("mnuTFavorites_Click")));
    // The run count stays 1, so the missing favourite started nothing.
    EXPECT_EQ(ToolProcess::instance().runs(usb).size(), 1);
}

TEST_F(HostServersTest, SelectUsbProgramAndToggleIso)
{
    const QString before = label("lblUSBHost")->text();
    CommonDialog::queueCancel();
    // The settings window's dialog is shared: its own title, not the one another picker left.
    frmOptions::instance()->CDialog1.DialogTitle = QStringLiteral("Save Project As");
    HostCommands::selectUsbHostfs();
    // Cancelling keeps the previous program.
    EXPECT_EQ(label("lblUSBHost")->text(), before);
    ASSERT_EQ(CommonDialog::shown().size(), 1);
    EXPECT_EQ(CommonDialog::shown()[0].title, QStringLiteral("Select USBHostfs File"));
    EXPECT_EQ(CommonDialog::shown()[0].filter,
              QStringLiteral("USBhostfs (usbhostfs.exe)|usbhostfs.exe| USBHostfs_pc (usbhostfs_pc.exe)|usbhostfs_pc.exe"));
    CommonDialog::queueFileName(home.file(QStringLiteral("tools/usbhostfs")));
    HostCommands::selectUsbHostfs();
    EXPECT_EQ(label("lblUSBHost")->text(), home.file(QStringLiteral("tools/usbhostfs")));

    HostCommands::toggleIso();
    EXPECT_TRUE(check("chkISO_Folder")->isChecked());
    HostCommands::toggleIso();
    EXPECT_FALSE(check("chkISO_Folder")->isChecked());
    // Toggling only flips the check box, with no prompt either way.
    EXPECT_TRUE(Prompts::shown().isEmpty());
}
