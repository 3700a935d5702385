/*
 * Keeps every compressor run started through ToolProcess in a map keyed by its run id, and watches
 * ToolProcess::finished to record how each run ended. start() first rejects jobs whose files clash
 * with a running job, or whose output is its own source (paths compared through
 * CsoComparablePath). It then starts the process and stores the record. A job counts as running
 * only while its record is not ended and ToolProcess still reports the run. cancel() marks jobs
 * and closes their processes; onFinished() then stores the exit status and deletes output the
 * cancelled job created. forgetOldJobs() bounds how many ended records stay.
 */
#include "CsoJobs.h"

#include "ReportError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

// Empty input gives empty output, so an estimate's empty output never matches a path. An existing
// file resolves fully; a file not yet there gets its existing folder resolved plus its name (e.g.
// an existing folder "out" and a new "x.cso" become the canonical folder joined with "x.cso");
// otherwise the cleaned absolute path is used.
QString CsoComparablePath(const QString &path)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // Not there yet: resolve the folder when it exists.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (!folder.isEmpty())
        return QDir(folder).filePath(info.fileName());
    return QDir::cleanPath(info.absoluteFilePath());
}

CsoJobs::CsoJobs(QObject *parent)
    : QObject(parent)
{
    connect(&ToolProcess::instance(), &ToolProcess::finished, this, &CsoJobs::onFinished);
}

CsoJobs::~CsoJobs() = default;

CsoJobs &CsoJobs::instance()
{
    // QPointer makes a deleted instance be recreated; the application object is the parent, so the
    // instance is deleted along with it.
    static QPointer<CsoJobs> jobs;
    if (!jobs)
        jobs = new CsoJobs(QCoreApplication::instance());
    return *jobs;
}

QString CsoJobs::toolName(CsoTool tool)
{
    return tool == CsoTool::CisoPlus ? QStringLiteral("cisoplus") : QStringLiteral("ciso");
}

QString CsoJobs::conflictWith(const QString &source, const QString &output) const
{
    const QString src = CsoComparablePath(source);
    const QString out = CsoComparablePath(output);
    for (const auto &[run, e] : m_jobs) {
        const CsoJob &j = e.job;
        // Ended jobs and jobs whose process has stopped cannot clash.
        if (j.ended || !ToolProcess::instance().isRunning(run))
            continue;
        const QString jobOut = CsoComparablePath(j.output);
        const QString jobSrc = CsoComparablePath(j.source);
        // A clash is another job writing our output or our source, or another job reading our
        // output; the message names whichever file was hit.
        const bool writesOurs = !jobOut.isEmpty() && (jobOut == out || jobOut == src);
        const bool readsOurOutput = !out.isEmpty() && jobSrc == out;
        if (writesOurs || readsOurOutput) {
            const QString file = writesOurs ? jobOut : jobSrc;
            return QStringLiteral("%1 is in use by a running %2 job.\r\n\r\nWait until that job has ended.")
                .arg(QDir::toNativeSeparators(file), toolName(j.tool));
        }
    }
    return QString();
}

quint64 CsoJobs::start(const Start &s, AppError *error, QString *conflict)
{
    QString busy = conflictWith(s.source, s.output);
    // The self-overwrite check runs only when no other job clashes and the job writes something.
    if (busy.isEmpty() && !s.output.isEmpty() && CsoComparablePath(s.source) == CsoComparablePath(s.output))
        busy = QStringLiteral("%1 is both the source and the destination: the job would overwrite its own image.")
                   .arg(QDir::toNativeSeparators(s.output));
    if (!busy.isEmpty()) {
        if (conflict)
            *conflict = busy;
        return 0;
    }
    CsoJob j;
    j.tool = s.tool;
    j.program = s.program;
    j.source = s.source;
    j.output = s.output;
    // Taken before the start, so onFinished() can tell a file this job created from one that was
    // already there.
    j.outputExisted = !s.output.isEmpty() && QFileInfo::exists(s.output);
    AppError failure;
    const quint64 run = ToolProcess::instance().start(
        s.program, s.args.list, s.hidden ? ToolProcess::Window::Hidden : ToolProcess::Window::Normal,
        CsoCommandLine::commandLine(s.program, s.args), &failure);
    if (!run) {
        if (error)
            *error = failure;
        return 0;
    }
    j.run = run;
    // The record must exist before the check below, because onFinished() ignores run ids it does
    // not know.
    m_jobs[run] = Entry{j, QString()};
    forgetOldJobs();
    emit jobStarted(run);
    // A tool that ended before we looked (the end is reported through the event loop, but be sure).
    if (!ToolProcess::instance().isRunning(run))
        onFinished(run);
    return run;
}

