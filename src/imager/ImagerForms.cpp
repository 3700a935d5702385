#include "ImagerForms.h"

#include "Forms.h"
#include "frmGDIMenu.h"
#include "frmGDIPlus.h"

void registerImagerForms()
{
    Forms::registerForm(QStringLiteral("frmGDIPlus"), [] { return new frmGDIPlus; });
    Forms::registerForm(QStringLiteral("frmGDIMenu"), [] { return new frmGDIMenu; });
}
