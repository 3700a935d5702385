// The compressor window audited as the keyboard, a screen reader and the eye meet it, in both
// tools' panels and both layouts.
#include "AuditShots.h"
#include "ButtonEx.h"
#include "ToolTestSupport.h"
#include "CsoTestSupport.h"
#include "frmCiso.h"
#include "frmCisoMnu.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QMenu>
#include <QTest>
#include <QRadioButton>
#include <QTreeWidget>

#include <functional>
#include <utility>

TEST_F(CsoTest, CompressorWindowAudit)
{
    options()->box("chkRunCiso")->setChecked(true);
    options()->box("chkRunCisoPlus")->setChecked(true);
    frmCiso *w = frmCiso::get();
    ASSERT_TRUE(w);
    frmCisoMnu *m = frmCisoMnu::get();
    w->show();
    m->mnuCiso_Click(0);
    w->Text1->setText(QStringLiteral("/srv/games/Jet Moto Racer (EU).iso"));
    auditWindow(w, QStringLiteral("ciso-single"));
    m->mnuCiso_Click(2);
    auditWindow(w, QStringLiteral("cisoplus-single"));

    // One tick of tmrAuto, the process check, before the multi layout is set up.
    options()->check();
    const QString games = folder(QStringLiteral("games"));
    for (const char *name : {"Alpha Squad.iso", "Beta Racer.ISO"})
        home.write(QStringLiteral("games/%1").arg(QLatin1String(name)), QByteArray(1536 * 1024, 'x'));
    m->mnuCiso_Click(0);
    // The multi layout is reached through btn_Resize_Click; the folder is then put in Text1 and
    // passed to CSO_FileInst.
    w->btn_Resize_Click(0);
    w->Text1->setText(games);
    w->CSO_FileInst(games);
    auditWindow(w, QStringLiteral("ciso-multi"));
    m->mnuCiso_Click(2);
    auditWindow(w, QStringLiteral("cisoplus-multi"));
}

namespace {

// The compressor window, shown and active, as the keyboard meets it.
frmCiso *activeCompressor()
{
    frmCiso *w = frmCiso::get();
    if (!w)
        return nullptr;
    w->show();
    w->activateWindow();
    // Returns null when the window cannot be got or does not become active, so the callers' ASSERT
    // stops the test.
    return QTest::qWaitForWindowActive(w) ? w : nullptr;
}

} // namespace

