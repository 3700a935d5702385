#include "AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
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

QString AppPaths::recordFolder()
{
    return QDir(programFolder()).filePath(QStringLiteral("Game Record"));
}

QString AppPaths::resource(const QString &relative)
{
    // The program's art is installed with it and does not come and go while it runs: each name
    // is looked up once per program folder (start-up alone asks for a few hundred).
    static QHash<QString, QString> found;
    static QString foundFor;
    const QString program = programFolder();
    if (foundFor != program) {
        found.clear();
        foundFor = program;
    }
    const auto known = found.constFind(relative);
    if (known != found.constEnd())
        return *known;
    const QString roots[] = {
        program,
        executableFolder(),
#ifdef QUORVANE_INSTALL_DATADIR
        QStringLiteral(QUORVANE_INSTALL_DATADIR),
#endif
#ifdef QUORVANE_BUILD_RESOURCES
        QStringLiteral(QUORVANE_BUILD_RESOURCES),
#endif
    };
    QString path = QDir(program).filePath(relative);
    for (const QString &root : roots) {
        const QString candidate = QDir(root).filePath(relative);
        if (QFileInfo::exists(candidate)) {
            path = candidate;
            break;
        }
    }
    found.insert(relative, path);
    return path;
}

bool AppPaths::hasResource(const QString &relative)
{
    return QFileInfo(resource(relative)).isFile();
}

QStringList AppPaths::pluginCandidates(const QString &fileName)
{
    QStringList folders{executableFolder()};
#ifdef QUORVANE_BUILD_RESOURCES
    folders << QStringLiteral(QUORVANE_BUILD_RESOURCES);
#endif
#ifdef QUORVANE_INSTALL_PLUGINS
    folders << QStringLiteral(QUORVANE_INSTALL_PLUGINS);
#endif
    QStringList out;
    for (const QString &f : folders) {
        const QString path = QDir(f).filePath(fileName);
        if (!out.contains(path))
            out << path;
    }
    return out;
}
