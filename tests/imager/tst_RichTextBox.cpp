// The rich text box on its own: files, selection attributes with their mixed state, lines as
// shown, the events, and pictures from the clipboard.
#include "AppError.h"
#include "ImagerTestSupport.h"
#include "RtfCommon.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTextBlock>

namespace {

// Each test gets its own RichTextBox in a fresh HomeTest home.
class RichText : public HomeTest
{
protected:
    RichTextBox box;
};

} // namespace

TEST_F(RichText, FileNameLoadsRtfOrPlainTextAndSaveFileWritesRtfWhole)
{
    const QString rtf = home.write(QStringLiteral("a.rtf"), "{\\rtf1 {\\i it}\\par x}");
    box.setFileName(rtf);
    EXPECT_EQ(box.FileName(), rtf);
    // Text() joins paragraphs with "\r\n", and loading a file leaves the document unmodified, with
    // nothing to undo.
    EXPECT_EQ(box.Text(), QStringLiteral("it\r\nx"));
    EXPECT_FALSE(box.document()->isModified());
    EXPECT_FALSE(box.document()->isUndoAvailable());
    // The content decides, not the name; a plain file's closing line break is no line.
    box.setFileName(home.write(QStringLiteral("c.txt"), "{\\rtf1 rich in a .txt}"));
    EXPECT_EQ(box.Text(), QStringLiteral("rich in a .txt"));
    const QString txt = home.write(QStringLiteral("b.rtf"), "{\\b plain} text\r\n\r\n");
    box.setFileName(txt);
    // This ".rtf" file holds no RTF header, so its braces and backslashes stay as literal text.
    EXPECT_EQ(box.Text(), QStringLiteral("{\\b plain} text\r\n"));
    // A file that cannot be read raises an error and keeps the text.
    EXPECT_THROW(box.setFileName(home.file(QStringLiteral("none.rtf"))), AppException);
    // A folder cannot be read as a file either; after both failures the name and text of b.rtf
    // remain.
    EXPECT_THROW(box.setFileName(home.path()), AppException);
    EXPECT_EQ(box.FileName(), txt);
    EXPECT_EQ(box.Text(), QStringLiteral("{\\b plain} text\r\n"));
    const QString out = home.file(QStringLiteral("out.rtf"));
    // The saved RTF is read back in a second box, and its text must equal this box's text.
    box.SaveFile(out);
    RichTextBox again;
    again.setFileName(out);
    EXPECT_EQ(again.Text(), box.Text());
    EXPECT_THROW(box.SaveFile(home.file(QStringLiteral("no/dir/x.rtf"))), AppException);
}

TEST_F(RichText, MixedSelectionsHaveNoValue)
{
    box.setText(QStringLiteral("ab"));
    QTextCursor c = box.textCursor();
    c.setPosition(0);
    c.setPosition(1, QTextCursor::KeepAnchor);
    box.setTextCursor(c);
    // Bold, colour and size are set on the first character only, so the two-character selection
    // below mixes them.
    box.setSelBold(true);
    box.setSelColor(0x0000FF);
    box.setSelFontSize(20);
    c.setPosition(0);
    c.setPosition(2, QTextCursor::KeepAnchor);
    box.setTextCursor(c);
    EXPECT_FALSE(box.SelBold().has_value());
    EXPECT_FALSE(box.SelColor().has_value());
    EXPECT_FALSE(box.SelFontSize().has_value());
    // Italic and alignment are the same across the selection, so they still have a value.
    EXPECT_EQ(box.SelItalic(), false);
    EXPECT_EQ(box.SelAlignment(), 0);
    // A font size of 0 is refused with an exception.
    EXPECT_THROW(box.setSelFontSize(0), AppException);
}

TEST_F(RichText, EventsUnderTheirDesignNames)
{
    QSignalSpy change(&box, &RichTextBox::Change);
    QSignalSpy sel(&box, &RichTextBox::SelChange);
    box.setText(QStringLiteral("abc"));
    EXPECT_GE(change.count(), 1);
    EXPECT_GE(sel.count(), 1);
    int seen = -1;
    // KeyDown passes the key code by reference, so a handler can set it to 0 to cancel the key.
    QObject::connect(&box, &RichTextBox::KeyDown, &box, [&](int &code, int shift) {
        // The code and shift state are packed into one number: X (88) with Shift (1) gives 881.
        seen = code * 10 + shift;
        if (code == 88)
            code = 0;   // cancel X
    });
    QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::ShiftModifier, QStringLiteral("X"));
    QApplication::sendEvent(&box, &x);
    EXPECT_EQ(seen, 881);
    // The cancelled X is not inserted.
    EXPECT_EQ(box.Text(), QStringLiteral("abc"));
    QKeyEvent y(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"));
    QApplication::sendEvent(&box, &y);
    EXPECT_EQ(box.Text(), QStringLiteral("abcy"));
}

