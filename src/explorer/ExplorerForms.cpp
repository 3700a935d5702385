/*
 * Registers one factory per explorer window under its class name, so the window registry can build
 * a fresh instance of any of them on request.
 */
#include "ExplorerForms.h"

#include "Forms.h"
#include "frmGameApp.h"
#include "frmGameAppMnu.h"
#include "frmImage.h"
#include "frmMedia.h"

void registerExplorerForms()
{
    Forms::registerForm(QStringLiteral("frmGameApp"), [] { return new frmGameApp; });
    Forms::registerForm(QStringLiteral("frmGameAppMnu"), [] { return new frmGameAppMnu; });
    Forms::registerForm(QStringLiteral("frmImage"), [] { return new frmImage; });
    Forms::registerForm(QStringLiteral("frmMedia"), [] { return new frmMedia; });
}
