// Stands in for an outside tool (usbhostfs_pc, nethostfs, ciso, cisoplus, udisksctl ...).
// Tests copy this program under the tool's name. Each run appends one record to the file named
// by QUORVANE_TOOL_LOG:
//   line mode (default):  "@@ <name> <pid>\n" "cwd=<folder>\n" "arg=<argument>\n"... "@@ end\n"
//   NUL mode (QUORVANE_TOOL_NUL=1): the same fields, each ended by a NUL instead of a line end.
// When terminated by SIGTERM it appends "@@ term <pid>\n".
// Other settings, all optional:
//   QUORVANE_TOOL_WRITE_ARG=N   write a file at the path in argument N (1-based; -1 the last)
//   QUORVANE_TOOL_WRITE=path    write a file at this path
//   QUORVANE_TOOL_WRITE_BYTES=n size of the written file (default 16)
//   QUORVANE_TOOL_STAY_MS=n     stay alive n ms (default 0; -1 until SIGTERM)
//   QUORVANE_TOOL_ECHO=text     print this line on standard output
//   QUORVANE_TOOL_ECHO_ERR=text print this line on standard error (after the ECHO line)
//   QUORVANE_TOOL_IGNORE_TERM=1 ignore SIGTERM (only SIGKILL or the time limit ends it)
//   QUORVANE_TOOL_EXIT=n        exit code (default 0)
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

const char *env(const char *name)
{
    const char *v = std::getenv(name);
    return (v && *v) ? v : nullptr;
}

void appendLog(const std::string &text)
{
    const char *log = env("QUORVANE_TOOL_LOG");
    if (!log)
        return;
    const int fd = ::open(log, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0)
        return;
    // One write per record keeps records of parallel runs whole.
    ssize_t ignored = ::write(fd, text.data(), text.size());
    (void)ignored;
    ::close(fd);
}

void writeFile(const char *path)
{
    long bytes = 16;
    if (const char *b = env("QUORVANE_TOOL_WRITE_BYTES"))
        bytes = std::strtol(b, nullptr, 10);
    if (FILE *f = std::fopen(path, "wb")) {
        for (long i = 0; i < bytes; ++i)
            std::fputc('Q', f);
        std::fclose(f);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // SIGTERM is taken synchronously below; block it so it waits for us.
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigprocmask(SIG_BLOCK, &term, nullptr);

    const bool nul = env("QUORVANE_TOOL_NUL") != nullptr;
    const char end = nul ? '\0' : '\n';
    const char *name = std::strrchr(argv[0], '/');
    name = name ? name + 1 : argv[0];
    char cwd[4096] = {};
    if (!::getcwd(cwd, sizeof cwd))
        cwd[0] = '\0';

    std::string rec = "@@ " + std::string(name) + " " + std::to_string(::getpid()) + end;
    rec += "cwd=" + std::string(cwd) + end;
    for (int i = 1; i < argc; ++i)
        rec += "arg=" + std::string(argv[i]) + end;
    rec += std::string("@@ end") + end;
    appendLog(rec);

    if (const char *w = env("QUORVANE_TOOL_WRITE"))
        writeFile(w);
    if (const char *n = env("QUORVANE_TOOL_WRITE_ARG")) {
        const int k = std::atoi(n);
        const int idx = k < 0 ? argc + k : k;
        if (idx >= 1 && idx < argc)
            writeFile(argv[idx]);
    }
    if (const char *e = env("QUORVANE_TOOL_ECHO")) {
        std::printf("%s\n", e);
        std::fflush(stdout);
    }
    if (const char *e = env("QUORVANE_TOOL_ECHO_ERR")) {
        std::fprintf(stderr, "%s\n", e);
        std::fflush(stderr);
    }

    long stay = 0;
    if (const char *s = env("QUORVANE_TOOL_STAY_MS"))
        stay = std::strtol(s, nullptr, 10);
    bool terminated = false;
    if (env("QUORVANE_TOOL_IGNORE_TERM")) {
        std::signal(SIGTERM, SIG_IGN);
        sigprocmask(SIG_UNBLOCK, &term, nullptr);
        if (stay < 0) {
            for (;;)
                ::pause();
        }
        struct timespec left{stay / 1000, (stay % 1000) * 1000000L};
        while (::nanosleep(&left, &left) != 0) {
        }
    } else if (stay < 0) {
        int sig = 0;
        terminated = sigwait(&term, &sig) == 0;
    } else {
        struct timespec ts{stay / 1000, (stay % 1000) * 1000000L};
        terminated = sigtimedwait(&term, nullptr, &ts) == SIGTERM;
    }
    if (terminated) {
        appendLog("@@ term " + std::to_string(::getpid()) + "\n");
        return 143;
    }
    int code = 0;
    if (const char *c = env("QUORVANE_TOOL_EXIT"))
        code = std::atoi(c);
    return code;
}
