#pragma once

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// What the menus use of the main window (frmMain): its folder and drive lists, its file list and
// the path of the row last clicked. Each returns nothing / does nothing when the main window or
// the control is absent.
namespace MainAccess {

QWidget *form();
// The folder of Dir1.
QString folder();
// Drive1 takes the drive that holds `folder`, then Dir1 the folder (the file list refills).
// Throws AppException 76 when the folder does not exist.
void setFolder(const QString &folder);
// Drive1 reads the mounted drives again.
void refreshDrives();
// Runs Dir1_Change: the file list is filled again.
void refreshList();
// The file list, and its selected row (the current row when it is selected, else nullptr).
QTreeWidget *list();
QTreeWidgetItem *selectedRow();
// The caption of lblReName: the full path of the row last clicked.
QString renameSource();
// Runs the main window's Execute.
void execute();

} // namespace MainAccess
