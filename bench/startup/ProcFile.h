#pragma once

#include <cstddef>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

// Reads the start of a small file (a /proc entry) into buf with one read and ends it with a NUL.
// The number of bytes read; 0 or less when the file cannot be opened or read.
inline ssize_t readProcFile(const char *path, char *buf, std::size_t size)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const ssize_t n = ::read(fd, buf, size - 1);
    ::close(fd);
    buf[n > 0 ? n : 0] = '\0';
    return n;
}
