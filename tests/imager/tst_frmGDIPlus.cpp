// The guide page editor window: its controls, Load, the settings window's touches, the bars'
// guards and actions, the keys, the selection mirror, the caret line and the outer scroll bar.
#include "ImagerTestSupport.h"
#include "SettingsStore.h"
#include "Twips.h"
#include "ucSlider.h"
#include "ucUpDownBox.h"

#include <QAccessible>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QCoreApplication>
#include <QTest>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QScreen>
#include <QTimer>

namespace {

class GuideWindow : public ImagerTest
{
protected:
    QString picture(const QString &name, const QColor &colour, QSize size = QSize(40, 30))
    {
        QImage img(size, QImage::Format_RGB32);
        img.fill(colour);
        const QString path = home.file(name);
        EXPECT_TRUE(img.save(path));
        return path;
    }
    void key(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString &text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
        QApplication::sendEvent(box(), &press);
        QKeyEvent up(QEvent::KeyRelease, qtKey, mods, text);
        QApplication::sendEvent(box(), &up);
    }
};

} // namespace

TEST_F(GuideWindow, ControlsStandAtTheirDesignPlaces)
{
    frmGDIPlus *e = editor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->windowTitle(), QStringLiteral("PNG Imager"));
    const struct
    {
        const char *name;
        QRect rect;
    } places[] = {
        {"picDisplay(0)", Twips::rect(360, 360, 7200, 4080)},
        {"picDisplay(1)", Twips::rect(45, 5400, 7200, 4080)},
        {"RichTextBox1", Twips::rect(-15, -15, 7230, 4110)},
        {"imgTop_Corner", Twips::rect(3795, 0, 3375, 2625)},
        {"VScroll1", Twips::rect(7665, 360, 120, 4080)},
        {"btnFile(0)", QRect(3, 3, 30, 14)},
        {"btnFile(12)", QRect(370, 3, 14, 14)},
        {"btnFile(16)", QRect(355, 3, 14, 14)},
        {"btnTools(0)", QRect(3, 24, 14, 14)},
        {"btnTools(4)", QRect(3, 88, 14, 14)},
    };
    for (const auto &p : places) {
        auto *w = e->findChild<QWidget *>(QLatin1String(p.name));
        ASSERT_NE(w, nullptr) << p.name;
        EXPECT_EQ(w->geometry(), p.rect) << p.name;
    }
    for (int i = 0; i <= 16; ++i)
        EXPECT_EQ(e->findChild<ButtonEx *>(QStringLiteral("btnFile(%1)").arg(i)), e->btnFile(i)) << i;
    EXPECT_EQ(e->RichTextBox1->parentWidget(), e->picDisplay(0));
    EXPECT_EQ(e->imgTop_Corner->parentWidget(), e->picDisplay(0));
    // Hidden until a project is started; the counter and the title as designed.
    EXPECT_TRUE(e->RichTextBox1->isHidden());
    EXPECT_TRUE(e->VScroll1->isHidden());
    EXPECT_TRUE(e->btnTools(5)->isHidden());
    EXPECT_EQ(e->lblPNGCount->text(), QStringLiteral("0"));
    EXPECT_EQ(e->lblProject->text(), QStringLiteral("Project Title: "));
    EXPECT_EQ(e->picDisplay(0)->toolTip(), QStringLiteral("Right Click Menu"));
    EXPECT_EQ(e->btnFile(9)->ToolTipText(), QStringLiteral("FontSize + 2"));
    EXPECT_EQ(e->btnTools(1)->ToolTipText(), QStringLiteral("Left Click Insert Image: H 175 x W 225"));
    EXPECT_EQ(e->btnFile(12)->ToolTipText(), QStringLiteral("UnLocked"));
}

TEST_F(GuideWindow, LoadWithTheDefaultBackgroundMakesTheTextTransparent)
{
    const QString path = picture(QStringLiteral("back.png"), Qt::darkCyan);
    WriteOpt(QStringLiteral("Settings"), QStringLiteral("PNG Default"), path);
    options()->chkPNGDefault->setChecked(true);
    frmGDIPlus *e = editor();
    EXPECT_EQ(e->picDisplay(0)->pixmap().toImage().pixelColor(5, 5), QColor(Qt::darkCyan));
    EXPECT_TRUE(menus()->mnuBackGround->isChecked());
    EXPECT_TRUE(menus()->mnuTransparent->isChecked());
    EXPECT_EQ(box()->ExStyle(), RichTextBox::WS_EX_TRANSPARENT);
}

