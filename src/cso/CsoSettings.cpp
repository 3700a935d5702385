#include "CsoSettings.h"

#include "AppSettings.h"
#include "Forms.h"
#include "ProcessStatus.h"

#include <QTimer>
#include <QVariant>

namespace CsoSettings {

namespace {

const QString kOptions = QStringLiteral("frmOptions");

} // namespace

QString programPath(CsoTool tool)
{
    return tool == CsoTool::Ciso ? AppSettings::get().lblCiso : AppSettings::get().lblCisoPlus;
}

bool startHidden(CsoTool tool)
{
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
    QObject *options = Forms::get(kOptions);
    if (!options)
        return nullptr;
    if (auto *status = options->findChild<ProcessStatus *>())
        return status;
    return qobject_cast<ProcessStatus *>(options->property("processStatus").value<QObject *>());
}

QTimer *processTimer()
{
    return Forms::control<QTimer>(kOptions, QStringLiteral("tmrAuto"));
}

} // namespace CsoSettings
