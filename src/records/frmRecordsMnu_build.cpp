// The commands that build and save the records window's list: Add List, Grab List, Add Game and
// Save List.
#include "frmRecordsMnu.h"

#include "CommonDialog.h"
#include "DirListBox.h"
#include "FileHelpers.h"
#include "FileListBox.h"
#include "Prompts.h"
#include "ReportError.h"
#include "TextHelpers.h"
#include "frmCiso.h"
#include "frmMain.h"
#include "frmRecords.h"
#include "MainAccess.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTreeWidget>

namespace {

const QString kModule = QStringLiteral("Records Mnu");

// The main window's game files: its hidden file list (nullptr without a main window).
FileListBox *mainFiles()
{
    frmMain *main = MainAccess::form();
    return main ? main->File1 : nullptr;
}

} // namespace

void frmRecordsMnu::folderRows(QList<GameRecord> *rows, QStringList *icons)
{
    FileListBox *files = mainFiles();
    const QDir folder(MainAccess::folder());
    for (int i = 0; files && i < files->count(); ++i) {
        // Errors are ignored: a file that fails is skipped.
        SkipOnError([&] {
            const QString name = files->list(i);
            GameRecord g;
            // The name less its dot and three-letter ending.
            g[GameRecord::Title] = name.left(std::max<qsizetype>(0, name.size() - 4));
            g[GameRecord::FileSize] = FileSize(folder.filePath(name));
            g[GameRecord::Ext] = FileExtension(name).toLower();
            rows->append(g);
            icons->append(RecordList::iconKey(g[GameRecord::Ext]));
        });
    }
}

bool frmRecordsMnu::refusedOverLimit(frmRecords *r, const QString &command, const QList<GameRecord> &rows,
                                     bool inPlaceOfRows)
{
    const std::optional<QString> why = r->beyondLimitWith(rows, inPlaceOfRows);
    if (!why)
        return false;
    Prompts::MsgBox(command
                        + QStringLiteral(" would make the list larger than the program opens, so that once saved it "
                                         "could not be opened again: ")
                        + *why + QStringLiteral(".\r\n\r\nNothing was added."),
                    Prompts::OKOnly + Prompts::Exclamation, QStringLiteral("Quorvane"), r);
    return true;
}

void frmRecordsMnu::addFolderFiles(frmRecords *r, const QList<GameRecord> &rows, const QStringList &icons)
{
    // Errors are ignored: each step that fails is skipped.
    SkipOnError([&] {
        if (QTreeWidgetItem *row = r->selectedRow())
            row->setSelected(false);
    });
    SkipOnError([&] { r->resetEditors(); });
    if (rows.isEmpty())
        return;
    r->appendRows(rows, icons);
    r->setModified(true);
}

void frmRecordsMnu::mnuAddList_Click()
{
    frmRecords *r = records();
    const FileListBox *files = mainFiles();
    if (!r || !files || files->count() == 0 || refusedWhileBusy(r))
        return;
    QList<GameRecord> rows;
    QStringList icons;
    folderRows(&rows, &icons);
    if (refusedOverLimit(r, QStringLiteral("Add List"), rows))
        return;
    addFolderFiles(r, rows, icons);
}

void frmRecordsMnu::mnuGrabList_Click()
{
    frmRecords *r = records();
    const FileListBox *files = mainFiles();
    if (!r || !files || files->count() == 0 || refusedWhileBusy(r))
        return;
    QList<GameRecord> rows;
    QStringList icons;
    folderRows(&rows, &icons);
    // The rows in place of the list's own: refused before anything goes.
    if (refusedOverLimit(r, QStringLiteral("Grab List"), rows, true))
        return;
    // Rows that were never saved are not thrown away unasked.
    if (!r->mayDropRows())
        return;
    SkipOnError([&] { r->clearRows(); });
    SkipOnError([&] { r->refreshFileList(); });
    addFolderFiles(r, rows, icons);
}

