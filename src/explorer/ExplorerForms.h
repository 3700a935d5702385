#pragma once

// Registers the explorer's windows (frmGameApp, frmGameAppMnu, frmImage, frmMedia) with the
// window registry.
void registerExplorerForms();
