// PNG Snap: the page composed in the editor, captured and written through the menu's encoder,
// read back by pngcheck and by our own decoder; the counter and the proposed names.
#include "ImagerTestSupport.h"
#include "PngProbe.h"
#include "SettingsStore.h"
#include "WinColor.h"
#include "ucUpDownBox.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>

namespace {

// kBackground fills the background picture, kSmall the small overlay's file and kLarge the image
// put on the clipboard; kPageColour is used only as the page's back colour in the JPEG test.
const QRgb kPageColour = qRgb(0x20, 0x40, 0xC0);
const QRgb kBackground = qRgb(0xF0, 0xE0, 0x90);
const QRgb kSmall = qRgb(0xE0, 0x10, 0x10);
const QRgb kLarge = qRgb(0x10, 0xB0, 0x30);

// Each test writes its snaps into a pages/ folder of the test home, which SetUp creates; without
// that folder a snap would hit the missing-folder case tested in AFailedSnapSaysSoAndNeverCounts.
class GuideSnap : public ImagerTest
{
protected:
    // The same path serves as the queued dialog answer and as the file the checks then open.
    QString saved(const QString &name) const { return home.file(QStringLiteral("pages/") + name); }

    void SetUp() override
    {
        QDir(home.path()).mkpath(QStringLiteral("pages"));
        // The counter starts on, so a snap proposes the padded counter value and a written page
        // advances it; WithoutTheCounterTheNameStartsEmptyAndNothingCounts turns it off again.
        options()->chkPNGCount->setChecked(true);
    }

    // Snaps with the save dialog answering `name` inside pages/.
    void snap(const QString &name)
    {
        // The answer is queued before the click so that the save dialog opened by mnuPNGSnap_Click
        // takes it.
        CommonDialog::queueFileName(saved(name));
        menus()->mnuPNGSnap_Click();
    }

    QString proposed() const { return CommonDialog::shown().isEmpty() ? QStringLiteral("<none>") : CommonDialog::shown().last().fileName; }

    // A picture file of one colour.
    QString pictureFile(const QString &name, QSize size, QRgb colour)
    {
        // QImage::save picks the format from the name's ending, so callers choose BMP by naming
        // the file ".bmp".
        QImage img(size, QImage::Format_RGB32);
        img.fill(colour);
        const QString path = home.file(name);
        img.save(path);
        return path;
    }

