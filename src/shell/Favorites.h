#pragma once

#include <QList>
#include <QString>

class IniDocument;

#include <functional>

class QAction;
class QMenu;

// The three lists of favourite folders kept in Opt.ini: the USB/NET list (folders to serve),
// the explorer's list and the compressor's list.
//
// A list is two sections: favourite n is key "n" of the captions section (the menu caption) with
// key "n" of the paths section (the folder). A list ends at its first number whose caption is
// empty or missing. The caption "EMPTY" marks a dead slot: it keeps its number, shows nothing.

// One favourite.
struct FavoriteFolder
{
    QString caption;
    QString path;

    bool isDeadSlot() const;
    bool operator==(const FavoriteFolder &) const = default;
};

// One list: its two sections, the menu form that shows it, and that form's item array.
struct FavoriteList
{
    QString captions;   // "USB_NET Favorites"
    QString links;      // "USB_NET Links"
    QString menuForm;   // "frmMenu"
    QString itemArray;  // "mnuTFavorites"
};

namespace Favorites {

// The caption of a dead slot.
inline const QString DeadSlot = QStringLiteral("EMPTY");

const FavoriteList &usbNet();     // "USB_NET Favorites" / "USB_NET Links", frmMenu.mnuTFavorites
const FavoriteList &explorer();   // "Favorites" / "Links", frmGameAppMnu.mnuFavorites
const FavoriteList &cso();        // "CSO Favorites" / "CSO Links", frmCisoMnu.mnuCSO_Favorites
// The list whose captions section is `captionsSection` (compared without regard to case, as
// Opt.ini's names are); nullptr for any other name.
const FavoriteList *byCaptionsSection(const QString &captionsSection);

// The favourites of a list in number order, up to its first empty caption.
QList<FavoriteFolder> read(const FavoriteList &list);
QList<FavoriteFolder> readFrom(const IniDocument &doc, const QString &captionsSection, const QString &linksSection);

// Why `favorite` cannot be kept ("" when it can): a caption or folder with a line break in it
// would write lines of its own into Opt.ini.
QString refusal(const FavoriteFolder &favorite);

// The caption a chosen folder gets: its name without the part after its last dot; for a
// drive root (or a name that leaves nothing) the drive's name, its mount point.
QString captionFor(const QString &folder);

// Writes favourite n (caption and path) in one replacement of Opt.ini. False (and *error says
// why) when the favourite is refused or Opt.ini could not be written; nothing changes then.
bool write(const FavoriteList &list, int n, const FavoriteFolder &favorite, QString *error = nullptr);

// Replaces a whole list by `rows`, numbered densely from 1 in their order: both sections are
// removed first (every copy, whatever the letter case of its header), so no entry of the old
// list survives behind the new one. A list new to Opt.ini (or no Opt.ini at all) is saved
// like any other. One replacement of Opt.ini: false (and *error says why) when a row is refused
// or Opt.ini could not be written, and then nothing changes.
bool save(const QString &captionsSection, const QString &linksSection,
          const QList<FavoriteFolder> &rows, QString *error = nullptr);
// The same change on a document.
bool saveInto(IniDocument &doc, const QString &captionsSection, const QString &linksSection,
              const QList<FavoriteFolder> &rows, QString *error = nullptr);

// --- the menus that show a list ---

// Menu item n of an item array is the action named "array(n)"; item 0 (a separator below the
// menu's "Add Favorites" and "Edit Favorites") belongs to the menu's definition.
QString itemName(const QString &itemArray, int n);

// The items of the array in `menu`, item 0 and hidden dead slots included.
int itemCount(const QMenu *menu, const QString &itemArray);

// Appends item n for `caption` (hidden for a dead slot); a click calls `onClick(n)`.
QAction *appendItem(QMenu *menu, const QString &itemArray, int n, const QString &caption,
                    const std::function<void(int)> &onClick);

// The menu loader: appends items 1, 2, ... for the list's favourites, up to the first empty
// caption. Returns how many it appended.
int loadMenu(QMenu *menu, const FavoriteList &list, const std::function<void(int)> &onClick);

// The adder: writes `folder` as favourite n = itemCount() (the next free number when the list
// has no gap) and appends its item. Returns n, or 0 (and *error says why) when the folder is
// refused or Opt.ini could not be written.
int addToMenu(QMenu *menu, const FavoriteList &list, const QString &folder,
              const std::function<void(int)> &onClick, QString *error = nullptr);

} // namespace Favorites
