// The RTF writer, without widgets: what it writes reads back the same, a second round gives the
// same bytes, and the output is the plain RTF other programs read.
#include "RtfReader.h"
#include "RtfTestSupport.h"
#include "RtfWriter.h"

#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

namespace {

using namespace RtfTest;

// A page with every kind of formatting the editor makes.
void buildPage(QTextDocument &doc)
{
    // The title mixes RTF's own special characters ({, } and \) with text at each level of
    // encoding: é and € inside code page 1252, П outside it, and an emoji beyond the 16-bit range.
    QTextCursor c = startPage(doc, QStringLiteral("Chapter {1} \\ Caf\u00E9 \u20AC \u041F \U0001F600"),
                              QColor(255, 208, 0));
    // A block with a default format ends the centred title paragraph; the text after it sets its
    // own character format.
    QTextBlockFormat plain;
    c.insertBlock(plain);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    italic.setFontFamilies(QStringList{QStringLiteral("DejaVu Serif")});
    // The tab in the text has to come out as the \tab control word, not as a raw tab byte.
    c.insertText(QStringLiteral("Italic\tserif"), italic);
    QTextCharFormat marked;
    marked.setFontUnderline(true);
    marked.setFontStrikeOut(true);
    marked.setBackground(QColor(0, 255, 0));
    // Four character properties on one run, so each can be checked separately on the read-back
    // fragment.
    marked.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    c.insertText(QStringLiteral(" marked"), marked);
    // QChar::LineSeparator breaks the line inside the paragraph, which the writer writes as \line.
    // The empty QTextCharFormat drops the marks of the run before it.
    c.insertText(QString(QChar::LineSeparator) + QStringLiteral("broken line"), QTextCharFormat());
    QTextBlockFormat hanging;
    // Left margin 51 with a text indent of -30 gives a hanging paragraph whose first line starts
    // at 21.
    hanging.setLeftMargin(51);
    hanging.setTextIndent(-30);
    hanging.setRightMargin(10);
    hanging.setTopMargin(4);
    hanging.setBottomMargin(6);
    hanging.setAlignment(Qt::AlignRight);
    c.insertBlock(hanging);
    c.insertText(QStringLiteral("Hanging and right"));
    c.insertBlock(plain);
    insertBullets(c, {QStringLiteral("First"), QStringLiteral("Second")});
    // The 7 x 5 picture is shown at 14 x 10, twice its pixel size, so the writer has to keep both
    // sizes.
    insertPicture(c, QSize(7, 5), QColor(12, 34, 56), QSizeF(14, 10));
    c.insertBlock(plain);
}

} // namespace

