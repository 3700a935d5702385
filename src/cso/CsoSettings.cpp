#include "CsoSettings.h"

#include "Forms.h"
#include "ProcessStatus.h"
#include "ucSlider.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTimer>

namespace CsoSettings {

namespace {

const QString kOptions = QStringLiteral("frmOptions");

} // namespace

QString caption(const char *control)
{
    const QLabel *label = Forms::control<QLabel>(kOptions, QLatin1String(control));
    return label ? label->text() : QString();
}

bool ticked(const char *control)
{
    const QAbstractButton *box = Forms::control<QAbstractButton>(kOptions, QLatin1String(control));
    return box && box->isChecked();
}

QString programPath(CsoTool tool)
{
    return caption(tool == CsoTool::Ciso ? "lblCiso" : "lblCisoPlus");
}

bool startHidden(CsoTool tool)
{
    return ticked(tool == CsoTool::Ciso ? "chkHideCiso" : "chkHideCisoPlus");
}

bool autoDelete(CsoTool tool)
{
    return ticked(tool == CsoTool::Ciso ? "chkCSODelete" : "chkDeleteCisoPlus");
}

bool autoExecute(CsoTool tool)
{
    return ticked(tool == CsoTool::Ciso ? "chkExecute" : "chkCSOPlusExecute");
}

bool stayOnTop()
{
    return ticked("Check4");
}

int opacity()
{
    const ucSlider *slider = Forms::control<ucSlider>(kOptions, QStringLiteral("ucSlider1(3)"));
    return slider ? std::clamp(slider->Value(), 0, 255) : 255;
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
