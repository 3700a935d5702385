// The start-up loader reads about a hundred keys of Opt.ini, one file access each.
#include "BenchTools.h"
#include "ProfileIni.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QString makeIni(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("Opt.ini"));
    for (int i = 0; i < 94; ++i)
        ProfileIni::write(path, QStringLiteral("Settings"), QStringLiteral("Setting Key %1").arg(i),
                          QStringLiteral("/home/user/psp/some folder/value %1").arg(i));
    for (int i = 0; i < 6; ++i)
        ProfileIni::write(path, QStringLiteral("ADS"), QStringLiteral("Ad %1").arg(i), QStringLiteral("5"));
    return path;
}

void BM_ReadOneKey(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = makeIni(dir);
    for (auto _ : state)
        benchmark::DoNotOptimize(ProfileIni::read(path, QStringLiteral("Settings"), QStringLiteral("Setting Key 50")));
}
BENCHMARK(BM_ReadOneKey);

void BM_LoaderHundredReads(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = makeIni(dir);
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            benchmark::DoNotOptimize(ProfileIni::read(path, QStringLiteral("Settings"),
                                                      QStringLiteral("Setting Key %1").arg(i % 94)));
    }
}
BENCHMARK(BM_LoaderHundredReads)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
