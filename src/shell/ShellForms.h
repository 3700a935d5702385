#pragma once

// Registers the shell's windows (frmMain, frmMenu, frmProgress, frmFavDel, the tray holders) with
// the window registry.
void registerShellForms();
