// The start-up loader reads about a hundred keys of Opt.ini, one file access each. And a Windows-
// 1252 Opt.ini of 108 lines with two UTF-16 lines appended: read whole (what the start-up's read
// of every setting does), and a save of a value it cannot hold (the file goes over to UTF-8); and
// the same file without them, read whole.
#include "BenchTools.h"
#include "IniDocument.h"
#include "ProfileIni.h"

#include <QCoreApplication>
#include <QStringEncoder>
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

// 108 lines of settings in Windows-1252 (accented values among them), and two UTF-16 lines.
QByteArray mixedOptIni(bool appended = true)
{
    QString text = QStringLiteral("[Settings]\r\n");
    for (int i = 0; i < 100; ++i)
        text += QStringLiteral("Setting Key %1=C:\\Jeux\\Caf%2 PSP\\value %1\r\n").arg(i).arg(QChar(0xE9));
    text += QStringLiteral("[ADS]\r\n");
    for (int i = 0; i < 6; ++i)
        text += QStringLiteral("Ad %1=5\r\n").arg(i);
    QStringEncoder utf16(QStringConverter::Utf16LE);
    if (!appended)
        return IniDocument::encodeCp1252(text);
    return IniDocument::encodeCp1252(text)
        + QByteArray(utf16(QStringLiteral("ICO Path=C:\\Ic%1nes\\jeu.ico\r\nNET_IcoPath=C:\\Ic%1nes\\r%2seau.ico\r\n")
                               .arg(QChar(0xF4))
                               .arg(QChar(0xE9))));
}

// Read whole: the file without the UTF-16 lines (0), and with them (1).
void BM_ReadWhole(benchmark::State &state)
{
    const QByteArray bytes = mixedOptIni(state.range(0) != 0);
    for (auto _ : state) {
        const IniDocument doc = IniDocument::fromBytes(bytes);
        benchmark::DoNotOptimize(doc.entries());
    }
}
BENCHMARK(BM_ReadWhole)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_SaveMixedAsUtf8(benchmark::State &state)
{
    const QByteArray bytes = mixedOptIni();
    const QString outside = QStringLiteral("/home/me/") + QString::fromUtf8("\xC5\x81\xC3\xB3\x64\xC5\xBA") + QStringLiteral("/ISO");
    for (auto _ : state) {
        IniDocument doc = IniDocument::fromBytes(bytes);
        doc.setValue(QStringLiteral("Settings"), QStringLiteral("Setting Key 50"), outside);
        benchmark::DoNotOptimize(doc.toBytes());
    }
}
BENCHMARK(BM_SaveMixedAsUtf8)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
