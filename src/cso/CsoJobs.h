#pragma once

#include "AppError.h"
#include "CsoCommandLine.h"
#include "ToolProcess.h"

#include <QList>
#include <QObject>
#include <QString>

#include <map>
#include <optional>

// The two compressors.
enum class CsoTool { Ciso = 0, CisoPlus = 1 };

// One started compressor run, as the program remembers it.
struct CsoJob
{
    quint64 run = 0;            // the ToolProcess run id
    CsoTool tool = CsoTool::Ciso;
    QString program;
    QString source;
    QString output;             // empty for an estimate: it writes nothing
    bool outputExisted = false; // a file was already at `output` when the job started
    bool cancelled = false;
    bool ended = false;
    int exitCode = -1;
    int exitSignal = 0;

    // Ended by itself with exit status 0 (not cancelled, not killed).
    bool succeeded() const { return ended && !cancelled && exitSignal == 0 && exitCode == 0; }
};

// The compressor jobs of the whole program, kept by the run ids of the processes started for
// them, so that a window knows its own job from any other process with the same name, and the
// jobs outlive the compressor window (Exit unloads it; the tools go on).
//
// - start(): refuses a job that would write a file another running job reads or writes, or read
//   a file another running job writes (two jobs never write the same output at once), and a job
//   whose output is its own source.
// - cancel(): closes the tool's running jobs; once a job's process has ended, its output is
//   deleted when the job itself created it (no file was there at its start). An estimate
//   deletes nothing.
class CsoJobs : public QObject
{
    Q_OBJECT
public:
    explicit CsoJobs(QObject *parent = nullptr);
    ~CsoJobs() override;

    static CsoJobs &instance();

    struct Start
    {
        CsoTool tool = CsoTool::Ciso;
        QString program;
        ToolArgs args;
        bool hidden = false;
        QString source;
        QString output;   // empty: the job writes nothing (estimate)
    };

    // Starts the tool. Returns the run id, or 0: with `conflict` set (the message for the user)
    // when the job's files are in use or the same, else with `error` set (the start failed).
    quint64 start(const Start &job, AppError *error = nullptr, QString *conflict = nullptr);

    std::optional<CsoJob> job(quint64 run) const;
    bool isRunning(quint64 run) const;
    // The running jobs of one tool, oldest first.
    QList<CsoJob> running(CsoTool tool) const;

    // The running job that reads or writes one of these files, described for a message ("" when
    // none): the output of any running job, or the source of a running job for `output`.
    QString conflictWith(const QString &source, const QString &output) const;

    // Closes every running job of the tool; returns how many. Outputs are deleted as above; a
    // deletion that fails is reported ("Ciso", `procedure`).
    int cancel(CsoTool tool, const QString &procedure = QString());

    // Name of a tool as the process list knows it ("ciso", "cisoplus").
    static QString toolName(CsoTool tool);

    // Ended jobs kept for questions (the queue asks how its rows ended).
    static constexpr int KeptEndedJobs = 4096;

signals:
    void jobStarted(quint64 run);
    // After the job's record holds its end (and a cancelled job's output is gone).
    void jobEnded(quint64 run);

private:
    void onFinished(quint64 run);
    void forgetOldJobs();

    struct Entry
    {
        CsoJob job;
        QString deleteProcedure;
    };
    std::map<quint64, Entry> m_jobs;
};

// The path a file is compared by: absolute, cleaned, links resolved where it exists.
QString CsoComparablePath(const QString &path);
