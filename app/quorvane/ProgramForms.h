#pragma once

// Every window of the program, registered by its design name. main() calls this; so do the tests
// of the windows together, so they see the program as it ships.

#include "CsoForms.h"
#include "ExplorerForms.h"
#include "ImagerForms.h"
#include "POPstationForms.h"
#include "RecordsForms.h"
#include "SharedForms.h"
#include "ShellForms.h"
#include "WebForms.h"

inline void registerProgramForms()
{
    registerSharedForms();
    registerShellForms();
    registerCsoForms();
    registerRecordsForms();
    registerExplorerForms();
    registerImagerForms();
    registerPOPstationForms();
    registerWebForms();
}
