// The Checker's flow: check, list, downloads one after another, install, register, result.
#include "frmMain.h"

#include "ButtonEx.h"
#include "CheckerInstall.h"
#include "DL.h"
#include "Prompts.h"
#include "RequiredFiles.h"
#include "ToolProcess.h"
#include "XP_ProgressBar.h"
#include "ucFirefoxWait.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>
#include <utility>

namespace Checker {

namespace {

const QString kTitle = QStringLiteral("DLL OCX Checker");

// Short reasons shown beside a file's name in the list of files that need attention.
const QString kNotOnServer = QStringLiteral("not on the server");
const QString kDownloadFailed = QStringLiteral("download failed");
const QString kNotListed = QStringLiteral("not in the checksum list");
const QString kMismatch = QStringLiteral("checksum differs");
const QString kNotReplaced = QStringLiteral("could not be replaced");
const QString kNotRegistered = QStringLiteral("not registered");

// A button's new caption is also what a screen reader calls it.
void recaption(ButtonEx *button, const QString &caption)
{
    button->setCaption(caption);
    button->setAccessibleName(caption);
}

} // namespace

void frmMain::Form_Load()
{
    // 1. The picture is the window's skin; cut the window to it.
    reshape();
    // 2. The system folder, with its closing separator.
    Settings = CheckerSettings::load();
    // SystemFolder comes from the loaded settings and is also put into lblSystemDir, whose text
    // tmrCheck_Timer later passes to FindFile, so the label and this field must hold the same
    // folder.
    SystemFolder = Settings.systemFolder;
    lblSystemDir->setText(SystemFolder);
    // 3. The balloon of the hovered row.
    RowTip.setStyle(1);
    RowTip.setIcon(1);
    // 4. The eight rows.
    lvData->clear();
    // Rows are added in the order requiredFiles() gives them; from here on a row's index and its
    // ColFileName text are what identify a file throughout the flow.
    for (const RequiredFile &f : requiredFiles())
        addRow(f.name, f.description, f.fileName);
    for (int i = 0; i < rowCount(); ++i) {
        // Every row starts with the IconLt small icon; the check later replaces it with IconUp for
        // a present file or IconArrow for a missing one.
        setRowIcon(i, IconLt);
        row(i)->setIcon(ColDescription, ILFiles.icon(IconDll));
        row(i)->setIcon(ColFilePath, ILFiles.icon(IconNotes));
    }
    // 5. The bars' colour and the searching bar's start.
    pbLoad->setColor(2871848);
    pbUpdate->setColor(2871848);
    // The searching bar starts at 1, so the first tick of tmrSearchPBAR moves it to 2.
    SearchPosition = 1;
}

void frmMain::Form_Unload()
{
    // A second call returns at once; resume() also reads m_finished, so no download step is
    // rescheduled after the window has been unloaded.
    if (m_finished)
        return;
    m_finished = true;
    // All five flow timers are stopped so no check, copy, next or registration step fires after
    // unloading.
    for (QTimer *t : {tmrCheck, tmrSearchPBAR, tmrCopyFileandResume, tmrNextUpdate, tmrRegister})
        t->stop();
    ucFfWait->StopWait();
    ucFfUpdate->StopWait();
    RowTip.Destroy();
    // A download still running is abandoned; its temporary file goes and nothing is moved.
    delete DL1;
    DL1 = nullptr;
}

void frmMain::cmdCheck_Click()
{
    // The caption "View" is set only when no file is missing or by ShowResultPage; in that state
    // the button just lays the list back over the result page instead of checking again.
    if (cmdCheck->Caption() == QLatin1String("View")) {
        picFinished->hide();
        lvData->show();
        return;
    }
    // An Opt.ini that could not be read is said once, before its defaults are used.
    if (!Settings.unread.isEmpty() && !std::exchange(m_toldUnread, true))
        Prompts::MsgBox(Settings.unread + QStringLiteral("\n\nThe Checker uses its default settings."),
                        Prompts::Exclamation + Prompts::OKOnly, kTitle, this);
    // Without the folder nothing starts: no timer runs and the check page stays as it was, so the
    // user can click Check again.
    if (!QFileInfo(SystemFolder).isDir()) {
        Prompts::MsgBox(QStringLiteral("The Windows system folder was not found:\n%1\n\n"
                                       "Install Wine and run \"winecfg\" once to make it, or set \"System Folder\" "
                                       "in the [Checker] section of Opt.ini.")
                            .arg(SystemFolder),
                        Prompts::Exclamation + Prompts::OKOnly + Prompts::SystemModal, kTitle, this);
        return;
    }
    // tmrSearchPBAR only animates the bar; the actual search is done by tmrCheck_Timer when
    // tmrCheck fires.
    tmrSearchPBAR->start();
    setInfoText(lblInfo[1], QStringLiteral("Checking for missing files\nPlease wait!"));
    ucFfWait->show();
    pbLoad->show();
    ucFfWait->PlayWait();
    tmrCheck->start();
}

void frmMain::tmrSearchPBAR_Timer()
{
    // The position wraps from past Max back to Min; if Min were 0 and Max 100, a tick at 100 gives
    // 101, which becomes 0.
    ++SearchPosition;
    if (SearchPosition > pbLoad->Max())
        SearchPosition = pbLoad->Min();
    pbLoad->setValue(SearchPosition);
}

void frmMain::tmrCheck_Timer()
{
    // Each missing row is ticked and each present row unticked, so the list the user sees next
    // offers exactly the missing files for download.
    for (int i = 0; i < rowCount(); ++i) {
        // lblName both shows the file being checked and supplies the name that FindFile looks for.
        lblName->setText(rowText(i, ColFileName));
        // Found as Windows finds it, whatever the letter case of the name on the disk.
        if (!FindFile(lblSystemDir->text(), lblName->text()).isEmpty()) {
            setTicked(i, false);
            setRowIcon(i, IconUp);
            setRowResult(i, QStringLiteral("Present"));
        } else {
            setTicked(i, true);
            setRowIcon(i, IconArrow);
            setRowResult(i, QStringLiteral("Missing"));
            CheckState = 1;
            // The missing count lives only in the label's text and is raised by one per missing
            // row, for example from "2" to "3".
            lblCount->setText(QString::number(lblCount->text().toInt() + 1));
        }
    }
    cmdNext[1]->setEnabled(true);
    tmrSearchPBAR->stop();
    setInfoText(lblInfo[1], QStringLiteral("Quorvane DLL OCX Checker\nfound: ") + lblCount->text()
                                + QStringLiteral(" Missing files needed!\n\n\nPlease click next!"));
    ucFfWait->StopWait();
    cmdCheck->setEnabled(false);
    // Both timers are stopped here, so one click on Check runs the search exactly once.
    tmrCheck->stop();
    // With a non-zero count the user stays on the check page, with Next (index 1) enabled to open
    // the list.
    if (lblCount->text() != QLatin1String("0"))
        return;

    // Nothing is missing.
    CheckState = 3;
    // With nothing missing, the list and downloads are skipped and CheckState becomes 3, so the
    // "Finished!" button closes the window through cmdNext_Click.
    cmdCheck->setEnabled(true);
    recaption(cmdCheck, QStringLiteral("View"));
    cmdNext[1]->setEnabled(false);
    cmdNext[1]->hide();
    cmdNext[0]->setEnabled(true);
    cmdNext[0]->show();
    recaption(cmdNext[0], QStringLiteral("Finished!"));
    lblUpdateMessage[1]->show();
    picUpdate->hide();
    picLoading->hide();
    setInfoText(lblUpdateMessage[0], QStringLiteral("Quorvane OCX DLL checker found 0 files!"));
    setInfoText(lblUpdateMessage[1], QStringLiteral(" Thank You, ") + QStringLiteral(" Vintrel "));
    layoutResultPage();
    picFinished->show();
    cmdCancel->setEnabled(false);
}

void frmMain::cmdNext_Click(int Index)
{
    // Index 1 only swaps the check page for the list; CheckState stays 1, so the following click
    // on button 0 starts the downloads.
    if (Index == 1) {
        picLoading->hide();
        lvData->show();
        cmdNext[0]->setEnabled(true);
        cmdNext[0]->show();
        cmdNext[1]->hide();
        lvData->setFocus();
        return;
    }
    // Button 0 acts only in state 1 (start downloading) and state 3 (close); in states 0 and 2 a
    // click does nothing.
    if (CheckState == 1) {
        CheckState = 2;
        ucFfUpdate->PlayWait();
        lvData->hide();
        picLoading->hide();
        picUpdate->show();
        cmdNext[0]->setEnabled(false);
        CurrentNumber = 0;
        RemainingCount = 0;
        // TotalCount counts the rows the user left ticked; it is the "of N" in the progress text
        // and in the result page's totals.
        for (int i = 0; i < rowCount(); ++i)
            if (isTicked(i))
                ++TotalCount;
        // The manifest is loaded once per run, before any download, because DownloadUpdates checks
        // each file against it before fetching.
        Manifest = ChecksumManifest::load(Settings.manifestPath);
        // If the user unticked every row, no download happens and the result page shows the
        // success text, since m_failed is empty.
        if (TotalCount == 0) {
            Finishing();
            return;
        }
        DownloadUpdates();
    } else if (CheckState == 3) {
        close();
    }
}

void frmMain::DownloadUpdates()
{
    // Each call scans from the top; a row is unticked as soon as it is taken, so it is never
    // picked twice and tmrNextUpdate_Timer's count falls.
    for (int i = 0; i < rowCount(); ++i) {
        // While Busy is set every row is skipped, so at most one download runs at a time.
        if (Busy || !isTicked(i))
            continue;
        const QString fileName = rowText(i, ColFileName);
        setTicked(i, false);
        ++CurrentNumber;
        m_currentRow = i;
        // A file that is there in another letter case is replaced under the name it has.
        TargetPath = FindFile(rowText(i, ColFilePath), fileName);
        if (TargetPath.isEmpty())
            TargetPath = QDir(rowText(i, ColFilePath)).filePath(fileName);
        // An unlisted file is marked failed and the loop moves on within the same call, so several
        // such files can be skipped before one download starts.
        if (!Manifest.digestOf(fileName)) {
            // Nothing that could not be verified is fetched at all.
            markFailed(fileName, QStringLiteral("Not installed: not in the checksum list"), kNotListed);
            continue;
        }
        // The download lands beside the target with ".dat" added; tmrCopyFileandResume_Timer
        // installs it from that path.
        const QString dat = TargetPath + QStringLiteral(".dat");
        // Only what this run downloads is ever installed: an older copy goes first.
        QFile::remove(dat);
        pbUpdate->setScrolling(4);
        pbUpdate->setValue(0);
        m_updateSearch = 0;
        setInfoText(lblInfo[2], QStringLiteral("Downloading Updates... %1 of %2 files.").arg(CurrentNumber).arg(TotalCount));
        setRowResult(i, QStringLiteral("Downloading..."));
        Busy = true;
        // The call returns right after starting the download; DL1_Completed carries the flow on.
        DL1->Download(Settings.downloadUrl(fileName).toString(), dat);
        return;
    }
    // This is reached only when no ticked row started a download, for example when all remaining
    // rows were unlisted; the run then ends.
    if (!Busy && CheckState == 2)
        Finishing();
}

void frmMain::DL1_Progress(qint32 DownLoadedBytes, qint32 TotalBytes, const QString &sID)
{
    Q_UNUSED(sID);
    // Progress is ignored outside the downloading state and for reports of zero bytes.
    if (CheckState != 2 || DownLoadedBytes <= 0)
        return;
    const QString head = QStringLiteral("Downloading Updates... %1 of %2 files.\n").arg(CurrentNumber).arg(TotalCount);
    if (TotalBytes > 0) {
        if (pbUpdate->Scrolling() != 4)
            pbUpdate->setScrolling(4);
        // The bar shows a percentage; for example, 512 of 2048 bytes gives 25.
        pbUpdate->setValue(int(std::nearbyint(double(DownLoadedBytes) * 100.0 / TotalBytes)));
        setInfoText(lblInfo[2], head + QStringLiteral("Downloaded: %1 of %2.").arg(DownLoadedBytes).arg(TotalBytes));
        return;
    }
    // No size announced: the searching blocks move with the data, and the count is shown alone.
    if (pbUpdate->Scrolling() != 2)
        pbUpdate->setScrolling(2);
    // The position steps by 4 and wraps past Max; if Max were 100, 96 goes to 100 and then (100 +
    // 4) % 101 = 3.
    m_updateSearch = (m_updateSearch + 4) % (pbUpdate->Max() + 1);
    pbUpdate->setValue(m_updateSearch);
    setInfoText(lblInfo[2], head + QStringLiteral("Downloaded: %1 bytes.").arg(DownLoadedBytes));
}

void frmMain::DL1_Completed(qint32 Bytes, const QString &sID)
{
    Q_UNUSED(Bytes);
    Q_UNUSED(sID);
    // In state 2 the install runs later, in its own timer step, not inside the completion call; in
    // state 3 the result page is simply shown again.
    if (CheckState == 2)
        tmrCopyFileandResume->start();
    else if (CheckState == 3)
        ShowResultPage();
}

void frmMain::tmrCopyFileandResume_Timer()
{
    // Stopping the timer first makes this a one-shot step per completed download.
    tmrCopyFileandResume->stop();
    const QString fileName = currentFile();
    const QString dat = TargetPath + QStringLiteral(".dat");
    // InstallVerified decides the outcome; only Installed leads on to registration, and every
    // other case ends at resume() below.
    const InstallResult r = InstallVerified(dat, TargetPath, Manifest);
    switch (r.outcome) {
    case InstallResult::Installed:
        setRowResult(m_currentRow, QStringLiteral("Installed; registering..."));
        setInfoText(lblInfo[2], QStringLiteral("Registering %1...").arg(fileName));
        Register();
        return; // the flow goes on when the registration has ended
    case InstallResult::NotDownloaded: {
        const QString why = DL1 ? DL1->lastFailure() : QString();
        const int status = DL1 ? DL1->lastStatus() : 0;
        // HTTP 404 (Not Found) and 410 (Gone) count as the file being absent from the server; any
        // other failure, or a missing DL1, is reported with DL1's failure text.
        const bool missing = status == 404 || status == 410;
        if (missing) {
            Prompts::MsgBox(QStringLiteral("DLL OCX Checker Could not Download the selected file\n"
                                           "The file doesn't exsist on the server.\n\nPlease manually update this file."),
                            Prompts::Exclamation + Prompts::OKOnly + Prompts::SystemModal, kTitle, this);
        } else {
            Prompts::MsgBox(QStringLiteral("DLL OCX Checker Could not Download the selected file\n%1\n\n"
                                           "Please manually update this file.")
                                .arg(why),
                            Prompts::Exclamation + Prompts::OKOnly + Prompts::SystemModal, kTitle, this);
        }
        // Only the MissingOnServer kind switches markFailed's headline to the wording about files
        // missing on the server.
        markFailed(fileName, QStringLiteral("Not downloaded: ") + why, missing ? kNotOnServer : kDownloadFailed,
                   missing ? MissingOnServer : NotInstalled);
        break;
    }
    case InstallResult::NotListed:
        markFailed(fileName, QStringLiteral("Not installed: not in the checksum list"), kNotListed);
        break;
    case InstallResult::ChecksumMismatch:
        markFailed(fileName, QStringLiteral("Not installed: its checksum differs from the list's"), kMismatch);
        break;
    case InstallResult::AccessDenied:
    case InstallResult::Failed: {
        // An access error is said as such; anything else may be a file in use.
        const QString why = r.outcome == InstallResult::AccessDenied
            ? QStringLiteral("because it may not be written (%1).\nPlease check the access rights of the following File.")
            : QStringLiteral("(%1).\nPlease Close the following File.");
        // The message names both the target path and the .dat path where the downloaded copy was
        // left, so the user can replace the file by hand.
        Prompts::MsgBox(QStringLiteral("DLL OCX Checker Could not Update the selected file ") + why.arg(r.detail)
                            + QStringLiteral("%1\n\nThe updated version has been saved to: \n%2\n\n"
                                             "Please manually update this file.")
                                  .arg(TargetPath, dat),
                        Prompts::Exclamation + Prompts::OKOnly + Prompts::SystemModal, QStringLiteral("Quorvane"), this);
        markFailed(fileName, QStringLiteral("Not installed: ") + r.detail, kNotReplaced);
        break;
    }
    }
    resume();
}

void frmMain::Register()
{
    bool found = false;
    // registerArguments reports through found whether the command exists; argv's first entry is
    // the program and the rest are its arguments.
    const QStringList argv = Settings.registerArguments(TargetPath, &found);
    const QString fileName = currentFile();
    // When no registration command is found, the file stays installed but is counted as not
    // registered.
    if (!found) {
        const QString program = argv.isEmpty() ? QString() : argv.first();
        markFailed(fileName,
                   QStringLiteral("Installed; not registered: the command \"%1\" was not found").arg(program),
                   kNotRegistered, NotRegistered);
        resume();
        return;
    }
    AppError error;
    // An id of 0 means the process could not be started, and error then holds the reason.
    const quint64 id = ToolProcess::instance().start(argv.first(), argv.mid(1), ToolProcess::Window::Hidden,
                                                     argv.join(QLatin1Char(' ')), &error);
    if (id == 0) {
        markFailed(fileName, QStringLiteral("Installed; not registered: ") + error.description, kNotRegistered,
                   NotRegistered);
        resume();
        return;
    }
    m_registerRun = id;
    // UniqueConnection keeps a single connection even though Register runs once per installed
    // file; otherwise each finished signal would call onRegistered several times.
    connect(&ToolProcess::instance(), &ToolProcess::finished, this, &frmMain::onRegistered, Qt::UniqueConnection);
    tmrRegister->setInterval(RegisterTimeoutMs);
    tmrRegister->start();
}

void frmMain::tmrRegister_Timer()
{
    // Zeroing m_registerRun makes onRegistered ignore a finished signal that arrives after the
    // timeout; an id already at 0 means the registration ended before the timer fired.
    const quint64 id = std::exchange(m_registerRun, 0);
    if (id == 0)
        return;
    ToolProcess::instance().closeRun(id);
    markFailed(currentFile(), QStringLiteral("Installed; not registered: the registration did not finish"),
               kNotRegistered, NotRegistered);
    resume();
}

void frmMain::onRegistered(quint64 runId)
{
    // ToolProcess is shared, so finished signals of any run other than the awaited one are
    // ignored.
    if (runId == 0 || runId != m_registerRun)
        return;
    m_registerRun = 0;
    tmrRegister->stop();
    const auto run = ToolProcess::instance().run(runId);
    const QString fileName = currentFile();
    // Success requires a normal exit (no signal) with code 0; a missing run record counts as
    // failure and is reported with code -1.
    if (run && run->exitSignal == 0 && run->exitCode == 0) {
        setRowResult(m_currentRow, QStringLiteral("Installed and registered"));
        // The window takes the focus back from the registration.
        activateWindow();
    } else {
        const QString how = run && run->exitSignal ? QStringLiteral("it was ended by signal %1").arg(run->exitSignal)
                                                   : QStringLiteral("it ended with code %1").arg(run ? run->exitCode : -1);
        markFailed(fileName, QStringLiteral("Installed; not registered: ") + how, kNotRegistered, NotRegistered);
    }
    resume();
}

// The end of the copy step, whatever happened: the next download 100 ms later.
void frmMain::resume()
{
    // Per-file state is cleared here; RemainingCount must be 0 so tmrNextUpdate_Timer counts the
    // ticked rows from scratch.
    Busy = false;
    RemainingCount = 0;
    m_currentRow = -1;
    if (!m_finished)
        tmrNextUpdate->start();
}

// The design name of the file being downloaded or registered.
QString frmMain::currentFile() const
{
    // After resume() m_currentRow is -1, so the name then falls back to the file name at the end
    // of TargetPath.
    return m_currentRow >= 0 ? rowText(m_currentRow, ColFileName) : QFileInfo(TargetPath).fileName();
}

void frmMain::markFailed(const QString &fileName, const QString &result, const QString &listReason, Failure how)
{
    // The row's result text is updated only when the file has a row in the list.
    const int r = rowOfFile(fileName);
    if (r >= 0)
        setRowResult(r, result);
    // m_failed and m_notRegistered each hold a name at most once, so ShowResultPage counts files,
    // but every call adds a new entry to lstFile.
    if (!m_failed.contains(fileName))
        m_failed.append(fileName);
    if (how == NotRegistered && !m_notRegistered.contains(fileName))
        m_notRegistered.append(fileName);
    if (how == MissingOnServer)
        m_missingOnServer = true;
    // The bare file name stored under UserRole is what lstFile_Click passes to infoUrl.
    auto *item = new QListWidgetItem(fileName + QStringLiteral(" - ") + listReason, lstFile);
    item->setData(Qt::UserRole, fileName);
    item->setToolTip(result);
    item->setData(Qt::AccessibleDescriptionRole, result);
    QString message;
    // The first matching case wins: a file missing on the server overrides everything; with 2
    // failed and 2 not registered the "installed but not registered" text shows, while 1 of 2
    // gives the general text.
    if (m_missingOnServer)
        message = QStringLiteral("How ever, there seems to be some Missing files on the server and need your "
                                 "attantion! Select a file below");
    else if (m_notRegistered.isEmpty())
        message = QStringLiteral("These files were not installed and need your attention! Select a file below");
    else if (m_notRegistered.size() == m_failed.size())
        message = QStringLiteral("These files were installed but not registered and need your attention! "
                                 "Select a file below");
    else
        message = QStringLiteral("These files need your attention! Select a file below");
    setInfoText(lblUpdateMessage[1], message);
    lblUpdateMessage[1]->show();
    lstFile->show();
}

void frmMain::tmrNextUpdate_Timer()
{
    tmrNextUpdate->stop();
    // RemainingCount counts the rows still ticked; when it is zero the run ends, otherwise
    // DownloadUpdates takes the next row.
    for (int i = 0; i < rowCount(); ++i)
        if (isTicked(i))
            ++RemainingCount;
    if (RemainingCount == 0) {
        Finishing();
        return;
    }
    DownloadUpdates();
}

void frmMain::Finishing()
{
    // The guard makes Finishing show the result page at most once per run.
    if (CheckState == 3)
        return;
    CheckState = 3;
    ShowResultPage();
}

void frmMain::ShowResultPage()
{
    ucFfUpdate->StopWait();
    if (m_failed.isEmpty()) {
        setInfoText(lblUpdateMessage[0], QStringLiteral("The dll/ocx's you selected were successfully Downloaded.\n"));
    } else {
        // The files themselves are named in the list below, each with its reason. A file that
        // is in place but not registered is said as such, not as one that is missing.
        const qsizetype notInstalled = m_failed.size() - m_notRegistered.size();
        const qsizetype notRegistered = m_notRegistered.size();
        QString text;
        if (notRegistered == 0)
            text = QStringLiteral("%1 of the %2 dll/ocx's you selected could not be installed.")
                       .arg(notInstalled)
                       .arg(TotalCount);
        else if (notInstalled == 0)
            text = QStringLiteral("%1 of the %2 dll/ocx's you selected %3 installed but could not be registered.")
                       .arg(notRegistered)
                       .arg(TotalCount)
                       .arg(notRegistered == 1 ? QStringLiteral("was") : QStringLiteral("were"));
        else
            text = QStringLiteral("%1 of the %2 dll/ocx's you selected could not be installed; %3 %4 installed "
                                  "but could not be registered.")
                       .arg(notInstalled)
                       .arg(TotalCount)
                       .arg(notRegistered)
                       .arg(notRegistered == 1 ? QStringLiteral("was") : QStringLiteral("were"));
        setInfoText(lblUpdateMessage[0], text);
    }
    layoutResultPage();
    picUpdate->hide();
    lvData->hide();
    picFinished->show();
    cmdCancel->setEnabled(false);
    recaption(cmdNext[0], QStringLiteral("Finished!"));
    cmdNext[0]->setEnabled(true);
    // The list stays at hand, with what became of each file.
    recaption(cmdCheck, QStringLiteral("View"));
    cmdCheck->setEnabled(true);
}

void frmMain::cmdCancel_Click()
{
    // Whether the download page is visible decides which warning is shown and whether it gets the
    // exclamation or the question icon.
    const bool downloading = picUpdate->isVisible();
    const QString text = downloading
        ? QStringLiteral("Are you sure you want to cancel the dll ocx checker?\n"
                         "If you exit, this may cause data corruption with the files you are updating!")
        : QStringLiteral("Are you sure you want to cancel the dll ocx checker?\n"
                         "You can download the dll and ocx files at a later time.");
    const int style = Prompts::YesNo + Prompts::DefaultButton2 + Prompts::SystemModal
        + (downloading ? Prompts::Exclamation : Prompts::Question);
    // DefaultButton2 makes No the default answer; the window closes only on Yes.
    if (Prompts::MsgBox(text, style, QStringLiteral("Abort Checker?"), this) == Prompts::Yes)
        close();
}

void frmMain::lstFile_Click(QListWidgetItem *item)
{
    if (!item)
        return;
    QDesktopServices::openUrl(Settings.infoUrl(item->data(Qt::UserRole).toString()));
}

void frmMain::lvData_MouseMove(QPoint pos)
{
    const QTreeWidgetItem *item = lvData->itemAt(pos);
    // HotRow is 1-based, with 0 meaning no row under the pointer; the third row gives 3, and i
    // below becomes 2.
    const int hit = item ? lvData->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(item)) + 1 : 0;
    // The balloon is rebuilt only when the pointer moves onto another row or off the rows.
    if (hit == HotRow)
        return;
    HotRow = hit;
    if (HotRow == 0) {
        RowTip.Destroy();
        return;
    }
    const int i = HotRow - 1;
    RowTip.setTitle(rowText(i, ColName));
    RowTip.setTipText(rowText(i, ColDescription) + QStringLiteral("\r\n") + rowText(i, ColFilePath)
                      + rowText(i, ColFileName));
    RowTip.Create(lvData);
}

} // namespace Checker
