#pragma once

#include "ProcessWatch.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <functional>
#include <vector>

// What one walk of the process list found for the names asked for.
struct WalkResult
{
    quint64 generation = 0; // the names it answers (see ProcessWalker::ask)
    bool read = true;       // false: the process list cannot be read
    quint32 running = 0;    // bit i: names[i] runs
    QString error;          // why it cannot be read
};

// The walks of ProcessStatus, on a thread of their own: reading /proc blocks in the file system,
// and the window thread has better things to do. The status hands over the names to look for
// when they change; the walker walks for them at once and then once a second on its own timer
// (waking another thread costs the waker as much as a small walk), and hands a result over only
// when it differs from the last one it handed over, so a steady machine costs the window thread
// nothing.
//
// The ProcessWatch belongs to the walker's thread (its kernel watches are notifiers there): a
// watched tool's end makes a walk at once, on that thread. Before the walker moves to another
// thread, forgetWatches() ends the watches on the thread that made them.
class ProcessWalker : public QObject
{
    Q_OBJECT
public:
    // `deliver` is called on the walker's thread with each result that differs from the last.
    explicit ProcessWalker(std::function<void(const WalkResult &)> deliver);

    // Any thread: the names looked for from now on, and their generation (results carry it); a
    // walk for them soon. No names: the walks stop.
    void ask(const QStringList &names, quint64 generation);
    // Any thread: a walk on the walker's thread soon. Requests made before it starts make one.
    void requestWalk();
    // The walker's thread: no more walks on the timer, and no watches (before the walker moves
    // to another thread: a watch belongs to the thread that made it).
    void pause();
    // The time between walks (before the walker's thread starts).
    void setInterval(int ms);
    // Walks are made only while live (a request still queued when the walks stop is dropped).
    void setLive(bool live) { m_live.store(live); }

    // The walker's thread: one walk for `names` now, counted and timed; nothing handed over.
    WalkResult walkOnce(const QStringList &names, quint64 generation);
    // The walker's thread only.
    ProcessWatch &watch() { return m_watch; }

    // Measuring (the tick probe): each walk's processor time on the thread that made it, and
    // what it read of /proc. Any thread.
    struct Sample
    {
        qint64 cpuNs = 0;
        ProcessWatch::Reads reads;
    };
    void setTimed(bool timed) { m_timed.store(timed); }
    std::vector<Sample> samples() const;
    // Walks made so far. Any thread.
    quint64 walks() const { return m_walks.load(); }

    // Test seam: called on the walker's thread as each requested walk starts.
    void setWalkHook(std::function<void()> hook) { m_hook = std::move(hook); }

private:
    void walk();

    std::function<void(const WalkResult &)> m_deliver;
    std::function<void()> m_hook;
    ProcessWatch m_watch;
    QTimer *m_timer;

    mutable QMutex m_mutex; // guards the request and the samples
    QStringList m_names;
    quint64 m_generation = 0;
    bool m_pending = false;
    std::vector<Sample> m_samples;

    WalkResult m_last; // the last result handed over (the walker's thread)
    bool m_handed = false;
    std::atomic<bool> m_live{false};
    std::atomic<bool> m_timed{false};
    std::atomic<quint64> m_walks{0};
};
