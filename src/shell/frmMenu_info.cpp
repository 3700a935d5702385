// The menu form's information boxes, eject, execute, minimise, exit and web searches.
#include "frmMenu.h"

#include "AppSettings.h"
#include "DevEject.h"
#include "MainAccess.h"
#include "Prompts.h"
#include "ReportError.h"
#include "ShellStartup.h"
#include "UpdateCheck.h"
#include "WebSearch.h"
#include "frmMain.h"

#include <QStringList>

namespace {

// The module name that every Guarded call in this file reports under, alongside the procedure name
// it is given.
const QString kModule = QStringLiteral("Main Mnu");
// The boxes join their lines with CR LF; only the licence box joins with a bare CR.
const QString kCrLf = QStringLiteral("\r\n");

// Shows one information box; an error while showing it is reported by Guarded under the given
// procedure name instead of leaving the slot.
void information(const QString &procedure, const QString &text, const QString &title)
{
    Guarded(kModule, procedure, [&] { Prompts::MsgBox(text, Prompts::Information, title); });
}

} // namespace

void frmMenu::mnuTAbout_Click()
{
    const QStringList lines = {
        QStringLiteral("Thanks to the PSPLink, ciso, cisoplus and popstation authors for the homebrew "
                       "software thats used with this program"),
        QStringLiteral("Thanks to the PSP homebrew forums for the samples behind the partial code used in "
                       "this program"),
        QStringLiteral("Also to all the other coders out there."),
        QStringLiteral("Keep up the good work!"),
        QStringLiteral("This software is used with DevHook v4.4+ with USB mod."),
        QStringLiteral("With this software you can play ISO, CSO, DAX through the USB cable with ease!"),
        QStringLiteral("Made By,"),
        QStringLiteral("The PSP Quorvane team"),
    };
    // Joined with no trailing break, so the last line ends the text.
    information(QStringLiteral("mnuTAbout_Click"), lines.join(kCrLf), Prompts::appTitle());
}

void frmMenu::mnuTDevCuts_Click()
{
    const QStringList lines = {
        QStringLiteral("Devhook 0.46 shortcuts"),
        QStringLiteral("1. In game (2.71 mode) reboot to 1.5 Firmware: hit HOME, "),
        QStringLiteral("highlight YES, hold L+R+UP and click YES while holding. "),
        QStringLiteral("Wait until the MS has flashed once then release buttons."),
        QStringLiteral("2. In XMB (2.71 mode) Reboot to 1.5 Firmware: Hold HOME then select START"),
        QStringLiteral("3. Quick ISO change under 2.71 XMB: HOME+L or HOME+R"),
        QStringLiteral("4. CPU clock change under 2.71 XMB: HOME+SELECT"),
        QStringLiteral("5. Screen Capture(When Enabled) - under 2.71 XMB: NOTE"),
        QStringLiteral("6. Screen\\Video Capture(When Enabled) Normal Start - under 2.71 XMB: R+NOTE"),
        QStringLiteral("7. Screen\\Video Capture(When Enabled) Advanced Start - under 2.71 XMB: L+R+NOTE"),
        QStringLiteral("8. Screen\\Video Capture(When Enabled) Stop - under 2.71 XMB: NOTE"),
        QStringLiteral("Notes: Don't ask me what the diference is on Normal and Advanced"),
    };
    // Unlike the other boxes, this text ends with one more CR LF after its last line.
    information(QStringLiteral("mnuTDevCuts_Click"), lines.join(kCrLf) + kCrLf, Prompts::appTitle());
}

void frmMenu::mnuTHelp2_Click()
{
    const QStringList lines = {
        QStringLiteral("Quorvane Help"),
        QStringLiteral("1. Make sure the ISO folder is selected."),
        QStringLiteral("2. Have all the game files inside an ISO folder."),
        QStringLiteral("3. Do not have the ISO folder in the root directory."),
        QStringLiteral("Example: C:\\PSP\\ISO\\ - D:\\GAMES\\ISO\\"),
        QStringLiteral("4. Do not start the Game with no UMD disc in the psp drive."),
        QStringLiteral(" (Inless you have the NO UMD mod installed)"),
        QStringLiteral("If the Devhook doesn't see your IMG files"),
        QStringLiteral("then you're not using the right Devhook!!!..."),
    };
    information(QStringLiteral("mnuTHelp2_Click"), lines.join(kCrLf), Prompts::appTitle());
}

