// Reads the processor time of running programs at one moment, for the idle and tick figures of
// bench/startup_shell.sh:
//
//   startup_cpu PID...
//
// prints "forks N" (processes and threads the machine made since it booted, from /proc/stat: a
// count that never goes round) and then per program "PID ALL-NS MAIN-NS": the time of all its
// threads, those that ended included (the process's CPU clock, which any process may read), and
// of its main thread (schedstat), in nanoseconds. A program that has gone prints "PID - -".
#include "ProcFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {

long long forks()
{
    FILE *f = std::fopen("/proc/stat", "r");
    if (!f)
        return -1;
    char line[512];
    long long n = -1;
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "processes ", 10) == 0) {
            n = std::atoll(line + 10);
            break;
        }
    }
    std::fclose(f);
    return n;
}

long long mainThreadNs(pid_t pid)
{
    char path[64], buf[128];
    std::snprintf(path, sizeof path, "/proc/%d/task/%d/schedstat", int(pid), int(pid));
    if (readProcFile(path, buf, sizeof buf) <= 0)
        return -1;
    return std::atoll(buf); // the first field: time on the processor
}

long long processNs(pid_t pid)
{
    clockid_t clock;
    timespec t{};
    if (::clock_getcpuclockid(pid, &clock) != 0 || ::clock_gettime(clock, &t) != 0)
        return -1;
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PID...\n", argv[0]);
        return 2;
    }
    std::printf("forks %lld\n", forks());
    for (int i = 1; i < argc; ++i) {
        const pid_t pid = pid_t(std::atoi(argv[i]));
        const long long all = processNs(pid);
        const long long main = mainThreadNs(pid);
        if (all < 0 || main < 0)
            std::printf("%d - -\n", int(pid));
        else
            std::printf("%d %lld %lld\n", int(pid), all, main);
    }
    return 0;
}
