// Draws every picture of both programs into the given folder (images/, menus/, wav/, icons).
#include "ArtKit.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

extern QString g_artOutputFolder;

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The build runs this without a runtime folder (XDG_RUNTIME_DIR); Qt would make one in the
    // temporary folder and leave it there. One of its own goes when it ends.
    std::optional<QTemporaryDir> runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtime.emplace(QDir::tempPath() + QStringLiteral("/quorvane-artgen-runtime-XXXXXX"));
        if (runtime->isValid())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
    }
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: quorvane-artgen OUTPUT_FOLDER\n");
        return 2;
    }
    g_artOutputFolder = QString::fromLocal8Bit(argv[1]);
    for (const auto &d : ArtKit::drawings())
        d.draw();
    return 0;
}
