#include "DirListBox.h"
#include "DriveListBox.h"
#include "Forms.h"
#include "HostServers.h"
#include "OptionButton.h"
#include "ProfileIni.h"
#include "Prompts.h"
#include "SettingsStore.h"
#include "ShellStartup.h"
#include "ShellTestSupport.h"
#include "ToolProcess.h"
#include "TrayIcons.h"
#include "frmMain.h"
#include "frmOptions.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QThreadPool>

namespace {

class StartUp : public ShellTest
{
};

} // namespace

TEST_F(StartUp, WithoutOptIniTheWindowStartsPlainWithItsTrayIcon)
{
    // Until the main window has been painted the painting helpers keep to one thread; then the
    // pool has its own limit again.
    const int poolLimit = QThreadPool::globalInstance()->maxThreadCount();
    frmMain *m = start();
    EXPECT_EQ(QThreadPool::globalInstance()->maxThreadCount(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QThreadPool::globalInstance()->maxThreadCount() == poolLimit; }));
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

    const int poolLimit = QThreadPool::globalInstance()->maxThreadCount();
    frmMain *m = start({QStringLiteral("/home/me/My Game.iso")});
    EXPECT_EQ(QThreadPool::globalInstance()->maxThreadCount(), poolLimit); // nothing to paint now

    ASSERT_EQ(seen, QStringList{QStringLiteral("/home/me/My Game.iso")});
    EXPECT_FALSE(m->isVisible());
    EXPECT_TRUE(m->windowState() & Qt::WindowMinimized);
    ASSERT_EQ(ToolProcess::instance().runs(usb).size(), 1);
    EXPECT_EQ(ToolProcess::instance().runs(usb)[0].arguments, QStringList{games});
    EXPECT_TRUE(TrayIcons::global().isShown(TrayInstance::Main));
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

// An Opt.ini too large to be a settings file: said once as the start begins, the start runs on
// the defaults, and nothing the program remembers of its own accord touches the file; the
// settings window's Save replaces it.
TEST_F(StartUp, ATooLargeOptIniIsLeftAloneUntilTheSettingsAreSaved)
{
    QByteArray big = "[Settings]\r\nNET Stream=True\r\nUSB Stream=False\r\nHide UsbHost=1\r\n";
    big += QByteArray(ProfileIni::MaxFileBytes, ';');
    home.write(QStringLiteral("Opt.ini"), big);
    frmMain *m = start();
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_EQ(Prompts::shown().front().prompt, RefusedSettingsMessage());
    EXPECT_TRUE(Prompts::shown().front().prompt.contains(QStringLiteral("too large")));
    EXPECT_TRUE(m->Option1[0]->isChecked());
    EXPECT_FALSE(check("Check1")->isChecked());
    // Remembered as the user goes: the transport, then a served folder.
    m->Option1[1]->click();
    const QString games = folder(QStringLiteral("Games"));
    m->Drive1->setDrive(m->Drive1->driveFor(games));
    m->Dir1->setPath(games);
    m->Execute();
    EXPECT_EQ(home.read(QStringLiteral("Opt.ini")), big);
    EXPECT_EQ(ReadOpt(QStringLiteral("INI"), QStringLiteral("Path")), games);

    check("Check1")->setChecked(true);
    QString error;
    ASSERT_TRUE(options()->Save(&error)) << qPrintable(error);
    const QByteArray saved = home.read(QStringLiteral("Opt.ini"));
    EXPECT_LT(saved.size(), 64 * 1024);
    EXPECT_TRUE(saved.contains("Hide UsbHost=1\r\n"));
    EXPECT_TRUE(saved.contains("NET Stream=True\r\n"));
    EXPECT_TRUE(saved.contains("[INI]\r\nPath=\"" + games.toUtf8() + "\"\r\n")) << saved.constData();

    // The next start reads it without a word.
    Prompts::reset();
    Forms::unload(QStringLiteral("frmMain"));
    m = start();
    EXPECT_TRUE(m->Option1[1]->isChecked());
    EXPECT_EQ(m->Dir1->path(), games);
    EXPECT_TRUE(Prompts::shown().isEmpty());
}
