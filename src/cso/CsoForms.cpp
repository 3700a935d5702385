#include "CsoForms.h"

#include "Forms.h"
#include "frmCiso.h"
#include "frmCisoMnu.h"

// Registers one factory per compressor window with Forms, under its class name.
void registerCsoForms()
{
    Forms::registerForm(QStringLiteral("frmCiso"), [] { return new frmCiso; });
    Forms::registerForm(QStringLiteral("frmCisoMnu"), [] { return new frmCisoMnu; });
}
