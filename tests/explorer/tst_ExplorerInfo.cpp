// Item information: the click in each view mode, the hover, and the list menu's preparation.
#include "ExplorerTestSupport.h"

#include "FolderSizer.h"
#include "Prompts.h"
#include "Forms.h"
#include "frmGameApp.h"
#include "frmGameAppMnu.h"
#include "frmImage.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTreeWidget>

using ExplorerInfo = ExplorerTest;

namespace {

// This sets the checked state of the three view-mode items directly, leaving exactly one on, so
// the next click handler reads that mode.
void setMode(frmGameAppMnu *m, QAction *mode)
{
    for (QAction *a : {m->mnuInfo, m->mnuSmallPic, m->mnuLargePic})
        a->setChecked(a == mode);
}

} // namespace

TEST_F(ExplorerInfo, InfoModeDescribesTheClickedItem)
{
    frmGameApp *w = explorer();
    setMode(menus(), menus()->mnuInfo);
    select(w->ListView1, QStringLiteral("GAME.ISO"));
    w->ListView1_Click();
    EXPECT_TRUE(w->Option1(0)->isChecked());
    const QStringList lines = w->lbl_Info->text().split(QStringLiteral("\r\n"));
    // The explorer's info text has five lines joined by "\r\n"; the fourth is not checked here.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("Name:   GAME"));
    EXPECT_EQ(lines[1], QStringLiteral("Ext:         iso"));
    EXPECT_EQ(lines[2], QStringLiteral("Size:       2.44 KB"));
    EXPECT_EQ(lines[4], QStringLiteral("Att:         Normal"));
    EXPECT_FALSE(w->lbl_Info->isHidden());
    select(w->ListView1, QStringLiteral("Games"));
    w->ListView1_Click();
    // A folder has no extension and an empty size line.
    EXPECT_TRUE(w->lbl_Info->text().contains(QStringLiteral("Ext:         Unknown\r\nSize:       \r\n")));
    EXPECT_TRUE(w->lbl_Info->text().endsWith(QStringLiteral("Att:         Directory")));
}

TEST_F(ExplorerInfo, SmallAndLargePictures)
{
    picture(QStringLiteral("comp/shot.png"), QSize(480, 272));
    picture(QStringLiteral("comp/tiny.png"), QSize(100, 50), Qt::green);
    frmGameApp *w = explorer();
    w->comp_refresh();
    setMode(menus(), menus()->mnuSmallPic);
    select(w->ListView1, QStringLiteral("shot.png"));
    w->ListView1_Click();
    EXPECT_FALSE(w->Image1->isHidden());
    EXPECT_EQ(w->lblSize->text(), QStringLiteral("480x272"));
    // ListView1 is the computer pane; song.mp3 holds "ID3", so it is not a picture.
    select(w->ListView1, QStringLiteral("song.mp3")); // not a picture: the last one stays
    w->ListView1_Click();
    EXPECT_EQ(w->lblSize->text(), QStringLiteral("480x272"));

    setMode(menus(), menus()->mnuLargePic);
    select(w->ListView1, QStringLiteral("shot.png"));
    w->ListView1_Click();
    auto *big = Forms::existing<frmImage>(QStringLiteral("frmImage"));
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(big->isVisible());
    // The large-picture window takes the picture's own size, 480x272.
    EXPECT_EQ(big->size(), QSize(480, 272));
    EXPECT_TRUE(w->lbl_Info->text().endsWith(QStringLiteral("\r\nDim:       480x272")));
    const QPoint corner = big->pos();
    select(w->ListView1, QStringLiteral("tiny.png"));
    w->ListView1_Click();
    EXPECT_EQ(big->size(), QSize(100, 50));
    // Moving to a second picture resizes the window to 100x50 but keeps its position.
    EXPECT_EQ(big->pos(), corner);
    // Info mode closes the picture window.
    setMode(menus(), menus()->mnuInfo);
    w->ListView1_Click();
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmImage")));
}

TEST_F(ExplorerInfo, ASaveDataFolderShowsItsIcon)
{
    frmGameApp *w = explorer();
    setMode(menus(), menus()->mnuSmallPic);
    w->Combo1->setCurrentIndex(w->Combo1->findText(QStringLiteral("PSP")));
    w->Combo1_Click();
    select(w->ListView2, QStringLiteral("GAME"));
    w->ListView2_DblClick();
    select(w->ListView2, QStringLiteral("ULUS10041"));
    w->ListView2_Click();
    // Row GAME is opened first; the icon shown afterwards is the red 144x80 ICON0.PNG, which is
    // checked at pixel (10,10).
    ASSERT_FALSE(w->Image1->pixmap().isNull());
    EXPECT_EQ(w->Image1->pixmap().toImage().pixelColor(10, 10), QColor(Qt::red));
    EXPECT_TRUE(w->Option1(1)->isChecked());
}

