/*
 * Starts the Checker: session bus autolaunch off, a widget application, then its run.
 */
#include "CheckerStartup.h"
#include "SessionBus.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    SessionBus::disableAutolaunch();
    QApplication app(argc, argv);
    // runChecker's result becomes the process's exit code.
    return Checker::runChecker();
}
