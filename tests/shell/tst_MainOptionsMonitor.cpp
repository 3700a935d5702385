// The settings window's watching reaches the real main window by name: the auto refresh reads
// Drive1's drives again, and the tools' tray tips name Dir1's folder.
#include "DirListBox.h"
#include "DriveListBox.h"
#include "ShellTestSupport.h"
#include "frmMain.h"
#include "frmOptions.h"
#include "frmOptions_monitor.h"

#include <QLabel>
#include <QLineEdit>

using MainAndSettings = ShellTest;

TEST_F(MainAndSettings, AutoRefreshFindsANewDriveAndTipsNameTheFolder)
{
    QList<DriveListBox::Volume> mounted{{QStringLiteral("/"), QString(), QStringLiteral("ext4")}};
    DriveListBox::setVolumeSource([&] { return mounted; });
    frmMain *m = start();
    ASSERT_NE(m, nullptr);
    const QString games = folder(QStringLiteral("Games"));
    m->Dir1->setPath(games);
    EXPECT_EQ(OptionsMonitor::mainFolder(), games);
    // The list is found once; its folder is read at every asking.
    const QString isos = folder(QStringLiteral("Games/ISO"));
    m->Dir1->setPath(isos);
    EXPECT_EQ(OptionsMonitor::mainFolder(), isos);
    m->Dir1->setPath(games);

    // The PSP is plugged in: the list learns of it at the next refresh, not before.
    mounted.append({QStringLiteral("/media/me/PSP"), QStringLiteral("PSP"), QStringLiteral("vfat")});
    options()->txtTime->setText(QStringLiteral("1"));
    tick("chkRefresh");
    OptionsMonitor *monitor = OptionsMonitor::of(options());
    for (int i = 0; i < 59; ++i)
        monitor->Timer1_Timer();
    EXPECT_EQ(m->Drive1->count(), 1);
    monitor->Timer1_Timer();
    EXPECT_EQ(m->Drive1->count(), 2);
    EXPECT_EQ(label("lblMinutes")->text(), QStringLiteral("00:00"));
    // The served folder stays chosen.
    EXPECT_EQ(m->Dir1->path(), games);
}
