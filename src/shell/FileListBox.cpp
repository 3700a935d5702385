#include "FileListBox.h"

#include "DirListBox.h"

#include <QDir>
#include <QFileInfo>

FileListBox::FileListBox(QWidget *parent)
    : QListWidget(parent)
{
    setUniformItemSizes(true);
}

void FileListBox::setPath(const QString &path)
{
    const QString wanted = DirListBox::listableFolder(m_path, path, QStringLiteral("File1"));
    const bool changed = wanted != m_path;
    m_path = wanted;
    fill();
    if (changed)
        emit PathChange();
}

void FileListBox::setPattern(const QString &pattern)
{
    m_pattern = pattern;
    fill();
}

void FileListBox::refresh()
{
    fill();
}

QString FileListBox::list(int index) const
{
    const QListWidgetItem *it = item(index);
    return it ? it->text() : QString();
}

void FileListBox::fill()
{
    clear();
    if (m_path.isEmpty())
        return;
    QStringList filters;
    for (const QString &p : m_pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        filters.append(p.trimmed());
    // "*.*" means every file, also those without a dot, as it did on Windows.
    if (filters.contains(QStringLiteral("*.*")))
        filters = {QStringLiteral("*")};
    const QDir dir(m_path);
    addItems(dir.entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase));
}
