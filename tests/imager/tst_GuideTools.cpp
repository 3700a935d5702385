// The guide editor's Tools launchers against the real settings and renumbering windows and a
// stand-in for the PS1 converter (its three pages, its caption and a field).
#include "ButtonEx.h"
#include "CommonDialog.h"
#include "Forms.h"
#include "FormsTestSupport.h"
#include "GuideTools.h"
#include "ImagerForms.h"
#include "Prompts.h"
#include "SharedForms.h"
#include "TestSupport.h"
#include "frmOptions.h"
#include "frmPNG_ReNamer.h"
#include "modOntop.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The converter as the launcher sees it.
QWidget *makeConverter()
{
    // Builds a bare frameless window with only the children the tests look up by object name: the
    // pages Frame1 to Frame3, the caption lblCaption and the field txtDocDir.
    auto *w = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
    w->resize(400, 300);
    for (const char *name : {"Frame1", "Frame2", "Frame3"}) {
        auto *f = new QGroupBox(w);
        f->setObjectName(QLatin1String(name));
    }
    auto *caption = new QLabel(w);
    caption->setObjectName(QStringLiteral("lblCaption"));
    auto *field = new QLineEdit(w);
    field->setObjectName(QStringLiteral("txtDocDir"));
    return w;
}

// SetUp and TearDown reset the form registry so that each test starts with no windows loaded; the
// editor is a plain shown window at a fixed place, against which the launched windows' positions
// are checked.
class GuideToolsTest : public HomeTest
{
protected:
    void SetUp() override
    {
        resetFormsAndDialogs();
        registerSharedForms();
        registerImagerForms();
        // "frmPOPstation" is registered to build the window above, so GuideTools::DocMaker finds
        // it by that name.
        Forms::registerForm(QStringLiteral("frmPOPstation"), [] { return makeConverter(); });
        editor.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        editor.setGeometry(600, 120, 522, 320);
        editor.show();
    }
    void TearDown() override
    {
        resetFormsAndDialogs();
    }

    // This returns null while no converter is loaded, which the ASSERT_NE checks rely on.
    QWidget *converter() { return Forms::existing<QWidget>(QStringLiteral("frmPOPstation")); }
    // isVisibleTo(w) asks whether the child would show when w shows, so a page's state can be read
    // whether or not the window itself is visible.
    bool shows(QWidget *w, const char *child) { return w->findChild<QWidget *>(QLatin1String(child))->isVisibleTo(w); }

    QWidget editor;
};

TEST_F(GuideToolsTest, OptionsOpensTheGuidePageAtTheEditorsCorner)
{
    GuideTools::Options(&editor);
    frmOptions *o = frmOptions::existing();
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->isVisible());
    // The options window opens at the editor's own position.
    EXPECT_EQ(o->pos(), editor.pos());
    EXPECT_EQ(o->lbl_Menu_Click->text(), QStringLiteral("Guide+"));
    // Of the twelve pages only Frame[6] may be visible.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(o->Frame[std::size_t(i)]->isVisibleTo(o), i == 6) << i;
    EXPECT_TRUE(IsOnTop(o));

    // Open on another page somewhere else: only the page changes, the list keeps its row.
    o->List1->setCurrentRow(0);
    // Row 0 and List1_Click move the window off page 6, so the reopening below must bring page 6
    // back.
    o->List1_Click();
    const QString row = o->List1->currentItem()->text();
    ASSERT_FALSE(o->Frame[6]->isVisibleTo(o));
    o->move(30, 40);
    GuideTools::Options(&editor);
    EXPECT_TRUE(o->Frame[6]->isVisibleTo(o));
    // An already open options window is not moved back to the editor.
    EXPECT_EQ(o->pos(), QPoint(30, 40));
    EXPECT_EQ(o->List1->currentItem()->text(), row);
    EXPECT_TRUE(o->isVisible());
}

