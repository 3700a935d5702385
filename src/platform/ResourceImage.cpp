#include "ResourceImage.h"

#include "AppPaths.h"

#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QSysInfo>

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <utility>
#include <vector>

#include <sys/mman.h>
#include <sys/stat.h>

namespace ResourceImage {

namespace {

// What decodeBitmap reads of a bitmap's first 54 bytes, given the whole file's size.
struct BitmapHeader
{
    qint64 offset = 0, stride = 0;
    qint32 width = 0, rawHeight = 0;
    int height = 0;
    int xDpm = 0, yDpm = 0;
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
    h.xDpm = int(u32(38));
    h.yDpm = int(u32(42));
    h.stride = (qint64(h.width) * 3 + 3) & ~qint64(3);
    h.valid = h.offset >= 54 && h.offset + h.stride * h.height <= fileSize;
    return h;
}

// From this size on, a picture's pixels go to memory whose pages are made present in one call
// (filling fresh memory otherwise costs a page fault for every 4 KiB, a hundred for the main
// window's skin at each start), and a file is decoded from a mapping of it.
constexpr size_t kPrefaultFrom = 64 * 1024;

// Fresh zeroed memory of `size` bytes with its pages present, or null. Given back with
// releasePrefaulted.
uchar *prefaulted(size_t size)
{
    void *p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    return p == MAP_FAILED ? nullptr : static_cast<uchar *>(p);
}

void releasePrefaulted(uchar *p, size_t size)
{
    if (p)
        ::munmap(p, size);
}

// A blank 32-bit picture; a large one in prefaulted memory, which goes with the picture's last copy.
QImage blankImage(int width, int height, QImage::Format format)
{
    // The mapping's first bytes hold its size for the clean-up; the pixels start 64 bytes on.
    constexpr size_t kHead = 64;
    const size_t stride = size_t(width) * 4;
    const size_t pixels = stride * size_t(height);
    if (pixels >= kPrefaultFrom) {
        if (uchar *p = prefaulted(kHead + pixels)) {
            std::memcpy(p, &pixels, sizeof pixels);
            const auto release = [](void *info) {
                auto *start = static_cast<uchar *>(info);
                size_t size = 0;
                std::memcpy(&size, start, sizeof size);
                releasePrefaulted(start, kHead + size);
            };
            QImage image(p + kHead, width, height, qsizetype(stride), format, release, p);
            if (!image.isNull())
                return image;
            releasePrefaulted(p, kHead + pixels);
        }
    }
    return QImage(width, height, format);
}

} // namespace

QImage decodeBitmap(QByteArrayView bytes)
{
    const BitmapHeader h = bitmapHeader(bytes, bytes.size());
    if (!h.valid)
        return QImage();
    const auto *d = reinterpret_cast<const uchar *>(bytes.constData());
    QImage image = blankImage(h.width, h.height, QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
    for (int y = 0; y < h.height; ++y) {
        const uchar *src = d + h.offset + h.stride * (h.rawHeight < 0 ? y : h.height - 1 - y);
        auto *dst = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < h.width; ++x, src += 3)
            dst[x] = qRgb(src[2], src[1], src[0]);
    }
    image.setDotsPerMeterX(h.xDpm);
    image.setDotsPerMeterY(h.yDpm);
    return image;
}


namespace {

// libpng reads from memory and reports errors by a long jump back to the setjmp of the function
// in which the error arises: these two hold no C++ objects that need destroying.
struct PngSource
{
    const uchar *data;
    size_t size;
    size_t at;
};

void readFromMemory(png_structp png, png_bytep out, size_t length)
{
    auto *src = static_cast<PngSource *>(png_get_io_ptr(png));
    if (length > src->size - src->at)
        png_error(png, "truncated");
    std::memcpy(out, src->data + src->at, length);
    src->at += length;
}

void quietWarning(png_structp, png_const_charp) {}

struct PngHeader
{
    png_uint_32 width = 0, height = 0;
    int colourType = 0;
    png_uint_32 xDpm = 0, yDpm = 0;
    bool ok = false;
};

PngHeader readPngHeader(png_structp png, png_infop info)
{
    PngHeader h;
    if (setjmp(png_jmpbuf(png)))
        return PngHeader();
    png_read_info(png, info);
    int depth = 0, interlace = 0;
    png_get_IHDR(png, info, &h.width, &h.height, &depth, &h.colourType, &interlace, nullptr, nullptr);
    png_textp text = nullptr;
    int texts = 0;
    png_get_text(png, info, &text, &texts);
    const png_uint_32 unwanted = PNG_INFO_gAMA | PNG_INFO_cHRM | PNG_INFO_iCCP | PNG_INFO_sRGB | PNG_INFO_tRNS
        | PNG_INFO_sBIT;
    if (depth != 8 || interlace != PNG_INTERLACE_NONE || texts != 0 || png_get_valid(png, info, unwanted)
        || (h.colourType != PNG_COLOR_TYPE_RGB && h.colourType != PNG_COLOR_TYPE_RGB_ALPHA)
        || h.width == 0 || h.height == 0 || h.width > 32768 || h.height > 32768)
        return h;
    int unit = 0;
    if (png_get_pHYs(png, info, &h.xDpm, &h.yDpm, &unit) && unit != PNG_RESOLUTION_METER)
        h.xDpm = h.yDpm = 0;
    // Four bytes a pixel, blue first: QImage's 32-bit formats on a little-endian machine.
    png_set_bgr(png);
    if (h.colourType == PNG_COLOR_TYPE_RGB)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    h.ok = png_get_rowbytes(png, info) == size_t(h.width) * 4;
    return h;
}

// The pixels, and the chunks after them as the reader reads them: a damaged end fails it, and
// text there would be the image's.
bool readPngRows(png_structp png, png_infop info, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    png_read_end(png, info);
    png_textp text = nullptr;
    int texts = 0;
    png_get_text(png, info, &text, &texts);
    return texts == 0;
}

// When a file was last changed, and how long it was: a file is read again when either changed.
struct Stamp
{
    qint64 size = -1;
    qint64 modifiedNs = 0;
    bool operator==(const Stamp &) const = default;
};

Stamp stampOf(const struct stat &st)
{
    return Stamp{qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

struct Entry
{
    Stamp stamp;
    bool decoded = false; // `image` is the file of `stamp` decoded (null when it cannot be)
    QImage image;
    QByteArray bytes; // the file of `stamp` read ahead (bitmapSize), until it is decoded
};

QHash<QString, Entry> &cache()
{
    static QHash<QString, Entry> entries;
    return entries;
}

// The file name's extension in lower case ("bmp").
QByteArray suffixOf(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < path.lastIndexOf(QLatin1Char('/')))
        return QByteArray();
    return path.mid(dot + 1).toLower().toLatin1();
}

// Our own decoders for the art's own kinds of picture; a null image for the image reader's.
QImage fastDecode(const QString &path, const QByteArray &suffix, QByteArray bytes)
{
    QImage (*decode)(QByteArrayView) = suffix == "bmp" ? decodeBitmap : suffix == "png" ? decodePng : nullptr;
    if (!decode)
        return QImage();
    if (!bytes.isEmpty())
        return decode(bytes);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    // A large file (a skin) is decoded straight from the file's own pages in the page cache,
    // mapped read-only: reading it first would copy it into as much fresh memory, and fresh
    // pages are what a start pays most for. (Our art is installed and not rewritten while the
    // program runs, as the font files that FreeType maps the same way.)
    const qint64 size = file.size();
    if (size >= qint64(kPrefaultFrom) && size <= (qint64(1) << 30)) {
        void *mapped = ::mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE, file.handle(), 0);
        if (mapped != MAP_FAILED) {
            const QImage image = decode(QByteArrayView(static_cast<const char *>(mapped), size));
            ::munmap(mapped, size_t(size));
            return image;
        }
    }
    return decode(file.readAll());
}

} // namespace

QImage loadFile(const QString &path)
{
    // One stat, no file times in local time: a start reads a few dozen pictures.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return QImage();
    Entry &e = cache()[path];
    if (e.stamp != stampOf(st)) {
        e = Entry();
        e.stamp = stampOf(st);
    }
    if (e.decoded)
        return e.image;
    const QByteArray suffix = suffixOf(path);
    e.image = fastDecode(path, suffix, std::exchange(e.bytes, QByteArray()));
    if (e.image.isNull()) {
        QImageReader reader(path, suffix);
        // Our own art is named for what it holds: the built-in reader of that format, no guessing.
        reader.setAutoDetectImageFormat(suffix != "bmp" && suffix != "png");
        e.image = reader.read();
    }
    e.decoded = true;
    return e.image;
}

QImage decodePng(QByteArrayView bytes)
{
    if (QSysInfo::ByteOrder != QSysInfo::LittleEndian || bytes.size() < 8
        || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.constData()), 0, 8) != 0)
        return QImage();
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, quietWarning);
    if (!png)
        return QImage();
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return QImage();
    }
    PngSource source{reinterpret_cast<const uchar *>(bytes.constData()), size_t(bytes.size()), 0};
    png_set_read_fn(png, &source, readFromMemory);
    QImage image;
    const PngHeader h = readPngHeader(png, info);
    if (h.ok) {
        image = blankImage(int(h.width), int(h.height),
                           h.colourType == PNG_COLOR_TYPE_RGB ? QImage::Format_RGB32 : QImage::Format_ARGB32);
        std::vector<png_bytep> rows(h.height);
        for (png_uint_32 y = 0; y < h.height && !image.isNull(); ++y)
            rows[y] = image.scanLine(int(y));
        if (image.isNull() || !readPngRows(png, info, rows.data()))
            image = QImage();
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!image.isNull() && h.xDpm > 0 && h.yDpm > 0) {
        image.setDotsPerMeterX(int(h.xDpm));
        image.setDotsPerMeterY(int(h.yDpm));
    }
    return image;
}

