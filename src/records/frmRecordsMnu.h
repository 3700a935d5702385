#pragma once

#include "RecordList.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

class QAction;
class QMenu;
class QTreeWidgetItem;
class frmRecords;

// The records window's menu form: never shown, it owns the four popup menus of frmRecords and
// their commands.
//   mnuMenu      "&File": Add List, Clear List, Grab List, Save List, Brackmoor > Game Info, Exit
//   mnuHelp      "&Help": About, Help
//   mnuFileList  right button on a selected record list: Refresh List, ReName File, Delete File
//   mnuLstMenu   right button on the games list: Add Game, ClipBoard Title, Game Notes,
//                Search Info, Brackmoor, Del G-Notes, Delete Index, Remove Dups
// Every menu and item carries its design name as objectName; the submenu "Brackmoor" and its
// item share the name mnuBrackmoor.
//
// Public members for other windows: the look-ups sGameSpot, strFront and strBoth, and
// mnuWeb_Click, which places the browser window beside the records window and shows it.
//
// Source files by concern: frmRecordsMnu.cpp (menus, list and file commands),
// frmRecordsMnu_build.cpp (Add List, Grab List, Add Game, Save List), frmRecordsMnu_web.cpp
// (the look-ups and the browser window).
class frmRecordsMnu : public QWidget
{
    Q_OBJECT
public:
    frmRecordsMnu();
    ~frmRecordsMnu() override;

    static frmRecordsMnu *get();
    static frmRecordsMnu *existing();

    QMenu *mnuMenu = nullptr;
    QMenu *mnuBrackmoor = nullptr;
    QMenu *mnuHelp = nullptr;
    QMenu *mnuFileList = nullptr;
    QMenu *mnuLstMenu = nullptr;

    QAction *mnuAddList = nullptr;
    QAction *mnuClearList = nullptr;
    QAction *mnuGrabList = nullptr;
    QAction *mnuSaveList = nullptr;
    QAction *mnuWeb = nullptr;
    QAction *mnuExit = nullptr;
    QAction *mnuAbout = nullptr;
    QAction *mnuHelp2 = nullptr;
    QAction *mnuRefreshList = nullptr;
    QAction *mnuRenameFile = nullptr;
    QAction *mnuDeleteFile = nullptr;
    QAction *mnuAddGame = nullptr;
    QAction *mnuClipBoard = nullptr;
    QAction *mnuGNotes = nullptr;
    QAction *mnuSearchInfo = nullptr;
    QAction *mnuSrchBrackmoor = nullptr;
    QAction *mnuDGNotes = nullptr;
    QAction *mnuDelIndex = nullptr;
    QAction *mnuRemoveDups = nullptr;

    // The help text of "Help" (eighteen lines joined by CR LF).
    static QString helpText();

public slots:
    Q_INVOKABLE void Form_Load();

    // Public members.
    void sGameSpot(const QString &title);
    void strFront(const QString &title);
    void strBoth(const QString &front, const QString &back);
    void mnuWeb_Click();

    // "Menu".
    void mnuAddList_Click();
    void mnuClearList_Click();
    void mnuGrabList_Click();
    void mnuSaveList_Click();
    void mnuExit_Click();
    // "Help".
    void mnuAbout_Click();
    void mnuHelp2_Click();
    // "File List".
    void mnuRefreshList_Click();
    void mnuRenameFile_Click();
    void mnuDeleteFile_Click();
    // "List".
    void mnuAddGame_Click();
    void mnuClipBoard_Click();
    void mnuGNotes_Click();
    void mnuSearchInfo_Click();
    void mnuSrchBrackmoor_Click();
    void mnuDGNotes_Click();
    void mnuDelIndex_Click();
    void mnuRemoveDups_Click();

private:
    frmRecords *records() const;
    // A command that needs the window, or its selected row, fails without one (91), as reading
    // it always did.
    static frmRecords *requireRecords(frmRecords *r);
    static QTreeWidgetItem *requireRow(frmRecords *r);
    // True (after saying so) while the window is busy (a list being read, Remove Dups): the rows
    // are not to be changed then.
    bool refusedWhileBusy(frmRecords *r);
    // The commands that change the rows are greyed while the window is busy.
    void updateItems();
    // A row for every game file of the main window's folder, and its icon.
    static void folderRows(QList<GameRecord> *rows, QStringList *icons);
    // Appends the rows (Add List's steps 2-5).
    static void addFolderFiles(frmRecords *r, const QList<GameRecord> &rows, const QStringList &icons);
    // True (after saying so, the limit named) when `command` would take the list past what the
    // program opens, with `rows` after its own or in their place: nothing is added then, as the
    // list could not be opened again once saved.
    static bool refusedOverLimit(frmRecords *r, const QString &command, const QList<GameRecord> &rows,
                                 bool inPlaceOfRows = false);
    // Shows an information page in the browser window (the desktop's browser without one).
    void showPage(const QUrl &page);
    void noInfoPage(const QString &title);
};