TEST_F(ExplorerInfo, HoverMeasuresFoldersOffTheWindowAndTellsWhatFits)
{
    sized(QStringLiteral("comp/Games/big.bin"), 3000);
    frmGameApp *w = explorer();
    setMode(menus(), menus()->mnuInfo);
    w->hoverRow(false, 0); // Games
    // waitForDone only waits for the sizer; the label may update later, so waitFor keeps polling
    // the text.
    w->folderSizer()->waitForDone();
    // Games holds readme.txt ("hello", 5 bytes) and big.bin (3000 bytes): 3005 / 1024 = 2.93 KB.
    ASSERT_TRUE(TestTool::waitFor([&] { return w->lbl_Info->text().contains(QStringLiteral("Fol:        2.93 KB")); }))
        << w->lbl_Info->text().toStdString();
    EXPECT_TRUE(w->lblEnough->text().isEmpty()); // a folder: nothing to fit
    w->hoverRow(false, 1); // GAME.ISO
    // GAME.ISO is 2500 bytes, 2.44 KB, and it fits the free space, so the label is green.
    EXPECT_EQ(w->lblEnough->text(), QStringLiteral("2.44 KB"));
    EXPECT_EQ(w->lblEnough->palette().color(w->lblEnough->foregroundRole()), QColor(0, 255, 0));
    // 2,499 free bytes is one byte short of the 2500-byte GAME.ISO, so the colour turns red.
    w->setRawCount(w->lblFreePSP, QStringLiteral("2,499"));
    // Because one row number is shared by both panes, hovering row 1 again would change nothing;
    // moving to row 0 first makes the next hover of row 1 re-evaluate.
    w->hoverRow(false, 0);
    w->hoverRow(false, 1);
    EXPECT_EQ(w->lblEnough->palette().color(w->lblEnough->foregroundRole()), QColor(255, 96, 96));
    // One row number for both panes: row 2 of the PSP pane after row 2 of the computer's changes nothing.
    const QString before = w->lbl_Info->text();
    w->hoverRow(true, 1);
    EXPECT_EQ(w->lbl_Info->text(), before);
    // Row -1 means no row, and it clears the info text.
    w->hoverRow(false, -1);
    EXPECT_TRUE(w->lbl_Info->text().isEmpty());
    // Pointing at a vanished item asks nothing.
    QFile::remove(comp + QStringLiteral("song.mp3"));
    // Row 2 is song.mp3, which was just removed from disk.
    w->hoverRow(false, 2);
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

TEST_F(ExplorerInfo, MouseUpPreparesTheListMenu)
{
    file(QStringLiteral("psp/ISO/readme.txt"), "psp notes");
    frmGameApp *w = explorer();
    frmGameAppMnu *m = menus();
    select(w->ListView1, QStringLiteral("song.mp3"));
    // A left-button release on an mp3 names the file in the play item and shows the media
    // controls.
    w->listMouseUp(false, Qt::LeftButton, QPoint());
    EXPECT_EQ(m->mnuPlay->text(), QStringLiteral("[ song.mp3 ]"));
    EXPECT_TRUE(m->mnuMediaCntrls->isVisible());
    select(w->ListView1, QStringLiteral("GAME.ISO"));
    w->listMouseUp(false, Qt::LeftButton, QPoint());
    EXPECT_EQ(m->mnuPlay->text(), QStringLiteral("[ Play ]"));
    EXPECT_FALSE(m->mnuOpen->isVisible());
    w->Combo1->setCurrentIndex(w->Combo1->findText(QStringLiteral("ISO")));
    w->Combo1_Click();
    select(w->ListView2, QStringLiteral("readme.txt"));
    // A right-button release in the stick pane prepares the list menu for a text file and pops up
    // mnuList1 at the given point.
    w->listMouseUp(true, Qt::RightButton, w->mapToGlobal(QPoint(20, 20)));
    EXPECT_EQ(m->mnuOpen->text(), QStringLiteral("View"));
    EXPECT_TRUE(m->mnuOpen->isVisible());
    EXPECT_TRUE(m->mnuList1->isVisible());
    // The popup is hidden again so that no open menu outlives the test.
    m->mnuList1->hide();
    // Only one pane keeps a highlighted item.
    EXPECT_FALSE(w->ListView1->currentItem()->isSelected());
}
