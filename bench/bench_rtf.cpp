// The guide editor's text figures: opening and saving a 1 MB RTF project (open under 200 ms,
// save under 100 ms), and a key press in a 5,000-line project updating the caret position and
// the scroll bar (under 5 ms).
#include "BenchTools.h"
#include "CommonDialog.h"
#include "ImagerForms.h"
#include "Prompts.h"
#include "RichTextBox.h"
#include "RtfReader.h"
#include "RtfWriter.h"
#include "SharedForms.h"
#include "frmGDIMenu.h"
#include "frmGDIPlus.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <benchmark/benchmark.h>

namespace {

// A guide of about `bytes` of RTF: headings, paragraphs with bold, italic and coloured words,
// and bulleted lists, as a long walkthrough has them.
QByteArray sampleGuide(qsizetype bytes)
{
    QTextDocument doc;
    doc.setIndentWidth(30);
    QTextCursor c(&doc);
    QTextCharFormat plain;
    plain.setFontFamilies(QStringList{QStringLiteral("DejaVu Sans")});
    plain.setFontPointSize(9);
    QTextCharFormat heading = plain;
    heading.setFontWeight(QFont::Bold);
    heading.setFontPointSize(14);
    heading.setForeground(QColor(0xC0, 0x40, 0x20));
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat italic = plain;
    italic.setFontItalic(true);
    italic.setForeground(QColor(0x20, 0x40, 0xC0));
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    bullets.setIndent(1);
    int section = 0;
    while (true) {
        c.insertText(QStringLiteral("Section %1: the caves beyond the river").arg(++section), heading);
        for (int p = 0; p < 6; ++p) {
            c.insertBlock(QTextBlockFormat(), plain);
            for (int s = 0; s < 4; ++s) {
                c.insertText(QStringLiteral("Walk past the "), plain);
                c.insertText(QStringLiteral("broken bridge"), bold);
                c.insertText(QStringLiteral(" and take the "), plain);
                c.insertText(QStringLiteral("caf\u00E9 key"), italic);
                c.insertText(QStringLiteral(" from the chest on the left. "), plain);
            }
        }
        c.insertBlock(QTextBlockFormat(), plain);
        c.createList(bullets);
        c.insertText(QStringLiteral("Potion x3"), plain);
        for (int i = 0; i < 3; ++i) {
            c.insertBlock();
            c.insertText(QStringLiteral("Silver ring (%1 gold)").arg(i * 50 + 25), plain);
        }
        // About 4.5 KB of RTF a section: measured now and then, not after every section.
        if (section % 25 == 0) {
            const QByteArray rtf = RtfWriter::write(&doc);
            if (rtf.size() >= bytes)
                return rtf;
        }
        c.insertBlock(QTextBlockFormat(), plain);
    }
}

struct Guide
{
    QTemporaryDir dir;
    QString path;
    qsizetype size = 0;
    Guide()
    {
        path = dir.filePath(QStringLiteral("guide.rtf"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        const QByteArray rtf = sampleGuide(1024 * 1024);
        size = rtf.size();
        f.write(rtf);
    }
};

Guide &guide()
{
    static Guide g;
    return g;
}

// The reader alone: the file's bytes into a document.
void BM_ReadRtf1MB(benchmark::State &state)
{
    QFile f(guide().path);
    f.open(QIODevice::ReadOnly);
    const QByteArray rtf = f.readAll();
    for (auto _ : state) {
        QTextDocument doc;
        RtfReader::read(rtf, &doc);
        benchmark::DoNotOptimize(doc.blockCount());
    }
    state.counters["bytes"] = double(rtf.size());
}
BENCHMARK(BM_ReadRtf1MB)->Unit(benchmark::kMillisecond);

// "Open Project" as the user runs it: the dialog's answer, the file read into the editor's text
// box, the title, the scroll bar's range from the laid-out line count.
void BM_OpenProject1MB(benchmark::State &state)
{
    frmGDIMenu *menus = frmGDIMenu::get();
    frmGDIPlus *editor = frmGDIPlus::get();
    for (auto _ : state) {
        CommonDialog::queueFileName(guide().path);
        menus->mnuCOpen_Click();
        benchmark::DoNotOptimize(editor->VScroll1->maximum());
    }
    state.counters["lines"] = editor->VScroll1->maximum() + 1;
    state.counters["bytes"] = double(guide().size);
}
BENCHMARK(BM_OpenProject1MB)->Unit(benchmark::kMillisecond);

// The same until the whole text is laid out behind the editing (the event loop turning), when
// the scroll bar's range is exact: how long the editor keeps working in the background.
void BM_OpenProject1MBUntilLaidOut(benchmark::State &state)
{
    frmGDIMenu *menus = frmGDIMenu::get();
    frmGDIPlus *editor = frmGDIPlus::get();
    for (auto _ : state) {
        bool settled = false;
        const QMetaObject::Connection c =
            QObject::connect(editor->RichTextBox1, &RichTextBox::layoutSettled, [&] { settled = true; });
        CommonDialog::queueFileName(guide().path);
        menus->mnuCOpen_Click();
        while (!settled)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QObject::disconnect(c);
    }
    state.counters["lines"] = editor->VScroll1->maximum() + 1;
}
BENCHMARK(BM_OpenProject1MBUntilLaidOut)->Unit(benchmark::kMillisecond);

// "Save Project" of the opened 1 MB project: the RTF written and the file replaced whole.
void BM_SaveProject1MB(benchmark::State &state)
{
    frmGDIMenu *menus = frmGDIMenu::get();
    CommonDialog::queueFileName(guide().path);
    menus->mnuCOpen_Click();
    frmGDIPlus *editor = frmGDIPlus::get();
    const QString copy = guide().dir.filePath(QStringLiteral("copy.rtf"));
    QFile::remove(copy);
    QFile::copy(guide().path, copy);
    editor->RichTextBox1->setFileName(copy);
    for (auto _ : state) {
        editor->RichTextBox1->document()->setModified(true);
        menus->mnuSave_Click();
        benchmark::DoNotOptimize(menus->isDirty());
    }
    state.counters["bytes"] = double(QFile(copy).size());
}
BENCHMARK(BM_SaveProject1MB)->Unit(benchmark::kMillisecond);

// A key typed in the middle of a 5,000-line project: the character goes in, the scroll bar's
// range follows the text, the position line and the scroll bar follow the caret (press and
// release, as the keyboard sends them).
void BM_KeyPress5000Lines(benchmark::State &state)
{
    frmGDIMenu *menus = frmGDIMenu::get();
    menus->mnuNew_Click();
    frmGDIPlus *editor = frmGDIPlus::get();
    RichTextBox *box = editor->RichTextBox1;
    QStringList lines;
    for (int i = 0; i < 5000; ++i)
        lines << QStringLiteral("Line %1 of the walkthrough, short enough for one row.").arg(i);
    box->setText(lines.join(QLatin1Char('\n')));
    box->document()->documentLayout()->documentSize();
    editor->SetUpRTB1();
    QTextCursor c = box->textCursor();
    c.setPosition(box->document()->findBlockByNumber(2500).position());
    box->setTextCursor(c);
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(box, &release);
        benchmark::DoNotOptimize(editor->lblPosition->text());
    }
    state.counters["lines"] = editor->VScroll1->maximum() + 1;
    state.counters["caret line"] = editor->VScroll1->value() + 1;
}
BENCHMARK(BM_KeyPress5000Lines)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [] {
        Prompts::setTestMode(true);
        registerSharedForms();
        registerImagerForms();
    });
}
