#include "clsTransForm.h"

#include "Prompts.h"
#include "ReportError.h"
#include "SkinnedForm.h"
#include "WinColor.h"

#include <QLabel>
#include <QPainter>
#include <QRect>
#include <QWidget>

#include <utility>
#include <vector>

QRegion clsTransForm::regionFor(const QImage &picture, QRgb key, QSize area)
{
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    const int imgWidth = img.width();
    const int imgHeight = img.height();
    const int width = std::max(area.width(), imgWidth);
    const int height = std::max(area.height(), imgHeight);
    const QRgb want = key & 0xFFFFFF;

    // Visible runs of each row, left to right. Rows with the same runs are joined into one band,
    // which gives a valid, compact rectangle list for QRegion.
    std::vector<QRect> rects;
    std::vector<std::pair<int, int>> runs, bandRuns;
    std::size_t bandStart = 0;
    for (int y = 0; y < height; ++y) {
        runs.clear();
        if (y >= imgHeight) {
            runs.emplace_back(0, width);
        } else {
            const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
            int x = 0;
            while (x < width) {
                // Skip key pixels; pixels beyond the picture are visible.
                while (x < imgWidth && (line[x] & 0xFFFFFF) == want)
                    ++x;
                if (x >= width)
                    break;
                const int first = x;
                while (x < width && (x >= imgWidth || (line[x] & 0xFFFFFF) != want))
                    ++x;
                runs.emplace_back(first, x);
            }
        }
        if (y > 0 && runs == bandRuns) {
            for (std::size_t i = bandStart; i < rects.size(); ++i)
                rects[i].setBottom(y);
            continue;
        }
        bandStart = rects.size();
        bandRuns = runs;
        for (const auto &[first, end] : runs)
            rects.emplace_back(first, y, end - first, 1);
    }
    QRegion region;
    if (!rects.empty())
        region.setRects(rects.data(), int(rects.size()));
    return region;
}

void clsTransForm::ShapeMe(std::uint32_t Color, bool HorizontalScan, QWidget *Name1, QLabel *Name2)
{
    Q_UNUSED(HorizontalScan); // a column scan finds the same pixels, so the same outline
    if ((Name1 != nullptr) == (Name2 != nullptr)) {
        Prompts::MsgBox(QStringLiteral("Must pass in the name of either a Form OR a PictureBox.  "
                                       "TransForm received NONE or BOTH.  Function failed."),
                        Prompts::OKOnly, Prompts::appTitle());
        return;
    }
    Guarded(QStringLiteral("clsTransForm"), QStringLiteral("ShapeMe"), [&] {
        QWidget *target = Name1 ? Name1 : Name2;
        QImage picture;
        if (auto *form = qobject_cast<SkinnedForm *>(target)) {
            picture = form->skin();
        } else if (Name2) {
            picture = Name2->pixmap().toImage();
        } else {
            // The window's own drawing, without its child controls.
            picture = QImage(target->size(), QImage::Format_RGB32);
            picture.fill(Qt::black);
            target->render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        }
        if (picture.isNull()) {
            // No picture: a window of plain key colour would vanish; leave it whole.
            target->clearMask();
            return;
        }
        const QRegion region = regionFor(picture, WinColor::toQColor(Color).rgb(), target->size());
        if (region.isEmpty())
            target->clearMask();
        else
            target->setMask(region);
    });
}
