#include "ShellForms.h"

#include "Forms.h"
#include "ShellTray.h"
#include "frmFavDel.h"
#include "frmMenu.h"

void registerShellForms()
{
    Forms::registerForm(QStringLiteral("frmMenu"), [] { return new frmMenu; });
    Forms::registerForm(QStringLiteral("frmFavDel"), [] { return new frmFavDel; });
    ShellTray::registerHolders();
    ShellTray::registerOwners();
}
