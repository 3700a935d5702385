#pragma once

// A FAT file system of a test's own, as on the PSP's memory stick: an image made by mkfs.vfat
// (dosfstools) and mounted with fusefat, which needs no kernel FAT driver, only FUSE (/dev/fuse
// and the right to mount it: root, or fusermount). ok() is false, with why(), where that cannot be
// done here; the test then skips.
//
// The mount is the test's own: it is made in a mount namespace of the test process (and of the
// processes it starts from then on), so that no other process sees it. Every process that lists
// the mounts (the program's drive list does, through statfs) would otherwise wait on fusefat,
// which answers one request at a time, while a test keeps it busy or stopped.
//
// Known faults of fusefat (0.1a), which the tests keep clear of: a folder that is renamed loses
// what it holds; a file truncated and written again keeps its data in clusters it marks free
// (fsck.vfat reports it); a rename refused for its new name (a character FAT does not allow)
// removes the old name's entry.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/vfs.h>

class FatImage
{
public:
    explicit FatImage(const QString &folder, int kib = 16384)
        : m_image(folder + QStringLiteral("/fat.img")), m_mount(folder + QStringLiteral("/fat"))
    {
        const QString mkfs = tool(QStringLiteral("mkfs.vfat"));
        const QString fusefat = tool(QStringLiteral("fusefat"));
        if (mkfs.isEmpty() || fusefat.isEmpty()) {
            m_why = QStringLiteral("mkfs.vfat or fusefat is missing (packages dosfstools, fusefat)");
            return;
        }
        if (!QFile::exists(QStringLiteral("/dev/fuse"))) {
            m_why = QStringLiteral("there is no /dev/fuse here");
            return;
        }
        if (const QString why = ownMounts(); !why.isEmpty()) {
            m_why = why;
            return;
        }
        QDir().mkpath(m_mount);
        QProcess make;
        make.start(mkfs, {QStringLiteral("-C"), m_image, QString::number(kib)});
        if (!make.waitForFinished(30000) || make.exitCode() != 0) {
            m_why = QStringLiteral("mkfs.vfat failed: ") + QString::fromLocal8Bit(make.readAllStandardError());
            return;
        }
        // In the foreground and on one thread: the test owns the process and ends it. What it
        // says goes to a file (a pipe no one reads would stop it once full).
        m_fuse.setProcessChannelMode(QProcess::MergedChannels);
        m_fuse.setStandardOutputFile(folder + QStringLiteral("/fusefat.log"));
        m_fuse.start(fusefat, {QStringLiteral("-f"), QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("rw+"),
                               m_image, m_mount});
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!mounted() && m_fuse.state() != QProcess::NotRunning && std::chrono::steady_clock::now() < until)
            m_fuse.waitForFinished(10);
        if (!mounted()) {
            QFile log(folder + QStringLiteral("/fusefat.log"));
            m_why = QStringLiteral("fusefat could not mount the image: ")
                + QString::fromLocal8Bit(log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray());
            m_fuse.kill();
            m_fuse.waitForFinished();
        }
    }
    ~FatImage() { unmount(); }
    FatImage(const FatImage &) = delete;
    FatImage &operator=(const FatImage &) = delete;

    bool ok() const { return m_why.isEmpty(); }
    QString why() const { return m_why; }
    // The mounted file system's root.
    QString path() const { return m_mount; }
    QString file(const QString &relative) const { return m_mount + QLatin1Char('/') + relative; }

    // Unmounts, then checks the image with fsck.vfat; its report when it finds a fault, else empty.
    QString unmountAndCheck()
    {
        unmount();
        QProcess check;
        check.setProcessChannelMode(QProcess::MergedChannels);
        check.start(tool(QStringLiteral("fsck.vfat")), {QStringLiteral("-n"), m_image});
        check.waitForFinished(60000);
        return check.exitCode() == 0 ? QString() : QString::fromLocal8Bit(check.readAll());
    }

private:
    // Moves this process (the calling thread, and the processes and threads it starts later)
    // into a mount namespace of its own, once; an error text when it cannot.
    static QString ownMounts()
    {
        static const QString why = [] {
            if (::unshare(CLONE_NEWNS) != 0)
                return QStringLiteral("no mount namespace of the test's own can be made here: ")
                    + QString::fromLocal8Bit(std::strerror(errno));
            // Mounts made here stay here (and none made outside comes in meanwhile).
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return QStringLiteral("the test's mounts cannot be kept to itself: ")
                    + QString::fromLocal8Bit(std::strerror(errno));
            return QString();
        }();
        return why;
    }

    static QString tool(const QString &name)
    {
        const QString found = QStandardPaths::findExecutable(name);
        return found.isEmpty() ? QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
                               : found;
    }

    bool mounted() const
    {
        struct statfs fs {};
        constexpr long kFuseMagic = 0x65735546;
        return ::statfs(QFile::encodeName(m_mount).constData(), &fs) == 0 && fs.f_type == kFuseMagic;
    }

    void unmount()
    {
        if (m_fuse.state() == QProcess::NotRunning)
            return;
        // Lazily when a process still has a file there open.
        if (QProcess::execute(tool(QStringLiteral("fusermount")), {QStringLiteral("-u"), m_mount}) != 0)
            QProcess::execute(tool(QStringLiteral("fusermount")), {QStringLiteral("-u"), QStringLiteral("-z"), m_mount});
        if (!m_fuse.waitForFinished(20000)) {
            m_fuse.kill();
            m_fuse.waitForFinished();
        }
    }

    QString m_image;
    QString m_mount;
    QString m_why;
    QProcess m_fuse;
};