TEST_F(RichText, APictureOnTheClipboardIsPastedIntoTheText)
{
    box.setText(QStringLiteral("ab"));
    QTextCursor c = box.textCursor();
    c.setPosition(1);
    box.setTextCursor(c);
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QGuiApplication::clipboard()->setImage(image);
    box.Paste();
    // The pasted picture sits in the document as U+FFFC between a and b, but Text() leaves it out,
    // and the RTF carries it as a PNG picture.
    EXPECT_EQ(box.document()->toPlainText(), QStringLiteral("a\uFFFCb"));
    EXPECT_EQ(box.Text(), QStringLiteral("ab"));
    const QByteArray rtf = box.TextRTF();
    EXPECT_TRUE(rtf.contains("\\pngblip"));
}

TEST_F(RichText, HiddenTextTakesNoPlaceInTheText)
{
    box.setTextRTF("{\\rtf1 a{\\v hidden}b\\par}");
    // Hidden text counts neither in TextLength nor in Text(): only "ab" remains.
    EXPECT_EQ(box.TextLength(), 2);
    EXPECT_EQ(box.Text(), QStringLiteral("ab"));
    // Saved, it stays hidden text.
    EXPECT_TRUE(box.TextRTF().contains("a{\\v hidden}b"));
}

TEST_F(RichText, PastedPicturesShareTheDocumentsBudget)
{
    // Three pictures of 16 million pixels fill the budget: the picture of a paste is left out,
    // with its text, and the box says so.
    QImage large(4000, 4000, QImage::Format_RGB32);
    large.fill(Qt::darkGreen);
    for (int i = 0; i < 3; ++i)
        box.InsertPicture(large);
    // Three 4000 x 4000 pictures make 3 x 16 000 000 = 48 million pixels, the whole budget, which
    // the assertion ties to MaxDocumentPixels.
    ASSERT_EQ(RtfCommon::picturePixels(box.document()), RtfCommon::MaxDocumentPixels);
    QImage small(4, 4, QImage::Format_RGB32);
    small.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "PNG");
    auto *data = new QMimeData;
    // The clipboard RTF holds the 4 x 4 picture as hex PNG data, so its text can be pasted while
    // the picture is left out.
    data->setData(QStringLiteral("text/rtf"), "{\\rtf1 pasted {\\pict\\pngblip " + png.toHex() + "}}");
    QGuiApplication::clipboard()->setMimeData(data);
    QSignalSpy leftOut(&box, &RichTextBox::PicturesLeftOut);
    box.Paste();
    // The three earlier pictures and the pasted text remain; the pasted picture does not.
    EXPECT_EQ(box.document()->toPlainText(), QStringLiteral("\uFFFC\uFFFC\uFFFCpasted "));
    ASSERT_EQ(leftOut.size(), 1);
    EXPECT_EQ(leftOut[0][0].toString().toStdString(),
              "The text was pasted without some of its pictures. The picture was left out:\r\n"
              "- picture 1: past the 48 million pixels that the pictures of one document may hold together.");
    // A picture on the clipboard alone is refused as it is pasted, and so is one inserted.
    QGuiApplication::clipboard()->setImage(small);
    box.Paste();
    EXPECT_FALSE(box.InsertPicture(small));
    EXPECT_EQ(box.document()->toPlainText(), QStringLiteral("\uFFFC\uFFFC\uFFFCpasted "));
    // The paste and the insert each add one signal, for three in all, and InsertPicture returns
    // false.
    ASSERT_EQ(leftOut.size(), 3);
    EXPECT_TRUE(leftOut[1][0].toString().startsWith(QStringLiteral(
        "The picture was not inserted. Its 4 x 4 pixels would take the pictures of the project past the 48 million "
        "pixels they may hold together; none are left.")))
        << qPrintable(leftOut[1][0].toString());
    EXPECT_EQ(leftOut[2][0], leftOut[1][0]);
}

TEST_F(RichText, TransparencyIsTheExtendedStyle)
{
    // By default the extended style is 0 and the viewport fills its background.
    EXPECT_EQ(box.ExStyle(), 0);
    EXPECT_TRUE(box.viewport()->autoFillBackground());
    box.setExStyle(RichTextBox::WS_EX_TRANSPARENT);
    EXPECT_FALSE(box.viewport()->autoFillBackground());
    // WS_EX_TRANSPARENT stops the viewport filling its background and makes the base colour fully
    // transparent; setting 0 restores a white base.
    EXPECT_EQ(box.palette().color(QPalette::Base).alpha(), 0);
    box.setExStyle(0);
    EXPECT_EQ(box.palette().color(QPalette::Base), QColor(Qt::white));
}
