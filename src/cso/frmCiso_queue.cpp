// The multi-file queue: the ticked rows of the list run one after another through the panel's
// tool; at the end the sources of this queue may be deleted and the folder is listed again.
//
// The queue follows the process it started itself (its run id): the next row starts once that
// process has ended, whatever the process list says about other processes of the same name, and
// at once, not a tick later. The status label still shows the user what runs, and "Idle" (the
// process check switched off) still holds the queue.
#include "frmCiso.h"

#include "ButtonEx.h"
#include "CsoSettings.h"
#include "CsoListing.h"
#include "CsoUi.h"
#include "ProcessStatus.h"
#include "Prompts.h"
#include "ReportError.h"
#include "ucUpDownBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

namespace {

const QString kModule = QStringLiteral("Ciso");

// What lstDelete keeps of a started row.
enum StartedRole { ToolRole = Qt::UserRole, RunRole, OutputRole };


} // namespace

// --- starting and ticking ---

void frmCiso::ButtonEx_Multi_Click(int index)
{
    if (index != 0 && index != 1)
        return;
    const CsoTool tool = CsoTool(index);
    if (queueActive(other(tool))) {
        // Both queues would share the one list: one runs at a time.
        Prompts::MsgBox(QStringLiteral("The %1 queue is still running. Start this one when it has ended.")
                            .arg(CsoJobs::toolName(other(tool))),
                        Prompts::OKOnly + Prompts::Information, Prompts::appTitle(), this);
        return;
    }
    startQueue(tool);
}

bool frmCiso::queueActive(CsoTool tool) const
{
    return panel(tool).timer->isActive();
}

void frmCiso::startQueue(CsoTool tool)
{
    Panel &p = panel(tool);
    lstView_CSO->setEnabled(false);
    p.open->setEnabled(false);
    ButtonEx9->setEnabled(false);
    p.multiExecute->setEnabled(false);
    p.queueRun = 0;
    p.timer->start();
}

void frmCiso::tmr_Auto_M_Ciso_Timer()
{
    queueTick(CsoTool::Ciso);
}

void frmCiso::tmr_Auto_M_PCiso_Timer()
{
    queueTick(CsoTool::CisoPlus);
}

void frmCiso::queueJobEnded(quint64 run)
{
    // The end of a queue's own job is learnt at once: its next row starts without waiting for
    // the next tick.
    for (CsoTool tool : {CsoTool::Ciso, CsoTool::CisoPlus})
        if (run != 0 && run == panel(tool).queueRun && queueActive(tool))
            QTimer::singleShot(0, this, [this, tool] { queueTick(tool); });
}

void frmCiso::queueTick(CsoTool tool)
{
    Panel &p = panel(tool);
    if (!p.timer->isActive())
        return; // a stopped queue
    // A box left open by a step lets the timers run: one tick at a time.
    if (p.inTick)
        return;
    p.inTick = true;
    lstView_Remove();
    const bool jobRunning = CsoJobs::instance().isRunning(p.queueRun);
    if (!jobRunning) {
        if (lstView_CSO->topLevelItemCount() == 0)
            endQueue(tool);
        else if (p.status->text() != QLatin1String("Idle"))
            queueStep(tool);
    }
    p.inTick = false;
}

void frmCiso::Auto_M_Execute()
{
    queueStep(CsoTool::Ciso);
}

void frmCiso::Auto_M_ExecutePlus()
{
    queueStep(CsoTool::CisoPlus);
}

void frmCiso::queueStep(CsoTool tool)
{
    Panel &p = panel(tool);
    const bool ciso = tool == CsoTool::Ciso;
    Guarded(kModule, ciso ? QStringLiteral("Auto Exec") : QStringLiteral("Auto_M_ExecutePlus"), [&] {
        if (ciso && Text1->text() == QLatin1String("Select File")) {
            Prompts::MsgBox(QStringLiteral("You must select a folder"), Prompts::OKOnly + Prompts::Information,
                            Prompts::appTitle(), this);
            stopQueue(tool);
            return;
        }
        if (CsoJobs::instance().isRunning(p.queueRun))
            return; // one job of the queue at a time
        const std::optional<CsoMode> m = mode(tool);
        // The cisoplus flag parts are built once per step, before any row.
        const CsoCommandLine::Switches s = switches();
        const CsoCommandLine::PlusOptions o = plusOptions();
        const ToolArgs compressFlags = CsoCommandLine::plusCompressFlags(o, s);
        const ToolArgs estimateFlags = CsoCommandLine::plusEstimateFlags(o, s);
        const int rows = lstView_CSO->topLevelItemCount();
        for (QueueIndex = 0; QueueIndex < rows; ++QueueIndex) {
            QTreeWidgetItem *row = lstView_CSO->topLevelItem(QueueIndex);
            if (row->checkState(0) != Qt::Checked)
                continue;
            const QString folder = row->text(2);
            const QString source = CsoJoinPath(folder, row->text(1));
            const QString output = CsoJoinPath(folder, row->text(0))
                + (m == CsoMode::Decompress ? QStringLiteral(".iso") : QStringLiteral(".cso"));
            if (ciso) {
                CompressArgs = CsoCommandLine::cisoCompress(ucUpDownBox1->Value(), source, output, s);
                DecompressArgs = CsoCommandLine::cisoDecompress(source, output, s);
            } else {
                CompressArgs = CsoCommandLine::plusCompress(compressFlags, source, output, s);
                DecompressArgs = CsoCommandLine::plusDecompress(source, output, s);
                EstimateArgs = CsoCommandLine::plusEstimate(estimateFlags, source, s);
            }
            AppError error;
            QString conflict;
            bool modeValid = true;
            const quint64 run = startTool(tool, source, output, &error, &conflict, &modeValid);
            if (!run && !conflict.isEmpty())
                continue; // its files are in use by another job: the next row meanwhile
            if (!run && modeValid) {
                // A tool that cannot be started stops the queue: one message, not one per tick.
                stopQueue(tool);
                if (error.number != 0 && error.number != AppError::InvalidCall)
                    ReportError(kModule, ciso ? QStringLiteral("Auto Exec") : QStringLiteral("Auto_M_ExecutePlus"), error);
                return;
            }
            if (run) {
                SetStatusFlag(p.status, StatusFlag::On);
                // The queue's "ON" is yellow: started, not yet seen by the process check.
                QPalette pal = p.status->palette();
                pal.setColor(p.status->foregroundRole(), QColor(255, 255, 0));
                p.status->setPalette(pal);
                if (p.status->text() != p.lastStatus)
                    statusChanged(tool);
                p.queueRun = run;
                auto *started = new QListWidgetItem(source, lstDelete);
                started->setData(ToolRole, int(tool));
                started->setData(RunRole, run);
                started->setData(OutputRole, m == CsoMode::Estimate ? QString() : output);
            }
            row->setCheckState(0, Qt::Unchecked);
            return;
        }
    });
}

