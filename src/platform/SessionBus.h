#pragma once

// The desktop session's message bus, as the program finds it at start.
namespace SessionBus {

// Called before the application object exists. With no session bus to join (no address in the
// environment, no socket in the runtime folder) the D-Bus library would start a bus daemon of
// its own for the X display, which nothing else uses and which outlives the program: that start
// is switched off for this process and the tools it starts. With a bus, nothing changes.
void disableAutolaunch();

} // namespace SessionBus
