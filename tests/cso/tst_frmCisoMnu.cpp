// The compressor's menus (tool menu, list menu, favourites) and the image opened from the command
// line, without outside tools.
#include "ButtonEx.h"
#include "CsoTestSupport.h"
#include "FileOpen.h"
#include "TrayIcons.h"
#include "SettingsStore.h"
#include "frmCiso.h"
#include "frmCisoMnu.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QTreeWidget>

namespace {

class CisoMenus : public CsoTest
{
protected:
    // A listed folder of three images in the wide window.
    QString listThree()
    {
        options()->box("chkRunCiso")->setChecked(true);
        options()->check();
        frmCisoMnu::get()->mnuCiso_Click(0);
        frmCiso::get()->btn_Resize_Click(0);
        const QString games = folder(QStringLiteral("games"));
        for (const char *name : {"A.iso", "B.iso", "C.iso"})
            home.write(QStringLiteral("games/%1").arg(QLatin1String(name)), "image");
        frmCiso::get()->CSO_FileInst(games);
        return games;
    }
    QTreeWidget *list() { return frmCiso::get()->lstView_CSO; }
};

} // namespace

TEST_F(CisoMenus, LoadDisablesMissingToolsAndBuildsTheFavourites)
{
    const QString tool = TestTool::install(home.file(QStringLiteral("tools")), QStringLiteral("cisoplus"));
    options()->label("lblCisoPlus")->setText(tool);
    home.write(QStringLiteral("Opt.ini"),
               "[CSO Favorites]\r\n1=Games\r\n2=EMPTY\r\n3=Demos\r\n[CSO Links]\r\n1=/g\r\n2=\r\n3=/d\r\n");
    frmCisoMnu *m = frmCisoMnu::get();
    EXPECT_FALSE(m->mnuCiso(0)->isEnabled()); // lblCiso empty
    EXPECT_TRUE(m->mnuCiso(2)->isEnabled());
    ASSERT_EQ(m->favoriteCount(), 4);
    EXPECT_EQ(m->mnuCSO_Favorites(1)->text(), QStringLiteral("Games"));
    EXPECT_FALSE(m->mnuCSO_Favorites(2)->isVisible());
    EXPECT_EQ(m->mnuCSO_Favorites(3)->text(), QStringLiteral("Demos"));
    EXPECT_EQ(m->findChild<QAction *>(QStringLiteral("mnuCSO_Favorites(3)")), m->mnuCSO_Favorites(3));

    // A favourite in the single layout does nothing; in the multi layout it lists its folder
    // (the key of its own index: "EMPTY" kept its slot).
    const QString demos = folder(QStringLiteral("demos"));
    WriteOpt(QStringLiteral("CSO Links"), QStringLiteral("3"), demos);
    home.write(QStringLiteral("demos/Demo.iso"), "image");
    frmCiso *w = frmCiso::get();
    m->mnuCSO_Favorites(3)->trigger();
    EXPECT_EQ(w->Text1->text(), QStringLiteral("Select File"));
    w->chk_M_CSOPlus(0)->setChecked(true);
    m->mnuCSO_Favorites(3)->trigger();
    EXPECT_EQ(w->Text1->text(), demos);
    EXPECT_EQ(list()->topLevelItemCount(), 1);
    EXPECT_TRUE(w->ButtonEx_Multi(0)->Enabled());
    EXPECT_EQ(w->CisoFolder, QDir::rootPath()); // a favourite leaves the folder member
}

TEST_F(CisoMenus, AddFavoriteNamesTheFolder)
{
    frmCisoMnu *m = frmCisoMnu::get();
    struct
    {
        const char *folder;
        const char *caption;
    } cases[] = {{"/images/PSP", "PSP"}, {"/images/Set.old", "Set"}, {"/", "/"}, {"/images/Games/", "Games"}};
    int index = 1;
    for (const auto &c : cases) {
        CommonDialog::queueFolder(QLatin1String(c.folder));
        m->mnuCSO_AddFav_Click();
        EXPECT_EQ(ReadOpt(QStringLiteral("CSO Favorites"), QString::number(index)), QLatin1String(c.caption));
        EXPECT_EQ(ReadOpt(QStringLiteral("CSO Links"), QString::number(index)), QLatin1String(c.folder));
        EXPECT_EQ(m->mnuCSO_Favorites(index)->text(), QLatin1String(c.caption));
        ++index;
    }
    CommonDialog::queueCancel();
    m->mnuCSO_AddFav_Click();
    EXPECT_EQ(m->favoriteCount(), index);
}

