// Media playback through the player window, and the picture window.
#include "ExplorerTestSupport.h"

#include "Forms.h"
#include "MediaPlugin.h"
#include "Prompts.h"
#include "Twips.h"
#include "frmGameApp.h"
#include "frmGameAppMnu.h"
#include "frmImage.h"
#include "frmMedia.h"
#include "PictureLoader.h"

#include <QAccessible>
#include <QAction>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QtEndian>

namespace {

class ExplorerMedia : public ExplorerTest
{
protected:
    // The media backend is chosen before the fixture's own setup, so it is in place before any
    // player is built. A value already set in the environment is kept.
    void SetUp() override
    {
        // GStreamer, as the program uses it.
        if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
            qputenv("QT_MEDIA_BACKEND", "gstreamer");
        ExplorerTest::SetUp();
    }

    // A WAV file of `seconds` of a quiet tone, 8 kHz mono 16-bit, written here.
    QString wav(const QString &relative, int seconds)
    {
        // The header below is the standard 44-byte PCM WAV header. Take 20 seconds: 8000 × 20 =
        // 160000 samples, 320000 data bytes, and a RIFF size of 36 + 320000 = 320036.
        const int rate = 8000;
        const int samples = rate * seconds;
        QByteArray data;
        auto put32 = [&](quint32 v) { char b[4]; qToLittleEndian(v, b); data.append(b, 4); };
        auto put16 = [&](quint16 v) { char b[2]; qToLittleEndian(v, b); data.append(b, 2); };
        data.append("RIFF");
        put32(36 + samples * 2);
        data.append("WAVEfmt ");
        // The fmt chunk is 16 bytes: format 1 (PCM), one channel, 8000 samples a second, 16000
        // bytes a second, 2 bytes per sample frame and 16 bits per sample.
        put32(16);
        put16(1);
        put16(1);
        put32(rate);
        put32(rate * 2);
        put16(2);
        put16(16);
        data.append("data");
        put32(samples * 2);
        // The samples form a square wave, 20 samples at +800 and 20 at -800. That is a 40-sample
        // period, 200 Hz at 8000 Hz. Casting through qint16 keeps the two's-complement bits of
        // -800.
        for (int i = 0; i < samples; ++i)
            put16(quint16(qint16((i % 40 < 20) ? 800 : -800)));
        return file(relative, data);
    }

    // A short MJPEG video (320 x 240 unless told), made by GStreamer's own tools.
    QString video(const QString &relative, QSize size = QSize(320, 240), int frames = 40)
    {
        // The clip is written to the fixture's home under the given relative path, and that full
        // path is returned.
        const QString path = home.file(relative);
        // If the tool is not found the EXPECT fails but the test goes on. The process then cannot
        // start, and the two checks below fail too.
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
        EXPECT_FALSE(tool.isEmpty()) << "gst-launch-1.0 (gstreamer1.0-tools) is needed";
        QProcess p;
        // A gst-launch pipeline: a test pattern of `frames` buffers at 10 frames a second, each
        // encoded as JPEG, muxed into AVI and written to path. The default 40 frames make a
        // 4-second clip.
        p.start(tool, {QStringLiteral("-q"), QStringLiteral("videotestsrc"), QStringLiteral("num-buffers=%1").arg(frames),
                       QStringLiteral("!"),
                       QStringLiteral("video/x-raw,width=%1,height=%2,framerate=10/1").arg(size.width()).arg(size.height()),
                       QStringLiteral("!"), QStringLiteral("jpegenc"), QStringLiteral("!"), QStringLiteral("avimux"),
                       QStringLiteral("!"), QStringLiteral("filesink"), QStringLiteral("location=") + path});
        // Waits up to 30 seconds for the tool. A failing exit shows its standard error in the
        // message.
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return path;
    }
};

} // namespace

