// The fast reader of 24-bit Windows bitmaps (skins and button faces, which users may replace):
// any bytes. Checked: what it decodes, the image reader decodes the same; what it turns down is
// a null image, never a part of one.
#include "FuzzSupport.h"
#include "ResourceImage.h"

#include <QBuffer>
#include <QImageReader>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QImage fast = ResourceImage::decodeBitmap(bytes);
    if (fast.isNull())
        return 0;
    FUZZ_CHECK(fast.format() == QImage::Format_RGB32);
    FUZZ_CHECK(qint64(fast.width()) * fast.height() * 3 <= qint64(size));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    FUZZ_CHECK(reader.read() == fast);
    return 0;
}
