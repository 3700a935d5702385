// The Checker's costs: a repaint of its progress bar (a 10 ms timer drives the searching bar)
// and making and loading its window.
#include "BenchTools.h"
#include "XP_ProgressBar.h"
#include "frmMain.h"

#include <benchmark/benchmark.h>

static void BM_SearchingBarStep(benchmark::State &state)
{
    Checker::XP_ProgressBar bar;
    bar.resize(212, 17);
    bar.setHdc(0);
    bar.setColor(2871848);
    bar.setScrolling(int(state.range(0)));
    int position = 0;
    for (auto _ : state) {
        position = (position + 1) % 101;
        bar.setValue(position);
    }
}
BENCHMARK(BM_SearchingBarStep)->Arg(2)->Arg(4)->Arg(9);

static void BM_CheckerWindowLoad(benchmark::State &state)
{
    for (auto _ : state) {
        Checker::frmMain window;
        window.Form_Load();
        benchmark::DoNotOptimize(window.rowCount());
    }
}
BENCHMARK(BM_CheckerWindowLoad)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
