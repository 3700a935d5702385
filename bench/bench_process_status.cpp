// The settings window's once-a-second status tick with all four process checks on, two tools
// running and their tray icons shown; beside it the plain process-table scan it replaced.
#include "ProcessStatus.h"
#include "ProcessTable.h"
#include "BenchTools.h"

#include <QApplication>
#include <QLabel>

#include <benchmark/benchmark.h>

namespace {

// The RunningTools, TrayIcons and ProcessStatus objects live for the whole function, so whatever
// they set up holds for every timed tick and only status.tick(s) is measured.
void BM_StatusTick_AllChecksOn(benchmark::State &state)
{
    RunningTools tools;
    TrayIcons tray;
    ProcessStatus status(nullptr, &tray);
    // The hooks return an empty QIcon for any tray instance and a fixed folder path.
    status.setHooks({[](TrayInstance) { return QIcon(); }, [] { return QStringLiteral("/srv/games"); }});
    QLabel labels[kWatchedToolCount];
    QLabel compressor[2];
    for (int i = 0; i < kWatchedToolCount; ++i)
        status.bindFlag(WatchedTool(i), &labels[i]);
    // Ciso and CisoPlus get a second label each, bound after the loop has bound its own; the check
    // after timing reads labels[Ciso], not compressor[0].
    status.bindFlag(WatchedTool::Ciso, &compressor[0]);
    status.bindFlag(WatchedTool::CisoPlus, &compressor[1]);
    ProcessCheckSettings s;
    s.checkUsb = s.checkNet = s.checkCiso = s.checkCisoPlus = true;
    s.usbTray = s.netTray = s.cisoTray = s.cisoPlusTray = true;
    for (auto _ : state)
        status.tick(s);
    // This runs once, after timing: if the Ciso flag label does not read "ON", the run is reported
    // as an error instead of a time.
    if (labels[int(WatchedTool::Ciso)].text() != QLatin1String("ON"))
        state.SkipWithError("ciso was not seen running");
}
BENCHMARK(BM_StatusTick_AllChecksOn)->Unit(benchmark::kMicrosecond);

// The baseline is ProcessTable::running over the five executable names, with no labels, trays or
// settings.
void BM_ProcessTableScan_FiveNames(benchmark::State &state)
{
    RunningTools tools;
    const QStringList names{QStringLiteral("usbhostfs.exe"), QStringLiteral("usbhostfs_pc.exe"),
                            QStringLiteral("nethostfs.exe"), QStringLiteral("ciso.exe"),
                            QStringLiteral("cisoplus.exe")};
    for (auto _ : state)
        benchmark::DoNotOptimize(ProcessTable::running(names));
}
BENCHMARK(BM_ProcessTableScan_FiveNames)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
