#include "ImagerForms.h"

#include "Forms.h"
#include "frmPNG_ReNamer.h"

void registerImagerForms()
{
    Forms::registerForm(QStringLiteral("frmPNG_ReNamer"), [] { return new frmPNG_ReNamer; });
}