TEST_F(ExplorerMedia, AudioPlaysWithoutAWindowAndTheMarqueeFollowsTheState)
{
    // Long enough that it never ends by itself while a busy machine runs the steps below.
    wav(QStringLiteral("comp/tone.mp3.wav"), 20);
    // The tone is written as WAV data and then renamed, so the list shows a file ending in .mp3
    // whose bytes are WAV.
    QFile::rename(home.file(QStringLiteral("comp/tone.mp3.wav")), home.file(QStringLiteral("comp/tone.mp3")));
    frmGameApp *w = explorer();
    w->comp_refresh();
    frmGameAppMnu *m = menus();
    select(w->ListView1, QStringLiteral("tone.mp3"));
    m->mnuPlay->trigger();
    frmMedia *media = frmMedia::existing();
    ASSERT_NE(media, nullptr);
    // Playing audio leaves the player window hidden. With Media Controls on, it shows as a strip
    // instead (see the next test but one).
    EXPECT_FALSE(media->isVisible());
    // The marquee takes the file's name, and Timer1 running is what scrolls it.
    EXPECT_EQ(w->lblMarquee->text(), QStringLiteral("tone.mp3"));
    EXPECT_TRUE(m->Timer1->isActive());
    // The tests read playState as 2 for playing, 1 for paused and 0 for stopped. Each change is
    // awaited, since the player reaches it on its own time.
    ASSERT_TRUE(TestTool::waitFor([&] { return media->playState() == 2; }, 15000))
        << media->errorString().toStdString();

    m->mnuPause->trigger();
    ASSERT_TRUE(TestTool::waitFor([&] { return media->playState() == 1; }, 15000));
    // Pausing stops Timer1, so the marquee's x can be held and compared after resuming.
    EXPECT_FALSE(m->Timer1->isActive());
    const int frozen = w->lblMarquee->x();
    m->mnuPause->trigger(); // paused: Pause resumes
    ASSERT_TRUE(TestTool::waitFor([&] { return media->playState() == 2; }, 15000));
    EXPECT_TRUE(m->Timer1->isActive());
    // Resuming restarts the timer without putting the marquee back at its starting x.
    EXPECT_EQ(w->lblMarquee->x(), frozen);
    // The favourites editor's save unloads the menu form: the one built next keeps the title
    // scrolling and still hears the player.
    Forms::unload(QStringLiteral("frmGameAppMnu"));
    // menus() builds a new menu form after the unload. Its timer must already be running because
    // the player is still playing.
    m = menus();
    EXPECT_TRUE(m->Timer1->isActive());

    m->mnuStop->trigger();
    ASSERT_TRUE(TestTool::waitFor([&] { return media->playState() == 0; }, 15000));
    EXPECT_FALSE(m->Timer1->isActive());
    // Stop returns the marquee to its start at 3430 twips, the same place the wrap test sends it.
    EXPECT_EQ(w->lblMarquee->x(), Twips::toPx(3430));
    m->mnuPause->trigger(); // stopped: nothing
    // Pause while stopped leaves the state at 0.
    EXPECT_EQ(media->playState(), 0);
}

TEST_F(ExplorerMedia, WithoutTheMediaLibraryPlaySaysSoAndPlaysNothing)
{
    wav(QStringLiteral("comp/tone.mp3"), 2);
    // A library name that cannot load makes the player unavailable for the Play below.
    MediaPlugin::setLibraryNameForTests(QStringLiteral("quorvane_no_media.so"));
    frmGameApp *w = explorer();
    w->comp_refresh();
    frmGameAppMnu *m = menus();
    select(w->ListView1, QStringLiteral("tone.mp3"));
    Prompts::clearShown();
    m->mnuPlay->trigger();
    // The name is reset straight after Play, before any ASSERT that could end the test early, so
    // later tests load the usual library.
    MediaPlugin::setLibraryNameForTests(QString());
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_TRUE(Prompts::shown()[0].prompt.contains(QStringLiteral("(quorvane_no_media.so) is not installed")))
        << Prompts::shown()[0].prompt.toStdString();
    // Only the bits under 0x70 of style are compared with Critical; the other bits of style are
    // not checked.
    EXPECT_EQ(Prompts::shown()[0].style & 0x70, int(Prompts::Critical));
    EXPECT_FALSE(m->Timer1->isActive()) << "nothing plays";
    // The window, shown, says it in place of the picture.
    frmMedia *media = frmMedia::existing();
    ASSERT_NE(media, nullptr);
    EXPECT_FALSE(media->hasPlayer());
    // With no player, the MP1Video label carries the problem text. The same text is also its
    // accessible name.
    auto *words = media->findChild<QLabel *>(QStringLiteral("MP1Video"));
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->text(), media->problem());
    QAccessibleInterface *heard = QAccessible::queryAccessibleInterface(words);
    ASSERT_NE(heard, nullptr);
    EXPECT_EQ(heard->text(QAccessible::Name), media->problem()) << "a screen reader hears why";
    media->Play();
    // Play on a window without a player leaves the state at 0.
    EXPECT_EQ(media->playState(), 0);
}

