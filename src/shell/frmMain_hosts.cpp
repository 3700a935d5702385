// Serving a folder to the PSP: Execute, the host servers' start, the transport choice and the
// start-up restore of the served folder.
#include "frmMain.h"

#include "AppSettings.h"
#include "DirListBox.h"
#include "DriveListBox.h"
#include "HostServers.h"
#include "OptionButton.h"
#include "OptionsAccess.h"
#include "ReportError.h"
#include "SettingsStore.h"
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

// The ticked USB switches in their order, each with its value where it takes one.
QList<HostServers::UsbSwitch> usbSwitches()
{
    enum class Value { None, Base, ProductId, Mapping, Timeout };
    const struct
    {
        const char *box;
        Value value;
    } table[] = {
        {"chk_V", Value::None},      {"chk_VV", Value::None}, {"chk_B", Value::Base},
        {"chk_G", Value::None},      {"chk_P", Value::ProductId}, {"chk_D", Value::None},
        {"chk_F", Value::Mapping},   {"chk_C", Value::None},  {"chk_M", Value::None},
        {"chk_T", Value::Timeout},   {"chk_N", Value::None},  {"chk_K", Value::None},
        {"chk_H", Value::None},
    };
    QList<HostServers::UsbSwitch> out;
    for (const auto &row : table) {
        if (!OptionsAccess::ticked(row.box))
            continue;
        HostServers::UsbSwitch s;
        s.caption = OptionsAccess::checkCaption(row.box);
        s.hasValue = row.value != Value::None;
        switch (row.value) {
        case Value::Base:
            s.value = QString::number(OptionsAccess::number("ucUpDownBase"));
            break;
        case Value::ProductId:
            s.value = OptionsAccess::text("txtID");
            break;
        case Value::Mapping:
            s.value = OptionsAccess::caption("lblMapping");
            s.valueIsPath = true;
            break;
        case Value::Timeout:
            s.value = QString::number(OptionsAccess::number("ucUpDownTimeOut"));
            break;
        case Value::None:
            break;
        }
        out.append(s);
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
        const bool keepIso = OptionsAccess::ticked("chkISO_Folder");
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
        CloseApplication(OptionsAccess::caption("lblUSBHost"));
        DelTray1();
        CloseApplication(OptionsAccess::caption("lblNetHost"));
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
        if (usb) {
            const bool hidden = OptionsAccess::ticked("Check1");
            startTool(HostServers::usbCommand(OptionsAccess::caption("lblUSBHost"), usbSwitches(), target),
                      hidden);
            if (hidden && OptionsAccess::ticked("chkUSBSystray"))
                USBHostfs_Icon(QIcon(OptionsAccess::imgIcon(2)), QStringLiteral("USBHostfs ") + Dir1->path());
        } else if (net) {
            const bool hidden = OptionsAccess::ticked("Check9");
            const QStringList switches = {OptionsAccess::caption("lblReadOnly"),
                                          OptionsAccess::caption("lblMaxClient"),
                                          OptionsAccess::caption("lblPassword"),
                                          OptionsAccess::caption("lblPort")};
            startTool(HostServers::netCommand(OptionsAccess::caption("lblNetHost"), switches, target), hidden);
            if (hidden && OptionsAccess::ticked("chkNETSystray"))
                NETHostfs_Icon(QIcon(OptionsAccess::imgIcon(3)), QStringLiteral("NETHostfs ") + Dir1->path());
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
                CloseApplication(OptionsAccess::caption("lblNetHost"));
                DelTray2();
            } else {
                CloseApplication(OptionsAccess::caption("lblUSBHost"));
                DelTray1();
            }
        }
        DelTray1();
        DelTray2();
    });
}

void frmMain::restoreServedFolder()
{
    auto step = [](auto &&s) {
        try {
            s();
        } catch (...) {
        }
    };
    // 10. The served path as stored, in one pair of double quotes.
    step([&] {
        Text1->setText(ReadOpt(QStringLiteral("INI"), QStringLiteral("Path")));
        Text2->setText(Text1->text().isEmpty() ? HostServers::servedPath(QStringLiteral("/"), QString())
                                               : QLatin1Char('"') + Text1->text() + QLatin1Char('"'));
    });
    // 11. The drive, as the settings loader read it.
    step([&] {
        Text3->setText(AppSettings::get().frmMain.Text3);
        Text4->setText(AppSettings::get().frmMain.Text4);
        Drive1->setDrive(Text3->text());
    });
    // 12, 13. The folder, taken as stored.
    step([&] {
        const QString folder = HostServers::restoredFolder(Text3->text(), Text4->text(), Text7->text());
        if (folder.isEmpty())
            return;
        Dir1->setPath(folder);
    });
}
