// The Edit menu, help and exit: undo that redoes, the clipboard commands, Select All, and a
// Clean Paste that leaves the user's clipboard as it was.
#include "ImagerTestSupport.h"
#include "RtfCommon.h"

#include <QAccessible>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>

namespace {

class GuideEdit : public ImagerTest
{
protected:
    QClipboard *clipboard() { return QGuiApplication::clipboard(); }
    // A key pressed and released in the text, as the keyboard gives it.
    void key(int code, const QString &text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(box(), &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
        QApplication::sendEvent(box(), &release);
    }
};

} // namespace

TEST_F(GuideEdit, UndoTwiceRestoresTheStateBeforeTheFirst)
{
    newProject(QStringLiteral("abc"));
    select(3, 0);
    box()->textCursor().insertText(QStringLiteral("def"));
    menus()->mnuUndo_Click();
    EXPECT_EQ(box()->Text(), QStringLiteral("abc"));
    menus()->mnuUndo_Click();
    EXPECT_EQ(box()->Text(), QStringLiteral("abcdef"));
    menus()->mnuUndo_Click();
    EXPECT_EQ(box()->Text(), QStringLiteral("abc"));
}

TEST_F(GuideEdit, CutCopyPasteAndClear)
{
    newProject(QStringLiteral("one two"));
    select(0, 3);
    menus()->mnuCopy_Click();
    EXPECT_EQ(clipboard()->text(), QStringLiteral("one"));
    // Clear deletes without touching the clipboard.
    select(3, 4);
    menus()->mnuDelete_Click();
    EXPECT_EQ(box()->Text(), QStringLiteral("one"));
    EXPECT_EQ(clipboard()->text(), QStringLiteral("one"));
    select(0, 3);
    menus()->mnuCut_Click();
    EXPECT_TRUE(box()->Text().isEmpty());
    menus()->mnuPaste_Click();
    menus()->mnuPaste_Click();
    EXPECT_EQ(box()->Text(), QStringLiteral("oneone"));
    // Formatted text copied keeps its formatting when pasted.
    select(0, 3);
    box()->setSelBold(true);
    menus()->mnuCopy_Click();
    EXPECT_TRUE(clipboard()->mimeData()->hasFormat(QStringLiteral("text/rtf")));
    select(6, 0);
    menus()->mnuPaste_Click();
    select(6, 3);
    EXPECT_EQ(box()->SelBold(), true);
    // A locked text takes no paste.
    box()->setLocked(true);
    menus()->mnuPaste_Click();
    EXPECT_EQ(box()->Text(), QStringLiteral("oneoneone"));
}

TEST_F(GuideEdit, SelectAll)
{
    newProject();
    menus()->mnuSelectAll_Click();
    EXPECT_EQ(box()->SelLength(), 0);
    box()->setText(QStringLiteral("a\nbc"));
    menus()->mnuSelectAll_Click();
    EXPECT_EQ(box()->SelStart(), 0);
    EXPECT_EQ(box()->SelText(), QStringLiteral("a\r\nbc"));

    // A picture is a character of the text too: all of it is selected and cleared.
    newProject();
    box()->insertPlainText(QStringLiteral("ab"));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    box()->InsertPicture(picture);
    box()->insertPlainText(QStringLiteral("cd"));
    menus()->mnuSelectAll_Click();
    menus()->mnuDelete_Click();
    EXPECT_EQ(box()->Text(), QString());
    EXPECT_EQ(box()->TextLength(), 0);
}

TEST_F(GuideEdit, CleanPastePastesPlainTextAndLeavesTheClipboard)
{
    newProject(QStringLiteral("[]"));
    auto *data = new QMimeData;
    data->setText(QStringLiteral("Bold\nline"));
    data->setHtml(QStringLiteral("<b>Bold</b><br>line"));
    data->setData(QStringLiteral("text/rtf"), "{\\rtf1 {\\b Bold}\\par line}");
    clipboard()->setMimeData(data);
    select(1, 0);
    menus()->mnuPasteClean_Click();
    EXPECT_EQ(box()->Text(), QStringLiteral("[Bold\r\nline]"));
    select(1, 4);
    EXPECT_EQ(box()->SelBold(), false);
    // The clipboard still holds every format the user put there.
    const QMimeData *now = clipboard()->mimeData();
    EXPECT_TRUE(now->hasHtml());
    EXPECT_TRUE(now->hasFormat(QStringLiteral("text/rtf")));
    EXPECT_EQ(now->text(), QStringLiteral("Bold\nline"));

    // A picture alone: nothing is pasted and the picture stays.
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    clipboard()->setImage(image);
    menus()->mnuPasteClean_Click();
    EXPECT_EQ(box()->Text(), QStringLiteral("[Bold\r\nline]"));
    EXPECT_TRUE(clipboard()->mimeData()->hasImage());
}

TEST_F(GuideEdit, HelpAndAboutBoxes)
{
    menus()->mnuAbout_Click();
    menus()->mnuShortCuts_Click();
    menus()->mnuCHelp_Click();
    ASSERT_EQ(Prompts::shown().size(), 3);
    EXPECT_EQ(Prompts::shown()[0].prompt, QStringLiteral("Quorvane: Guide+ v2.0"));
    EXPECT_EQ(Prompts::shown()[0].title, QStringLiteral("Quorvane: PNG Imager"));
    EXPECT_EQ(Prompts::shown()[0].style, Prompts::OKOnly + Prompts::Information);
    EXPECT_EQ(Prompts::shown()[1].prompt,
              QStringLiteral("Short Cuts\rCTRL-B     Bold\rCTRL-I     Italic\rCTRL-U     Underline\rCTRL-Z     Undo/Redo\r"
                             "CTRL-X     Cut\rCTRL-C     Copy\rCTRL-V     Paste"));
    EXPECT_EQ(Prompts::shown()[1].title, QStringLiteral("Quorvane: Guide+ "));
    EXPECT_EQ(Prompts::shown()[1].style, Prompts::OKOnly + Prompts::Question);
    EXPECT_EQ(Prompts::shown()[2].prompt, QStringLiteral("Seriously?"));
    EXPECT_EQ(Prompts::shown()[2].title, QStringLiteral("Quorvane: Guide+"));
}

TEST_F(GuideEdit, TheMenuTreeCarriesEveryDesignName)
{
    const struct
    {
        const char *menu;
        QStringList items;
    } tree[] = {
        {"mnuFile", {"New Project", "Open Project", "", "PNG Snap", "", "Save Project", "Save Project As", "", "Exit"}},
        {"mnuEdit", {"UnDo", "", "Cut", "Copy", "Paste", "Clear", "", "Select All", "", "Clean Paste"}},
        {"mnuFormat", {"Color", "", "Bold", "Italic", "Underline", "StrikeThru", "", "Font"}},
        {"mnuInsert", {"   Hanging Indent", "   Indent", QStringLiteral(" \u00B7      Bullet"), "", "Insert Image"}},
        {"mnuTools", {"Transparency", "", "Options", "DocMaker", "PNG Renamer"}},
        {"mnuHelp", {"About", "ctrl-Short Cuts", "", "Help"}},
        {"mnuImages", {"Toggle Background", "", "Introduction", "Controls", "Characters", "Cheats", "Walktrough",
                       "Side Quests", "Encyclopaedia", "History"}},
        {"mnuSmall_Image", {"Insert Image", "Paste Image", "", "Clear"}},
        {"mnuLarge_Image", {"Insert Image", "Paste Image", "", "Clear"}},
    };
    for (const auto &t : tree) {
        QMenu *m = menus()->findChild<QMenu *>(QLatin1String(t.menu));
        ASSERT_NE(m, nullptr) << t.menu;
        QStringList captions;
        for (QAction *a : m->actions())
            captions << a->text();
        EXPECT_EQ(captions, t.items) << t.menu;
    }
    for (const char *name : {"mnuNew", "mnuCOpen", "mnuPNGSnap", "mnuSaveAs", "mnuDelete", "mnuPasteClean", "mnuDialog",
                             "mnuHIndent", "mnuCInsert", "mnuTransparent", "mnuDoc_Maker", "mnuReNamer", "mnuCHelp",
                             "mnuBackGround", "mnuInsert_History", "mnuSmall_Clear", "mnuLarge_Paste"})
        EXPECT_NE(menus()->findChild<QAction *>(QLatin1String(name)), nullptr) << name;
    EXPECT_TRUE(menus()->mnuTransparent->isCheckable());
    EXPECT_TRUE(menus()->mnuBackGround->isCheckable());
}

TEST_F(GuideEdit, HiddenTextIsNoCaretStopAndNothingAScreenReaderMeets)
{
    // Hidden text of a project from a word processor: between two spaces.
    CommonDialog::queueFileName(writeFile(QStringLiteral("guides/hidden.rtf"),
                                          "{\\rtf1\\ansi Before {\\v hidden} after\\par}"));
    menus()->mnuCOpen_Click();
    RichTextBox *t = box();
    const QString shown = QStringLiteral("Before  after");

    // A screen reader reads the text shown, and nothing in its place.
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(t);
    ASSERT_NE(a, nullptr);
    QAccessibleTextInterface *text = a->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), shown.size());
    EXPECT_EQ(text->text(0, text->characterCount()), shown);
    EXPECT_EQ(t->Text(), shown);

    // Every Right press moves the caret on by one character shown, Left back the same way.
    QTextCursor c = t->textCursor();
    c.movePosition(QTextCursor::Start);
    t->setTextCursor(c);
    int x = t->cursorRect().x();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        key(Qt::Key_Right);
        EXPECT_GT(t->cursorRect().x(), x) << "press " << i + 1;
        x = t->cursorRect().x();
        EXPECT_EQ(text->cursorPosition(), i + 1);
    }
    EXPECT_TRUE(t->textCursor().atEnd());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        key(Qt::Key_Left);
        EXPECT_LT(t->cursorRect().x(), x) << "press " << i + 1;
        x = t->cursorRect().x();
    }
    EXPECT_TRUE(t->textCursor().atStart());

    // Kept: saved, it is hidden text where it was; text typed where it lies goes after it, shown.
    EXPECT_TRUE(t->TextRTF().contains("Before {\\v hidden} after")) << t->TextRTF().constData();
    c.setPosition(7);
    t->setTextCursor(c);
    key(Qt::Key_X, QStringLiteral("X"));
    key(Qt::Key_Y, QStringLiteral("Y"));
    EXPECT_EQ(text->text(0, text->characterCount()), QStringLiteral("Before XY after"));
    EXPECT_TRUE(t->TextRTF().contains("Before {\\v hidden}XY after")) << t->TextRTF().constData();
    // Opened again, it reads the same.
    menus()->mnuSave_Click();
    CommonDialog::queueFileName(home.file(QStringLiteral("guides/hidden.rtf")));
    menus()->mnuCOpen_Click();
    EXPECT_EQ(box()->Text(), QStringLiteral("Before XY after"));
    EXPECT_TRUE(box()->TextRTF().contains("Before {\\v hidden}XY after"));
}
