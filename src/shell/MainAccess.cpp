/*
 * Fetches the main window through Forms::get and hands out its folder, file list and selected row;
 * each returns empty or null, or does nothing, when no window comes back.
 */
#include "MainAccess.h"

#include "DirListBox.h"
#include "DriveListBox.h"
#include "Forms.h"
#include "frmMain.h"

#include <QLabel>
#include <QTreeWidget>

namespace MainAccess {

frmMain *form()
{
    return Forms::get<frmMain>(QStringLiteral("frmMain"));
}

QString folder()
{
    const frmMain *main = form();
    return main ? main->Dir1->path() : QString();
}

void refreshDrives()
{
    if (frmMain *main = form())
        main->Drive1->refresh();
}

void refreshList()
{
    // Calls the folder-change handler directly, so the list refills as after a change of folder.
    if (frmMain *main = form())
        main->Dir1_Change();
}

QTreeWidget *list()
{
    const frmMain *main = form();
    return main ? main->ListView1 : nullptr;
}

QTreeWidgetItem *selectedRow()
{
    QTreeWidget *l = list();
    QTreeWidgetItem *row = l ? l->currentItem() : nullptr;
    // A current row that is not selected gives nullptr.
    return row && row->isSelected() ? row : nullptr;
}

} // namespace MainAccess
