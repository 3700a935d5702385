// The shell's main and tray menus on the real feature windows: each command opens its window on
// the screen and a second one toggles it as designed; the guide editor's toggle asks about
// unsaved text before it unloads the editor.
#include "ProgramTest.h"

#include "CommonDialog.h"
#include "Prompts.h"
#include "RichTextBox.h"
#include "frmGDIMenu.h"
#include "frmGDIPlus.h"
#include "frmMain.h"
#include "frmPOPstation.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>

namespace {

class ProgramMenus : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        start();
        // The compressor's commands are enabled once its tools are set.
        label("lblCiso")->setText(home.write(QStringLiteral("tools/ciso"), "x"));
        label("lblCisoPlus")->setText(home.write(QStringLiteral("tools/cisoplus"), "x"));
        Forms::get<frmMenu>(QStringLiteral("frmMenu"))->Ciso_Load();
        Prompts::clearShown();
    }
};

enum class Again { Hides, Unloads, StaysShown };

} // namespace

TEST_F(ProgramMenus, EveryFeatureWindowOpensOnTheScreenAndTogglesAsDesigned)
{
    const struct
    {
        const char *item, *window;
        Again again;
    } commands[] = {
        {"mnuMOptions", "frmOptions", Again::Hides},        {"mnuTOptions", "frmOptions", Again::Hides},
        {"mnuPSPExplore", "frmGameApp", Again::Hides},      {"mnuTExplore", "frmGameApp", Again::Hides},
        {"mnuMVGRecords", "frmRecords", Again::Hides},      {"mnuTGRecords", "frmRecords", Again::Hides},
        {"mnuMPOPstation", "frmPOPstation", Again::Hides},  {"mnuMPOPstationGUI", "frmPOPstation", Again::Hides},
        {"mnuTPOPstation", "frmPOPstation", Again::Hides},  {"mnuTDocMaker", "frmPOPstation", Again::Hides},
        {"mnuPNGImager", "frmGDIPlus", Again::Unloads},     {"mnuTPNGImager", "frmGDIPlus", Again::Unloads},
        {"mnuWeb", "frmWeb", Again::StaysShown},            {"mnuMCiso(0)", "frmCiso", Again::StaysShown},
        {"mnuMCiso(2)", "frmCiso", Again::StaysShown},      {"mnuTCiso", "frmCiso", Again::StaysShown},
        {"mnuTCisoPlus", "frmCiso", Again::StaysShown},
    };
    QWidget *main = loaded("frmMain");
    ASSERT_TRUE(main && main->isVisible());
    // With the main window at its place (bottom centre), and hidden (the tray's corner).
    for (const bool mainShown : {true, false}) {
        main->setVisible(mainShown);
        for (const auto &c : commands) {
            const QString what = QStringLiteral("%1 (main window %2)").arg(QLatin1String(c.item), mainShown ? "shown" : "hidden");
            if (QWidget *w = loaded(c.window))
                w->hide();
            item(c.item)->trigger();
            QWidget *w = loaded(c.window);
            ASSERT_TRUE(w && w->isVisible()) << qPrintable(what);
            EXPECT_TRUE(onScreen(w)) << qPrintable(what) << " at " << w->frameGeometry().x() << "," << w->frameGeometry().y();
            item(c.item)->trigger();
            switch (c.again) {
            case Again::Hides:
                EXPECT_TRUE(loaded(c.window) && !loaded(c.window)->isVisible()) << qPrintable(what);
                break;
            case Again::Unloads:
                EXPECT_FALSE(loaded(c.window)) << qPrintable(what);
                break;
            case Again::StaysShown:
                EXPECT_TRUE(loaded(c.window) && loaded(c.window)->isVisible()) << qPrintable(what);
                break;
            }
        }
    }
    EXPECT_EQ(Prompts::shown().size(), 0);
}

TEST_F(ProgramMenus, TheConverterCommandsShowTheirPageOfTheRealWizard)
{
    item("mnuMPOPstationGUI")->trigger();
    frmPOPstation *w = frmPOPstation::existing();
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_FALSE(w->Frame1->isVisibleTo(w));
    EXPECT_TRUE(w->Frame2->isVisibleTo(w));
    EXPECT_FALSE(w->Frame3->isVisibleTo(w));
    EXPECT_EQ(w->lblCaption->text(), QStringLiteral("DocMaker v1"));
    item("mnuMPOPstationGUI")->trigger();
    item("mnuTPOPstation")->trigger();
    EXPECT_TRUE(w->Frame1->isVisibleTo(w));
    EXPECT_FALSE(w->Frame2->isVisibleTo(w));
    EXPECT_EQ(w->lblCaption->text(), QStringLiteral("POPstation v2"));
}

TEST_F(ProgramMenus, TheGuideToggleAsksBeforeUnsavedTextGoes)
{
    auto openWithText = [] {
        item("mnuPNGImager")->trigger();
        frmGDIPlus *e = frmGDIPlus::existing();
        EXPECT_TRUE(e && e->isVisible());
        frmGDIMenu::get()->mnuNew_Click();
        e->RichTextBox1->insertPlainText(QStringLiteral("Chapter 1: the swamp"));
        return e;
    };
    // Cancel keeps the editor and its text.
    frmGDIPlus *e = openWithText();
    Prompts::queueAnswer(Prompts::Cancel);
    item("mnuPNGImager")->trigger();
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_TRUE(Prompts::shown().last().prompt.startsWith(QStringLiteral("The project has changes that have not been saved.")));
    ASSERT_EQ(frmGDIPlus::existing(), e);
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->RichTextBox1->toPlainText(), QStringLiteral("Chapter 1: the swamp"));

    // No drops the text: the tray's toggle unloads the editor.
    Prompts::queueAnswer(Prompts::No);
    item("mnuTPNGImager")->trigger();
    EXPECT_EQ(Prompts::shown().size(), 2);
    EXPECT_FALSE(frmGDIPlus::existing());

    // Yes saves first (a new project: Save As), then unloads.
    openWithText();
    const QString project = home.file(QStringLiteral("guide.rtf"));
    Prompts::queueAnswer(Prompts::Yes);
    CommonDialog::queueFileName(project, 2);
    item("mnuPNGImager")->trigger();
    EXPECT_FALSE(frmGDIPlus::existing());
    QFile saved(project);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("Chapter 1: the swamp"));

    // A save that does not go through (its dialog cancelled) keeps the editor.
    openWithText();
    Prompts::queueAnswer(Prompts::Yes);
    CommonDialog::queueCancel();
    item("mnuPNGImager")->trigger();
    EXPECT_TRUE(frmGDIPlus::existing());

    // Unchanged text goes without a question.
    frmGDIMenu::get()->markClean();
    const qsizetype asked = Prompts::shown().size();
    item("mnuPNGImager")->trigger();
    EXPECT_FALSE(frmGDIPlus::existing());
    EXPECT_EQ(Prompts::shown().size(), asked);
}
