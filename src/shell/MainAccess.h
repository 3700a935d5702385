#pragma once

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;
class frmMain;

// What the file list's commands use of the main window (frmMain): its folder, its file list and
// the path of the row last clicked. Each gives nothing / does nothing without a main window.
namespace MainAccess {

frmMain *form();
// The folder of Dir1.
QString folder();
// Drive1 reads the mounted drives again.
void refreshDrives();
// Dir1_Change: the file list is filled again.
void refreshList();
// The file list, and its selected row (the current row when it is selected, else nullptr).
QTreeWidget *list();
QTreeWidgetItem *selectedRow();

} // namespace MainAccess
