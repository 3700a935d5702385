#include "ResourceImage.h"

#include "AppPaths.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>

namespace ResourceImage {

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
    QImageReader reader(path, suffix);
    // Our own art is named for what it holds: the built-in reader of that format, no guessing.
    reader.setAutoDetectImageFormat(suffix != "bmp" && suffix != "png");
    e.image = reader.read();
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
