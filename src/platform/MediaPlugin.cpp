#include "MediaPlugin.h"

#include "AppPaths.h"

#include <QFileInfo>
#include <QPluginLoader>
#include <QStringList>

namespace MediaPlugin {

namespace {

struct State
{
    QString library = QStringLiteral("quorvane_media.so");
    MediaBackend::Factory *loaded = nullptr;
    QString problem;
    bool tried = false;
};

State &state()
{
    static State s;
    return s;
}

MediaBackend::Factory *load(const QString &library, QString *problem)
{
    QStringList tried;
    for (const QString &path : AppPaths::pluginCandidates(library)) {
        if (!QFileInfo::exists(path))
            continue;
        QPluginLoader loader(path);
        QObject *root = loader.instance();
        if (auto *factory = qobject_cast<MediaBackend::Factory *>(root))
            return factory;
        tried << QStringLiteral("%1: %2").arg(path, root ? QStringLiteral("not the media player") : loader.errorString());
    }
    *problem = tried.isEmpty()
        ? QStringLiteral("The media player (%1) is not installed: nothing can be played.").arg(library)
        : QStringLiteral("The media player could not be loaded. %1").arg(tried.join(QStringLiteral("; ")));
    return nullptr;
}

} // namespace

MediaBackend::Factory *factory(QString *problem)
{
    State &s = state();
    if (!s.tried) {
        s.tried = true;
        s.loaded = load(s.library, &s.problem);
    }
    if (!s.loaded && problem)
        *problem = s.problem;
    return s.loaded;
}

void setLibraryNameForTests(const QString &fileName)
{
    State &s = state();
    s.library = fileName.isEmpty() ? QStringLiteral("quorvane_media.so") : fileName;
    s.tried = false;
    s.loaded = nullptr;
    s.problem.clear();
}

} // namespace MediaPlugin
