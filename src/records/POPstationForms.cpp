/*
 * Maps each of the wizard's two window names to a factory making a new window, so the registry
 * creates them by name.
 */
#include "POPstationForms.h"

#include "Forms.h"
#include "frmPOPstation.h"
#include "frmPOPstationMnu.h"

void registerPOPstationForms()
{
    Forms::registerForm(QStringLiteral("frmPOPstation"), [] { return new frmPOPstation; });
    Forms::registerForm(QStringLiteral("frmPOPstationMnu"), [] { return new frmPOPstationMnu; });
}