TEST_F(ExplorerMedia, PlayerControlsShowTheAudioStripAboveTheExplorer)
{
    wav(QStringLiteral("comp/tone.mp3"), 2);
    frmGameApp *w = explorer();
    w->comp_refresh();
    // The explorer is placed at y = 400, leaving room above it for the strip.
    w->move(100, 400);
    w->show();
    frmGameAppMnu *m = menus();
    m->mnuMediaCntrls->trigger();
    select(w->ListView1, QStringLiteral("tone.mp3"));
    m->mnuPlay->trigger();
    frmMedia *media = frmMedia::existing();
    ASSERT_NE(media, nullptr);
    EXPECT_TRUE(media->isVisible());
    // playerSizeFor with an empty size gives the audio strip's size, 209 x 44.
    EXPECT_EQ(media->size(), frmMedia::playerSizeFor(QSize()));
    EXPECT_EQ(media->size(), QSize(209, 44));
    // The strip sits wholly above the explorer: its bottom is less than the explorer's top.
    EXPECT_LT(media->geometry().bottom(), w->geometry().top());
    // Dragging the frame to another size snaps back.
    media->resize(400, 300);
    // The window forces its own size back after a resize, so the 400 x 300 request does not stick.
    EXPECT_EQ(media->size(), QSize(209, 44));
    media->close();
    // Closing unloads the form later, not at once, hence the wait.
    ASSERT_TRUE(TestTool::waitFor([&] { return !Forms::isLoaded(QStringLiteral("frmMedia")); }));
}

TEST_F(ExplorerMedia, VideoTakesItsPictureSize)
{
    video(QStringLiteral("comp/clip.avi"));
    frmGameApp *w = explorer();
    w->comp_refresh();
    select(w->ListView1, QStringLiteral("clip.avi"));
    menus()->mnuPlay->trigger();
    frmMedia *media = frmMedia::existing();
    ASSERT_NE(media, nullptr);
    EXPECT_TRUE(media->isVisible());
    // The source size is known only once the stream is under way, so it is awaited.
    ASSERT_TRUE(TestTool::waitFor([&] { return media->sourceSize() == QSize(320, 240); }, 15000))
        << media->errorString().toStdString();
    // 320 x 240 asks for a window of 5408 x 5208 twips; the player is 120 and 420 twips smaller.
    EXPECT_EQ(frmMedia::windowSizeFor(QSize(320, 240)), QSize(Twips::toPx(5408), Twips::toPx(5208)));
    // At 15 twips to a pixel, as the marquee test's comment gives, 120 and 420 twips are the 8 and
    // 28 pixels taken off here.
    EXPECT_EQ(media->size(), QSize(Twips::toPx(5408) - 8, Twips::toPx(5208) - 28));
    // A 4-second clip may already have ended, so stopped is accepted as well as playing.
    EXPECT_TRUE(TestTool::waitFor([&] { return media->playState() == 2 || media->playState() == 0; }, 15000));
    const QString shots = qEnvironmentVariable("QUORVANE_SHOTS");
    if (!shots.isEmpty()) {
        // The wait's result is ignored: it only delays the saved picture until the position has
        // passed 1500.
        TestTool::waitFor([&] { return media->position() > 1500; }, 5000);
        media->grab().save(shots + QStringLiteral("/media-video.png"));
    }
}

