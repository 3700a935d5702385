#pragma once

// Registers the guide imager's windows with the window registry.
void registerImagerForms();
