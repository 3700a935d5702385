// Draws every picture of both programs into the given folder (images/, menus/, wav/, icons).
#include "ArtKit.h"

#include <QGuiApplication>

#include <cstdio>

extern QString g_artOutputFolder;

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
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
