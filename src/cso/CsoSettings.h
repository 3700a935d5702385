#pragma once

#include "CsoJobs.h"

#include <QString>

class ProcessStatus;
class QTimer;

// The settings the compressor reads from the settings record (AppSettings) at the moment it
// needs them.
namespace CsoSettings {

// "Ciso Directory" / "CisoPlus Directory": the tool's program path.
QString programPath(CsoTool tool);
// "Hide Ciso" / "Hide CisoPlus".
bool startHidden(CsoTool tool);
// "Auto Delete CSO" / "Auto Delete CSOPlus" ("Multi Auto Delete").
bool autoDelete(CsoTool tool);
// "Auto Execute" / "Auto CSOPlusExecute".
bool autoExecute(CsoTool tool);
// "Stay Ontop".
bool stayOnTop();

// The program's process check and its timer (they run from start-up).
ProcessStatus *processStatus();
QTimer *processTimer();

} // namespace CsoSettings
