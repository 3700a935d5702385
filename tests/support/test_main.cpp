// Every test program runs with a QApplication on the offscreen platform (unless a display is
// asked for), a pinned locale, and no access to the real home folder of the program.
#include <QApplication>
#include <QLocale>

#include "ProgramLook.h"
#include "Prompts.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "C.UTF-8");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    // The program's style, as both programs use it (the palette stays each window's own).
    QApplication::setStyle(new ProgramStyle);
    // No modal box ever blocks a test; tests queue the answers they need.
    Prompts::setTestMode(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
