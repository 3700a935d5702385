// What windows built apart ask of each other, on the real windows, each also with the other
// window absent: the favourites editor and the explorer's menus, the guide editor's DocMaker and
// the converter, the settings window's information pages and the browser, the progress window's
// Cancel and the explorer.
#include "ProgramTest.h"

#include "ButtonEx.h"
#include "CommonDialog.h"
#include "GuideTools.h"
#include "Prompts.h"
#include "SettingsStore.h"
#include "frmFavDel.h"
#include "frmGameApp.h"
#include "frmGameAppMnu.h"
#include "frmOptions.h"
#include "frmPNG_ReNamer.h"
#include "frmPOPstation.h"
#include "frmProgress.h"
#include "frmWeb.h"

#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QTest>

namespace {

class ProgramContracts : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        start();
        Prompts::clearShown();
    }
};

} // namespace

TEST_F(ProgramContracts, SavingTheExplorersFavouritesRebuildsItsRealMenus)
{
    const QString games = folder(QStringLiteral("Games"));
    QPointer<frmGameAppMnu> menus = frmGameAppMnu::get();
    ASSERT_TRUE(menus);
    EXPECT_EQ(menus->mnuFavorites(1), nullptr);
    // Edit Favorites in the explorer's menu opens the shared editor on the explorer's list.
    menus->mnuEditFav->trigger();
    auto *editor = Forms::existing<frmFavDel>(QStringLiteral("frmFavDel"));
    ASSERT_TRUE(editor && editor->isVisible());
    CommonDialog::queueFolder(games);
    editor->btnCommand_Click(1); // Add
    editor->btnCommand_Click(3); // Apply
    EXPECT_EQ(ReadOpt(QStringLiteral("Favorites"), QStringLiteral("1")), QStringLiteral("Games"));
    EXPECT_EQ(ReadOpt(QStringLiteral("Links"), QStringLiteral("1")), games);
    EXPECT_TRUE(menus.isNull()) << "the save unloads the explorer's menu form";
    ASSERT_TRUE(frmGameAppMnu::get()->mnuFavorites(1));
    EXPECT_EQ(frmGameAppMnu::get()->mnuFavorites(1)->text(), QStringLiteral("Games"));

    // With the explorer's menus not loaded, a save only writes.
    Forms::unload(QStringLiteral("frmGameAppMnu"));
    Forms::get<frmFavDel>(QStringLiteral("frmFavDel"))->editFavorites(QStringLiteral("Favorites"));
    Forms::get<frmFavDel>(QStringLiteral("frmFavDel"))->btnCommand_Click(3);
    EXPECT_EQ(ReadOpt(QStringLiteral("Favorites"), QStringLiteral("1")), QStringLiteral("Games"));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmGameAppMnu")));
    EXPECT_EQ(Prompts::shown().size(), 2) << "two \"Favorites Successfully Saved\" boxes and nothing else";
}

TEST_F(ProgramContracts, DocMakerInTheGuideEditorOpensTheRealConverterOnItsDocumentPage)
{
    item("mnuPNGImager")->trigger();
    QWidget *guide = loaded("frmGDIPlus");
    ASSERT_TRUE(guide);
    GuideTools::ReNamer(guide);
    QWidget *renamer = loaded("frmPNG_ReNamer");
    ASSERT_TRUE(renamer && renamer->isVisible());
    GuideTools::DocMaker();
    frmPOPstation *wizard = frmPOPstation::existing();
    ASSERT_TRUE(wizard && wizard->isVisible());
    EXPECT_EQ(wizard->frameGeometry().topLeft(), renamer->frameGeometry().topLeft() + QPoint(1, 0)) << "20 twips";
    EXPECT_TRUE(onScreen(wizard));
    EXPECT_TRUE(wizard->Frame2->isVisibleTo(wizard));
    EXPECT_FALSE(wizard->Frame1->isVisibleTo(wizard));
    EXPECT_FALSE(wizard->Frame3->isVisibleTo(wizard));
    EXPECT_EQ(wizard->lblCaption->text(), QStringLiteral("DocMaker v1"));
    GuideTools::DocMaker();
    EXPECT_FALSE(wizard->isVisible());

    // Without the converter, DocMaker does nothing and says nothing.
    without("frmPOPstation");
    GuideTools::DocMaker();
    EXPECT_FALSE(loaded("frmPOPstation"));
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

TEST_F(ProgramContracts, TheSettingsWindowsPagesShowInTheRealBrowserBesideTheRecords)
{
    WriteOpt(QStringLiteral("Settings"), QStringLiteral("Update Host"), QStringLiteral("127.0.0.1"));
    WriteOpt(QStringLiteral("Settings"), QStringLiteral("Update Port"), QStringLiteral("8080"));
    frmOptions *o = options();
    o->showPage(QStringLiteral("Update"));
    o->show();
    QTest::mouseClick(o->Label10, Qt::LeftButton);
    frmWeb *web = frmWeb::existing();
    ASSERT_TRUE(web);
    ASSERT_TRUE(engine.view());
    EXPECT_TRUE(engine.view()->navigations.last().startsWith(QStringLiteral("http://127.0.0.1:8080/")))
        << qPrintable(engine.view()->navigations.join(QLatin1Char(' ')));
    EXPECT_TRUE(web->isVisible());
    EXPECT_TRUE(onScreen(web));
    EXPECT_TRUE(opened.isEmpty()) << "nothing went to the desktop's browser";

    // Without the records' menus the browser shows itself.
    web->hide();
    without("frmRecordsMnu");
    QTest::mouseClick(o->Label2, Qt::LeftButton);
    EXPECT_TRUE(web->isVisible());
    EXPECT_EQ(engine.view()->navigations.size(), 3) << "home page, then the two pages";
}

TEST_F(ProgramContracts, TheProgressWindowsCancelReachesTheRealExplorerOnly)
{
    // The copy itself is stopped in the explorer's tests (CancelFromTheProgressWindow...); here
    // the names meet: the explorer answers the invokable the progress window calls.
    auto *progress = Forms::get<frmProgress>(QStringLiteral("frmProgress"));
    ASSERT_TRUE(progress);
    // Before the explorer is first opened, Cancel does not make it.
    progress->btn_Cancel_Click();
    EXPECT_FALSE(frmGameApp::existing());
    item("mnuPSPExplore")->trigger();
    frmGameApp *explorer = frmGameApp::existing();
    ASSERT_TRUE(explorer);
    EXPECT_GE(explorer->metaObject()->indexOfMethod("ButtonEx11_Click()"), 0);
    explorer->CancelCopy = false;
    progress->btn_Cancel_Click();
    EXPECT_TRUE(explorer->CancelCopy);
    // Without the explorer, Cancel does nothing.
    without("frmGameApp");
    progress->btn_Cancel_Click();
    EXPECT_TRUE(Prompts::shown().isEmpty());
}
