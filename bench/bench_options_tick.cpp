// The settings window's once-a-second tool check as the window runs it (tmrAuto): all four
// checks and their tray options on, two tools running; and the same tick with every check off,
// which is what an idle program pays each second by default.
#include "BenchTools.h"
#include "Forms.h"
#include "SharedForms.h"
#include "frmOptions.h"
#include "frmOptions_monitor.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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
