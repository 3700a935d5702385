#pragma once

// SIGTERM, SIGINT and SIGHUP ask the application to quit, from the event loop, instead of the
// program dying where it stands: the handler only writes a byte to a pipe and the event loop
// calls QCoreApplication::quit(). What a quit does is the program's own: the main program
// takes it as its Exit (startShell). Call once, with the application made.
void QuitOnSignals();
