/*
 * Answers for tool processes through the shared ToolProcess registry: a pid counts only while it
 * matches a run there, and killing it closes that run.
 */
#include "cKillProcess.h"

#include "ToolProcess.h"

QString cKillProcess::Version() const
{
    return QStringLiteral("cKillProcess 1.0 - ends tools started by Quorvane");
}

bool cKillProcess::KillProcess(qint32 pid)
{
    ToolProcess &tools = ToolProcess::instance();
    const auto run = tools.runOfPid(pid);
    return run && tools.closeRun(run->id);
}

bool cKillProcess::PIDInUse(qint32 pid) const
{
    return ToolProcess::instance().runOfPid(pid).has_value();
}
