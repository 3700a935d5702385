#pragma once

#include <QString>

// Opens an image given on the program's command line in the compressor window.
//
// `argument` is the command line: one path in double quotes (the form the program's own file
// registration writes on Windows) or, as a desktop entry passes it, the bare path. The window
// comes up in the bottom-right corner of the work area; for each ticked "Auto Execute" setting
// (ciso: "Auto Execute", cisoplus: "Auto CSOPlusExecute") that tool's panel takes the path with
// the compress mode for an ".iso" file or the de-compress mode for a ".cso" file; the main
// window is hidden when it was in its normal state, and the job starts. A file that is neither
// ".iso" nor ".cso" starts nothing. A quoted path without its closing quote is reported
// ("Module 2", "File_Open") and nothing else happens.
void File_Open(const QString &argument);

// What File_Open takes from its command line, without any window.
struct FileOpenArgument
{
    bool valid = true;   // false: a quoted path without its closing quote
    QString path;        // the path, without its quotes
    QString extension;   // lower case ("iso", "cso"; "unknown" when there is none)
    bool image = false;  // an ".iso" or ".cso" file: a job may start
};
FileOpenArgument ParseFileOpenArgument(const QString &argument);
