#pragma once

// The fixture of the explorer's tests: a temporary program folder with a computer folder and a
// folder standing in for the PSP's memory stick (PSP/GAME, PSP/SAVEDATA with an ICON0.PNG, ISO),
// Opt.ini pointing the explorer at both, the settings window and the shell's windows, and the
// explorer registered.

#include "AppSettings.h"
#include "TestSupport.h"

#include <QByteArray>
#include <QSize>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;
class frmGameApp;
class frmGameAppMnu;

class ExplorerTest : public HomeTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the two roots (and "Check FreeSpace", ticked unless told) before the explorer loads.
    void setRoots(const QString &comp, const QString &psp);
    // The explorer, created and loaded.
    frmGameApp *explorer();
    frmGameAppMnu *menus();

    // A file below the home folder with `size` bytes (a repeating pattern) or `content`.
    QString file(const QString &relative, const QByteArray &content = QByteArray("data"));
    QString sized(const QString &relative, qint64 size);
    QString folder(const QString &relative);
    // A PNG picture of `size` below the home folder.
    QString picture(const QString &relative, QSize size, Qt::GlobalColor colour = Qt::blue);

    // The row of `list` named `name` (nullptr when missing), and the names of all rows.
    static QTreeWidgetItem *row(QTreeWidget *list, const QString &name);
    static QStringList names(QTreeWidget *list);
    // Makes the row current and highlighted, as a click does.
    static void select(QTreeWidget *list, const QString &name);
    static void tickRow(QTreeWidget *list, const QString &name, bool on = true);

    // Whether the error box was shown for this module and procedure.
    static bool errorShown(const QString &module, const QString &procedure);
    // The last message box's prompt ("" when none).
    static QString lastPrompt();
    // Ticks or clears a box of the settings.
    static void tick(AppSettings::Field field, bool on);

    QString comp;   // the computer folder
    QString psp;    // the PSP's memory stick
};
