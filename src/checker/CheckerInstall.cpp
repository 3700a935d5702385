/*
 * Provides file lookups and a checked install: InstallVerified compares the downloaded copy's
 * SHA-256 with the manifest entry for the target's file name, renames the copy over the target and
 * flushes the folder through SyncFolderOf.
 */
#include "CheckerInstall.h"

#include "ChecksumManifest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Checker {

bool CheckFileExists(const QString &path)
{
    const QFileInfo info(path);
    // A directory at the path does not count.
    return info.exists() && !info.isDir();
}

void SyncFolderOf(const QString &path)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Flushing is best effort: a folder that cannot be opened is skipped with no error.
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

QString FindFile(const QString &folder, const QString &fileName)
{
    const QDir dir(folder);
    // The exact name is tried first, so it wins over other case variants.
    if (CheckFileExists(dir.filePath(fileName)))
        return dir.filePath(fileName);
    // Hidden and system files count too, and sorting by name makes the first match the same on
    // every call.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : names)
        if (name.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return QString();
}

InstallResult InstallVerified(const QString &downloaded, const QString &target,
                              const ChecksumManifest &manifest)
{
    InstallResult r;
    if (!CheckFileExists(downloaded)) {
        r.outcome = InstallResult::NotDownloaded;
        return r;
    }
    // Looked up by the target's file name, not by the downloaded copy's name.
    const auto listed = manifest.digestOf(QFileInfo(target).fileName());
    if (!listed) {
        QFile::remove(downloaded);
        r.outcome = InstallResult::NotListed;
        return r;
    }
    const auto actual = ChecksumManifest::sha256OfFile(downloaded);
    // A copy that cannot be hashed is kept, unlike an unlisted or mismatching copy, which is
    // deleted.
    if (!actual) {
        r.outcome = InstallResult::Failed;
        r.detail = QStringLiteral("The downloaded file cannot be read.");
        return r;
    }
    if (*actual != *listed) {
        QFile::remove(downloaded);
        r.outcome = InstallResult::ChecksumMismatch;
        return r;
    }
    // Owner read-write and everyone else read-only, set before the rename so the file never
    // appears under the target name with other rights.
    QFile::setPermissions(downloaded, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                          | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (std::rename(QFile::encodeName(downloaded).constData(), QFile::encodeName(target).constData()) != 0) {
        // errno is read at once, before any other call can change it.
        const int err = errno;
        r.outcome = (err == EACCES || err == EPERM || err == EROFS) ? InstallResult::AccessDenied
                                                                     : InstallResult::Failed;
        r.detail = QString::fromLocal8Bit(std::strerror(err));
        return r;
    }
    // The copy was flushed before it was named; the folder holds the new name.
    SyncFolderOf(target);
    r.outcome = InstallResult::Installed;
    return r;
}

} // namespace Checker
