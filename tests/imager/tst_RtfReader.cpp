// The RTF reader, without widgets: files in the styles of WordPad (RichEdit), Word and
// LibreOffice Writer, code pages and Unicode, pictures, and damaged or hostile input.
#include "RtfReader.h"
#include "RtfTestSupport.h"
#include "RtfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include <sys/resource.h>

namespace {

using namespace RtfTest;

QTextBlock blockWith(const QTextDocument &doc, const QString &text)
{
    return doc.findBlock(doc.toPlainText().indexOf(text));
}

int pictureCount(const QTextDocument &doc)
{
    int n = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                n += it.fragment().length();
    return n;
}

QByteArray hexOf(const QImage &image, const char *format)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return data.toHex();
}

// A PNG chunk with its length and checksum.
QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    const auto bigEndian = [](quint32 v) {
        QByteArray b;
        for (int shift = 24; shift >= 0; shift -= 8)
            b += char((v >> shift) & 0xFF);
        return b;
    };
    quint32 crc = 0xFFFFFFFF;
    for (const char c : type + data) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
    }
    return bigEndian(quint32(data.size())) + type + data + bigEndian(crc ^ 0xFFFFFFFF);
}

// A PNG file whose header says `width` x `height` pixels, with no pixels in it.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    QByteArray header;
    for (const quint32 v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header += char((v >> shift) & 0xFF);
    header += QByteArray::fromHex("0802000000");
    return QByteArray::fromHex("89504e470d0a1a0a") + pngChunk("IHDR", header) + pngChunk("IDAT", {})
        + pngChunk("IEND", {});
}

QByteArray read(const QByteArray &rtf, QTextDocument &doc)
{
    EXPECT_TRUE(RtfReader::read(rtf, &doc));
    // The raw text: line breaks and no-break spaces as they are.
    return doc.toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')).toUtf8();
}

} // namespace

