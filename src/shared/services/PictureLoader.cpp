/*
 * Reads an image with QImageReader and paints it onto an opaque RGB32 canvas filled with a
 * background colour. The image is either stretched over the whole canvas or fitted and centred by
 * FitRect. Loading runs inside Guarded with "XLibrary" and the procedure name, and a failed load
 * leaves the returned pixmap null. InitGDIPlus and FreeGDIPlus do nothing beyond the bracket.
 */
#include "PictureLoader.h"

#include "ReportError.h"

#include <QImageReader>
#include <QLabel>
#include <QPainter>

#include <cmath>

namespace {

const QString kModule = QStringLiteral("XLibrary");

int roundHalfEven(double v)
{
    // Under the default mode 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(v)); // the default rounding mode rounds halves to even
}

} // namespace

long InitGDIPlus()
{
    return 1;
}

void FreeGDIPlus(long token)
{
    Q_UNUSED(token);
}

QRect FitRect(QSize image, QSize target)
{
    // Empty sizes stop here, before either aspect ratio divides by a zero height.
    if (image.isEmpty() || target.isEmpty())
        raiseError(AppError::InvalidCall, QStringLiteral("Quorvane"), QStringLiteral("Division by zero"));
    const double r = double(image.width()) / image.height();
    const double R = double(target.width()) / target.height();
    double w, h;
    // Example: a 200x100 image (r=2) in a 100x100 target (R=1) takes the first branch, giving
    // 100x50 at (0,25); a 100x200 image (r=0.5) takes the other, giving 50x100 at (25,0).
    if (R < r) {
        w = target.width();
        h = target.width() / r;
    } else {
        w = target.height() * r;
        h = target.height();
    }
    const int drawW = roundHalfEven(w);
    const int drawH = roundHalfEven(h);
    return QRect(roundHalfEven((target.width() - drawW) / 2.0), roundHalfEven((target.height() - drawH) / 2.0),
                 drawW, drawH);
}

QPixmap LoadPictureGDIPlus(const QString &path, int &width, int &height, std::uint32_t backColor,
                           bool keepRatio)
{
    QPixmap picture;
    Guarded(kModule, QStringLiteral("LoadPictureGDIPlus"), [&] {
        QImageReader reader(path);
        // Orientation metadata is ignored, so pixels are drawn as stored.
        reader.setAutoTransform(false);
        const QImage image = reader.read();
        if (image.isNull())
            raiseError(999, QStringLiteral("GDI+ Module"), QStringLiteral("Error loading picture ") + path);
        // Either size at -1 replaces both with the image's size, written back to the caller's
        // variables.
        if (width == -1 || height == -1) {
            width = image.width();
            height = image.height();
        }
        if (width <= 0 || height <= 0)
            raiseError(AppError::InvalidCall, QStringLiteral("Quorvane"));
        // RGB32 has no alpha, so transparent parts of the image show backColor.
        QImage canvas(width, height, QImage::Format_RGB32);
        canvas.fill(WinColor::toQColor(backColor));
        {
            QPainter p(&canvas);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            const QRect target = keepRatio ? FitRect(image.size(), canvas.size()) : canvas.rect();
            p.drawImage(target, image);
        }
        picture = QPixmap::fromImage(canvas);
    });
    return picture;
}

void PngImageLoad(const QString &path, QLabel *target)
{
    Guarded(kModule, QStringLiteral("PngImageLoad"), [&] {
        if (!target)
            raiseError(AppError::ObjectNotSet, QStringLiteral("Quorvane"));
        const long token = InitGDIPlus();
        int width = -1;
        int height = -1;
        // Without ratio keeping, the canvas takes the image's own size, so the image is drawn 1:1
        // over white.
        const QPixmap picture = LoadPictureGDIPlus(path, width, height, WinColor::White, false);
        if (picture.isNull())
            target->clear();
        else
            target->setPixmap(picture);
        FreeGDIPlus(token);
    });
}
