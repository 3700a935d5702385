#include "DirListBox.h"
#include "DriveListBox.h"
#include "Forms.h"
#include "HostServers.h"
#include "OptionButton.h"
#include "Prompts.h"
#include "SettingsStore.h"
#include "ShellStartup.h"
#include "ShellTestSupport.h"
#include "ToolProcess.h"
#include "TrayIcons.h"
#include "frmMain.h"

#include <QLineEdit>

namespace {

class StartUp : public ShellTest
{
};

} // namespace

TEST_F(StartUp, WithoutOptIniTheWindowStartsPlainWithItsTrayIcon)
{
    frmMain *m = start();
    EXPECT_FALSE(QFile::exists(home.optIni()));
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(m->Text1->text(), QString());
    EXPECT_EQ(m->Text2->text(), QStringLiteral("\"/\""));
    EXPECT_FALSE(m->windowIcon().isNull());
    EXPECT_TRUE(TrayIcons::global().isShown(TrayInstance::Main));
    EXPECT_EQ(TrayIcons::global().shownTip(TrayInstance::Main), QStringLiteral("Quorvane"));
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

TEST_F(StartUp, StoredPathsAreTakenAsTheyAre)
{
    // "INI" "Path" in quotes comes back with exactly one pair; the folder is opened as stored.
    const QString games = folder(QStringLiteral("PSP/Games"));
    const QString drive = DriveListBox().driveFor(games);
    const QString below = HostServers::belowRoot(drive, home.file(QStringLiteral("PSP")));
    home.write(QStringLiteral("Opt.ini"),
               QStringLiteral("[Settings]\r\nDir=%1\r\nPath=%2//Games\r\nNET Stream=True\r\n[INI]\r\nPath=\"/srv/x/\"\r\n")
                   .arg(drive, below)
                   .toUtf8());
    frmMain *m = start();
    EXPECT_EQ(m->Text1->text(), QStringLiteral("/srv/x/"));
    EXPECT_EQ(m->Text2->text(), QStringLiteral("\"/srv/x/\""));
    EXPECT_EQ(m->Dir1->path(), games);
    EXPECT_TRUE(m->Option1[1]->isChecked());
    EXPECT_FALSE(m->Option1[0]->isChecked());
    // "\ISO\iso" is not rewritten: a stored "PSP/ISO/iso" opens PSP/ISO/iso when it exists.
    const QString isoIso = folder(QStringLiteral("PSP/ISO/iso"));
    folder(QStringLiteral("PSP/iso"));
    WriteOpt(QStringLiteral("Settings"), QStringLiteral("Path"), below + QStringLiteral("/ISO/iso"));
    Forms::unload(QStringLiteral("frmMain"));
    m = start();
    EXPECT_EQ(m->Dir1->path(), isoIso);
}

TEST_F(StartUp, AutoExecuteThenAutoHideThenTheCommandLine)
{
    env.set("QUORVANE_TOOL_STAY_MS", "-1");
    const QString usb = tool(QStringLiteral("usbhostfs_pc"));
    const QString games = folder(QStringLiteral("Games"));
    const QString drive = DriveListBox().driveFor(games);
    WriteOpt(QStringLiteral("Settings"), QStringLiteral("Dir"), drive);
    WriteOpt(QStringLiteral("Settings"), QStringLiteral("Path"), HostServers::belowRoot(drive, games));
    WriteOpt(QStringLiteral("Settings"), QStringLiteral("USBhostfs"), usb);
    WriteOpt(QStringLiteral("Settings"), QStringLiteral("Hide UsbHost"), QStringLiteral("1"));
    WriteOpt(QStringLiteral("Settings"), QStringLiteral("Hide Quorvane"), QStringLiteral("1")); // "Auto Start/Execute"
    WriteOpt(QStringLiteral("Settings"), QStringLiteral("Auto Start"), QStringLiteral("1"));    // "Auto Hide"
    QStringList seen;
    setCommandLineHandler([&](const QString &line) {
        frmMain *m = Forms::existing<frmMain>(QStringLiteral("frmMain"));
        seen << line;
        EXPECT_FALSE(m->isVisible());
        EXPECT_EQ(ToolProcess::instance().runs(usb).size(), 1);
    });

    frmMain *m = start({QStringLiteral("/home/me/My Game.iso")});

    ASSERT_EQ(seen, QStringList{QStringLiteral("/home/me/My Game.iso")});
    EXPECT_FALSE(m->isVisible());
    EXPECT_TRUE(m->windowState() & Qt::WindowMinimized);
    ASSERT_EQ(ToolProcess::instance().runs(usb).size(), 1);
    EXPECT_EQ(ToolProcess::instance().runs(usb)[0].arguments, QStringList{games});
    EXPECT_TRUE(TrayIcons::global().isShown(TrayInstance::Main));
    EXPECT_TRUE(Prompts::shown().isEmpty());
}
