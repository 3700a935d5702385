// Loaded with LD_PRELOAD (by its bare name: FaultTool.h) into a test's child process (or into a test itself, which then sets a
// fault for one step: the calls are counted from when a setting is first seen with its value):
// makes file-system calls fail as a given disk or medium would, or kills the process at a given
// call. Settings, all optional:
//   QV_FAULT_SYMLINK=errno        every symlink fails so (EPERM: a FAT or exFAT memory stick)
//   QV_FAULT_OPEN=suffix          opening a path ending so fails with QV_FAULT_OPEN_ERRNO (EACCES)
//   QV_FAULT_READ=suffix          a path ending so opens, but reading it fails with EIO (a bad
//                                 sector), through read and copy_file_range alike
//   QV_FAULT_CFR=errno            copy_file_range always fails so (EXDEV: other file systems on
//                                 an older kernel; EINVAL, ENOSYS)
//   QV_FAULT_RENAME=n[+][:errno]  the n-th rename (1-based; rename, renameat, renameat2) fails so
//                                 (EIO: a stick pulled out, a medium gone read-only); with "+",
//                                 every rename from the n-th on
//   QV_FAULT_EXCHANGE=errno       renameat2 asked to swap two names fails so (EINVAL: FAT, exFAT,
//                                 a network folder)
//   QV_FAULT_LINK=errno           every link and linkat fails so (EPERM: FAT has no hard links)
//   QV_FAULT_TMPFILE=errno        opening an unnamed file (O_TMPFILE) fails so (EOPNOTSUPP: FAT)
//   QV_FAULT_FCHMOD=errno         every fchmod fails so (EIO: a medium gone bad)
//   QV_FOLDER_AT=call:n:path      on entering the n-th call of `call` (rename: any rename;
//                                 exchange: a swap of two names) from or to `path`, that file
//                                 becomes a folder holding mine.txt, as another program could
//                                 make it at that moment
//   QV_KILL_AT=call:n[:path]      SIGKILL on entering the n-th call (1-based) of `call`: rename
//                                 (rename, renameat, renameat2), symlink, open (creating opens) or
//                                 fsync (a folder copy's first is that of the names it gave);
//                                 with a path, only calls to it count (a rename's new name, the
//                                 path opened or made)
//   QV_READONLY_AT=call:n         on entering the n-th call of `call` (rename: any rename;
//                                 exchange: a swap of two names), the folder of its old name is made
//                                 read-only (chmod a-w), as the user could make it at that moment;
//                                 when the process runs as root, its calling thread gives up the
//                                 rights that pass over modes (CAP_DAC_OVERRIDE, _READ_SEARCH)
//   QV_CUT_AT=call:n:path         the files `path` names are cut to half their size in place, as
//                                 another program could cut them: as the n-th call of `call`
//                                 returns (syncfs, fsync, fdatasync: any such call counts), or on
//                                 entering the n-th rename of such a file (rename: rename,
//                                 renameat and renameat2, a swap of two names included). `path`
//                                 may hold wildcards (glob), as the name of a temporary,
//                                 ".<name>.qvtmp-*", is not known before it is made
//   QV_PAUSE_AT=call:n            as the n-th call of `call` returns (exchange: a swap of two
//                                 names; rename: any rename), writes "paused" on a line of its own to
//                                 the standard output and waits for a line on the standard input:
//                                 the test does what another process would do at that moment
//   QV_TRACE=file                 appends a line for each flush and rename to `file`, in order:
//                                 "fsync PATH", "fdatasync PATH", "syncfs PATH", "rename FROM TO",
//                                 "exchange FROM TO" (renameat2 swapping two names)
// An errno is given by its name (EPERM, EXDEV, ENOSPC, EACCES ...) or number. A path is whole, also
// that of a file opened by its name in a folder open as a descriptor.
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fnmatch.h>
#include <glob.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

const char *env(const char *name)
{
    const char *v = std::getenv(name);
    return (v && *v) ? v : nullptr;
}

