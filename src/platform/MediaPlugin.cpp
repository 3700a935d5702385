/*
 * Keeps one loader for the media library, built on first use and kept for the program's life,
 * hands its entry to callers, and lets tests point it at another file.
 */
#include "MediaPlugin.h"

#include "PluginLibrary.h"

namespace MediaPlugin {

namespace {

PluginLibrary::OnDemand<MediaBackend::Factory> &library()
{
    static PluginLibrary::OnDemand<MediaBackend::Factory> l(
        QStringLiteral("quorvane_media.so"), QStringLiteral("The media player"), QStringLiteral("nothing can be played"));
    return l;
}

} // namespace

MediaBackend::Factory *factory(QString *problem)
{
    return library().get(problem);
}

void setLibraryNameForTests(const QString &fileName)
{
    library().setFileName(fileName);
}

} // namespace MediaPlugin
