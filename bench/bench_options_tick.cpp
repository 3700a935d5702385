// The settings window's once-a-second tool check as the window runs it (tmrAuto): all four
// checks and their tray options on, two tools running; and the same tick with every check off,
// which is what an idle program pays each second by default.
#include "BenchTools.h"
#include "Forms.h"
#include "SharedForms.h"
#include "frmOptions.h"
#include "frmOptions_monitor.h"

#include <QApplication>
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

frmOptions *settingsWindow(bool checksOn)
{
    frmOptions *form = frmOptions::instance();
    for (QCheckBox *box : {form->chkRunUSB, form->chkRunNET, form->chkRunCiso, form->chkRunCisoPlus,
                           form->chkUSBSystray, form->chkNETSystray, form->chkCisoTray, form->chkCisoPlusTray})
        box->setChecked(checksOn);
    return form;
}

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
// the machine's processes moved on; the main thread's processor time of each tick.
void BM_OptionsTick_AllChecksOn_OncePerSecond(benchmark::State &state)
{
    RunningTools tools;
    frmOptions *form = settingsWindow(true);
    OptionsMonitor *monitor = OptionsMonitor::of(form);
    monitor->tmrAuto_Timer();
    for (auto _ : state) {
        QEventLoop pause; // a second of waiting for events, as the program idles between ticks
        QTimer::singleShot(1000, &pause, &QEventLoop::quit);
        pause.exec();
        timespec a{}, b{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
        monitor->tmrAuto_Timer();
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
        state.SetIterationTime(double(b.tv_sec - a.tv_sec) + double(b.tv_nsec - a.tv_nsec) / 1e9);
    }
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
