#include "WebForms.h"

#include "Forms.h"
#include "frmWeb.h"

void registerWebForms()
{
    // Registers a factory for frmWeb; the window is built only when the registry calls it.
    Forms::registerForm(QStringLiteral("frmWeb"), [] { return new frmWeb; });
}