int errnoOf(const char *text, int fallback)
{
    if (!text)
        return fallback;
    static const struct
    {
        const char *name;
        int value;
    } names[] = {{"EPERM", EPERM},   {"EACCES", EACCES}, {"EIO", EIO},         {"EXDEV", EXDEV},
                 {"EINVAL", EINVAL}, {"ENOSYS", ENOSYS}, {"EOPNOTSUPP", EOPNOTSUPP}, {"ENOSPC", ENOSPC},
                 {"EROFS", EROFS}};
    for (const auto &n : names)
        if (std::strcmp(text, n.name) == 0)
            return n.value;
    const int v = std::atoi(text);
    return v > 0 ? v : fallback;
}

bool endsWith(const char *path, const char *suffix)
{
    if (!path || !suffix)
        return false;
    const size_t p = std::strlen(path);
    const size_t s = std::strlen(suffix);
    return p >= s && std::strcmp(path + p - s, suffix) == 0;
}

// The calls a setting counted; counting starts again when the setting changes (a test that loads
// this into itself sets it for one step).
struct Count
{
    int calls = 0;
    char setting[512] = {};
};

// A count starts again from none when its setting has changed since it last counted.
void restartOnChange(const char *at, Count *count)
{
    if (std::strncmp(count->setting, at, sizeof count->setting - 1) != 0) {
        std::snprintf(count->setting, sizeof count->setting, "%s", at);
        count->calls = 0;
    }
}

// "call:n[:path]" of a setting: whether this call of `call` (to `path`) is the n-th.
bool isNth(const char *setting, const char *call, const char *path, Count *count)
{
    const char *at = env(setting);
    if (!at)
        return false;
    restartOnChange(at, count);
    const char *colon = std::strchr(at, ':');
    const size_t n = colon ? size_t(colon - at) : std::strlen(at);
    if (std::strlen(call) != n || std::strncmp(at, call, n) != 0)
        return false;
    const char *second = colon ? std::strchr(colon + 1, ':') : nullptr;
    if (second && (!path || std::strcmp(second + 1, path) != 0))
        return false;
    return ++count->calls == (colon ? std::atoi(colon + 1) : 1);
}

// Counts the calls of `call` and kills the process at the chosen one.
void maybeKill(const char *call, const char *path)
{
    static Count counts[4];
    if (isNth("QV_KILL_AT", call, path, &counts[call[0] == 'r' ? 0 : call[0] == 's' ? 1 : call[0] == 'o' ? 2 : 3]))
        ::kill(::getpid(), SIGKILL);
}

// Makes the folder of `from` read-only when QV_READONLY_AT's call comes.
void maybeReadOnly(bool exchange, const char *from)
{
    static Count counts[2];
    const bool now = isNth("QV_READONLY_AT", "rename", nullptr, &counts[0])
        || (exchange && isNth("QV_READONLY_AT", "exchange", nullptr, &counts[1]));
    if (!now || !from)
        return;
    char folder[4096];
    std::snprintf(folder, sizeof folder, "%s", from);
    char *slash = std::strrchr(folder, '/');
    if (!slash)
        return;
    *slash = 0;
    struct stat st {};
    if (::stat(folder, &st) == 0)
        ::chmod(folder, st.st_mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH));
    if (::geteuid() != 0)
        return;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return;
    data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    ::syscall(SYS_capset, &header, data);
}

// Whether this rename is one QV_FAULT_RENAME fails; then errno is set.
bool renameFails()
{
    const char *at = env("QV_FAULT_RENAME");
    if (!at)
        return false;
    static Count count;
    restartOnChange(at, &count);
    char *end = nullptr;
    const long n = std::strtol(at, &end, 10);
    const int calls = ++count.calls;
    if (*end == '+' ? calls < n : calls != n)
        return false;
    const char *colon = std::strchr(at, ':');
    errno = errnoOf(colon ? colon + 1 : nullptr, EIO);
    return true;
}

