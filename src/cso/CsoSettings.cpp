/*
 * Thin accessors that read the AppSettings record on each call, choosing the Ciso or CisoPlus
 * field by tool. They also hand out the process status and timer owned by the ToolWatch singleton,
 * so later changes to settings are seen at once.
 */
#include "CsoSettings.h"

#include "AppSettings.h"
#include "ToolWatch.h"

namespace CsoSettings {

QString programPath(CsoTool tool)
{
    return tool == CsoTool::Ciso ? AppSettings::get().lblCiso : AppSettings::get().lblCisoPlus;
}

bool startHidden(CsoTool tool)
{
    // Any tool value other than Ciso reads the CisoPlus field.
    return (tool == CsoTool::Ciso ? AppSettings::get().chkHideCiso : AppSettings::get().chkHideCisoPlus).ticked();
}

bool autoDelete(CsoTool tool)
{
    return (tool == CsoTool::Ciso ? AppSettings::get().chkCSODelete : AppSettings::get().chkDeleteCisoPlus).ticked();
}

bool autoExecute(CsoTool tool)
{
    return (tool == CsoTool::Ciso ? AppSettings::get().chkExecute : AppSettings::get().chkCSOPlusExecute).ticked();
}

bool stayOnTop()
{
    return AppSettings::get().Check4.ticked();
}

ProcessStatus *processStatus()
{
    return &ToolWatch::instance()->status();
}

QTimer *processTimer()
{
    return ToolWatch::instance()->tmrAuto();
}

} // namespace CsoSettings
