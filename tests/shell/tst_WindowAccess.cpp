// Every window of the shell and the settings window, audited as the keyboard, a screen reader and
// the eye meet them (WindowAudit), in each state that shows other controls.
#include "AppPaths.h"
#include "AuditShots.h"
#include "CommonDialog.h"
#include "ButtonEx.h"
#include "DirListBox.h"
#include "Forms.h"
#include "ShellTestSupport.h"
#include "frmFavDel.h"
#include "frmMain.h"
#include "frmOptions.h"
#include "frmProgress.h"
#include "ucFirefoxWait.h"

#include <functional>

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>

namespace {

// Adds nothing to ShellTest, so each test runs on its home folder and helpers: start(), options(),
// file(), auditWindow().
class WindowAccess : public ShellTest
{
};

} // namespace

TEST_F(WindowAccess, MainWindow)
{
    // Three files of 1,500,000 bytes each, so the list shows rows with a size in every column
    // before the audit.
    for (const char *name : {"Final Fantasy Tactics.iso", "Lumines.cso", "Wipeout Pure.dax"})
        file(QStringLiteral("Games/PSP/ISO/") + QLatin1String(name), QByteArray(1500000, 'x'));
    // The widest size texts: their unit shows (the audit looks at every cell).
    file(QStringLiteral("Games/PSP/ISO/Loco.cso"), QByteArray(1023 * 1024 + 1013, 'x'));
    // The folder is set after the window is shown, so the list is filled from the folder's files
    // when auditWindow looks at it.
    frmMain *m = start();
    m->show();
    m->Dir1->setPath(home.file(QStringLiteral("Games/PSP/ISO")));
    auditWindow(m, QStringLiteral("main"));
    // Name, size and type show whole without scrolling at the first size.
    QHeaderView *header = m->ListView1->header();
    // The right edge of column 2 in viewport coordinates; if it is at most the viewport's width,
    // columns 0 to 2 fit without a horizontal scroll bar.
    const int typeEnd = header->sectionViewportPosition(2) + header->sectionSize(2);
    EXPECT_LE(typeEnd, m->ListView1->viewport()->width());
    // A section narrower than its size hint would cut its title or its widest cell.
    EXPECT_GE(header->sectionSize(2), header->sectionSizeHint(2));
    // The titles are measured in the font they are painted in, with room beside the text.
    for (int i = 0; i < header->count(); ++i) {
        const QString title = m->ListView1->headerItem()->text(i);
        // Strictly greater: a hint only as wide as the bare title would leave no room beside the
        // text.
        EXPECT_GT(header->sectionSizeHint(i), header->fontMetrics().horizontalAdvance(title)) << title.toStdString();
    }
}

TEST_F(WindowAccess, SettingsWindowEveryPage)
{
    frmOptions *o = options();
    o->show();
    // Each non-empty row of List1 selects a page; rows with empty text show no page and are
    // skipped.
    for (int row = 0; row < o->List1->count(); ++row) {
        const QString text = o->List1->item(row)->text();
        if (text.isEmpty())
            continue;
        o->List1->setCurrentRow(row);
        // The shot's name is the row text without dots and with '+' as 'P', so a row "Ciso+..."
        // would be saved as "settings-CisoP".
        auditWindow(o, QStringLiteral("settings-") + QString(text).remove(QLatin1Char('.')).replace(QLatin1Char('+'), QLatin1Char('P')));
    }
}

TEST_F(WindowAccess, ProgressAndSplash)
{
    start();
    auto *p = Forms::get<frmProgress>(QStringLiteral("frmProgress"));
    // The splash state: the two-line label and the wait animation, audited before the progress
    // controls are shown.
    p->lblCheck->setText(QStringLiteral("Loading\nPlease Wait!"));
    p->lblCheck->show();
    p->ucFirefoxWait1->show();
    p->show();
    auditWindow(p, QStringLiteral("splash"));
    // The same window is switched to its copy state, with the label hidden, the frame showing both
    // paths and sizes, and the bar at 41 of 0..100, then audited under a second name.
    p->lblCheck->hide();
    p->Frame1->show();
    p->Label6->show();
    p->lblFrom->setText(home.file(QStringLiteral("Games/Monster Hunter Freedom Unite.iso")));
    p->lblTo->setText(QStringLiteral("/media/me/PSP/ISO/Monster Hunter Freedom Unite.iso"));
    p->setSizeFrom(QStringLiteral("1,500,000,000"));
    p->setSizeTo(QStringLiteral("612,345,678"));
    p->ProgressBar1->setRange(0, 100);
    p->ProgressBar1->setValue(41);
    p->btn_Cancel->setEnabled(true);
    auditWindow(p, QStringLiteral("progress"));
}

