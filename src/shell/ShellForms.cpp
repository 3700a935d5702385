#include "ShellForms.h"

#include "Forms.h"

void registerShellForms()
{
}
