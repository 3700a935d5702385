// The records window's menus and its list and file commands.
#include "frmRecordsMnu.h"

#include "FileListBox.h"
#include "FileHelpers.h"
#include "Forms.h"
#include "Prompts.h"
#include "ReportError.h"
#include "SharedLook.h"
#include "TextHelpers.h"
#include "frmRecords.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace {

const QString kModule = QStringLiteral("Records Mnu");

} // namespace

// Gives back the selected row of r. When r is null or nothing is selected, AppError::ObjectNotSet
// is raised.
QTreeWidgetItem *frmRecordsMnu::requireRow(frmRecords *r)
{
    QTreeWidgetItem *row = r ? r->selectedRow() : nullptr;
    if (!row)
        raiseError(AppError::ObjectNotSet);
    return row;
}

// Gives back r itself. A null window raises AppError::ObjectNotSet, so callers that go through
// this never touch a null frmRecords.
frmRecords *frmRecordsMnu::requireRecords(frmRecords *r)
{
    if (!r)
        raiseError(AppError::ObjectNotSet);
    return r;
}

// Builds four popup menus: "Menu" with its "Brackmoor" submenu, "Help", "File List" and "List".
// Each item is an action named after its design name, and each gets its handler from the table
// below.
frmRecordsMnu::frmRecordsMnu()
{
    setObjectName(QStringLiteral("frmRecordsMnu"));
    // Only this form's menus are ever used, so the form itself never appears on screen.
    setAttribute(Qt::WA_DontShowOnScreen);

    mnuMenu = PopupMenu(this, QStringLiteral("mnuMenu"), QStringLiteral("Menu"));
    mnuAddList = PopupItem(this, mnuMenu, QStringLiteral("mnuAddList"), QStringLiteral("Add List"));
    mnuClearList = PopupItem(this, mnuMenu, QStringLiteral("mnuClearList"), QStringLiteral("Clear List"));
    mnuGrabList = PopupItem(this, mnuMenu, QStringLiteral("mnuGrabList"), QStringLiteral("Grab List"));
    mnuSaveList = PopupItem(this, mnuMenu, QStringLiteral("mnuSaveList"), QStringLiteral("Save List"));
    PopupSeparator(this, mnuMenu, QStringLiteral("space0"));
    // The submenu is built on its own and then hung into mnuMenu. Its entry there is its
    // menuAction, which is given the submenu's name too.
    mnuBrackmoor = PopupMenu(this, QStringLiteral("mnuBrackmoor"), QStringLiteral("Brackmoor"));
    mnuBrackmoor->menuAction()->setObjectName(QStringLiteral("mnuBrackmoor"));
    mnuMenu->addMenu(mnuBrackmoor);
    mnuWeb = PopupItem(this, mnuBrackmoor, QStringLiteral("mnuWeb"), QStringLiteral("Game Info"));
    PopupSeparator(this, mnuMenu, QStringLiteral("space1"));
    mnuExit = PopupItem(this, mnuMenu, QStringLiteral("mnuExit"), QStringLiteral("Exit"));

    mnuHelp = PopupMenu(this, QStringLiteral("mnuHelp"), QStringLiteral("Help"));
    mnuAbout = PopupItem(this, mnuHelp, QStringLiteral("mnuAbout"), QStringLiteral("About"));
    mnuHelp2 = PopupItem(this, mnuHelp, QStringLiteral("mnuHelp2"), QStringLiteral("Help"));

    mnuFileList = PopupMenu(this, QStringLiteral("mnuFileList"), QStringLiteral("File List"));
    mnuRefreshList = PopupItem(this, mnuFileList, QStringLiteral("mnuRefreshList"), QStringLiteral("Refresh List"));
    mnuRenameFile = PopupItem(this, mnuFileList, QStringLiteral("mnuRenameFile"), QStringLiteral("ReName File"));
    PopupSeparator(this, mnuFileList, QStringLiteral("space2"));
    mnuDeleteFile = PopupItem(this, mnuFileList, QStringLiteral("mnuDeleteFile"), QStringLiteral("Delete File"));

    mnuLstMenu = PopupMenu(this, QStringLiteral("mnuLstMenu"), QStringLiteral("List"));
    mnuAddGame = PopupItem(this, mnuLstMenu, QStringLiteral("mnuAddGame"), QStringLiteral("Add Game"));
    mnuClipBoard = PopupItem(this, mnuLstMenu, QStringLiteral("mnuClipBoard"), QStringLiteral("ClipBoard Title"));
    mnuGNotes = PopupItem(this, mnuLstMenu, QStringLiteral("mnuGNotes"), QStringLiteral("Game Notes"));
    mnuSearchInfo = PopupItem(this, mnuLstMenu, QStringLiteral("mnuSearchInfo"), QStringLiteral("Search Info"));
    mnuSrchBrackmoor = PopupItem(this, mnuLstMenu, QStringLiteral("mnuSrchBrackmoor"), QStringLiteral("Brackmoor"));
    PopupSeparator(this, mnuLstMenu, QStringLiteral("space3"));
    mnuDGNotes = PopupItem(this, mnuLstMenu, QStringLiteral("mnuDGNotes"), QStringLiteral("Del G-Notes"));
    mnuDelIndex = PopupItem(this, mnuLstMenu, QStringLiteral("mnuDelIndex"), QStringLiteral("Delete Index"));
    PopupSeparator(this, mnuLstMenu, QStringLiteral("space4"));
    mnuRemoveDups = PopupItem(this, mnuLstMenu, QStringLiteral("mnuRemoveDups"), QStringLiteral("Remove Dups"));

    // Pairs every item with its handler so one loop connects them all. An item left out of this
    // table would do nothing when triggered.
    const struct
    {
        QAction *action;
        void (frmRecordsMnu::*handler)();
    } handlers[] = {
        {mnuAddList, &frmRecordsMnu::mnuAddList_Click},
        {mnuClearList, &frmRecordsMnu::mnuClearList_Click},
        {mnuGrabList, &frmRecordsMnu::mnuGrabList_Click},
        {mnuSaveList, &frmRecordsMnu::mnuSaveList_Click},
        {mnuWeb, &frmRecordsMnu::mnuWeb_Click},
        {mnuExit, &frmRecordsMnu::mnuExit_Click},
        {mnuAbout, &frmRecordsMnu::mnuAbout_Click},
        {mnuHelp2, &frmRecordsMnu::mnuHelp2_Click},
        {mnuRefreshList, &frmRecordsMnu::mnuRefreshList_Click},
        {mnuRenameFile, &frmRecordsMnu::mnuRenameFile_Click},
        {mnuDeleteFile, &frmRecordsMnu::mnuDeleteFile_Click},
        {mnuAddGame, &frmRecordsMnu::mnuAddGame_Click},
        {mnuClipBoard, &frmRecordsMnu::mnuClipBoard_Click},
        {mnuGNotes, &frmRecordsMnu::mnuGNotes_Click},
        {mnuSearchInfo, &frmRecordsMnu::mnuSearchInfo_Click},
        {mnuSrchBrackmoor, &frmRecordsMnu::mnuSrchBrackmoor_Click},
        {mnuDGNotes, &frmRecordsMnu::mnuDGNotes_Click},
        {mnuDelIndex, &frmRecordsMnu::mnuDelIndex_Click},
        {mnuRemoveDups, &frmRecordsMnu::mnuRemoveDups_Click},
    };
    for (const auto &h : handlers)
        connect(h.action, &QAction::triggered, this, h.handler);
    // Before "Menu", "File List" or "List" opens, updateItems sets each item's enabled state from
    // the window's busy state at that moment. "Help" is not hooked, so its items stay enabled.
    for (QMenu *m : {mnuMenu, mnuFileList, mnuLstMenu})
        connect(m, &QMenu::aboutToShow, this, &frmRecordsMnu::updateItems);
}

