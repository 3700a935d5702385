#pragma once

// Registers the windows of the shared library with the window registry: "frmOptions".
// The program calls it once at start; tests call it as needed (it may be called again).
void registerSharedForms();