void frmMenu::mnuTLicense_Click()
{
    // Each empty QString becomes an empty line between two CR separators, giving a blank line in
    // the box.
    const QStringList lines = {
        QStringLiteral("PSP Quorvane, copyright the PSP Quorvane team. All rights reserved."),
        QString(),
        QStringLiteral("Sony is a registered trademark of Sony Group Corporation."),
        QStringLiteral("PSP and PlayStation are trademarks of Sony Interactive Entertainment Inc."),
        QStringLiteral("PSP Quorvane is not affiliated with, nor endorsed by,"),
        QStringLiteral("Sony Group Corporation or Sony Interactive Entertainment Inc."),
        QString(),
        QStringLiteral("Made from 2024 on."),
    };
    // The title carries the program version, where the other boxes use the application title.
    information(QStringLiteral("mnuTLicense_Click"), lines.join(QLatin1Char('\r')),
                QStringLiteral("Quorvane: ") + ProgramVersion());
}

// --- eject ---

void frmMenu::mnuMEject_Click()
{
    // The main menu's Eject runs the tray handler, so its errors are reported as
    // "mnuTEject_Click".
    mnuTEject_Click();
}

void frmMenu::mnuTEject_Click()
{
    // The device is read from the lblPSP setting at click time, so a changed setting applies to
    // the next eject.
    Guarded(kModule, QStringLiteral("mnuTEject_Click"), [&] { EjectAndTell(AppSettings::get().lblPSP); });
}

// --- execute, minimise, exit ---

void frmMenu::mnuMExecute_Click()
{
    // Execute reports its own errors.
    if (frmMain *main = MainAccess::form())
        main->Execute();
}

void frmMenu::mnuTExecute_Click()
{
    // Only the tray entry wraps Execute in Guarded, so anything that escapes it is reported under
    // "mnuTExecute_Click".
    Guarded(kModule, QStringLiteral("mnuTExecute_Click"), [&] { mnuMExecute_Click(); });
}

void frmMenu::mnuMinimize_Click()
{
    Guarded(kModule, QStringLiteral("mnuMinimize_Click"), [&] {
        // With no main form nothing happens; otherwise the main form's Command4_Click handler
        // runs.
        if (frmMain *main = MainAccess::form())
            main->Command4_Click();
    });
}

void frmMenu::mnuMExit_Click()
{
    exitProgram(QStringLiteral("mnuMExit_Click"));
}

void frmMenu::mnuTExit_Click()
{
    exitProgram(QStringLiteral("mnuTExit_Click"));
}

// Both Exit entries end here and differ only in the procedure name that errors are reported under.
void frmMenu::exitProgram(const QString &procedure)
{
    Guarded(kModule, procedure, [] { exitShell(); });
}

// --- web searches ---

void frmMenu::trayGameSearch_Click()
{
    webSearch(WebSearch::GameInfo, QStringLiteral("trayGameSearch_Click"));
}

void frmMenu::trayGameTorrent1_Click()
{
    webSearch(WebSearch::Torrent1, QStringLiteral("trayGameTorrent1_Click"));
}

void frmMenu::trayGameTorrent2_Click()
{
    webSearch(WebSearch::Torrent2, QStringLiteral("trayGameTorrent2_Click"));
}

// The site arrives as an int; the three tray handlers pass WebSearch::GameInfo, Torrent1 or
// Torrent2, and it is cast back before use.
void frmMenu::webSearch(int site, const QString &procedure)
{
    Guarded(kModule, procedure, [&] {
        const auto s = static_cast<WebSearch::Site>(site);
        // The prompt text and the box title both come from the chosen site.
        const QString text = Prompts::InputBox(WebSearch::prompt(s), WebSearch::title(s));
        // An empty answer opens no browser and reports nothing.
        if (text.isEmpty())
            return;
        // A browser that cannot be started is not reported.
        WebSearch::openUrl(WebSearch::address(s, text));
    });
}
