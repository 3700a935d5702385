/*
 * Wraps QMediaPlayer behind the MediaBackend player interface. Each Player owns its QMediaPlayer
 * outright, gives it an audio output parented to the player, and makes a video widget under the
 * caller's widget. The caller's callbacks are connected only when set, and play states are
 * reported as the numbers stateNumber gives. playSound reuses one QSoundEffect, made on first use
 * under the application object, so each call replaces or restarts whatever it was playing.
 */
#include "MediaPlayerPlugin.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QUrl>
#include <QVideoSink>
#include <QVideoWidget>

#include <memory>

namespace {

// Paused is 1, playing 2, and stopped or any other state 0; playState and the playStateChanged
// callback both go through here, so they always agree.
int stateNumber(QMediaPlayer::PlaybackState state)
{
    switch (state) {
    case QMediaPlayer::PausedState:
        return 1;
    case QMediaPlayer::PlayingState:
        return 2;
    default:
        return 0;
    }
}

class Player : public MediaBackend::Player
{
public:
    // The video widget is parented to `videoParent` and the Player never deletes it; the media
    // player is owned by the unique_ptr and ends with this object.
    Player(QWidget *videoParent, const MediaBackend::PlayerEvents &events)
        : m_player(std::make_unique<QMediaPlayer>()), m_video(new QVideoWidget(videoParent))
    {
        // An output always: where the machine has no sound device the player plays to none.
        m_audio = new QAudioOutput(m_player.get());
        m_player->setAudioOutput(m_audio);
        m_player->setVideoOutput(m_video);
        // Each connection uses the player as its context, so it goes with the player when this
        // object is destroyed and a callback never runs after that.
        QMediaPlayer *p = m_player.get();
        if (events.durationChanged)
            QObject::connect(p, &QMediaPlayer::durationChanged, p, events.durationChanged);
        if (events.positionChanged)
            QObject::connect(p, &QMediaPlayer::positionChanged, p, events.positionChanged);
        if (events.playStateChanged) {
            QObject::connect(p, &QMediaPlayer::playbackStateChanged, p,
                             [f = events.playStateChanged](QMediaPlayer::PlaybackState s) { f(stateNumber(s)); });
        }
        if (events.loaded) {
            // Every status change arrives here, but the callback runs only for LoadedMedia.
            QObject::connect(p, &QMediaPlayer::mediaStatusChanged, p, [f = events.loaded](QMediaPlayer::MediaStatus s) {
                if (s == QMediaPlayer::LoadedMedia)
                    f();
            });
        }
        // The sink announces the picture size while it holds its own lock: it is read afterwards.
        if (events.videoSizeChanged) {
            QVideoSink *sink = m_video->videoSink();
            QObject::connect(sink, &QVideoSink::videoSizeChanged, p, [sink, f = events.videoSizeChanged] {
                f(sink->videoSize());
            }, Qt::QueuedConnection);
        }
    }
    // Playback stops first, and the unique_ptr then deletes the player together with its audio
    // output child.
    ~Player() override { m_player->stop(); }

    QWidget *videoWidget() override { return m_video; }
    // The argument is a local file path, turned into a file URL.
    void setSource(const QString &file) override { m_player->setSource(QUrl::fromLocalFile(file)); }
    void play() override { m_player->play(); }
    void pause() override { m_player->pause(); }
    void stop() override { m_player->stop(); }
    int playState() const override { return stateNumber(m_player->playbackState()); }
    qint64 position() const override { return m_player->position(); }
    void setPosition(qint64 ms) override { m_player->setPosition(ms); }
    QString errorString() const override { return m_player->errorString(); }

private:
    std::unique_ptr<QMediaPlayer> m_player;
    QAudioOutput *m_audio = nullptr;
    QVideoWidget *m_video = nullptr;
};

} // namespace

MediaBackend::Player *MediaPlayerPlugin::createPlayer(QWidget *videoParent, const MediaBackend::PlayerEvents &events)
{
    return new Player(videoParent, events);
}

void MediaPlayerPlugin::playSound(const QString &file)
{
    // m_effect is a QPointer, so if the application object deletes the effect it reads as null and
    // a new one is made.
    if (!m_effect)
        m_effect = new QSoundEffect(QCoreApplication::instance());
    const QUrl source = QUrl::fromLocalFile(file);
    // A new file replaces the source; the same file is stopped first so that play() starts it
    // again from the beginning.
    if (m_effect->source() != source)
        m_effect->setSource(source);
    else
        m_effect->stop();
    m_effect->play();
}
