#include "FileListBox.h"

#include "DirListBox.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {

// The endings of patterns that are all of the form "*.ext" (or "*"); nothing when one is not.
// Such lists are matched here by their ending, without case, which is what QDir's name filters
// give for them; QDir builds a regular expression for each filter, which costs more than reading
// the folder (the main window's list has eleven at every start).
std::optional<QStringList> plainEndings(const QStringList &filters)
{
    QStringList endings;
    for (const QString &f : filters) {
        if (!f.startsWith(QLatin1Char('*')))
            return std::nullopt;
        const QString ending = f.mid(1);
        if (ending.contains(QLatin1Char('*')) || ending.contains(QLatin1Char('?')) || ending.contains(QLatin1Char('['))
            || ending.contains(QLatin1Char(']')) || ending.contains(QLatin1Char('\\')))
            return std::nullopt;
        endings.append(ending);
    }
    return endings;
}

} // namespace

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
    const std::optional<QStringList> endings = plainEndings(filters);
    if (!endings) {
        addItems(dir.entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase));
        return;
    }
    QStringList names = dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    if (!endings->isEmpty()) // no pattern at all lists every file, as QDir does
        names.removeIf([&](const QString &name) {
            return std::none_of(endings->cbegin(), endings->cend(),
                                [&](const QString &e) { return name.endsWith(e, Qt::CaseInsensitive); });
        });
    addItems(names);
}
