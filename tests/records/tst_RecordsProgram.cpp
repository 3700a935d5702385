// The records window in the started program: made when first opened, with the list colours of
// Opt.ini that the settings loader held for it, toggled by the main and tray menus' "Game Records", followed by the tray
// menu's picture, and by the settings window's records opacity.
#include "ButtonEx.h"
#include "ListLook.h"
#include "POPstationForms.h"
#include "RecordsTestSupport.h"
#include "SettingsStore.h"
#include "frmMain.h"
#include "frmMenu.h"
#include "frmOptions.h"
#include "frmPOPstation.h"
#include "ucSlider.h"

#include <QAction>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

TEST_F(RecordsTest, TheStartedProgramMakesTheRecordsWindowAndItsMenusToggleIt)
{
    WriteOpt(QStringLiteral("Settings"), QStringLiteral("Lv_BackColor"), QStringLiteral("255"));
    WriteOpt(QStringLiteral("Settings"), QStringLiteral("Lv_ForeColor"), QStringLiteral("16777215"));
    ASSERT_TRUE(start());
    // Not made at start-up; the record folder is, as the window's Load makes it.
    EXPECT_FALSE(frmRecords::existing());
    EXPECT_TRUE(QFileInfo(frmRecords::recordFolder()).isDir());

    // Made when first opened, with the stored colours.
    auto *shellMenus = Forms::get<frmMenu>(QStringLiteral("frmMenu"));
    shellMenus->item(QStringLiteral("mnuTGRecords"))->trigger();
    frmRecords *r = frmRecords::existing();
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->isVisible());
    EXPECT_EQ(ListLook::backColor(r->ListView1), QColor(255, 0, 0));
    EXPECT_EQ(ListLook::foreColor(r->ListView1), QColor(255, 255, 255));
    shellMenus->Ciso_Load();
    EXPECT_EQ(shellMenus->bitmapOf(QStringLiteral("mnuTGRecords")), QStringLiteral("open_records.bmp"));

    // Its opacity follows the third slider while it shows.
    options()->ucSlider1[2]->setValue(200);
    EXPECT_NEAR(r->windowOpacity(), 200 / 255.0, 0.01);

    shellMenus->item(QStringLiteral("mnuMVGRecords"))->trigger();
    EXPECT_FALSE(r->isVisible());
    shellMenus->Ciso_Load();
    EXPECT_EQ(shellMenus->bitmapOf(QStringLiteral("mnuTGRecords")), QStringLiteral("records.bmp"));
    EXPECT_EQ(frmRecords::existing(), r) << "hidden, never unloaded";
}

TEST_F(RecordsTest, TheTraysPopStationShowsTheWizardOnItsFirstPageAlone)
{
    registerPOPstationForms();
    ASSERT_TRUE(start());
    QAction *tray = Forms::get<frmMenu>(QStringLiteral("frmMenu"))->item(QStringLiteral("mnuTPOPstation"));
    tray->trigger();
    frmPOPstation *w = frmPOPstation::existing();
    ASSERT_TRUE(w && w->isVisible());
    // On to the folder-building page with the wizard's own buttons, then hidden and shown again.
    QTest::mouseClick(w->ButtonEx3(11), Qt::LeftButton);
    QTest::mouseClick(w->ButtonEx3(14), Qt::LeftButton);
    ASSERT_EQ(w->currentPage(), 3);
    tray->trigger();
    EXPECT_FALSE(w->isVisible());
    tray->trigger();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->currentPage(), 1) << "one page at a time";
    EXPECT_FALSE(w->Frame3->isVisibleTo(w));
    EXPECT_EQ(w->lblCaption->text(), QStringLiteral("POPstation v2"));
}
