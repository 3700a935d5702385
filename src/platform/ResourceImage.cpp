#include "ResourceImage.h"

#include "AppPaths.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>

namespace ResourceImage {

QImage decodeBitmap(QByteArrayView bytes)
{
    const auto *d = reinterpret_cast<const uchar *>(bytes.constData());
    const auto u16 = [d](int at) { return quint32(d[at]) | quint32(d[at + 1]) << 8; };
    const auto u32 = [d](int at) { return quint32(d[at]) | quint32(d[at + 1]) << 8 | quint32(d[at + 2]) << 16 | quint32(d[at + 3]) << 24; };
    if (bytes.size() < 54 || d[0] != 'B' || d[1] != 'M' || u32(14) != 40 || u16(26) != 1 || u16(28) != 24
        || u32(30) != 0)
        return QImage();
    const qint64 offset = u32(10);
    const qint32 width = qint32(u32(18));
    const qint32 rawHeight = qint32(u32(22));
    if (width <= 0 || width > 32768 || rawHeight == 0 || rawHeight < -32768 || rawHeight > 32768)
        return QImage();
    const int height = rawHeight < 0 ? -rawHeight : rawHeight;
    const qint64 stride = (qint64(width) * 3 + 3) & ~qint64(3);
    if (offset < 54 || offset + stride * height > bytes.size())
        return QImage();
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
    for (int y = 0; y < height; ++y) {
        const uchar *src = d + offset + stride * (rawHeight < 0 ? y : height - 1 - y);
        auto *dst = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x, src += 3)
            dst[x] = qRgb(src[2], src[1], src[0]);
    }
    image.setDotsPerMeterX(int(u32(38)));
    image.setDotsPerMeterY(int(u32(42)));
    return image;
}


namespace {

struct Entry
{
    QDateTime modified;
    qint64 size = -1;
    QImage image;
};

QHash<QString, Entry> &cache()
{
    static QHash<QString, Entry> entries;
    return entries;
}

QImage fastBitmap(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    return decodeBitmap(file.readAll());
}

} // namespace

QImage loadFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return QImage();
    Entry &e = cache()[path];
    const QDateTime modified = info.lastModified();
    if (e.size == info.size() && e.modified == modified)
        return e.image;
    const QByteArray suffix = info.suffix().toLower().toLatin1();
    e.image = suffix == "bmp" ? fastBitmap(path) : QImage();
    if (e.image.isNull()) {
        QImageReader reader(path, suffix);
        // Our own art is named for what it holds: the built-in reader of that format, no guessing.
        reader.setAutoDetectImageFormat(suffix != "bmp" && suffix != "png");
        e.image = reader.read();
    }
    e.modified = modified;
    e.size = info.size();
    return e.image;
}

QImage load(const QString &relative)
{
    return loadFile(AppPaths::resource(relative));
}

QPixmap pixmap(const QString &relative)
{
    const QImage image = load(relative);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

QIcon icon(const QString &relative)
{
    const QPixmap picture = pixmap(relative);
    return picture.isNull() ? QIcon() : QIcon(picture);
}

} // namespace ResourceImage