TEST_F(WindowAccess, FavouritesEditor)
{
    start();
    auto *editor = Forms::get<frmFavDel>(QStringLiteral("frmFavDel"));
    ASSERT_TRUE(editor);
    // Runs before show, so the audit sees the editor as that load leaves it.
    editor->TrayFavorites_Load();
    editor->show();
    auditWindow(editor, QStringLiteral("favourites"));
}

namespace {

QMenu *shellMenu(const char *name)
{
    // Gives nullptr when Forms::get returns no form or no child menu has that name; callers assert
    // on it before use.
    QObject *menus = Forms::get(QStringLiteral("frmMenu"));
    return menus ? menus->findChild<QMenu *>(QLatin1String(name)) : nullptr;
}

void closeMenus()
{
    // Hides every visible top-level menu, so that the wait in each round of the loop cannot pass
    // on a menu left open by the round before.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *m = qobject_cast<QMenu *>(w); m && m->isVisible())
            m->hide();
}

// The visible controls Tab visits, from `first` round to it again.
QStringList tabChain(QWidget *window, QWidget *first)
{
    // The walk follows nextInFocusChain until it comes back to `first` or the chain ends; the cap
    // of 200 stops it if the chain never returns.
    QStringList names;
    QWidget *w = first;
    do {
        // Only controls that Tab can land on are named: visible within the window, enabled, taking
        // Tab focus and with no focus proxy. An unnamed widget takes its parent's name, so a
        // control's inner part is listed under that control.
        if (w->isVisibleTo(window) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            names << (w->objectName().isEmpty() && w->parentWidget() ? w->parentWidget()->objectName() : w->objectName());
        w = w->nextInFocusChain();
    } while (w && w != first && names.size() < 200);
    return names;
}

} // namespace

TEST_F(WindowAccess, MenuButtonsOpenFromTheKeyboardAndThroughPress)
{
    frmMain *m = start();
    m->show();
    m->activateWindow();
    // The window must be active before any key click, or the keys would not reach the button.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    QMenu *file = shellMenu("mnuMain");
    ASSERT_TRUE(file);

    const struct
    {
        const char *what;
        // Each way opens the menu by itself; the loop then checks the same outcome for all four.
        std::function<void()> open;
    } ways[] = {
        {"Space", [&] { m->ButtonEx4->setFocus(); QTest::keyClick(m->ButtonEx4, Qt::Key_Space); }},
        {"Return", [&] { m->ButtonEx4->setFocus(); QTest::keyClick(m->ButtonEx4, Qt::Key_Return); }},
        {"Alt+F", [&] { QTest::keyClick(m, Qt::Key_F, Qt::AltModifier); }},
        {"Press", [&] {
             QAccessibleInterface *a = QAccessible::queryAccessibleInterface(m->ButtonEx4);
             // ASSERT_TRUE here returns only from the lambda; the failure is recorded and the loop
             // goes on to its checks.
             ASSERT_TRUE(a && a->actionInterface());
             a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
         }},
    };
    for (const auto &way : ways) {
        closeMenus();
        way.open();
        // The menu can open through the event loop, so its visibility is waited for, up to 5000
        // ms.
        EXPECT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }, 5000)) << way.what;
        // The first item must already be active, or the arrow keys would have nothing to move
        // from.
        ASSERT_TRUE(file->activeAction()) << way.what << ": the first item is active for the arrows";
        EXPECT_EQ(file->activeAction()->objectName(), QStringLiteral("mnuMExecute")) << way.what;
        // Under the button, not wherever the pointer is.
        EXPECT_EQ(file->pos(), m->ButtonEx4->mapToGlobal(QPoint(0, m->ButtonEx4->height()))) << way.what;
    }
    closeMenus();
    // The mouse still opens it once.
    QTest::mouseClick(m->ButtonEx7, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(shellMenu("mnuTFavs")->isVisible());
    closeMenus();
}

