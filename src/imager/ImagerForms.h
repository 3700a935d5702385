#pragma once

// Registers the guide editor's windows (frmGDIPlus, frmGDIMenu) with the window registry.
void registerImagerForms();
