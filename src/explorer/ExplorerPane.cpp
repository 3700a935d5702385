/*
 * Normalises root paths, lists a folder's rows for one pane and keeps that pane's folder history.
 * The anonymous `entries()` helper reads a folder once, in name order without regard to case.
 * `ListPaneFolder` goes over that one list twice and drops any name already seen in lower case,
 * while `ListSubfolders` keeps only the folders. `PaneHistory` stores the path of each level in an
 * array indexed by `level`, so `back()` reads the slot below instead of building the path again.
 */
#include "ExplorerPane.h"

#include "FileHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace ExplorerPaths {

QString normalisedRoot(const QString &root, bool pspPane)
{
    // A blank root counts as empty, but a root that is not blank keeps its surrounding spaces.
    QString r = root.trimmed().isEmpty() ? QString() : root;
    if (r.isEmpty()) {
        if (pspPane)
            return QString();
        r = QDir::homePath();
    }
    // For example, "/media//psp" cleans to "/media/psp" and becomes "/media/psp/"; "/" stays "/"
    // because it already ends in a slash.
    QString clean = QDir::cleanPath(QDir::fromNativeSeparators(r));
    if (!clean.endsWith(QLatin1Char('/')))
        clean += QLatin1Char('/');
    return clean;
}

QString subFolder(const QString &folder, const QString &name)
{
    QString base = folder;
    // An empty folder gets no slash, so the result is `name` cleaned, as a relative path.
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    // cleanPath also resolves "..": subFolder("/a/b/", "..") gives "/a/".
    QString joined = QDir::cleanPath(base + name);
    if (!joined.endsWith(QLatin1Char('/')))
        joined += QLatin1Char('/');
    return joined;
}

QString withoutSlash(const QString &folder)
{
    // The size check keeps the root "/" from becoming "".
    if (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        return folder.left(folder.size() - 1);
    return folder;
}

bool folderExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace ExplorerPaths

namespace {

QFileInfoList entries(const QString &folder, QDir::Filters filters, bool *readable)
{
    // Stays false unless the folder exists and can be read, so an empty list with `readable` true
    // means an empty folder.
    if (readable)
        *readable = false;
    if (folder.isEmpty())
        return {};
    QDir dir(folder);
    if (!dir.exists() || !dir.isReadable())
        return {};
    if (readable)
        *readable = true;
    // Hidden and system entries (sockets, broken links) are left out, as the pane never shows them.
    QFileInfoList all = dir.entryInfoList(filters | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    // Names alike but for case sort in the order of their characters, not in the order the file
    // system happens to list them: which of them a list keeps is the same on every disk. (The
    // listing sorts by the names in lower case, so such names stand side by side.)
    for (auto run = all.begin(); run != all.end();) {
        // For example, "b.txt", "B.txt" (adjacent after the lower-case sort) become "B.txt",
        // "b.txt", because QString compares code units and upper case comes first.
        const QString folded = run->fileName().toLower();
        auto end = run + 1;
        while (end != all.end() && end->fileName().toLower() == folded)
            ++end;
        if (end - run > 1)
            std::sort(run, end, [](const QFileInfo &a, const QFileInfo &b) { return a.fileName() < b.fileName(); });
        run = end;
    }
    return all;
}

} // namespace

QList<PaneRow> ListPaneFolder(const QString &folder, bool *readable)
{
    const QFileInfoList all = entries(folder, QDir::AllEntries, readable);
    QList<PaneRow> rows;
    rows.reserve(all.size());
    QSet<QString> seen;
    seen.reserve(all.size());
    for (const QFileInfo &info : all) {
        // Folders only in this pass, so a folder is listed before a file whose name matches it in
        // lower case.
        if (!info.isDir())
            continue;
        const QString name = info.fileName();
        if (seen.contains(name.toLower()))
            continue;
        seen.insert(name.toLower());
        rows.append({name, QString()});
    }
    for (const QFileInfo &info : all) {
        const QString name = info.fileName();
        const QString ext = FileExtension(name);
        // Every folder's lower-case name is already in `seen`, so this pass only adds files.
        if (ext == QLatin1String("Unknown") || seen.contains(name.toLower()))
            continue;
        seen.insert(name.toLower());
        rows.append({name, ext});
    }
    return rows;
}

QStringList ListSubfolders(const QString &root)
{
    QStringList names;
    for (const QFileInfo &info : entries(root, QDir::Dirs, nullptr))
        names << info.fileName();
    return names;
}

void PaneHistory::reset(const QString &normalisedRoot)
{
    path = normalisedRoot;
    m_history[0] = path;
    level = 0;
}

bool PaneHistory::enter(const QString &name)
{
    // The array has MaxLevel + 1 slots, so level 10 is the deepest slot that can be written.
    if (level >= MaxLevel)
        return false;
    ++level;
    path = ExplorerPaths::subFolder(path, name);
    m_history[std::size_t(level)] = path;
    return true;
}

QString PaneHistory::back()
{
    // At level 0 this returns the root again.
    level = level > 0 ? level - 1 : 0;
    path = m_history[std::size_t(level)];
    return path;
}

void PaneHistory::pick(const QString &normalisedRoot, const QString &name)
{
    // Any deeper history is dropped: slot 0 is the root and slot 1 is the picked folder.
    path = ExplorerPaths::subFolder(normalisedRoot, name);
    m_history[0] = normalisedRoot;
    m_history[1] = path;
    level = 1;
}
