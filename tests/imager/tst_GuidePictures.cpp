// The guide editor's picture commands: transparency, the overlay from a file and from the
// clipboard, section backgrounds, the background toggle, and a picture put into the text.
#include "ImagerTestSupport.h"
#include "AppPaths.h"
#include "RealMessageBox.h"
#include "SettingsStore.h"

#include <QBuffer>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextDocument>

namespace {

class GuidePictures : public ImagerTest
{
protected:
    // The picture is 32 x 24 pixels of one colour, written into the test home folder. A null
    // format lets QImage::save pick the format from the suffix, so "red.bmp" is written as BMP.
    // The photo calls pass "JPG" explicitly.
    QString pictureFile(const QString &name, QRgb colour = qRgb(200, 30, 30), const char *format = nullptr)
    {
        QImage img(32, 24, QImage::Format_RGB32);
        img.fill(colour);
        const QString path = home.file(name);
        img.save(path, format);
        return path;
    }
    QLabel *overlay() { return editor()->imgTop_Corner; }
    // The page picture and file() both convert to Format_RGB32, so two pictures loaded in
    // different formats compare by their pixels.
    QImage pagePicture() { return editor()->picDisplay(0)->pixmap().toImage().convertToFormat(QImage::Format_RGB32); }
    static QImage file(const QString &path) { return QImage(path).convertToFormat(QImage::Format_RGB32); }
    // The click happens only when the mark is unchecked, because mnuTransparent_Click flips the
    // mark. A second call would turn transparency off again.
    void transparency() { if (!menus()->mnuTransparent->isChecked()) menus()->mnuTransparent_Click(); }
    // Each picture in the document stands as one object replacement character in the raw text, so
    // counting those characters counts the pictures.
    int picturesInText() { return int(box()->document()->toRawText().count(QChar(QChar::ObjectReplacementCharacter))); }
    // A key pressed and released in the text, as the keyboard gives it.
    void key(int code, const QString &text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(box(), &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
        QApplication::sendEvent(box(), &release);
    }
    void type(const QString &text)
    {
        // The key code is Qt::Key_A plus the letter's offset from 'A' after upper-casing, while
        // the event text keeps the original case. For 'y' that is Key_A + 24, which is Key_Y. Only
        // letters map to a right code.
        for (const QChar c : text)
            key(Qt::Key_A + (c.toUpper().unicode() - 'A'), QString(c));
    }
    bool errorShown(const QString &module, const QString &procedure) const
    {
        // A prompt matches on two of its lines, "Module: " and "Function: ", each ending in CR LF.
        // A name that is only the start of a longer name therefore does not match.
        for (const Prompts::Shown &s : Prompts::shown())
            if (s.prompt.contains(QStringLiteral("Module: ") + module + QStringLiteral("\r\n"))
                && s.prompt.contains(QStringLiteral("Function: ") + procedure + QStringLiteral("\r\n")))
                return true;
        return false;
    }
};

TEST_F(GuidePictures, TransparencyTogglesTheMarkAndTheStyle)
{
    newProject();
    // The start is 0x24. The first click leaves 0x20, dropping the 0x4 bit, and the second click
    // leaves 0. The command therefore writes the whole extended style rather than adding its bit
    // to the old value.
    box()->setExStyle(0x4 | 0x20);
    menus()->mnuTransparent->setChecked(false);
    menus()->mnuTransparent_Click();
    EXPECT_TRUE(menus()->mnuTransparent->isChecked());
    EXPECT_EQ(box()->ExStyle(), 0x20);
    menus()->mnuTransparent_Click();
    EXPECT_FALSE(menus()->mnuTransparent->isChecked());
    EXPECT_EQ(box()->ExStyle(), 0);
}

TEST_F(GuidePictures, WithoutTransparencyInsertAndPasteOnlySaySo)
{
    newProject();
    menus()->mnuTransparent->setChecked(false);
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    overlay()->setVisible(true);
    const QRect before = overlay()->geometry();
    // All four commands run with transparency off. Each must give exactly one prompt and nothing
    // else: no file dialog, no move of the overlay, and no change to the clipboard text.
    for (auto command : {&frmGDIMenu::mnuSmall_Insert_Click, &frmGDIMenu::mnuLarge_Insert_Click,
                         &frmGDIMenu::mnuSmall_Paste_Click, &frmGDIMenu::mnuLarge_Paste_Click})
        (menus()->*command)();
    ASSERT_EQ(Prompts::shown().size(), 4);
    for (const Prompts::Shown &s : Prompts::shown()) {
        EXPECT_EQ(s.prompt, QStringLiteral("Transparency must be set to use this feature!"));
        EXPECT_EQ(s.title, QStringLiteral("Quorvane: Guide+"));
        EXPECT_EQ(s.style, Prompts::Exclamation);
    }
    EXPECT_TRUE(CommonDialog::shown().isEmpty());
    EXPECT_EQ(overlay()->geometry(), before);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    // Clear works all the same.
    menus()->mnuLarge_Clear_Click();
    EXPECT_FALSE(overlay()->isVisibleTo(editor()));
}

TEST_F(GuidePictures, OverlayPlacementsFollowTheCornerAndTheLastCommand)
{
    newProject();
    transparency();
    const QString red = pictureFile(QStringLiteral("red.bmp"));
    options()->opt_Image[3]->setChecked(true); // Bottom Right
    CommonDialog::queueFileName(red);
    menus()->mnuSmall_Insert_Click();
    EXPECT_TRUE(overlay()->isVisibleTo(editor()));
    // The small picture at Bottom Right is 225 x 175 placed at (255, 96), so it ends at x 480 and
    // y 271.
    EXPECT_EQ(overlay()->geometry(), QRect(255, 96, 225, 175));
    EXPECT_EQ(overlay()->pixmap().toImage().pixel(0, 0), qRgb(200, 30, 30));
    // The filter has two parts split by '|': the text the dialog shows, then the patterns it
    // matches.
    EXPECT_EQ(CommonDialog::shown().last().filter, QStringLiteral("Images Files (*.bmp;*.gif;*.ico;*.jpg)|*.bmp;*.gif;*.ico;*.jpg"));

    CommonDialog::queueFileName(red);
    menus()->mnuLarge_Insert_Click();
    // The large insert gives 175 x 272 at (302, 0), ending at x 477.
    EXPECT_EQ(overlay()->geometry(), QRect(302, 0, 175, 272));

    // The settings window's corner moves it and keeps its size.
    options()->opt_Image[1]->setChecked(true); // Top Right
    EXPECT_EQ(overlay()->geometry(), QRect(255, 0, 175, 272));

    // Cancel leaves it as it was, without a word.
    CommonDialog::queueCancel();
    menus()->mnuSmall_Insert_Click();
    EXPECT_EQ(overlay()->geometry(), QRect(255, 0, 175, 272));
    EXPECT_TRUE(Prompts::shown().isEmpty());

    // The small menu's Clear hides the large overlay too.
    menus()->mnuSmall_Clear_Click();
    EXPECT_FALSE(overlay()->isVisibleTo(editor()));
}

TEST_F(GuidePictures, AnUnreadablePictureIsReportedAfterThePlacement)
{
    newProject();
    transparency();
    // The overlay is hidden first. Its being visible and placed afterwards shows that the
    // placement ran before the load failed. The error names btnTools_Click in GDIPlus, not the
    // menu command.
    overlay()->setVisible(false);
    CommonDialog::queueFileName(writeFile(QStringLiteral("broken.jpg"), "not a picture"));
    menus()->mnuLarge_Insert_Click();
    EXPECT_TRUE(errorShown(QStringLiteral("GDIPlus"), QStringLiteral("btnTools_Click")));
    EXPECT_TRUE(overlay()->isVisibleTo(editor()));
    EXPECT_EQ(overlay()->geometry(), QRect(302, 0, 175, 272));
}

TEST_F(GuidePictures, PasteTakesTheClipboardsPictureAndLeavesTheClipboardAlone)
{
    newProject();
    transparency();
    // setMimeData hands ownership of the QMimeData to the clipboard, so it is not deleted here.
    auto *data = new QMimeData;
    QImage blue(10, 10, QImage::Format_RGB32);
    blue.fill(qRgb(0, 0, 255));
    data->setImageData(blue);
    data->setText(QStringLiteral("and text"));
    QGuiApplication::clipboard()->setMimeData(data);
    menus()->mnuSmall_Paste_Click();
    EXPECT_EQ(overlay()->pixmap().toImage().pixel(1, 1), qRgb(0, 0, 255));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("and text"));
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());

