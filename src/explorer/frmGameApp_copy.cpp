// The explorer's transfers: copying the ticked rows between the computer and the PSP with the
// progress window, Cancel, Select All and Delete.
#include "frmGameApp.h"

#include "AppSettings.h"
#include "ButtonEx.h"
#include "Forms.h"
#include "Prompts.h"
#include "ReportError.h"
#include "ShellWindows.h"
#include "frmGameAppMnu.h"
#include "frmProgress.h"
#include "ucFirefoxWait.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QStorageInfo>
#include <QTreeWidget>

#include <cerrno>

namespace {

const QString kModule = QStringLiteral("Explore");
const QString kTitle = QStringLiteral("Quorvane: Explore");

QString procedureOf(bool toPsp)
{
    return toPsp ? QStringLiteral("ButtonEx2_Click") : QStringLiteral("ButtonEx1_Click");
}

// The row of that name, if the list still shows it.
QTreeWidgetItem *rowNamed(const QTreeWidget *list, const QString &name)
{
    for (int i = list->topLevelItemCount() - 1; i >= 0; --i) {
        if (list->topLevelItem(i)->text(0) == name)
            return list->topLevelItem(i);
    }
    return nullptr;
}

// The file that could not be read and the system's reason. Only a data error (the medium's
// checksum failed) calls the file corrupted.
QString unreadableText(const QString &file, const FileTransfer::Result &result, bool folder)
{
    const QString again = folder ? QStringLiteral("Please Select another Folder\r\nOR\r\nCopy each file seperately")
                                 : QStringLiteral("Please Select another File");
    if (result.error == EIO) {
        return (folder ? QStringLiteral("A file in source folder in que for copy is 'CORRUPTED'\r\n") + file
                       : QStringLiteral("The File being copied\r\n") + file + QStringLiteral("\r\nis 'CORRUPTED'"))
            + QStringLiteral("\r\n(") + result.message + QStringLiteral(")\r\n") + again;
    }
    return (folder ? QStringLiteral("A file in source folder in que for copy cannot be read\r\n")
                   : QStringLiteral("The File being copied cannot be read\r\n"))
        + file + QStringLiteral("\r\n") + result.message + QStringLiteral("\r\n") + again;
}

// What a failed copy could not take back: for each file it replaced and could not give its name
// back, what the name holds now and where the replaced file is.
QString keptText(const QList<FileTransfer::Kept> &kept)
{
    if (kept.isEmpty())
        return QString();
    QString text = kept.size() == 1
        ? QStringLiteral("\r\n\r\nThe copy was taken back, but this name could not get its old file back.")
        : QStringLiteral("\r\n\r\nThe copy was taken back, but these names could not get their old files back.");
    for (const FileTransfer::Kept &k : kept) {
        const QString name = k.name.mid(k.name.lastIndexOf(QLatin1Char('/')) + 1);
        text += QStringLiteral("\r\n\r\n") + k.name
            + (k.nameHoldsCopy ? QStringLiteral(" holds the copied file.") : QStringLiteral(" holds nothing."));
        switch (k.where) {
        case FileTransfer::Kept::Beside:
            text += QStringLiteral(" Its old file is kept as:\r\n") + k.old;
            break;
        case FileTransfer::Kept::Hidden:
            text += QStringLiteral(" Its old file is kept, hidden, as:\r\n") + k.old
                + QStringLiteral("\r\nThe next copy or save into that folder puts it back under its name, or beside it as \"")
                + name + QStringLiteral(" (old copy)\".");
            break;
        case FileTransfer::Kept::Unmarked:
            text += QStringLiteral(" Its old file is at:\r\n") + k.old
                + QStringLiteral("\r\nIt could not be marked to be kept: copy it elsewhere before anything else is written "
                                 "into that folder.");
            break;
        }
    }
    return text;
}

// Names the target cannot hold as they are: names that differ only in case, where its file system
// takes them for one, or a character its file system does not allow.
QString namesText(const FileTransfer::Result &result, bool toPsp)
{
    const QString system = toPsp ? QStringLiteral("the PSP Mem Stick's file system")
                                 : QStringLiteral("the file system of the target folder");
    const QString names = result.names.isEmpty() ? result.path : result.names.join(QStringLiteral("\r\n"));
    if (result.outcome == FileTransfer::Outcome::NamesFoldToOne)
        return QStringLiteral("These names differ only in case, and ") + system
            + QStringLiteral(" takes them for one name:\r\n") + names
            + QStringLiteral("\r\nNothing was copied. Rename one of them and copy again.");
    const bool one = result.names.size() <= 1;
    return (one ? QStringLiteral("The name of this file holds a character that ")
                : QStringLiteral("The names of these files hold a character that "))
        + system + QStringLiteral(" does not allow (\\ : * ? \" < > | or a control character):\r\n") + names
        + (one ? QStringLiteral("\r\nNothing was copied. Rename it and copy again.")
               : QStringLiteral("\r\nNothing was copied. Rename them and copy again."));
}

frmProgress *progressWindow()
{
    return Forms::get<frmProgress>(QStringLiteral("frmProgress"));
}

void unloadProgress()
{
    if (frmProgress *p = Forms::existing<frmProgress>(QStringLiteral("frmProgress"))) {
        if (p->ucFirefoxWait1)
            p->ucFirefoxWait1->StopWait();
        Forms::unload(QStringLiteral("frmProgress"));
    }
}

} // namespace

