// Serving a folder to the PSP: Execute, the host servers' start, the transport choice and the
// start-up restore of the served folder.
#include "frmMain.h"

#include "AppSettings.h"
#include "DirListBox.h"
#include "DriveListBox.h"
#include "HostServers.h"
#include "OptionButton.h"
#include "ProgramIcons.h"
#include "ReportError.h"
#include "SettingsStore.h"
#include "StartSteps.h"
#include "ToolProcess.h"
#include "ToolWindows.h"
#include "TrayIcons.h"

#include <QLineEdit>

namespace {

const QString kMain = QStringLiteral("Main");
const QString kSettings = QStringLiteral("Settings");

QString boolText(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

// The ticked USB switches in their order (each box's caption is its switch), each with its value
// where it takes one.
QList<HostServers::UsbSwitch> usbSwitches()
{
    const AppSettings &s = AppSettings::get();
    enum class Value { None, Base, ProductId, Mapping, Timeout };
    const struct
    {
        const AppSettings::Check &box;
        const char *caption;
        Value value;
    } table[] = {
        {s.chk_V, "-v", Value::None},      {s.chk_VV, "-vv", Value::None}, {s.chk_B, "-b", Value::Base},
        {s.chk_G, "-g", Value::None},      {s.chk_P, "-p", Value::ProductId}, {s.chk_D, "-d", Value::None},
        {s.chk_F, "-f", Value::Mapping},   {s.chk_C, "-c", Value::None},  {s.chk_M, "-m", Value::None},
        {s.chk_T, "-t", Value::Timeout},   {s.chk_N, "-n", Value::None},  {s.chk_K, "-k", Value::None},
        {s.chk_H, "-h", Value::None},
    };
    QList<HostServers::UsbSwitch> out;
    for (const auto &row : table) {
        if (!row.box.ticked())
            continue;
        HostServers::UsbSwitch sw;
        sw.caption = QLatin1String(row.caption);
        sw.hasValue = row.value != Value::None;
        switch (row.value) {
        case Value::Base:
            sw.value = QString::number(s.ucUpDownBase);
            break;
        case Value::ProductId:
            sw.value = s.txtID;
            break;
        case Value::Mapping:
            sw.value = s.lblMapping;
            sw.valueIsPath = true;
            break;
        case Value::Timeout:
            sw.value = QString::number(s.ucUpDownTimeOut);
            break;
        case Value::None:
            break;
        }
        out.append(sw);
    }
    return out;
}

// Starts a host server; its failure becomes the caller's error.
void startTool(const HostServers::ToolCommand &c, bool hidden)
{
    AppError error;
    const quint64 id = ToolProcess::instance().start(
        c.program, c.arguments, hidden ? ToolProcess::Window::Hidden : ToolProcess::Window::Normal,
        c.commandLine, &error);
    if (id == 0)
        throw AppException(error);
}

} // namespace

void frmMain::Execute()
{
    Guarded(kMain, QStringLiteral("Execute"), [&] {
        const QString folder = Dir1->path();
        // A line break in the name would break the host server's command line and Opt.ini.
        if (folder.contains(QLatin1Char('\n')) || folder.contains(QLatin1Char('\r')))
            raiseError(AppError::BadFileNameOrNumber, QStringLiteral("Quorvane"),
                       QStringLiteral("The folder \"%1\" has a line break in its name: it cannot be served.").arg(folder));
        // 1. The drive of the folder: the one chosen in the drive list, or, when the folder list
        // has left it, the drive that holds the folder.
        QString drive = Drive1->drive();
        if (!HostServers::isBelow(folder, drive))
            drive = Drive1->driveFor(folder);
        if (drive.isEmpty())
            drive = QStringLiteral("/");
        const bool keepIso = AppSettings::get().chkISO_Folder.ticked();
        // 2-7. The served path.
        const HostServers::ServedFolder served = HostServers::serve(drive, folder, keepIso, Text7->text());
        Text3->setText(served.drive);
        Text5->setText(QString::number(served.fullLength));
        Text4->setText(served.below);
        Text2->setText(served.target);
        // 8. The main icon's tip names the served folder.
        IconTip(windowIcon(), QStringLiteral("Quorvane: ") + folder);
        // 9-12. Remembered for the next start, in one replacement of Opt.ini (all or nothing).
        {
            SettingsTransaction remembered;
            if (AppSettings::writeOwnKey(kSettings, QStringLiteral("Dir"), served.drive)
                && AppSettings::writeOwnKey(kSettings, QStringLiteral("Path"), served.savedPath)
                && WriteOptQuoted(QStringLiteral("INI"), QStringLiteral("Path"), HostServers::unquoted(served.target)))
                remembered.commit();
        }
        // 13. Both servers stop.
        CloseApplication(AppSettings::get().lblUSBHost);
        DelTray1();
        CloseApplication(AppSettings::get().lblNetHost);
        DelTray2();
        // 14. The chosen one starts.
        USBhostfs_Open(served.target);
    });
}

void frmMain::USBhostfs_Open(const QString &target)
{
    Guarded(kMain, QStringLiteral("USBhostfs Open"), [&] {
        const bool usb = Option1[0]->isChecked();
        const bool net = Option1[1]->isChecked();
        const AppSettings &s = AppSettings::get();
        if (usb) {
            const bool hidden = s.Check1.ticked();
            startTool(HostServers::usbCommand(s.lblUSBHost, usbSwitches(), target), hidden);
            if (hidden && s.chkUSBSystray.ticked())
                USBHostfs_Icon(ProgramIcons::icon(2), QStringLiteral("USBHostfs ") + Dir1->path());
        } else if (net) {
            const bool hidden = s.Check9.ticked();
            const QStringList switches = {s.lblReadOnly, s.lblMaxClient, s.lblPassword, s.lblPort};
            startTool(HostServers::netCommand(s.lblNetHost, switches, target), hidden);
            if (hidden && s.chkNETSystray.ticked())
                NETHostfs_Icon(ProgramIcons::icon(3), QStringLiteral("NETHostfs ") + Dir1->path());
        }
    });
}

void frmMain::Option1_Click(int index)
{
    Guarded(kMain, QStringLiteral("Option1_Click %1").arg(index), [&] {
        if (Option1[index]->isChecked()) {
            // The settings hold the choice (the other button clears with it), then Opt.ini.
            AppSettings::setOption(index == 0 ? AppSettings::Field::frmMain_Option1_0 : AppSettings::Field::frmMain_Option1_1,
                                   true);
            WriteOpt(kSettings, QStringLiteral("USB Stream"), boolText(Option1[0]->isChecked()));
            WriteOpt(kSettings, QStringLiteral("NET Stream"), boolText(Option1[1]->isChecked()));
            if (index == 0) {
                CloseApplication(AppSettings::get().lblNetHost);
                DelTray2();
            } else {
                CloseApplication(AppSettings::get().lblUSBHost);
                DelTray1();
            }
        }
        DelTray1();
        DelTray2();
    });
}

void frmMain::restoreServedFolder()
{
    // 10. The served path as stored, in one pair of double quotes.
    StartSteps::run("served path", [&] {
        Text1->setText(ReadOpt(QStringLiteral("INI"), QStringLiteral("Path")));
        Text2->setText(Text1->text().isEmpty() ? HostServers::servedPath(QStringLiteral("/"), QString())
                                               : QLatin1Char('"') + Text1->text() + QLatin1Char('"'));
    });
    // 11. The drive, as the settings loader read it.
    StartSteps::run("served drive", [&] {
        Text3->setText(AppSettings::get().frmMain.Text3);
        Text4->setText(AppSettings::get().frmMain.Text4);
        Drive1->setDrive(Text3->text());
    });
    // 12, 13. The folder, taken as stored.
    StartSteps::run("served folder", [&] {
        const QString folder = HostServers::restoredFolder(Text3->text(), Text4->text(), Text7->text());
        if (folder.isEmpty())
            return;
        Dir1->setPath(folder);
    });
}
