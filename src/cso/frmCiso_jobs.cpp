// Single jobs: automatic naming, Open, Save, Execute, Cancel, Show/Hide, the status reaction and
// the two entry points that start a tool.
#include "frmCiso.h"

#include "ButtonEx.h"
#include "CsoSettings.h"
#include "CsoUi.h"
#include "FileHelpers.h"
#include "Prompts.h"
#include "ReportError.h"
#include "TextHelpers.h"
#include "ToolWindows.h"
#include "ToolConsole.h"
#include "ucUpDownBox.h"

#include <QLabel>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

const QString kModule = QStringLiteral("Ciso");
// Filters use the "description|pattern" form that cdlg.Filter receives.
const QString kIsoFilter = QStringLiteral("ISO Image (*.iso)|*.iso");
const QString kCsoFilter = QStringLiteral("CSO Image (*.cso)|*.cso");

// Takes the last three characters in lower case with no check for a dot: "Game.ISO" gives "iso",
// "file.xiso" also gives "iso", and a name of two characters is returned whole.
QString lastThree(const QString &text)
{
    return text.right(3).toLower();
}

} // namespace

// --- automatic naming ---

void frmCiso::Text1_Change()
{
    // Text1 is the Ciso panel's source box and Text6 the Ciso Plus one; each change renames that
    // panel's destination.
    Guarded(kModule, QStringLiteral("Text 1ch"), [&] { autoNaming(CsoTool::Ciso); });
}

void frmCiso::Text6_Change()
{
    Guarded(kModule, QStringLiteral("text 6ch"), [&] { autoNaming(CsoTool::CisoPlus); });
}

void frmCiso::autoNaming(CsoTool tool)
{
    // The extension picks the mode radio and swaps the suffix. Ciso uses m_option1 0 (iso) and 1
    // (cso), Ciso Plus uses 4 and 5. For example, "D:/game.iso" ticks compress and gives
    // "D:/game.cso"; any other extension copies the source text unchanged into the destination.
    Panel &p = panel(tool);
    const bool ciso = tool == CsoTool::Ciso;
    const QString s = p.source->text();
    // SourceExt is shared state, also overwritten by openClick and saveClick.
    SourceExt = FileExtension(s).toLower();
    QString d = s;
    if (SourceExt == QLatin1String("iso")) {
        m_option1[ciso ? 0 : 4]->setChecked(true);
        d = Replace(Replace(d, QStringLiteral(".ISO"), QStringLiteral(".cso")), QStringLiteral(".iso"),
                    QStringLiteral(".cso"));
    } else if (SourceExt == QLatin1String("cso")) {
        m_option1[ciso ? 1 : 5]->setChecked(true);
        d = Replace(Replace(d, QStringLiteral(".CSO"), QStringLiteral(".iso")), QStringLiteral(".cso"),
                    QStringLiteral(".iso"));
    }
    p.destination->setText(d);
}

// --- the buttons ---

void frmCiso::ButtonEx3_Click(int index)
{
    Guarded(kModule, QStringLiteral("Button 3"), [&] {
        // Indices 0 to 2 serve the Ciso panel and 6 to 8 the Ciso Plus panel (execute, open,
        // save); any other index does nothing.
        switch (index) {
        case 0:
            executeClick(CsoTool::Ciso);
            break;
        case 1:
            openClick(CsoTool::Ciso);
            break;
        case 2:
            saveClick(CsoTool::Ciso);
            break;
        case 6:
            executeClick(CsoTool::CisoPlus);
            break;
        case 7:
            openClick(CsoTool::CisoPlus);
            break;
        case 8:
            saveClick(CsoTool::CisoPlus);
            break;
        default:
            break;
        }
    });
}

