#include "ShellForms.h"

#include "Forms.h"
#include "ShellTray.h"
#include "ShellWindows.h"
#include "frmFavDel.h"
#include "frmMain.h"
#include "frmOptions.h"
#include "frmMenu.h"
#include "frmProgress.h"

void registerShellForms()
{
    Forms::registerForm(QStringLiteral("frmMain"), [] { return new frmMain; });
    Forms::registerForm(QStringLiteral("frmProgress"), [] { return new frmProgress; });
    Forms::registerForm(QStringLiteral("frmMenu"), [] { return new frmMenu; });
    Forms::registerForm(QStringLiteral("frmFavDel"), [] { return new frmFavDel; });
    // The settings window comes back on the screen once it rests after any move, as the
    // program's other windows do.
    Forms::registerForm(QStringLiteral("frmOptions"), [] {
        auto *options = new frmOptions;
        ShellWindows::keepOnScreenAfterMoves(options, 250);
        return options;
    });
    ShellTray::registerHolders();
    ShellTray::registerOwners();
}
