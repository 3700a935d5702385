// The guide editor's picture commands: transparency, the overlay from a file and from the
// clipboard, section backgrounds, the background toggle, and a picture put into the text.
#include "ImagerTestSupport.h"
#include "AppPaths.h"
#include "SettingsStore.h"

#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QRadioButton>
#include <QTextDocument>

namespace {

class GuidePictures : public ImagerTest
{
protected:
    QString pictureFile(const QString &name, QRgb colour = qRgb(200, 30, 30), const char *format = nullptr)
    {
        QImage img(32, 24, QImage::Format_RGB32);
        img.fill(colour);
        const QString path = home.file(name);
        img.save(path, format);
        return path;
    }
    QLabel *overlay() { return editor()->imgTop_Corner; }
    QImage pagePicture() { return editor()->picDisplay(0)->pixmap().toImage().convertToFormat(QImage::Format_RGB32); }
    static QImage file(const QString &path) { return QImage(path).convertToFormat(QImage::Format_RGB32); }
    void transparency() { if (!menus()->mnuTransparent->isChecked()) menus()->mnuTransparent_Click(); }
    bool errorShown(const QString &module, const QString &procedure) const
    {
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
    EXPECT_EQ(overlay()->geometry(), QRect(255, 96, 225, 175));
    EXPECT_EQ(overlay()->pixmap().toImage().pixel(0, 0), qRgb(200, 30, 30));
    EXPECT_EQ(CommonDialog::shown().last().filter, QStringLiteral("Images Files (*.bmp;*.gif;*.ico;*.jpg)|*.bmp;*.gif;*.ico;*.jpg"));

    CommonDialog::queueFileName(red);
    menus()->mnuLarge_Insert_Click();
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
    menus()->mnuLarge_Paste_Click();
    EXPECT_TRUE(overlay()->pixmap().isNull());
    EXPECT_TRUE(overlay()->isVisibleTo(editor()));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("only text"));
}

TEST_F(GuidePictures, SectionBackgroundsLoadTheirPictures)
{
    newProject();
    menus()->mnuInsert_Guide->trigger(); // "Walktrough"
    EXPECT_EQ(pagePicture(), file(AppPaths::resource(QStringLiteral("images/walkthrough.bmp"))));
    menus()->mnuInsert_History->trigger();
    EXPECT_EQ(pagePicture(), file(AppPaths::resource(QStringLiteral("images/hystory.bmp"))));
    EXPECT_FALSE(menus()->mnuBackGround->isChecked());

    // An unreadable cheats.bmp beside the program changes nothing and says nothing.
    writeFile(QStringLiteral("images/cheats.bmp"), "garbage");
    menus()->mnuInsert_Cheats->trigger();
    EXPECT_EQ(pagePicture(), file(AppPaths::resource(QStringLiteral("images/hystory.bmp"))));
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

TEST_F(GuidePictures, ToggleBackgroundUsesTheStoredDefault)
{
    newProject();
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

TEST_F(GuidePictures, ToolsMenuOpensTheRenamerBesideTheEditor)
{
    editor()->move(500, 100);
    editor()->show();
    menus()->mnuReNamer->trigger();
    QWidget *r = Forms::existing<QWidget>(QStringLiteral("frmPNG_ReNamer"));
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->isVisible());
    EXPECT_EQ(r->frameGeometry().right() + 1, editor()->frameGeometry().left());
    menus()->mnuReNamer->trigger();
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmPNG_ReNamer")));
    menus()->mnuOptions->trigger();
    EXPECT_TRUE(options()->isVisible());
    EXPECT_TRUE(options()->Frame[6]->isVisibleTo(options()));
}

} // namespace
