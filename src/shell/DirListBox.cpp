/*
 * Shows a folder tree as a flat list. The ancestors of m_path come first, from "/" down, followed
 * by m_path's sub-folders, and each entry stores its full path and its depth as item data. setPath
 * checks the target through listableFolder, stores it and rebuilds the whole list. A double click
 * or Enter goes through open, which calls setPath inside Guarded. IndentDelegate reads the depth
 * role to shift each entry right when painting and sizing. m_children keeps the sub-folder paths
 * in listed order for listCount and list.
 */
#include "DirListBox.h"

#include "AppError.h"
#include "AppPaths.h"
#include "ResourceImage.h"
#include "ReportError.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace {

// These are the item data roles: the full folder path, and the depth (0 for "/") that
// IndentDelegate turns into pixels.
constexpr int kPathRole = Qt::UserRole;
constexpr int kLevelRole = Qt::UserRole + 1;
constexpr int kIndentPx = 7;
constexpr int kMaxIndentLevels = 8;

// Draws an entry moved right by its depth.
class IndentDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem o(option);
        o.rect.setLeft(o.rect.left() + indent(index));
        QStyledItemDelegate::paint(painter, o, index);
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // The width grows by the same indent that paint adds, so the shifted text still fits its
        // hint.
        s.rwidth() += indent(index);
        return s;
    }

private:
    static int indent(const QModelIndex &index)
    {
        // Depth is capped at 8 steps of 7 px, so level 3 is drawn 21 px right and every level from
        // 8 on sits 56 px in.
        return std::min(index.data(kLevelRole).toInt(), kMaxIndentLevels) * kIndentPx;
    }
};

QIcon folderIcon(bool open)
{
    const QString file = open ? QStringLiteral("icons/folder-open-16.png")
                              : QStringLiteral("icons/folder-closed-16.png");
    // Falls back to the platform's folder icon when the program's own image is absent.
    if (AppPaths::hasResource(file))
        return ResourceImage::icon(file);
    return QFileIconProvider().icon(QFileIconProvider::Folder);
}

} // namespace

DirListBox::DirListBox(QWidget *parent)
    : QListWidget(parent)
{
    setItemDelegate(new IndentDelegate(this));
    setUniformItemSizes(true);
    setIconSize(QSize(16, 16));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QListWidget::itemDoubleClicked, this, &DirListBox::open);
    // The home folder is set directly rather than through setPath, so it is not checked and no
    // Change is emitted.
    m_path = QDir::homePath();
    rebuild();
}

QString DirListBox::listableFolder(const QString &base, const QString &path, const QString &source)
{
    // A relative path is resolved against base, or against the process's current folder when base
    // is empty, and then cleaned. With base "/home/a" and path "../b", wanted is "/home/b".
    const QString wanted = QDir::cleanPath(QDir(base.isEmpty() ? QDir::currentPath() : base).absoluteFilePath(path));
    const QFileInfo info(wanted);
    // The folder must be executable as well as readable for its entries to be reached. An empty
    // path is refused even though it would resolve to base.
    if (path.isEmpty() || !info.isDir() || !info.isReadable() || !info.isExecutable())
        throw AppException(AppError::fromNumber(AppError::PathNotFound, source));
    return wanted;
}

void DirListBox::setPath(const QString &path)
{
    const QString wanted = listableFolder(m_path, path, QStringLiteral("Dir1"));
    // m_path is stored and the list rebuilt even when unchanged, so setting the same folder
    // re-reads it. Only a real change emits Change.
    const bool changed = wanted != m_path;
    m_path = wanted;
    rebuild();
    if (changed)
        emit Change();
}

void DirListBox::refresh()
{
    rebuild();
}

QListWidgetItem *DirListBox::itemOf(const QString &folder) const
{
    for (int i = 0; i < count(); ++i)
        if (item(i)->data(kPathRole).toString() == folder)
            return item(i);
    return nullptr;
}

void DirListBox::rebuild()
{
    // clear deletes the old items, so any pointer returned by itemOf is dead after a rebuild.
    clear();
    m_children.clear();
    const QIcon openIcon = folderIcon(true);
    const QIcon closedIcon = folderIcon(false);

    // The ancestors, "/" first.
    QStringList chain;
    // Walks up with QFileInfo::path, prepending each step, so "/home/a" gives "/", "/home",
    // "/home/a". The check that path returned its own input stops the walk at a root other than
    // "/".
    for (QString p = m_path; !p.isEmpty();) {
        chain.prepend(p);
        if (p == QLatin1String("/"))
            break;
        const QString up = QFileInfo(p).path();
        if (up == p)
            break;
        p = up;
    }
    int level = 0;
    // current ends as the last ancestor, m_path itself, which becomes the selected entry.
    QListWidgetItem *current = nullptr;
    for (const QString &p : chain) {
        // "/" has no file name, so the root is shown as "/".
        const QString name = p == QLatin1String("/") ? p : QFileInfo(p).fileName();
        auto *it = new QListWidgetItem(openIcon, name, this);
        it->setData(kPathRole, p);
        it->setData(kLevelRole, level++);
        it->setToolTip(p);
        current = it;
    }
    // Sub-folders are sorted by name without regard to case, with "." and ".." left out. They take
    // the level one past m_path's, because level was already incremented after it.
    const QDir dir(m_path);
    const QStringList names =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        const QString full = dir.filePath(name);
        m_children.append(full);
        auto *it = new QListWidgetItem(closedIcon, name, this);
        it->setData(kPathRole, full);
        it->setData(kLevelRole, level);
    }
    if (current) {
        // A hidden list scrolls to its current entry when it is shown (the view remembers it):
        // scrolling now would lay out every entry for a list nobody sees yet.
        setCurrentItem(current);
        if (isVisible())
            scrollToItem(current);
    }
}

void DirListBox::open(QListWidgetItem *item)
{
    if (!item)
        return;
    const QString target = item->data(kPathRole).toString();
    // A listed folder may have vanished since the list was built; the AppException from setPath is
    // handed to Guarded under "Main" / "Dir1".
    Guarded(QStringLiteral("Main"), QStringLiteral("Dir1"), [&] { setPath(target); });
}

void DirListBox::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter open the current entry and are not passed on; every other key keeps the
    // list's own handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        open(currentItem());
        return;
    }
    QListWidget::keyPressEvent(event);
}
