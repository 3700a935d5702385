#pragma once

#include "SkinnedForm.h"

#include <QList>

class ButtonEx;
class QTreeWidget;
class QTreeWidgetItem;
struct FavoriteFolder;
struct FavoriteList;

// The favourites editor shared by the three lists (USB/NET, explorer, compressor): a skinned
// window with the list of favourites (caption, folder) and five buttons: Edit (a new folder for
// the selected row), Add, Del, App (save) and Can (close without saving).
//
// The two column headers name the list being edited, its captions and paths sections; saving
// writes to the sections they name. Opening it for a list (the menus' "Edit Favorites"):
//     place it, show it, then editFavorites(list)     (or clear the rows, set the headers, and
//                                                      run the list's loader)
// Created hidden at start-up by the settings loader; closed (unloaded) by a save or by Can.
class frmFavDel : public SkinnedForm
{
    Q_OBJECT
public:
    explicit frmFavDel(QWidget *parent = nullptr);

    QTreeWidget *ListView1 = nullptr;
    QList<ButtonEx *> btnCommand; // indices 0 to 4

    // The rows as the list shows them, top to bottom.
    QList<FavoriteFolder> rows() const;

    static constexpr int kWidthTwips = 5880;
    static constexpr int kHeightTwips = 2280;

public slots:
    void Form_Load();

    // Fill the rows from the USB/NET, explorer or compressor list (the caller cleared the rows
    // and set the headers).
    void TrayFavorites_Load();
    void ExpFavorites_Load();
    void CSOFavorites_Load();

    // Writes the rows into the sections the headers name, says so, makes the list's menu form
    // reload, and closes the editor.
    void Build_Favorites();

    void btnCommand_Click(int index);

    // Clears the rows, sets the headers to the list of `captionsSection` ("USB_NET Favorites",
    // "Favorites" or "CSO Favorites") and runs its loader.
    void editFavorites(const QString &captionsSection);

protected:
    void moveEvent(QMoveEvent *event) override;

private:
    void loadList(const FavoriteList &list, const char *module, const char *procedure);
    QTreeWidgetItem *addRow(const FavoriteFolder &favorite);
    QTreeWidgetItem *selectedRow() const;
    void sortByColumn(int column);
    void closeEditor();

    int m_sortKey = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
