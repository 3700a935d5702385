/*
 * Reads the Checker's settings from one section of the program's Opt.ini, falling back to built-in
 * defaults. From those settings it builds the download and information URLs and the command line
 * that runs the register command on a file.
 */
#include "CheckerSettings.h"

#include "AppPaths.h"
#include "ProfileIni.h"
#include "ToolProcess.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace Checker {

namespace {

QString withSlash(QString folder)
{
    // Example: "/a//b" becomes "/a/b/", and "/a/b/" stays as it is.
    folder = QDir::cleanPath(folder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

QString CheckerSettings::defaultSystemFolder()
{
    // WINEPREFIX when set, else .wine in the home folder.
    QString prefix = qEnvironmentVariable("WINEPREFIX");
    if (prefix.isEmpty())
        prefix = QDir::home().filePath(QStringLiteral(".wine"));
    const QDir windows(QDir(prefix).filePath(QStringLiteral("drive_c/windows")));
    const QString wow = windows.filePath(QStringLiteral("syswow64"));
    // syswow64 is chosen whenever it exists as a folder, else system32.
    return withSlash(QFileInfo(wow).isDir() ? wow : windows.filePath(QStringLiteral("system32")));
}

CheckerSettings CheckerSettings::load()
{
    const QString ini = AppPaths::optIni();
    const QString section = QLatin1String(Section);
    const ProfileIni::Loaded opt = ProfileIni::load(ini);
    // A missing key reads as empty and values are trimmed, so a blank value takes the default
    // below.
    const auto read = [&](const char *key) {
        return opt.doc.value(section, QLatin1String(key)).value_or(QString()).trimmed();
    };

    CheckerSettings s;
    s.unread = ProfileIni::unreadable(ini, opt);
    const QString folder = read("System Folder");
    // A relative folder is resolved against the program folder.
    s.systemFolder = folder.isEmpty() ? defaultSystemFolder()
                                      : withSlash(QDir(AppPaths::programFolder()).absoluteFilePath(folder));
    // Neither trimmed nor defaulted when the key is present: an empty value stays empty, and
    // registerArguments then returns no command.
    s.registerCommand = opt.doc.value(section, QStringLiteral("Register Command"))
                            .value_or(QLatin1String(DefaultRegisterCommand));
    s.downloadHost = read("Download Host");
    if (s.downloadHost.isEmpty())
        s.downloadHost = QLatin1String(DefaultDownloadHost);
    bool ok = false;
    const int port = read("Download Port").toInt(&ok);
    // The port must parse and lie in 1..65535; "0", "70000" or other text give DefaultPort.
    s.downloadPort = ok && port > 0 && port < 65536 ? port : DefaultPort;
    s.infoHost = read("Info Host");
    if (s.infoHost.isEmpty())
        s.infoHost = QLatin1String(DefaultInfoHost);
    QString manifest = read("Manifest");
    if (manifest.isEmpty())
        manifest = AppPaths::resource(QLatin1String(DefaultManifest));
    // A relative manifest path is resolved against the program folder.
    s.manifestPath = QDir(AppPaths::programFolder()).absoluteFilePath(manifest);
    return s;
}

QUrl CheckerSettings::downloadUrl(const QString &fileName) const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(downloadHost);
    url.setPort(downloadPort);
    url.setPath(QStringLiteral("/files/ocx-dll/") + fileName);
    return url;
}

QUrl CheckerSettings::infoUrl(const QString &fileName) const
{
    // StrictMode makes a malformed host give an invalid URL.
    QUrl url(QStringLiteral("http://") + infoHost, QUrl::StrictMode);
    url.setPath(QStringLiteral("/support/new/support_dll.phtml"));
    // The name is percent-encoded, so "a b&c.dll" becomes "a%20b%26c.dll" and cannot add query
    // parameters.
    url.setQuery(QStringLiteral("dllname=") + QString::fromLatin1(QUrl::toPercentEncoding(fileName)));
    return url;
}

QStringList CheckerSettings::registerArguments(const QString &file, bool *found) const
{
    QStringList words = QProcess::splitCommand(registerCommand);
    // found stays false on every early return.
    if (found)
        *found = false;
    if (words.isEmpty())
        return {};
    QString program = words.first();
    // A bare name is looked up on PATH; when that lookup fails, the name stays as written.
    if (!program.contains(QLatin1Char('/'))) {
        const QString onPath = QStandardPaths::findExecutable(program);
        if (!onPath.isEmpty())
            program = onPath;
    }
    const QFileInfo info(program);
    // True only when the program resolves to an executable file.
    if (found)
        *found = info.isFile() && info.isExecutable();
    words[0] = program;
    // Its whole path: a file named "-s.ocx" would be read as an option.
    words.append(ToolProcess::pathArgument(file));
    return words;
}

} // namespace Checker
