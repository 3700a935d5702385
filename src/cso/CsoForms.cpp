#include "CsoForms.h"

#include "Forms.h"

void registerCsoForms()
{
}