    // No picture on the clipboard: an empty overlay, shown.
    QGuiApplication::clipboard()->setText(QStringLiteral("only text"));
    // With only text on the clipboard, the overlay is still shown, with a null pixmap.
    menus()->mnuLarge_Paste_Click();
    EXPECT_TRUE(overlay()->pixmap().isNull());
    EXPECT_TRUE(overlay()->isVisibleTo(editor()));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("only text"));
}

TEST_F(GuidePictures, SectionBackgroundsLoadTheirPictures)
{
    newProject();
    menus()->mnuInsert_Guide->trigger(); // "Walktrough"
    // Each section's command replaces the page picture, picDisplay(0), with that section's file
    // and leaves the background mark unchecked.
    EXPECT_EQ(pagePicture(), file(AppPaths::resource(QStringLiteral("images/walkthrough.bmp"))));
    menus()->mnuInsert_History->trigger();
    EXPECT_EQ(pagePicture(), file(AppPaths::resource(QStringLiteral("images/hystory.bmp"))));
    EXPECT_FALSE(menus()->mnuBackGround->isChecked());

    // An unreadable cheats.bmp beside the program changes nothing and says nothing.
    writeFile(QStringLiteral("images/cheats.bmp"), "garbage");
    menus()->mnuInsert_Cheats->trigger();
    // The page still holds the history picture loaded just before.
    EXPECT_EQ(pagePicture(), file(AppPaths::resource(QStringLiteral("images/hystory.bmp"))));
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

TEST_F(GuidePictures, ToggleBackgroundUsesTheStoredDefault)
{
    newProject();
    // The mark is unchecked and a section is chosen first, so the toggle starts from a known
    // state.
    menus()->mnuBackGround->setChecked(false);
    menus()->mnuInsert_Intro->trigger();
    // Nothing stored: checked, and the background cleared.
    menus()->mnuBackGround->trigger();
    EXPECT_TRUE(menus()->mnuBackGround->isChecked());
    EXPECT_TRUE(editor()->picDisplay(0)->pixmap().isNull());
    menus()->mnuBackGround->trigger();
    EXPECT_FALSE(menus()->mnuBackGround->isChecked());

    // Stored: loaded; one picked in the settings window but not saved does not count.
    const QString stored = pictureFile(QStringLiteral("stored.bmp"), qRgb(10, 120, 10));
    // Only the value stored under Settings / PNG Default counts. The label holds a red picture
    // that was picked but not saved, and the page must show the stored green (10, 120, 10).
    WriteOpt(QStringLiteral("Settings"), QStringLiteral("PNG Default"), stored);
    options()->lblPNGDefault->setText(pictureFile(QStringLiteral("picked.bmp"), qRgb(120, 10, 10)));
    menus()->mnuBackGround->trigger();
    EXPECT_EQ(pagePicture().pixel(0, 0), qRgb(10, 120, 10));
    // A section while checked, then the toggle: unchecked and cleared.
    menus()->mnuInsert_Char->trigger();
    menus()->mnuBackGround->trigger();
    EXPECT_FALSE(menus()->mnuBackGround->isChecked());
    EXPECT_TRUE(editor()->picDisplay(0)->pixmap().isNull());
}

TEST_F(GuidePictures, InsertImagePutsThePictureIntoTheTextAndKeepsTheClipboard)
{
    newProject(QStringLiteral("one TWO three"));
    // This selects "TWO" (start 4, length 3). The picture replaces it, so Text() reads "one
    // three" with two spaces, and the picture counts only in the raw text.
    select(4, 3);
    QGuiApplication::clipboard()->setText(QStringLiteral("the user's"));
    CommonDialog::queueFileName(pictureFile(QStringLiteral("photo.jpg"), qRgb(30, 30, 200), "JPG"));
    menus()->mnuCInsert_Click();
    EXPECT_TRUE(Prompts::shown().isEmpty());
    EXPECT_EQ(CommonDialog::shown().last().filter, QStringLiteral("Picture Files (*.bmp;*.gif;*.jpg)|*.bmp;*.gif;*.jpg"));
    // The selection gave way to the picture.
    EXPECT_EQ(box()->Text(), QStringLiteral("one  three"));
    EXPECT_EQ(box()->document()->toRawText().count(QChar(QChar::ObjectReplacementCharacter)), 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("the user's"));
    EXPECT_TRUE(menus()->Picture1->pixmap().isNull());
    // Saved as RTF the picture stays.
    const QString rtf = home.file(QStringLiteral("page.rtf"));
    box()->SaveFile(rtf);
    QFile f(rtf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // \pict is the RTF keyword that opens a picture group, so its presence shows that the picture
    // was written into the file.
    EXPECT_TRUE(f.readAll().contains("\\pict"));

    // Cancel inserts nothing; a file that is no picture is reported and inserts nothing.
    const QString before = box()->document()->toRawText();
    CommonDialog::queueCancel();
    menus()->mnuCInsert_Click();
    CommonDialog::queueFileName(writeFile(QStringLiteral("fake.bmp"), "nope"));
    menus()->mnuCInsert_Click();
    EXPECT_TRUE(errorShown(QStringLiteral("GDIMnu"), QStringLiteral("mnuCInsert_Click")));
    EXPECT_EQ(box()->document()->toRawText(), before);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("the user's"));
}

TEST_F(GuidePictures, InsertedPicturesKeepToTheBudgetSoThatASavedProjectOpensWhole)
{
    // Five pictures of 4096 x 4096 pixels inserted: two fit the budget a project opens with, the
    // other three are refused as they are inserted, each with a word of why.
    QImage large(4096, 4096, QImage::Format_RGB32);
    large.fill(QColor(40, 90, 160));
    const QString file = home.file(QStringLiteral("large.jpg"));
    ASSERT_TRUE(large.save(file, "JPG"));
    // Assigning an empty QImage frees the 64 MiB of pixels once the file is written.
    large = QImage();
    newProject(QStringLiteral("Pictures: "));
    // Four inserts give two pictures and two refusals. The fifth attempt goes through TakesPicture
    // below.
    for (int i = 0; i < 4; ++i) {
        CommonDialog::queueFileName(file);
        menus()->mnuCInsert_Click();
    }
    EXPECT_EQ(picturesInText(), 2);
    const QString refused = QStringLiteral(
        "The picture was not inserted. Its 4096 x 4096 pixels would take the pictures of the project past the 48 "
        "million pixels they may hold together; 14.4 million are left.\r\n\r\nA project holds no more than it can "
        "open again whole: take a smaller picture, or take a picture out first.");
    // In these expectations, each entry of boxes() is the title, a '|', and the text.
    const QString titled = QStringLiteral("Quorvane: Guide+|") + refused;
    EXPECT_EQ(boxes(), (QStringList{titled, titled}));
    // The real box, owned by the editor.
    const RealMessageBox::Seen seen = RealMessageBox::answer([this] { box()->TakesPicture(QSize(4096, 4096)); },
                                                             QMessageBox::Ok, QStringLiteral("guide-picture-refused.png"));
    // The real box shows the same words with LF where the prompt text has CR LF, and its owner is
    // the editor window.
    EXPECT_EQ(seen.text, QString(refused).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_EQ(seen.owner, editor());
    EXPECT_EQ(picturesInText(), 2);
    EXPECT_TRUE(menus()->Picture1->pixmap().isNull());
    // A picture larger than any picture of a project may be is refused as well, whatever is left.
    Prompts::clearShown();
    // This picture has only 72,000 pixels in all, but its 9000-pixel width exceeds the 8192 limit,
    // so it is refused whatever budget is left.
    QImage wide(9000, 8, QImage::Format_RGB32);
    wide.fill(Qt::red);
    const QString wideFile = home.file(QStringLiteral("wide.jpg"));
    ASSERT_TRUE(wide.save(wideFile, "JPG"));
    CommonDialog::queueFileName(wideFile);
    menus()->mnuCInsert_Click();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Quorvane: Guide+|The picture was not inserted. At 9000 x 8 pixels it "
                                                  "is larger than a picture of a project may be: 8192 x 8192 pixels, "
                                                  "and 16.8 million pixels in all.")});
    EXPECT_EQ(picturesInText(), 2);

    // Saved and opened again, the project is whole, and nothing is said.
    Prompts::clearShown();
    const QString project = home.file(QStringLiteral("pictures.rtf"));
    CommonDialog::queueFileName(project, 2);
    menus()->mnuSaveAs_Click();
    CommonDialog::queueFileName(project);
    // The saved file is opened again through the open command, so its pictures are counted against
    // the budget once more. No prompt and no picture left out shows that the file fits.
    menus()->mnuCOpen_Click();
    EXPECT_EQ(box()->FileName(), project);
    EXPECT_EQ(picturesInText(), 2);
    EXPECT_TRUE(Prompts::shown().isEmpty()) << qPrintable(boxes().join(QLatin1Char('\n')));
    EXPECT_EQ(box()->PicturesLeftOutOfFile().pictures, 0);
}

