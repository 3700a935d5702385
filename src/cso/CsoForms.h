#pragma once

// Registers the compressor's windows (frmCiso, frmCisoMnu) with the window registry.
void registerCsoForms();
