#pragma once

// What the benchmarks that run each measure in a child process of their own share: the median,
// least and most of the runs' figures, and the machine's load.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>
#include <vector>

struct Spread
{
    double median, least, most;
};

inline Spread spread(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return {n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2, v.front(), v.back()};
}

// The load averages as /proc/loadavg gives them.
inline QByteArray machineLoad()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray("?");
}

// The offscreen platform, unless the environment asks for another.
inline void offscreenUnlessAsked()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The longest time the event loop gives no answer: a timer every 10 ms notes the longest time
// between two of its turns. Counts from its making.
class PauseProbe
{
public:
    PauseProbe()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { turn(); });
        m_clock.start();
        m_timer.start();
    }
    qint64 elapsed() const { return m_clock.elapsed(); }
    // The longest time without a turn, the time since the last one included; the probe stops.
    qint64 stop()
    {
        turn();
        m_timer.stop();
        return m_longest;
    }

private:
    void turn()
    {
        m_longest = std::max(m_longest, m_clock.elapsed() - m_lastTurn);
        m_lastTurn = m_clock.elapsed();
    }

    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_lastTurn = 0;
    qint64 m_longest = 0;
};
