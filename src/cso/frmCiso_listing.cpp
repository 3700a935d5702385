// The folder listing of the queue: the images of one folder that the panel's mode takes as
// sources, one unticked row each.
#include "frmCiso.h"

#include "CsoListing.h"
#include "ReportError.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

#include "TextHelpers.h"

QList<CsoListedFile> CsoListImages(const QString &folder, bool isoSources)
{
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.exists() || !info.isDir())
        raiseError(AppError::PathNotFound);
    if (!info.isReadable())
        raiseError(AppError::PermissionDenied);
    QDir dir(folder);
    // Patterns match without regard to case, as the file list always did; hidden files stay out.
    dir.setNameFilters(isoSources ? QStringList{QStringLiteral("*.iso")}
                                  : QStringList{QStringLiteral("*.cso"), QStringLiteral("*.dax")});
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    QList<CsoListedFile> out;
    const QStringList names = dir.entryList();
    out.reserve(names.size());
    for (const QString &name : names)
        out.append({name, FileSize(dir.filePath(name))});
    return out;
}

QString CsoJoinPath(const QString &folder, const QString &name)
{
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

void frmCiso::CSO_FileInst(const QString &folder)
{
    listFolder(CsoTool::Ciso, folder);
}

void frmCiso::FileInst(const QString &folder)
{
    listFolder(CsoTool::CisoPlus, folder);
}

QString frmCiso::multiSourceText() const
{
    return m_listedFolder.isEmpty() ? QStringLiteral("Select Folder") : m_listedFolder;
}

void frmCiso::listFolder(CsoTool tool, const QString &folder)
{
    try {
        QCoreApplication::processEvents();
        const std::optional<CsoMode> m = mode(tool);
        const bool isoSources = m == CsoMode::Compress || m == CsoMode::Estimate;
        file_CSO.Pattern = isoSources ? QStringLiteral("*.iso") : QStringLiteral("*.cso;*.dax");
        // The folder is opened before the rows go: one that cannot be opened leaves them.
        const QList<CsoListedFile> files = CsoListImages(folder, isoSources);
        file_CSO.Path = folder;
        m_listedFolder = folder;
        lstView_CSO->setUpdatesEnabled(false);
        lstView_CSO->clear();
        QList<QTreeWidgetItem *> rows;
        rows.reserve(files.size());
        for (const CsoListedFile &f : files) {
            auto *row = new QTreeWidgetItem(
                QStringList{f.name.left(f.name.size() - 4), f.name, folder, f.sizeText});
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            row->setCheckState(0, Qt::Unchecked);
            row->setTextAlignment(3, Qt::AlignCenter);
            rows << row;
        }
        lstView_CSO->addTopLevelItems(rows);
        if (isoSources)
            CSO_Icons();
        else
            ISO_Icons();
        lstView_CSO->setUpdatesEnabled(true);
        // The multi layout's folder box names the folder the list now holds.
        if (Panel &p = panel(tool); p.multi->isChecked())
            p.source->setText(folder);
    } catch (...) {
        lstView_CSO->setUpdatesEnabled(true);
        const AppError e = errorFromCurrentException();
        switch (e.number) {
        case AppError::InvalidCall:
        case AppError::FileNotFound:
        case AppError::PermissionDenied:
        case AppError::ObjectNotSet:
            break;
        default:
            ReportError(QStringLiteral("Ciso"), QStringLiteral("FileInst"), e);
            break;
        }
    }
}

void frmCiso::setRowIcons(bool isoSources)
{
    // The row shows the kind of the output, the file name the kind of the source.
    const QIcon output = imgIconList.icon(isoSources ? 1 : 2);
    const QIcon source = imgIconList.icon(isoSources ? 2 : 1);
    const QIcon folder = imgIconList.icon(4);
    const int rows = lstView_CSO->topLevelItemCount();
    for (QueueIndex = 0; QueueIndex < rows; ++QueueIndex) {
        QTreeWidgetItem *row = lstView_CSO->topLevelItem(QueueIndex);
        row->setIcon(0, output);
        row->setIcon(1, source);
        row->setIcon(2, folder);
    }
}

void frmCiso::CSO_Icons()
{
    setRowIcons(true);
}

void frmCiso::ISO_Icons()
{
    setRowIcons(false);
}
