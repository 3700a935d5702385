// The encoder writes what was drawn, in the format of the name's ending; every PNG it writes is
// read back by pngcheck and by a decoder of our own, never by the library that wrote it.
#include "PngProbe.h"
#include "ReadOnlyFolder.h"
#include "cGdiPlus.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A page with known pixels: a blue page, a red block at (10, 20) 30 x 40, a green block at the
// bottom-right corner 20 x 10 and a white pixel at (479, 0).
QImage knownPage()
{
    // Format_RGB32 has no alpha, so pixels compare directly against qRgb values.
    QImage img(480, 272, QImage::Format_RGB32);
    img.fill(QColor(0x20, 0x40, 0xC0));
    QPainter p(&img);
    p.fillRect(QRect(10, 20, 30, 40), QColor(255, 0, 0));
    p.fillRect(QRect(460, 262, 20, 10), QColor(0, 200, 0));
    p.end();
    // Set after the painter ends; it shows whether the last column of the top row is written.
    img.setPixel(479, 0, qRgb(255, 255, 255));
    return img;
}

// The size a JPEG's frame header gives; invalid when there is none.
QSize jpegSize(const QByteArray &data)
{
    // The scan starts after the FF D8 start marker. Each segment is FF, a marker byte and a
    // big-endian length that includes its own two bytes, so the next marker is at i + 2 + len.
    const auto *d = reinterpret_cast<const uchar *>(data.constData());
    qsizetype i = 2;
    // Keeps every byte read below, up to i + 8, inside the data.
    while (i + 9 < data.size()) {
        // Anything other than FF where a marker belongs means the bytes are not a marker stream.
        if (d[i] != 0xFF)
            return {};
        const uchar marker = d[i + 1];
        const int len = d[i + 2] << 8 | d[i + 3];
        // C4, C8 and CC fall in this range but are not frame headers. A frame stores height before
        // width, so FF C0 00 11 08 01 10 01 E0 gives height 0x0110 = 272 and width 0x01E0 = 480.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return QSize(d[i + 7] << 8 | d[i + 8], d[i + 5] << 8 | d[i + 6]);
        i += 2 + len;
    }
    return {};
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // An unreadable file gives empty bytes, which then fail the size and header checks.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class cGdiPlusTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }

    QTemporaryDir dir;
    cGdiPlus gdip;
    // As a fixture member, the spy starts at zero for each test and counts only that test's Error
    // signals.
    QSignalSpy errors{&gdip, &cGdiPlus::Error};
};

TEST_F(cGdiPlusTest, PngNamesInAnyCaseWriteTheDrawnPixels)
{
    for (const char *name : {"page.png", "page2.PNG", "page3.Png"}) {
        SCOPED_TRACE(name);
        const QString file = path(QLatin1String(name));
        ASSERT_TRUE(gdip.PictureBoxToFile(knownPage(), file, 85));
        // An empty answer from pngcheck is taken to mean it found no problem.
        EXPECT_EQ(PngProbe::pngcheck(file), QString());
        const PngProbe png = PngProbe::read(file);
        ASSERT_TRUE(png.ok) << qPrintable(png.error);
        EXPECT_EQ(png.width, 480);
        EXPECT_EQ(png.height, 272);
        EXPECT_EQ(png.pixel(0, 0), qRgb(0x20, 0x40, 0xC0));
        EXPECT_EQ(png.pixel(10, 20), qRgb(255, 0, 0));
        // (39, 59) is the last pixel inside the 30 x 40 red block; (40, 60) is already outside it.
        EXPECT_EQ(png.pixel(39, 59), qRgb(255, 0, 0));
        EXPECT_EQ(png.pixel(40, 60), qRgb(0x20, 0x40, 0xC0));
        EXPECT_EQ(png.pixel(479, 271), qRgb(0, 200, 0));
        EXPECT_EQ(png.pixel(479, 0), qRgb(255, 255, 255));
    }
    EXPECT_EQ(errors.count(), 0);
}

