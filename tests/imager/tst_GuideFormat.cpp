// The formatting commands: the toggles flip their mark and give the whole selection the new
// state, the paragraph commands, and the colour and font dialogs.
#include "ImagerTestSupport.h"
#include "RealDialogs.h"
#include "ucUpDownBox.h"

#include <QDialogButtonBox>
#include <QFontDialog>
#include <QPushButton>
#include <QTextBlock>

namespace {

class GuideFormat : public ImagerTest
{
};

} // namespace

TEST_F(GuideFormat, TogglesFlipTheMarkWithoutLookingAtTheSelection)
{
    newProject(QStringLiteral("one two three"));
    select(0, 3);
    box()->setSelBold(true);
    select(0, 7);   // partly bold: the mark is cleared
    ASSERT_FALSE(menus()->mnuBold->isChecked());
    menus()->mnuBold_Click();
    EXPECT_TRUE(menus()->mnuBold->isChecked());
    EXPECT_EQ(box()->SelBold(), true);
    menus()->mnuBold_Click();
    EXPECT_EQ(box()->SelBold(), false);
    const struct
    {
        QAction *item;
        void (frmGDIMenu::*command)();
        std::optional<bool> (RichTextBox::*read)() const;
    } toggles[] = {
        {menus()->mnuItalic, &frmGDIMenu::mnuItalic_Click, &RichTextBox::SelItalic},
        {menus()->mnuUnderline, &frmGDIMenu::mnuUnderline_Click, &RichTextBox::SelUnderline},
        {menus()->mnuStrike, &frmGDIMenu::mnuStrike_Click, &RichTextBox::SelStrikeThru},
    };
    for (const auto &t : toggles) {
        (menus()->*t.command)();
        EXPECT_TRUE(t.item->isChecked());
        EXPECT_EQ((box()->*t.read)(), true) << qPrintable(t.item->objectName());
    }
    // A menu click goes through the same command: one flip, not two.
    menus()->mnuStrike->trigger();
    EXPECT_FALSE(menus()->mnuStrike->isChecked());
    EXPECT_EQ(box()->SelStrikeThru(), false);
}

TEST_F(GuideFormat, BoldAtTheCaretFormatsWhatIsTypedNext)
{
    newProject(QStringLiteral("ab"));
    select(1, 0);
    menus()->mnuBold_Click();
    box()->textCursor().insertText(QStringLiteral("X"));
    select(1, 1);
    EXPECT_EQ(box()->SelBold(), true);
    select(0, 1);
    EXPECT_EQ(box()->SelBold(), false);
}

TEST_F(GuideFormat, ParagraphCommands)
{
    newProject(QStringLiteral("first\nsecond\nthird"));
    select(2, 8);   // the first two paragraphs
    menus()->mnuBullet_Click();
    EXPECT_TRUE(menus()->mnuBullet->isChecked());
    EXPECT_EQ(box()->BulletIndent(), 30);
    EXPECT_EQ(box()->SelBullet(), true);
    const QTextDocument *doc = box()->document();
    EXPECT_EQ(doc->begin().textList(), doc->begin().next().textList());
    EXPECT_EQ(doc->lastBlock().textList(), nullptr);
    menus()->mnuBullet_Click();
    EXPECT_EQ(box()->SelBullet(), false);
    EXPECT_EQ(box()->BulletIndent(), 30);

    // Indent takes "Left Margin" as it is at the moment of the command.
    options()->ucRTBIndent->setValue(40);
    select(14, 0);
    menus()->mnuIndent_Click();
    EXPECT_EQ(box()->SelIndent(), 40);
    options()->ucRTBIndent->setValue(10);
    EXPECT_EQ(box()->SelIndent(), 40);
    menus()->mnuIndent_Click();
    EXPECT_EQ(box()->SelIndent(), 0);
    options()->ucRTBIndent->setValue(0);
    menus()->mnuIndent_Click();
    EXPECT_TRUE(menus()->mnuIndent->isChecked());
    EXPECT_EQ(box()->SelIndent(), 0);

    // Hanging indent: following lines 30 px right of the first; the first stays.
    menus()->mnuIndent->setChecked(false);
    box()->setSelIndent(12);
    menus()->mnuHIndent_Click();
    EXPECT_EQ(box()->SelHangingIndent(), 30);
    EXPECT_EQ(box()->SelIndent(), 12);
    EXPECT_DOUBLE_EQ(doc->lastBlock().blockFormat().leftMargin(), 42.0);
    menus()->mnuHIndent_Click();
    EXPECT_EQ(box()->SelHangingIndent(), 0);
    EXPECT_EQ(box()->SelIndent(), 12);
}

