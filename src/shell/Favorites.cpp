/*
 * Reads, writes and shows the three favourite-folder lists of Opt.ini. A FavoriteList names a
 * list's two sections and the menu item array that shows it. readFrom pairs key n of the two
 * sections, read does so on Opt.ini, and loadMenu turns the result into QActions named by
 * itemName. Writes go through a SettingsTransaction: write sets one pair of keys, and save
 * replaces both sections through saveInto working on a copy. refusal is checked before anything is
 * written.
 */
#include "Favorites.h"

#include "AppPaths.h"
#include "IniDocument.h"
#include "SettingsStore.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMenu>
#include <QStorageInfo>

bool FavoriteFolder::isDeadSlot() const
{
    return caption == Favorites::DeadSlot;
}

namespace Favorites {

// Each list is a function-local static, built once and returned by reference, so the pointers from
// byCaptionsSection stay valid.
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
        // Only the argument is trimmed; the stored section names carry no spaces.
        if (list->captions.compare(captionsSection.trimmed(), Qt::CaseInsensitive) == 0)
            return list;
    }
    return nullptr;
}

QList<FavoriteFolder> readFrom(const IniDocument &doc, const QString &captionsSection, const QString &linksSection)
{
    // One pass over each section. The keys looked up are numbers, which no other spelling of a
    // name matches, so the trimmed name is the whole comparison.
    const auto byKey = [&](const QString &section) {
        QHash<QString, QString> out;
        // When a section repeats a key, insert keeps the last value.
        for (IniDocument::Entry &e : doc.entries(section))
            out.insert(std::move(e.key), std::move(e.value));
        return out;
    };
    const QHash<QString, QString> captions = byKey(captionsSection);
    if (captions.isEmpty())
        return {};
    const QHash<QString, QString> links = byKey(linksSection);
    QList<FavoriteFolder> out;
    // Numbering starts at 1 and stops at the first missing or empty caption. Captions 1, 2 and 4
    // give two favourites, and 4 is never read. A missing link gives an empty path.
    for (int n = 1;; ++n) {
        const QString key = QString::number(n);
        const QString caption = captions.value(key);
        if (caption.isEmpty())
            break;
        out.append({caption, links.value(key)});
    }
    return out;
}

QList<FavoriteFolder> read(const FavoriteList &list)
{
    return readFrom(ReadDocument(AppPaths::optIni()), list.captions, list.links);
}

QString refusal(const FavoriteFolder &favorite)
{
    // A line break in either field would start a new line of the ini file.
    const auto broken = [](const QString &s) { return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r')); };
    if (broken(favorite.path))
        return QStringLiteral("The folder \"%1\" has a line break in its name: it cannot be kept as a favourite.")
            .arg(favorite.path);
    if (broken(favorite.caption))
        return QStringLiteral("The caption \"%1\" has a line break in it: it cannot be kept as a favourite.")
            .arg(favorite.caption);
    return QString();
}

QString captionFor(const QString &folder)
{
    const QString clean = QDir::cleanPath(folder);
    const QString name = QFileInfo(clean).fileName();
    // The text after the last dot is dropped: "/games/Psp.Iso" gives "Psp" and "/games/a.b.c"
    // gives "a.b".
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

bool write(const FavoriteList &list, int n, const FavoriteFolder &favorite, QString *error)
{
    const QString refused = refusal(favorite);
    if (!refused.isEmpty()) {
        if (error)
            *error = refused;
        return false;
    }
    const QString key = QString::number(n);
    // Both WriteOpt calls go into the transaction, and the && chain stops at the first failure, so
    // commit is skipped.
    SettingsTransaction t;
    return WriteOpt(list.captions, key, favorite.caption, error) && WriteOpt(list.links, key, favorite.path, error)
        && t.commit(error);
}

bool saveInto(IniDocument &doc, const QString &captionsSection, const QString &linksSection,
              const QList<FavoriteFolder> &rows, QString *error)
{
    for (const FavoriteFolder &row : rows) {
        const QString refused = refusal(row);
        if (!refused.isEmpty()) {
            if (error)
                *error = refused;
            return false;
        }
    }
    // Works on a copy, so a setValue failing midway leaves doc as it was.
    IniDocument changed = doc;
    changed.removeSection(captionsSection);
    changed.removeSection(linksSection);
    // Rows are renumbered 1, 2, 3, ... with no gaps, whatever numbers they had, and dead slots
    // stay as rows captioned "EMPTY".
    for (int i = 0; i < rows.size(); ++i) {
        const QString key = QString::number(i + 1);
        if (!changed.setValue(captionsSection, key, rows.at(i).caption, error)
            || !changed.setValue(linksSection, key, rows.at(i).path, error))
            return false;
    }
    doc = std::move(changed);
    return true;
}

bool save(const QString &captionsSection, const QString &linksSection, const QList<FavoriteFolder> &rows,
          QString *error)
{
    SettingsTransaction t;
    return saveInto(t.document(), captionsSection, linksSection, rows, error) && t.commit(error);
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
    // A dead slot is hidden but still counted by itemCount, so later numbers do not shift.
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
              const std::function<void(int)> &onClick, QString *error)
{
    // n counts every item of the array, item 0 included: with item 0 and favourites 1 to 3 in the
    // menu, n is 4.
    const int n = itemCount(menu, list.itemArray);
    const FavoriteFolder favorite{captionFor(folder), folder};
    // On failure nothing is appended and 0 is returned, which no favourite uses.
    if (!write(list, n, favorite, error))
        return 0;
    appendItem(menu, list.itemArray, n, favorite.caption, onClick);
    return n;
}

} // namespace Favorites