TEST_F(CisoMenus, SelectAndDeleteTheTickedImages)
{
    const QString games = listThree();
    frmCisoMnu *m = frmCisoMnu::get();
    m->mnuSA_Ciso_Click();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list()->topLevelItem(i)->checkState(0), Qt::Checked);
    m->mnuSN_Ciso_Click();
    list()->topLevelItem(1)->setCheckState(0, Qt::Checked);

    // No: nothing happens.
    Prompts::queueAnswer(Prompts::No);
    m->mnuDA_Ciso_Click();
    EXPECT_EQ(list()->topLevelItemCount(), 3);
    EXPECT_TRUE(Prompts::shown().last().prompt.endsWith(QDir(games).filePath(QStringLiteral("B.iso")) + QStringLiteral("\r\n")));

    Prompts::clearShown();
    Prompts::queueAnswer(Prompts::Yes);
    m->mnuDA_Ciso_Click();
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    EXPECT_FALSE(QFile::exists(QDir(games).filePath(QStringLiteral("B.iso"))));
    EXPECT_TRUE(QFile::exists(QDir(games).filePath(QStringLiteral("A.iso"))));
    EXPECT_EQ(Prompts::shown().last().prompt, QStringLiteral("File deleted succesfully"));

    // Nothing ticked: the rows go, no file does, and no success is claimed.
    frmCiso::get()->CSO_FileInst(games);
    Prompts::clearShown();
    Prompts::queueAnswer(Prompts::Yes);
    m->mnuDA_Ciso_Click();
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    EXPECT_EQ(Prompts::shown().size(), 1);

    // A ticked file gone meanwhile: "Invalid file!", and the rows not yet visited stay with
    // their files.
    frmCiso::get()->CSO_FileInst(games);
    ASSERT_EQ(list()->topLevelItemCount(), 2); // A and C
    list()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    list()->topLevelItem(1)->setCheckState(0, Qt::Checked);
    QFile::remove(QDir(games).filePath(QStringLiteral("C.iso")));
    Prompts::clearShown();
    Prompts::queueAnswer(Prompts::Yes);
    m->mnuDA_Ciso_Click();
    EXPECT_TRUE(Prompts::shown().last().prompt.startsWith(QStringLiteral("Invalid file!")));
    EXPECT_EQ(list()->topLevelItemCount(), 2);
    EXPECT_TRUE(QFile::exists(QDir(games).filePath(QStringLiteral("A.iso"))));
}

TEST_F(CisoMenus, ExitUnloadsTheWindowWithItsMenus)
{
    frmCiso *w = frmCiso::get();
    frmCisoMnu *m = frmCisoMnu::get();
    m->mnuCiso_Click(2);
    m->mnuAbout_Click();
    EXPECT_EQ(Prompts::shown().last().prompt, QStringLiteral("Quorvane: CSO v3.0"));
    EXPECT_EQ(Prompts::shown().last().title, QStringLiteral("Quorvane: CSO"));
    QPointer<frmCiso> window(w);
    m->mnuExit->trigger();
    ASSERT_TRUE(TestTool::waitFor([&] { return window.isNull(); }));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmCisoMnu")));
    // The index stays; a fresh menu form has no mark.
    EXPECT_EQ(CisoToolIndex(), 2);
    EXPECT_FALSE(frmCisoMnu::get()->mnuCiso(2)->isChecked());
    EXPECT_EQ(frmCiso::get()->CisoFolder, QDir::rootPath());
}

TEST_F(CisoMenus, TheMainAndTrayCommandsSetTheToolByItsMark)
{
    // What the shell's compressor commands do, by the design names: the marks stay exclusive and
    // the program-wide index follows them.
    frmCisoMnu *m = frmCisoMnu::get();
    m->findChild<QAction *>(QStringLiteral("mnuCiso(0)"))->setChecked(true);
    EXPECT_EQ(m->property("CisoToolIndex").toInt(), 0);
    m->findChild<QAction *>(QStringLiteral("mnuCiso(2)"))->setChecked(true);
    EXPECT_FALSE(m->mnuCiso(0)->isChecked());
    EXPECT_EQ(CisoToolIndex(), 2);
    ASSERT_TRUE(m->findChild<QMenu *>(QStringLiteral("mnuCSO_Favs")));
}

namespace {

// The favourites editor as the compressor's menu uses it.
class FavDelStandIn : public QWidget
{
    Q_OBJECT
public:
    FavDelStandIn()
    {
        setObjectName(QStringLiteral("frmFavDel"));
        list = new QTreeWidget(this);
        list->setObjectName(QStringLiteral("ListView1"));
        list->setColumnCount(2);
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("old")}));
    }
    QTreeWidget *list = nullptr;
    int loads = 0;
public slots:
    void CSOFavorites_Load() { ++loads; }
};

} // namespace