TEST(RtfReader, WordPadFile)
{
    QTextDocument doc;
    RtfReader::read(fixture("wordpad.rtf"), &doc);
    EXPECT_EQ(paragraphs(doc),
              (QStringList{QStringLiteral("Forest Temple"),
                           QStringLiteral("Take the north gate, the silver key, not the river, and the red door. "
                                          "Caf\u00E9 costs 5 \u20AC in blue."),
                           QStringLiteral("Light both torches"), QStringLiteral("Push the statue"),
                           QStringLiteral("A hanging paragraph that wraps under its first line."),
                           QStringLiteral("Right and indented")}));
    const QTextCharFormat title = formatAt(doc, QStringLiteral("Forest"));
    EXPECT_EQ(title.fontWeight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(title.fontPointSize(), 16.0);
    EXPECT_EQ(title.fontFamilies().toStringList(), QStringList{QStringLiteral("Calibri")});
    EXPECT_EQ(blockWith(doc, QStringLiteral("Forest")).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    EXPECT_TRUE(formatAt(doc, QStringLiteral("north")).fontItalic());
    EXPECT_FALSE(formatAt(doc, QStringLiteral(", the")).fontItalic());
    EXPECT_TRUE(formatAt(doc, QStringLiteral("silver")).fontUnderline());
    EXPECT_TRUE(formatAt(doc, QStringLiteral("the river")).fontStrikeOut());
    EXPECT_EQ(formatAt(doc, QStringLiteral("red door")).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(formatAt(doc, QStringLiteral("blue")).foreground().color(), QColor(0, 77, 187));
    EXPECT_FALSE(formatAt(doc, QStringLiteral("Caf")).hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_DOUBLE_EQ(formatAt(doc, QStringLiteral("Take")).fontPointSize(), 11.0);
    // Bullets: one list of two items, the text where the file put it (720 twips = 48 px).
    const QTextBlock first = blockWith(doc, QStringLiteral("Light"));
    ASSERT_NE(first.textList(), nullptr);
    EXPECT_EQ(first.textList()->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(blockWith(doc, QStringLiteral("Push")).textList(), first.textList());
    EXPECT_EQ(first.blockFormat().leftMargin() + doc.indentWidth(), 48.0);
    // The hanging paragraph: 450 twips = 30 px.
    const QTextBlockFormat hanging = blockWith(doc, QStringLiteral("A hanging")).blockFormat();
    EXPECT_EQ(blockWith(doc, QStringLiteral("A hanging")).textList(), nullptr);
    EXPECT_DOUBLE_EQ(hanging.leftMargin(), 30.0);
    EXPECT_DOUBLE_EQ(hanging.textIndent(), -30.0);
    const QTextBlockFormat right = blockWith(doc, QStringLiteral("Right")).blockFormat();
    EXPECT_DOUBLE_EQ(right.leftMargin(), 21.0);
    EXPECT_EQ(right.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

TEST(RtfReader, WordFileSkipsItsTablesAndKeepsItsText)
{
    QTextDocument doc;
    RtfReader::read(fixture("word.rtf"), &doc);
    // Style sheet, list tables, document information, theme data, bookmarks, the field's
    // instruction and the metafile copy of the picture are all left out.
    EXPECT_EQ(paragraphs(doc),
              (QStringList{QStringLiteral("Cheats"), QStringLiteral("Enter UP, UP, DOWN at the title. See the list."),
                           QStringLiteral("Infinite lives"), QStringLiteral("All weapons"),
                           QStringLiteral("Map: \uFFFC")}));
    EXPECT_EQ(formatAt(doc, QStringLiteral("Cheats")).fontFamilies().toStringList(), QStringList{QStringLiteral("Calibri")});
    EXPECT_DOUBLE_EQ(formatAt(doc, QStringLiteral("Cheats")).fontPointSize(), 18.0);
    EXPECT_TRUE(formatAt(doc, QStringLiteral("UP, UP")).fontItalic());
    const QTextCharFormat link = formatAt(doc, QStringLiteral("the list"));
    EXPECT_TRUE(link.fontUnderline());
    EXPECT_EQ(link.foreground().color(), QColor(5, 99, 193));
    const QTextBlock lives = blockWith(doc, QStringLiteral("Infinite"));
    ASSERT_NE(lives.textList(), nullptr);
    EXPECT_EQ(lives.textList()->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(blockWith(doc, QStringLiteral("All weapons")).textList(), lives.textList());
    // One picture, the PNG, at its goal size (60 x 45 twips = 4 x 3 px).
    EXPECT_EQ(pictureCount(doc), 1);
    const QTextImageFormat pic = firstPicture(doc);
    EXPECT_DOUBLE_EQ(pic.width(), 4.0);
    EXPECT_DOUBLE_EQ(pic.height(), 3.0);
    const QImage image = doc.resource(QTextDocument::ImageResource, QUrl(pic.name())).value<QImage>();
    ASSERT_EQ(image.size(), QSize(4, 3));
    EXPECT_EQ(image.pixelColor(1, 1), QColor(0, 128, 255));
}

TEST(RtfReader, LibreOfficeFileWithUnicodeAndCodePages)
{
    QTextDocument doc;
    RtfReader::read(fixture("libreoffice.rtf"), &doc);
    EXPECT_EQ(paragraphs(doc),
              (QStringList{QStringLiteral("Characters"),
                           QStringLiteral("The ranger speaks \u201Ctwice\u201D and says \u041F\u0440\u0438\u0432\u0435\u0442; "
                                          "in a \u043F\u0440\u0438 font too."),
                           QStringLiteral("Sword"), QStringLiteral("Shield"), QStringLiteral("The end")}));
    const QTextCharFormat heading = formatAt(doc, QStringLiteral("Characters"));
    EXPECT_EQ(heading.fontWeight(), QFont::Bold);
    EXPECT_EQ(heading.fontFamilies().toStringList(), QStringList{QStringLiteral("Liberation Sans")});
    EXPECT_EQ(formatAt(doc, QStringLiteral("ranger")).foreground().color(), QColor(201, 33, 30));
    EXPECT_EQ(formatAt(doc, QStringLiteral("The ranger")).fontFamilies().toStringList(),
              QStringList{QStringLiteral("Liberation Serif")});
    ASSERT_NE(blockWith(doc, QStringLiteral("Sword")).textList(), nullptr);
    EXPECT_EQ(blockWith(doc, QStringLiteral("Shield")).textList(), blockWith(doc, QStringLiteral("Sword")).textList());
    const QTextCharFormat end = formatAt(doc, QStringLiteral("The end"));
    EXPECT_TRUE(end.fontItalic());
    EXPECT_TRUE(end.fontStrikeOut());
    EXPECT_EQ(blockWith(doc, QStringLiteral("The end")).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
}

TEST(RtfReader, PandocFileWithAGroupForEachParagraph)
{
    // pandoc writes each paragraph as a group of its own, lists with their bullet or number
    // in the text, and "?" as the stand-in of every Unicode character.
    QTextDocument doc;
    RtfReader::read(fixture("pandoc.rtf"), &doc);
    EXPECT_EQ(paragraphs(doc),
              (QStringList{QStringLiteral("Chapter 1: The Forest Temple"),
                           QStringLiteral("Enter the temple from the north gate and pick up the silver key. The old route is "
                                          "the river closed. Caf\u00E9 costs 5 \u20AC \u2014 "
                                          "\u041F\u0440\u0438\u0432\u0435\u0442."),
                           QStringLiteral("\u2022\tLight both torches"), QStringLiteral("\u2022\tPush the statue east"),
                           QStringLiteral("1.\tFirst step"), QStringLiteral("2.\tSecond step"),
                           QStringLiteral("Tip: save before the boss.")}));
    const QTextCharFormat heading = formatAt(doc, QStringLiteral("Chapter"));
    EXPECT_EQ(heading.fontWeight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(heading.fontPointSize(), 18.0);
    EXPECT_EQ(heading.fontFamilies().toStringList(), QStringList{QStringLiteral("Helvetica")});
    EXPECT_TRUE(formatAt(doc, QStringLiteral("north gate")).fontItalic());
    EXPECT_EQ(formatAt(doc, QStringLiteral("silver key")).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(doc, QStringLiteral("Enter")).fontWeight(), QFont::Normal);
    EXPECT_TRUE(formatAt(doc, QStringLiteral("the river")).fontStrikeOut());
    EXPECT_DOUBLE_EQ(blockWith(doc, QStringLiteral("Tip")).blockFormat().leftMargin(), 48.0);
}

TEST(RtfReader, TextEscapesAndCodePages)
{
    const struct
    {
        const char *rtf;
        const char16_t *text;
    } cases[] = {
        {"{\\rtf1 a\\{b\\}c\\\\d}", u"a{b}c\\d"},
        {"{\\rtf1\\ansi A\\tab B\\line C\\~D\\-E\\_F}", u"A\tB\u2028C\u00A0DE\u2011F"},
        {"{\\rtf1\\ansi \\lquote x\\rquote  \\ldblquote y\\rdblquote  \\bullet  \\emdash \\endash}",
         u"\u2018x\u2019 \u201Cy\u201D \u2022 \u2014\u2013"},
        {"{\\rtf1\\ansi\\ansicpg1251 \\'e0\\'e1\\'e2}", u"\u0430\u0431\u0432"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 MS Gothic;}}\\f0 \\'82\\'a0\\'82\\'a2}", u"\u3042\u3044"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset238 Arial CE;}}\\f0 \\'9a\\'e8}", u"\u0161\u010D"},
        {"{\\rtf1\\ansi \\'80\\'85\\'99}", u"\u20AC\u2026\u2122"},
        // \uN with its fallback; \uc2 skips two; a group ends the skipping; surrogate pairs.
        {"{\\rtf1 \\u8364?x\\uc2\\u8364??y{\\uc3\\u8364\\'80}z}", u"\u20ACx\u20ACy\u20ACz"},
        {"{\\rtf1 \\u-10179?\\u-8704?}", u"\U0001F600"},
        {"{\\rtf1 caf\\u233\\'e9 }", u"caf\u00E9 "},
        // Field instructions and bookmarks are not text; the result is.
        {"{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt go}}{\\*\\bkmkstart b}!}", u"go!"},
        // Unknown starred groups and known non-text groups go whole, braces and binary included.
        {"{\\rtf1 {\\*\\unknown a{b}c}{\\info{\\title T}}{\\stylesheet{\\s1 Heading;}}ok}", u"ok"},
        {"{\\rtf1 {\\*\\blob \\bin3 }}{}x}y", u"x"},
        {"{\\rtf1 a\\par b\\par}", u"a\nb"},
        {"{\\rtf1 a\\par\\par}", u"a\n"},
    };
    for (const auto &c : cases) {
        QTextDocument doc;
        EXPECT_EQ(read(QByteArray(c.rtf), doc), QString::fromUtf16(c.text).toUtf8()) << c.rtf;
    }
}

TEST(RtfReader, GroupsScopeFormattingAndPlainResetsIt)
{
    QTextDocument doc;
    read("{\\rtf1{\\colortbl;\\red0\\green128\\blue0;}\\b a{\\i\\cf1 b}c\\plain d\\fs40 e\\super f\\nosupersub\\highlight1 g}", doc);
    EXPECT_EQ(formatAt(doc, QStringLiteral("a")).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatAt(doc, QStringLiteral("b")).fontItalic());
    EXPECT_EQ(formatAt(doc, QStringLiteral("b")).foreground().color(), QColor(0, 128, 0));
    EXPECT_FALSE(formatAt(doc, QStringLiteral("c")).fontItalic());
    EXPECT_EQ(formatAt(doc, QStringLiteral("c")).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(doc, QStringLiteral("d")).fontWeight(), QFont::Normal);
    EXPECT_DOUBLE_EQ(formatAt(doc, QStringLiteral("e")).fontPointSize(), 20.0);
    EXPECT_EQ(formatAt(doc, QStringLiteral("f")).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(formatAt(doc, QStringLiteral("g")).background().color(), QColor(0, 128, 0));
}

TEST(RtfReader, PicturesOfEveryKind)
{
    QImage image(5, 4, QImage::Format_RGB32);
    image.fill(QColor(200, 10, 30));
    QImage dib(6, 2, QImage::Format_RGB32);
    dib.fill(QColor(10, 200, 30));
    QByteArray bmp;
    {
        QBuffer b(&bmp);
        b.open(QIODevice::WriteOnly);
        dib.save(&b, "BMP");
    }
    const QByteArray dibHex = bmp.mid(14).toHex();
    const struct
    {
        QByteArray rtf;
        int pictures;
        QSize size;
    } cases[] = {
        {"{\\rtf1 {\\pict\\pngblip " + hexOf(image, "PNG") + "}}", 1, QSize(5, 4)},
        {"{\\rtf1 {\\pict\\jpegblip\\picwgoal150\\pichgoal120 " + hexOf(image, "JPEG") + "}}", 1, QSize(10, 8)},
        {"{\\rtf1 {\\pict\\dibitmap0\\picw6\\pich2 " + dibHex + "}}", 1, QSize(6, 2)},
        {"{\\rtf1 {\\pict\\pngblip\\picscalex200\\picscaley50 " + hexOf(image, "PNG") + "}}", 1, QSize(10, 2)},
        // Scaled to under a pixel: a pixel, so that writing it and reading it back keeps it so.
        {"{\\rtf1 {\\pict\\pngblip\\picscalex100\\picscaley1\\picwgoal60\\pichgoal45 " + hexOf(image, "PNG") + "}}", 1, QSize(4, 1)},
        // Metafiles and device bitmaps are not drawn; damaged or truncated data is left out.
        {"{\\rtf1 {\\pict\\wmetafile8 0100090000}{\\pict\\emfblip 0100}{\\pict\\wbitmap0 00}}", 0, QSize()},
        {"{\\rtf1 {\\pict\\pngblip " + hexOf(image, "PNG").left(60) + "}}", 0, QSize()},
        {"{\\rtf1 {\\pict\\pngblip " + hexOf(image, "PNG").left(60), 0, QSize()},
        {"{\\rtf1 {\\pict\\dibitmap0 28000000ffffff7f}}", 0, QSize()},
    };
    for (const auto &c : cases) {
        QTextDocument doc;
        RtfReader::read(c.rtf, &doc);
        EXPECT_EQ(pictureCount(doc), c.pictures) << c.rtf.left(40).constData();
        if (c.pictures) {
            const QTextImageFormat f = firstPicture(doc);
            EXPECT_EQ(QSize(qRound(f.width()), qRound(f.height())), c.size) << c.rtf.left(40).constData();
            EXPECT_FALSE(doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>().isNull());
        }
    }
}

TEST(RtfReader, APictureClaimingAHugeSizeIsLeftOut)
{
    // A PNG header that says 100000 x 100000 pixels.
    QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452000186a0000186a00802000000");
    png += QByteArray(4, '\0');
    QTextDocument doc;
    RtfReader::read("{\\rtf1 a{\\pict\\pngblip " + png.toHex() + "}b}", &doc);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("ab"));
}

TEST(RtfReader, APictureWithADamagedChunkLengthIsLeftOutWithoutFillingMemory)
{
    // A text chunk after the pixels that claims 512 MB: the PNG library made room for it all
    // before it found the data short.
    QImage image(5, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png = QByteArray::fromHex(hexOf(image, "PNG"));
    png.insert(png.size() - 12, QByteArray::fromHex("20000000") + "tEXt" + "Comment");
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    QTextDocument doc;
    RtfReader::read("{\\rtf1 a{\\pict\\pngblip " + png.toHex() + "}b}", &doc);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("ab"));
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 256 * 1024) << "KB more at the peak";
}

TEST(RtfReader, NotRtfIsRefused)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("old"));
    QString error;
    EXPECT_FALSE(RtfReader::read("just text", &doc, &error));
    EXPECT_TRUE(doc.isEmpty());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(RtfReader::isRtf("  \r\n{\\rtf1 x}"));
    EXPECT_FALSE(RtfReader::isRtf("{\\rt"));
}

TEST(RtfReader, DamagedAndHostileInputLoadsWhatItCan)
{
    const struct
    {
        QByteArray rtf;
        const char *text;
    } cases[] = {
        {"{\\rtf1 a}}}}b", "a"},                                    // closing braces too many
        {"{\\rtf1 a{\\b b{\\i c", "abc"},                             // cut short
        {"{\\rtf1 x\\", "x"},                                         // a lone backslash at the end
        {"{\\rtf1 x\\'4", "x"},                                       // a cut hex escape
        {"{\\rtf1 x\\'zz y}", "x y"},                                 // a bad hex escape
        {"{\\rtf1 \\fs99999999999999999999 a\\li-99999999999 b\\u99999999999?c}", "ab\uFFFDc"},
        {"{\\rtf1 \\uc-5\\u65 x\\uc99999\\u66 yyyy}", "AxB"},
        {"{\\rtf1 {\\*\\x \\bin999999999999 }}", ""},
        {"{\\rtf1 \\cf99999 \\f-3 \\highlight-1 z}", "z"},
        {"{\\rtf1 {\\colortbl\\red999\\green-5;}{\\fonttbl{\\f1 A}}\\f1 q}", "q"},
        {"{\\rtf1 \\abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz1 t}", "t"},
    };
    for (const auto &c : cases) {
        QTextDocument doc;
        EXPECT_TRUE(RtfReader::read(c.rtf, &doc)) << c.rtf.constData();
        EXPECT_EQ(doc.toPlainText(), QString::fromUtf8(c.text)) << c.rtf.constData();
    }
}

TEST(RtfReader, DeepNestingIsBoundedAndQuick)
{
    // A million open groups, then text: deeper groups than the bound are skipped whole.
    QByteArray deep = "{\\rtf1 a" + QByteArray(1000000, '{') + "x" + QByteArray(1000000, '}') + "b}";
    QTextDocument doc;
    QElapsedTimer t;
    t.start();
    RtfReader::read(deep, &doc);
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_TRUE(doc.toPlainText().startsWith(QLatin1Char('a')));
    EXPECT_TRUE(doc.toPlainText().endsWith(QLatin1Char('b')));
    // Within the bound the text stays.
    QTextDocument shallow;
    RtfReader::read("{\\rtf1 " + QByteArray(100, '{') + "x" + QByteArray(100, '}') + "}", &shallow);
    EXPECT_EQ(shallow.toPlainText(), QStringLiteral("x"));
}

TEST(RtfReader, TextOtherProgramsHideStaysHidden)
{
    // The plain-text stand-in of a nested table (with and without "\*"), hidden text and text in
    // capitals, as Word writes them.
    QTextDocument doc;
    RtfReader::read("{\\rtf1 cell\\nestcell{\\nonesttables\\par }row\\par "
                    "{\\*\\nonesttables stand-in\\par }a{\\v secret\\line two}b\\v more\\v0 c {\\caps shout}\\par "
                    "{\\v first}{\\v  and on}x\\par}",
                    &doc);
    // Hidden text is no text of the document: it rides on the character before it, or on its
    // paragraph where it comes first.
    EXPECT_EQ(paragraphs(doc), (QStringList{QStringLiteral("cell\trow"), QStringLiteral("abc shout"), QStringLiteral("x")}));
    QStringList hidden;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (const QString h = RtfCommon::hiddenTextOf(b.blockFormat()); !h.isNull())
            hidden << QStringLiteral("lead ") + h;
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (const QString h = RtfCommon::hiddenTextOf(it.fragment().charFormat()); !h.isNull())
                hidden << it.fragment().text() + QLatin1Char(' ') + h;
    }
    EXPECT_EQ(hidden, (QStringList{QStringLiteral("a secret\u2028two"), QStringLiteral("b more"),
                                   QStringLiteral("lead first and on")}));
    EXPECT_EQ(formatAt(doc, QStringLiteral("shout")).fontCapitalization(), QFont::AllUppercase);
    // Written back where it was, as hidden text.
    const QByteArray rtf = RtfWriter::write(&doc);
    EXPECT_TRUE(rtf.contains("a{\\v secret\\line two}b{\\v more}c")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("{\\v first and on}x")) << rtf.constData();
}

TEST(RtfReader, PicturesAreDecodedInTheCallersStepsAndReadTheSame)
{
    // Three pictures that fit, a fourth past the budget, and 2.5 MiB of text: each picture that fits is
    // decoded in a step of its own (here on another thread, as the editor does), the one past the
    // budget is left out by its header, and the caller is given a pause after each megabyte.
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QByteArray pict = "{\\pict\\pngblip " + hexOf(image, "PNG") + "}";
    const QByteArray text = QByteArray(1024, 'x') + "\\par\r\n";
    QByteArray rtf = "{\\rtf1\\ansi " + pict;
    for (int i = 0; i < 2560; ++i)
        rtf += i == 500 || i == 1500 ? pict : text;
    rtf += pict + "}";
    int decodes = 0;
    int pauses = 0;
    const RtfReader::Steps steps = [&](const std::function<void()> &step) {
        if (!step) {
            ++pauses;
            return;
        }
        ++decodes;
        std::thread aside(step);
        aside.join();
    };
    QTextDocument stepped;
    QTextDocument direct;
    RtfReader::Pictures pictures;
    ASSERT_TRUE(RtfReader::read(rtf, &stepped, nullptr, &pictures, 350, steps));
    EXPECT_EQ(decodes, 3);
    EXPECT_EQ(pauses, int(rtf.size() / RtfReader::PauseBytes));
    EXPECT_EQ(pictureCount(stepped), 3);
    EXPECT_EQ(pictures.pastBudget, QList<int>{4});
    ASSERT_TRUE(RtfReader::read(rtf, &direct, nullptr, nullptr, 350));
    EXPECT_EQ(RtfWriter::write(&stepped), RtfWriter::write(&direct));
}

TEST(RtfReader, PicturesPastTheDocumentsBudgetAreLeftOutAndNamed)
{
    // Five pictures of 100 pixels, a budget of 250: the first two fit, the third would pass it,
    // and so would every one after it; a picture too large on its own is named as such.
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QByteArray pict = "{\\pict\\pngblip " + hexOf(image, "PNG") + "}";
    const QByteArray huge = pngClaiming(100000, 100000);
    const QByteArray rtf = "{\\rtf1 " + pict + pict + "{\\pict\\pngblip " + huge.toHex() + "}" + pict + pict + pict + "}";
    QTextDocument doc;
    RtfReader::Pictures pictures;
    ASSERT_TRUE(RtfReader::read(rtf, &doc, nullptr, &pictures, 250));
    EXPECT_EQ(pictureCount(doc), 2);
    EXPECT_EQ(pictures.count, 6);
    EXPECT_EQ(pictures.pixels, 200);
    EXPECT_EQ(pictures.tooLarge, QList<int>{3});
    EXPECT_EQ(pictures.pastBudget, (QList<int>{4, 5, 6}));
    EXPECT_EQ(pictures.leftOutText().toStdString(),
              std::string("4 of the 6 pictures were left out:\r\n"
                             "- picture 3: larger than 8192 x 8192 pixels or 16 million pixels;\r\n"
                             "- pictures 4 to 6: past the 48 million pixels that the pictures of one document may "
                             "hold together."));
    // Within the budget nothing is left out and nothing is said.
    ASSERT_TRUE(RtfReader::read("{\\rtf1 " + pict + pict + "}", &doc, nullptr, &pictures));
    EXPECT_FALSE(pictures.leftOut());
    EXPECT_TRUE(pictures.leftOutText().isEmpty());
}

TEST(RtfReader, DamagedPicturesAreLeftOutAndNamed)
{
    // Three PNG pictures, the second with an image data chunk that claims 2 GB, a bitmap whose
    // header is cut short and a metafile: the damaged ones and the one not shown are named
    // beside the others left out. The metafile Word puts beside a picture as its stand-in for
    // older readers is no picture of its own.
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QByteArray png = QByteArray::fromHex(hexOf(image, "PNG"));
    QByteArray damaged = png;
    const qsizetype idat = damaged.indexOf("IDAT");
    ASSERT_GE(idat, 4);
    damaged.replace(idat - 4, 4, QByteArray::fromHex("7fffffff"));
    const auto pict = [](const QByteArray &data) { return "{\\pict\\pngblip " + data.toHex() + "}"; };
    const QByteArray rtf = "{\\rtf1 a" + pict(png) + "b" + pict(damaged) + "c" + pict(png)
        + "{\\pict\\dibitmap0 2800000010000000}" + pict(png) + "{\\pict\\wmetafile8 0100090000}"
        + "{\\*\\shppict" + pict(png) + "}{\\nonshppict{\\pict\\wmetafile8 0100090000}}}";
    QTextDocument doc;
    RtfReader::Pictures pictures;
    ASSERT_TRUE(RtfReader::read(rtf, &doc, nullptr, &pictures, 250));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("a\uFFFCbc\uFFFC"));
    EXPECT_EQ(pictures.count, 7);
    EXPECT_EQ(pictures.damaged, (QList<int>{2, 4}));
    EXPECT_EQ(pictures.pastBudget, (QList<int>{5, 7}));
    EXPECT_EQ(pictures.unshown, QList<int>{6});
    EXPECT_EQ(pictures.leftOutText().toStdString(),
              std::string("5 of the 7 pictures were left out:\r\n"
                          "- pictures 5 and 7: past the 48 million pixels that the pictures of one document may "
                          "hold together;\r\n"
                          "- pictures 2 and 4: damaged, their data cannot be read;\r\n"
                          "- picture 6: a metafile or another kind of picture that the editor does not show."));
}
