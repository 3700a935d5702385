/*
 * Registers a factory for each of frmGDIPlus, frmGDIMenu and frmPNG_ReNamer under its own class
 * name.
 */
#include "ImagerForms.h"

#include "Forms.h"
#include "frmGDIMenu.h"
#include "frmGDIPlus.h"
#include "frmPNG_ReNamer.h"

void registerImagerForms()
{
    Forms::registerForm(QStringLiteral("frmGDIPlus"), [] { return new frmGDIPlus; });
    Forms::registerForm(QStringLiteral("frmGDIMenu"), [] { return new frmGDIMenu; });
    Forms::registerForm(QStringLiteral("frmPNG_ReNamer"), [] { return new frmPNG_ReNamer; });
}
