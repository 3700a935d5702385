#pragma once

class QWidget;

namespace Shell {

// Keeps `window` above other windows without moving or resizing it (shown again when it was
// visible, as a change of the window's flags hides it).
void putOnTop(QWidget *window);

} // namespace Shell
