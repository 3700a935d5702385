/*
 * Reads a PNG file into a PngProbe: read() walks the chunks one by one, checking each CRC, takes
 * the size and format from IHDR, joins the IDAT data, then inflates it and undoes each row's
 * filter into a byte array of RGBA pixels. Every failure goes through fail(), which returns the
 * probe with ok false and a reason, so callers check ok before using pixel(). pngcheck() runs the
 * external tool separately and does not touch the probe.
 */
#pragma once

// A second reader of the PNG files the program writes, independent of the image library that
// wrote them: it checks the chunk structure and every CRC, inflates the IDAT stream with zlib,
// undoes the row filters and gives the pixels. 8-bit grey, RGB and RGBA, not interlaced: what
// the program writes. Also `pngcheck`, the Debian tool, for the file's validity.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QRgb>
#include <QString>

#include <zlib.h>

#include <cstdint>
#include <cstdlib>

struct PngProbe
{
    bool ok = false;
    QString error;
    int width = 0;
    int height = 0;
    int colorType = -1;
    QByteArray rgba; // width * height * 4

    // The bytes are stored R, G, B, A at offset (y * width + x) * 4; for example, with width 10,
    // pixel (3, 2) starts at byte 92.
    QRgb pixel(int x, int y) const
    {
        const auto *p = reinterpret_cast<const uchar *>(rgba.constData()) + (std::size_t(y) * width + x) * 4;
        return qRgba(p[0], p[1], p[2], p[3]);
    }

