#pragma once

#include "MediaBackend.h"

#include <QObject>
#include <QPointer>

class QSoundEffect;

// The library's entry (Qt plugin): players over QMediaPlayer, and the one sound effect that
// plays the program's sounds.
class MediaPlayerPlugin : public QObject, public MediaBackend::Factory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QuorvaneMediaFactory_iid)
    Q_INTERFACES(MediaBackend::Factory)
public:
    MediaBackend::Player *createPlayer(QWidget *videoParent, const MediaBackend::PlayerEvents &events) override;
    void playSound(const QString &file) override;

private:
    QPointer<QSoundEffect> m_effect;
};
