#include "ResourceImage.h"

#include "AppPaths.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>

namespace ResourceImage {

namespace {

// What decodeBitmap reads of a bitmap's first 54 bytes, given the whole file's size.
struct BitmapHeader
{
    qint64 offset = 0, stride = 0;
    qint32 width = 0, rawHeight = 0;
    int height = 0;
    bool valid = false;
};

BitmapHeader bitmapHeader(QByteArrayView head, qint64 fileSize)
{
    BitmapHeader h;
    const auto *d = reinterpret_cast<const uchar *>(head.constData());
    const auto u16 = [d](int at) { return quint32(d[at]) | quint32(d[at + 1]) << 8; };
    const auto u32 = [d](int at) { return quint32(d[at]) | quint32(d[at + 1]) << 8 | quint32(d[at + 2]) << 16 | quint32(d[at + 3]) << 24; };
    if (head.size() < 54 || d[0] != 'B' || d[1] != 'M' || u32(14) != 40 || u16(26) != 1 || u16(28) != 24
        || u32(30) != 0)
        return h;
    h.offset = u32(10);
    h.width = qint32(u32(18));
    h.rawHeight = qint32(u32(22));
    if (h.width <= 0 || h.width > 32768 || h.rawHeight == 0 || h.rawHeight < -32768 || h.rawHeight > 32768)
        return h;
    h.height = h.rawHeight < 0 ? -h.rawHeight : h.rawHeight;
    h.stride = (qint64(h.width) * 3 + 3) & ~qint64(3);
    h.valid = h.offset >= 54 && h.offset + h.stride * h.height <= fileSize;
    return h;
}

} // namespace

QImage decodeBitmap(QByteArrayView bytes)
{
    const BitmapHeader h = bitmapHeader(bytes, bytes.size());
    if (!h.valid)
        return QImage();
    const auto *d = reinterpret_cast<const uchar *>(bytes.constData());
    const auto u32 = [d](int at) { return quint32(d[at]) | quint32(d[at + 1]) << 8 | quint32(d[at + 2]) << 16 | quint32(d[at + 3]) << 24; };
    const qint64 offset = h.offset, stride = h.stride;
    const qint32 width = h.width, rawHeight = h.rawHeight;
    const int height = h.height;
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

QSize bitmapSize(const QString &relative)
{
    QFile file(AppPaths::resource(relative));
    if (!file.open(QIODevice::ReadOnly))
        return QSize();
    const BitmapHeader h = bitmapHeader(file.read(54), file.size());
    return h.valid ? QSize(h.width, h.height) : QSize();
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