TEST(RtfWriter, ReadsBackWithTheSameTextAndFormatting)
{
    QTextDocument doc;
    buildPage(doc);
    const QByteArray rtf = RtfWriter::write(&doc);
    QTextDocument back;
    // The list indent is read against this width. The second-round test sets the same 30, so both
    // rounds build the same list.
    back.setIndentWidth(30);
    ASSERT_TRUE(RtfReader::read(rtf, &back));
    // paragraphs() compares text block by block, so a lost or extra paragraph fails here before
    // any format check.
    EXPECT_EQ(paragraphs(back), paragraphs(doc));

    const QTextBlock first = back.begin();
    // The mask keeps only the horizontal flags, so extra vertical flags set by the reader do not
    // fail the check.
    EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCharFormat title = first.begin().fragment().charFormat();
    EXPECT_EQ(title.fontWeight(), QFont::Bold);
    // 16 points is written as \fs32, because RTF font sizes are in half points.
    EXPECT_DOUBLE_EQ(title.fontPointSize(), 16.0);
    EXPECT_EQ(title.foreground().color(), QColor(255, 208, 0));

    const QTextBlock second = first.next();
    auto it = second.begin();
    const QTextCharFormat italic = it.fragment().charFormat();
    EXPECT_TRUE(italic.fontItalic());
    EXPECT_EQ(italic.fontFamilies().toStringList(), QStringList{QStringLiteral("DejaVu Serif")});
    // This run had no size of its own. It comes back at 9 points, the size written as \fs18.
    EXPECT_DOUBLE_EQ(italic.fontPointSize(), 9.0);
    ++it;
    const QTextCharFormat marked = it.fragment().charFormat();
    EXPECT_TRUE(marked.fontUnderline());
    EXPECT_TRUE(marked.fontStrikeOut());
    EXPECT_EQ(marked.background().color(), QColor(0, 255, 0));
    EXPECT_EQ(marked.verticalAlignment(), QTextCharFormat::AlignSuperScript);

    const QTextBlockFormat hanging = second.next().blockFormat();
    EXPECT_DOUBLE_EQ(hanging.leftMargin(), 51.0);
    EXPECT_DOUBLE_EQ(hanging.textIndent(), -30.0);
    EXPECT_DOUBLE_EQ(hanging.rightMargin(), 10.0);
    EXPECT_DOUBLE_EQ(hanging.topMargin(), 4.0);
    EXPECT_DOUBLE_EQ(hanging.bottomMargin(), 6.0);
    EXPECT_EQ(hanging.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    const QTextBlock bullet = second.next().next();
    ASSERT_NE(bullet.textList(), nullptr);
    // Both bullets share one disc QTextList. The indent sits in the list, so the block's own left
    // margin stays 0.
    EXPECT_EQ(bullet.textList()->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(bullet.next().textList(), bullet.textList());
    EXPECT_DOUBLE_EQ(bullet.blockFormat().leftMargin(), 0.0);

    // The picture comes back as PNG, pixel for pixel, at its shown size.
    const QTextBlock pictureLine = bullet.next().next();
    // The loop keeps the last image fragment of the block. A default QTextImageFormat is invalid,
    // so a missing picture fails the ASSERT.
    QTextImageFormat pic;
    for (auto f = pictureLine.begin(); !f.atEnd(); ++f)
        if (f.fragment().charFormat().isImageFormat())
            pic = f.fragment().charFormat().toImageFormat();
    ASSERT_TRUE(pic.isValid());
    EXPECT_DOUBLE_EQ(pic.width(), 14.0);
    EXPECT_DOUBLE_EQ(pic.height(), 10.0);
    // The pixels are decoded from the read-back document, not taken from the format. Pixel (3, 2)
    // is the centre of the 7 x 5 picture.
    const QImage image = RtfCommon::pictureOf(&back, pic);
    ASSERT_EQ(image.size(), QSize(7, 5));
    EXPECT_EQ(image.pixelColor(3, 2), QColor(12, 34, 56));
}

TEST(RtfWriter, ASecondRoundGivesTheSameBytes)
{
    QTextDocument doc;
    buildPage(doc);
    const QByteArray once = RtfWriter::write(&doc);
    QTextDocument back;
    // A different default font would change what unsized runs are written with, and the second
    // write would differ for that reason alone.
    back.setDefaultFont(doc.defaultFont());
    back.setIndentWidth(30);
    // The read's result is not checked; a failed read shows up as a byte mismatch below.
    RtfReader::read(once, &back);
    EXPECT_EQ(RtfWriter::write(&back), once);

    // Files from other programs settle after one round too.
    for (const char *name : {"wordpad.rtf", "word.rtf", "libreoffice.rtf"}) {
        QTextDocument a;
        RtfReader::read(fixture(name), &a);
        const QByteArray first = RtfWriter::write(&a);
        QTextDocument b;
        RtfReader::read(first, &b);
        EXPECT_EQ(RtfWriter::write(&b), first) << name;
        // The text must match as well, so stability cannot come from dropping content.
        EXPECT_EQ(paragraphs(b), paragraphs(a)) << name;
    }
}

TEST(RtfWriter, WritesPlainRtfOtherProgramsRead)
{
    QTextDocument doc;
    buildPage(doc);
    const QByteArray rtf = RtfWriter::write(&doc);
    // \ansicpg1252 declares the code page that every \' escape in the body refers to.
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0"));
    EXPECT_TRUE(rtf.endsWith("}\r\n"));
    // Seven-bit bytes only; braces balanced.
    int depth = 0;
    bool escaped = false;
    // Every byte must be 7-bit. A backslash skips the byte after it, so \{ and \} do not count as
    // groups, and the depth may never go below zero.
    for (const char ch : rtf) {
        EXPECT_EQ(ch & 0x80, 0);
        if (escaped) {
            escaped = false;
            continue;
        }
        if (ch == '\\')
            escaped = true;
        else if (ch == '{')
            ++depth;
        else if (ch == '}') {
            EXPECT_GE(--depth, 0);
        }
    }
    EXPECT_EQ(depth, 0);
    // Font 0 is declared with charset 0, the font the title and the bullets use.
    EXPECT_TRUE(rtf.contains("{\\fonttbl{\\f0\\fnil\\fcharset0 DejaVu Sans;}"));
    // The stand-in of a Unicode character is written as its code.
    EXPECT_TRUE(rtf.contains("Chapter \\{1\\} \\\\ Caf\\'e9 \\'80 \\u1055\\'3f \\u-10179\\'3f\\u-8704\\'3f"));
    // Each fallback character is the escape \'3f, so a literal '?' byte anywhere means a character
    // was written unescaped.
    EXPECT_FALSE(rtf.contains('?'));
    EXPECT_TRUE(rtf.contains("\\tab "));
    EXPECT_TRUE(rtf.contains("\\line "));
    // Bullets in the form WordPad, Word and LibreOffice all read.
    EXPECT_TRUE(rtf.contains("{\\pntext\\f0\\'95\\tab}{\\*\\pn\\pnlvlblt\\pnf0\\pnindent0{\\pntxtb\\'95}}"));
    // 450 twips is the list indent of 30 at 15 twips a unit. The equal negative first-line indent
    // puts the bullet back at the margin.
    EXPECT_TRUE(rtf.contains("\\fi-450\\li450"));
    // \picw and \pich are in pixels, and the goal sizes are in twips (14 x 15 = 210, 10 x 15 =
    // 150). The hex data starts with the PNG signature 89 50 4E 47.
    EXPECT_TRUE(rtf.contains("{\\pict\\pngblip\\picw7\\pich5\\picwgoal210\\pichgoal150\r\n89504e47"));
}

TEST(RtfWriter, AnEmptyDocumentIsOneEmptyParagraph)
{
    QTextDocument doc;
    const QByteArray rtf = RtfWriter::write(&doc);
    QTextDocument back;
    RtfReader::read(rtf, &back);
    // An empty document still reads back as exactly one empty block, not zero blocks and not two.
    EXPECT_EQ(back.blockCount(), 1);
    EXPECT_TRUE(back.toPlainText().isEmpty());
}

TEST(RtfWriter, OddFontNamesAndAnEmptyLastListItemSurviveTwoRounds)
{
    // Found by the fuzzer: names with ";", control characters or characters outside the code
    // page, and a list whose last item is empty.
    const QByteArray inputs[] = {
        "{\\rtf1{\\fonttbl{\\f0 A\\'3bB;}{\\f1 \\u1055?x;}{\\f2\\fcharset2 \\'01 Sym;}}\\f0 a\\f1 b\\f2 c}",
        "{\\rtf1 {\\listtext 1.\\tab}\\ls1 a\\par {\\listtext 2.\\tab}\\ls1\\par}",
        "{\\rtf1 a\\u0?b\\'00c\\u65532?d}",
        // Hidden runs that meet, in fonts of one name.
        "{\\rtf1{\\fonttbl{\\f0 A;}}\\deff0\\f0 x\\v one\\plain\\v two\\par}",
    };
    // Each input must give the same text after a write and a read, and a second write must repeat
    // the first write's bytes.
    for (const QByteArray &in : inputs) {
        QTextDocument a;
        RtfReader::read(in, &a);
        const QByteArray once = RtfWriter::write(&a);
        QTextDocument b;
        RtfReader::read(once, &b);
        EXPECT_EQ(b.toPlainText(), a.toPlainText()) << in.constData();
        EXPECT_EQ(RtfWriter::write(&b), once) << in.constData();
    }
    QTextDocument fonts;
    RtfReader::read(inputs[0], &fonts);
    // The escaped \'3b is a ';' inside the name. It stays in the family instead of ending the font
    // table entry.
    EXPECT_EQ(fonts.begin().begin().fragment().charFormat().fontFamilies().toStringList(), QStringList{QStringLiteral("A;B")});
    QTextDocument controls;
    RtfReader::read(inputs[2], &controls);
    EXPECT_EQ(controls.toPlainText(), QStringLiteral("abcd"));
    QTextDocument list;
    RtfReader::read(inputs[1], &list);
    // The second list item has no text, but it is still kept as a block of the list.
    ASSERT_EQ(list.blockCount(), 2);
    EXPECT_NE(list.lastBlock().textList(), nullptr);
}

TEST(RtfWriter, EveryParagraphCarriesItsCharacterFormattingWhole)
{
    // A bold, coloured heading, a paragraph that goes on in its formatting, and a plain one with
    // capitals and hidden text.
    QTextDocument doc;
    QTextCursor c = startPage(doc, QStringLiteral("Heading"), QColor(200, 60, 0));
    c.insertBlock(QTextBlockFormat());
    c.insertText(QStringLiteral("Still bold"));
    c.insertBlock(QTextBlockFormat());
    c.insertText(QStringLiteral("Plain "), QTextCharFormat());
    QTextCharFormat caps;
    caps.setFontCapitalization(QFont::AllUppercase);
    c.insertText(QStringLiteral("caps"), caps);
    RtfCommon::insertHiddenText(c, QStringLiteral("hidden"));
    const QByteArray rtf = RtfWriter::write(&doc);
    // As WordPad and LibreOffice write it: reset, then the whole formatting of the first run.
    EXPECT_TRUE(rtf.contains("\\pard\\qc\\plain\\f0\\fs32\\b\\cf1 Heading")) << rtf.constData();
    // The format carried on from the heading is written again in full, not inherited from the
    // paragraph before.
    EXPECT_TRUE(rtf.contains("\\pard\\plain\\f0\\fs32\\b\\cf1 Still bold")) << rtf.constData();
    // Later runs in a paragraph add only what differs: \caps, then the hidden text in its own {\v
    // ...} group.
    EXPECT_TRUE(rtf.contains("\\pard\\plain\\f0\\fs18 Plain \\caps caps{\\v hidden}")) << rtf.constData();

    // Each paragraph read alone, by a reader that carries nothing over a \pard, has its formatting.
    const qsizetype body = rtf.indexOf("\\pard");
    const QByteArray header = rtf.left(body);
    int read = 0;
    // Paragraphs are split at '\r' because lines end in \r\n; trimming removes the '\n'.
    for (QByteArray part : rtf.mid(body).split('\r')) {
        part = part.trimmed();
        if (!part.startsWith("\\pard"))
            continue;
        QTextDocument alone;
        // The added '}' closes the {\rtf1 group that the header opens.
        RtfReader::read(header + part + '}', &alone);
        const QString text = alone.begin().text();
        const QTextCharFormat was = formatAt(doc, text.left(4));
        const QTextCharFormat is = formatAt(alone, text.left(4));
        EXPECT_EQ(is.fontWeight(), was.fontWeight()) << qPrintable(text);
        // A run without a size of its own counts as 9 points, the size the writer gives it.
        EXPECT_EQ(is.fontPointSize(), was.hasProperty(QTextFormat::FontPointSize) ? was.fontPointSize() : 9.0)
            << qPrintable(text);
        EXPECT_EQ(is.foreground().color(), was.foreground().color()) << qPrintable(text);
        ++read;
    }
    // Exactly one part per paragraph, so a split that loses one fails here.
    EXPECT_EQ(read, 3);

    // Capitals and hidden text come back as they were.
    QTextDocument back;
    back.setDefaultFont(doc.defaultFont());
    RtfReader::read(rtf, &back);
    EXPECT_EQ(formatAt(back, QStringLiteral("caps")).fontCapitalization(), QFont::AllUppercase);
    // The hidden text is not part of the block's text.
    EXPECT_EQ(back.lastBlock().text(), QStringLiteral("Plain caps"));
    // It follows the last character, as it did.
    QTextCursor last(back.lastBlock());
    last.movePosition(QTextCursor::EndOfBlock);
    // At the end of the block the cursor reports the format of the last character, which carries
    // the hidden text.
    EXPECT_EQ(RtfCommon::hiddenTextOf(last.charFormat()), QStringLiteral("hidden"));
    // toStdString lets gtest print the bytes readably on a mismatch.
    EXPECT_EQ(RtfWriter::write(&back).toStdString(), rtf.toStdString());
}
