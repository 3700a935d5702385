// RTF that another program shares: LibreOffice Writer opens a page the writer made, saves it as
// its own document, writes that out as its own RTF, and the reader takes it back with the same
// text and formatting. Runs where LibreOffice is installed (scripts/setup installs it). pandoc,
// where it is installed, reads the paragraphs of a page with their own formatting.
#include "RtfReader.h"
#include "RtfTestSupport.h"
#include "RtfWriter.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using namespace RtfTest;

// A page as the editor makes it: a centred coloured title, character formatting, a hanging
// paragraph, a bulleted list and a picture.
QByteArray page()
{
    QTextDocument doc;
    QTextCursor c = startPage(doc, QStringLiteral("Chapter {1} Caf\u00E9 \u20AC \u041F\u0440\u0438\u0432\u0435\u0442"),
                              QColor(200, 60, 0));
    c.insertBlock(QTextBlockFormat());
    QTextCharFormat italic;
    italic.setFontItalic(true);
    c.insertText(QStringLiteral("Italic "), italic);
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    c.insertText(QStringLiteral("underlined "), underline);
    QTextCharFormat strike;
    strike.setFontStrikeOut(true);
    c.insertText(QStringLiteral("struck"), strike);
    QTextCharFormat caps;
    caps.setFontCapitalization(QFont::AllUppercase);
    c.insertText(QStringLiteral(" loud"), caps);
    RtfCommon::insertHiddenText(c, QStringLiteral(" secret"));
    QTextBlockFormat hanging;
    hanging.setLeftMargin(60);
    hanging.setTextIndent(-30);
    c.insertBlock(hanging);
    c.insertText(QStringLiteral("Hanging paragraph"), QTextCharFormat());
    c.insertBlock(QTextBlockFormat());
    insertBullets(c, {QStringLiteral("First bullet"), QStringLiteral("Second bullet")});
    insertPicture(c, QSize(20, 10), QColor(0, 128, 255), QSizeF(40, 20));
    return RtfWriter::write(&doc);
}

class RtfInterop : public HomeTest
{
protected:
    // Converts `input` with LibreOffice into `format` in `outDir`; the converted file's path.
    QString convert(const QString &input, const QString &format, const QString &outDir)
    {
        QProcess office;
        office.setProgram(m_office);
        office.setArguments({QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                             QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                             format, QStringLiteral("--outdir"), outDir, input});
        office.start();
        EXPECT_TRUE(office.waitForFinished(90000));
        const QString out = QDir(outDir).filePath(QFileInfo(input).completeBaseName() + QLatin1Char('.')
                                                  + format.section(QLatin1Char(':'), 0, 0));
        EXPECT_TRUE(QFile::exists(out)) << office.readAllStandardError().constData();
        return out;
    }
    void SetUp() override
    {
        m_office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (m_office.isEmpty())
            GTEST_SKIP() << "LibreOffice is not installed";
    }
    QTemporaryDir profile;
    QString m_office;
};

} // namespace