void frmCiso::lstView_Remove()
{
    // Unticked rows go; the ticked ones keep their order.
    for (int i = lstView_CSO->topLevelItemCount() - 1; i >= 0; --i)
        if (lstView_CSO->topLevelItem(i)->checkState(0) != Qt::Checked)
            delete lstView_CSO->takeTopLevelItem(i);
}

// --- the end ---

void frmCiso::endQueue(CsoTool tool)
{
    Panel &p = panel(tool);
    const bool ciso = tool == CsoTool::Ciso;
    p.timer->stop();
    p.multiExecute->setEnabled(true);
    p.open->setEnabled(true);
    ButtonEx9->setEnabled(true);
    // Offers this queue's sources for deletion when "Multi Auto Delete" is ticked; forgets them.
    deleteStartedSources(tool);
    QString &folder = ciso ? CisoFolder : CisoPlusFolder;
    folder = p.source->text();
    if (ciso)
        CSO_FileInst(folder);
    else
        FileInst(folder);
    lstView_CSO->setEnabled(true);
}

void frmCiso::stopQueue(CsoTool tool)
{
    Panel &p = panel(tool);
    p.timer->stop();
    p.multiExecute->setEnabled(true);
    p.open->setEnabled(true);
    ButtonEx9->setEnabled(true);
    lstView_CSO->setEnabled(true);
    // The rows not yet started stay ticked for another run; nothing of this queue is deleted.
    for (int i = lstDelete->count() - 1; i >= 0; --i)
        if (lstDelete->item(i)->data(ToolRole).toInt() == int(tool))
            delete lstDelete->takeItem(i);
}

void frmCiso::lstView_Cso_Delete()
{
    deleteStartedSources(CsoTool::Ciso);
}

void frmCiso::lstView_CsoPlus_Delete()
{
    deleteStartedSources(CsoTool::CisoPlus);
}

void frmCiso::deleteStartedSources(CsoTool tool)
{
    const bool ciso = tool == CsoTool::Ciso;
    // This queue's sources, and of them those whose job wrote its output in full: ended by itself
    // with status 0 and an output that is there and not empty. The others stay where they are.
    QList<QListWidgetItem *> started;
    QStringList deletable;
    for (int i = 0; i < lstDelete->count(); ++i) {
        QListWidgetItem *item = lstDelete->item(i);
        if (item->data(ToolRole).toInt() != int(tool))
            continue;
        started << item;
        const std::optional<CsoJob> job = CsoJobs::instance().job(item->data(RunRole).toULongLong());
        const QString output = item->data(OutputRole).toString();
        const QFileInfo out(output);
        if (job && job->succeeded() && !output.isEmpty() && out.isFile() && out.size() > 0)
            deletable << item->text();
    }
    auto forget = [&] {
        for (QListWidgetItem *item : started)
            delete lstDelete->takeItem(lstDelete->row(item));
    };
    const bool estimate = !ciso && mode(tool) == CsoMode::Estimate;
    if (!CsoSettings::autoDelete(tool) || estimate || deletable.isEmpty()) {
        forget();
        return;
    }
    QString question = QStringLiteral("Warning!\r\nPerminately Delete these File/Files\r\n\r\n");
    for (const QString &path : deletable)
        question += QDir::toNativeSeparators(path) + QStringLiteral("\r\n");
    if (Prompts::MsgBox(question, Prompts::YesNo + Prompts::Exclamation, Prompts::appTitle(), this) != Prompts::Yes) {
        forget();
        return;
    }
    int deleted = 0;
    long failure = 0;
    for (qsizetype i = deletable.size() - 1; i >= 0; --i) {
        if (!CsoSettings::autoDelete(tool))
            continue;
        const QString path = deletable.at(i);
        if (!QFileInfo::exists(path)) {
            failure = AppError::FileNotFound;
            break;
        }
        QFile file(path);
        file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
        if (!file.remove()) {
            failure = AppError::PermissionDenied;
            break;
        }
        ++deleted;
    }
    forget();
    if (failure == AppError::FileNotFound) {
        Prompts::MsgBox(QStringLiteral("Invalid file!\r\rThis file is Invalid or No longer Exist"),
                        Prompts::Critical + Prompts::OKOnly, Prompts::appTitle(), this);
    } else if (failure == 0 && deleted > 0) {
        Prompts::MsgBox(QStringLiteral("File deleted succesfully"), Prompts::OKOnly + Prompts::Information,
                        Prompts::appTitle(), this);
    }
}
