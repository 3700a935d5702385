// Every test program runs with a QApplication on the offscreen platform (unless a display is
// asked for), a pinned locale, and no access to the real home folder of the program.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "ProgramLook.h"
#include "Prompts.h"

#include <gtest/gtest.h>

#include <optional>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without a runtime folder (XDG_RUNTIME_DIR, as under ctest outside a desktop session) Qt and
    // the sound library each make one in the temporary folder and leave it there: the test program
    // has one of its own, removed when it ends.
    std::optional<QTemporaryDir> runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtime.emplace(QDir::tempPath() + QStringLiteral("/quorvane-test-runtime-XXXXXX"));
        if (runtime->isValid())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
    }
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
