#include "CheckerInstall.h"

#include "ChecksumManifest.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Checker {

bool CheckFileExists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

InstallResult InstallVerified(const QString &downloaded, const QString &target,
                              const ChecksumManifest &manifest)
{
    InstallResult r;
    if (!CheckFileExists(downloaded)) {
        r.outcome = InstallResult::NotDownloaded;
        return r;
    }
    const auto listed = manifest.digestOf(QFileInfo(target).fileName());
    if (!listed) {
        QFile::remove(downloaded);
        r.outcome = InstallResult::NotListed;
        return r;
    }
    const auto actual = ChecksumManifest::sha256OfFile(downloaded);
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
    QFile::setPermissions(downloaded, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                          | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (std::rename(QFile::encodeName(downloaded).constData(), QFile::encodeName(target).constData()) != 0) {
        const int err = errno;
        r.outcome = (err == EACCES || err == EPERM || err == EROFS) ? InstallResult::AccessDenied
                                                                     : InstallResult::Failed;
        r.detail = QString::fromLocal8Bit(std::strerror(err));
        return r;
    }
    r.outcome = InstallResult::Installed;
    return r;
}

} // namespace Checker
