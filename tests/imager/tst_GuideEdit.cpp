// The Edit menu, help and exit: undo that redoes, the clipboard commands, Select All, and a
// Clean Paste that leaves the user's clipboard as it was.
#include "ImagerTestSupport.h"
#include "RtfCommon.h"

#include <QAccessible>
#include <QClipboard>
#include <QDrag>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstring>
#include <utility>

namespace {

class GuideEdit : public ImagerTest
{
protected:
    QClipboard *clipboard() { return QGuiApplication::clipboard(); }
    // A key pressed and released in the text, as the keyboard gives it.
    void key(int code, const QString &text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
        QApplication::sendEvent(box(), &press);
        QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
        QApplication::sendEvent(box(), &release);
    }
    // Keys as a line of words: "5 Right", "2 Shift+Left", "Backspace", "Ctrl+A", "type XY".
    void keys(const QString &line)
    {
        static const QHash<QString, int> named = {
            {"Left", Qt::Key_Left},           {"Right", Qt::Key_Right}, {"Home", Qt::Key_Home},
            {"Backspace", Qt::Key_Backspace}, {"Delete", Qt::Key_Delete}, {"Return", Qt::Key_Return},
            {"Tab", Qt::Key_Tab},
            {"A", Qt::Key_A},                 {"V", Qt::Key_V},         {"X", Qt::Key_X},
            {"Z", Qt::Key_Z},
        };
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < words.size(); ++i) {
            if (words[i] == QLatin1String("type")) {
                for (const QChar c : words.value(++i))
                    key(Qt::Key_A + (c.toUpper().unicode() - 'A'), QString(c));
                continue;
            }
            bool number = false;
            const int times = words[i].toInt(&number);
            QString name = number ? words.value(++i) : words[i];
            Qt::KeyboardModifiers modifiers;
            for (const auto &[prefix, modifier] : {std::pair("Shift+", Qt::ShiftModifier), std::pair("Ctrl+", Qt::ControlModifier)})
                if (name.startsWith(QLatin1String(prefix))) {
                    modifiers |= modifier;
                    name.remove(0, int(strlen(prefix)));
                }
            ASSERT_TRUE(named.contains(name)) << name.toStdString();
            const bool letter = named[name] >= Qt::Key_A && named[name] <= Qt::Key_Z;
            const QString text = modifiers & Qt::ControlModifier ? (letter ? QString(QChar(named[name] - Qt::Key_A + 1)) : QString())
                : named[name] == Qt::Key_Return                  ? QStringLiteral("\r")
                : named[name] == Qt::Key_Backspace               ? QStringLiteral("\b")
                : named[name] == Qt::Key_Delete                  ? QStringLiteral("\x7f")
                : named[name] == Qt::Key_Tab                     ? QStringLiteral("\t")
                                                                 : QString();
            for (int n = 0; n < (number ? times : 1); ++n)
                key(named[name], text, modifiers);
        }
    }
    // Opens `rtf` as a project, the caret at the start.
    void openRtf(const QByteArray &rtf)
    {
        CommonDialog::queueFileName(writeFile(QStringLiteral("guides/hidden.rtf"), rtf));
        menus()->mnuCOpen_Click();
        box()->moveCursor(QTextCursor::Start);
    }
    // The paragraphs of the saved project as written, without the formatting words around
    // them, joined by " | ".
    std::string saved()
    {
        menus()->mnuSave_Click();
        QStringList out;
        const QString rtf = QString::fromLatin1(home.read(QStringLiteral("guides/hidden.rtf")));
        static const QRegularExpression paragraph(QStringLiteral("\\\\pard(?:\\\\[a-z]+-?\\d*)* ?(.*?)(?:\\\\[a-z]+-?\\d* ?)*\\\\par\\r\\n"));
        for (auto it = paragraph.globalMatch(rtf); it.hasNext();)
            out << it.next().captured(1);
        return out.join(QLatin1String(" | ")).toStdString();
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

TEST_F(GuideEdit, HiddenTextGoesOnlyWithASelectionThatSpansIt)
{
    // Hidden text sits between two characters shown (or at a paragraph's start). A removal takes
    // it only when it takes the characters on both sides of it; one that ends or starts where it
    // sits leaves it there, after what is typed in the removed text's stead.
    const QByteArray two = "{\\rtf1\\ansi Para1\\par {\\v H1}Para2\\par}";
    const QByteArray one = "{\\rtf1\\ansi ab{\\v H}cd\\par}";
    const struct
    {
        const char *what;
        QByteArray rtf;
        const char *keys;
        const char *saved;
    } cases[] = {
        {"Backspace joins its paragraph to the one before", two, "6 Right Backspace", "Para1{\\v H1}Para2"},
        {"Delete joins it", two, "5 Right Delete", "Para1{\\v H1}Para2"},
        {"an empty paragraph before it goes", "{\\rtf1\\ansi \\par {\\v H1}Para2\\par}", "Delete", "{\\v H1}Para2"},
        {"the joined paragraph has its own", "{\\rtf1\\ansi {\\v H0}Para1\\par {\\v H1}Para2\\par}", "6 Right Backspace",
         "{\\v H0}Para1{\\v H1}Para2"},
        {"Backspace on the character before it", one, "2 Right Backspace", "a{\\v H}cd"},
        {"Delete of the character before it", one, "Right Delete", "a{\\v H}cd"},
        {"Delete of the character after it", one, "2 Right Delete", "ab{\\v H}d"},
        {"Ctrl+Backspace of the word before it", "{\\rtf1\\ansi one two{\\v H} three\\par}", "7 Right Ctrl+Backspace",
         "one {\\v H} three"},
        {"typing over the character before it, selected left to right", one, "Right Shift+Right type X", "aX{\\v H}cd"},
        {"the same selected right to left", one, "2 Right Shift+Left type X", "aX{\\v H}cd"},
        {"typing over the character after it", one, "3 Right Shift+Left type X", "ab{\\v H}Xd"},
        {"typing over the character after it, selected left to right", one, "2 Right Shift+Right type X", "ab{\\v H}Xd"},
        {"Return over the character before it", one, "Right Shift+Right Return", "a | {\\v H}cd"},
        {"Tab over the character before it, selected right to left", one, "2 Right Shift+Left Tab", "a\\tab {\\v H}cd"},
        {"a selection that spans it, left to right", one, "Right 2 Shift+Right type X", "aXd"},
        {"a selection that spans it, right to left", one, "3 Right 2 Shift+Left Backspace", "ad"},
        {"a selection over the paragraph break before it", two, "4 Right 3 Shift+Right type X", "ParaXara2"},
        {"a selection from a paragraph's start over the next one's start",
         "{\\rtf1\\ansi {\\v H0}ab\\par {\\v H1}cd\\par}", "4 Shift+Right type X", "{\\v H0}Xd"},
        {"a selection of the whole first paragraph and its break",
         "{\\rtf1\\ansi {\\v H0}ab\\par {\\v H1}cd\\par}", "3 Shift+Right Delete", "{\\v H0H1}cd"},
        {"the whole text", "{\\rtf1\\ansi {\\v H0}ab{\\v H}c\\par d{\\v H2}\\par}", "Ctrl+A type X", "X"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        openRtf(c.rtf);
        keys(QLatin1String(c.keys));
        EXPECT_EQ(saved(), c.saved);
        // The hidden text stays out of the way: nothing of it in the text a screen reader reads.
        EXPECT_FALSE(box()->Text().contains(QLatin1Char('H')));
    }
    // Text an input method gives over the character before it, selected right to left.
    openRtf(one);
    keys(QStringLiteral("2 Right Shift+Left"));
    QInputMethodEvent input;
    input.setCommitString(QStringLiteral("\u00E9"));
    QApplication::sendEvent(box(), &input);
    EXPECT_EQ(box()->Text(), QStringLiteral("a\u00E9cd"));
    EXPECT_EQ(saved(), "a\\'e9{\\v H}cd");
}

TEST_F(GuideEdit, UndoBringsHiddenTextBackWithTheEditItWentWith)
{
    openRtf("{\\rtf1\\ansi {\\v H0}ab{\\v H}cd\\par {\\v H1}ef\\par}");
    const std::string before = saved();
    ASSERT_EQ(before, "{\\v H0}ab{\\v H}cd | {\\v H1}ef");
    // A selection that spans two of them, then the undo and its redo.
    keys(QStringLiteral("Right 5 Shift+Right type X"));
    EXPECT_EQ(saved(), "{\\v H0}aXf");
    keys(QStringLiteral("Ctrl+Z"));
    EXPECT_EQ(saved(), before);
    keys(QStringLiteral("Ctrl+Z"));
    EXPECT_EQ(saved(), "{\\v H0}aXf");
    keys(QStringLiteral("Ctrl+Z"));
    // A join that keeps it, undone: the paragraph opens with it again.
    box()->moveCursor(QTextCursor::Start);
    keys(QStringLiteral("5 Right Backspace"));
    EXPECT_EQ(saved(), "{\\v H0}ab{\\v H}cd{\\v H1}ef");
    keys(QStringLiteral("Ctrl+Z"));
    EXPECT_EQ(saved(), before);
}

TEST_F(GuideEdit, CutAndPasteTakeTheHiddenTextTheSelectionSpans)
{
    openRtf("{\\rtf1\\ansi ab{\\v H}cd\\par}");
    // Cut up to it: the clipboard takes none of it, the text keeps it.
    keys(QStringLiteral("Right Shift+Right Ctrl+X"));
    EXPECT_EQ(clipboard()->text(), QStringLiteral("b"));
    EXPECT_FALSE(clipboard()->mimeData()->data(QStringLiteral("text/rtf")).contains("{\\v "));
    EXPECT_EQ(saved(), "a{\\v H}cd");
    // Cut over it: it moves with the text, and comes back with a paste.
    keys(QStringLiteral("Home 2 Shift+Right"));
    menus()->mnuCut_Click();
    EXPECT_EQ(box()->Text(), QStringLiteral("d"));
    EXPECT_EQ(saved(), "d");
    keys(QStringLiteral("Right"));
    menus()->mnuPaste_Click();
    EXPECT_EQ(saved(), "da{\\v H}c");
    // A paste over a selection up to it goes in front of it.
    openRtf("{\\rtf1\\ansi ab{\\v H}cd\\par}");
    clipboard()->setText(QStringLiteral("XY"));
    keys(QStringLiteral("2 Shift+Right Ctrl+V"));
    EXPECT_EQ(saved(), "XY{\\v H}cd");
}

TEST_F(GuideEdit, DraggingTextInsideTheEditorMovesOnlyTheHiddenTextItSpans)
{
    // A drag runs an event loop of the windowing system's, which the offscreen platform has not.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "no drag and drop offscreen; run on X through run_tray_xvfb.sh";
    openRtf("{\\rtf1\\ansi ab{\\v H}cd ef\\par}");
    frmGDIPlus *e = editor();
    e->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(e));
    RichTextBox *t = box();
    QWindow *window = e->windowHandle();
    ASSERT_TRUE(window);
    // The point of the text at `position`, a little inside the character after it.
    const auto at = [&](int position) {
        QTextCursor c(t->document());
        c.setPosition(position);
        return t->viewport()->mapTo(e, t->cursorRect(c).center() + QPoint(2, 0));
    };
    // A drag of the selection from `from` to the place before character `to`, by the mouse.
    const auto drag = [&](int start, int length, int to) {
        select(start, length);
        const QPoint from = at(start);
        const QPoint target = at(to) - QPoint(3, 0);
        // Once the drag runs (in its own event loop), the pointer goes to the target and lets go.
        QTimer drop;
        drop.setInterval(0);
        QObject::connect(&drop, &QTimer::timeout, window, [&, target] {
            if (!t->findChild<QDrag *>())
                return;
            drop.stop();
            QTest::mouseMove(window, target);
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, target);
        });
        drop.start();
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
        // A hand moves a pixel or two before it is far enough for a drag.
        QTest::mouseMove(window, from + QPoint(1, 0));
        QTest::mouseMove(window, from + QPoint(QApplication::startDragDistance() + 8, 0));
        drop.stop();
    };
    // "b", up to the hidden text, after "ef": the hidden text stays after "a", in the drop's undo
    // step.
    drag(1, 1, 7);
    EXPECT_EQ(box()->Text().toStdString(), "acd efb");
    EXPECT_EQ(saved(), "a{\\v H}cd efb");
    keys(QStringLiteral("Ctrl+Z"));
    EXPECT_EQ(saved(), "ab{\\v H}cd ef");
    // "bc", over it: it goes with them.
    drag(1, 2, 7);
    EXPECT_EQ(box()->Text().toStdString(), "ad efbc");
    EXPECT_EQ(saved(), "ad efb{\\v H}c");
}