QList<frmGameApp::Ticked> frmGameApp::tickedRows(const QTreeWidget *list)
{
    QList<Ticked> rows;
    // Last row first: files are listed after folders, so ticked files go first.
    for (int i = list->topLevelItemCount() - 1; i >= 0; --i) {
        const QTreeWidgetItem *row = list->topLevelItem(i);
        if (row->checkState(0) == Qt::Checked)
            rows.append({row->text(0), row->text(1).isEmpty()});
    }
    return rows;
}

void frmGameApp::untick(bool pspPane, const QString &folder, const QString &name)
{
    // Only where the pane still shows the folder the command started in.
    if ((pspPane ? Psp.path : Comp.path) != folder)
        return;
    if (QTreeWidgetItem *row = rowNamed(pane(pspPane), name))
        row->setCheckState(0, Qt::Unchecked);
}

std::int64_t frmGameApp::pspFreeBytes(const QString &target) const
{
    // What the PSP's file system has free now; the shown count when it cannot be asked.
    const QString folder = ExplorerPaths::folderExists(target) ? target : ExplorerPaths::normalisedRoot(Psp.root, true);
    if (ExplorerPaths::folderExists(folder)) {
        const QStorageInfo storage(folder);
        if (storage.isValid())
            return storage.bytesAvailable();
    }
    return rawCount(lblFreePSP).value_or(0);
}

// --- copy ---

void frmGameApp::ButtonEx1_Click()
{
    copyChecked(false);
}

void frmGameApp::ButtonEx2_Click()
{
    copyChecked(true);
}

void frmGameApp::ButtonEx11_Click()
{
    if (!CancelCopy)
        CancelCopy = true;
}