TEST_F(cGdiPlusTest, NamesWithoutAnEndingWriteNothingAndSayNothing)
{
    QDir(dir.path()).mkpath(QStringLiteral("my.dir"));
    // No dot, a dot only in a folder name, an empty ending and an ending with no encoder are all
    // refused.
    for (const QString &name : {path(QStringLiteral("page")), path(QStringLiteral("my.dir/page")),
                                path(QStringLiteral("C:\\my.dir\\page")), path(QStringLiteral("page.")),
                                path(QStringLiteral("page.xyz"))}) {
        SCOPED_TRACE(qPrintable(name));
        EXPECT_FALSE(gdip.PictureBoxToFile(knownPage(), name, 85));
        EXPECT_FALSE(QFile::exists(name));
    }
    // These refusals emit no Error signal.
    EXPECT_EQ(errors.count(), 0);
    // No file of any name is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

TEST_F(cGdiPlusTest, JpegNamesTakeTheQuality)
{
    for (const char *name : {"a.jpg", "b.JPEG", "c.jpe", "d.jfif"}) {
        SCOPED_TRACE(name);
        const QString file = path(QLatin1String(name));
        ASSERT_TRUE(gdip.PictureBoxToFile(knownPage(), file, 85));
        const QByteArray data = fileBytes(file);
        ASSERT_GE(data.size(), 4);
        // FF D8 is the JPEG start-of-image marker.
        EXPECT_EQ(uchar(data[0]), 0xFF);
        EXPECT_EQ(uchar(data[1]), 0xD8);
        EXPECT_EQ(jpegSize(data), QSize(480, 272));
        EXPECT_EQ(QImage(file).size(), QSize(480, 272));
    }
    // The quality reaches the encoder.
    QImage noisy(480, 272, QImage::Format_RGB32);
    for (int y = 0; y < noisy.height(); ++y)
        for (int x = 0; x < noisy.width(); ++x)
            noisy.setPixel(x, y, qRgb((x * 7 + y * 13) % 256, (x * y) % 256, (x ^ y) % 256));
    ASSERT_TRUE(gdip.PictureBoxToFile(noisy, path(QStringLiteral("low.jpg")), 10));
    ASSERT_TRUE(gdip.PictureBoxToFile(noisy, path(QStringLiteral("high.jpg")), 95));
    // Quality 10 has to give less than half the bytes of quality 95.
    EXPECT_LT(QFileInfo(path(QStringLiteral("low.jpg"))).size(), QFileInfo(path(QStringLiteral("high.jpg"))).size() / 2);
}

TEST_F(cGdiPlusTest, OtherFormatsIgnoreTheQuality)
{
    ASSERT_TRUE(gdip.PictureBoxToFile(knownPage(), path(QStringLiteral("q0.png")), 0));
    ASSERT_TRUE(gdip.PictureBoxToFile(knownPage(), path(QStringLiteral("q100.png")), 100));
    EXPECT_EQ(fileBytes(path(QStringLiteral("q0.png"))), fileBytes(path(QStringLiteral("q100.png"))));

    ASSERT_TRUE(gdip.PictureBoxToFile(knownPage(), path(QStringLiteral("page.bmp")), 5));
    EXPECT_TRUE(fileBytes(path(QStringLiteral("page.bmp"))).startsWith("BM"));
    ASSERT_TRUE(gdip.PictureBoxToFile(knownPage(), path(QStringLiteral("page.tif")), 5));
    const QByteArray tif = fileBytes(path(QStringLiteral("page.tif")));
    // TIFF starts with II for little-endian or MM for big-endian byte order.
    EXPECT_TRUE(tif.startsWith("II*") || tif.startsWith("MM"));
    EXPECT_EQ(QImage(path(QStringLiteral("page.tif"))).pixel(10, 20), qRgb(255, 0, 0));
    EXPECT_EQ(errors.count(), 0);
}

TEST_F(cGdiPlusTest, AFormatTheWritersLackFailsWithItsStatus)
{
    // An encoder is found for gif, so the failure below happens during writing and raises Error.
    EXPECT_GE(gdip.EncoderIndex(QStringLiteral("*.gif")), 0);
    EXPECT_FALSE(gdip.PictureBoxToFile(knownPage(), path(QStringLiteral("page.gif")), 85));
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors[0][0].toString(), QStringLiteral("Not Implemented"));
    // 6 is GDI+'s NotImplemented status, passed as the signal's second argument.
    EXPECT_EQ(errors[0][1].value<long>(), 6L);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("page.gif"))));
}