// Puts a folder in the place of the file QV_FOLDER_AT names when its call comes.
void maybeFolder(bool exchange, const char *from, const char *to)
{
    const char *at = env("QV_FOLDER_AT");
    if (!at)
        return;
    const char *first = std::strchr(at, ':');
    const char *second = first ? std::strchr(first + 1, ':') : nullptr;
    if (!second)
        return;
    const bool wantsExchange = std::strncmp(at, "exchange:", 9) == 0;
    if (wantsExchange && !exchange)
        return;
    const char *path = second + 1;
    if (std::strcmp(from, path) != 0 && std::strcmp(to, path) != 0)
        return;
    static int calls = 0;
    if (++calls != std::atoi(first + 1))
        return;
    ::unlink(path);
    ::mkdir(path, 0755);
    char inner[4096];
    std::snprintf(inner, sizeof inner, "%s/mine.txt", path);
    const int fd = static_cast<int>(::syscall(SYS_openat, AT_FDCWD, inner, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t w = ::write(fd, "mine", 4);
        ::syscall(SYS_close, fd);
    }
}

// Cuts the files that `pattern` (glob) names to half their size, in place (the same files).
void cutFiles(const char *pattern)
{
    glob_t found {};
    if (::glob(pattern, GLOB_NOSORT, nullptr, &found) == 0) {
        for (size_t i = 0; i < found.gl_pathc; ++i) {
            struct stat st {};
            if (::lstat(found.gl_pathv[i], &st) == 0 && S_ISREG(st.st_mode)) {
                [[maybe_unused]] const int rc = ::truncate(found.gl_pathv[i], st.st_size / 2);
            }
        }
    }
    ::globfree(&found);
}

// Cuts what QV_CUT_AT names when its call comes: `call` a flush returning, or "rename" with the
// old name `from` of a rename being entered.
void maybeCut(const char *call, const char *from = nullptr)
{
    const char *at = env("QV_CUT_AT");
    if (!at)
        return;
    const char *first = std::strchr(at, ':');
    const char *second = first ? std::strchr(first + 1, ':') : nullptr;
    if (!second || size_t(first - at) != std::strlen(call) || std::strncmp(at, call, size_t(first - at)) != 0)
        return;
    const char *pattern = second + 1;
    if (from && ::fnmatch(pattern, from, FNM_PATHNAME) != 0)
        return;
    static Count counts[4];
    Count *count = &counts[call[0] == 'r' ? 0 : call[0] == 's' ? 1 : call[1] == 's' ? 2 : 3];
    restartOnChange(at, count);
    if (++count->calls != std::atoi(first + 1))
        return;
    const int err = errno; // what the call it comes in says
    cutFiles(pattern);
    errno = err;
}

// Waits when QV_PAUSE_AT's call has returned: "paused" goes out, a line comes in.
void maybePause(bool exchange)
{
    static Count counts[2];
    if (!isNth("QV_PAUSE_AT", "rename", nullptr, &counts[0]) && !(exchange && isNth("QV_PAUSE_AT", "exchange", nullptr, &counts[1])))
        return;
    const int err = errno;
    [[maybe_unused]] const ssize_t w = ::write(STDOUT_FILENO, "paused\n", 7);
    char c = 0;
    while (::read(STDIN_FILENO, &c, 1) == 1 && c != '\n') {
    }
    errno = err;
}

// One line of the trace; a descriptor is told by the path it is open on.
void trace(const char *what, const char *a, const char *b = nullptr)
{
    const char *log = env("QV_TRACE");
    if (!log)
        return;
    char line[8192];
    const int n = std::snprintf(line, sizeof line, "%s %s%s%s\n", what, a, b ? " " : "", b ? b : "");
    static auto realOpen = reinterpret_cast<int (*)(const char *, int, ...)>(::dlsym(RTLD_NEXT, "open"));
    const int fd = realOpen(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    [[maybe_unused]] const ssize_t w = ::write(fd, line, size_t(n > 0 && n < int(sizeof line) ? n : 0));
    ::syscall(SYS_close, fd);
}

void traceFd(const char *what, int fd)
{
    if (!env("QV_TRACE"))
        return;
    char link[64];
    char path[4096] = {};
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    if (::readlink(link, path, sizeof path - 1) < 0)
        std::strcpy(path, "?");
    trace(what, path);
}

// Descriptors opened on a path that QV_FAULT_READ names.
constexpr int kMaxFd = 4096;
bool g_bad[kMaxFd];

template <class F>
F real(const char *name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// The whole path of `path` opened relative to the folder `dir` (for the settings that name paths),
// in `buffer`.
const char *wholePath(int dir, const char *path, char (&buffer)[4096])
{
    if (dir == AT_FDCWD || path[0] == '/' || (!env("QV_FAULT_OPEN") && !env("QV_FAULT_READ") && !env("QV_KILL_AT") && !env("QV_CUT_AT")))
        return path;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", dir);
    const ssize_t n = ::readlink(link, buffer, sizeof buffer - 1);
    if (n < 0 || std::size_t(n) + 1 + std::strlen(path) >= sizeof buffer)
        return path;
    buffer[n] = '/';
    std::strcpy(buffer + n + 1, path);
    return buffer;
}

// The common part of every open: faults, kills and the bookkeeping of bad descriptors.
template <class Open>
int opened(const char *path, int flags, Open open)
{
    if (flags & O_CREAT)
        maybeKill("open", path);
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        if (const char *fault = env("QV_FAULT_TMPFILE")) {
            errno = errnoOf(fault, EOPNOTSUPP);
            return -1;
        }
    }
    if (endsWith(path, env("QV_FAULT_OPEN"))) {
        errno = errnoOf(env("QV_FAULT_OPEN_ERRNO"), EACCES);
        return -1;
    }
    const int fd = open();
    if (fd >= 0 && fd < kMaxFd)
        g_bad[fd] = endsWith(path, env("QV_FAULT_READ"));
    return fd;
}

mode_t modeOf(int flags, va_list args)
{
    return ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) ? mode_t(va_arg(args, int)) : 0;
}

} // namespace