TEST_F(CsoTest, ListMenuOpensFromTheKeyboard)
{
    frmCiso *w = activeCompressor();
    frmCisoMnu *m = frmCisoMnu::get();
    ASSERT_TRUE(w && m);
    w->lstView_CSO->setFocus();
    // Shift+F10 on the focused list opens the list's menu.
    QTest::keyClick(w->lstView_CSO, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(m->mnuMenu_1->isVisible());
    // The first item that can be chosen is active, so Return acts at once.
    const QAction *active = m->mnuMenu_1->activeAction();
    ASSERT_TRUE(active);
    EXPECT_TRUE(active->isEnabled() && active->isVisible() && !active->isSeparator());
    m->mnuMenu_1->hide();
}

TEST_F(CsoTest, FileAndFavouritesMenusOpenFromTheKeyboardAndThroughPress)
{
    // Each tool label is set to a test tool installed under the tools folder.
    for (const auto &[label, tool] : {std::pair("lblCiso", "ciso"), std::pair("lblCisoPlus", "cisoplus")})
        options()->label(label)->setText(TestTool::install(home.file(QStringLiteral("tools")), QLatin1String(tool)));
    const QString games = folder(QStringLiteral("games"));
    home.write(QStringLiteral("games/Game.iso"), "image");
    // Opt.ini holds one favourite, Games, linked to the games folder, with CRLF line ends.
    home.write(QStringLiteral("Opt.ini"), "[CSO Favorites]\r\n1=Games\r\n[CSO Links]\r\n1=" + games.toUtf8() + "\r\n");
    frmCiso *w = activeCompressor();
    frmCisoMnu *m = frmCisoMnu::get();
    ASSERT_TRUE(w && m);

    // Presses a button through its accessibility action, as a screen reader would; a failing
    // ASSERT here returns only from the lambda.
    const auto press = [](ButtonEx *button) {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(button);
        ASSERT_TRUE(a && a->actionInterface());
        a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };
    // Each row pairs a way of opening a menu with its button, the menu, and the object name of the
    // item that must be active once the menu opens.
    const struct
    {
        const char *what;
        ButtonEx *button;
        QMenu *menu;
        std::function<void()> open;
        const char *first;
    } ways[] = {
        {"File: Space", w->ButtonEx4, m->menu, [&] { w->ButtonEx4->setFocus(); QTest::keyClick(w->ButtonEx4, Qt::Key_Space); }, "mnuCiso(0)"},
        {"File: Return", w->ButtonEx4, m->menu, [&] { w->ButtonEx4->setFocus(); QTest::keyClick(w->ButtonEx4, Qt::Key_Return); }, "mnuCiso(0)"},
        {"File: Alt+F", w->ButtonEx4, m->menu, [&] { QTest::keyClick(w, Qt::Key_F, Qt::AltModifier); }, "mnuCiso(0)"},
        // Both captions have the access key F: the next press opens the other.
        {"Fav's: Alt+F again", w->ButtonEx9, m->mnuCSO_Favs, [&] { QTest::keyClick(w, Qt::Key_F, Qt::AltModifier); }, "mnuCSO_AddFav"},
        {"File: Press", w->ButtonEx4, m->menu, [&] { press(w->ButtonEx4); }, "mnuCiso(0)"},
        {"Fav's: Space", w->ButtonEx9, m->mnuCSO_Favs, [&] { w->ButtonEx9->setFocus(); QTest::keyClick(w->ButtonEx9, Qt::Key_Space); }, "mnuCSO_AddFav"},
        {"Fav's: Return", w->ButtonEx9, m->mnuCSO_Favs, [&] { w->ButtonEx9->setFocus(); QTest::keyClick(w->ButtonEx9, Qt::Key_Return); }, "mnuCSO_AddFav"},
        {"Fav's: Press", w->ButtonEx9, m->mnuCSO_Favs, [&] { press(w->ButtonEx9); }, "mnuCSO_AddFav"},
    };
    // The rows run in order, and the order matters: the third row's Alt+F opens File, so the
    // fourth row's same key moves on to Favourites.
    for (const auto &way : ways) {
        way.open();
        EXPECT_TRUE(QTest::qWaitFor([&] { return way.menu->isVisible(); }, 5000)) << way.what;
        ASSERT_TRUE(way.menu->activeAction()) << way.what << ": the first item is active for the arrows";
        EXPECT_EQ(way.menu->activeAction()->objectName(), QLatin1String(way.first)) << way.what;
        // Under the button, not wherever the pointer is.
        EXPECT_EQ(way.menu->pos(), way.button->mapToGlobal(QPoint(0, way.button->height()))) << way.what;
        way.menu->hide();
    }
    // The mouse opens each once, on the release.
    QTest::mouseClick(w->ButtonEx9, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // A left click opens Favourites once, on the release.
    EXPECT_TRUE(m->mnuCSO_Favs->isVisible());
    m->mnuCSO_Favs->hide();

    // Every command of both menus by the keyboard alone: the other tool, a favourite, About, Exit.
    const auto choose = [&](ButtonEx *button, QMenu *menu, int downs) {
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 5000));
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    };
    choose(w->ButtonEx4, m->menu, 1);
    // One Down in File chooses the other tool: the caption changes and item 2 is checked.
    EXPECT_EQ(w->lblCaption->text(), QStringLiteral("Quorvane: Ciso Plus"));
    EXPECT_TRUE(m->mnuCiso(2)->isChecked());
    choose(w->ButtonEx4, m->menu, 0);
    EXPECT_EQ(w->lblCaption->text(), QStringLiteral("Quorvane: Ciso"));
    w->chk_M_CSOPlus(0)->setChecked(true);
    choose(w->ButtonEx9, m->mnuCSO_Favs, 2);
    // Two Downs in Favourites choose the stored favourite, which fills Text1 with its linked
    // folder.
    EXPECT_EQ(w->Text1->text(), games);
    choose(w->ButtonEx4, m->menu, 2);
    ASSERT_EQ(Prompts::shown().size(), 1);
    // Two Downs in File reach About, which shows exactly one prompt.
    EXPECT_EQ(Prompts::shown().first().prompt, QStringLiteral("Quorvane: CSO v3.0"));
    // QPointer turns null once the window is deleted, which is how the check after Exit sees it
    // unloaded.
    const QPointer<frmCiso> window(w);
    choose(w->ButtonEx4, m->menu, 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 5000)) << "Exit unloads the window";
}
