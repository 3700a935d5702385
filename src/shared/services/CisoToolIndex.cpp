/*
 * Keeps the checked tool index in one file-local integer, initially 0.
 */
#include "CisoToolIndex.h"

namespace {
int g_cisoToolIndex = 0;
}

int CisoToolIndex()
{
    return g_cisoToolIndex;
}

void setCisoToolIndex(int index)
{
    g_cisoToolIndex = index;
}
