#include "Favorites.h"

#include "AppPaths.h"
#include "ProfileIni.h"
#include "SettingsStore.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QStorageInfo>

bool FavoriteFolder::isDeadSlot() const
{
    return caption == Favorites::DeadSlot;
}

namespace Favorites {

const FavoriteList &usbNet()
{
    static const FavoriteList list{QStringLiteral("USB_NET Favorites"), QStringLiteral("USB_NET Links"),
                                   QStringLiteral("frmMenu"), QStringLiteral("mnuTFavorites")};
    return list;
}

const FavoriteList &explorer()
{
    static const FavoriteList list{QStringLiteral("Favorites"), QStringLiteral("Links"),
                                   QStringLiteral("frmGameAppMnu"), QStringLiteral("mnuFavorites")};
    return list;
}

const FavoriteList &cso()
{
    static const FavoriteList list{QStringLiteral("CSO Favorites"), QStringLiteral("CSO Links"),
                                   QStringLiteral("frmCisoMnu"), QStringLiteral("mnuCSO_Favorites")};
    return list;
}

const FavoriteList *byCaptionsSection(const QString &captionsSection)
{
    for (const FavoriteList *list : {&usbNet(), &explorer(), &cso()}) {
        if (list->captions.compare(captionsSection.trimmed(), Qt::CaseInsensitive) == 0)
            return list;
    }
    return nullptr;
}

QList<FavoriteFolder> read(const FavoriteList &list)
{
    const QString file = AppPaths::optIni();
    QList<FavoriteFolder> out;
    for (int n = 1;; ++n) {
        const QString key = QString::number(n);
        const QString caption = ReadINI(list.captions, key, file);
        if (caption.isEmpty())
            break;
        out.append({caption, ReadINI(list.links, key, file)});
    }
    return out;
}

QString captionFor(const QString &folder)
{
    const QString clean = QDir::cleanPath(folder);
    const QString name = QFileInfo(clean).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    if (!base.isEmpty())
        return base;
    if (!name.isEmpty())
        return name; // ".games": nothing before the dot, the whole name is the caption
    // A drive root: the drive's name, its mount point.
    const QString root = QStorageInfo(clean).rootPath();
    return root.isEmpty() ? clean : root;
}

bool write(const FavoriteList &list, int n, const FavoriteFolder &favorite)
{
    const QString key = QString::number(n);
    return WriteOpt(list.captions, key, favorite.caption) && WriteOpt(list.links, key, favorite.path);
}

bool save(const QString &captionsSection, const QString &linksSection, const QList<FavoriteFolder> &rows)
{
    const QString file = AppPaths::optIni();
    if (!ProfileIni::removeSection(file, captionsSection) || !ProfileIni::removeSection(file, linksSection))
        return false;
    for (int i = 0; i < rows.size(); ++i) {
        const QString key = QString::number(i + 1);
        if (!WriteOpt(captionsSection, key, rows.at(i).caption) || !WriteOpt(linksSection, key, rows.at(i).path))
            return false;
    }
    return true;
}

QString itemName(const QString &itemArray, int n)
{
    return itemArray + QLatin1Char('(') + QString::number(n) + QLatin1Char(')');
}

int itemCount(const QMenu *menu, const QString &itemArray)
{
    int count = 0;
    const QString prefix = itemArray + QLatin1Char('(');
    for (const QAction *a : menu->actions()) {
        if (a->objectName().startsWith(prefix))
            ++count;
    }
    return count;
}

QAction *appendItem(QMenu *menu, const QString &itemArray, int n, const QString &caption,
                    const std::function<void(int)> &onClick)
{
    // A folder's name is shown as it is named: an "&" in it marks no access key.
    auto *item = new QAction(QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&")), menu);
    item->setObjectName(itemName(itemArray, n));
    item->setVisible(caption != DeadSlot);
    if (onClick)
        QObject::connect(item, &QAction::triggered, menu, [onClick, n] { onClick(n); });
    menu->addAction(item);
    return item;
}

int loadMenu(QMenu *menu, const FavoriteList &list, const std::function<void(int)> &onClick)
{
    const QList<FavoriteFolder> favorites = read(list);
    for (int i = 0; i < favorites.size(); ++i)
        appendItem(menu, list.itemArray, i + 1, favorites.at(i).caption, onClick);
    return int(favorites.size());
}

int addToMenu(QMenu *menu, const FavoriteList &list, const QString &folder,
              const std::function<void(int)> &onClick)
{
    const int n = itemCount(menu, list.itemArray);
    const FavoriteFolder favorite{captionFor(folder), folder};
    if (!write(list, n, favorite))
        return 0;
    appendItem(menu, list.itemArray, n, favorite.caption, onClick);
    return n;
}

} // namespace Favorites