frmRecordsMnu::~frmRecordsMnu() = default;

frmRecordsMnu *frmRecordsMnu::get()
{
    return Forms::get<frmRecordsMnu>(QStringLiteral("frmRecordsMnu"));
}

frmRecordsMnu *frmRecordsMnu::existing()
{
    return Forms::existing<frmRecordsMnu>(QStringLiteral("frmRecordsMnu"));
}

void frmRecordsMnu::Form_Load()
{
}

// Goes through frmRecords::get(). Exit, About and Help use frmRecords::existing() instead.
frmRecords *frmRecordsMnu::records() const
{
    return frmRecords::get();
}

// True only when the window exists and is busy, after showing its busyMessage in an information
// box. A null window counts as not busy, so the caller's own null handling decides what happens.
bool frmRecordsMnu::refusedWhileBusy(frmRecords *r)
{
    if (!r || !r->isBusy())
        return false;
    Prompts::MsgBox(r->busyMessage(), Prompts::OKOnly + Prompts::Information, QStringLiteral("Quorvane"), r);
    return true;
}

// When the window does not exist yet, busy is false and every item stays enabled. Otherwise the
// ten commands listed are disabled for as long as isBusy() holds. Rename File, Delete File and the
// remaining items are not in the list.
void frmRecordsMnu::updateItems()
{
    const frmRecords *r = frmRecords::existing();
    const bool busy = r && r->isBusy();
    for (QAction *a : {mnuAddList, mnuClearList, mnuGrabList, mnuSaveList, mnuRefreshList, mnuAddGame, mnuGNotes,
                       mnuDGNotes, mnuDelIndex, mnuRemoveDups})
        a->setEnabled(!busy);
}

