/*
 * Saves generated pictures and byte files under the output folder, and draws window parts shared
 * by the drawings. Drawings register themselves into a function-local static list, which main
 * walks through drawings(). save and saveBytes resolve paths against g_artOutputFolder, create
 * missing folders, and exit the generator on any write failure. windowSkin paints a gradient body
 * and an optional title strip, then cutCorners paints everything outside the rounded shape
 * magenta, and rim turns the outermost remaining pixels into the border colour; rim depends on
 * that key, so the cut must come first.
 */
#include "ArtKit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <cstdlib>

QString g_artOutputFolder; // set by main()

namespace ArtKit {

namespace {
// A function-local static, so ARTKIT_DRAWING registrations running during static initialisation in
// other files find it already constructed, whatever order those files initialise in.
std::vector<Drawing> &registry()
{
    static std::vector<Drawing> all;
    return all;
}
} // namespace

void registerDrawing(const char *name, std::function<void()> draw)
{
    registry().push_back({name, std::move(draw)});
}

const std::vector<Drawing> &drawings()
{
    return registry();
}

void save(const QImage &image, const QString &relative)
{
    const QString path = QDir(g_artOutputFolder).filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage out = image;
    // BMP output is converted to RGB32 so it carries no alpha; other formats are saved as given.
    if (relative.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive))
        out = image.convertToFormat(QImage::Format_RGB32);
    if (!out.save(path)) {
        std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

void saveBytes(const QByteArray &bytes, const QString &relative)
{
    const QString path = QDir(g_artOutputFolder).filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A short write counts as failure.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

QImage clearImage(int width, int height)
{
    QImage img(width, height, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

void cutCorners(QImage &image, int radius)
{
    const int w = image.width();
    const int h = image.height();
    const QRgb key = qRgb(255, 0, 255);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Distance test against the corner circle's centre, per corner.
            const int cx = x < radius ? radius : (x >= w - radius ? w - radius - 1 : x);
            const int cy = y < radius ? radius : (y >= h - radius ? h - radius - 1 : y);
            const int dx = x - cx;
            const int dy = y - cy;
            if (dx * dx + dy * dy > radius * radius)
                image.setPixel(x, y, key);
        }
    }
}

static void rim(QImage &image, int radius)
{
    // The first non-key pixel from each side, in each row and column, becomes rim colour.
    const int w = image.width();
    const int h = image.height();
    const QRgb key = qRgb(255, 0, 255);
    const QRgb edge = ArtPalette::border().rgb();
    // Neighbours are tested against the untouched copy. Positions outside the image count as key,
    // so the image's outer pixels become rim too.
    QImage src = image.copy();
    auto isKey = [&](int x, int y) {
        // Alpha is masked off, so only the RGB value decides.
        return x < 0 || y < 0 || x >= w || y >= h || (src.pixel(x, y) & 0xFFFFFF) == (key & 0xFFFFFF);
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (isKey(x, y))
                continue;
            if (isKey(x - 1, y) || isKey(x + 1, y) || isKey(x, y - 1) || isKey(x, y + 1))
                image.setPixel(x, y, edge);
        }
    }
    Q_UNUSED(radius);
}

QFont captionFont(double pointSize, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QImage windowSkin(int width, int height, const QString &caption, int stripHeight, int radius)
{
    // RGB32 carries no alpha; transparency comes later from the magenta key.
    QImage img(width, height, QImage::Format_RGB32);
    {
        QPainter p(&img);
        QLinearGradient g(0, 0, 0, height);
        g.setColorAt(0, ArtPalette::body());
        g.setColorAt(1, ArtPalette::bodyBottom());
        p.fillRect(img.rect(), g);
        if (stripHeight > 0) {
            // Flat, in the pressed accent: the caption stays over 4.5:1 against it, and pictures
            // placed on the strip (the layout arrows) can match it exactly.
            p.fillRect(QRect(0, 0, width, stripHeight), ArtPalette::accentPressed());
            p.setPen(ArtPalette::accentPressed().darker(135));
            p.drawLine(0, stripHeight, width, stripHeight);
            if (!caption.isEmpty()) {
                p.setFont(captionFont());
                p.setPen(ArtPalette::text());
                // The text box is inset by radius + 4 on each side, keeping the caption clear of
                // the cut corners.
                p.drawText(QRect(radius + 4, 0, width - 2 * radius - 8, stripHeight),
                           Qt::AlignVCenter | Qt::AlignLeft, caption);
            }
        }
    }
    cutCorners(img, radius);
    rim(img, radius);
    return img;
}

void panel(QImage &image, int x, int y, int w, int h)
{
    QPainter p(&image);
    panel(p, x, y, w, h);
}

void panel(QPainter &p, int x, int y, int w, int h)
{
    // save and restore leave the caller's pen and brush untouched.
    p.save();
    p.fillRect(QRect(x, y, w, h), ArtPalette::panel());
    p.setPen(ArtPalette::border());
    p.setBrush(Qt::NoBrush);
    // w - 1 and h - 1 keep the 1 px outline inside the filled rectangle.
    p.drawRect(QRect(x, y, w - 1, h - 1));
    p.restore();
}

} // namespace ArtKit
