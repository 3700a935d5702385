#pragma once

#include "CisoToolIndex.h"

#include <QList>
#include <QWidget>

class ButtonEx;
class QAction;
class QMenu;

// The compressor window's menu form: never shown, it owns the three popup menus of frmCiso.
//   menu          the tool menu ("&File"): Ciso, Ciso Plus, About, Exit
//   mnuMenu_1     the list menu (right button on the list): Select All, Selete None, Delete All
//   mnuCSO_Favs   the favourites menu ("&Fav's"): Add, Edit, and one entry per CSO favourite
// Every menu and action carries its design name as objectName ("mnuCiso(2)",
// "mnuCSO_Favorites(3)" ...). Loaded on first use; the favourites editor unloads it after saving
// so that the next use reads the new list.
class frmCisoMnu : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int CisoToolIndex READ toolIndex WRITE setToolIndex)
public:
    frmCisoMnu();
    ~frmCisoMnu() override;

    static frmCisoMnu *get();
    static frmCisoMnu *existing();

    QMenu *menu = nullptr;
    QMenu *mnuMenu_1 = nullptr;
    QMenu *mnuCSO_Favs = nullptr;
    QAction *mnuAbout = nullptr;
    QAction *mnuExit = nullptr;
    QAction *mnuSA_Ciso = nullptr;
    QAction *mnuSN_Ciso = nullptr;
    QAction *mnuDA_Ciso = nullptr;
    QAction *mnuCSO_AddFav = nullptr;
    QAction *mnuCSO_EditFav = nullptr;

    // Tool entries 0 and 2 (nullptr for other indices).
    QAction *mnuCiso(int index) const;
    // Favourite entries: 0 the separator, 1..n the favourites (nullptr past the end).
    QAction *mnuCSO_Favorites(int index) const;
    int favoriteCount() const { return int(m_favorites.size()); }

    // Shows or hides "Select All", "Selete None" and "Delete All".
    void setListEntriesVisible(bool visible);
    // Pops a menu up at the mouse pointer, owned by the compressor window.
    void popup(QMenu *m);
    // Pops a menu up under `button`, its first item active, for a click the keyboard or
    // assistive technology gave it; a click of the mouse opens it at the pointer (popup).
    void popupUnder(QMenu *m, ButtonEx *button);

    int toolIndex() const { return CisoToolIndex(); }
    void setToolIndex(int index) { setCisoToolIndex(index); }

public slots:
    Q_INVOKABLE void Form_Load();
    void mnuCiso_Click(int index);
    void mnuAbout_Click();
    void mnuExit_Click();
    void mnuSA_Ciso_Click();
    void mnuSN_Ciso_Click();
    void mnuDA_Ciso_Click();
    void mnuCSO_AddFav_Click();
    void mnuCSO_EditFav_Click();
    void mnuCSO_Favorites_Click(int index);

private:
    QAction *addFavorite(int index, const QString &caption);

    QAction *m_ciso[3] = {nullptr, nullptr, nullptr};
    QList<QAction *> m_favorites;
};
