#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>

class ButtonEx;
class QLabel;
class QSlider;

namespace MediaBackend {
class Player;
}

// The player window: a small tool window above the explorer that plays the audio or video file
// chosen in a pane. MP1 is the player: a video picture over a bar of transport controls. For
// audio the window may stay hidden; the explorer's title strip shows what plays.
//
// Setting the file name opens the file and starts it. The player tells NewStream when a file
// is open (and, for video, its picture size is known), PlayStateChange when it starts, pauses
// or stops (0 stopped, 1 paused, 2 playing). The window's size follows the file: a video's
// from its picture size, audio a fixed strip; dragging its frame snaps back to that size.
//
// The player itself comes from the media library (MediaPlugin), loaded when the first window is
// made; without it the window says so in place of the picture and plays nothing.
class frmMedia : public QWidget
{
    Q_OBJECT
public:
    frmMedia();
    ~frmMedia() override;

    static frmMedia *get();
    static frmMedia *existing();

    // Frame sizes in twips of the audio layout, and the margins the frame takes from the player.
    static constexpr QSize AudioWindowTwips = QSize(3270, 1050);
    static constexpr QSize AudioPlayerTwips = QSize(3135, 660);
    static constexpr int FrameWidthTwips = 120;
    static constexpr int FrameHeightTwips = 420;

    // The window and player size (pixels) for a file: the video's picture size, or none for audio.
    static QSize windowSizeFor(const QSize &videoSize);
    static QSize playerSizeFor(const QSize &videoSize);
    // The player's size for a video in `room` (pixels): the design's where it fits, else the
    // picture as large as fits in its own proportions over the bar of controls.
    static QSize fittedPlayerSize(const QSize &videoSize, const QSize &room);

    QWidget *MP1 = nullptr;

    QString fileName() const { return m_fileName; }
    void setFileName(const QString &path);
    int playState() const;
    QSize sourceSize() const { return m_sourceSize; }
    void Play();
    void Pause();
    void Stop();

    // False when the media library is missing; problem() then says so.
    bool hasPlayer() const { return m_player != nullptr; }
    QString problem() const { return m_problem; }
    // The player's position (ms) and its last error ("" while all is well).
    qint64 position() const;
    QString errorString() const;

public slots:
    void Form_Load();
    void resize_media();

signals:
    void NewStream();
    void PlayStateChange(int state);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool isVideo() const;
    void placeAboveExplorer();
    void applyLayout();
    // The room the player has: the work area less the window's frame.
    QSize room() const;
    // Moves the window inside the work area, its title bar kept in view.
    void keepInWorkArea();

    std::unique_ptr<MediaBackend::Player> m_player;
    QString m_problem;
    // The video picture, or the words that say why there is none.
    QWidget *m_video = nullptr;
    QWidget *m_bar = nullptr;
    QLabel *m_title = nullptr;
    ButtonEx *m_play = nullptr;
    ButtonEx *m_pause = nullptr;
    ButtonEx *m_stop = nullptr;
    QSlider *m_position = nullptr;
    QString m_fileName;
    QSize m_sourceSize;
    bool m_applying = false;
};