TEST_F(RtfInterop, LibreOfficeOpensOurRtfAndWeReadItsOwn)
{
    const QString ours = home.write(QStringLiteral("page.rtf"), page());
    // LibreOffice reads our file: the same text.
    const QString text = convert(ours, QStringLiteral("txt:Text (encoded):UTF8"), home.file(QStringLiteral("txt")));
    QFile t(text);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    QString shown = QString::fromUtf8(t.readAll());
    shown.remove(QChar(0xFEFF));
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Chapter {1} Caf\u00E9 \u20AC \u041F\u0440\u0438\u0432\u0435\u0442\n")))
        << qPrintable(shown);
    // (Its plain-text export writes hidden text out too; its own RTF keeps it hidden, below.)
    EXPECT_TRUE(shown.contains(QStringLiteral("Italic underlined struck loud secret\n"))) << qPrintable(shown);
    EXPECT_TRUE(shown.contains(QStringLiteral("\u2022 First bullet\n"))) << qPrintable(shown);

    // Its own document, then its own RTF, read by us with the same text and formatting.
    const QString odt = convert(ours, QStringLiteral("odt"), home.file(QStringLiteral("odt")));
    const QString theirs = convert(odt, QStringLiteral("rtf"), home.file(QStringLiteral("rtf")));
    QFile f(theirs);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QTextDocument doc;
    doc.setIndentWidth(30);
    ASSERT_TRUE(RtfReader::read(f.readAll(), &doc));
    const QStringList paragraphs = RtfTest::paragraphs(doc);
    ASSERT_EQ(paragraphs.size(), 6) << qPrintable(paragraphs.join(QLatin1Char('|')));
    EXPECT_EQ(paragraphs[0], QStringLiteral("Chapter {1} Caf\u00E9 \u20AC \u041F\u0440\u0438\u0432\u0435\u0442"));
    EXPECT_EQ(paragraphs[1], QStringLiteral("Italic underlined struck loud"));
    EXPECT_EQ(paragraphs[3], QStringLiteral("First bullet"));
    EXPECT_EQ(paragraphs[5], QStringLiteral("Picture: \uFFFC"));
    const QTextCharFormat title = formatAt(doc, QStringLiteral("Chapter"));
    EXPECT_EQ(title.fontWeight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(title.fontPointSize(), 16.0);
    EXPECT_EQ(title.foreground().color(), QColor(200, 60, 0));
    EXPECT_EQ(title.fontFamilies().toStringList().value(0), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_TRUE(formatAt(doc, QStringLiteral("Italic")).fontItalic());
    EXPECT_TRUE(formatAt(doc, QStringLiteral("underlined")).fontUnderline());
    EXPECT_TRUE(formatAt(doc, QStringLiteral("struck")).fontStrikeOut());
    // Capitals stay capitals, hidden text stays hidden (and kept).
    EXPECT_EQ(formatAt(doc, QStringLiteral("loud")).fontCapitalization(), QFont::AllUppercase);
    const QTextBlock second = doc.findBlockByNumber(1);
    QString hidden;
    for (auto it = second.begin(); !it.atEnd(); ++it)
        hidden += RtfCommon::hiddenTextOf(it.fragment().charFormat());
    EXPECT_EQ(hidden, QStringLiteral(" secret"));
    const QTextBlock hanging = doc.findBlockByNumber(2);
    EXPECT_DOUBLE_EQ(hanging.blockFormat().leftMargin(), 60.0);
    EXPECT_DOUBLE_EQ(hanging.blockFormat().textIndent(), -30.0);
    const QTextBlock first = doc.findBlockByNumber(3);
    ASSERT_NE(first.textList(), nullptr);
    EXPECT_EQ(first.textList()->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(first.next().textList(), first.textList());
    // The picture came back with its pixels.
    const QTextBlock picture = doc.lastBlock();
    QImage image;
    for (auto it = picture.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat())
            image = RtfCommon::pictureOf(&doc, it.fragment().charFormat().toImageFormat());
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(0, 128, 255));
}

namespace {

class RtfPandoc : public HomeTest
{
};

} // namespace

// pandoc carries no character formatting over a paragraph's start, and its reader of "\uN?"
// lost the character after a bare "?".
TEST_F(RtfPandoc, ReadsEachParagraphWithItsFormatting)
{
    const QString pandoc = QStandardPaths::findExecutable(QStringLiteral("pandoc"));
    if (pandoc.isEmpty())
        GTEST_SKIP() << "pandoc is not installed";
    QTextDocument doc;
    QTextCursor c = startPage(doc, QStringLiteral("Heading"), QColor(200, 60, 0));
    c.insertBlock(QTextBlockFormat());
    c.insertText(QStringLiteral("Still bold"));
    c.insertBlock(QTextBlockFormat());
    c.insertText(QStringLiteral("Plain \u041F\u0440\u0438\u0432\u0435\u0442 and "), QTextCharFormat());
    QTextCharFormat italic;
    italic.setFontItalic(true);
    c.insertText(QStringLiteral("italic"), italic);
    QProcess run;
    run.start(pandoc, {QStringLiteral("--from=rtf"), QStringLiteral("--to=html"),
                       home.write(QStringLiteral("page.rtf"), RtfWriter::write(&doc))});
    ASSERT_TRUE(run.waitForFinished(60000));
    const QString html = QString::fromUtf8(run.readAllStandardOutput()).simplified();
    EXPECT_TRUE(html.contains(QStringLiteral("<strong>Heading</strong>"))) << qPrintable(html);
    EXPECT_TRUE(html.contains(QStringLiteral("<strong>Still bold</strong>"))) << qPrintable(html);
    EXPECT_TRUE(html.contains(QStringLiteral("<p>Plain \u041F\u0440\u0438\u0432\u0435\u0442 and <em>italic</em></p>")))
        << qPrintable(html);
}