TEST_F(GuideFormat, ColourOfAMixedSelectionStartsFromTheLastColour)
{
    newProject(QStringLiteral("two colours"));
    select(0, 3);
    box()->setSelColor(0x0000FF);
    select(0, 11);
    options()->CDialog1.Color = 0x00AA00;
    CommonDialog::queueColor(0x123456);
    menus()->mnuColor_Click();
    ASSERT_EQ(CommonDialog::shown().size(), 1);
    EXPECT_EQ(CommonDialog::shown()[0].color, 0x00AA00u);
    EXPECT_EQ(CommonDialog::shown()[0].flags, 2);
    EXPECT_EQ(box()->SelColor(), 0x123456u);
    EXPECT_EQ(editor()->btnFile(11)->ForeColor(), 0x123456u);
    EXPECT_EQ(editor()->btnFile(11)->HighlightColor(), 0x123456u);
    EXPECT_NE(editor()->btnFile(16)->ForeColor(), 0x123456u);
    // Cancel changes nothing.
    CommonDialog::queueCancel();
    menus()->mnuColor_Click();
    EXPECT_EQ(box()->SelColor(), 0x123456u);
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

TEST_F(GuideFormat, FontAppliesOnlyWhatTheUserChangedRunByRun)
{
    // A red line at 8.5 points, OK without changes: the line stays as it was, though the dialog
    // holds whole points and has no colour.
    newProject(QStringLiteral("red line\nnext"));
    select(0, 8);
    box()->setSelColor(0x0000FF);
    box()->setSelFontSize(8.5f);
    const QString face = *box()->SelFontName();
    CommonDialog::queueFontUnchanged();
    menus()->mnuDialog_Click();
    ASSERT_EQ(CommonDialog::shown().size(), 1);
    EXPECT_EQ(CommonDialog::shown()[0].flags, 259);
    EXPECT_EQ(box()->SelItalic(), false);
    EXPECT_EQ(box()->SelBold(), false);
    EXPECT_EQ(box()->SelFontSize(), 8.5f);
    EXPECT_EQ(box()->SelFontName(), face);
    EXPECT_EQ(box()->SelColor(), 0x0000FFu);
    EXPECT_EQ(editor()->btnFile(11)->ForeColor(), 0x0000FFu);
    EXPECT_EQ(editor()->btnFile(16)->ForeColor(), 0x0000FFu);
    const QByteArray rtf = box()->TextRTF();
    EXPECT_TRUE(rtf.contains("\\fs17\\cf1 red line")) << rtf.constData();
    EXPECT_FALSE(rtf.contains("\\i")) << rtf.constData();

    // Two colours, two sizes and two faces; the shared dialog last held the page's colour. Bold
    // alone is changed: every run keeps its colour, size and face.
    select(0, 3);
    box()->setSelColor(0x00AA00);
    box()->setSelFontSize(12);
    box()->setSelFontName(QStringLiteral("DejaVu Serif"));
    select(0, 8);
    options()->CDialog1.Color = 0xFFFFFF;
    options()->CDialog1.FontName = QStringLiteral("DejaVu Sans");
    CommonDialog::queueFontChange([](QFont &f) { f.setBold(true); });
    menus()->mnuDialog_Click();
    EXPECT_EQ(box()->SelBold(), true);
    select(0, 3);
    EXPECT_EQ(box()->SelColor(), 0x00AA00u);
    EXPECT_EQ(box()->SelFontSize(), 12.0f);
    EXPECT_EQ(box()->SelFontName(), QStringLiteral("DejaVu Serif"));
    select(3, 5);
    EXPECT_EQ(box()->SelColor(), 0x0000FFu);
    EXPECT_EQ(box()->SelFontSize(), 8.5f);
    EXPECT_EQ(box()->SelFontName(), face);
    EXPECT_EQ(box()->SelBold(), true);
    // The buttons keep their colour: the selection had none of its own.
    EXPECT_EQ(editor()->btnFile(16)->ForeColor(), 0x0000FFu);

    // A face chosen for the mixed selection goes to all of it; the sizes stay. The dialog opened
    // on the face it held last.
    select(0, 8);
    options()->CDialog1.FontName = QStringLiteral("Last Face");
    CommonDialog::queueFontChange([](QFont &f) { f.setFamily(QStringLiteral("DejaVu Sans Mono")); });
    menus()->mnuDialog_Click();
    EXPECT_EQ(CommonDialog::shown().back().font.family(), QStringLiteral("Last Face"));
    EXPECT_EQ(box()->SelFontName(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(box()->SelFontSize(), std::nullopt);
    EXPECT_EQ(box()->SelBold(), true);

    // Cancel: nothing changes.
    CommonDialog::queueCancel();
    menus()->mnuDialog_Click();
    EXPECT_EQ(box()->SelFontName(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

// The same through Qt's own font dialog, shown and closed with OK as the user does.
TEST_F(GuideFormat, FontThroughTheRealDialogKeepsWhatTheUserLeft)
{
    newProject(QStringLiteral("red line"));
    select(0, 8);
    box()->setSelColor(0x0000FF);
    box()->setSelFontSize(8.5f);
    box()->setSelFontName(QStringLiteral("DejaVu Sans"));
    QString shownFace;
    withRealDialogs([&] { menus()->mnuDialog_Click(); }, [&](QWidget *w) {
        auto *fonts = qobject_cast<QFontDialog *>(w);
        ASSERT_NE(fonts, nullptr) << w->metaObject()->className();
        shownFace = fonts->currentFont().styleName();
        if (const QString dir = qEnvironmentVariable("QUORVANE_SHOTS"); !dir.isEmpty())
            fonts->grab().save(QDir(dir).filePath(QStringLiteral("gdimenu-font-dialog.png")));
        fonts->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    // The dialog opened on the plain face, and OK left the line as it was.
    EXPECT_EQ(shownFace, QStringLiteral("Book"));
    EXPECT_EQ(box()->SelItalic(), false);
    EXPECT_EQ(box()->SelFontSize(), 8.5f);
    EXPECT_EQ(box()->SelColor(), 0x0000FFu);
    EXPECT_EQ(box()->SelFontName(), QStringLiteral("DejaVu Sans"));
}
