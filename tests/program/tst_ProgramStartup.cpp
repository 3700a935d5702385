// The settings loader at start-up, on the real windows: the windows its steps touch (explorer,
// records, guide editor, converter, browser) are not built at start-up, and each has the loader's
// values when first opened; each window's opacity slider applies to the real window when it shows.
#include "ProgramTest.h"

#include "FileListBox.h"
#include "frmOptions.h"
#include "ListLook.h"
#include "SettingsStore.h"
#include "frmGDIPlus.h"
#include "frmGameApp.h"
#include "frmGameAppMnu.h"
#include "frmPOPstation.h"
#include "frmRecords.h"
#include "frmWeb.h"

#include <QImage>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

class ProgramStartup : public ProgramTest
{
protected:
    void setting(const char *key, const QString &value)
    {
        WriteOpt(QStringLiteral("Settings"), QLatin1String(key), value);
    }
};

} // namespace

TEST_F(ProgramStartup, TheSettingsLoaderReachesTheRealWindows)
{
    const QString picture = home.file(QStringLiteral("tile.png"));
    QImage tile(16, 16, QImage::Format_RGB32);
    tile.fill(Qt::darkCyan);
    ASSERT_TRUE(tile.save(picture));
    const QString pages = folder(QStringLiteral("pages"));
    file(QStringLiteral("pages/0001.png"), "png");
    const QString popstation = file(QStringLiteral("tools/popstation"), "x");
    const QString docmaker = file(QStringLiteral("tools/docmaker"), "x");

    setting("Block Pop_Ups", QStringLiteral("0"));                 // step 7
    setting("ListView Image", picture);                            // step 14
    setting("Enable Lv_Image", QStringLiteral("1"));
    setting("Lv_BackColor", QStringLiteral("255"));                // step 15: red
    setting("Lv_ForeColor", QStringLiteral("16777215"));           //          white
    setting("PNG_Save Count", QStringLiteral("1"));                // step 16
    setting("PNG Counter", QStringLiteral("7"));
    setting("Image Bottom_Right", QStringLiteral("True"));
    setting("POPstation Dir", popstation);                         // step 17
    setting("DocMaker Exe", docmaker);                             // step 20
    setting("DocMaker Dir", pages);
    setting("Media Controls", QStringLiteral("True"));             // step 22
    setting("Large Pic", QStringLiteral("True"));
    const char *windows[] = {"Main", "Explorer", "Records", "Ciso", "Guide+", "Web"};
    for (int i = 0; i < 6; ++i)                                    // step 25
        WriteOpt(QStringLiteral("Settings"), QStringLiteral("Transparent ") + QLatin1String(windows[i]),
                 QString::number(200 - 10 * i));

    ASSERT_TRUE(start());

    // Start-up builds none of the feature windows the loader gives values to, nor the browser:
    // each is made when first opened and has every value then.
    for (const char *name : {"frmRecords", "frmRecordsMnu", "frmGameApp", "frmGameAppMnu", "frmFavDel",
                             "frmPOPstation", "frmPOPstationMnu", "frmGDIPlus", "frmWeb", "frmCiso"})
        EXPECT_FALSE(loaded(name)) << name;

    // 25: every window takes its slider's opacity when it shows (each is made here).
    const char *commands[] = {nullptr, "mnuPSPExplore", "mnuMVGRecords", "mnuMCiso(0)", "mnuPNGImager", "mnuWeb"};
    label("lblCiso")->setText(file(QStringLiteral("tools/ciso"), "x"));
    Forms::get<frmMenu>(QStringLiteral("frmMenu"))->Ciso_Load();
    for (int i = 0; i < 6; ++i) {
        if (commands[i])
            item(commands[i])->trigger();
        QWidget *w = loaded(qPrintable(frmOptions::opacityWindow(i)));
        ASSERT_TRUE(w && w->isVisible()) << i;
        EXPECT_NEAR(w->windowOpacity(), (200 - 10 * i) / 255.0, 0.01) << qPrintable(w->objectName());
    }
    // 15: the records list and the explorer's panes (list looks 1, 4 and 5).
    ASSERT_TRUE(frmRecords::existing() && frmGameApp::existing());
    const QTreeWidget *lists[] = {frmRecords::existing()->ListView1, frmGameApp::existing()->ListView1,
                                  frmGameApp::existing()->ListView2};
    EXPECT_EQ(ListLook::target(1), lists[0]);
    EXPECT_EQ(ListLook::target(4), lists[1]);
    EXPECT_EQ(ListLook::target(5), lists[2]);
    for (const QTreeWidget *list : lists) {
        EXPECT_EQ(ListLook::backColor(list), QColor(255, 0, 0)) << qPrintable(list->objectName());
        EXPECT_EQ(ListLook::foreColor(list), QColor(255, 255, 255));
    }
    // 22: the explorer's view ticks.
    ASSERT_TRUE(frmGameAppMnu::existing());
    EXPECT_TRUE(frmGameAppMnu::existing()->mnuMediaCntrls->isChecked());
    EXPECT_TRUE(frmGameAppMnu::existing()->mnuLargePic->isChecked());
    EXPECT_FALSE(frmGameAppMnu::existing()->mnuSmallPic->isChecked());
    // 16: the guide editor's counter and overlay corner.
    frmGDIPlus *guide = frmGDIPlus::existing();
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->lblPNGCount->text(), QStringLiteral("7"));
    EXPECT_EQ(guide->imgTop_Corner->pos(), QPoint(255, 96));
    // 17 and 20: the converter's tools, its manual folder and the file list pointed there.
    item("mnuMPOPstation")->trigger();
    frmPOPstation *wizard = frmPOPstation::existing();
    ASSERT_TRUE(wizard);
    EXPECT_EQ(wizard->txtPopstation->text(), popstation);
    EXPECT_EQ(wizard->txtDocMaker->text(), docmaker);
    EXPECT_EQ(wizard->txtDocDir->text(), pages);
    EXPECT_EQ(wizard->File1->path(), pages);
    // 7: the browser, made later, takes the tick.
    EXPECT_FALSE(frmWeb::existing()->mnuPopUp->isChecked());
    // 14: the lists' picture, which the shown windows take.
    for (const QTreeWidget *list : lists)
        EXPECT_FALSE(ListLook::picture(list).isNull()) << qPrintable(list->window()->objectName() + QLatin1Char('/') + list->objectName());
}
