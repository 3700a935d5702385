// The explorer: listing a pane of 2,000 entries with icons (under 100 ms), copying against
// `cp` plus `sync` of the same data in interleaved rounds (one 1 GiB file; a folder of 2,000
// small files; at least 0.9 of cp's throughput; QUORVANE_BENCH_ROUNDS rounds, 9 by default), and
// the processor time of an idle, open explorer (under 0.5% of a core; the title marquee's timer
// only runs while something plays).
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
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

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

// The machine's load: the run queue over the last minute, and the processors.
QString machineLoad()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    const QByteArray avg = f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0) : QByteArray("?");
    return QStringLiteral("load %1 on %2 processors").arg(QString::fromLatin1(avg)).arg(QThread::idealThreadCount());
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0.0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

int rounds()
{
    const int n = qEnvironmentVariableIntValue("QUORVANE_BENCH_ROUNDS");
    return n > 0 ? n : 9;
}

// cp + sync and the program, in turn, `rounds()` times; which goes first alternates. Before each
// run the target is removed and the disk synced (not timed). Each round gives the ratio of the
// program's throughput to cp's (cp's time over the program's); the counters hold the medians and
// the spread (lowest and highest ratio), and a line on standard error says the same with the
// machine's load before and after.
template <class Cp, class Program>
void interleaved(benchmark::State &state, const char *what, const QString &target, qint64 bytes, Cp cp,
                 Program program)
{
    for (auto _ : state) {
        const QString loadBefore = machineLoad();
        std::vector<double> cpMs, programMs, ratios;
        for (int round = 0; round < rounds(); ++round) {
            double times[2] = {0, 0}; // cp, program
            for (int turn = 0; turn < 2; ++turn) {
                const bool programTurn = (turn == 0) == (round % 2 == 1);
                clean(target);
                QElapsedTimer t;
                t.start();
                if (programTurn) {
                    if (!program())
                        state.SkipWithError("copy failed");
                } else {
                    cp();
                }
                times[programTurn ? 1 : 0] = double(t.nsecsElapsed()) / 1e6;
            }
            cpMs.push_back(times[0]);
            programMs.push_back(times[1]);
            ratios.push_back(times[0] / times[1]);
        }
        clean(target);
        const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
        state.counters["cp_ms"] = median(cpMs);
        state.counters["program_ms"] = median(programMs);
        state.counters["ratio"] = median(ratios);
        state.counters["ratio_low"] = *low;
        state.counters["ratio_high"] = *high;
        std::fprintf(stderr,
                     "%s, %d interleaved rounds: cp + sync %.0f ms (%.0f-%.0f), program %.0f ms (%.0f-%.0f); "
                     "throughput ratio %.2f (%.2f-%.2f); %s before, %s after\n",
                     what, rounds(), median(cpMs), *std::min_element(cpMs.begin(), cpMs.end()),
                     *std::max_element(cpMs.begin(), cpMs.end()), median(programMs),
                     *std::min_element(programMs.begin(), programMs.end()),
                     *std::max_element(programMs.begin(), programMs.end()), median(ratios), *low, *high,
                     qPrintable(loadBefore), qPrintable(machineLoad()));
    }
    state.SetBytesProcessed(state.iterations() * rounds() * bytes);
}

void BM_CopyBigFile_vs_cp(benchmark::State &state)
{
    const QString target = makeFolder(QStringLiteral("dst")) + QStringLiteral("/big.iso");
    bigFile();
    interleaved(
        state, "1 GiB file", target, kBigFile,
        [&] {
            run(QStringLiteral("cp"), {bigFile(), target});
            run(QStringLiteral("sync"), {});
        },
        [&] { return FileTransfer::copyFile(bigFile(), target, [](std::int64_t, std::int64_t) { return true; }).ok(); });
}

void BM_CopySmallFiles_vs_cp(benchmark::State &state)
{
    const QString target = makeFolder(QStringLiteral("dst")) + QStringLiteral("/GAME");
    smallFolder();
    interleaved(
        state, "2,000 files of 16 KiB", target, qint64(kSmallFiles) * kSmallSize,
        [&] {
            run(QStringLiteral("cp"), {QStringLiteral("-r"), smallFolder(), target});
            run(QStringLiteral("sync"), {});
        },
        [&] {
            // As the window runs it: the events are processed after every chunk.
            return FileTransfer::copyFolder(smallFolder(), target, [](std::int64_t, std::int64_t) {
                       QCoreApplication::processEvents();
                       return true;
                   }).ok();
        });
}

// Against cp + sync, interleaved; every copy puts its data on the disk before it ends (the
// program flushes before it names its files).
BENCHMARK(BM_CopyBigFile_vs_cp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_CopySmallFiles_vs_cp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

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