// --- "Menu" ---

void frmRecordsMnu::mnuClearList_Click()
{
    Guarded(kModule, QStringLiteral("mnuClearList_Click"), [&] {
        frmRecords *r = requireRecords(records());
        // The busy check comes before mayDropRows, so the unsaved-rows question is never asked
        // while a read, save or Remove Dups is under way.
        if (refusedWhileBusy(r))
            return;
        // Rows that were never saved are not thrown away unasked.
        if (!r->mayDropRows())
            return;
        // The editors are reset after the rows go, so they no longer show the removed selection's
        // genre, location, date or notes.
        r->clearRows();
        r->resetEditors();
    });
}

// Only hides the window. The window keeps its rows, editors and opened file while hidden, so
// unsaved rows are still there when it is shown again.
void frmRecordsMnu::mnuExit_Click()
{
    if (frmRecords *r = frmRecords::existing())
        r->hide();
}

// --- "Help" ---

void frmRecordsMnu::mnuAbout_Click()
{
    Prompts::MsgBox(QStringLiteral("Quorvane Records v2.0"), Prompts::OKOnly + Prompts::Information,
                    QStringLiteral("Quorvane Records"), frmRecords::existing());
}

// Joins the help lines with "\r\n". Each empty entry gives a blank line: "...retain it's info. "
// followed by "" and "To put Notes..." becomes "info. \r\n\r\nTo put Notes...".
QString frmRecordsMnu::helpText()
{
    static const char *const lines[] = {
        "How to Set Record Information. ",
        "1. Make sure the Game Title is Checked. ",
        "2. Change Genre / Location / Date / Add Notes. ",
        "",
        "After adding all info for your games, ",
        "The Records must be saved to retain it's info. ",
        "",
        "To put Notes into Game Record, ",
        "1. Put a check into the Title of the index ",
        "2. Click the Notes button. ",
        "Again, The Records must be saved to retain it's info.",
        "",
        "Add Games to A List",
        "1. Open main app window",
        "2. Browse to where you have the Game files stored.",
        "3. Make sure the files show on the right hand side.",
        "4. On game records click File/Add List.",
        "Again, The Records must be saved to retain it's info.",
    };
    QStringList text;
    for (const char *line : lines)
        text << QLatin1String(line);
    return text.join(QStringLiteral("\r\n"));
}

void frmRecordsMnu::mnuHelp2_Click()
{
    Prompts::MsgBox(helpText(), Prompts::OKOnly + Prompts::Question, QStringLiteral("Quorvane: Records"),
                    frmRecords::existing());
}

// --- "File List" ---

void frmRecordsMnu::mnuRefreshList_Click()
{
    // The busy check comes first, then the unsaved-rows question. Only after both pass are the
    // rows emptied, the folder re-read and the editors reset.
    Guarded(kModule, QStringLiteral("mnuRefreshList_Click"), [&] {
        frmRecords *r = requireRecords(records());
        if (refusedWhileBusy(r) || !r->mayDropRows())
            return;
        r->clearRows();
        r->refreshFileList();
        r->resetEditors();
    });
}

