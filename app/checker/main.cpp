#include "ControlsAccessibility.h"
#include "ProgramLook.h"
#include "SessionBus.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    SessionBus::disableAutolaunch();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane Checker"));
    ControlsAccessibility::install();
    ProgramLook::install();
    QLabel label(QStringLiteral("Quorvane Checker"));
    label.show();
    return app.exec();
}
