#pragma once

#include "CsoJobs.h"

#include <QString>

class ProcessStatus;
class QTimer;

// The live settings the compressor reads from the settings window (frmOptions), at the moment it
// needs them. Without a settings window every box reads clear and every path empty.
namespace CsoSettings {

// The caption of a label of frmOptions ("" when absent).
QString caption(const char *control);
// Whether a check box of frmOptions is ticked.
bool ticked(const char *control);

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
// "Transparent Ciso" (slider 3), 0 to 255; 255 without a settings window.
int opacity();

// The settings window's process check and its timer, when there is one.
ProcessStatus *processStatus();
QTimer *processTimer();

} // namespace CsoSettings
