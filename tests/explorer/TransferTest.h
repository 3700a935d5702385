#pragma once

// The fixture of the copy tests: a temporary home with files of a known pattern.

#include "FileTransfer.h"
#include "TestSupport.h"

#include <QDir>

class TransferTest : public HomeTest
{
protected:
    void TearDown() override { FileTransfer::setChunkSize(1024 * 1024); }
    // A file of `size` bytes of a repeating pattern below the home folder.
    QString write(const QString &name, qint64 size)
    {
        QByteArray data(size, '\0');
        for (qint64 i = 0; i < size; ++i)
            data[i] = char('a' + i % 26);
        return home.write(name, data);
    }
    // Entries of a folder, hidden ones included.
    QStringList entries(const QString &relative) const
    {
        return QDir(home.file(relative)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
};