void frmGameApp::copyChecked(bool toPsp)
{
    if (m_busy)
        return; // one copy or delete at a time
    // What the command works on, from start to end, whatever the panes show meanwhile (their
    // folders can change while the copy yields: Browse, a favourite, the PSP coming back).
    CopyJob job;
    job.toPsp = toPsp;
    job.from = toPsp ? Comp.path : Psp.path;
    job.to = toPsp ? Psp.path : Comp.path;
    job.rows = tickedRows(pane(!toPsp));
    // Nothing is read or written outside the folders the two panes show.
    if (!job.rows.isEmpty() && (!requireFolder(!toPsp, job.from) || !requireFolder(toPsp, job.to)))
        return;
    m_busy = true;
    try {
        if (AppSettings::get().chkHide_Explore.ticked())
            hide();
        for (const Ticked &t : job.rows) {
            frmProgress *progress = progressWindow();
            if (!progress)
                continue;
            const CopyStep step = t.folder ? copyFolderRow(job, t.name, progress) : copyFileRow(job, t.name, progress);
            if (step == CopyStep::Stop)
                return; // the step ended the command and cleaned up
        }
        endCopy(!toPsp, false);
    } catch (...) {
        const AppError e = errorFromCurrentException();
        if (e.number != AppError::InvalidCall && e.number != AppError::ObjectNotSet && e.number != 0)
            ReportError(kModule, procedureOf(toPsp), e);
        // Whatever failed, the window comes back usable.
        endCopy(!toPsp, true);
    }
}

void frmGameApp::endCopy(bool pspFirst, bool refresh)
{
    // Both panes show what is really there now; the window comes back usable.
    if (pspFirst) {
        getPSPGAMEfolders(Psp.path);
        getGAMEfolders(Comp.path);
    } else {
        getGAMEfolders(Comp.path);
        getPSPGAMEfolders(Psp.path);
    }
    unloadProgress();
    show();
    ListView1->setEnabled(true);
    ListView2->setEnabled(true);
    m_busy = false;
    if (refresh) {
        if (frmGameAppMnu *m = menus())
            m->mnuRefresh_Click();
    }
}

bool frmGameApp::chunkDone(frmProgress *progress, std::int64_t done, std::int64_t total)
{
    CopyDone = done;
    if (progress) {
        progress->ProgressBar1->setValue(total > 0 ? int(double(done) * 10000.0 / double(total)) : 10000);
        progress->setSizeTo(countText(done));
    }
    // The window keeps answering: Cancel, the space check and repaints run between chunks.
    QCoreApplication::processEvents();
    return !CancelCopy;
}

frmGameApp::CopyStep frmGameApp::copyFileRow(const CopyJob &job, const QString &name, frmProgress *progress)
{
    CancelCopy = false;
    CopySource = job.from + name;
    CopyTarget = job.to + name;
    lblDest->setText(CopyTarget);
    const QFileInfo info(CopySource);
    CopyLength = info.size();
    if (job.toPsp && pspFreeBytes(job.to) < CopyLength) {
        Prompts::MsgBox(QStringLiteral("Not enough space on the PSP Mem Stick\r\nPlease Select another File"),
                        Prompts::Critical + Prompts::OKOnly, kTitle, this);
        untick(!job.toPsp, job.from, name);
        lblDest->clear();
        endCopy(false, true);
        return CopyStep::Stop;
    }
    CopyDone = 0;
    QPointer<frmProgress> guard(progress);
    progress->lblCheck->hide();
    progress->Frame1->show();
    progress->ProgressBar1->show();
    progress->ucFirefoxWait1->StopWait();
    progress->ucFirefoxWait1->hide();
    progress->ProgressBar1->setRange(0, 10000);
    progress->ProgressBar1->setValue(0);
    ListView1->setEnabled(false);
    ListView2->setEnabled(false);
    for (QLabel *l : {progress->lblFrom, progress->lblTo}) {
        l->setText(name);
        l->setToolTip(name);
    }
    progress->setSizeFrom(countText(CopyLength));
    progress->setSizeTo(countText(0));
    ShellWindows::placeBottomRight(progress);
    progress->show();
    if (AppSettings::get().chkHide_Explore.ticked())
        progress->btn_Cancel->setEnabled(true);

    const FileTransfer::Result result = FileTransfer::copyFile(
        CopySource, CopyTarget, [&](std::int64_t done, std::int64_t total) { return chunkDone(guard, done, total); });
    if (result.outcome == FileTransfer::Outcome::Cancelled)
        return copyCancelled(job, name);
    if (!result.ok())
        return copyFailed(job, name, result, false);
    untick(!job.toPsp, job.from, name);
    return CopyStep::Next;
}

