// The explorer: listing a pane of 2,000 entries with icons (under 100 ms), copying against
// `cp` plus `sync` of the same data side by side (one 1 GiB file; a folder of 2,000 small files;
// at least 0.9 of cp's throughput), and the processor time of an idle, open explorer (under 0.5%
// of a core; the title marquee's timer only runs while something plays).
#include "BenchTools.h"
#include "CsoForms.h"
#include "ExplorerForms.h"
#include "FileTransfer.h"
#include "Forms.h"
#include "SettingsStore.h"
#include "SharedForms.h"
#include "ShellForms.h"
#include "frmGameApp.h"
#include "frmGameAppMnu.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

namespace {

constexpr int kEntries = 2000;
constexpr qint64 kBigFile = qint64(1) << 30;
constexpr int kSmallFiles = 2000;
constexpr int kSmallSize = 16 * 1024;

// Work folders on the disk the program runs from (not a memory file system).
const QString &workRoot()
{
    static QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench-explorer-XXXXXX"));
    static const QString path = dir.path();
    return path;
}

QString makeFolder(const QString &name)
{
    const QString path = workRoot() + QLatin1Char('/') + name;
    QDir().mkpath(path);
    return path;
}

// 2,000 entries: 400 folders and 1,600 files of eight kinds.
const QString &paneFolder()
{
    static const QString path = [] {
        const QString p = makeFolder(QStringLiteral("pane"));
        static const char *const exts[] = {".iso", ".cso", ".png", ".mp3", ".txt", ".avi", ".pbp", ".jpg"};
        for (int i = 0; i < kEntries; ++i) {
            if (i % 5 == 0) {
                QDir().mkpath(p + QStringLiteral("/Folder %1").arg(i, 4, 10, QLatin1Char('0')));
                continue;
            }
            QFile f(p + QStringLiteral("/Game %1%2").arg(i, 4, 10, QLatin1Char('0')).arg(QLatin1String(exts[i % 8])));
            f.open(QIODevice::WriteOnly);
            f.write("x");
        }
        return p;
    }();
    return path;
}

const QString &bigFile()
{
    static const QString path = [] {
        const QString p = makeFolder(QStringLiteral("src")) + QStringLiteral("/big.iso");
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        QByteArray chunk(1 << 20, '\0');
        for (int i = 0; i < chunk.size(); ++i)
            chunk[i] = char(i * 31 + 7);
        for (qint64 done = 0; done < kBigFile; done += chunk.size())
            f.write(chunk);
        return p;
    }();
    return path;
}

const QString &smallFolder()
{
    static const QString path = [] {
        const QString p = makeFolder(QStringLiteral("src/GAME"));
        const QByteArray data(kSmallSize, 'd');
        for (int i = 0; i < kSmallFiles; ++i) {
            QFile f(p + QStringLiteral("/file%1.bin").arg(i));
            f.open(QIODevice::WriteOnly);
            f.write(data);
        }
        return p;
    }();
    return path;
}

void run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(-1);
}

void clean(const QString &path)
{
    QFileInfo(path).isDir() ? (void)QDir(path).removeRecursively() : (void)QFile::remove(path);
    run(QStringLiteral("sync"), {});
}

void BM_ListPane(benchmark::State &state)
{
    const QString folder = paneFolder() + QLatin1Char('/');
    frmGameApp *w = frmGameApp::get();
    w->show();
    for (auto _ : state) {
        w->getGAMEfolders(folder);
        if (w->ListView1->topLevelItemCount() != kEntries)
            state.SkipWithError("wrong count");
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ListPane)->Unit(benchmark::kMillisecond);

// One copy per iteration, the target removed and the disk synced between them (not timed).
template <class Copy>
void copyBench(benchmark::State &state, const QString &target, qint64 bytes, Copy copy)
{
    for (auto _ : state) {
        state.PauseTiming();
        clean(target);
        state.ResumeTiming();
        copy();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    clean(target);
}

void BM_CopyBigFile_cp(benchmark::State &state)
{
    const QString target = makeFolder(QStringLiteral("dst")) + QStringLiteral("/big.iso");
    copyBench(state, target, kBigFile, [&] {
        run(QStringLiteral("cp"), {bigFile(), target});
        run(QStringLiteral("sync"), {});
    });
}

void BM_CopyBigFile_Quorvane(benchmark::State &state)
{
    const QString target = makeFolder(QStringLiteral("dst")) + QStringLiteral("/big.iso");
    copyBench(state, target, kBigFile, [&] {
        if (!FileTransfer::copyFile(bigFile(), target, [](std::int64_t, std::int64_t) { return true; }).ok())
            state.SkipWithError("copy failed");
    });
}

void BM_CopySmallFiles_cp(benchmark::State &state)
{
    const QString target = makeFolder(QStringLiteral("dst")) + QStringLiteral("/GAME");
    copyBench(state, target, qint64(kSmallFiles) * kSmallSize, [&] {
        run(QStringLiteral("cp"), {QStringLiteral("-r"), smallFolder(), target});
        run(QStringLiteral("sync"), {});
    });
}

void BM_CopySmallFiles_Quorvane(benchmark::State &state)
{
    const QString target = makeFolder(QStringLiteral("dst")) + QStringLiteral("/GAME");
    copyBench(state, target, qint64(kSmallFiles) * kSmallSize, [&] {
        // As the window runs it: the events are processed after every chunk.
        if (!FileTransfer::copyFolder(smallFolder(), target, [](std::int64_t, std::int64_t) {
                 QCoreApplication::processEvents();
                 return true;
             }).ok())
            state.SkipWithError("copy failed");
    });
}

// Side by side: cp first, then the program, for each kind of data.
BENCHMARK(BM_CopyBigFile_cp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CopyBigFile_Quorvane)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CopySmallFiles_cp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CopySmallFiles_Quorvane)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The explorer open and idle (its space check ticking every second) for 20 s.
void BM_IdleExplorer(benchmark::State &state)
{
    frmGameApp *w = frmGameApp::get();
    w->getGAMEfolders(paneFolder() + QLatin1Char('/'));
    w->show();
    frmGameAppMnu *m = frmGameAppMnu::get();
    for (auto _ : state) {
        const double before = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        QEventLoop idle;
        QTimer::singleShot(20000, &idle, &QEventLoop::quit);
        idle.exec();
        state.counters["cpu_share_percent"] = (cpuSeconds() - before) / (wall.elapsed() / 1000.0) * 100.0;
        state.counters["marquee_running"] = m->Timer1->isActive() ? 1 : 0;
    }
}
BENCHMARK(BM_IdleExplorer)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [] {
        registerSharedForms();
        registerShellForms();
        registerCsoForms();
        registerExplorerForms();
        WriteOpt(QStringLiteral("Settings"), QStringLiteral("Xpsp"), workRoot());
        WriteOpt(QStringLiteral("Settings"), QStringLiteral("Browse Dir"), workRoot());
        WriteOpt(QStringLiteral("Settings"), QStringLiteral("Check FreeSpace"), QStringLiteral("1"));
    });
}