TEST_F(GuideWindow, LoadWithoutTheDefaultOrWithAMissingPicture)
{
    frmGDIPlus *e = editor();
    EXPECT_FALSE(menus()->mnuBackGround->isChecked());
    EXPECT_FALSE(menus()->mnuTransparent->isChecked());
    EXPECT_EQ(box()->ExStyle(), 0);
    Forms::unload(QStringLiteral("frmGDIPlus"));

    WriteOpt(QStringLiteral("Settings"), QStringLiteral("PNG Default"), home.file(QStringLiteral("gone.png")));
    options()->chkPNGDefault->setChecked(true);
    e = editor();
    EXPECT_TRUE(e->picDisplay(0)->pixmap().isNull());
    EXPECT_TRUE(menus()->mnuTransparent->isChecked());
    EXPECT_EQ(box()->ExStyle(), RichTextBox::WS_EX_TRANSPARENT);
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

TEST_F(GuideWindow, TheSettingsWindowReachesThePage)
{
    frmOptions *o = options();
    // The counter, the overlay corner, the default background and the opacity slider.
    o->ucCounter->setValue(42);
    EXPECT_EQ(editor()->lblPNGCount->text(), QStringLiteral("42"));
    // A screen reader hears the number with the counter's name, and hears each new number.
    QAccessibleInterface *counter = QAccessible::queryAccessibleInterface(editor()->lblPNGCount);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->role(), QAccessible::StaticText);
    EXPECT_EQ(counter->text(QAccessible::Name), QStringLiteral("PNG counter: 42"));
    EXPECT_EQ(counter->text(QAccessible::Value), QStringLiteral("42"));
    o->ucCounter->setValue(43);
    EXPECT_EQ(counter->text(QAccessible::Name), QStringLiteral("PNG counter: 43"));
    o->opt_Image[3]->setChecked(true);
    EXPECT_EQ(editor()->imgTop_Corner->pos(), QPoint(255, 96));
    const QString path = picture(QStringLiteral("def.png"), Qt::red);
    CommonDialog::queueFileName(path);
    o->btnPNGDefault_Click();
    EXPECT_EQ(editor()->picDisplay(0)->pixmap().toImage().pixelColor(1, 1), QColor(Qt::red));
    editor()->show();
    o->ucSlider1[4]->setValue(128);
    EXPECT_NEAR(editor()->windowOpacity(), 128 / 255.0, 0.01);
    editor()->hide();
}

TEST_F(GuideWindow, ThePngCounterIsAnnouncedWhenItChanges)
{
    // Qt tells only a listening screen reader: run_a11y_xvfb.sh runs this test with one.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "no accessibility bus offscreen; run through run_a11y_xvfb.sh";
    ASSERT_TRUE(TestTool::waitFor([] { return QAccessible::isActive(); }, 20000)) << "the accessibility bus did not answer";
    frmGDIPlus *e = editor();
    static QList<QObject *> renamed;
    renamed.clear();
    const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
        if (event->type() == QAccessible::NameChanged)
            renamed << event->object();
    });
    options()->ucCounter->setValue(7);
    QAccessible::installUpdateHandler(before);
    EXPECT_EQ(renamed.count(e->lblPNGCount), 1);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(e->lblPNGCount)->text(QAccessible::Name),
              QStringLiteral("PNG counter: 7"));
}

