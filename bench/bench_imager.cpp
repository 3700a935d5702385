// The guide imager's figures: a page written as PNG by the encoder against the image writer
// alone (the encoder adds the replace-whole save), and listing plus renumbering a folder of
// 2,000 pages through the renumbering window (must stay under 1 s).
#include "BenchTools.h"
#include "CommonDialog.h"
#include "Forms.h"
#include "ImagerForms.h"
#include "OptionButton.h"
#include "Prompts.h"
#include "cGdiPlus.h"
#include "frmGDIMenu.h"
#include "frmGDIPlus.h"
#include "RichTextBox.h"
#include "SharedForms.h"
#include "frmPNG_ReNamer.h"
#include "TextHelpers.h"
#include "ucUpDownBox.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QLabel>
#include <QAction>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPages = 2000;

// A page as the editor shows it: a background picture, an overlay block and lines of text.
QImage samplePage()
{
    QImage img(480, 272, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 272);
    g.setColorAt(0, QColor(0xF4, 0xF7, 0xFA));
    g.setColorAt(1, QColor(0xE2, 0xE9, 0xF0));
    p.fillRect(img.rect(), g);
    p.fillRect(QRect(0, 0, 16, 272), QColor(0x2F, 0x7B, 0xD8));
    p.fillRect(QRect(255, 0, 225, 175), QColor(0xC0, 0x7A, 0x12));
    p.setPen(Qt::black);
    for (int line = 0; line < 16; ++line)
        p.drawText(QPoint(22, 14 + line * 16), QStringLiteral("Chapter 3: the quick brown fox jumps over the lazy dog %1").arg(line));
    return img;
}

void BM_QImageWriterAlone(benchmark::State &state)
{
    QTemporaryDir dir;
    const QImage page = samplePage();
    const QString file = dir.filePath(QStringLiteral("0001.png"));
    for (auto _ : state) {
        QImageWriter w(file, "png");
        if (!w.write(page))
            state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_QImageWriterAlone)->Unit(benchmark::kMillisecond);

void BM_PictureBoxToFile(benchmark::State &state)
{
    QTemporaryDir dir;
    cGdiPlus gdip;
    const QImage page = samplePage();
    const QString file = dir.filePath(QStringLiteral("0001.png"));
    for (auto _ : state) {
        if (!gdip.PictureBoxToFile(page, file, 85))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_PictureBoxToFile)->Unit(benchmark::kMillisecond);

// PNG Snap through the menu command: the page rendered off screen (section background, overlay,
// formatted text), encoded and written, the save dialog answered by its test seam.
void BM_Snap(benchmark::State &state)
{
    QTemporaryDir dir;
    Prompts::setTestMode(true);
    SetDelayMsPerCount(0);
    frmGDIMenu *menus = frmGDIMenu::get();
    frmGDIPlus *page = frmGDIPlus::get();
    menus->mnuNew_Click();
    if (!menus->mnuTransparent->isChecked())
        menus->mnuTransparent_Click();
    menus->mnuInsert_Cntrls->trigger();
    QString text;
    for (int line = 0; line < 16; ++line)
        text += QStringLiteral("Chapter 3: the quick brown fox jumps over the lazy dog %1\n").arg(line);
    page->RichTextBox1->setText(text);
    QImage overlay(225, 175, QImage::Format_RGB32);
    overlay.fill(QColor(0xC0, 0x7A, 0x12));
    const QString overlayFile = dir.filePath(QStringLiteral("overlay.bmp"));
    overlay.save(overlayFile);
    CommonDialog::queueFileName(overlayFile);
    menus->mnuSmall_Insert_Click();
    const QString file = dir.filePath(QStringLiteral("0001.png"));
    Prompts::clearShown();
    for (auto _ : state) {
        CommonDialog::queueFileName(file);
        menus->mnuPNGSnap_Click();
    }
    if (!Prompts::shown().isEmpty() || !QFile::exists(file))
        state.SkipWithError(qPrintable(Prompts::shown().isEmpty() ? QStringLiteral("no file") : Prompts::shown().last().prompt));
    Prompts::clearShown();
}
BENCHMARK(BM_Snap)->Unit(benchmark::kMillisecond);

// Lists 2,000 pages and renumbers them all, +1 forward and -1 in reverse by turns, through the
// window's own handlers.
void BM_ListAndRenumber2000(benchmark::State &state)
{
    QTemporaryDir dir;
    for (int i = 1; i <= kPages; ++i) {
        QFile f(dir.filePath(QStringLiteral("%1.png").arg(i, 4, 10, QLatin1Char('0'))));
        f.open(QIODevice::WriteOnly);
        f.write("page");
    }
    Prompts::setTestMode(true);
    SetDelayMsPerCount(0);
    auto *w = Forms::get<frmPNG_ReNamer>(QStringLiteral("frmPNG_ReNamer"));
    bool up = true;
    for (auto _ : state) {
        w->ucCounter->setValue(up ? 1 : -1);
        w->opt_UpDown[up ? 0 : 1]->setChecked(true);
        CommonDialog::queueFolder(dir.path());
        w->cmdb_Path_Click();
        w->cmdb_Start_Click();
        if (w->lblCheck_count->text() != QString::number(kPages) || !Prompts::shown().isEmpty())
            state.SkipWithError("the run did not complete");
        up = !up;
    }
}
BENCHMARK(BM_ListAndRenumber2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [] {
        registerSharedForms();
        registerImagerForms();
    });
}
