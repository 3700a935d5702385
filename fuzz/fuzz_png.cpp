// The fast reader of our PNG art (icons, list pictures, which users may replace): any bytes.
// Checked: what it decodes, the image reader decodes the same (format, pixels, resolution);
// what it turns down is a null image, never a part of one.
#include "FuzzSupport.h"
#include "ResourceImage.h"

#include <QBuffer>
#include <QImageReader>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QImage fast = ResourceImage::decodePng(bytes);
    if (fast.isNull())
        return 0;
    FUZZ_CHECK(fast.format() == QImage::Format_RGB32 || fast.format() == QImage::Format_ARGB32);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    const QImage read = reader.read();
    FUZZ_CHECK(read.format() == fast.format());
    FUZZ_CHECK(read == fast);
    FUZZ_CHECK(read.dotsPerMeterX() == fast.dotsPerMeterX() && read.dotsPerMeterY() == fast.dotsPerMeterY());
    return 0;
}