    // The page of the look test: a background picture (the stored default), a small overlay at
    // the bottom-right corner from a file, and a line of large black text.
    void composePage()
    {
        newProject(QStringLiteral("Chapter 1"));
        // Selecting the whole document and merging the format turns the existing text 28 point and
        // black, which the dark-pixel count in the first test relies on.
        QTextCursor c = box()->textCursor();
        c.select(QTextCursor::Document);
        QTextCharFormat f;
        f.setFontPointSize(28);
        f.setForeground(Qt::black);
        c.mergeCharFormat(f);
        menus()->mnuTransparent_Click();
        // The click toggles transparency, so the assertion also confirms it was off beforehand.
        ASSERT_TRUE(menus()->mnuTransparent->isChecked());
        // The default is stored before mnuBackGround_Click, and the 480 x 272 picture sets the
        // size the written page is expected to have.
        WriteOpt(QStringLiteral("Settings"), QStringLiteral("PNG Default"), pictureFile(QStringLiteral("bg.bmp"), QSize(480, 272), kBackground));
        menus()->mnuBackGround_Click();
        // opt_Image[3] is checked before the insert; the pixel checks then find the overlay in the
        // bottom-right area, starting at (255, 96).
        options()->opt_Image[3]->setChecked(true);
        CommonDialog::queueFileName(pictureFile(QStringLiteral("small.bmp"), QSize(40, 30), kSmall));
        menus()->mnuSmall_Insert_Click();
        // No prompt means the insert was accepted.
        ASSERT_TRUE(Prompts::shown().isEmpty());
    }
};

TEST_F(GuideSnap, TheWrittenPageShowsBackgroundOverlayAndText)
{
    composePage();
    // Counter 7 gives the proposal "0007", padded to four digits.
    options()->ucCounter->setValue(7);
    snap(QStringLiteral("0007.png"));
    EXPECT_EQ(proposed(), QStringLiteral("0007"));
    // Only the overwrite-prompt bit is compared, so other flags may be set as well.
    EXPECT_EQ(CommonDialog::shown().last().flags & CommonDialog::OFNOverwritePrompt, CommonDialog::OFNOverwritePrompt);
    EXPECT_EQ(CommonDialog::shown().last().filter, QStringLiteral("Images Files (*.png)|*.png"));
    EXPECT_TRUE(Prompts::shown().isEmpty());

    const QString file = saved(QStringLiteral("0007.png"));
    // An empty string from pngcheck means it raised no complaint about the file.
    EXPECT_EQ(PngProbe::pngcheck(file), QString());
    const PngProbe png = PngProbe::read(file);
    ASSERT_TRUE(png.ok) << qPrintable(png.error);
    EXPECT_EQ(png.width, 480);
    EXPECT_EQ(png.height, 272);
    // The background where nothing lies over it.
    EXPECT_EQ(png.pixel(200, 200), kBackground);
    // x = 254 is the column just left of the overlay's first column, 255.
    EXPECT_EQ(png.pixel(254, 150), kBackground);
    // The small overlay at (255, 96), 225 x 175: the bottom row stays uncovered.
    EXPECT_EQ(png.pixel(255, 96), kSmall);
    // This is the overlay's last pixel: 255 + 225 - 1 = 479 and 96 + 175 - 1 = 270, so the 40 x 30
    // file was drawn over the whole 225 x 175 area.
    EXPECT_EQ(png.pixel(479, 270), kSmall);
    EXPECT_EQ(png.pixel(300, 271), kBackground);
    // Row 95 lies just above the overlay.
    EXPECT_EQ(png.pixel(300, 95), kBackground);
    // Text pixels in the first line.
    int dark = 0;
    // The test counts pixels with grey below 60 in the top-left 200 x 45 area, where the first
    // line of 28-point black text falls; more than 40 of them shows the text reached the page.
    for (int y = 0; y < 45; ++y)
        for (int x = 0; x < 200; ++x)
            dark += qGray(png.pixel(x, y)) < 60;
    EXPECT_GT(dark, 40);

    // Counted: the label shows 8 and the next proposal is 0008.
    EXPECT_EQ(editor()->lblPNGCount->text(), QStringLiteral("8"));
    snap(QStringLiteral("0008.png"));
    EXPECT_EQ(proposed(), QStringLiteral("0008"));
    EXPECT_EQ(editor()->lblPNGCount->text(), QStringLiteral("9"));

    // A large overlay pasted from the clipboard replaces the small one; the clipboard keeps it.
    QImage green(20, 20, QImage::Format_RGB32);
    green.fill(kLarge);
    QGuiApplication::clipboard()->setImage(green);
    // The paste is expected to replace the small overlay: the checks below find the large one at
    // columns 302 to 476 over all 272 rows.
    menus()->mnuLarge_Paste_Click();
    snap(QStringLiteral("0009.png"));
    const PngProbe large = PngProbe::read(saved(QStringLiteral("0009.png")));
    ASSERT_TRUE(large.ok) << qPrintable(large.error);
    EXPECT_EQ(large.pixel(302, 0), kLarge);
    EXPECT_EQ(large.pixel(476, 271), kLarge);
    EXPECT_EQ(large.pixel(477, 100), kBackground);
    EXPECT_EQ(large.pixel(301, 200), kBackground);
    // (260, 200) lay inside the small overlay; seeing the background there shows the small overlay
    // is gone.
    EXPECT_EQ(large.pixel(260, 200), kBackground);
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
}

TEST_F(GuideSnap, TheCounterIsPaddedToFourDigits)
{
    // Each case gives the counter, the expected proposal and the label afterwards; 9999 stays at
    // 9999 after the snap, and 0 is padded to "0000".
    const struct
    {
        int counter;
        const char *proposal;
        const char *after;
    } cases[] = {{7, "0007", "8"}, {123, "0123", "124"}, {4711, "4711", "4712"}, {9999, "9999", "9999"}, {0, "0000", "1"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.counter);
        options()->ucCounter->setValue(c.counter);
        // The dialog is answered with the proposed name, so each case also writes that file.
        snap(QLatin1String(c.proposal) + QStringLiteral(".png"));
        EXPECT_EQ(proposed(), QLatin1String(c.proposal));
        EXPECT_EQ(editor()->lblPNGCount->text(), QLatin1String(c.after));
        EXPECT_TRUE(QFile::exists(saved(QLatin1String(c.proposal) + QStringLiteral(".png"))));
    }
}

TEST_F(GuideSnap, WithoutTheCounterTheNameStartsEmptyAndNothingCounts)
{
    // With the counter off, a dialog is still shown but proposes an empty name, and the counter
    // stays at 5 after the write.
    options()->chkPNGCount->setChecked(false);
    options()->ucCounter->setValue(5);
    snap(QStringLiteral("page.png"));
    EXPECT_EQ(proposed(), QString());
    EXPECT_TRUE(QFile::exists(saved(QStringLiteral("page.png"))));
    EXPECT_EQ(options()->ucCounter->Value(), 5);
}

TEST_F(GuideSnap, CancelWritesNothingAndSaysNothing)
{
    options()->ucCounter->setValue(3);
    // A cancelled dialog must leave no prompt, no change to the counter and an empty pages/
    // folder.
    CommonDialog::queueCancel();
    menus()->mnuPNGSnap_Click();
    EXPECT_TRUE(Prompts::shown().isEmpty());
    EXPECT_EQ(options()->ucCounter->Value(), 3);
    EXPECT_EQ(QDir(home.file(QStringLiteral("pages"))).entryList(QDir::Files), QStringList());
}

TEST_F(GuideSnap, AFailedSnapSaysSoAndNeverCounts)
{
    options()->ucCounter->setValue(3);
    // A name without an ending.
    snap(QStringLiteral("0003"));
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_EQ(Prompts::shown()[0].title, QStringLiteral("Quorvane: Guide+"));
    EXPECT_TRUE(Prompts::shown()[0].prompt.contains(QStringLiteral("not saved")));
    EXPECT_FALSE(QFile::exists(saved(QStringLiteral("0003"))));
    EXPECT_EQ(options()->ucCounter->Value(), 3);
    // A folder that is not there.
    snap(QStringLiteral("gone/0003.png"));
    ASSERT_EQ(Prompts::shown().size(), 2);
    EXPECT_TRUE(Prompts::shown()[1].prompt.contains(QStringLiteral("File Not Found")));
    EXPECT_EQ(options()->ucCounter->Value(), 3);
    // The label still reads 3, the value set above, because neither failed snap advanced it.
    EXPECT_EQ(editor()->lblPNGCount->text(), QStringLiteral("3"));
}

TEST_F(GuideSnap, AJpegNameWritesAJpegPage)
{
    // No page is composed here, so the written page shows only this back colour at the page's 480
    // x 272 size.
    editor()->picDisplay(0)->setBackColor(WinColor::fromQColor(QColor(kPageColour)));
    snap(QStringLiteral("page.jpg"));
    QFile f(saved(QStringLiteral("page.jpg")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray head = f.read(2);
    // FF D8 is the JPEG start-of-image marker, so the ending of the name chose the format.
    EXPECT_EQ(head, QByteArray("\xFF\xD8"));
    const QImage back(saved(QStringLiteral("page.jpg")));
    EXPECT_EQ(back.size(), QSize(480, 272));
    const QColor mid = back.pixelColor(240, 136);
    // JPEG is lossy, so the blue channel is allowed 12 steps either side of 0xC0.
    EXPECT_NEAR(mid.blue(), 0xC0, 12);
}

} // namespace

namespace {

// With QUORVANE_SHOT_DIR set (by hand, under xvfb-run), a composed page is snapped twice (small
// and large overlay) into that folder and the editor's window is saved beside them.
TEST_F(GuideSnap, Screenshots)
{
    // The test runs only when the variable names a folder; otherwise it is skipped.
    const QString shots = qEnvironmentVariable("QUORVANE_SHOT_DIR");
    if (shots.isEmpty())
        GTEST_SKIP() << "QUORVANE_SHOT_DIR not set";
    newProject();
    menus()->mnuTransparent_Click();
    menus()->mnuInsert_Cntrls->trigger();
    box()->setHtml(QStringLiteral(
        "<p style='margin-left:21px'><b><span style='font-size:16pt;color:#1E5C8C'>Controls</span></b></p>"
        "<p style='margin-left:21px'><span style='font-size:9pt'>Move with the <b>analog stick</b>, "
        "jump with <span style='color:#C0392B'><b>X</b></span>, attack with <i>Square</i>.</span></p>"
        "<ul style='margin-left:21px'><li>Hold <u>R</u> to guard</li><li>Press <s>Select</s> Start to pause</li></ul>"));
    // An overlay picture: a small scene of our own.
    QImage scene(225, 175, QImage::Format_RGB32);
    {
        QPainter p(&scene);
        QLinearGradient sky(0, 0, 0, 175);
        sky.setColorAt(0, QColor(0x4A, 0x93, 0xEA));
        sky.setColorAt(1, QColor(0xCF, 0xE3, 0xF7));
        p.fillRect(scene.rect(), sky);
        p.setBrush(QColor(0x2E, 0x8B, 0x4A));
        p.setPen(Qt::NoPen);
        // Both hills are centred below the scene's bottom edge (y 200 and 210 against a height of
        // 175), so only their tops show.
        p.drawEllipse(QPoint(60, 200), 120, 70);
        p.drawEllipse(QPoint(190, 210), 110, 80);
        p.setBrush(QColor(0xF0, 0xC8, 0x3C));
        p.drawEllipse(QPoint(180, 40), 18, 18);
    }
    const QString scenePath = home.file(QStringLiteral("scene.bmp"));
    scene.save(scenePath);
    options()->opt_Image[3]->setChecked(true);
    CommonDialog::queueFileName(scenePath);
    menus()->mnuSmall_Insert_Click();
    editor()->move(60, 60);
    editor()->show();
    // The test waits up to 2000 ms for the window to show, then handles pending events so that the
    // grab catches a painted window.
    TestTool::waitFor([&] { return editor()->isVisible(); }, 2000);
    QCoreApplication::processEvents();
    editor()->grab().save(QDir(shots).filePath(QStringLiteral("guide-editor-small-overlay.png")));
    CommonDialog::queueFileName(QDir(shots).filePath(QStringLiteral("snap-small-overlay.png")));
    menus()->mnuPNGSnap_Click();
    // The same scene is inserted again, this time as the large overlay, for the second snap.
    CommonDialog::queueFileName(scenePath);
    menus()->mnuLarge_Insert_Click();
    CommonDialog::queueFileName(QDir(shots).filePath(QStringLiteral("snap-large-overlay.png")));
    menus()->mnuPNGSnap_Click();
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

} // namespace