TEST_F(WindowAccess, MenuKeyReachesTheTrayAndListMenus)
{
    file(QStringLiteral("Games/Lumines.cso"));
    frmMain *m = start();
    m->show();
    m->Dir1->setPath(home.file(QStringLiteral("Games")));
    m->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    m->ButtonEx4->setFocus();
    // With a button focused, Shift+F10 opens the tray menu.
    QTest::keyClick(m, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(shellMenu("mnuTray")->isVisible()) << "the tray icon's commands without the tray";
    closeMenus();

    // With the list focused and a row current, the Menu key must open the list's menu and not the
    // tray menu, so the menu chosen depends on where focus is.
    m->ListView1->setFocus();
    ASSERT_GT(m->ListView1->topLevelItemCount(), 0);
    m->ListView1->setCurrentItem(m->ListView1->topLevelItem(0));
    QTest::keyClick(m, Qt::Key_Menu);
    EXPECT_TRUE(shellMenu("flstMenu")->isVisible()) << "the list's menu without the right button";
    EXPECT_FALSE(shellMenu("mnuTray")->isVisible());
    closeMenus();
}

TEST_F(WindowAccess, TabFollowsTheVisualOrder)
{
    frmMain *m = start();
    m->show();
    const QStringList chain = tabChain(m, m->ButtonEx4);
    // Only the first 14 stops are compared; the resize buttons are visited 0, 3, 2, 1, so the
    // expected tab order is not their index order.
    EXPECT_EQ(chain.mid(0, 14),
              (QStringList{"ButtonEx4", "ButtonEx7", "ButtonEx6", "ButtonEx1", "ButtonEx2", "btn_Resize(0)",
                           "btn_Resize(3)", "btn_Resize(2)", "btn_Resize(1)", "Option1(0)", "Option1(1)", "Drive1",
                           "Dir1", "ListView1"}));

    frmOptions *o = options();
    o->show();
    o->List1->setCurrentRow(7); // Settings
    const QStringList settings = tabChain(o, o->List1);
    ASSERT_FALSE(settings.isEmpty());
    EXPECT_EQ(settings.front(), QStringLiteral("List1"));
    // The page's controls row by row, then the buttons along the bottom from left to right.
    EXPECT_LT(settings.indexOf(QStringLiteral("Check4")), settings.indexOf(QStringLiteral("chkHide_Explore")));
    EXPECT_LT(settings.indexOf(QStringLiteral("chkHide_Explore")), settings.indexOf(QStringLiteral("chkRefresh")));
    EXPECT_LT(settings.indexOf(QStringLiteral("chkRefresh")), settings.indexOf(QStringLiteral("txtTime")));
    EXPECT_LT(settings.indexOf(QStringLiteral("txtTime")), settings.indexOf(QStringLiteral("chkPop_Up")));
    // The Save button comes after every control on the page, and Command4 directly after it.
    const qsizetype save = settings.indexOf(QStringLiteral("ButtonEx3"));
    EXPECT_LT(settings.indexOf(QStringLiteral("chk_ADS_S_Timer")), save);
    EXPECT_LT(settings.indexOf(QStringLiteral("ButtonEx10")), save);
    EXPECT_EQ(settings.indexOf(QStringLiteral("Command4")), save + 1);
}

TEST_F(WindowAccess, SettingsPagesChangeOnTheArrowKeys)
{
    frmOptions *o = options();
    o->show();
    o->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(o));
    o->List1->setFocus();
    o->List1->setCurrentRow(0); // Ciso...
    // Row 0 shows Frame[5]; Down must hide it and show Frame[7], and Up must bring back Frame[5]
    // along with its caption.
    EXPECT_TRUE(o->Frame[5]->isVisible());
    QTest::keyClick(o->List1, Qt::Key_Down);
    EXPECT_TRUE(o->Frame[7]->isVisible()) << "CisoPlus";
    EXPECT_FALSE(o->Frame[5]->isVisible());
    QTest::keyClick(o->List1, Qt::Key_Up);
    EXPECT_TRUE(o->Frame[5]->isVisible());
    EXPECT_EQ(o->lbl_Menu_Click->text(), QStringLiteral("Ciso Options"));
}

