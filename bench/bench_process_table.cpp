// The process check asks every second which of the five watched tools run. One scan of /proc
// against one run of `pgrep -x` asking the same question.
#include "BenchTools.h"
#include "ProcessTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

const QStringList Watched{QStringLiteral("usbhostfs.exe"), QStringLiteral("usbhostfs_pc.exe"),
                          QStringLiteral("nethostfs.exe"), QStringLiteral("ciso.exe"),
                          QStringLiteral("cisoplus.exe")};
// pgrep compares the kernel's command name, cut at 15 characters.
const char *const PgrepPattern = "(usbhostfs|usbhostfs_pc|nethostfs|ciso|cisoplus)(\\.exe?)?";

void countProcesses(benchmark::State &state)
{
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    int n = 0;
    for (const QString &p : pids) {
        bool number = false;
        p.toLongLong(&number);
        n += number ? 1 : 0;
    }
    state.counters["processes"] = n;
}

void BM_ProcessTable_FiveNames(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ProcessTable::running(Watched));
    countProcesses(state);
}
BENCHMARK(BM_ProcessTable_FiveNames)->Unit(benchmark::kMicrosecond);

// pgrep started the way the program would start a helper (QProcess, output read back).
void BM_Pgrep_QProcess(benchmark::State &state)
{
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral("pgrep"), {QStringLiteral("-x"), QString::fromLatin1(PgrepPattern)});
        p.waitForFinished();
        benchmark::DoNotOptimize(p.readAllStandardOutput());
    }
    countProcesses(state);
}
BENCHMARK(BM_Pgrep_QProcess)->Unit(benchmark::kMicrosecond);

// pgrep at its cheapest: spawned directly, output discarded.
void BM_Pgrep_Spawn(benchmark::State &state)
{
    char *argv[] = {const_cast<char *>("pgrep"), const_cast<char *>("-x"), const_cast<char *>(PgrepPattern), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0); // its warning on long patterns
    for (auto _ : state) {
        pid_t pid = 0;
        if (::posix_spawnp(&pid, "pgrep", &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("pgrep cannot be started");
            break;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
    countProcesses(state);
}
BENCHMARK(BM_Pgrep_Spawn)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
