#pragma once

#include <QtPlugin>
#include <QSize>
#include <QString>

#include <functional>

class QWidget;

// The media player and the sounds behind the player window and the pop-up blocker's sound. They
// live in a library of their own (the only code that links Qt Multimedia), loaded when the first
// player is made or the first sound plays (MediaPlugin), so that the program starts and idles
// without the multimedia libraries and the sound server's client. Both sides share only this
// header: no Qt meta-objects and no symbols cross the boundary, just the virtual calls below and
// the callbacks.
namespace MediaBackend {

// What a player tells its owner; every callback may be left empty.
struct PlayerEvents
{
    // 0 stopped, 1 paused, 2 playing.
    std::function<void(int)> playStateChanged;
    // The file is open and ready to play.
    std::function<void()> loaded;
    std::function<void(qint64 ms)> durationChanged;
    std::function<void(qint64 ms)> positionChanged;
    // The video's picture size became known (or changed); told from the event loop.
    std::function<void(const QSize &)> videoSizeChanged;
};

// One player with its video picture and an audio output (which plays to no device where the
// machine has none).
class Player
{
public:
    virtual ~Player() = default;
    // The video picture; it belongs to the parent the player was made with.
    virtual QWidget *videoWidget() = 0;
    virtual void setSource(const QString &file) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    // 0 stopped, 1 paused, 2 playing.
    virtual int playState() const = 0;
    virtual qint64 position() const = 0;
    virtual void setPosition(qint64 ms) = 0;
    virtual QString errorString() const = 0;
};

// The library's entry.
class Factory
{
public:
    virtual ~Factory() = default;
    virtual Player *createPlayer(QWidget *videoParent, const PlayerEvents &events) = 0;
    // Plays a wave file and returns at once; a newer sound replaces one still playing.
    virtual void playSound(const QString &file) = 0;
};

} // namespace MediaBackend

#define QuorvaneMediaFactory_iid "org.quorvane.MediaFactory/1.0"
Q_DECLARE_INTERFACE(MediaBackend::Factory, QuorvaneMediaFactory_iid)