TEST_F(cGdiPlusTest, FailuresRaiseTheEventAndKeepTheOldFile)
{
    // No picture.
    EXPECT_FALSE(gdip.PictureBoxToFile(QImage(), path(QStringLiteral("none.png")), 85));
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors[0][0].toString(), QStringLiteral("Invalid Parameter"));

    // A folder that is not there.
    EXPECT_FALSE(gdip.PictureBoxToFile(knownPage(), path(QStringLiteral("missing/page.png")), 85));
    ASSERT_EQ(errors.count(), 2);
    EXPECT_EQ(errors[1][0].toString(), QStringLiteral("File Not Found"));

    // A folder that may not be written: the page already there stays whole.
    QDir(dir.path()).mkpath(QStringLiteral("locked"));
    const QString kept = path(QStringLiteral("locked/0001.png"));
    ASSERT_TRUE(gdip.PictureBoxToFile(knownPage(), kept, 85));
    const QByteArray before = fileBytes(kept);
    QImage other(480, 272, QImage::Format_RGB32);
    other.fill(Qt::black);
    {
        ReadOnlyFolder locked(path(QStringLiteral("locked")));
        // Skipped where the folder's permissions cannot be made to block writing.
        if (!locked.ok())
            GTEST_SKIP() << "cannot make a read-only folder here";
        EXPECT_FALSE(gdip.PictureBoxToFile(other, kept, 85));
        ASSERT_EQ(errors.count(), 3);
        EXPECT_NE(gdip.lastDetail(), QString());
    }
    EXPECT_EQ(fileBytes(kept), before);
    // Hidden files are listed too, so a leftover partial or temporary file from the failed write
    // would show here.
    EXPECT_EQ(QDir(path(QStringLiteral("locked"))).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("0001.png")});

    // Replacing works where writing is allowed.
    ASSERT_TRUE(gdip.PictureBoxToFile(other, kept, 85));
    // Black where the red block was shows that the file was replaced.
    EXPECT_EQ(PngProbe::read(kept).pixel(10, 20), qRgb(0, 0, 0));
}

TEST(cGdiPlusTable, PatternsAndStatusTexts)
{
    cGdiPlus gdip;
    EXPECT_EQ(gdip.EncoderIndex(QStringLiteral("*.PNG")), gdip.EncoderIndex(QStringLiteral("*.png")));
    EXPECT_EQ(gdip.encoders().value(gdip.EncoderIndex(QStringLiteral("*.png"))).format, QByteArray("png"));
    EXPECT_EQ(gdip.EncoderIndex(QStringLiteral("*.jfif")), gdip.EncoderIndex(QStringLiteral("*.JPG")));
    EXPECT_EQ(gdip.EncoderIndex(QStringLiteral("*.dib")), 0);
    // An empty pattern, an empty ending and an unknown ending all give -1.
    EXPECT_EQ(gdip.EncoderIndex(QString()), -1);
    EXPECT_EQ(gdip.EncoderIndex(QStringLiteral("*.")), -1);
    EXPECT_EQ(gdip.EncoderIndex(QStringLiteral("*.xyz")), -1);

    // Backslashes count as separators, so the dot in "my.dir" is not taken as the ending.
    EXPECT_EQ(cGdiPlus::ExtensionOf(QStringLiteral("C:\\my.dir\\page")), QString());
    EXPECT_EQ(cGdiPlus::ExtensionOf(QStringLiteral("/my.dir/page.Png")), QStringLiteral("Png"));

    // 0, 21 and -1 fall outside the known statuses and all get the fallback text.
    EXPECT_EQ(cGdiPlus::GdiErrorString(0), QStringLiteral("Unknown GDI+ Error"));
    EXPECT_EQ(cGdiPlus::GdiErrorString(21), QStringLiteral("Unknown GDI+ Error"));
    EXPECT_EQ(cGdiPlus::GdiErrorString(-1), QStringLiteral("Unknown GDI+ Error"));
    EXPECT_EQ(cGdiPlus::GdiErrorString(1), QStringLiteral("Generic Error"));
    EXPECT_EQ(cGdiPlus::GdiErrorString(12), QStringLiteral("Access Denied"));
    EXPECT_EQ(cGdiPlus::GdiErrorString(14), QStringLiteral("FontFamily Not Found"));
    EXPECT_EQ(cGdiPlus::GdiErrorString(20), QStringLiteral("Property Not Supported"));
}

} // namespace
