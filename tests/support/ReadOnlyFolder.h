#pragma once

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Makes a folder read-only for the test's life. Root writes anywhere, so for root the folder is
// made immutable instead; ok() is false where neither works (the test then skips).
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &path) : m_path(path)
    {
        if (geteuid() != 0) {
            m_mode = QFile::permissions(path);
            m_ok = QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            m_chmod = m_ok;
            return;
        }
        m_ok = setImmutable(true);
    }
    ~ReadOnlyFolder()
    {
        if (m_chmod)
            QFile::setPermissions(m_path, m_mode);
        else if (m_ok)
            setImmutable(false);
    }
    bool ok() const { return m_ok; }

private:
    bool setImmutable(bool on)
    {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QString m_path;
    QFileDevice::Permissions m_mode;
    bool m_ok = false;
    bool m_chmod = false;
};