QSize bitmapSize(const QString &relative)
{
    // Read once per file: many buttons share a set of faces. (A file replaced since is read
    // whole when its picture is drawn, and that picture's size holds then.)
    static QHash<QString, QSize> sizes;
    const QString path = AppPaths::resource(relative);
    auto it = sizes.constFind(path);
    if (it != sizes.constEnd())
        return *it;
    QSize size;
    QFile file(path);
    struct stat st {};
    if (file.open(QIODevice::ReadOnly) && ::fstat(file.handle(), &st) == 0 && S_ISREG(st.st_mode)) {
        // A face whose size is asked for is drawn soon after: a small file is read whole, and its
        // bytes wait in the cache for that drawing, which so does not open the file again.
        constexpr qint64 kReadAhead = 64 * 1024;
        const bool whole = st.st_size <= kReadAhead;
        const QByteArray bytes = whole ? file.readAll() : file.read(54);
        const BitmapHeader h = bitmapHeader(bytes, st.st_size);
        if (h.valid)
            size = QSize(h.width, h.height);
        Entry &e = cache()[path];
        if (whole && h.valid && qint64(bytes.size()) == st.st_size && !(e.decoded && e.stamp == stampOf(st))) {
            e = Entry();
            e.stamp = stampOf(st);
            e.bytes = bytes;
        }
    }
    sizes.insert(path, size);
    return size;
}

QImage load(const QString &relative)
{
    return loadFile(AppPaths::resource(relative));
}

void forgetUnusedLarge()
{
    auto &entries = cache();
    for (auto it = entries.begin(); it != entries.end();) {
        const QImage &image = it->image;
        // Held by the cache alone.
        if (it->decoded && image.isDetached() && size_t(image.sizeInBytes()) >= kPrefaultFrom)
            it = entries.erase(it);
        else
            ++it;
    }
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
