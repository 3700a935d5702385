#pragma once

#include <QList>
#include <QString>

namespace Checker {

// One of the eight control and library files the main program needs in the Windows system
// folder: the row of the Checker's list that stands for it.
struct RequiredFile
{
    QString name;        // the row text ("Name")
    QString description; // "Description"; lines separated by CR LF
    QString fileName;    // "File Name", as the file is named in the system folder
};

// The eight rows, in list order.
const QList<RequiredFile> &requiredFiles();

} // namespace Checker
