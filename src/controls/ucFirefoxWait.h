#pragma once

#include "PropertyBag.h"

#include <QImage>
#include <QWidget>

class QTimer;

// The 16 x 16 busy spinner: a ring of eight dots whose darkest dot runs round while the program
// works (PlayWait), and an evenly grey ring when idle (StopWait).
//
// The pictures come from the strip "images/spinner-strip.bmp" (144 x 16: frames 0 to 7, then
// the idle cell), whose magenta pixels take the control's `BackColor`. The frame timer
// (`tmrPlay`, `AnimationSpeed` ms) runs only while the spinner plays.
class ucFirefoxWait : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int AnimationSpeed READ AnimationSpeed WRITE setAnimationSpeed)
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(bool IsPlaying READ IsPlaying WRITE setIsPlaying)

public:
    static constexpr const char *StripFile = "images/spinner-strip.bmp";

    explicit ucFirefoxWait(QWidget *parent = nullptr);
    ~ucFirefoxWait() override;

    // Starts the animation unless it plays already; the first frame shown is the one after the
    // current one (frame 1 from a stopped spinner).
    Q_INVOKABLE void PlayWait();
    // Stops it and shows the idle ring, unless it is stopped already.
    Q_INVOKABLE void StopWait();

    // Milliseconds per frame; applies to the timer at once, running or not. A value of 0 or less
    // lets no frame advance.
    int AnimationSpeed() const { return m_animationSpeed; }
    void setAnimationSpeed(int v);
    // A system colour number is stored as the sampled button-face colour.
    quint32 BackColor() const { return m_backColor; }
    void setBackColor(quint32 v);
    // The flag alone: setting it neither starts nor stops the timer.
    bool IsPlaying() const { return m_isPlaying; }
    void setIsPlaying(bool v) { m_isPlaying = v; }

    // The frame last shown (0 to 7).
    int FrameIndex() const { return m_frameIndex; }
    // The system button-face colour as a plain colour number, read at creation.
    quint32 SampledColor() const { return m_sampledColor; }
    // The tick of the frame timer: shows the next frame.
    void tmrPlay_Timer();
    // What the control shows (16 x 16).
    QImage displayed() const { return m_display; }

    void readProperties(const PropertyBag &bag);
    void writeProperties(PropertyBag &bag) const;

    QSize sizeHint() const override { return QSize(16, 16); }

protected:
    void paintEvent(QPaintEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void PrepareStrip();
    void announceBusy();
    void ShowIdle();
    void NextFrame();
    void showCell(int x);

    QTimer *m_tmrPlay = nullptr;
    QImage m_original; // the strip as stored
    QImage m_source;   // the strip with the key colour replaced by BackColor
    QImage m_display;  // what the control shows
    int m_frameIndex = 0;
    quint32 m_sampledColor = 0;
    quint32 m_backColor = 0;
    bool m_isPlaying = false;
    int m_animationSpeed = 100;
};
