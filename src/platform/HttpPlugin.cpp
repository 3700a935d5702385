/*
 * Keeps one on-demand loader of the web fetch library for the whole process; factory() and the
 * test hook both reach that same loader.
 */
#include "HttpPlugin.h"

#include "PluginLibrary.h"

namespace HttpPlugin {

namespace {

PluginLibrary::OnDemand<HttpBackend::Factory> &library()
{
    // A function-local static: built on the first call from either function, never at program
    // start.
    static PluginLibrary::OnDemand<HttpBackend::Factory> l(
        QStringLiteral("quorvane_http.so"), QStringLiteral("The web fetch library"), QStringLiteral("nothing can be fetched"));
    return l;
}

} // namespace

HttpBackend::Factory *factory(QString *problem)
{
    return library().get(problem);
}

void setLibraryNameForTests(const QString &fileName)
{
    library().setFileName(fileName);
}

} // namespace HttpPlugin