std::optional<CsoJob> CsoJobs::job(quint64 run) const
{
    const auto it = m_jobs.find(run);
    if (it == m_jobs.end())
        return std::nullopt;
    return it->second.job;
}

bool CsoJobs::isRunning(quint64 run) const
{
    const auto it = m_jobs.find(run);
    return it != m_jobs.end() && !it->second.job.ended && ToolProcess::instance().isRunning(run);
}

QList<CsoJob> CsoJobs::running(CsoTool tool) const
{
    QList<CsoJob> out;
    for (const auto &[run, e] : m_jobs)
        if (e.job.tool == tool && isRunning(run))
            out << e.job;
    return out;
}

int CsoJobs::cancel(CsoTool tool, const QString &procedure)
{
    int n = 0;
    // The flag and the procedure are stored before closeRun(), so they are in place whenever
    // onFinished() runs for that run; `n` counts only runs whose close succeeded.
    for (auto &[run, e] : m_jobs) {
        if (e.job.tool != tool || !isRunning(run))
            continue;
        e.job.cancelled = true;
        e.deleteProcedure = procedure;
        if (ToolProcess::instance().closeRun(run))
            ++n;
    }
    return n;
}

void CsoJobs::onFinished(quint64 run)
{
    const auto it = m_jobs.find(run);
    // Guards against a second call: start() may call this directly and the finished signal may
    // still arrive for the same run.
    if (it == m_jobs.end() || it->second.job.ended)
        return;
    CsoJob &j = it->second.job;
    j.ended = true;
    // If ToolProcess no longer has the run, exitCode stays -1 and succeeded() is false.
    if (const auto r = ToolProcess::instance().run(run)) {
        j.exitCode = r->exitCode;
        j.exitSignal = r->exitSignal;
    }
    // A cancelled job leaves no half-written output behind, but never takes a file that was
    // there before it started.
    if (j.cancelled && !j.output.isEmpty() && !j.outputExisted && QFileInfo::exists(j.output)) {
        const QString procedure = it->second.deleteProcedure;
        const QString output = j.output;
        QFile file(output);
        // Owner write permission is added first, so a read-only flag does not stop the removal.
        file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
        // A failed deletion is reported only when cancel() was given a procedure name.
        if (!file.remove() && !procedure.isEmpty()) {
            ReportError(QStringLiteral("Ciso"), procedure, QString::number(AppError::PermissionDenied),
                        QStringLiteral("Quorvane"),
                        QStringLiteral("%1 could not be deleted: %2").arg(QDir::toNativeSeparators(output),
                                                                            file.errorString()));
        }
    }
    emit jobEnded(run);
}

void CsoJobs::forgetOldJobs()
{
    // Ended records are counted, then erased in ascending run-id order until at most KeptEndedJobs
    // remain; running jobs are never erased. With 4098 ended records, the two with the lowest ids
    // go.
    int ended = 0;
    for (const auto &[run, e] : m_jobs)
        ended += e.job.ended ? 1 : 0;
    for (auto it = m_jobs.begin(); it != m_jobs.end() && ended > KeptEndedJobs;) {
        if (it->second.job.ended) {
            it = m_jobs.erase(it);
            --ended;
        } else {
            ++it;
        }
    }
}
