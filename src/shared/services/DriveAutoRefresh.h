#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QAbstractSlider;
class QTimer;

// "Auto Refresh": re-reads the main window's drive list every few minutes, so a PSP attached by
// USB shows up, and shows the time since the last refresh as "MM:SS".
//
// The count: one tick a second (Timer1, 1000 ms, running only while the option is on). Every 60
// seconds the minute count grows; when it reaches the interval (the "Minutes" text) the drive list
// is refreshed and both counts start again from 0. Switching the option off and on again continues
// the count; changing the interval starts it again from 0.
//
// An interval that is not a whole number of at least 1 ("", "abc", "0", "2.5") never refreshes;
// it is reported once ("Options", "Timer1_Timer") at the first minute it is met, not every minute,
// and again only after the text has changed.
//
// Wiring (frmOptions):
//   m_refresh = new DriveAutoRefresh([this] { return txtTime->text(); },
//                                    [] { frmMain()->Drive1->refresh(); }, this, Timer1);
//   chkRefresh toggled(bool on)       -> m_refresh->setEnabled(on)                 (chkRefresh_Click)
//   txtTime textChanged               -> m_refresh->intervalChanged()
//   optEntervals[i] toggled(true)     -> DriveAutoRefresh::setIntervalStep(VScroll1, i)
//   elapsedChanged(text)              -> lblMinutes->setText(text)
//   VScroll1 valueChanged keeps its design reaction (stop, untick chkRefresh, write txtTime).
class DriveAutoRefresh : public QObject
{
    Q_OBJECT
public:
    // `timer` is the window's own Timer1 (anyone who stops it stops the count); without one the
    // object makes its own.
    DriveAutoRefresh(std::function<QString()> minutesText, std::function<void()> refreshDrives,
                     QObject *parent = nullptr, QTimer *timer = nullptr);

    QTimer *timer() const { return m_timer; }    // Timer1
    bool isEnabled() const;

    void setEnabled(bool on);      // chkRefresh_Click: starts or stops Timer1, keeps the count
    void intervalChanged();        // the interval text changed: the count starts again
    void tick();                   // Timer1_Timer

    int elapsedSeconds() const { return m_seconds; }
    int elapsedMinutes() const { return m_minutes; }
    QString elapsedText() const;   // "00:00"; minutes with at least two digits

    // optEntervals(index): the scroll bar's small and large step, 1 (index 0) or 10 (index 1).
    static void setIntervalStep(QAbstractSlider *bar, int index);
    // The interval in minutes, or nothing when `text` is not a whole number of at least 1.
    static std::optional<int> parseMinutes(const QString &text);

signals:
    void elapsedChanged(const QString &text);    // lblMinutes

private:
    std::function<QString()> m_minutesText;
    std::function<void()> m_refreshDrives;
    QTimer *m_timer;
    int m_seconds = 0;
    int m_minutes = 0;
    std::optional<QString> m_reportedText; // the bad interval already reported
};
