#pragma once

#include <QString>
#include <QStringList>

// Where the program keeps its files.
//
// The program folder holds Opt.ini and "Game Record/"; it is $QUORVANE_HOME when that is set,
// else the executable's folder when the program is a portable copy that may write there (its
// art, images/, lies beside it: the build's bin/ or a folder copied whole), else
// $XDG_DATA_HOME/quorvane (an installed program). Read-only resources (images/, menus/, wav/,
// icons/) are looked up in the program folder first, then beside the executable, then in the
// installed program's data folder (<prefix>/share/quorvane, found from the executable's own
// place, so a copy installed under any prefix finds its own), and for the build's own programs
// (the tests) in the build's bin/. Plugins the same way, under <prefix>/<libdir>/quorvane.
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
    // be, most likely first: beside the executable, in the build's bin/ (the build's own
    // programs only), under <libdir>/quorvane of the prefix the program is installed in.
    static QStringList pluginCandidates(const QString &fileName);

    // Whether `folder` carries the program's art beside a program (an images/ folder).
    static bool carriesArt(const QString &folder);
    // <prefix>/share/quorvane and <prefix>/<libdir>/quorvane, taken from the executable's folder
    // <prefix>/bin (whether or not they exist).
    static QString installedDataFolder();
    static QString installedPluginFolder();
    // The build's bin/ when this executable lies in the build folder it was built in, else "".
    static QString buildArtFolder();
};
