/*
 * Edits one favourites list at a time in a skinned window. editFavorites() picks the list by its
 * captions section, sets the two headers from it and fills the rows through loadList() and
 * addRow(). The buttons from kButtons all route through btnCommand_Click() by index. Saving reads
 * the section names back from the headers and the entries from rows(). The sort state set by
 * header clicks is also applied by addRow(), so added rows keep the chosen order.
 */
#include "frmFavDel.h"

#include "AppError.h"
#include "AppPaths.h"
#include "ResourceImage.h"
#include "AppSettings.h"
#include "ArtPalette.h"
#include "ButtonEx.h"
#include "Favorites.h"
#include "FileHelpers.h"
#include "Forms.h"
#include "ListLook.h"
#include "Prompts.h"
#include "ReportError.h"
#include "ShellWindows.h"
#include "Twips.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

namespace {

const QString kFavs = QStringLiteral("Favs");

QIcon rowIcon(const char *file)
{
    const QString relative = QStringLiteral("icons/") + QLatin1String(file);
    return ResourceImage::icon(relative);
}

// The list's own colours until the settings give it theirs.
void setListBrush(QTreeWidget *list, QPalette::ColorRole role, const QBrush &brush)
{
    // The role is set in all three colour groups, so the list keeps its colours when the window is
    // inactive or disabled.
    QPalette pal = list->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setBrush(group, role, brush);
    list->setPalette(pal);
}

struct ButtonDesign
{
    // Top edge in twips; every button shares the same left edge and size.
    int top;
    const char *caption;
    const char *tip;
};

// The array position is the index btnCommand_Click() receives: 0 Edit, 1 Add, 2 Delete, 3 Apply, 4
// Cancel.
const ButtonDesign kButtons[] = {
    // Whole words that fit the narrow buttons (the tooltips say more).
    {270, "&Edit", "Change Path"},
    {640, "A&dd", "Add Favorite"},
    {1015, "De&lete", "Delete Favorite"},
    {1390, "A&pply", "Save Favorite's"},
    {1765, "&Cancel", "Close / Cancel"},
};

} // namespace

frmFavDel::frmFavDel(QWidget *parent)
    : SkinnedForm(QStringLiteral("images/background-favorites.bmp"),
                  Twips::toPx(QSize(kWidthTwips, kHeightTwips)), parent)
{
    setWindowTitle(QStringLiteral("Favorites"));
    setProperty("accessibleRole", QStringLiteral("dialog"));

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setAccessibleName(QStringLiteral("Favorite folders"));
    ListView1->setGeometry(Twips::rect(1140, 120, 4620, 2040));
    ListView1->setColumnCount(2);
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->header()->setSectionsClickable(true);
    ListView1->header()->setStretchLastSection(true);
    // 110 px is a floor; loadList() widens the column to its header's size hint when that is
    // larger.
    ListView1->setColumnWidth(0, 110);
    ListView1->setFrameShape(QFrame::NoFrame);
    QFont small = ListView1->font();
    small.setPointSizeF(8);
    ListView1->setFont(small);
    setListBrush(ListView1, QPalette::Base, ArtPalette::panel());
    setListBrush(ListView1, QPalette::AlternateBase, ArtPalette::panel());
    setListBrush(ListView1, QPalette::Text, ArtPalette::text());
    setListBrush(ListView1, QPalette::Highlight, ArtPalette::accent());
    setListBrush(ListView1, QPalette::HighlightedText, ArtPalette::text());
    // The headers in the window's colours; the rows keep the list look the settings give them.
    ListView1->header()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: %1; color: %2; border: none;"
                       " border-right: 1px solid %3; padding: 1px 4px; }")
            .arg(ArtPalette::border().name(), ArtPalette::text().name(), ArtPalette::panel().name()));
    connect(ListView1->header(), &QHeaderView::sectionClicked, this, &frmFavDel::sortByColumn);

    // Buttons are appended in table order, so btnCommand[i] is the button for kButtons[i], and
    // each lambda captures its own i.
    for (int i = 0; i < int(std::size(kButtons)); ++i) {
        auto *b = new ButtonEx(this);
        b->setObjectName(QStringLiteral("btnCommand(%1)").arg(i));
        b->applySkin(ButtonEx::skinSetName(Twips::toPx(QSize(600, 240))));
        b->move(Twips::toPx(QPoint(290, kButtons[i].top)));
        QFont f = b->font();
        f.setPointSizeF(7);
        b->setFont(f);
        b->setCaption(QLatin1String(kButtons[i].caption));
        b->setToolTipText(QLatin1String(kButtons[i].tip));
        connect(b, &ButtonEx::Click, this, [this, i] { btnCommand_Click(i); });
        btnCommand.append(b);
    }
}

