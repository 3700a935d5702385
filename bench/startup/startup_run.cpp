// Starts two programs in turn and compares them: time from process start to the first paint of
// the main window (as the programs report it through QUORVANE_STARTUP_PROBE, StartupReport.h),
// and resident memory once started. Runs are interleaved (A B, B A, A B ...) so that the
// machine's load falls on both alike; medians are printed with the ratio of the second program to
// the first.
//
//   startup_run [--runs N] [--timeout-ms T] [--settle-ms S] [--memory] FIRST SECOND
//
// A program that has not reported within the time limit (a modal box during start-up, say) is
// killed and the run fails. This program adopts orphans (a child subreaper): whatever a program
// leaves running after it ended is reported and ended, and the run fails.
#include "ProcFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

long long nowMicros()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

struct Options
{
    int runs = 20;
    int timeoutMs = 20000;
    int settleMs = 1500;
    bool memory = false;
    std::string programs[2];
};

struct Started
{
    pid_t pid = -1;
    int errFd = -1;
    long long t0 = 0;
};

Started start(const std::string &program, const char *probe)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        std::perror("pipe");
        std::exit(2);
    }
    Started s;
    s.t0 = nowMicros();
    s.pid = ::fork();
    if (s.pid == 0) {
        ::setpgid(0, 0);
        ::dup2(fds[1], STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::setenv("QUORVANE_STARTUP_PROBE", probe, 1);
        ::execl(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
        std::_Exit(127);
    }
    ::setpgid(s.pid, s.pid);
    ::close(fds[1]);
    s.errFd = fds[0];
    return s;
}

// The time the program reported, or nothing when it did not within the limit.
std::optional<long long> awaitReport(const Started &s, int timeoutMs)
{
    std::string text;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return std::nullopt;
        pollfd p{s.errFd, POLLIN, 0};
        if (::poll(&p, 1, int(left)) <= 0)
            continue;
        char buf[4096];
        const ssize_t n = ::read(s.errFd, buf, sizeof buf);
        if (n <= 0)
            return std::nullopt; // ended without a report
        text.append(buf, std::size_t(n));
        // The main program and the empty window report as "quorvane-started", the Checker as
        // "checker-started".
        for (const std::string tag : {"quorvane-started ", "checker-started "}) {
            const auto at = text.find(tag);
            if (at != std::string::npos && text.find('\n', at) != std::string::npos)
                return std::atoll(text.c_str() + at + tag.size());
        }
    }
}

// Waits for the program to end; ends it (TERM, then KILL) when `end` or after the limit.
bool finish(const Started &s, bool end, int timeoutMs)
{
    if (end)
        ::kill(-s.pid, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    bool killed = false;
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(s.pid, &status, WNOHANG);
        if (r == s.pid)
            break;
        if (Clock::now() > deadline && !killed) {
            ::kill(-s.pid, SIGKILL);
            killed = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::close(s.errFd);
    return !killed;
}

// Children of ours other than the programs started: what an ended program left behind.
std::vector<std::pair<pid_t, std::string>> strays()
{
    std::vector<std::pair<pid_t, std::string>> out;
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    DIR *proc = ::opendir("/proc");
    const pid_t self = ::getpid();
    while (const dirent *d = proc ? ::readdir(proc) : nullptr) {
        const pid_t pid = std::atoi(d->d_name);
        if (pid <= 0)
            continue;
        char path[64], buf[1024];
        std::snprintf(path, sizeof path, "/proc/%d/stat", pid);
        if (readProcFile(path, buf, sizeof buf) <= 0)
            continue;
        const char *close = std::strrchr(buf, ')');
        int ppid = 0;
        char state = 0;
        if (!close || std::sscanf(close + 2, "%c %d", &state, &ppid) != 2 || ppid != self)
            continue;
        std::snprintf(path, sizeof path, "/proc/%d/cmdline", pid);
        std::string cmd;
        const ssize_t m = readProcFile(path, buf, sizeof buf);
        for (ssize_t i = 0; i < m; ++i)
            cmd += buf[i] ? buf[i] : ' ';
        out.emplace_back(pid, cmd);
    }
    if (proc)
        ::closedir(proc);
    return out;
}

bool checkStrays(const std::string &program)
{
    // An orphan reaches us once its parent has gone; give it a moment.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto left = strays();
    for (const auto &[pid, cmd] : left) {
        std::fprintf(stderr, "%s left a process running: %d %s\n", program.c_str(), pid, cmd.c_str());
        ::kill(pid, SIGKILL);
    }
    return left.empty();
}

long residentKiB(pid_t pid)
{
    char path[64], buf[4096];
    std::snprintf(path, sizeof path, "/proc/%d/status", pid);
    if (readProcFile(path, buf, sizeof buf) <= 0)
        return -1;
    const char *rss = std::strstr(buf, "VmRSS:");
    return rss ? std::atol(rss + 6) : -1;
}

// One run: the start-up time in ms, or the resident memory in MiB.
std::optional<double> runOnce(const Options &o, const std::string &program)
{
    const Started s = start(program, o.memory ? "1" : "quit");
    const auto reported = awaitReport(s, o.timeoutMs);
    if (!reported) {
        std::fprintf(stderr, "%s: no start-up report within %d ms (a modal box at start-up?)\n", program.c_str(),
                     o.timeoutMs);
        finish(s, true, 2000);
        return std::nullopt;
    }
    double value = double(*reported - s.t0) / 1000.0;
    if (o.memory) {
        std::this_thread::sleep_for(std::chrono::milliseconds(o.settleMs));
        value = double(residentKiB(s.pid)) / 1024.0;
    }
    if (!finish(s, o.memory, o.timeoutMs)) {
        std::fprintf(stderr, "%s did not end within %d ms\n", program.c_str(), o.timeoutMs);
        return std::nullopt;
    }
    if (!o.memory && !checkStrays(program))
        return std::nullopt;
    return value;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    Options o;
    int given = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            o.runs = std::atoi(argv[++i]);
        else if (a == "--timeout-ms" && i + 1 < argc)
            o.timeoutMs = std::atoi(argv[++i]);
        else if (a == "--settle-ms" && i + 1 < argc)
            o.settleMs = std::atoi(argv[++i]);
        else if (a == "--memory")
            o.memory = true;
        else if (given < 2)
            o.programs[given++] = a;
        else
            given = 3;
    }
    if (given != 2 || o.runs < 1) {
        std::fprintf(stderr, "usage: %s [--runs N] [--timeout-ms T] [--settle-ms S] [--memory] FIRST SECOND\n",
                     argv[0]);
        return 2;
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);

    // One run of each first, not counted: file caches, fonts, the session bus's first answers.
    for (const auto &p : o.programs)
        if (!runOnce(o, p))
            return 1;
    std::vector<double> results[2];
    for (int r = 0; r < o.runs; ++r) {
        for (int k = 0; k < 2; ++k) {
            const int which = (r % 2) ? 1 - k : k;
            const auto v = runOnce(o, o.programs[which]);
            if (!v)
                return 1;
            results[which].push_back(*v);
        }
    }
    const char *unit = o.memory ? "MiB resident" : "ms to first paint";
    for (int k = 0; k < 2; ++k) {
        const auto [lo, hi] = std::minmax_element(results[k].begin(), results[k].end());
        std::printf("%-40s %s: median %.1f (min %.1f, max %.1f, %d runs)\n", o.programs[k].c_str(), unit,
                    median(results[k]), *lo, *hi, o.runs);
    }
    std::printf("ratio %s: %.2f\n", o.memory ? "resident memory" : "start-up", median(results[1]) / median(results[0]));
    return 0;
}