TEST_F(GuideToolsTest, ReNamerOpensLeftOfTheEditorAndClosesAgain)
{
    GuideTools::ReNamer(&editor);
    auto *r = Forms::existing<frmPNG_ReNamer>(QStringLiteral("frmPNG_ReNamer"));
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->isVisible());
    // QRect::right() is left + width - 1, so the +1 makes the renamer's right edge touch the
    // editor's left edge exactly.
    EXPECT_EQ(r->frameGeometry().right() + 1, editor.frameGeometry().left());
    EXPECT_EQ(r->y(), editor.y());
    EXPECT_TRUE(IsOnTop(r));

    // Clicked again it is destroyed; opened again it starts afresh, against the moved editor.
    QTemporaryDir pages;
    // An empty 0001.png gives the listing one row, so the fresh window below can be told apart by
    // its empty list.
    QFile(QDir(pages.path()).filePath(QStringLiteral("0001.png"))).open(QIODevice::WriteOnly);
    ASSERT_TRUE(r->listFolder(pages.path()));
    ASSERT_EQ(r->lstView_ReNamer->topLevelItemCount(), 1);
    // A second call while the window is open destroys it.
    GuideTools::ReNamer(&editor);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmPNG_ReNamer")));
    editor.move(700, 200);
    GuideTools::ReNamer(&editor);
    r = Forms::existing<frmPNG_ReNamer>(QStringLiteral("frmPNG_ReNamer"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->lstView_ReNamer->topLevelItemCount(), 0);
    EXPECT_FALSE(r->cmdb_Start->isEnabled());
    // The new window is placed against the editor's new position, (700, 200).
    EXPECT_EQ(r->frameGeometry().right() + 1, 700);
    EXPECT_EQ(r->y(), 200);

    // An editor at the screen's left edge: the renamer stays on the screen.
    GuideTools::ReNamer(&editor);
    editor.move(0, 200);
    GuideTools::ReNamer(&editor);
    r = Forms::existing<frmPNG_ReNamer>(QStringLiteral("frmPNG_ReNamer"));
    ASSERT_NE(r, nullptr);
    // Left of an editor at x = 0 would be off the screen, so the window is held at the left edge,
    // (0, 200).
    EXPECT_EQ(r->frameGeometry().topLeft(), QPoint(0, 200));
}

TEST_F(GuideToolsTest, DocMakerTogglesTheConverterOnItsDocumentPage)
{
    GuideTools::ReNamer(&editor);
    const QRect renamer = Forms::existing<QWidget>(QStringLiteral("frmPNG_ReNamer"))->frameGeometry();

    GuideTools::DocMaker();
    QWidget *c = converter();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(c->pos(), QPoint(renamer.x() + 1, renamer.y())); // 20 twips
    EXPECT_FALSE(shows(c, "Frame1"));
    EXPECT_TRUE(shows(c, "Frame2"));
    EXPECT_FALSE(shows(c, "Frame3"));
    EXPECT_EQ(c->findChild<QLabel *>(QStringLiteral("lblCaption"))->text(), QStringLiteral("DocMaker v1"));
    EXPECT_TRUE(IsOnTop(c));

    // The second hides it, keeping its fields; the third shows the document page again.
    c->findChild<QLineEdit *>(QStringLiteral("txtDocDir"))->setText(QStringLiteral("/pages"));
    GuideTools::DocMaker();
    EXPECT_FALSE(c->isVisible());
    // The pages are switched by hand so that the third call must select Frame2 again.
    c->findChild<QWidget *>(QStringLiteral("Frame2"))->hide();
    c->findChild<QWidget *>(QStringLiteral("Frame1"))->show();
    GuideTools::DocMaker();
    EXPECT_EQ(converter(), c);
    EXPECT_TRUE(c->isVisible());
    EXPECT_TRUE(shows(c, "Frame2"));
    EXPECT_FALSE(shows(c, "Frame1"));
    EXPECT_EQ(c->findChild<QLineEdit *>(QStringLiteral("txtDocDir"))->text(), QStringLiteral("/pages"));
}

TEST_F(GuideToolsTest, DocMakerWithoutTheRenamerCreatesItHidden)
{
    // With no renamer open, DocMaker creates it hidden and still lines the converter up with its
    // y.
    GuideTools::DocMaker();
    auto *r = Forms::existing<QWidget>(QStringLiteral("frmPNG_ReNamer"));
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->isVisible());
    ASSERT_NE(converter(), nullptr);
    EXPECT_EQ(converter()->y(), r->y());
    // The hidden renumbering window is then shown by "PNG Renamer", not closed.
    GuideTools::ReNamer(&editor);
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmPNG_ReNamer")));
    EXPECT_TRUE(Forms::existing<QWidget>(QStringLiteral("frmPNG_ReNamer"))->isVisible());
}

} // namespace
