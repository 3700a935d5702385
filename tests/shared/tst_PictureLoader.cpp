#include "PictureLoader.h"
#include "Prompts.h"
#include "TestSupport.h"

#include <QLabel>
#include <QPainter>

namespace {

class PictureLoaderTest : public HomeTest
{
protected:
    void SetUp() override { Prompts::reset(); }
    void TearDown() override { Prompts::reset(); }

    // A 144 x 80 icon: red left half, transparent right half.
    QString icon()
    {
        QImage img(144, 80, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QPainter(&img).fillRect(0, 0, 72, 80, Qt::red);
        const QString path = home.file(QStringLiteral("ICON0.PNG"));
        EXPECT_TRUE(img.save(path));
        return path;
    }
};

TEST_F(PictureLoaderTest, LoadsAtItsOwnSizeOnWhite)
{
    QLabel target;
    PngImageLoad(icon(), &target);
    const QImage shown = target.pixmap().toImage();
    EXPECT_EQ(shown.size(), QSize(144, 80));
    EXPECT_EQ(shown.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(100, 10), qRgb(255, 255, 255));
    EXPECT_TRUE(Prompts::shown().isEmpty());

    // A second load replaces the picture; a failed one clears it and shows the error box.
    const QString missing = home.file(QStringLiteral("PIC1.PNG"));
    PngImageLoad(missing, &target);
    EXPECT_TRUE(target.pixmap().isNull());
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_EQ(Prompts::shown()[0].prompt,
              QStringLiteral("Error occured:\r\nModule: XLibrary\r\nFunction: LoadPictureGDIPlus\r\nNumber: 999\r\n"
                             "Source: GDI+ Module\r\nDescription: Error loading picture ")
                  + missing);

    // Not a picture at all: the same report.
    Prompts::reset();
    PngImageLoad(home.write(QStringLiteral("fake.png"), "not a picture"), &target);
    EXPECT_EQ(Prompts::shown().size(), 1);
}

TEST_F(PictureLoaderTest, SizesAndKeepRatio)
{
    int w = -1, h = 50;
    const QPixmap own = LoadPictureGDIPlus(icon(), w, h);
    EXPECT_EQ(w, 144); // either -1 takes the picture's own size, written back into both
    EXPECT_EQ(h, 80);
    EXPECT_EQ(own.size(), QSize(144, 80));

    EXPECT_EQ(FitRect(QSize(100, 100), QSize(200, 100)), QRect(50, 0, 100, 100));
    EXPECT_EQ(FitRect(QSize(144, 80), QSize(72, 80)), QRect(0, 20, 72, 40));

    w = 288;
    h = 240;
    const QImage fitted = LoadPictureGDIPlus(icon(), w, h, WinColor::rgb(0, 0, 255), true).toImage();
    EXPECT_EQ(fitted.size(), QSize(288, 240));
    EXPECT_EQ(fitted.pixel(10, 10), qRgb(0, 0, 255));   // margin keeps the background colour
    EXPECT_EQ(fitted.pixel(10, 120), qRgb(255, 0, 0));  // the picture, 288 x 160 from top 40
    EXPECT_EQ(fitted.pixel(200, 120), qRgb(0, 0, 255)); // its transparent half shows the background
}

} // namespace