    // Reads a big-endian 32-bit value, the byte order PNG uses for chunk lengths, image sizes and
    // CRCs.
    static quint32 be32(const uchar *p) { return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3]; }

    static PngProbe read(const QString &path)
    {
        PngProbe r;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return r.fail(QStringLiteral("cannot open"));
        const QByteArray all = f.readAll();
        const auto *d = reinterpret_cast<const uchar *>(all.constData());
        static const uchar sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        if (all.size() < 8 || memcmp(d, sig, 8) != 0)
            return r.fail(QStringLiteral("no PNG signature"));
        // Each chunk has a 4-byte length, a 4-byte type, the data and a 4-byte CRC, which is why
        // 12 bytes are added to len.
        qsizetype pos = 8;
        QByteArray idat;
        int depth = 0, interlace = 0;
        bool end = false;
        while (!end) {
            if (pos + 12 > all.size())
                return r.fail(QStringLiteral("truncated chunk"));
            const quint32 len = be32(d + pos);
            if (pos + 12 + qsizetype(len) > all.size())
                return r.fail(QStringLiteral("chunk past the end"));
            const QByteArray type(all.constData() + pos + 4, 4);
            const uchar *data = d + pos + 8;
            const quint32 crc = be32(data + len);
            // The CRC covers the type and the data but not the length, so the check starts at pos
            // + 4 and spans len + 4 bytes.
            if (quint32(crc32(crc32(0, nullptr, 0), d + pos + 4, len + 4)) != crc)
                return r.fail(QStringLiteral("bad CRC in ") + QString::fromLatin1(type));
            // IHDR holds the width at offset 0, the height at 4, the bit depth at 8, the colour
            // type at 9 and the interlace method at 12.
            if (type == "IHDR") {
                r.width = int(be32(data));
                r.height = int(be32(data + 4));
                depth = data[8];
                r.colorType = data[9];
                interlace = data[12];
            } else if (type == "IDAT") {
                // The zlib stream can be split across several IDAT chunks, so their data is
                // appended in order before inflating.
                idat.append(reinterpret_cast<const char *>(data), len);
            } else if (type == "IEND") {
                end = true;
            }
            // Chunks of any other type are skipped once their CRC has been checked.
            pos += 12 + len;
        }
        if (depth != 8 || interlace != 0)
            return r.fail(QStringLiteral("unsupported depth or interlace"));
        int channels = 0;
        switch (r.colorType) {
        case 0: channels = 1; break;
        case 2: channels = 3; break;
        case 4: channels = 2; break;
        case 6: channels = 4; break;
        default: return r.fail(QStringLiteral("unsupported colour type"));
        }
        const std::size_t stride = std::size_t(r.width) * channels;
        // Each row is preceded by one filter byte. For example, an RGB image 4 wide and 2 high has
        // a stride of 12, so it inflates to exactly 26 bytes.
        QByteArray raw(qsizetype((stride + 1) * r.height), '\0');
        uLongf rawSize = uLongf(raw.size());
        if (uncompress(reinterpret_cast<Bytef *>(raw.data()), &rawSize,
                       reinterpret_cast<const Bytef *>(idat.constData()), uLong(idat.size())) != Z_OK
            || rawSize != uLongf(raw.size()))
            return r.fail(QStringLiteral("IDAT does not inflate to the image size"));

        // prev starts as zeros, so the first row sees zero bytes above it.
        QByteArray prev(qsizetype(stride), '\0'), cur(qsizetype(stride), '\0');
        r.rgba.resize(qsizetype(std::size_t(r.width) * r.height * 4));
        auto *out = reinterpret_cast<uchar *>(r.rgba.data());
        for (int y = 0; y < r.height; ++y) {
            const auto *line = reinterpret_cast<const uchar *>(raw.constData()) + (stride + 1) * y;
            const int filter = line[0];
            auto *c = reinterpret_cast<uchar *>(cur.data());
            const auto *p = reinterpret_cast<const uchar *>(prev.constData());
            for (std::size_t i = 0; i < stride; ++i) {
                // a is the same channel one pixel to the left, b is the byte above and cc is the
                // byte above-left; each is zero outside the image.
                const int a = i >= std::size_t(channels) ? c[i - channels] : 0;
                const int b = p[i];
                const int cc = i >= std::size_t(channels) ? p[i - channels] : 0;
                int v = line[1 + i];
                switch (filter) {
                case 0: break;
                case 1: v += a; break;
                case 2: v += b; break;
                case 3: v += (a + b) / 2; break;
                case 4: {
                    // Paeth picks whichever of a, b and cc is closest to a + b - cc, and ties go
                    // to a, then to b.
                    const int pa = std::abs(b - cc), pb = std::abs(a - cc), pc = std::abs(a + b - 2 * cc);
                    v += (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : cc);
                    break;
                }
                default: return r.fail(QStringLiteral("bad filter type"));
                }
                // Storing into uchar wraps the sum modulo 256, which is the arithmetic the filters
                // rely on.
                c[i] = uchar(v);
            }
            // Expands each pixel to RGBA: grey is copied into R, G and B, and alpha becomes 255
            // when the image has no alpha channel.
            for (int x = 0; x < r.width; ++x) {
                const uchar *s = c + std::size_t(x) * channels;
                uchar *o = out + (std::size_t(y) * r.width + x) * 4;
                switch (channels) {
                case 1: o[0] = o[1] = o[2] = s[0]; o[3] = 255; break;
                case 2: o[0] = o[1] = o[2] = s[0]; o[3] = s[1]; break;
                case 3: o[0] = s[0]; o[1] = s[1]; o[2] = s[2]; o[3] = 255; break;
                default: o[0] = s[0]; o[1] = s[1]; o[2] = s[2]; o[3] = s[3]; break;
                }
            }
            // After the swap, the row just decoded becomes the row above for the next one.
            std::swap(prev, cur);
        }
        r.ok = true;
        return r;
    }

    // pngcheck's verdict: empty when the file is valid, else what it said.
    static QString pngcheck(const QString &path)
    {
        QProcess p;
        p.start(QStringLiteral("pngcheck"), {QStringLiteral("-q"), path});
        // If the process does not start within 10 seconds, this is reported as pngcheck not being
        // installed, and not as a verdict on the file.
        if (!p.waitForStarted(10000))
            return QStringLiteral("pngcheck is not installed (scripts/setup installs it)");
        p.waitForFinished(30000);
        if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return QString();
        return QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError()).trimmed()
            + QStringLiteral(" (exit %1)").arg(p.exitCode());
    }

private:
    // Fields filled before the failure keep their values; only ok and error change.
    PngProbe &fail(const QString &why)
    {
        error = why;
        ok = false;
        return *this;
    }
};
