#include "ShellForms.h"

#include "Forms.h"
#include "frmMain.h"
#include "frmProgress.h"

void registerShellForms()
{
    Forms::registerForm(QStringLiteral("frmMain"), [] { return new frmMain; });
    Forms::registerForm(QStringLiteral("frmProgress"), [] { return new frmProgress; });
}
