// The Edit menu, help and exit: undo that redoes, the clipboard commands, Select All, and a
// Clean Paste that leaves the user's clipboard as it was.
#include "ImagerTestSupport.h"
#include "RtfCommon.h"

#include <QAccessible>
#include <QClipboard>
#include <QDrag>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMap>
#include <QMimeData>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <random>
#include <utility>

namespace {

// The paragraphs of RTF as the editor writes it, without the formatting words around them.
QStringList paragraphsOf(const QByteArray &rtf)
{
    QStringList out;
    static const QRegularExpression paragraph(
        QStringLiteral("\\\\pard(?:\\\\[a-z]+-?\\d*)* ?(.*?)(?:\\\\[a-z]+-?\\d* ?)*\\\\par\\r\\n"));
    for (auto it = paragraph.globalMatch(QString::fromLatin1(rtf)); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

// Keys pressed in an opened text, and the paragraphs saved then (as GuideEdit::saved gives them).
struct KeyCase
{
    const char *what;
    QByteArray rtf;
    const char *keys;
    const char *saved;
};

// A text with hidden text, written as the user would read it with hidden text shown: the
// characters shown, '\n' between paragraphs, and the hidden text of each place between two of
// them in braces ("{H0}ab{H1}cd\n{H2}ef").
struct HiddenModel
{
    QString text;
    QMap<int, QString> hidden;

    static HiddenModel parse(const QString &notation)
    {
        HiddenModel m;
        for (qsizetype i = 0; i < notation.size(); ++i) {
            if (notation.at(i) != QLatin1Char('{')) {
                m.text += notation.at(i);
                continue;
            }
            const qsizetype close = notation.indexOf(QLatin1Char('}'), i);
            m.hidden[m.length()] += notation.mid(i + 1, close - i - 1);
            i = close;
        }
        return m;
    }
    // What the editor's RTF holds, in this notation.
    static QString notationOf(const QByteArray &rtf)
    {
        static const QRegularExpression word(QStringLiteral("^\\\\[a-z]+-?\\d* ?"));
        QStringList paragraphs;
        for (const QString &body : paragraphsOf(rtf)) {
            QString out;
            for (qsizetype i = 0; i < body.size();) {
                if (body.mid(i, 4) == QLatin1String("{\\v ")) {
                    const qsizetype close = body.indexOf(QLatin1Char('}'), i);
                    out += QLatin1Char('{') + body.mid(i + 4, close - i - 4) + QLatin1Char('}');
                    i = close + 1;
                } else if (const auto m = word.match(QStringView(body).mid(i)); m.hasMatch()) {
                    i += m.capturedLength();
                } else {
                    out += body.at(i++);
                }
            }
            // Hidden texts that meet are one.
            paragraphs << out.replace(QLatin1String("}{"), QString());
        }
        return paragraphs.join(QLatin1Char('\n'));
    }
    QString notation() const
    {
        QString out;
        for (int p = 0; p <= length(); ++p) {
            if (!hidden.value(p).isEmpty())
                out += QLatin1Char('{') + hidden.value(p) + QLatin1Char('}');
            if (p < length())
                out += text.at(p);
        }
        return out;
    }
    // As a word processor writes it.
    QByteArray rtf() const
    {
        QString body = notation();
        body.replace(QLatin1String("{"), QLatin1String("{\\v "));
        body.replace(QLatin1String("\n"), QLatin1String("\\par "));
        return "{\\rtf1\\ansi " + body.toLatin1() + "\\par}";
    }
    int length() const { return int(text.size()); }
    bool whole(int s, int e) const { return s == 0 && e == length() && e > 0; }
    // What a cut of [s, e) takes along: its characters and the hidden text it spans.
    HiddenModel cut(int s, int e) const
    {
        HiddenModel m{text.mid(s, e - s), {}};
        for (auto it = hidden.begin(); it != hidden.end(); ++it)
            if ((s < it.key() && it.key() < e) || (whole(s, e) && (it.key() == s || it.key() == e)))
                m.hidden[it.key() - s] = it.value();
        return m;
    }
    // [s, e) replaced by `with`, as the design has it: the hidden text the removal spans goes;
    // that at its start stays in front of what comes in, that at its end after it.
    void replace(int s, int e, const HiddenModel &with)
    {
        const bool all = whole(s, e);
        const QString before = all ? QString() : hidden.value(s);
        const QString after = all || e == s ? QString() : hidden.value(e);
        QMap<int, QString> next;
        const auto put = [&next](int p, const QString &h) {
            if (!h.isEmpty())
                next[p] += h;
        };
        for (auto it = hidden.begin(); it != hidden.end(); ++it)
            if (it.key() < s)
                put(it.key(), it.value());
        put(s, before);
        for (auto it = with.hidden.begin(); it != with.hidden.end(); ++it)
            put(s + it.key(), it.value());
        put(s + with.length(), after);
        for (auto it = hidden.begin(); it != hidden.end(); ++it)
            if (it.key() > e)
                put(it.key() - (e - s) + with.length(), it.value());
        text = text.left(s) + with.text + text.mid(e);
        hidden = next;
    }
    // Paragraphs on one line, for messages.
    static QString oneLine(QString notation) { return notation.replace(QLatin1Char('\n'), QLatin1String(" | ")); }
    bool holdsAnyOf(const HiddenModel &other) const
    {
        const QStringList mine = hidden.values();
        for (const QString &h : other.hidden)
            for (const QString &m : mine)
                if (m.contains(h))
                    return true;
        return false;
    }
};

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
            {"Tab", Qt::Key_Tab},             {"End", Qt::Key_End},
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
    // Opens `rtf` as a project, the caret at the start; the text before is let go unsaved.
    void openRtf(const QByteArray &rtf)
    {
        menus()->markClean();
        CommonDialog::queueFileName(writeFile(QStringLiteral("guides/hidden.rtf"), rtf));
        menus()->mnuCOpen_Click();
        box()->moveCursor(QTextCursor::Start);
    }
    // The paragraphs of the saved project as written, without the formatting words around
    // them, joined by " | ".
    std::string saved()
    {
        menus()->mnuSave_Click();
        return paragraphsOf(home.read(QStringLiteral("guides/hidden.rtf"))).join(QLatin1String(" | ")).toStdString();
    }
    // Opens the case's text, presses its keys and looks at what is saved: hidden text where the
    // case has it, and none of it in the text shown.
    void pressAndSave(const KeyCase &c)
    {
        SCOPED_TRACE(c.what);
        openRtf(c.rtf);
        keys(QLatin1String(c.keys));
        EXPECT_EQ(saved(), c.saved);
        EXPECT_FALSE(box()->Text().contains(QLatin1Char('H')));
    }
    // Whether a drag can be driven: it runs an event loop of the windowing system's, which the
    // offscreen platform has not.
    static bool canDrag() { return QGuiApplication::platformName() != QLatin1String("offscreen"); }
    // Shows the editor, for drags.
    void showEditor()
    {
        editor()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor()));
    }
    // The point of the editor window a little inside the character after `position`.
    QPoint pointAt(int position)
    {
        QTextCursor c(box()->document());
        c.setPosition(position);
        return box()->viewport()->mapTo(editor(), box()->cursorRect(c).center() + QPoint(2, 0));
    }
    // A drag by the mouse of the selection, pressed at the character after `from`, to the place
    // before character `to`.
    void dragSelection(int from, int to)
    {
        QWindow *window = editor()->windowHandle();
        ASSERT_TRUE(window);
        const QPoint press = pointAt(from);
        const QPoint target = pointAt(to) - QPoint(3, 0);
        // Once the drag runs (in its own event loop), the pointer goes to the target and lets go.
        // A drag that ended is deleted only when the loop it ended in runs again: the drag is a
        // new one.
        const QList<QDrag *> ended = box()->findChildren<QDrag *>();
        QTimer drop;
        drop.setInterval(0);
        QObject::connect(&drop, &QTimer::timeout, window, [&, target] {
            const QList<QDrag *> drags = box()->findChildren<QDrag *>();
            if (std::all_of(drags.begin(), drags.end(), [&ended](QDrag *d) { return ended.contains(d); }))
                return;
            drop.stop();
            // The drop goes where the drag last moved to: by way of a point beside the target,
            // which may be where the drag started.
            QTest::mouseMove(window, target + QPoint(2, 1));
            QTest::mouseMove(window, target);
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, target);
        });
        drop.start();
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, press);
        // A hand moves a pixel or two before it is far enough for a drag.
        QTest::mouseMove(window, press + QPoint(1, 0));
        QTest::mouseMove(window, press + QPoint(QApplication::startDragDistance() + 8, 0));
        drop.stop();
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
    const KeyCase cases[] = {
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
    // The hidden text stays out of the way: nothing of it in the text a screen reader reads.
    for (const KeyCase &c : cases)
        pressAndSave(c);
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
    if (!canDrag())
        GTEST_SKIP() << "no drag and drop offscreen; run on X through run_tray_xvfb.sh";
    openRtf("{\\rtf1\\ansi ab{\\v H}cd ef\\par}");
    showEditor();
    const auto drag = [&](int start, int length, int to) {
        select(start, length);
        dragSelection(start, to);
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

TEST_F(GuideEdit, ASplitAndAJoinGiveTheParagraphBackWithItsHiddenTextOnce)
{
    // Return gives the second half of a paragraph the paragraph's format; the hidden text stays
    // with the first half alone, so that joining the halves gives the text back as it was.
    const QByteArray lead = "{\\rtf1\\ansi {\\v H0}abcd\\par}";
    const QByteArray middle = "{\\rtf1\\ansi ab{\\v H}cd\\par}";
    const QByteArray two = "{\\rtf1\\ansi {\\v H0}ab\\par {\\v H1}cd{\\v H2}\\par}";
    const KeyCase cases[] = {
        {"Return, Backspace", lead, "2 Right Return Backspace", "{\\v H0}abcd"},
        {"Return, Delete at the first half's end", lead, "2 Right Return Left Delete", "{\\v H0}abcd"},
        {"Return, typing over the break selected left to right", lead, "2 Right Return Left Shift+Right type X",
         "{\\v H0}abXcd"},
        {"Return, typing over across the join selected right to left", lead, "2 Right Return Right 3 Shift+Left type X",
         "{\\v H0}aXd"},
        {"split and join twice", lead, "2 Right Return Backspace Return Backspace", "{\\v H0}abcd"},
        {"Return at the paragraph's start, Backspace", lead, "Return Backspace", "{\\v H0}abcd"},
        {"Return at the paragraph's end, Backspace", lead, "4 Right Return Backspace", "{\\v H0}abcd"},
        {"Return where hidden text lies mid-paragraph, Backspace", middle, "2 Right Return Backspace", "ab{\\v H}cd"},
        {"Return, Backspace in the second paragraph", two, "4 Right Return Backspace", "{\\v H0}ab | {\\v H1}cd{\\v H2}"},
        {"Return in each paragraph, then both joined", two, "Right Return 4 Right Return Backspace 4 Left Backspace",
         "{\\v H0}ab | {\\v H1}cd{\\v H2}"},
    };
    for (const KeyCase &c : cases)
        pressAndSave(c);
}

TEST_F(GuideEdit, ReturnInAnEmptyParagraphStartsANewOneInItsFormat)
{
    // The text control would only take the format off an empty paragraph that has one of its
    // own, and start no new one: every paragraph of an opened project has one.
    const KeyCase cases[] = {
        {"an empty paragraph", "{\\rtf1\\ansi ab\\par \\par cd\\par}", "3 Right Return", "ab |  |  | cd"},
        {"the whole text deleted", "{\\rtf1\\ansi ab\\par}", "2 Shift+Right Delete Return", " | "},
        {"an empty paragraph opening with hidden text", "{\\rtf1\\ansi ab\\par {\\v H}\\par}", "3 Right Return",
         "ab | {\\v H} | "},
        {"a centred empty paragraph", "{\\rtf1\\ansi ab\\par\\pard\\qc\\par}", "3 Right Return", "ab |  | "},
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.what);
        openRtf(c.rtf);
        keys(QStringLiteral("Ctrl+End"));
        const std::optional<int> alignment = box()->SelAlignment();
        keys(QStringLiteral("Ctrl+Home"));
        keys(QLatin1String(c.keys));
        EXPECT_EQ(saved(), c.saved);
        // The new paragraph has the format of the one it split.
        EXPECT_EQ(box()->SelAlignment(), alignment);
        // One undo takes it back.
        keys(QStringLiteral("Ctrl+Z"));
        EXPECT_EQ(box()->document()->blockCount(), int(std::count(c.saved, c.saved + strlen(c.saved), '|')));
    }
}

namespace {

// The edits of one random sequence.
enum class Edit { Return, Backspace, Delete, Type, Cut, Paste, CleanPaste, Undo, Drag };

} // namespace

TEST_F(GuideEdit, RandomEditsKeepEachHiddenTextOnceAndUndoGivesTheTextBack)
{
    // Sequences of the edits users make, by their keys (and by the mouse where drag and drop can
    // run): at each step every hidden text is where the design's rule puts it, once, or gone
    // with a selection that spanned it; undoing everything gives the text back as it was opened
    // and redoing everything gives the last text.
    const bool drags = canDrag();
    if (drags)
        showEditor();
    const char *const documents[] = {
        "{H0}abcd",
        "{H0}ab{H1}cd{H2}\n{H3}ef\ngh{H4}ij",
        "ab\n{H0}\nc{H1}d\n{H2}e{H3}",
    };
    const int seeds = drags ? 60 : 500;
    for (int seed = 1; seed <= seeds && !HasFailure(); ++seed) {
        std::mt19937 random(seed);
        const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
        const QString document = QLatin1String(documents[pick(int(std::size(documents)))]);
        HiddenModel model = HiddenModel::parse(document);
        // Opened as a project once; then the box takes each text anew, with nothing to undo.
        if (seed == 1)
            openRtf(model.rtf());
        else
            box()->setTextRTF(model.rtf());
        clipboard()->setText(QStringLiteral("pq"));
        HiddenModel clip{QStringLiteral("pq"), {}};
        struct State
        {
            HiddenModel model;
            QByteArray rtf;
        };
        QList<State> history{{model, box()->TextRTF()}};
        qsizetype now = 0;
        bool lastWasUndo = false;
        QStringList steps;
        const auto failed = [&](const QString &what) {
            ADD_FAILURE() << "seed " << seed << ", text " << HiddenModel::oneLine(document).toStdString() << "\n  steps:\n    "
                          << steps.join(QLatin1String("\n    ")).toStdString() << "\n  " << what.toStdString();
        };
        const int count = 6 + pick(12);
        for (int step = 0; step < count; ++step) {
            const Edit edit = Edit(pick(drags ? 9 : 8));
            // Anywhere, or where paragraphs start and end, where hidden text goes most astray.
            QList<int> edges{0, model.length()};
            for (int p = 0; p < model.length(); ++p)
                if (model.text.at(p) == QLatin1Char('\n'))
                    edges << p << p + 1;
            const int at = pick(2) ? pick(model.length() + 1) : edges.at(pick(int(edges.size())));
            QString line = QStringLiteral("Ctrl+Home %1 Right").arg(at);
            // A selection, made either way, for the edits that act on one.
            const bool selecting = edit == Edit::Cut || edit == Edit::Drag
                || ((edit == Edit::Return || edit == Edit::Backspace || edit == Edit::Delete || edit == Edit::Type
                     || edit == Edit::Paste || edit == Edit::CleanPaste)
                    && pick(2));
            if (selecting)
                line += QStringLiteral(" %1 %2").arg(1 + pick(4)).arg(pick(2) ? QLatin1String("Shift+Right")
                                                                           : QLatin1String("Shift+Left"));
            keys(line);
            const int s = box()->textCursor().selectionStart();
            const int e = box()->textCursor().selectionEnd();
            HiddenModel next = model;
            bool edited = true;
            switch (edit) {
            case Edit::Return:
                line += QLatin1String(" Return");
                keys(QStringLiteral("Return"));
                next.replace(s, e, {QStringLiteral("\n"), {}});
                break;
            case Edit::Backspace:
                line += QLatin1String(" Backspace");
                keys(QStringLiteral("Backspace"));
                if (s < e || s > 0)
                    next.replace(s < e ? s : s - 1, e, {});
                else
                    edited = false;
                break;
            case Edit::Delete:
                line += QLatin1String(" Delete");
                keys(QStringLiteral("Delete"));
                if (s < e || e < model.length())
                    next.replace(s, s < e ? e : e + 1, {});
                else
                    edited = false;
                break;
            case Edit::Type: {
                const QString letter(QLatin1Char("XYZ"[pick(3)]));
                line += QLatin1String(" type ") + letter;
                keys(QLatin1String("type ") + letter);
                next.replace(s, e, {letter, {}});
                break;
            }
            case Edit::Cut:
                line += QLatin1String(" Ctrl+X");
                keys(QStringLiteral("Ctrl+X"));
                if (s < e) {
                    clip = model.cut(s, e);
                    next.replace(s, e, {});
                } else {
                    edited = false;
                }
                break;
            case Edit::Paste:
                // What a cut took goes back once; after that, or while its hidden text is in the
                // text again, the user pastes text from elsewhere.
                if (model.holdsAnyOf(clip)) {
                    clipboard()->setText(QStringLiteral("pq"));
                    clip = {QStringLiteral("pq"), {}};
                    line += QLatin1String(" (clipboard: pq)");
                }
                line += QLatin1String(" Ctrl+V");
                keys(QStringLiteral("Ctrl+V"));
                next.replace(s, e, clip);
                break;
            case Edit::CleanPaste:
                // The Edit menu's Clean Paste: the text alone.
                line += QLatin1String(" Clean Paste");
                menus()->mnuPasteClean_Click();
                next.replace(s, e, {clip.text, {}});
                break;
            case Edit::Undo:
                line += QLatin1String(" Ctrl+Z");
                keys(QStringLiteral("Ctrl+Z"));
                edited = false;
                break;
            case Edit::Drag: {
                // Pressed on a character of the selection, let go at a place outside it.
                qsizetype on = s;
                while (on < e && model.text.at(on) == QLatin1Char('\n'))
                    ++on;
                QList<int> outside;
                for (int t = 0; t <= model.length(); ++t)
                    if (t < s || t > e)
                        outside << t;
                if (on == e || outside.isEmpty()) {
                    edited = false;
                    line += QLatin1String(" (no drag)");
                    break;
                }
                const int to = outside.at(pick(int(outside.size())));
                line += QStringLiteral(" drag to %1").arg(to);
                dragSelection(int(on), to);
                const HiddenModel moved = model.cut(s, e);
                next.replace(s, e, {});
                const int place = to > e ? to - (e - s) : to;
                next.replace(place, place, moved);
                break;
            }
            }
            steps << line + QStringLiteral("  (selection %1-%2)").arg(s).arg(e);
            const QByteArray rtf = box()->TextRTF();
            if (edit == Edit::Undo) {
                // The box's UnDo undoes, or redoes right after an undo; either way it gives back a
                // text the sequence had, whole.
                const bool redo = lastWasUndo && now + 1 < history.size();
                qsizetype found = -1;
                if (redo) {
                    for (qsizetype j = now + 1; j < history.size() && found < 0; ++j)
                        if (history.at(j).rtf == rtf)
                            found = j;
                } else if (now > 0) {
                    for (qsizetype j = now - 1; j >= 0 && found < 0; --j)
                        if (history.at(j).rtf == rtf)
                            found = j;
                } else {
                    found = now;
                }
                if (found < 0) {
                    failed(QStringLiteral("%1 gave a text the sequence never had: \"%2\"")
                               .arg(redo ? QLatin1String("redo") : QLatin1String("undo"),
                                    HiddenModel::oneLine(HiddenModel::notationOf(rtf))));
                    break;
                }
                lastWasUndo = !redo && found != now;
                now = found;
                next = history.at(now).model;
            } else if (edited) {
                history.resize(now + 1);
                history.append({next, rtf});
                ++now;
                lastWasUndo = false;
            }
            model = next;
            const QString expected = model.notation();
            steps.last() += QLatin1String("  ->  ") + HiddenModel::oneLine(expected);
            const QString got = HiddenModel::notationOf(rtf);
            if (got != expected) {
                failed(QStringLiteral("saved:    \"%1\"\n  expected: \"%2\"\n  as RTF:\n%3")
                           .arg(HiddenModel::oneLine(got), HiddenModel::oneLine(expected), QString::fromLatin1(rtf)));
                break;
            }
            // The text shown (and read by a screen reader) holds none of it.
            QString shown = model.text;
            shown.replace(QLatin1String("\n"), QLatin1String("\r\n"));
            if (box()->Text() != shown) {
                failed(QStringLiteral("shown: \"%1\", expected \"%2\"").arg(box()->Text(), shown));
                break;
            }
            for (int n = 0; n < 5; ++n)
                if (rtf.count("H" + QByteArray::number(n)) > 1) {
                    failed(QStringLiteral("H%1 is saved more than once").arg(n));
                    break;
                }
            if (HasFailure())
                break;
        }
        if (HasFailure())
            break;
        // Undone to the start, the text is the one opened; redone to the end, the last one.
        while (box()->document()->isUndoAvailable())
            box()->undo();
        if (box()->TextRTF() != history.first().rtf)
            failed(QStringLiteral("undoing everything gave\n%1\n  for\n%2")
                       .arg(QString::fromLatin1(box()->TextRTF()), QString::fromLatin1(history.first().rtf)));
        while (box()->document()->isRedoAvailable())
            box()->redo();
        if (box()->TextRTF() != history.last().rtf)
            failed(QStringLiteral("redoing everything gave\n%1\n  for\n%2")
                       .arg(QString::fromLatin1(box()->TextRTF()), QString::fromLatin1(history.last().rtf)));
    }
}