void frmRecordsMnu::mnuRenameFile_Click()
{
    Guarded(kModule, QStringLiteral("mnuRenameFile_Click"), [&] {
        frmRecords *r = requireRecords(records());
        // The file the menu was opened on: the one selected in the list.
        const QString oldName = r->selectedFileName();
        // With no file selected, AppError::FileNotFound is raised before any prompt appears.
        if (oldName.isEmpty())
            raiseError(AppError::FileNotFound);
        // The prompt offers the old name as its default answer.
        const QString answer = Prompts::InputBox(QStringLiteral("Enter File Name here"), QStringLiteral("Game Title"),
                                                 oldName, nullptr, r);
        // An empty answer or an unchanged name ends the command quietly, with nothing renamed.
        if (answer.isEmpty() || answer == oldName)
            return;
        // The answer is a file name in the record folder, nothing else.
        if (!isSingleName(answer)) {
            Prompts::MsgBox(QStringLiteral("\"%1\" cannot be the name of a list.\r\n\r\n"
                                           "A name cannot contain \"/\" or \"\\\", and cannot be \".\" or \"..\".")
                                .arg(answer),
                            Prompts::OKOnly + Prompts::Exclamation, QStringLiteral("Quorvane"), r);
            return;
        }
        const QDir folder(frmRecords::recordFolder());
        const QString oldPath = folder.filePath(oldName);
        const QString newPath = folder.filePath(answer);
        // QFileInfo::exists follows symbolic links, so a link whose target is missing reports
        // false. isSymLink catches that case, so such a link also counts as a name already taken.
        const QFileInfo target(newPath);
        if (target.exists() || target.isSymLink()) {
            Prompts::MsgBox(QStringLiteral("There is already a file named \"%1\" in the record folder.\r\n\r\n"
                                           "Choose another name.")
                                .arg(answer),
                            Prompts::OKOnly + Prompts::Exclamation, QStringLiteral("Quorvane"), r);
            return;
        }
        // The old file may be gone since the record-file list was last read. In that case the
        // error names the path that was looked for.
        if (!QFileInfo::exists(oldPath))
            raiseError(AppError::FileNotFound, QStringLiteral("Quorvane"),
                       AppError::describe(AppError::FileNotFound) + QStringLiteral(": ") + oldPath);
        // Never replaces a file that appeared meanwhile.
        if (!QFile::rename(oldPath, newPath))
            raiseError(AppError::PathFileAccess, QStringLiteral("Quorvane"),
                       AppError::describe(AppError::PathFileAccess) + QStringLiteral(": ") + newPath);
        // The window follows the new name.
        if (QDir::cleanPath(r->lblList->text()) == QDir::cleanPath(oldPath))
            r->lblList->setText(newPath);
        // The record-file list is re-read so that it shows the new name. The renamed file is then
        // chosen without being opened. If the new listing lacks that name, nothing is chosen.
        r->refreshFileList();
        const QList<QListWidgetItem *> found = r->File1->findItems(answer, Qt::MatchExactly);
        if (!found.isEmpty())
            r->selectFileQuietly(found.front());
    });
}

