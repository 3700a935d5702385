// The program's watching reaches the real main window by name, with no settings window made: the
// auto refresh reads Drive1's drives again, and the tools' tray tips name Dir1's folder. The
// settings window, made later, shows the count as it stands.
#include "DirListBox.h"
#include "DriveListBox.h"
#include "ShellTestSupport.h"
#include "frmMain.h"
#include "frmOptions.h"
#include "Forms.h"
#include "ToolWatch.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

using MainAndSettings = ShellTest;

TEST_F(MainAndSettings, AutoRefreshFindsANewDriveAndTipsNameTheFolder)
{
    QList<DriveListBox::Volume> mounted{{QStringLiteral("/"), QString(), QStringLiteral("ext4")}};
    DriveListBox::setVolumeSource([&] { return mounted; });
    frmMain *m = start();
    ASSERT_NE(m, nullptr);
    const QString games = folder(QStringLiteral("Games"));
    m->Dir1->setPath(games);
    EXPECT_EQ(ToolWatch::mainFolder(), games);
    // The list is found once; its folder is read at every asking.
    const QString isos = folder(QStringLiteral("Games/ISO"));
    m->Dir1->setPath(isos);
    EXPECT_EQ(ToolWatch::mainFolder(), isos);
    m->Dir1->setPath(games);

    // The PSP is plugged in: the list learns of it at the next refresh, not before.
    mounted.append({QStringLiteral("/media/me/PSP"), QStringLiteral("PSP"), QStringLiteral("vfat")});
    AppSettings::setText(AppSettings::Field::txtTime, QStringLiteral("1"));
    AppSettings::setCheck(AppSettings::Field::chkRefresh, 1);
    ToolWatch *watch = ToolWatch::existing();
    ASSERT_NE(watch, nullptr);
    EXPECT_TRUE(watch->Timer1()->isActive());
    for (int i = 0; i < 59; ++i)
        watch->Timer1_Timer();
    EXPECT_EQ(m->Drive1->count(), 1);
    watch->Timer1_Timer();
    EXPECT_EQ(m->Drive1->count(), 2);
    // The served folder stays chosen.
    EXPECT_EQ(m->Dir1->path(), games);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmOptions")));

    for (int i = 0; i < 5; ++i)
        watch->Timer1_Timer();
    EXPECT_EQ(options()->lblMinutes->text(), QStringLiteral("00:05"));
    watch->Timer1_Timer();
    EXPECT_EQ(options()->lblMinutes->text(), QStringLiteral("00:06"));
}
