// Draws every picture of both programs into the given folder (images/, menus/, wav/, icons).
#include "ArtKit.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

extern QString g_artOutputFolder;

namespace {

QtMessageHandler g_passOn = nullptr;
bool g_drawingFailed = false;

// A painter that could not begin, or a picture that could not be made, draws nothing and says so
// only on the console: the build then fails rather than ship a picture with a part missing.
void watchDrawing(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg
        && (message.startsWith(QLatin1String("QPainter")) || message.startsWith(QLatin1String("QPaintDevice"))
            || message.startsWith(QLatin1String("QImage"))))
        g_drawingFailed = true;
    g_passOn(type, context, message);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_passOn = qInstallMessageHandler(watchDrawing);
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
    if (g_drawingFailed) {
        std::fprintf(stderr, "quorvane-artgen: a picture was not drawn whole (see the messages above)\n");
        return 1;
    }
    return 0;
}
