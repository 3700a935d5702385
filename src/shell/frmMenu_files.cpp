// The menu form's commands of the main window's file list, and "Refresh Drive".
#include "frmMenu.h"

#include "FileHelpers.h"
#include "MainAccess.h"
#include "frmMain.h"
#include "Prompts.h"
#include "ReportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTreeWidget>

namespace {

const QString kModule = QStringLiteral("Main Mnu");

} // namespace

void frmMenu::flstProperties_Click()
{
    // Errors are ignored; with no row there is nothing to show.
    try {
        const QTreeWidgetItem *row = MainAccess::selectedRow();
        if (!row)
            return;
        ShowProperties(QDir(MainAccess::folder()).filePath(row->text(0)), MainAccess::form());
    } catch (...) {
    }
}

void frmMenu::flstRefresh_Click()
{
    MainAccess::refreshList();
}

void frmMenu::mnuRefresh_Click()
{
    Guarded(kModule, QStringLiteral("mnuRefresh_Click"), [&] { MainAccess::refreshDrives(); });
}

void frmMenu::mnuRename_Click()
{
    Guarded(kModule, QStringLiteral("mnuReName_Click"), [&] {
        // The file the prompt names, in the folder that lists it: taken before the prompt, so
        // neither a row clicked elsewhere nor a change of folder while it is open moves another
        // file.
        const QTreeWidgetItem *row = MainAccess::selectedRow();
        if (!row)
            raiseError(AppError::ObjectNotSet, QStringLiteral("Quorvane"));
        const QString name = row->text(0);
        const QDir folder(MainAccess::folder());
        const QString source = folder.filePath(name);
        const QString answer = Prompts::InputBox(QStringLiteral("Enter Game Title here"),
                                                 QStringLiteral("Game Title"), name);
        if (answer.isEmpty())
            return;
        // A new name is a name: one path component, never a way to another folder.
        if (!isSingleName(answer)) {
            Prompts::MsgBox(QStringLiteral("\"") + answer
                                + QStringLiteral("\" is not a file name.\r\nA new name may not contain / or \\ "
                                                 "and may not be . or .., so the file stays in its folder."),
                            Prompts::Exclamation, QStringLiteral("Game Title"));
            return;
        }
        const QString target = folder.filePath(answer);
        if (!QFileInfo::exists(source) && !QFileInfo(source).isSymLink())
            raiseError(AppError::FileNotFound, QStringLiteral("Quorvane"));
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            raiseError(AppError::FileAlreadyExists, QStringLiteral("Quorvane"));
        QFile file(source);
        if (!file.rename(target))
            raiseError(AppError::PathFileAccess, QStringLiteral("Quorvane"), file.errorString());
        MainAccess::refreshList();
    });
}

void frmMenu::mnuDeleteFile_Click()
{
    Guarded(kModule, QStringLiteral("mnuDeleteFile_Click"), [&] {
        QTreeWidget *list = MainAccess::list();
        QTreeWidgetItem *current = list ? list->currentItem() : nullptr;
        if (!current)
            raiseError(AppError::ObjectNotSet, QStringLiteral("Quorvane"));
        if (!current->isSelected())
            return;
        const QString name = current->text(0);
        const int answer = Prompts::MsgBox(QStringLiteral(" Delete this File?\r\n\r\n") + name,
                                           Prompts::YesNo + Prompts::Critical, Prompts::appTitle());
        if (answer != Prompts::Yes)
            return;
        // The list may have changed while the question was open: the row must still be selected.
        const QTreeWidgetItem *row = MainAccess::selectedRow();
        if (!row || row->text(0) != name)
            return;
        const QString path = QDir(MainAccess::folder()).filePath(name);
        QFile file(path);
        if (!file.exists())
            raiseError(AppError::FileNotFound, QStringLiteral("Quorvane"));
        // A read-only file goes too.
        if (!file.remove()) {
            file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
            if (!file.remove())
                raiseError(AppError::PermissionDenied, QStringLiteral("Quorvane"), file.errorString());
        }
        MainAccess::refreshList();
    });
}
