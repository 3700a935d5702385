#pragma once

// Helpers shared by the benchmarks.

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>
#include <vector>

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
