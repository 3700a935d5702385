/*
 * Plays a pop-up sound file through the media plugin and keeps a list of each file it played;
 * played returns that list and resetPlayed empties it.
 */
#include "PopUpSound.h"

#include "AppPaths.h"
#include "AppSettings.h"
#include "MediaPlugin.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace PopUpSound {

namespace {

QStringList &record()
{
    static QStringList files;
    return files;
}

QString resolve(const QString &path)
{
    if (path.isEmpty())
        return QString();
    if (QFileInfo(path).isFile())
        return path;
    const auto absolute = [](const QString &p) { return QDir::cleanPath(QFileInfo(p).absoluteFilePath()); };
    // A missing file that names the default pop-up sound, compared as cleaned absolute paths,
    // falls back to the installed resource copy.
    if (absolute(path) == absolute(AppSettings::defaultPopUpSound())) {
        const QString installed = AppPaths::resource(QStringLiteral("wav/pop-up_block.wav"));
        if (QFileInfo(installed).isFile())
            return installed;
    }
    return QString();
}

} // namespace

void play(const QString &path)
{
    const QString file = resolve(path);
    if (file.isEmpty())
        return;
    // Without the media library there is no sound to play; the browser goes on as it was.
    QString problem;
    MediaBackend::Factory *media = MediaPlugin::factory(&problem);
    if (!media) {
        // The warning is written on the first failure only: std::exchange sets the flag and
        // returns its old value.
        static bool told = false;
        if (!std::exchange(told, true))
            qWarning("%s", qPrintable(problem));
        return;
    }
    media->playSound(file);
    // A file is recorded only once it has gone to the player.
    record() << file;
}

QStringList played()
{
    return record();
}

void resetPlayed()
{
    record().clear();
}

} // namespace PopUpSound
