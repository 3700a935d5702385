#include "AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString withoutTrailingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace

QString AppPaths::executableFolder()
{
    if (QCoreApplication::instance())
        return withoutTrailingSlash(QCoreApplication::applicationDirPath());
    return withoutTrailingSlash(QDir::currentPath());
}

QString AppPaths::programFolder()
{
    const QString home = qEnvironmentVariable("QUORVANE_HOME");
    if (!home.isEmpty())
        return withoutTrailingSlash(QDir::cleanPath(QDir(home).absolutePath()));

    const QString exeDir = executableFolder();
    const QFileInfo exeInfo(exeDir);
    if (exeInfo.isDir() && exeInfo.isWritable())
        return exeDir;

    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    const QString folder = QDir::cleanPath(data + QStringLiteral("/quorvane"));
    QDir().mkpath(folder);
    return folder;
}

QString AppPaths::optIni()
{
    return QDir(programFolder()).filePath(QStringLiteral("Opt.ini"));
}

QString AppPaths::resource(const QString &relative)
{
    const QString roots[] = {
        programFolder(),
        executableFolder(),
#ifdef QUORVANE_INSTALL_DATADIR
        QStringLiteral(QUORVANE_INSTALL_DATADIR),
#endif
#ifdef QUORVANE_BUILD_RESOURCES
        QStringLiteral(QUORVANE_BUILD_RESOURCES),
#endif
    };
    for (const QString &root : roots) {
        const QString candidate = QDir(root).filePath(relative);
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return QDir(programFolder()).filePath(relative);
}

bool AppPaths::hasResource(const QString &relative)
{
    return QFileInfo(resource(relative)).isFile();
}