void frmCiso::openClick(CsoTool tool)
{
    Panel &p = panel(tool);
    const bool ciso = tool == CsoTool::Ciso;
    // In multi mode a folder replaces the single file: it is remembered per tool, listed, and
    // unlocks the panel's multi execute button.
    if (p.multi->isChecked()) {
        QString &folder = ciso ? CisoFolder : CisoPlusFolder;
        folder = SelectFolder(this, QStringLiteral("Select Folder"), folder);
        if (folder.isEmpty()) {
            Prompts::MsgBox(QStringLiteral("No Drive selected"), Prompts::OKOnly, Prompts::appTitle(), this);
            return;
        }
        p.source->setText(folder);
        if (ciso)
            CSO_FileInst(folder);
        else
            FileInst(folder);
        p.multiExecute->setEnabled(true);
        return;
    }
    const std::optional<CsoMode> m = mode(tool);
    // The name is cleared before the dialog, so an empty name afterwards means nothing was chosen.
    cdlg.FileName.clear();
    // Compress and Estimate open an ISO; Decompress, or no single mode, which compares unequal to
    // both, opens a CSO.
    cdlg.Filter = (m == CsoMode::Compress || m == CsoMode::Estimate) ? kIsoFilter : kCsoFilter;
    // Its own title: the dialog is shared, and keeps the last title set.
    cdlg.DialogTitle = QStringLiteral("Open Image");
    cdlg.Flags = CommonDialog::OFNOverwritePrompt;
    cdlg.CancelError = false;
    cdlg.ShowOpen();
    if (cdlg.FileName.isEmpty())
        return;
    SourceExt = lastThree(cdlg.FileName);
    // Only names ending in cso or iso, judged by lastThree, are accepted; any other choice leaves
    // the boxes and buttons untouched.
    if (SourceExt != QLatin1String("cso") && SourceExt != QLatin1String("iso"))
        return;
    p.source->setText(cdlg.FileName);
    // Execute and Save are enabled only once a source with a valid extension is set.
    p.execute->setEnabled(true);
    p.save->setEnabled(true);
}

void frmCiso::saveClick(CsoTool tool)
{
    Panel &p = panel(tool);
    const std::optional<CsoMode> m = mode(tool);
    if (tool == CsoTool::Ciso) {
        // Ciso starts the save dialog empty, while Ciso Plus prefills it with its current
        // destination from Text5.
        cdlg.FileName.clear();
        if (m == CsoMode::Decompress)
            cdlg.Filter = kIsoFilter;
        else if (m == CsoMode::Compress)
            cdlg.Filter = kCsoFilter;
    } else {
        cdlg.FileName = Text5->text();
        if (m == CsoMode::Compress || m == CsoMode::Estimate)
            cdlg.Filter = kCsoFilter;
        else if (m == CsoMode::Decompress)
            cdlg.Filter = kIsoFilter;
    }
    cdlg.DialogTitle = QStringLiteral("Save Image As");
    cdlg.Flags = CommonDialog::OFNOverwritePrompt;
    cdlg.CancelError = false;
    cdlg.ShowSave();
    if (cdlg.FileName.isEmpty())
        return;
    SourceExt = lastThree(cdlg.FileName);
    // The same extension test applies as for Open, but only the destination box is set.
    if (SourceExt != QLatin1String("cso") && SourceExt != QLatin1String("iso"))
        return;
    p.destination->setText(cdlg.FileName);
}

void frmCiso::executeClick(CsoTool tool)
{
    Panel &p = panel(tool);
    const bool ciso = tool == CsoTool::Ciso;
    ExecSourceExt = lastThree(p.source->text());
    ExecTargetExt = lastThree(p.destination->text());
    const std::optional<CsoMode> m = mode(tool);
    // Only the target's extension decides. For example, Ciso in Compress with destination
    // "game.iso" and source "game.iso" shows "You can not Compress iso to iso". An Estimate job on
    // the Ciso panel meets no rule here.
    const bool toIso = ExecTargetExt == QLatin1String("iso");
    const bool toCso = ExecTargetExt == QLatin1String("cso");
    // The first rule that holds refuses the job (the panels test in their own order).
    enum class Refusal { None, Compress, Decompress } refusal = Refusal::None;
    if (ciso) {
        if (m == CsoMode::Compress && toIso)
            refusal = Refusal::Compress;
        else if (m == CsoMode::Decompress && toCso)
            refusal = Refusal::Decompress;
    } else {
        if (m == CsoMode::Decompress && toCso)
            refusal = Refusal::Decompress;
        else if ((m == CsoMode::Compress || m == CsoMode::Estimate) && toIso)
            refusal = Refusal::Compress;
    }
    if (refusal != Refusal::None) {
        const QString verb = refusal == Refusal::Compress ? QStringLiteral("Compress") : QStringLiteral("De-Compress");
        const QString crlf = QStringLiteral("\r\n");
        Prompts::MsgBox(QStringLiteral("You must select a file to ") + verb + crlf + crlf + QStringLiteral("You can not ")
                            + verb + QLatin1Char(' ') + ExecSourceExt + QStringLiteral(" to ") + ExecTargetExt + crlf
                            + crlf + QStringLiteral("Please Select the right file!"),
                        Prompts::Critical + Prompts::OKOnly,
                        ciso ? QStringLiteral("Quorvane: Ciso") : QStringLiteral("Quorvane: CisoPlus"), this);
        // Both boxes are emptied on refusal, so the user must pick the files again.
        p.source->setText(QString());
        p.destination->setText(QString());
        return;
    }
    // Only Auto_Execute checks the placeholder texts; Auto_ExecutePlus starts straight from Text6
    // and Text5.
    if (ciso)
        Auto_Execute();
    else
        Auto_ExecutePlus();
}

