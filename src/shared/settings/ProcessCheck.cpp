/*
 * Builds the settings window's ProcessStatus as a child of that window and wires it up once.
 * attach() binds the window's flag labels, gives the status hooks for tray icons and the served
 * folder, and connects tmrAuto and the two compressor boxes to it. A second call finds the
 * existing child and returns it, so nothing is bound or connected twice.
 */
#include "ProcessCheck.h"

#include "Forms.h"
#include "ProcessStatus.h"
#include "frmOptions.h"

#include <QCheckBox>
#include <QLabel>
#include <QTimer>

namespace ProcessCheck {

ProcessStatus *attach(frmOptions *options)
{
    if (!options)
        return nullptr;
    // Returning the existing status keeps a second call from adding duplicate timer and toggle
    // connections.
    if (auto *existing = options->findChild<ProcessStatus *>())
        return existing;
    auto *status = new ProcessStatus(options);
    status->setObjectName(QStringLiteral("ProcessStatus"));

    const std::pair<WatchedTool, const char *> flags[] = {
        {WatchedTool::UsbHostfs, "lblUSB_NET_ON(0)"}, {WatchedTool::UsbHostfsPc, "lblUSB_NET_ON(1)"},
        {WatchedTool::NetHostfs, "lblUSB_NET_ON(2)"}, {WatchedTool::Ciso, "lblCiso_ON"},
        {WatchedTool::CisoPlus, "lblCPlus_ON"}};
    // A flag whose label is not found is skipped without error.
    for (const auto &[tool, name] : flags)
        if (auto *label = options->control<QLabel>(QLatin1String(name)))
            status->bindFlag(tool, label);

    ProcessStatus::Hooks hooks;
    hooks.icon = [options](TrayInstance instance) {
        // imgIcon 2 USB host, 3 network host, 4 ciso, 5 cisoplus.
        return options->iconOf(1 + int(instance));
    };
    // The folder is read at call time from the main window's Dir1; the result is empty when that
    // window or control is absent.
    hooks.servedFolder = [] {
        QObject *main = Forms::existing(QStringLiteral("frmMain"));
        QObject *dir = main ? main->findChild<QObject *>(QStringLiteral("Dir1")) : nullptr;
        return dir ? dir->property("Path").toString() : QString();
    };
    status->setHooks(std::move(hooks));

    auto ticked = [options](const char *name) {
        const auto *box = options->control<QCheckBox>(QLatin1String(name));
        return box && box->isChecked();
    };
    // The boxes are read at each timeout, so a tick takes effect at the next one; without tmrAuto,
    // no periodic check runs.
    if (QTimer *timer = options->control<QTimer>(QStringLiteral("tmrAuto"))) {
        QObject::connect(timer, &QTimer::timeout, status, [status, ticked] {
            ProcessCheckSettings s;
            s.checkUsb = ticked("chkRunUSB");
            s.checkNet = ticked("chkRunNET");
            s.checkCiso = ticked("chkRunCiso");
            s.checkCisoPlus = ticked("chkRunCisoPlus");
            s.usbTray = ticked("chkUSBSystray");
            s.netTray = ticked("chkNETSystray");
            s.cisoTray = ticked("chkCisoTray");
            s.cisoPlusTray = ticked("chkCisoPlusTray");
            status->tick(s);
        });
    }
    const std::pair<WatchedTool, const char *> switches[] = {{WatchedTool::Ciso, "chkRunCiso"},
                                                             {WatchedTool::CisoPlus, "chkRunCisoPlus"}};
    for (const auto &[tool, name] : switches) {
        if (auto *box = options->control<QCheckBox>(QLatin1String(name))) {
            // Structured bindings cannot be captured by a lambda before C++20, hence the copy.
            const WatchedTool t = tool;
            QObject::connect(box, &QCheckBox::toggled, status, [status, t](bool on) { status->checkSwitched(t, on); });
        }
    }
    return status;
}

} // namespace ProcessCheck
