#pragma once

class QWidget;

// Stay on top: every window calls PutON on itself just before it shows itself while the settings
// window's "Stay Ontop" (Check4) is ticked; only Check4's reaction calls TakeOFF (on the main
// window). A window keeps its place and size, and a shown window stays shown.
// Errors: the error box ("OnTop" / "PutON", "TakeOFF").
void PutON(QWidget *window);
void TakeOFF(QWidget *window);

// Whether `window` is in the topmost band.
bool IsOnTop(const QWidget *window);