frmGameApp::CopyStep frmGameApp::copyFolderRow(const CopyJob &job, const QString &name, frmProgress *progress)
{
    const QString from = job.from + name;
    const QString to = job.to + name;
    CancelCopy = false;
    QPointer<frmProgress> guard(progress);
    progress->lblCheck->hide();
    progress->Frame1->show();
    // The folder's bytes show on the bar as its files go, beside the spinner.
    progress->ProgressBar1->show();
    progress->ProgressBar1->setRange(0, 10000);
    progress->ProgressBar1->setValue(0);
    progress->ucFirefoxWait1->show();
    progress->ucFirefoxWait1->StopWait();
    ListView1->setEnabled(false);
    ListView2->setEnabled(false);
    progress->lblFrom->setText(from);
    progress->lblFrom->setToolTip(from);
    progress->lblTo->setText(to);
    progress->lblTo->setToolTip(to);
    progress->setSizeFrom(QString());
    progress->setSizeTo(countText(0));
    ShellWindows::placeBottomRight(progress);
    progress->show();
    progress->ucFirefoxWait1->PlayWait();
    if (AppSettings::get().chkHide_Explore.ticked())
        progress->btn_Cancel->setEnabled(true);
    QCoreApplication::processEvents();

    bool sized = false;
    const FileTransfer::Result result = FileTransfer::copyFolder(
        from, to,
        [&](std::int64_t done, std::int64_t total) {
            if (!sized && guard) {
                guard->setSizeFrom(countText(total));
                sized = true;
            }
            return chunkDone(guard, done, total);
        },
        [&](const QString &file, const QString &) {
            CopySource = file;
            if (guard)
                guard->lblFrom->setToolTip(file);
        });
    if (result.outcome == FileTransfer::Outcome::Cancelled)
        return copyCancelled(job, name);
    if (!result.ok())
        return copyFailed(job, name, result, true);
    untick(!job.toPsp, job.from, name);
    return CopyStep::Next;
}

frmGameApp::CopyStep frmGameApp::copyCancelled(const CopyJob &job, const QString &name)
{
    untick(!job.toPsp, job.from, name);
    lblDest->clear();
    endCopy(true, true); // the PSP's folder first, as the cancel was designed
    return CopyStep::Stop;
}

frmGameApp::CopyStep frmGameApp::copyFailed(const CopyJob &job, const QString &name, const FileTransfer::Result &result,
                                            bool folder)
{
    const bool toPsp = job.toPsp;
    const QString what = folder ? QStringLiteral("Folder") : QStringLiteral("File");
    const frmProgress *progress = Forms::existing<frmProgress>(QStringLiteral("frmProgress"));
    const QString from = progress ? progress->lblFrom->text() : name;
    untick(!job.toPsp, job.from, name);
    lblDest->clear();
    // Old files the copy could not give their names back are where the user finds them.
    const QString kept = keptText(result.kept);
    if (toPsp && result.outcome == FileTransfer::Outcome::DiskFull) {
        Prompts::MsgBox(QStringLiteral("Not enough space on the PSP Mem Stick\r\nPlease Select another ") + what + kept,
                        Prompts::Critical + Prompts::OKOnly, kTitle, this);
    } else if (toPsp && result.outcome == FileTransfer::Outcome::SourceUnreadable) {
        Prompts::MsgBox(unreadableText(folder ? result.path : from, result, folder), Prompts::Critical + Prompts::OKOnly,
                        kTitle, this);
    } else if (result.outcome == FileTransfer::Outcome::NamesFoldToOne
               || result.outcome == FileTransfer::Outcome::NameNotAllowed) {
        Prompts::MsgBox(namesText(result, toPsp), Prompts::Critical + Prompts::OKOnly, kTitle, this);
    } else {
        long number = AppError::PathFileAccess;
        if (result.outcome == FileTransfer::Outcome::DiskFull)
            number = AppError::DiskFull;
        ReportError(kModule, procedureOf(toPsp),
                    AppError{number, QStringLiteral("Quorvane"), result.path + QStringLiteral(": ") + result.message + kept});
    }
    endCopy(false, true);
    return CopyStep::Stop;
}