void frmRecordsMnu::mnuAddGame_Click()
{
    Guarded(kModule, QStringLiteral("mnuAddGame_Click"), [&] {
        frmRecords *r = requireRecords(records());
        if (refusedWhileBusy(r))
            return;
        r->resetEditors();
        const QString answer = Prompts::InputBox(QStringLiteral("Enter Game Title here"), QStringLiteral("Game Title"),
                                                 QString(), nullptr, r);
        if (answer.isEmpty())
            return;
        GameRecord g;
        g[GameRecord::Title] = Replace(answer, QStringLiteral("\\"), QStringLiteral("/"));
        if (refusedOverLimit(r, QStringLiteral("Add Game"), {g}))
            return;
        r->appendRows({g}, {QString()});
        r->setModified(true);
    });
}

void frmRecordsMnu::mnuSaveList_Click()
{
    Guarded(kModule, QStringLiteral("mnuSaveList_Click"), [&] {
        frmRecords *r = requireRecords(records());
        if (refusedWhileBusy(r))
            return;
        // 1. The compressor window's dialog, borrowed: what is not set here stays as its last
        // user left it. It opens over the records window.
        frmCiso *ciso = frmCiso::get();
        if (!ciso)
            raiseError(AppError::ObjectNotSet);
        QPointer<frmCiso> guard(ciso);
        CommonDialog &dlg = ciso->cdlg;
        QDir().mkpath(frmRecords::recordFolder());
        dlg.CancelError = false;
        dlg.FileName = r->selectedFileName();
        dlg.DialogTitle = QStringLiteral("Save Game Record <> *.lst");
        dlg.Filter = QStringLiteral("Game Record (*.lst)|*.lst");
        dlg.InitDir = frmRecords::recordFolder();
        QWidget *owner = dlg.owner();
        dlg.setOwner(r);
        // 2.
        dlg.ShowSave();
        if (!guard)
            raiseError(AppError::ObjectNotSet);
        dlg.setOwner(owner);
        QString path = dlg.FileName;
        if (path.isEmpty())
            return;
        // A list is a ".lst" file: under another name the record-file list would never show it.
        if (!path.endsWith(QLatin1String(".lst"), Qt::CaseInsensitive))
            path += QStringLiteral(".lst");
        const QFileInfo target(path);
        const QString name = target.fileName();
        // 3.
        if (Prompts::MsgBox(QStringLiteral("    Save this File?    \r\n\r\n") + name,
                            Prompts::YesNo + Prompts::Question, QStringLiteral("Quorvane"), r)
            != Prompts::Yes)
            return;
        // A list without rows (the window is empty after every save) does not empty a list
        // that holds games unasked.
        if (r->rowCount() == 0 && target.isFile() && target.size() > 0
            && Prompts::MsgBox(QStringLiteral("The list has no games.\r\n\r\nSaving it empties \"%1\". Save it anyway?")
                                   .arg(name),
                               Prompts::YesNo + Prompts::Exclamation + Prompts::DefaultButton2,
                               QStringLiteral("Quorvane"), r)
                   != Prompts::Yes)
            return;
        // 4-6. The file is replaced whole; a failure leaves it and the list as they were. The
        // program's end, decided meanwhile, waits for the file; nothing more is said then.
        const quint64 edits = r->editCount();
        QPointer<frmRecords> window(r);
        AppError error;
        switch (r->saveRows(path, &error)) {
        case frmRecords::SaveResult::Failed:
            throw AppException(error);
        case frmRecords::SaveResult::Stopped:
            if (window && !r->endsAfterSave())
                Prompts::MsgBox(QStringLiteral("The list was not saved: its games changed while it was being "
                                               "written.\r\n\r\n\"%1\" was left as it was.")
                                    .arg(name),
                                Prompts::OKOnly + Prompts::Exclamation, QStringLiteral("Quorvane"), r);
            return;
        case frmRecords::SaveResult::Saved:
            break;
        }
        // 7. Rows the user changed while the list was written keep their change, which the file
        // may not hold: the list stays, unsaved.
        if (r->editCount() != edits) {
            r->refreshFileList();
            if (!r->endsAfterSave())
                Prompts::MsgBox(QStringLiteral("\"%1\" was saved, but a game was changed while the list was being "
                                               "written, and the file may not hold that change.\r\n\r\nThe list "
                                               "stays as it is, with the change, and is not saved: save it again to "
                                               "keep the change.")
                                    .arg(name),
                                Prompts::OKOnly + Prompts::Exclamation, QStringLiteral("Quorvane"), r);
            return;
        }
        r->clearRows();
        r->refreshFileList();
        r->resetEditors();
    });
}
