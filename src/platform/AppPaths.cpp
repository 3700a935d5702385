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

bool AppPaths::carriesArt(const QString &folder)
{
    return QFileInfo(QDir(folder).filePath(QStringLiteral("images"))).isDir();
}

QString AppPaths::programFolder()
{
    const QString home = qEnvironmentVariable("QUORVANE_HOME");
    if (!home.isEmpty())
        return withoutTrailingSlash(QDir::cleanPath(QDir(home).absolutePath()));

    // A portable copy (the build's bin/, a folder copied whole) carries its art beside it and
    // keeps its files there when it may write there. An installed program never does: its
    // folder is shared by every user, and writable only to root.
    const QString exeDir = executableFolder();
    const QFileInfo exeInfo(exeDir);
    if (exeInfo.isDir() && exeInfo.isWritable() && carriesArt(exeDir))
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
    const QString roots[] = {program, executableFolder(), installedDataFolder(), buildArtFolder()};
    QString path = QDir(program).filePath(relative);
    for (const QString &root : roots) {
        if (root.isEmpty())
            continue;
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
    const QStringList folders{executableFolder(), buildArtFolder(), installedPluginFolder()};
    QStringList out;
    for (const QString &f : folders) {
        if (f.isEmpty())
            continue;
        const QString path = QDir(f).filePath(fileName);
        if (!out.contains(path))
            out << path;
    }
    return out;
}

QString AppPaths::installedDataFolder()
{
#ifdef QUORVANE_DATA_FROM_BIN
    return QDir::cleanPath(QDir(executableFolder()).filePath(QStringLiteral(QUORVANE_DATA_FROM_BIN)));
#else
    return QString();
#endif
}

QString AppPaths::installedPluginFolder()
{
#ifdef QUORVANE_PLUGINS_FROM_BIN
    return QDir::cleanPath(QDir(executableFolder()).filePath(QStringLiteral(QUORVANE_PLUGINS_FROM_BIN)));
#else
    return QString();
#endif
}

QString AppPaths::buildArtFolder()
{
#if defined(QUORVANE_BUILD_TREE) && defined(QUORVANE_BUILD_RESOURCES)
    // Only for the programs of the build itself (the tests, under tests/bin): an installed or
    // copied program never reaches back into the folder it was built in.
    const QString tree = QDir::cleanPath(QStringLiteral(QUORVANE_BUILD_TREE));
    const QString exe = QDir::cleanPath(executableFolder());
    if (exe == tree || exe.startsWith(tree + QLatin1Char('/')))
        return QStringLiteral(QUORVANE_BUILD_RESOURCES);
#endif
    return QString();
}