TEST_F(CisoMenus, EditFavoritesOpensTheEditorOnTheCompressorsList)
{
    auto *editor = new FavDelStandIn;
    Forms::registerForm(QStringLiteral("frmFavDel"), [editor] { return editor; });
    frmCiso *w = frmCiso::get();
    w->move(400, 300);
    frmCisoMnu::get()->mnuCSO_EditFav->trigger();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->pos(), QPoint(400 - 84, 300 + 21)); // -1260 and +320 twips
    EXPECT_EQ(editor->list->topLevelItemCount(), 0);
    EXPECT_EQ(editor->list->headerItem()->text(0), QStringLiteral("CSO Favorites"));
    EXPECT_EQ(editor->list->headerItem()->text(1), QStringLiteral("CSO Links"));
    EXPECT_EQ(editor->loads, 1);
}

// --- the command line ---

namespace {

class CommandLine : public CsoTest
{
protected:
    frmCiso *w() { return frmCiso::existing(); }
};

} // namespace

TEST_F(CommandLine, AQuotedImageFillsThePanelOfTheTickedTool)
{
    options()->box("chkExecute")->setChecked(true);
    File_Open(QStringLiteral("\"/games/Racer.ISO\""));
    ASSERT_TRUE(w());
    EXPECT_TRUE(w()->isVisible());
    EXPECT_EQ(w()->Text1->text(), QStringLiteral("/games/Racer.ISO"));
    EXPECT_EQ(w()->lblCaption->text(), QStringLiteral("Quorvane: Compress"));
    EXPECT_TRUE(w()->Frame1->isVisibleTo(w()));
    EXPECT_FALSE(w()->Frame3->isVisibleTo(w()));
    EXPECT_TRUE(w()->Option1(0)->isChecked());
    EXPECT_TRUE(w()->ButtonEx3(0)->Enabled());
    EXPECT_TRUE(w()->ButtonEx3(2)->Enabled());
    // Bottom-right corner of the work area.
    const QRect area = w()->screen()->availableGeometry();
    EXPECT_EQ(w()->geometry().bottomRight(), area.bottomRight());
    // The job was asked for: no ciso path is set, so the start is reported.
    ASSERT_FALSE(Prompts::shown().isEmpty());
    EXPECT_TRUE(Prompts::shown().last().prompt.contains(QStringLiteral("Function: Auto Exec")));
}

TEST_F(CommandLine, TheCisoPlusPanelAndABarePath)
{
    options()->box("chkCSOPlusExecute")->setChecked(true);
    File_Open(QStringLiteral("/games/Racer.cso"));
    ASSERT_TRUE(w());
    EXPECT_EQ(w()->Text6->text(), QStringLiteral("/games/Racer.cso"));
    EXPECT_TRUE(w()->Option1(5)->isChecked());
    EXPECT_EQ(w()->lblCaption->text(), QStringLiteral("Quorvane: CisoPlus De-Compress"));
    EXPECT_TRUE(w()->Frame3->isVisibleTo(w()));
}

TEST_F(CommandLine, NoAutoExecuteOnlyShowsTheWindowAndOtherFilesStartNothing)
{
    // With a notification area the main window goes into it (without one, to the task bar).
    TrayIcons::pretendTrayForTests(true);
    auto *main = new QWidget;
    main->setObjectName(QStringLiteral("frmMain"));
    Forms::registerForm(QStringLiteral("frmMain"), [main] { return main; });
    Forms::get(QStringLiteral("frmMain"));
    main->show();

    File_Open(QStringLiteral("\"/games/Racer.iso\""));
    ASSERT_TRUE(w());
    EXPECT_TRUE(w()->isVisible());
    EXPECT_EQ(w()->Text1->text(), QStringLiteral("Select File"));
    EXPECT_FALSE(main->isVisible()); // the compressor is the only window left
    EXPECT_TRUE(Prompts::shown().isEmpty());

    // Ticked, but not an image: nothing is filled and nothing starts (not even on the fields).
    options()->box("chkExecute")->setChecked(true);
    w()->Text1->setText(QStringLiteral("/games/Other.iso"));
    File_Open(QStringLiteral("\"/games/EBOOT.PBP\""));
    EXPECT_EQ(w()->Text1->text(), QStringLiteral("/games/Other.iso"));
    EXPECT_TRUE(Prompts::shown().isEmpty());
    TrayIcons::pretendTrayForTests(std::nullopt);
}

TEST_F(CommandLine, AnOpenQuoteWithoutItsCloseIsReported)
{
    File_Open(QStringLiteral("\"/games/Racer.iso"));
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_TRUE(Prompts::shown().first().prompt.contains(QStringLiteral("Module: Module 2")));
    EXPECT_TRUE(Prompts::shown().first().prompt.contains(QStringLiteral("Function: File_Open")));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmCiso")));
}

#include "tst_frmCisoMnu.moc"