TEST_F(WindowAccess, GameImagesShowTheProgramsOwnPictures)
{
    file(QStringLiteral("Games/Lumines.ISO"));
    file(QStringLiteral("Games/Patapon.cso"));
    frmMain *m = start();
    m->Dir1->setPath(home.file(QStringLiteral("Games")));
    m->Check_COMPFILE_Icons();
    // Exactly two rows are expected, one for each file made above, after the icons have been
    // assigned.
    ASSERT_EQ(m->ListView1->topLevelItemCount(), 2);
    for (int i = 0; i < 2; ++i) {
        QTreeWidgetItem *row = m->ListView1->topLevelItem(i);
        // The resource is chosen by the upper-cased suffix: "Lumines.ISO" looks for
        // images/ISO-16.png and "Patapon.cso" for images/CSO-16.png.
        const QString type = QFileInfo(row->text(0)).suffix().toUpper();
        // The shown icon and the resource are brought to one format before their pixels are
        // compared.
        const QImage shown = row->icon(0).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage art = QImage(AppPaths::resource(QStringLiteral("images/%1-16.png").arg(type)))
                               .convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(art.isNull()) << type.toStdString();
        EXPECT_EQ(shown, art) << row->text(0).toStdString();
    }
}

TEST_F(WindowAccess, LayoutArrowsTakeClicksOverTheirWholePicture)
{
    frmMain *m = start();
    m->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
    // The four tile the pad without overlapping, and each is wider than a fingertip's worth of
    // pixels in both directions.
    for (int i = 0; i < 4; ++i) {
        // Each pair i < j is checked once, six pairs for four buttons, and each button needs an
        // area of at least 40 pixels.
        for (int j = i + 1; j < 4; ++j)
            EXPECT_FALSE(m->btn_Resize[i]->geometry().intersects(m->btn_Resize[j]->geometry())) << i << " " << j;
        EXPECT_GE(m->btn_Resize[i]->width() * m->btn_Resize[i]->height(), 40) << i;
    }
    // A click at each corner of each picture reaches that button.
    for (int i = 0; i < 4; ++i) {
        ButtonEx *b = m->btn_Resize[i];
        int clicks = 0;
        const auto connection = QObject::connect(b, &ButtonEx::Click, [&] { ++clicks; });
        const QRect r = b->rect();
        // rect() corners are the outermost pixels of the button, so childAt must return the button
        // right at its edges; mapTo gives the point in the window's coordinates that childAt
        // needs.
        for (const QPoint &corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
            const QPoint at = b->mapTo(m, corner);
            ASSERT_EQ(m->childAt(at), b) << "button " << i << " at " << corner.x() << "," << corner.y();
        }
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, r.bottomRight());
        EXPECT_EQ(clicks, 1) << i;
        // The lambda refers to a local counter that ends with this round, so it is disconnected
        // before the next button.
        QObject::disconnect(connection);
    }
}

TEST_F(WindowAccess, ClickableLabelsAnswerTheKeyboardAndPress)
{
    frmOptions *o = options();
    o->show();
    o->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(o));
    // The colour swatches: Return on one opens the colour dialog, as a click does.
    const QList<QLabel *> swatches = {o->findChild<QLabel *>(QStringLiteral("Image3")),
                                      o->findChild<QLabel *>(QStringLiteral("Image1"))};
    for (QLabel *swatch : swatches) {
        ASSERT_TRUE(swatch);
        EXPECT_TRUE(swatch->focusPolicy() & Qt::TabFocus) << swatch->objectName().toStdString();
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(swatch);
        ASSERT_TRUE(a && a->actionInterface());
        EXPECT_EQ(a->role(), QAccessible::Button);
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty());
    }
    CommonDialog::reset();
    // A queued cancel answers the colour dialog, so the test goes on without a person; the dialog
    // is only recorded in CommonDialog::shown().
    CommonDialog::queueCancel();
    swatches[0]->setFocus();
    QTest::keyClick(swatches[0], Qt::Key_Return);
    ASSERT_EQ(CommonDialog::shown().size(), 1);
    EXPECT_EQ(CommonDialog::shown().front().kind, CommonDialog::Kind::Color);
    CommonDialog::queueCancel();
    // The second swatch is opened through its accessible press action, and the wait expects a
    // second recorded dialog.
    QAccessible::queryAccessibleInterface(swatches[1])->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(QTest::qWaitFor([] { return CommonDialog::shown().size() == 2; }, 5000));
    CommonDialog::reset();

    // The update page's links are links.
    QAccessibleInterface *link = QAccessible::queryAccessibleInterface(o->Label2);
    // The update page's label must present itself to a screen reader as a link with its text as
    // the name.
    EXPECT_EQ(link->role(), QAccessible::Link);
    EXPECT_EQ(link->text(QAccessible::Name), QStringLiteral("Download Page"));
}
