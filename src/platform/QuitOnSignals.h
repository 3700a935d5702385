#pragma once

// SIGTERM, SIGINT and SIGHUP end the program as its own Exit does: the event loop quits and the
// program shuts down normally (windows unloaded, tray icons taken down), instead of dying where
// it stands. The handler only writes a byte to a pipe; the event loop does the rest. Call once,
// with the application made.
void QuitOnSignals();
