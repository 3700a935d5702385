/*
 * Counts seconds and minutes on a timer and calls the refresh callback once the minute count
 * reaches the interval read through the text callback. tick parses the interval only at each full
 * minute and emits elapsedChanged after every tick; intervalChanged zeroes the count, setEnabled
 * only starts or stops the timer.
 */
#include "DriveAutoRefresh.h"

#include "ReportError.h"

#include <QAbstractSlider>
#include <QTimer>

DriveAutoRefresh::DriveAutoRefresh(std::function<QString()> minutesText,
                                   std::function<void()> refreshDrives, QObject *parent, QTimer *timer)
    : QObject(parent)
    , m_minutesText(std::move(minutesText))
    , m_refreshDrives(std::move(refreshDrives))
    , m_timer(timer)
{
    // A supplied timer keeps its own interval and name; only the self-made one is set to 1000 ms.
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setObjectName(QStringLiteral("Timer1"));
        m_timer->setInterval(1000);
    }
    connect(m_timer, &QTimer::timeout, this, &DriveAutoRefresh::tick);
}

bool DriveAutoRefresh::isEnabled() const
{
    return m_timer->isActive();
}

void DriveAutoRefresh::setEnabled(bool on)
{
    if (on)
        m_timer->start();
    else
        m_timer->stop();
}

void DriveAutoRefresh::intervalChanged()
{
    m_seconds = 0;
    m_minutes = 0;
    // Forgetting the reported text lets the same bad text be reported again after an edit.
    m_reportedText.reset();
    emit elapsedChanged(elapsedText());
}

std::optional<int> DriveAutoRefresh::parseMinutes(const QString &text)
{
    bool ok = false;
    const int minutes = text.trimmed().toInt(&ok);
    // toInt rejects "2.5" and "", and "0" or negatives fail the lower bound.
    if (!ok || minutes < 1)
        return std::nullopt;
    return minutes;
}

QString DriveAutoRefresh::elapsedText() const
{
    return QStringLiteral("%1:%2")
        .arg(m_minutes, 2, 10, QLatin1Char('0'))
        .arg(m_seconds, 2, 10, QLatin1Char('0'));
}

void DriveAutoRefresh::tick()
{
    Guarded(QStringLiteral("Options"), QStringLiteral("Timer1_Timer"), [&] {
        // At the 60th second 00:59 becomes 01:00; only then is the interval read.
        if (++m_seconds == 60) {
            ++m_minutes;
            m_seconds = 0;
            const QString text = m_minutesText ? m_minutesText() : QString();
            const std::optional<int> interval = parseMinutes(text);
            if (!interval) {
                if (m_reportedText != text) {
                    m_reportedText = text;
                    emit elapsedChanged(elapsedText());
                    raiseError(AppError::TypeMismatch, QStringLiteral("Quorvane"),
                               QStringLiteral("The refresh interval \"%1\" is not a number of minutes.")
                                   .arg(text));
                }
            } else if (m_minutes >= *interval) {
                // ">=": a count never runs past the interval unseen.
                m_reportedText.reset();
                if (m_refreshDrives)
                    m_refreshDrives();
                // With interval 2, tick 120 reaches 02:00, runs the callback, and the label then
                // reads 00:00.
                m_seconds = 0;
                m_minutes = 0;
            }
        }
        emit elapsedChanged(elapsedText());
    });
}

void DriveAutoRefresh::setIntervalStep(QAbstractSlider *bar, int index)
{
    // Index 1 gives 10; any other index, not only 0, gives 1.
    const int step = index == 1 ? 10 : 1;
    bar->setSingleStep(step);
    bar->setPageStep(step);
}
