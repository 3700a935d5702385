#include "ShellForms.h"

#include "Forms.h"
#include "ShellTray.h"
#include "frmFavDel.h"
#include "frmMain.h"
#include "frmMenu.h"
#include "frmProgress.h"

void registerShellForms()
{
    Forms::registerForm(QStringLiteral("frmMain"), [] { return new frmMain; });
    Forms::registerForm(QStringLiteral("frmProgress"), [] { return new frmProgress; });
    Forms::registerForm(QStringLiteral("frmMenu"), [] { return new frmMenu; });
    Forms::registerForm(QStringLiteral("frmFavDel"), [] { return new frmFavDel; });
    ShellTray::registerHolders();
    ShellTray::registerOwners();
}