// --- the status reaction, Show/Hide and Cancel ---

void frmCiso::statusChanged(CsoTool tool)
{
    Panel &p = panel(tool);
    const QString caption = p.status->text();
    // Every caption is recorded, but only "OFF" and "ON" change the buttons.
    p.lastStatus = caption;
    if (caption == QLatin1String("OFF")) {
        // "OFF" withdraws the buttons only when none of this program's jobs of the tool is still
        // running.
        if (CsoJobs::instance().running(tool).isEmpty())
            withdrawJobButtons(p);
    } else if (caption == QLatin1String("ON")) {
        offerJobButtons(p, tool);
    }
}

void frmCiso::offerJobButtons(Panel &p, CsoTool tool)
{
    // The caption offers what the console is not: a hidden one is offered "&Show".
    p.showHide->setCaption(CsoSettings::startHidden(tool) ? QStringLiteral("&Show") : QStringLiteral("&Hide"));
    p.showHide->setEnabled(true);
    p.cancel->setEnabled(true);
}

void frmCiso::withdrawJobButtons(Panel &p)
{
    p.showHide->setCaption(QStringLiteral("???"));
    p.showHide->setEnabled(false);
    p.cancel->setEnabled(false);
}

void frmCiso::ownJobChanged(quint64 run)
{
    // An unknown run number is ignored.
    const std::optional<CsoJob> job = CsoJobs::instance().job(run);
    if (!job)
        return;
    Panel &p = panel(job->tool);
    if (!job->ended) {
        // Offered as the label "ON" offers them, unless they are already (the caption then stays
        // as the user last set it).
        if (!p.cancel->Enabled())
            offerJobButtons(p, job->tool);
    } else if (CsoJobs::instance().running(job->tool).isEmpty() && p.status->text() != QLatin1String("ON")) {
        // An ended job withdraws the buttons only when no other job of the tool runs and the label
        // does not say "ON", so either source alone keeps them offered.
        withdrawJobButtons(p);
    }
}

void frmCiso::ButtonEx7_Click()
{
    // ButtonEx7 serves Ciso and ButtonEx8 serves Ciso Plus.
    Guarded(kModule, QStringLiteral("Button 7"), [&] { showHideClick(CsoTool::Ciso); });
}

void frmCiso::ButtonEx8_Click()
{
    Guarded(kModule, QStringLiteral("Button 8"), [&] { showHideClick(CsoTool::CisoPlus); });
}

void frmCiso::showHideClick(CsoTool tool)
{
    Panel &p = panel(tool);
    const QString caption = p.showHide->Caption();
    if (caption == QLatin1String("???"))
        return;
    // The console of this window's newest running job, else the tool's console by its title.
    QWidget *console = nullptr;
    const QList<CsoJob> jobs = CsoJobs::instance().running(tool);
    // The newest job is the last one in the running list.
    if (!jobs.isEmpty())
        console = ToolProcess::instance().console(jobs.last().run);
    // Without a console from a job, the tool's window is searched for by its program path.
    if (!console)
        console = FindToolWindow(CsoSettings::programPath(tool));
    // The caption always swaps after a click: "&Show" shows and becomes "&Hide", and any other
    // caption hides and becomes "&Show".
    if (caption == QLatin1String("&Show")) {
        WindowHandle(console, WindowAction::Show);
        p.showHide->setCaption(QStringLiteral("&Hide"));
    } else {
        WindowHandle(console, WindowAction::Hide);
        p.showHide->setCaption(QStringLiteral("&Show"));
    }
}

void frmCiso::ButtonEx6_Click()
{
    // ButtonEx6 cancels Ciso and ButtonEx5 cancels Ciso Plus; each name is passed on to
    // CsoJobs::cancel.
    Guarded(kModule, QStringLiteral("Button 6"), [&] { cancelClick(CsoTool::Ciso); });
}

void frmCiso::ButtonEx5_Click()
{
    Guarded(kModule, QStringLiteral("Button 5"), [&] { cancelClick(CsoTool::CisoPlus); });
}

void frmCiso::cancelClick(CsoTool tool)
{
    // The destination text is stored before cancelling, leaving the box itself unchanged.
    CancelTarget = panel(tool).destination->text();
    // This program's jobs of the tool end; each one's output goes once its process has gone, when
    // the job created it. Nothing else is deleted: the destination box may name a file of the
    // user's (an estimate writes none, a queue shows its folder there).
    CsoJobs::instance().cancel(tool, tool == CsoTool::Ciso ? QStringLiteral("Button 6") : QStringLiteral("Button 5"));
    // A console of the tool that this program did not start closes as it always did.
    CloseApplication(CsoSettings::programPath(tool));
}