void frmFavDel::Form_Load()
{
    // Errors are ignored: the editor works without its look.
    try {
        ShellWindows::applyTopmost(this);
        // The list look of the settings, now and while the editor lives.
        ListLook::follow(ListView1);
        reshape();
    } catch (...) {
    }
}

// Rows are read in their current display order, so after a header sort the sorted order is what
// gets saved; a dead-slot row gives an empty path.
QList<FavoriteFolder> frmFavDel::rows() const
{
    QList<FavoriteFolder> out;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = ListView1->topLevelItem(i);
        out.append({row->text(0), row->text(1)});
    }
    return out;
}

QTreeWidgetItem *frmFavDel::addRow(const FavoriteFolder &favorite)
{
    auto *row = new QTreeWidgetItem(ListView1);
    row->setText(0, favorite.caption);
    // A dead slot shows only its caption, with no icons and no path.
    if (!favorite.isDeadSlot()) {
        static const QIcon closed = rowIcon("fav-folder-16.png");
        static const QIcon link = rowIcon("fav-link-16.png");
        row->setIcon(0, closed);
        row->setText(1, favorite.path);
        row->setIcon(1, link);
    }
    // With a sort chosen, the new row is placed by it at once, so the returned row need not be
    // last; while m_sortKey is -1, rows keep insertion order.
    if (m_sortKey >= 0)
        ListView1->sortItems(m_sortKey, m_sortOrder);
    return row;
}

void frmFavDel::loadList(const FavoriteList &list, const char *module, const char *procedure)
{
    // Module and procedure name the error report; the rows are not cleared here, so a caller that
    // skips clearing appends to the old rows.
    Guarded(QLatin1String(module), QLatin1String(procedure), [&] {
        // The first column shows its whole header, whoever set it.
        ListView1->setColumnWidth(0, std::max(110, ListView1->header()->sectionSizeHint(0)));
        for (const FavoriteFolder &favorite : Favorites::read(list))
            addRow(favorite);
    });
}

void frmFavDel::TrayFavorites_Load()
{
    loadList(Favorites::usbNet(), "Tray Favs", "trayLoad Favs");
}

void frmFavDel::ExpFavorites_Load()
{
    loadList(Favorites::explorer(), "Exp Favs", "Load Favs");
}

void frmFavDel::CSOFavorites_Load()
{
    loadList(Favorites::cso(), "CSO Favs", "Load Favs");
}

void frmFavDel::editFavorites(const QString &captionsSection)
{
    const FavoriteList *list = Favorites::byCaptionsSection(captionsSection);
    // An unknown section leaves the current headers and rows untouched.
    if (!list)
        return;
    ListView1->clear();
    ListView1->setHeaderLabels({list->captions, list->links});
    // The list is recognised by address; any list other than the USB/NET and explorer ones goes to
    // the compressor loader.
    if (list == &Favorites::usbNet())
        TrayFavorites_Load();
    else if (list == &Favorites::explorer())
        ExpFavorites_Load();
    else
        CSOFavorites_Load();
}

QTreeWidgetItem *frmFavDel::selectedRow() const
{
    // The current item can exist without being selected, so both are required before a row counts
    // as selected.
    QTreeWidgetItem *row = ListView1->currentItem();
    return row && row->isSelected() ? row : nullptr;
}

