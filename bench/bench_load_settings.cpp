// The settings loader at start-up with a full Opt.ini (every key of the settings window and of
// the other windows set), the settings window already created, and none of the other windows
// (their Loads are theirs to measure). Target: well under 20 ms.
#include "BenchTools.h"
#include "Forms.h"
#include "LoadSettings.h"
#include "SharedForms.h"
#include "frmOptions.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_LoadSettingsFullOptIni(benchmark::State &state)
{
    QTemporaryDir home;
    qputenv("QUORVANE_HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    QFile::copy(QStringLiteral(QUORVANE_FIXTURES "/Opt-full.ini"), home.filePath(QStringLiteral("Opt.ini")));
    Forms::reset();
    registerSharedForms();
    frmOptions::instance();
    for (auto _ : state)
        LoadSettings();
    Forms::reset();
}
BENCHMARK(BM_LoadSettingsFullOptIni)->Unit(benchmark::kMillisecond);

// The settings window itself: created and loaded (its controls, skin and shape).
void BM_CreateSettingsWindow(benchmark::State &state)
{
    Forms::reset();
    registerSharedForms();
    for (auto _ : state) {
        benchmark::DoNotOptimize(frmOptions::instance());
        state.PauseTiming();
        Forms::unloadAll();
        state.ResumeTiming();
    }
    Forms::reset();
}
BENCHMARK(BM_CreateSettingsWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
