#pragma once

#include <QString>
#include <QStringList>

// Where the program keeps its files.
//
// The program folder holds Opt.ini and "Game Record/"; it is $QUORVANE_HOME when that is set,
// else the executable's folder when it is writable (a portable install), else
// $XDG_DATA_HOME/quorvane. Read-only resources (images/, menus/, wav/) are looked up in the
// program folder first, then beside the executable, then in the install prefix.
class AppPaths
{
public:
    // The program folder, without a trailing separator (except for "/").
    static QString programFolder();
    // programFolder() + "/Opt.ini".
    static QString optIni();
    // programFolder() + "/Game Record", where the record lists are kept.
    static QString recordFolder();
    // The first existing file or folder named `relative` (such as "images/background-main.bmp")
    // among the resource roots; when none exists, the path it would have in the program folder.
    // Each name is looked up once per program folder: the art does not come and go while the
    // program runs.
    static QString resource(const QString &relative);
    // True when `resource(relative)` names an existing file.
    static bool hasResource(const QString &relative);
    // The folder of the running executable.
    static QString executableFolder();
    // Where a plugin library the programs load on demand (the web engine, the media player) may
    // be, most likely first: beside the executable, in the build's bin/, under <libdir>/quorvane.
    static QStringList pluginCandidates(const QString &fileName);
};