void frmFavDel::btnCommand_Click(int index)
{
    Guarded(kFavs, QStringLiteral("Command %1 cl").arg(index), [&] {
        switch (index) {
        case 0:
        case 1: {
            QTreeWidgetItem *row = selectedRow();
            // Edit needs a selected row before the picker opens; Add does not.
            if (index == 0 && !row)
                raiseError(AppError::ObjectNotSet, QStringLiteral("Quorvane"));
            const QString folder = SelectFolder(this, QStringLiteral("Select New Directory"));
            // Cancelling the picker shows a message and changes nothing, for Add and Edit alike.
            if (folder.isEmpty()) {
                Prompts::MsgBox(QStringLiteral("No Folder selected"), Prompts::OKOnly);
                return;
            }
            const FavoriteFolder favorite{Favorites::captionFor(folder), folder};
            if (index == 1) {
                addRow(favorite);
                return;
            }
            // The row may have gone while the picker was open.
            if (ListView1->indexOfTopLevelItem(row) < 0)
                raiseError(AppError::ObjectNotSet, QStringLiteral("Quorvane"));
            row->setText(0, favorite.caption);
            row->setText(1, favorite.path);
            return;
        }
        case 2:
            // Deleting a tree item removes it from the list; with no selection this deletes a null
            // pointer, which does nothing.
            delete selectedRow();
            return;
        case 3:
            Build_Favorites();
            return;
        case 4:
            closeEditor();
            return;
        default:
            return;
        }
    });
}

void frmFavDel::Build_Favorites()
{
    Guarded(kFavs, QStringLiteral("Build Favs"), [&] {
        // The headers hold the section names set by editFavorites(); a blank one raises
        // InvalidCall before anything is written.
        const QString captions = ListView1->headerItem()->text(0);
        const QString links = ListView1->headerItem()->text(1);
        if (captions.trimmed().isEmpty() || links.trimmed().isEmpty())
            raiseError(AppError::InvalidCall, QStringLiteral("Quorvane"));
        QString why;
        // A failed save raises PathFileAccess carrying the reason Favorites::save gave.
        if (!Favorites::save(captions, links, rows(), &why))
            raiseError(AppError::PathFileAccess, QStringLiteral("Quorvane"), why);
        Prompts::MsgBox(QStringLiteral("Favorites Successfully Saved"), Prompts::Information,
                        QStringLiteral("Quorvane: Favorites"));
        // The menu form of the list reloads it on its next use.
        if (const FavoriteList *list = Favorites::byCaptionsSection(captions))
            Forms::unload(list->menuForm);
        closeEditor();
    });
}

void frmFavDel::sortByColumn(int column)
{
    Guarded(QStringLiteral("Favs"), QStringLiteral("ListView1_ColumnClick"), [&] {
        // Clicking the sorted column again flips its order, and another column starts ascending:
        // column 1, column 1, column 0 gives ascending, descending, then ascending on column 0.
        if (m_sortKey == column)
            m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        else
            m_sortOrder = Qt::AscendingOrder;
        m_sortKey = column;
        ListView1->header()->setSortIndicatorShown(true);
        ListView1->header()->setSortIndicator(m_sortKey, m_sortOrder);
        ListView1->sortItems(m_sortKey, m_sortOrder);
    });
}

void frmFavDel::closeEditor()
{
    hide();
    // Unloaded once the click that closed it has returned; a new editor opened meanwhile stays.
    QPointer<frmFavDel> self(this);
    QTimer::singleShot(0, QCoreApplication::instance(), [self] {
        if (self && Forms::existing(QStringLiteral("frmFavDel")) == self)
            Forms::unload(QStringLiteral("frmFavDel"));
    });
}

void frmFavDel::moveEvent(QMoveEvent *event)
{
    SkinnedForm::moveEvent(event);
    // Only a shown editor is pulled back on screen, so placing it while hidden is left as given.
    if (isVisible())
        ShellWindows::keepOnScreen(this);
}
