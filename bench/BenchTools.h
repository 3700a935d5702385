#pragma once

// Helpers shared by the benchmarks.

#include "Forms.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <sys/resource.h>

// Processor time this process has used so far, user and system, in seconds.
inline double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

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

// The body of every benchmark's main(): an offscreen application whose program folder is a
// temporary folder, `setUp` (registering windows, say), then the benchmarks, then every window
// unloaded before the application goes.
template <class App = QApplication>
int runBenchmarks(int argc, char **argv, void (*setUp)() = nullptr)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("QUORVANE_HOME", home.path().toLocal8Bit());
    App app(argc, argv);
    if (setUp)
        setUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Forms::reset();
    return 0;
}
