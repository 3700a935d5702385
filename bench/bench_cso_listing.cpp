// Listing a folder of 2,000 images for the compressor's queue: the folder read, the size texts
// and the rows with their icons in the list. Must stay under 100 ms.
#include "BenchTools.h"
#include "CsoForms.h"
#include "CsoListing.h"
#include "Forms.h"
#include "frmCiso.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

namespace {

constexpr int kImages = 2000;

// A folder of 2,000 images among as many other files.
const QString &imageFolder()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        for (int i = 0; i < kImages; ++i) {
            for (const char *ext : {".iso", ".txt"}) {
                QFile f(dir.filePath(QStringLiteral("Game %1 (EU)%2").arg(i, 4, 10, QLatin1Char('0')).arg(QLatin1String(ext))));
                f.open(QIODevice::WriteOnly);
                f.write(QByteArray(100 + i, 'x'));
            }
        }
        made = true;
    }
    static const QString path = dir.path();
    return path;
}

void BM_ListImages(benchmark::State &state)
{
    const QString folder = imageFolder();
    for (auto _ : state) {
        const auto files = CsoListImages(folder, true);
        if (files.size() != kImages)
            state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(files);
    }
}
BENCHMARK(BM_ListImages)->Unit(benchmark::kMillisecond);

void BM_CSO_FileInst(benchmark::State &state)
{
    const QString folder = imageFolder();
    frmCiso *w = frmCiso::get();
    w->show();
    for (auto _ : state) {
        w->CSO_FileInst(folder);
        QCoreApplication::processEvents();
        if (w->lstView_CSO->topLevelItemCount() != kImages)
            state.SkipWithError("wrong count");
    }
}
BENCHMARK(BM_CSO_FileInst)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [] { registerCsoForms(); });
}
