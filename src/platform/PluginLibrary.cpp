/*
 * Tries each candidate path of a library in turn and returns the first root object the caller
 * accepts, noting why each existing candidate failed.
 */
#include "PluginLibrary.h"

#include "AppPaths.h"

#include <QFileInfo>
#include <QPluginLoader>

namespace PluginLibrary {

QObject *load(const QString &fileName, const std::function<bool(QObject *)> &accepts, const QString &wrongKind,
              QStringList *failures)
{
    for (const QString &path : AppPaths::pluginCandidates(fileName)) {
        // Absent candidates add no failure line, so empty failures with nullptr mean the library
        // is not installed.
        if (!QFileInfo::exists(path))
            continue;
        QPluginLoader loader(path);
        QObject *root = loader.instance();
        if (root && accepts(root))
            return root;
        failures->append(QStringLiteral("%1: %2").arg(path, root ? wrongKind : loader.errorString()));
    }
    return nullptr;
}

} // namespace PluginLibrary