TEST_F(GuidePictures, TextTypedAfterAnInsertedPictureKeepsTheFormatBeforeIt)
{
    // A red, bold heading of 16 points; End; a picture; "XY".
    newProject();
    // The heading is typed through key events, so it goes through the box's own keyboard handling,
    // like the XY typed after the picture.
    type(QStringLiteral("Heading"));
    menus()->mnuSelectAll_Click();
    box()->setSelBold(true);
    box()->setSelColor(0x0000FF);
    box()->setSelFontSize(16);
    // End puts the caret after "Heading", so the picture is inserted right after the bold red
    // text.
    key(Qt::Key_End);
    CommonDialog::queueFileName(pictureFile(QStringLiteral("photo.jpg"), qRgb(30, 30, 200), "JPG"));
    menus()->mnuCInsert_Click();
    type(QStringLiteral("XY"));
    EXPECT_EQ(box()->Text(), QStringLiteral("HeadingXY"));

    const auto expectHeading = [](const QTextCharFormat &f, const char *what) {
        EXPECT_EQ(f.fontWeight(), QFont::Bold) << what;
        EXPECT_EQ(f.fontPointSize(), 16.0) << what;
        // setSelColor(0x0000FF) reads back as Qt::red, because the box keeps its colours with red
        // in the low byte.
        EXPECT_EQ(f.foreground().color(), QColor(Qt::red)) << what;
    };
    QTextCursor c = box()->textCursor();
    expectHeading(c.charFormat(), "typed");
    EXPECT_FALSE(c.charFormat().isImageFormat());
    EXPECT_EQ(box()->SelBold(), true);
    EXPECT_EQ(box()->SelFontSize(), 16.0f);
    EXPECT_EQ(box()->SelColor(), 0x0000FFu);

    // Saved, the text runs on in its format across the picture; opened again it reads the same.
    const QString project = home.file(QStringLiteral("heading.rtf"));
    CommonDialog::queueFileName(project, 2);
    menus()->mnuSaveAs_Click();
    QFile f(project);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString rtf = QString::fromLatin1(f.readAll());
    // The pattern requires "Heading", then one {\pict ...} group with no closing brace inside it,
    // then "XY" straight after. No format change may appear between the picture and the text.
    EXPECT_TRUE(rtf.contains(QRegularExpression(QStringLiteral("Heading\\{\\\\pict[^}]*\\}XY"))))
        << qPrintable(rtf.left(600));
    c = box()->textCursor();
    // The anchor goes two characters before the end and the position to the end, so the selection
    // is "XY". charFormat then gives the format of the character before the position, which is
    // 'Y'.
    c.setPosition(box()->TextLength() - 2);
    c.setPosition(box()->TextLength(), QTextCursor::KeepAnchor);
    box()->setTextCursor(c);
    expectHeading(c.charFormat(), "read back");
    EXPECT_EQ(box()->SelText(), QStringLiteral("XY"));
}

TEST_F(GuidePictures, ToolsMenuOpensTheRenamerBesideTheEditor)
{
    // The editor is moved right first, to x 500, so the renamer fits to its left. The renamer's
    // right frame edge plus one must equal the editor's left frame edge.
    editor()->move(500, 100);
    editor()->show();
    menus()->mnuReNamer->trigger();
    QWidget *r = Forms::existing<QWidget>(QStringLiteral("frmPNG_ReNamer"));
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->isVisible());
    EXPECT_EQ(r->frameGeometry().right() + 1, editor()->frameGeometry().left());
    // A second trigger closes the renamer and unloads its form.
    menus()->mnuReNamer->trigger();
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmPNG_ReNamer")));
    menus()->mnuOptions->trigger();
    EXPECT_TRUE(options()->isVisible());
    EXPECT_TRUE(options()->Frame[6]->isVisibleTo(options()));
}

} // namespace