TEST_F(ExplorerMedia, AFullHdVideoFitsTheWorkAreaInItsOwnProportions)
{
    // The design's size where it fits; else the largest picture that fits, over the controls.
    const struct
    {
        QSize video;
        QSize room;
        QSize player;
    } cases[] = {
        {QSize(320, 240), QSize(1272, 772), frmMedia::playerSizeFor(QSize(320, 240))},
        {QSize(1920, 1080), QSize(1272, 772), QSize(1272, 715 + 24)},
        {QSize(1080, 1920), QSize(1272, 772), QSize(420, 748 + 24)},
    };
    // The fit keeps the video's proportions and adds 24 pixels of controls below. For 1920 x 1080
    // in 1272 x 772, the width gives 1272 × 1080 / 1920 = 715 (rounded down), plus 24 = 739. For
    // 1080 x 1920, the height gives 772 − 24 = 748 and the width 748 × 1080 / 1920 = 420.
    for (const auto &c : cases)
        EXPECT_EQ(frmMedia::fittedPlayerSize(c.video, c.room), c.player) << c.video.width() << "x" << c.video.height();

    // The real window with a 1080p file: whole in the work area, title bar included, the
    // picture 16:9.
    video(QStringLiteral("comp/full.avi"), QSize(1920, 1080), 10);
    // The real window is tried with a 10-frame 1080p clip, kept short so gst-launch finishes
    // quickly.
    frmGameApp *w = explorer();
    w->comp_refresh();
    select(w->ListView1, QStringLiteral("full.avi"));
    menus()->mnuPlay->trigger();
    frmMedia *media = frmMedia::existing();
    ASSERT_NE(media, nullptr);
    ASSERT_TRUE(TestTool::waitFor([&] { return media->sourceSize() == QSize(1920, 1080); }, 15000))
        << media->errorString().toStdString();
    // availableGeometry leaves out the screen's panels, and frameGeometry includes the title bar.
    // The whole framed window must fit inside.
    const QRect area = media->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(media->frameGeometry()))
        << media->frameGeometry().width() << "x" << media->frameGeometry().height() << " in " << area.width() << "x"
        << area.height();
    // Narrower than the design size for 1080p, so the fit really shrank it.
    EXPECT_LT(media->width(), frmMedia::playerSizeFor(QSize(1920, 1080)).width());
    const QWidget *picture = media->findChild<QWidget *>(QStringLiteral("MP1Video"));
    ASSERT_NE(picture, nullptr);
    // The picture's ratio must be within 0.01 of 16:9 (1.778).
    EXPECT_NEAR(double(picture->width()) / picture->height(), 16.0 / 9.0, 0.01);
    const QString shots = qEnvironmentVariable("QUORVANE_SHOTS");
    if (!shots.isEmpty())
        media->grab().save(shots + QStringLiteral("/media-video-1080p.png"));
}

TEST_F(ExplorerMedia, MarqueeWrapsAtTheLeftEdge)
{
    frmGameApp *w = explorer();
    frmGameAppMnu *m = menus();
    w->lblMarquee->setText(QStringLiteral("x"));
    w->lblMarquee->resize(10, w->lblMarquee->height());
    // The step is one pixel to the left while the label's right edge is at least 30 twips.
    w->lblMarquee->move(-8, 0); // right edge at exactly 2 px (30 twips): moves once more
    // The timer slot is called directly, so Timer1 need not be running.
    m->Timer1_Timer();
    EXPECT_EQ(w->lblMarquee->x(), -9);
    m->Timer1_Timer(); // now left of it: back to the right
    // A right edge of 1 px (15 twips) is below the 30-twip line, so the label jumps back to x =
    // 3430 twips.
    EXPECT_EQ(w->lblMarquee->x(), Twips::toPx(3430));
}

