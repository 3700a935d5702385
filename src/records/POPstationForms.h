#pragma once

// Registers the PS1 conversion wizard's windows (frmPOPstation, frmPOPstationMnu) with the
// window registry.
void registerPOPstationForms();
