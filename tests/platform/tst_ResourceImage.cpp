#include "AppPaths.h"
#include "ResourceImage.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

#include <cstring>

namespace {

// The image reader's and writer's view of a picture in `format`.
QImage viaReader(const QByteArray &bytes, const char *format = "bmp")
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    return reader.read();
}

QByteArray encoded(const QImage &image, const char *format = "bmp")
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

} // namespace

TEST(ResourceImage, BitmapsComeOutAsTheImageReaderReadsThem)
{
    // Every bitmap of the program's art.
    const QDir images(AppPaths::resource(QStringLiteral("images")));
    const QStringList files = images.entryList({QStringLiteral("*.bmp")}, QDir::Files);
    ASSERT_GT(files.size(), 20);
    for (const QString &name : files) {
        QFile f(images.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const QImage fast = ResourceImage::decodeBitmap(bytes);
        ASSERT_FALSE(fast.isNull()) << name.toStdString();
        EXPECT_EQ(fast, viaReader(bytes)) << name.toStdString();
    }

    // The size alone, from the header, for each of them; nothing for what is no such bitmap.
    for (const QString &name : files)
        EXPECT_EQ(ResourceImage::bitmapSize(QStringLiteral("images/") + name),
                  ResourceImage::load(QStringLiteral("images/") + name).size()) << name.toStdString();
    EXPECT_FALSE(ResourceImage::bitmapSize(QStringLiteral("images/no-such.bmp")).isValid());
    EXPECT_FALSE(ResourceImage::bitmapSize(QStringLiteral("images/ISO-16.png")).isValid());

    // Odd widths (padded rows) and a top-down bitmap (negative height).
    QImage odd(7, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            odd.setPixel(x, y, qRgb(x * 30, y * 80, 255 - x));
    QByteArray bytes = encoded(odd);
    ASSERT_EQ(bytes.at(28), 24);
    EXPECT_EQ(ResourceImage::decodeBitmap(bytes), odd);
    QByteArray topDown = bytes;
    const qint32 minusThree = -3;
    std::memcpy(topDown.data() + 22, &minusThree, 4);
    EXPECT_EQ(ResourceImage::decodeBitmap(topDown), viaReader(topDown));
    EXPECT_EQ(ResourceImage::decodeBitmap(topDown), odd.mirrored());

    // What is not a whole 24-bit bitmap is left to the reader: a null image, never a partial one.
    EXPECT_TRUE(ResourceImage::decodeBitmap(bytes.left(bytes.size() - 1)).isNull());
    EXPECT_TRUE(ResourceImage::decodeBitmap(bytes.left(40)).isNull());
    EXPECT_TRUE(ResourceImage::decodeBitmap(QByteArray()).isNull());
    QByteArray indexed = encoded(odd.convertToFormat(QImage::Format_Indexed8));
    EXPECT_TRUE(ResourceImage::decodeBitmap(indexed).isNull());
}

namespace {

// A PNG chunk: length, type, data, CRC-32 of type and data.
QByteArray pngChunk(const char *type, const QByteArray &data)
{
    const QByteArray body = QByteArray(type, 4) + data;
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : body) {
        crc ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    const auto bigEndian = [](quint32 v) {
        const char bytes[] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(bytes, 4);
    };
    return bigEndian(quint32(data.size())) + body + bigEndian(crc);
}

void expectAsTheReader(const QImage &fast, const QImage &read, const QString &what)
{
    EXPECT_EQ(fast.format(), read.format()) << what.toStdString();
    EXPECT_EQ(fast, read) << what.toStdString();
    EXPECT_EQ(fast.dotsPerMeterX(), read.dotsPerMeterX()) << what.toStdString();
    EXPECT_EQ(fast.dotsPerMeterY(), read.dotsPerMeterY()) << what.toStdString();
    EXPECT_EQ(fast.colorSpace(), read.colorSpace()) << what.toStdString();
    EXPECT_EQ(fast.textKeys(), read.textKeys()) << what.toStdString();
}

} // namespace

TEST(ResourceImage, PngsComeOutAsTheImageReaderReadsThem)
{
    // Every PNG of the program's art is read without the image reader, as it reads it.
    int pictures = 0;
    for (const char *folder : {"images", "icons"}) {
        const QDir dir(AppPaths::resource(QLatin1String(folder)));
        for (const QString &name : dir.entryList({QStringLiteral("*.png")}, QDir::Files)) {
            QFile f(dir.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            const QImage fast = ResourceImage::decodePng(bytes);
            ASSERT_FALSE(fast.isNull()) << name.toStdString();
            expectAsTheReader(fast, viaReader(bytes, "png"), name);
            ++pictures;
        }
    }
    EXPECT_GT(pictures, 20);

    // With and without alpha, odd sizes.
    QImage rgba(7, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            rgba.setPixel(x, y, qRgba(x * 30, y * 80, 255 - x, x * 36));
    const QByteArray withAlpha = encoded(rgba, "png");
    expectAsTheReader(ResourceImage::decodePng(withAlpha), viaReader(withAlpha, "png"), QStringLiteral("rgba"));
    const QByteArray opaque = encoded(rgba.convertToFormat(QImage::Format_RGB32), "png");
    expectAsTheReader(ResourceImage::decodePng(opaque), viaReader(opaque, "png"), QStringLiteral("rgb"));
    EXPECT_EQ(ResourceImage::decodePng(opaque).format(), QImage::Format_RGB32);

    // What is not such a PNG is left to the reader: a null image, never a partial one.
    EXPECT_TRUE(ResourceImage::decodePng(withAlpha.left(withAlpha.size() - 20)).isNull());
    EXPECT_TRUE(ResourceImage::decodePng(withAlpha.left(30)).isNull());
    EXPECT_TRUE(ResourceImage::decodePng(QByteArray()).isNull());
    QByteArray damaged = withAlpha;
    damaged[damaged.size() - 30] = char(damaged.at(damaged.size() - 30) ^ 0x55); // in the pixel data
    EXPECT_TRUE(ResourceImage::decodePng(damaged).isNull());
    EXPECT_TRUE(ResourceImage::decodePng(encoded(rgba.convertToFormat(QImage::Format_Indexed8), "png")).isNull());
    EXPECT_TRUE(ResourceImage::decodePng(encoded(rgba.convertToFormat(QImage::Format_Grayscale8), "png")).isNull());
    EXPECT_TRUE(ResourceImage::decodePng(encoded(rgba.convertToFormat(QImage::Format_RGBA64), "png")).isNull());
    // After the pixels: a damaged end fails the reader too; text there is the image's.
    QByteArray badEnd = withAlpha;
    badEnd[badEnd.size() - 8] = char(0xB7);
    EXPECT_TRUE(viaReader(badEnd, "png").isNull());
    EXPECT_TRUE(ResourceImage::decodePng(badEnd).isNull());
    const QByteArray lateText = withAlpha.left(withAlpha.size() - 12) + pngChunk("tEXt", QByteArray("Title\0x", 7))
        + withAlpha.right(12);
    ASSERT_EQ(viaReader(lateText, "png").text(QStringLiteral("Title")), QStringLiteral("x"));
    EXPECT_TRUE(ResourceImage::decodePng(lateText).isNull());
    QImage described = rgba;
    described.setText(QStringLiteral("Title"), QStringLiteral("x"));
    EXPECT_TRUE(ResourceImage::decodePng(encoded(described, "png")).isNull());
    QImage coloured = rgba;
    coloured.setColorSpace(QColorSpace::SRgb);
    EXPECT_TRUE(ResourceImage::decodePng(encoded(coloured, "png")).isNull());
}

TEST(ResourceImage, APictureIsReadOnceAndAgainWhenItChanges)
{
    TempHome home;
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    home.write(QStringLiteral("images/x.bmp"), encoded(red));
    const QImage first = ResourceImage::load(QStringLiteral("images/x.bmp"));
    EXPECT_EQ(first, red);
    EXPECT_EQ(ResourceImage::load(QStringLiteral("images/x.bmp")).cacheKey(), first.cacheKey()); // shared
    QImage blue(5, 4, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    home.write(QStringLiteral("images/x.bmp"), encoded(blue)); // another size
    EXPECT_EQ(ResourceImage::load(QStringLiteral("images/x.bmp")), blue);
    EXPECT_TRUE(ResourceImage::load(QStringLiteral("images/none.bmp")).isNull());
    // A face whose size was asked for is drawn from what was read then, unless it changed since.
    home.write(QStringLiteral("images/y.bmp"), encoded(red));
    home.write(QStringLiteral("images/z.bmp"), encoded(red));
    EXPECT_EQ(ResourceImage::bitmapSize(QStringLiteral("images/y.bmp")), QSize(4, 4));
    EXPECT_EQ(ResourceImage::bitmapSize(QStringLiteral("images/z.bmp")), QSize(4, 4));
    home.write(QStringLiteral("images/y.bmp"), encoded(blue));
    EXPECT_EQ(ResourceImage::load(QStringLiteral("images/y.bmp")), blue);
    EXPECT_EQ(ResourceImage::load(QStringLiteral("images/z.bmp")), red);
    // A PNG, by our own reader as by the image reader.
    home.write(QStringLiteral("images/x.png"), encoded(red, "png"));
    EXPECT_EQ(ResourceImage::load(QStringLiteral("images/x.png")), red);
}

TEST(ResourceImage, LargePicturesLiveAsLongAsTheirCopies)
{
    // Pictures as large as the main window's skin, of both kinds, read from their files.
    TempHome home;
    QImage big(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x)
            big.setPixel(x, y, qRgb(x % 256, y, (x * y) % 256));
    for (const char *kind : {"bmp", "png"}) {
        SCOPED_TRACE(kind);
        const QString name = QStringLiteral("images/big.") + QLatin1String(kind);
        home.write(name, encoded(big, kind));
        const QImage first = ResourceImage::load(name);
        EXPECT_EQ(first, big);
        // Drawing on a copy leaves the shared picture as it was.
        QImage drawn = first;
        drawn.fill(Qt::black);
        EXPECT_EQ(ResourceImage::load(name), big);
        // A picture handed out outlives the one read again after its file changed.
        home.write(name, encoded(big.mirrored(), kind));
        EXPECT_EQ(ResourceImage::load(name), big.mirrored());
        EXPECT_EQ(first, big);
    }
}

TEST(ResourceImage, LargePicturesNoWindowHoldsAreLetGo)
{
    TempHome home;
    QImage big(300, 200, QImage::Format_RGB32);
    big.fill(Qt::green);
    QImage small(4, 4, QImage::Format_RGB32);
    small.fill(Qt::red);
    home.write(QStringLiteral("images/held.bmp"), encoded(big));
    home.write(QStringLiteral("images/closed.bmp"), encoded(big));
    home.write(QStringLiteral("images/face.bmp"), encoded(small));
    const QImage held = ResourceImage::load(QStringLiteral("images/held.bmp"));
    const qint64 closed = ResourceImage::load(QStringLiteral("images/closed.bmp")).cacheKey();
    const qint64 face = ResourceImage::load(QStringLiteral("images/face.bmp")).cacheKey();
    ResourceImage::forgetUnusedLarge();
    EXPECT_EQ(ResourceImage::load(QStringLiteral("images/held.bmp")).cacheKey(), held.cacheKey());
    EXPECT_EQ(ResourceImage::load(QStringLiteral("images/face.bmp")).cacheKey(), face);
    const QImage again = ResourceImage::load(QStringLiteral("images/closed.bmp"));
    EXPECT_NE(again.cacheKey(), closed); // read again
    EXPECT_EQ(again, big);
}