// --- starting a tool ---

void frmCiso::buildCisoArgs(const QString &source, const QString &destination)
{
    // Both argument sets are built up front, so startTool only has to pick one by mode. The value
    // of ucUpDownBox1 goes only into the compress line.
    const CsoCommandLine::Switches s = switches();
    CompressArgs = CsoCommandLine::cisoCompress(ucUpDownBox1->Value(), source, destination, s);
    DecompressArgs = CsoCommandLine::cisoDecompress(source, destination, s);
}

void frmCiso::buildPlusArgs(const QString &source, const QString &destination)
{
    const CsoCommandLine::Switches s = switches();
    const CsoCommandLine::PlusOptions o = plusOptions();
    CompressArgs = CsoCommandLine::plusCompress(CsoCommandLine::plusCompressFlags(o, s), source, destination, s);
    DecompressArgs = CsoCommandLine::plusDecompress(source, destination, s);
    // Only Ciso Plus rebuilds EstimateArgs; the estimate takes a source and no destination.
    EstimateArgs = CsoCommandLine::plusEstimate(CsoCommandLine::plusEstimateFlags(o, s), source, s);
}

quint64 frmCiso::startTool(CsoTool tool, const QString &source, const QString &destination, AppError *error,
                           QString *conflict, bool *modeValid)
{
    // A non-zero return is the run number of the started job; 0 means nothing started, which the
    // callers test with !.
    const std::optional<CsoMode> m = mode(tool);
    if (modeValid)
        *modeValid = m.has_value();
    if (!m)
        return 0; // not exactly one mode: nothing starts, nothing is said
    CsoJobs::Start s;
    s.tool = tool;
    s.program = CsoSettings::programPath(tool);
    s.hidden = CsoSettings::startHidden(tool);
    s.source = source;
    switch (*m) {
    case CsoMode::Compress:
        s.args = CompressArgs;
        s.output = destination;
        break;
    case CsoMode::Decompress:
        s.args = DecompressArgs;
        s.output = destination;
        break;
    // An estimate writes no output, so s.output stays empty and there is no output for cancel to
    // delete.
    case CsoMode::Estimate:
        s.args = EstimateArgs;
        break;
    }
    return CsoJobs::instance().start(s, error, conflict);
}

namespace {

// A single job that could not start: the start error in the error box, a file in use in a box
// of its own.
void reportRefusedStart(QWidget *owner, const QString &procedure, const AppError &error, const QString &conflict)
{
    // A file-in-use message takes precedence over the error: only one box is shown.
    if (!conflict.isEmpty()) {
        Prompts::MsgBox(conflict, Prompts::Exclamation + Prompts::OKOnly, Prompts::appTitle(), owner);
        return;
    }
    // An error number of 0 or InvalidCall is not reported.
    if (error.number != 0 && error.number != AppError::InvalidCall)
        ReportError(kModule, procedure, error);
}

} // namespace

void frmCiso::Auto_Execute()
{
    Guarded(kModule, QStringLiteral("Auto Exec"), [&] {
        // "Select File" and "Save File" are the placeholder texts, meaning no file has been chosen
        // yet.
        if (Text1->text() == QLatin1String("Select File")) {
            Prompts::MsgBox(QStringLiteral("You must select a file to convert"), Prompts::OKOnly + Prompts::Information,
                            Prompts::appTitle(), this);
            return;
        }
        if (Text2->text() == QLatin1String("Save File")) {
            Prompts::MsgBox(QStringLiteral("You must select where to save the file"),
                            Prompts::OKOnly + Prompts::Information, Prompts::appTitle(), this);
            return;
        }
        // The arguments must be built before startTool, which copies CompressArgs, DecompressArgs
        // or EstimateArgs from the members.
        buildCisoArgs(Text1->text(), Text2->text());
        AppError error;
        QString conflict;
        if (!startTool(CsoTool::Ciso, Text1->text(), Text2->text(), &error, &conflict))
            reportRefusedStart(this, QStringLiteral("Auto Exec"), error, conflict);
    });
}

void frmCiso::Auto_ExecutePlus()
{
    Guarded(kModule, QStringLiteral("AutoExecPlus"), [&] {
        // Ciso Plus uses Text6 as source and Text5 as destination, and builds its options and
        // estimate line too.
        buildPlusArgs(Text6->text(), Text5->text());
        AppError error;
        QString conflict;
        if (!startTool(CsoTool::CisoPlus, Text6->text(), Text5->text(), &error, &conflict))
            reportRefusedStart(this, QStringLiteral("AutoExecPlus"), error, conflict);
    });
}
