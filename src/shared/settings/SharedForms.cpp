/*
 * Registers a factory that builds frmOptions under its registry name.
 */
#include "SharedForms.h"

#include "Forms.h"
#include "frmOptions.h"

void registerSharedForms()
{
    Forms::registerForm(QStringLiteral("frmOptions"), [] { return new frmOptions; });
}
