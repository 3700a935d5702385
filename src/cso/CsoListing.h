#pragma once

#include <QList>
#include <QString>

// One image of a folder listing.
struct CsoListedFile
{
    QString name;      // the file name
    QString sizeText;  // its size text ("12.50 MB")
};

// The images of `folder` a queue can take as sources: "*.iso" (isoSources) or "*.cso" and
// "*.dax", without regard to case, hidden files left out, sorted by name as the file list shows
// them. Raises AppException 76 for a folder that does not exist, 70 for one that cannot be read.
QList<CsoListedFile> CsoListImages(const QString &folder, bool isoSources);

// A file of a listed folder: folder and name joined by one separator (a folder may end in one).
QString CsoJoinPath(const QString &folder, const QString &name);