TEST_F(GuideWindow, GuardedButtonsWaitForAProject)
{
    frmGDIPlus *e = editor();
    for (int i : {1, 2, 3, 4})
        release(i);
    for (const char *m : {"mnuEdit", "mnuFormat", "mnuInsert", "mnuTools"})
        EXPECT_FALSE(menus()->menuNamed(QLatin1String(m))->isVisible()) << m;
    // B, I and U and the lock act without a project.
    release(13);
    EXPECT_TRUE(menus()->mnuBold->isChecked());
    release(12);
    EXPECT_TRUE(box()->Locked());
    release(12);
    // File and Help pop up; a right click on a menu button does nothing.
    release(0, 2);
    EXPECT_FALSE(menus()->mnuFile->isVisible());
    release(0);
    EXPECT_TRUE(menus()->mnuFile->isVisible());
    menus()->mnuFile->hide();
    release(5);
    EXPECT_TRUE(menus()->mnuHelp->isVisible());
    menus()->mnuHelp->hide();
    // The left column does nothing at all.
    e->btnTools_Click(0);
    e->btnTools_MouseUp(1, 2, 0, 0, 0);
    EXPECT_TRUE(Prompts::shown().isEmpty());
    EXPECT_TRUE(CommonDialog::shown().isEmpty());
}

