#include "PopUpSound.h"

#include "AppPaths.h"
#include "AppSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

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
    static QPointer<QSoundEffect> effect;
    if (!effect)
        effect = new QSoundEffect(QCoreApplication::instance());
    const QUrl source = QUrl::fromLocalFile(file);
    if (effect->source() != source)
        effect->setSource(source);
    else
        effect->stop();
    effect->play();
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
