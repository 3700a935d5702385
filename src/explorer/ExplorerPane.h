#pragma once

#include <QList>
#include <QString>

#include <array>

// What one pane of the explorer holds, without widgets: its root, the folder it lists, the
// history of folders entered below the root, and the rows of a folder.
//
// Folders are written with "/" between their parts and always end in "/" ("/media/psp/PSP/").
// Each level entered below the root is kept in the history (at most MaxLevel deep), so a click
// on a column header steps back one level.

// One row of a pane: the entry's name and, for a file, its extension (empty for a folder: an
// empty extension is what marks a folder row everywhere).
struct PaneRow
{
    QString name;
    QString ext;
    bool isFolder() const { return ext.isEmpty(); }
    bool operator==(const PaneRow &) const = default;
};

namespace ExplorerPaths {

// The folder a root names, ending in "/", doubled separators reduced to one. An empty computer
// root is the user's home folder; an empty PSP root names no folder at all ("").
QString normalisedRoot(const QString &root, bool pspPane);

// `folder` (ending in "/") joined with `name`, ending in "/".
QString subFolder(const QString &folder, const QString &name);

// `folder` without its trailing "/" (the root "/" stays "/").
QString withoutSlash(const QString &folder);

// Whether `path` names an existing folder.
bool folderExists(const QString &path);

} // namespace ExplorerPaths

// The rows of `folder`, as a pane lists them: first its subfolders, then its entries whose name
// ends in a dot and one to four characters (files, and folders so named, met a second time),
// each pass in name order; hidden entries (a leading dot) are never listed; a name met again
// (compared without regard to case) keeps its first row, so a folder row wins. `readable` tells
// whether the folder could be read at all.
QList<PaneRow> ListPaneFolder(const QString &folder, bool *readable = nullptr);

// The names of the subfolders of `root`, in name order (the pane's combo box).
QStringList ListSubfolders(const QString &root);

// The folder state of one pane.
class PaneHistory
{
public:
    static constexpr int MaxLevel = 10;

    QString root;   // as read from the settings
    QString path;   // the folder listed, ending in "/"
    int level = 0;

    QString entry(int index) const { return m_history.at(std::size_t(index)); }

    // Back to the (normalised) root: level 0.
    void reset(const QString &normalisedRoot);
    // One level down into `name` of the current folder; false (nothing changes) at MaxLevel.
    bool enter(const QString &name);
    // One level back (not below 0); returns the folder to list.
    QString back();
    // A top-level folder of the root (the combo box): level 1.
    void pick(const QString &normalisedRoot, const QString &name);

private:
    std::array<QString, MaxLevel + 1> m_history;
};