// --- the picture window ---

using PictureWindow = ExplorerTest;

TEST_F(PictureWindow, TakesTheBackgroundsSizeAndScalesTheOtherLayers)
{
    // The background has the helper's default colour, blue, checked at pixel (5, 5) below; the
    // other two layers are yellow and green.
    const QString bg = picture(QStringLiteral("game/PIC1.PNG"), QSize(480, 272));
    const QString icon = picture(QStringLiteral("game/ICON0.PNG"), QSize(144, 80), Qt::yellow);
    const QString info = picture(QStringLiteral("game/PIC0.PNG"), QSize(310, 180), Qt::green);
    // As the PS1 wizard fills it: by name, all three layers.
    auto *w = Forms::get<QWidget>(QStringLiteral("frmImage"));
    ASSERT_NE(w, nullptr);
    auto *image1 = w->findChild<QLabel *>(QStringLiteral("Image1"));
    auto *image2 = w->findChild<QLabel *>(QStringLiteral("Image2"));
    auto *image3 = w->findChild<QLabel *>(QStringLiteral("Image3"));
    ASSERT_TRUE(image1 && image2 && image3);
    // Image2 starts hidden, so both upper layers are made visible before loading.
    EXPECT_TRUE(image2->isHidden());
    image2->setVisible(true);
    image3->setVisible(true);
    // The icon is loaded before the background; the window still ends up at the background's size.
    PngImageLoad(icon, image2);
    PngImageLoad(bg, image1);
    PngImageLoad(info, image3);
    w->show();
    EXPECT_EQ(w->size(), QSize(480, 272));
    // The icon keeps its own 144 x 80 size at (16, 96).
    EXPECT_EQ(image2->geometry(), QRect(16, 96, 144, 80));
    // The 310 x 180 layer is scaled to 280 x 152 at (200, 120), so its right and bottom edges land
    // at 480 and 272, on the window's corner.
    EXPECT_EQ(image3->geometry(), QRect(200, 120, 280, 152));
    EXPECT_TRUE(image3->hasScaledContents());
    const QImage shot = w->grab().toImage();
    // (300, 200) lies in Image3 and (50, 130) in Image2, so each layer's colour is drawn where its
    // geometry says.
    EXPECT_EQ(shot.pixelColor(300, 200), QColor(Qt::green));
    EXPECT_EQ(shot.pixelColor(50, 130), QColor(Qt::yellow));
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(Qt::blue));

    // A smaller picture shrinks the window, a larger one enlarges it.
    PngImageLoad(picture(QStringLiteral("small.png"), QSize(100, 50)), image1);
    QCoreApplication::processEvents();
    // fitToPicture is called by hand after each load here. The window follows Image1 both down to
    // 100 x 50 and up to 600 x 400.
    static_cast<frmImage *>(w)->fitToPicture();
    EXPECT_EQ(w->size(), QSize(100, 50));
    PngImageLoad(picture(QStringLiteral("large.png"), QSize(600, 400)), image1);
    static_cast<frmImage *>(w)->fitToPicture();
    EXPECT_EQ(w->size(), QSize(600, 400));
}

TEST_F(PictureWindow, AClickOrAKeyClosesIt)
{
    // The first pass closes the window with a mouse click, the second with Space. Each pass gets a
    // newly loaded window because the one before was unloaded.
    for (bool key : {false, true}) {
        auto *w = Forms::get<frmImage>(QStringLiteral("frmImage"));
        ASSERT_NE(w, nullptr);
        w->show();
        if (key)
            QTest::keyClick(w, Qt::Key_Space);
        else
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(30, 30));
        // Unloading happens after the event is handled, so it is awaited; key in the message tells
        // which pass failed.
        ASSERT_TRUE(TestTool::waitFor([] { return !Forms::isLoaded(QStringLiteral("frmImage")); })) << key;
    }
}
