#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace Checker {

// The Checker's settings, section [Checker] of Opt.ini in the program folder. Every key is
// optional; a missing or unusable value takes its default.
//
//   System Folder     the folder the eight files belong in (default: the Wine prefix's folder
//                     of 32-bit system files, see defaultSystemFolder())
//   Register Command  the registration command; the installed file's path is added as one more
//                     argument (default "wine regsvr32"); split into words like a shell would,
//                     but never run through one
//   Download Host     the download server (default "files.quorvane.org")
//   Download Port     its port (default 6969)
//   Info Host         the DLL-information site, host[:port] (default "dllinfo.quorvane.org")
//   Manifest          the checksum list of the files that may be installed (default
//                     "checker.sha256" beside the program); a relative path is taken from the
//                     program folder
struct CheckerSettings
{
    static constexpr const char *Section = "Checker";

    QString systemFolder;    // absolute, ends with "/"
    QString registerCommand;
    QString downloadHost;
    int downloadPort = 6969;
    QString infoHost;
    QString manifestPath;
    // Why Opt.ini could not be read (too large, or in an encoding that cannot be told); "" when
    // it was read or is missing. Every setting has its default then.
    QString unread;

    // Reads Opt.ini (AppPaths::optIni()).
    static CheckerSettings load();

    // $WINEPREFIX (else ~/.wine), then "drive_c/windows/syswow64/" when that folder exists,
    // else "drive_c/windows/system32/".
    static QString defaultSystemFolder();

    // "http://<host>:<port>/files/ocx-dll/<fileName>".
    QUrl downloadUrl(const QString &fileName) const;
    // "http://<info host>/support/new/support_dll.phtml?dllname=<fileName>".
    QUrl infoUrl(const QString &fileName) const;

    // The registration command's program and arguments with `file` appended (as an absolute
    // path); the program is looked up on PATH when it names no folder. An empty list when the command is empty.
    // *found is false when the program does not exist or may not be run.
    QStringList registerArguments(const QString &file, bool *found = nullptr) const;

    static constexpr int DefaultPort = 6969;
    static constexpr const char *DefaultRegisterCommand = "wine regsvr32";
    static constexpr const char *DefaultDownloadHost = "files.quorvane.org";
    static constexpr const char *DefaultInfoHost = "dllinfo.quorvane.org";
    static constexpr const char *DefaultManifest = "checker.sha256";
};

} // namespace Checker