// --- select all, delete ---

void frmGameApp::selectAll(QTreeWidget *list, const QString &procedure)
{
    Guarded(kModule, procedure, [&] {
        for (int i = list->topLevelItemCount() - 1; i >= 0; --i) {
            QTreeWidgetItem *row = list->topLevelItem(i);
            row->setCheckState(0, row->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
    });
}

void frmGameApp::ButtonEx3_Click()
{
    selectAll(ListView1, QStringLiteral("ButtonEx3_Click"));
}

void frmGameApp::ButtonEx8_Click()
{
    selectAll(ListView2, QStringLiteral("ButtonEx8_Click"));
}

void frmGameApp::ButtonEx4_Click()
{
    deleteChecked(false);
}

void frmGameApp::ButtonEx9_Click()
{
    deleteChecked(true);
}

void frmGameApp::deleteChecked(bool pspPane)
{
    if (m_busy)
        return;
    const QString procedure = pspPane ? QStringLiteral("ButtonEx9_Click") : QStringLiteral("ButtonEx4_Click");
    QTreeWidget *list = pane(pspPane);
    const PaneHistory &h = pspPane ? Psp : Comp;
    // The folder and the names as the user ticked them: the question shows them, and they are
    // what goes, whatever the pane shows once the question is answered.
    const QString folder = h.path;
    const QString root = ExplorerPaths::normalisedRoot(h.root, pspPane);
    const QList<Ticked> rows = tickedRows(list);
    if (!rows.isEmpty() && !requireFolder(pspPane, folder))
        return;
    // The question names what goes: the count and the first few names.
    constexpr int kNamesShown = 8;
    QString names;
    for (int i = 0; i < rows.size() && i < kNamesShown; ++i)
        names += rows.at(i).name + (rows.at(i).folder ? QStringLiteral("/") : QString()) + QStringLiteral("\r\n");
    if (rows.size() > kNamesShown)
        names += QStringLiteral("... and %1 more\r\n").arg(rows.size() - kNamesShown);
    const QString count = rows.size() == 1 ? QStringLiteral("1 item") : QStringLiteral("%1 items").arg(rows.size());
    if (Prompts::MsgBox(QStringLiteral("Delete ") + count + QStringLiteral(" from ") + folder + QStringLiteral("\r\n")
                            + names + QStringLiteral("Yes or No!"),
                        Prompts::YesNo + Prompts::Exclamation, QStringLiteral("Quorvane"), this)
        != Prompts::Yes)
        return;
    m_busy = true;
    QStringList kept;
    for (const Ticked &t : rows) {
        const QString path = folder + t.name;
        if (FileTransfer::isProtected(path, root)) {
            kept << path;
            continue;
        }
        QString error;
        if (!FileTransfer::removeItem(path, &error)) {
            ReportError(kModule, procedure,
                        AppError{AppError::PermissionDenied, QStringLiteral("Quorvane"), path + QStringLiteral(": ") + error});
            break;
        }
        if (h.path == folder)
            delete rowNamed(list, t.name);
    }
    m_busy = false;
    if (!kept.isEmpty())
        Prompts::MsgBox(QStringLiteral("Not deleted (a root or home folder):\r\n") + kept.join(QStringLiteral("\r\n")),
                        Prompts::Exclamation + Prompts::OKOnly, QStringLiteral("Quorvane"), this);
    pspPane ? getPSPGAMEfolders(h.path) : getGAMEfolders(h.path);
}
