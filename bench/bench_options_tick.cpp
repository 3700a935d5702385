// The settings window's once-a-second tool check as the window runs it (tmrAuto): all four
// checks and their tray options on, two tools running (walked on the walker's thread as in the
// program, and in place for comparison); and the same tick with every check off, which is what an
// idle program pays each second by default.
#include "BenchTools.h"
#include "Forms.h"
#include "SharedForms.h"
#include "frmOptions.h"
#include "frmOptions_monitor.h"
#include "ProcessStatus.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QCheckBox>
#include <QLabel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace {

// The settings window with the checks on or off; its walks on their own thread (as the program
// runs them) or in place at each tick. With the checks on, returns once ciso shows running.
frmOptions *settingsWindow(bool checksOn, bool threaded = true)
{
    frmOptions *form = frmOptions::instance();
    ProcessStatus &status = OptionsMonitor::of(form)->status();
    status.setThreaded(threaded);
    status.setTimed(true);
    for (QCheckBox *box : {form->chkRunUSB, form->chkRunNET, form->chkRunCiso, form->chkRunCisoPlus,
                           form->chkUSBSystray, form->chkNETSystray, form->chkCisoTray, form->chkCisoPlusTray})
        box->setChecked(checksOn);
    const quint64 taken = threaded ? status.resultsTaken() : ~quint64(0);
    OptionsMonitor::of(form)->tmrAuto_Timer();
    QElapsedTimer waited;
    waited.start();
    while (checksOn && (status.resultsTaken() == taken || form->lblCiso_ON->text() != QLatin1String("ON"))
           && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    return form;
}

// The walker thread's processor time since `from` walks, per tick.
double walkerUsPerTick(ProcessStatus &status, std::size_t from, double ticks)
{
    const std::vector<ProcessWalker::Sample> samples = status.walker().samples();
    double ns = 0;
    for (std::size_t i = from; i < samples.size(); ++i)
        ns += double(samples[i].cpuNs);
    return ns / std::max(1.0, ticks) / 1e3;
}

// Walked in place: the walk and the flags, one after the other, as fast as they go.
void BM_OptionsTick_AllChecksOn_InPlace(benchmark::State &state)
{
    RunningTools tools;
    frmOptions *form = settingsWindow(true, false);
    OptionsMonitor *monitor = OptionsMonitor::of(form);
    for (auto _ : state)
        monitor->tmrAuto_Timer();
    if (form->lblCiso_ON->text() != QLatin1String("ON"))
        state.SkipWithError("ciso was not seen running");
}
BENCHMARK(BM_OptionsTick_AllChecksOn_InPlace)->Unit(benchmark::kMicrosecond);

// The window thread's part alone, the walks being on their own thread.
void BM_OptionsTick_AllChecksOn(benchmark::State &state)
{
    RunningTools tools;
    frmOptions *form = settingsWindow(true);
    OptionsMonitor *monitor = OptionsMonitor::of(form);
    for (auto _ : state)
        monitor->tmrAuto_Timer();
    if (form->lblCiso_ON->text() != QLatin1String("ON"))
        state.SkipWithError("ciso was not seen running");
}
BENCHMARK(BM_OptionsTick_AllChecksOn)->Unit(benchmark::kMicrosecond);

// The same tick as the program runs it: once a second, so every tick finds the caches cold and
// the machine's processes moved on; the main thread's processor time of each tick, and the walker
// thread's per tick beside it (walker_us).
void BM_OptionsTick_AllChecksOn_OncePerSecond(benchmark::State &state)
{
    RunningTools tools;
    frmOptions *form = settingsWindow(true);
    OptionsMonitor *monitor = OptionsMonitor::of(form);
    ProcessStatus &status = monitor->status();
    const std::size_t walksFrom = status.walker().samples().size();
    double ticks = 0;
    for (auto _ : state) {
        QEventLoop pause; // a second of waiting for events, as the program idles between ticks
        QTimer::singleShot(1000, &pause, &QEventLoop::quit);
        pause.exec();
        timespec a{}, b{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
        monitor->tmrAuto_Timer();
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
        state.SetIterationTime(double(b.tv_sec - a.tv_sec) + double(b.tv_nsec - a.tv_nsec) / 1e9);
        ++ticks;
    }
    state.counters["walker_us"] = walkerUsPerTick(status, walksFrom, ticks);
    if (form->lblCiso_ON->text() != QLatin1String("ON"))
        state.SkipWithError("ciso was not seen running");
}
BENCHMARK(BM_OptionsTick_AllChecksOn_OncePerSecond)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(30)
    ->ComputeStatistics("median", [](const std::vector<double> &v) {
        std::vector<double> s = v;
        std::sort(s.begin(), s.end());
        return s[s.size() / 2];
    });

void BM_OptionsTick_AllChecksOff(benchmark::State &state)
{
    OptionsMonitor *monitor = OptionsMonitor::of(settingsWindow(false));
    for (auto _ : state)
        monitor->tmrAuto_Timer();
}
BENCHMARK(BM_OptionsTick_AllChecksOff)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [] { registerSharedForms(); });
}
