#pragma once

#include <QString>

// Ends a tool this program started, given its process id. Processes the program did not start
// are never touched: for them KillProcess answers false and PIDInUse false.
class cKillProcess
{
public:
    // A one-line banner naming the class and its version.
    QString Version() const;
    // Asks the tool with that pid to end (its process group gets SIGTERM, then SIGKILL after the
    // grace period) and returns true; false when no running tool of ours has that pid.
    bool KillProcess(qint32 pid);
    // Whether a tool of ours with that pid is running (it has a console window, shown or not).
    bool PIDInUse(qint32 pid) const;
};