TEST_F(GuideWindow, TheLockButtonShowsTheReadOnlyFlag)
{
    newProject(QStringLiteral("abc"));
    release(12);
    ButtonEx *lock = editor()->btnFile(12);
    EXPECT_TRUE(box()->Locked());
    EXPECT_EQ(lock->ToolTipText(), QStringLiteral("Locked"));
    EXPECT_EQ(lock->ForeColor(), 255u);
    EXPECT_EQ(lock->Value(), 0);
    // Moving the caret keeps the look; typing changes nothing.
    select(1, 0);
    EXPECT_EQ(lock->ToolTipText(), QStringLiteral("Locked"));
    key(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    EXPECT_EQ(box()->Text(), QStringLiteral("abc"));
    release(12);
    EXPECT_EQ(lock->ToolTipText(), QStringLiteral("UnLocked"));
    EXPECT_EQ(lock->ForeColor(), 65280u);
    EXPECT_EQ(lock->Value(), 1);
}

TEST_F(GuideWindow, BarButtonsFormatTheSelection)
{
    newProject(QStringLiteral("one two"));
    select(0, 3);
    release(13);
    EXPECT_EQ(box()->SelBold(), true);
    release(8);
    EXPECT_EQ(box()->SelAlignment(), 1);
    release(7);
    EXPECT_EQ(box()->SelAlignment(), 2);
    const float size = box()->SelFontSize().value();
    release(9);
    EXPECT_FLOAT_EQ(box()->SelFontSize().value(), size + 2);
    // The right button changes the text box's own font instead.
    const double own = box()->font().pointSizeF();
    release(10, 2);
    EXPECT_DOUBLE_EQ(box()->font().pointSizeF(), own - 2);
    EXPECT_FLOAT_EQ(box()->SelFontSize().value(), size + 2);
    // A mixed size is left alone.
    select(0, 7);
    release(9);
    EXPECT_FALSE(box()->SelFontSize().has_value());
}

TEST_F(GuideWindow, FontColourButtonsAndACancelledDialog)
{
    newProject(QStringLiteral("red text"));
    select(0, 3);
    CommonDialog::queueColor(0x0000FF);
    release(11);
    EXPECT_EQ(box()->SelColor(), 0x0000FFu);
    EXPECT_EQ(editor()->btnFile(11)->ForeColor(), 0x0000FFu);
    EXPECT_EQ(editor()->btnFile(16)->ForeColor(), 0x0000FFu);
    ASSERT_EQ(CommonDialog::shown().size(), 1);
    EXPECT_EQ(CommonDialog::shown()[0].flags, 2);
    // The second button applies the last colour without a dialog.
    select(4, 4);
    release(16);
    EXPECT_EQ(box()->SelColor(), 0x0000FFu);
    // Cancel changes nothing, not even with a selection of two colours.
    select(0, 8);
    box()->setSelColor(0x00FF00);
    select(0, 3);
    box()->setSelColor(0xFF0000);
    select(0, 8);
    CommonDialog::queueCancel();
    release(11);
    select(0, 3);
    EXPECT_EQ(box()->SelColor(), 0xFF0000u);
    select(4, 4);
    EXPECT_EQ(box()->SelColor(), 0x00FF00u);
}

TEST_F(GuideWindow, LeftColumnNeedsTransparency)
{
    newProject(QStringLiteral("x"));
    frmGDIPlus *e = editor();
    e->btnTools_Click(0);
    e->btnTools_MouseUp(2, 2, 0, 0, 0);
    EXPECT_EQ(boxes(), (QStringList{QStringLiteral("Quorvane: Guide+|Transparency must be set to use this feature!"),
                                    QStringLiteral("Quorvane: Guide+|Transparency must be set to use this feature!")}));
    EXPECT_EQ(Prompts::shown()[0].style, Prompts::OKOnly + Prompts::Exclamation);
    Prompts::clearShown();
    menus()->mnuTransparent->setChecked(true);
    // The background colour: chosen, then a cancel that leaves it.
    CommonDialog::queueColor(0x123456);
    e->btnTools_Click(0);
    EXPECT_EQ(e->picDisplay(0)->BackColor(), 0x123456u);
    CommonDialog::queueCancel();
    e->btnTools_Click(0);
    EXPECT_EQ(e->picDisplay(0)->BackColor(), 0x123456u);
    EXPECT_TRUE(Prompts::shown().isEmpty());
    e->btnTools_MouseUp(3, 1, 0, 0, 0);
    EXPECT_TRUE(menus()->mnuImages->isVisible());
    menus()->mnuImages->hide();
}

TEST_F(GuideWindow, KeysTabAndTheFormattingShortcuts)
{
    newProject(QStringLiteral("ab"));
    select(1, 0);
    key(Qt::Key_Tab);
    EXPECT_EQ(box()->Text(), QStringLiteral("a\tb"));
    EXPECT_TRUE(box()->hasFocus() || !editor()->isVisible());
    select(0, 1);
    key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(box()->SelBold(), true);
    key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(box()->SelBold(), false);
    key(Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(box()->SelItalic(), true);
    key(Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(box()->SelUnderline(), true);
    EXPECT_EQ(box()->Text(), QStringLiteral("a\tb"));
    // A mixed selection is left as it is.
    select(0, 3);
    key(Qt::Key_I, Qt::ControlModifier);
    EXPECT_FALSE(box()->SelItalic().has_value());
}

TEST_F(GuideWindow, SelectionMirrorSetsTheMenuMarks)
{
    newProject(QStringLiteral("plain\nbold"));
    select(6, 4);
    box()->setSelBold(true);
    box()->setSelStrikeThru(true);
    menus()->mnuBold->setChecked(false);
    select(7, 2);
    EXPECT_TRUE(menus()->mnuBold->isChecked());
    EXPECT_TRUE(menus()->mnuStrike->isChecked());
    EXPECT_FALSE(menus()->mnuItalic->isChecked());
    // Mixed: unchecked; the font entry keeps its caption only when there is one name.
    box()->setSelFontName(QStringLiteral("DejaVu Serif"));
    select(7, 1);
    EXPECT_EQ(menus()->mnuDialog->text(), QStringLiteral("DejaVu Serif"));
    select(0, 10);
    EXPECT_FALSE(menus()->mnuBold->isChecked());
    EXPECT_EQ(menus()->mnuDialog->text(), QStringLiteral("DejaVu Serif"));
    select(1, 0);
    EXPECT_EQ(menus()->mnuDialog->text(), box()->SelFontName().value());
    box()->setSelIndent(21);
    select(2, 0);
    EXPECT_TRUE(menus()->mnuIndent->isChecked());
}

TEST_F(GuideWindow, CaretLineAndColumnMoveTheScrollBar)
{
    newProject(QStringLiteral("first\nsecond\nthird"));
    frmGDIPlus *e = editor();
    e->SetUpRTB1();
    EXPECT_EQ(e->VScroll1->maximum(), 2);
    select(9, 0);
    e->UpdatePosition();
    EXPECT_EQ(e->lblPosition->text(), QStringLiteral("Line: 2 -  Column: 4"));
    EXPECT_EQ(e->VScroll1->value(), 1);
    select(0, 0);
    e->UpdatePosition();
    EXPECT_EQ(e->lblPosition->text(), QStringLiteral("Line: 1 -  Column: 1"));
    EXPECT_EQ(e->VScroll1->value(), 0);
    select(18, 0);
    e->UpdatePosition();
    EXPECT_EQ(e->VScroll1->value(), 2);
    // A wrapped paragraph counts its shown lines.
    box()->setText(QString(400, QLatin1Char('w')).replace(QLatin1String("ww"), QLatin1String("w ")));
    EXPECT_GT(box()->lineCount(), 2);
    EXPECT_EQ(e->VScroll1->maximum(), box()->lineCount() - 1);
}

TEST_F(GuideWindow, ScrollBarWorksPastTheOld16BitLimit)
{
    QStringList lines;
    for (int i = 0; i < 40000; ++i)
        lines << QString::number(i);
    newProject(lines.join(QLatin1Char('\n')));
    frmGDIPlus *e = editor();
    e->SetUpRTB1();
    EXPECT_EQ(e->VScroll1->maximum(), 39999);
    select(box()->document()->findBlockByNumber(35000).position(), 0);
    e->UpdatePosition();
    EXPECT_EQ(e->lblPosition->text(), QStringLiteral("Line: 35001 -  Column: 1"));
    EXPECT_EQ(e->VScroll1->value(), 35000);
}

TEST_F(GuideWindow, TheScrollBarScrollsOnlyWhenTheUserMovesIt)
{
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("line %1").arg(i);
    newProject(lines.join(QLatin1Char('\n')));
    frmGDIPlus *e = editor();
    e->show();
    e->SetUpRTB1();
    box()->verticalScrollBar()->setValue(0);
    // The program moving the bar (the caret) does not scroll.
    e->VScroll1->setValue(50);
    EXPECT_EQ(box()->firstVisibleLine(), 0);
    // The user's move scrolls by the difference to the value last scrolled to.
    e->scrollBarActive = true;
    e->VScroll1->setValue(60);
    EXPECT_EQ(box()->firstVisibleLine(), 60);
    EXPECT_EQ(e->lastScrollValue, 60);
    e->VScroll1->setValue(55);
    EXPECT_EQ(box()->firstVisibleLine(), 55);
    // A press in the text ends it.
    e->RichTextBox1_MouseDown(1, 0, 0, 0);
    EXPECT_FALSE(e->scrollBarActive);
    e->hide();
}

TEST_F(GuideWindow, RightClickInTheTextPopsUpTheEditMenu)
{
    newProject(QStringLiteral("x"));
    editor()->show();
    QTest::mouseClick(box()->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(menus()->mnuEdit->isVisible());
    menus()->mnuEdit->hide();
    editor()->hide();
}

TEST_F(GuideWindow, DraggingOffTheScreenIsUndone)
{
    frmGDIPlus *e = editor();
    const QRect screen = e->screen()->geometry();
    e->move(screen.right() - 100, screen.top() + 10);
    e->show();
    // A right press on the surface keeps the window on the screen without a drag.
    QTest::mousePress(e, Qt::RightButton, Qt::NoModifier, QPoint(300, 310));
    EXPECT_EQ(e->frameGeometry().right(), screen.right());

    // Moved off the screen (a drag, the window manager): back once it rests, not while it moves.
    auto *rest = e->findChild<QTimer *>(QStringLiteral("tmrOnScreen"));
    ASSERT_TRUE(rest);
    e->move(screen.x() - 50, screen.y() - 30);
    ASSERT_TRUE(rest->isActive());
    EXPECT_EQ(e->frameGeometry().topLeft(), QPoint(screen.x() - 50, screen.y() - 30)) << "not while it moves";
    QMetaObject::invokeMethod(rest, "timeout");
    EXPECT_EQ(e->frameGeometry().topLeft(), screen.topLeft());
    e->hide();
}

TEST_F(GuideWindow, ALongTextIsLaidOutBehindTheEditingAndTheRangeFollows)
{
    QStringList paragraphs;
    for (int i = 0; i < 400; ++i)
        paragraphs << QStringLiteral("Paragraph %1: ").arg(i) + QString(60, QLatin1Char('x')).replace(QLatin1String("xx"), QLatin1String("x "))
                          + QString(60, QLatin1Char('y')).replace(QLatin1String("yy"), QLatin1String("y "));
    const QString path = writeFile(QStringLiteral("long.txt"), paragraphs.join(QStringLiteral("\r\n")).toUtf8());
    // The open answers the window system while it reads, so the box's former (empty) text can
    // settle during it: wait for the opened text's own settling.
    QList<const QTextDocument *> settled;
    QObject listener;
    QObject::connect(box(), &RichTextBox::layoutSettled, &listener, [&] { settled << box()->document(); });
    CommonDialog::queueFileName(path);
    menus()->mnuCOpen_Click();
    const QTextDocument *opened = box()->document();
    ASSERT_TRUE(TestTool::waitFor([&] { return settled.contains(opened); }));
    box()->document()->documentLayout()->documentSize();
    const int exact = box()->lineCount();
    EXPECT_GT(exact, 400);
    EXPECT_EQ(editor()->VScroll1->maximum(), exact - 1);
    // The caret's line is exact at once, wherever it is.
    select(box()->document()->lastBlock().position(), 0);
    editor()->UpdatePosition();
    EXPECT_EQ(editor()->lblPosition->text(), QStringLiteral("Line: %1 -  Column: 1").arg(exact - box()->document()->lastBlock().layout()->lineCount() + 1));
}

TEST_F(GuideWindow, TheBarsWorkFromTheKeyboardAndAClickActsOnce)
{
    newProject(QStringLiteral("word"));
    frmGDIPlus *e = editor();
    e->show();
    select(0, 4);
    // A real mouse click on B: one toggle, not one for the release and one for the click.
    QTest::mouseClick(e->btnFile(13), Qt::LeftButton, Qt::NoModifier, QPoint(7, 7));
    EXPECT_TRUE(menus()->mnuBold->isChecked());
    EXPECT_EQ(box()->SelBold(), true);
    // Return on a focused bar button acts as a left click; a menu opens under the button with
    // its first item active.
    e->btnFile(13)->setFocus();
    QTest::keyClick(e->btnFile(13), Qt::Key_Return);
    EXPECT_EQ(box()->SelBold(), false);
    e->btnFile(0)->setFocus();
    QTest::keyClick(e->btnFile(0), Qt::Key_Space);
    ASSERT_TRUE(menus()->mnuFile->isVisible());
    EXPECT_EQ(menus()->mnuFile->activeAction(), menus()->mnuNew);
    EXPECT_EQ(menus()->mnuFile->pos(), e->btnFile(0)->mapToGlobal(QPoint(0, e->btnFile(0)->height())));
    menus()->mnuFile->hide();
    // The picture buttons of the left column too, once transparency is on.
    menus()->mnuTransparent->setChecked(true);
    e->btnTools(3)->setFocus();
    QTest::keyClick(e->btnTools(3), Qt::Key_Return);
    EXPECT_TRUE(menus()->mnuImages->isVisible());
    menus()->mnuImages->hide();
    // The menu key in the text opens the Edit menu.
    box()->setFocus();
    QTest::keyClick(box(), Qt::Key_Menu);
    EXPECT_TRUE(menus()->mnuEdit->isVisible());
    // Its first item that can be chosen is active, so the arrow keys and Return work at once.
    QAction *firstUsable = nullptr;
    for (QAction *a : menus()->mnuEdit->actions())
        if (!firstUsable && a->isVisible() && a->isEnabled() && !a->isSeparator())
            firstUsable = a;
    ASSERT_NE(firstUsable, nullptr);
    EXPECT_EQ(menus()->mnuEdit->activeAction(), firstUsable);
    menus()->mnuEdit->hide();

    // A click whose release opens a modal box (which runs an event loop) still acts once.
    menus()->mnuTransparent->setChecked(false);
    Prompts::clearShown();
    Prompts::setObserver([](const Prompts::Shown &) { QCoreApplication::processEvents(); });
    QTest::mouseClick(e->btnTools(3), Qt::LeftButton, Qt::NoModifier, QPoint(7, 7));
    Prompts::setObserver(nullptr);
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Quorvane: Guide+|Transparency must be set to use this feature!")});
    e->hide();
}