void frmRecordsMnu::mnuDeleteFile_Click()
{
    Guarded(kModule, QStringLiteral("mnuDeleteFile_Click"), [&] {
        frmRecords *r = requireRecords(records());
        const QString name = r->selectedFileName();
        // The question comes before any check on the name. An empty name is therefore only
        // reported, as FileNotFound, after the user answers Yes.
        if (Prompts::MsgBox(QStringLiteral("Delete this File?\r\n\r\n") + name + QStringLiteral("\r\n\r\nYes or No!"),
                            Prompts::YesNo + Prompts::Critical, QStringLiteral("Quorvane"), r)
            != Prompts::Yes)
            return;
        const QString path = QDir(frmRecords::recordFolder()).filePath(name);
        const QFileInfo info(path);
        // An empty name, a path that is neither a file nor a symbolic link, or a folder each raise
        // FileNotFound. A dangling link passes this check and is removed.
        if (name.isEmpty() || (!info.exists() && !info.isSymLink()) || info.isDir())
            raiseError(AppError::FileNotFound, QStringLiteral("Quorvane"),
                       AppError::describe(AppError::FileNotFound) + QStringLiteral(": ") + path);
        // Read-only lists go too.
        if (!QFile::remove(path))
            raiseError(AppError::PermissionDenied, QStringLiteral("Quorvane"),
                       AppError::describe(AppError::PermissionDenied) + QStringLiteral(": ") + path);
        // The games list keeps its rows even when they came from the deleted file. Only the
        // record-file list and the editors change.
        r->refreshFileList();
        r->resetEditors();
        Prompts::MsgBox(QStringLiteral("File deleted succesfully"), Prompts::OKOnly + Prompts::Information,
                        QStringLiteral("Quorvane"), r);
    });
}

// --- "List" ---

void frmRecordsMnu::mnuClipBoard_Click()
{
    Guarded(kModule, QStringLiteral("mnuClipBoard_Click"), [&] {
        // Without a selected row the clipboard keeps what it holds.
        const QTreeWidgetItem *row = requireRow(records());
        // Only the Title cell is copied.
        QGuiApplication::clipboard()->setText(row->text(GameRecord::Title));
    });
}

void frmRecordsMnu::mnuGNotes_Click()
{
    Guarded(kModule, QStringLiteral("mnuGNotes_Click"), [&] {
        frmRecords *r = records();
        // The row check comes before the busy check, so a missing row raises ObjectNotSet even
        // while the window is busy. askNotes writes the answer into the row itself, so its
        // returned notes are not needed here.
        requireRow(r);
        if (refusedWhileBusy(r))
            return;
        r->askNotes();
    });
}

void frmRecordsMnu::mnuDGNotes_Click()
{
    Guarded(kModule, QStringLiteral("mnuDGNotes_Click"), [&] {
        frmRecords *r = requireRecords(records());
        // A current row that is not highlighted ends the command quietly. With no current row at
        // all, the question is still asked, and requireRow raises after a Yes.
        if (const QTreeWidgetItem *row = r->selectedRow(); row && !row->isSelected())
            return;
        if (refusedWhileBusy(r))
            return;
        if (Prompts::MsgBox(QStringLiteral("Delete Game Notes\r\nYes or No!"), Prompts::YesNo + Prompts::Exclamation,
                            QStringLiteral("Quorvane"), r)
            != Prompts::Yes)
            return;
        // The row is looked up only after the answer, so the row cleared is the one current when
        // the question closed.
        QTreeWidgetItem *row = requireRow(r);
        // Unhighlights the row, empties its Notes cell and the notes box, and marks the list
        // modified. setModified(true) also counts one more edit.
        row->setSelected(false);
        row->setText(GameRecord::Notes, QString());
        r->txtNotes->clear();
        r->setModified(true);
    });
}

void frmRecordsMnu::mnuDelIndex_Click()
{
    Guarded(kModule, QStringLiteral("mnuDelIndex_Click"), [&] {
        frmRecords *r = requireRecords(records());
        if (refusedWhileBusy(r))
            return;
        if (Prompts::MsgBox(QStringLiteral("Delete\r\nYes or No!"), Prompts::YesNo + Prompts::Exclamation,
                            QStringLiteral("Quorvane"), r)
            != Prompts::Yes)
            return;
        QTreeWidgetItem *row = requireRow(r);
        // takeTopLevelItem detaches the row from the list, and delete frees it. If the row is not
        // a top-level item, its index is -1, the take yields nullptr, and the delete does nothing.
        delete r->ListView1->takeTopLevelItem(r->ListView1->indexOfTopLevelItem(row));
        r->resetEditors();
        r->setModified(true);
    });
}

// Runs outside Guarded. A missing or busy window ends the command quietly. Otherwise
// removeDuplicates marks the window busy while it yields once per row.
void frmRecordsMnu::mnuRemoveDups_Click()
{
    frmRecords *r = records();
    if (!r || refusedWhileBusy(r))
        return;
    r->removeDuplicates();
}
