// The settings window's once-a-second tool check as the window runs it (tmrAuto): all four
// checks and their tray options on, two tools running; and the same tick with every check off,
// which is what an idle program pays each second by default.
#include "Forms.h"
#include "SharedForms.h"
#include "frmOptions.h"
#include "frmOptions_monitor.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Copies of `sleep` under the tools' names, running for the benchmark's life.
class RunningTools
{
public:
    RunningTools()
    {
        const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
        for (const char *name : {"usbhostfs_pc", "ciso"}) {
            const QString path = m_dir.filePath(QLatin1String(name));
            QFile::copy(sleep, path);
            QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
            auto p = std::make_unique<QProcess>();
            p->start(path, {QStringLiteral("600")});
            p->waitForStarted();
            m_processes.push_back(std::move(p));
        }
    }
    ~RunningTools()
    {
        for (auto &p : m_processes) {
            p->kill();
            p->waitForFinished();
        }
    }

private:
    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("QUORVANE_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    registerSharedForms();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Forms::unloadAll();
    return 0;
}
