#pragma once

#include <QFile>
#include <QString>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// Makes a file unreadable for the test's life, as a file of another user is: no permissions at
// all. Root reads anything, so for root the calling thread also sets aside (in its effective set
// only) the capabilities that pass over permissions, and takes them back at the end. ok() is
// false where neither works (the test then skips).
class UnreadableFile
{
public:
    explicit UnreadableFile(const QString &path) : m_path(path), m_mode(QFile::permissions(path))
    {
        if (!QFile::setPermissions(path, {}))
            return;
        m_chmod = true;
        if (::geteuid() != 0) {
            m_ok = true;
            return;
        }
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        const unsigned bits = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
        lowered[0].effective &= ~bits;
        m_capped = ::syscall(SYS_capset, &m_header, lowered) == 0;
        m_ok = m_capped;
    }
    ~UnreadableFile()
    {
        if (m_capped)
            ::syscall(SYS_capset, &m_header, m_saved);
        if (m_chmod)
            QFile::setPermissions(m_path, m_mode);
    }
    UnreadableFile(const UnreadableFile &) = delete;
    UnreadableFile &operator=(const UnreadableFile &) = delete;
    bool ok() const { return m_ok; }

private:
    QString m_path;
    QFileDevice::Permissions m_mode;
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2] = {};
    bool m_ok = false;
    bool m_chmod = false;
    bool m_capped = false;
};