extern "C" {

// Tells a program that the tool is loaded into it, and from which file (FaultTool.h).
int quorvane_fsfault_loaded()
{
    return 1;
}

int open(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    static auto next = real<int (*)(const char *, int, ...)>("open");
    return opened(path, flags, [&] { return next(path, flags, mode); });
}

int open64(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    static auto next = real<int (*)(const char *, int, ...)>("open64");
    return opened(path, flags, [&] { return next(path, flags, mode); });
}

int openat(int dir, const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    static auto next = real<int (*)(int, const char *, int, ...)>("openat");
    char whole[4096];
    return opened(wholePath(dir, path, whole), flags, [&] { return next(dir, path, flags, mode); });
}

int openat64(int dir, const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    static auto next = real<int (*)(int, const char *, int, ...)>("openat64");
    char whole[4096];
    return opened(wholePath(dir, path, whole), flags, [&] { return next(dir, path, flags, mode); });
}

int close(int fd)
{
    static auto next = real<int (*)(int)>("close");
    if (fd >= 0 && fd < kMaxFd)
        g_bad[fd] = false;
    return next(fd);
}

ssize_t read(int fd, void *buffer, size_t n)
{
    static auto next = real<ssize_t (*)(int, void *, size_t)>("read");
    if (fd >= 0 && fd < kMaxFd && g_bad[fd]) {
        errno = EIO;
        return -1;
    }
    return next(fd, buffer, n);
}

ssize_t copy_file_range(int in, off64_t *inOffset, int out, off64_t *outOffset, size_t n, unsigned int flags)
{
    static auto next = real<ssize_t (*)(int, off64_t *, int, off64_t *, size_t, unsigned int)>("copy_file_range");
    if (const char *fault = env("QV_FAULT_CFR")) {
        errno = errnoOf(fault, EXDEV);
        return -1;
    }
    if (in >= 0 && in < kMaxFd && g_bad[in]) {
        errno = EIO;
        return -1;
    }
    return next(in, inOffset, out, outOffset, n, flags);
}

int symlink(const char *target, const char *path)
{
    static auto next = real<int (*)(const char *, const char *)>("symlink");
    maybeKill("symlink", path);
    if (const char *fault = env("QV_FAULT_SYMLINK")) {
        errno = errnoOf(fault, EPERM);
        return -1;
    }
    return next(target, path);
}

int symlinkat(const char *target, int dir, const char *path)
{
    static auto next = real<int (*)(const char *, int, const char *)>("symlinkat");
    maybeKill("symlink", path);
    if (const char *fault = env("QV_FAULT_SYMLINK")) {
        errno = errnoOf(fault, EPERM);
        return -1;
    }
    return next(target, dir, path);
}

int link(const char *from, const char *to)
{
    static auto next = real<int (*)(const char *, const char *)>("link");
    if (const char *fault = env("QV_FAULT_LINK")) {
        errno = errnoOf(fault, EPERM);
        return -1;
    }
    return next(from, to);
}

int linkat(int fromDir, const char *from, int toDir, const char *to, int flags)
{
    static auto next = real<int (*)(int, const char *, int, const char *, int)>("linkat");
    if (const char *fault = env("QV_FAULT_LINK")) {
        errno = errnoOf(fault, EPERM);
        return -1;
    }
    return next(fromDir, from, toDir, to, flags);
}

int rename(const char *from, const char *to)
{
    static auto next = real<int (*)(const char *, const char *)>("rename");
    maybeFolder(false, from, to);
    maybeReadOnly(false, from);
    maybeKill("rename", to);
    maybeCut("rename", from);
    if (renameFails())
        return -1;
    trace("rename", from, to);
    const int rc = next(from, to);
    maybePause(false);
    return rc;
}

int renameat(int fromDir, const char *from, int toDir, const char *to)
{
    static auto next = real<int (*)(int, const char *, int, const char *)>("renameat");
    maybeFolder(false, from, to);
    maybeReadOnly(false, from);
    maybeKill("rename", to);
    char whole[4096];
    maybeCut("rename", wholePath(fromDir, from, whole));
    if (renameFails())
        return -1;
    trace("rename", from, to);
    const int rc = next(fromDir, from, toDir, to);
    maybePause(false);
    return rc;
}

int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned int flags)
{
    static auto next = real<int (*)(int, const char *, int, const char *, unsigned int)>("renameat2");
    if (const char *fault = env("QV_FAULT_EXCHANGE"); fault && (flags & RENAME_EXCHANGE)) {
        errno = errnoOf(fault, EINVAL);
        return -1;
    }
    maybeFolder((flags & RENAME_EXCHANGE) != 0, from, to);
    maybeReadOnly((flags & RENAME_EXCHANGE) != 0, from);
    maybeKill("rename", to);
    char whole[4096];
    maybeCut("rename", wholePath(fromDir, from, whole));
    if (renameFails())
        return -1;
    trace((flags & RENAME_EXCHANGE) ? "exchange" : "rename", from, to);
    const int rc = next(fromDir, from, toDir, to, flags);
    maybePause((flags & RENAME_EXCHANGE) != 0);
    return rc;
}

int fchmod(int fd, mode_t mode)
{
    static auto next = real<int (*)(int, mode_t)>("fchmod");
    if (const char *fault = env("QV_FAULT_FCHMOD")) {
        errno = errnoOf(fault, EIO);
        return -1;
    }
    return next(fd, mode);
}

int fsync(int fd)
{
    static auto next = real<int (*)(int)>("fsync");
    maybeKill("fsync", nullptr);
    traceFd("fsync", fd);
    const int rc = next(fd);
    maybeCut("fsync");
    return rc;
}

int fdatasync(int fd)
{
    static auto next = real<int (*)(int)>("fdatasync");
    traceFd("fdatasync", fd);
    const int rc = next(fd);
    maybeCut("fdatasync");
    return rc;
}

int syncfs(int fd)
{
    static auto next = real<int (*)(int)>("syncfs");
    traceFd("syncfs", fd);
    const int rc = next(fd);
    maybeCut("syncfs");
    return rc;
}

} // extern "C"
