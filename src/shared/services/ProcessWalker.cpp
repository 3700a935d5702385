/*
 * Runs the process-list walks on the walker's thread and hands results back through `deliver`.
 * `ask` and `requestWalk` record the request under the mutex and queue a call to `walk`. `walk`
 * takes the latest names, keeps the one-second timer going while there is work, and skips results
 * that repeat the last one handed over.
 */
#include "ProcessWalker.h"

#include "ProcessStatus.h"

#include <QMutexLocker>

ProcessWalker::ProcessWalker(std::function<void(const WalkResult &)> deliver)
    : m_deliver(std::move(deliver))
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("ProcessWalker"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &ProcessWalker::walk);
}

void ProcessWalker::ask(const QStringList &names, quint64 generation)
{
    {
        QMutexLocker lock(&m_mutex);
        m_names = names;
        m_generation = generation;
    }
    requestWalk();
}

void ProcessWalker::pause()
{
    m_timer->stop();
    m_watch.forgetWatches();
}

void ProcessWalker::setInterval(int ms)
{
    m_timer->setInterval(ms);
}

void ProcessWalker::requestWalk()
{
    {
        QMutexLocker lock(&m_mutex);
        // While a queued walk has not started, further requests queue nothing more.
        if (m_pending)
            return;
        m_pending = true;
    }
    QMetaObject::invokeMethod(this, &ProcessWalker::walk, Qt::QueuedConnection);
}

std::vector<ProcessWalker::Sample> ProcessWalker::samples() const
{
    QMutexLocker lock(&m_mutex);
    return m_samples;
}

WalkResult ProcessWalker::walkOnce(const QStringList &names, quint64 generation)
{
    WalkResult r;
    r.generation = generation;
    const bool timed = m_timed.load();
    const qint64 start = timed ? ThreadCpuNs() : 0;
    r.read = m_watch.running(names, r.running, &r.error);
    m_walks.fetch_add(1);
    if (timed) {
        const Sample sample{ThreadCpuNs() - start, m_watch.lastReads()};
        QMutexLocker lock(&m_mutex);
        m_samples.push_back(sample);
    }
    return r;
}

void ProcessWalker::walk()
{
    QStringList names;
    quint64 generation = 0;
    {
        QMutexLocker lock(&m_mutex);
        // Cleared before the names are copied, so an ask made during this walk queues another walk
        // for its names.
        m_pending = false;
        names = m_names;
        generation = m_generation;
    }
    // Stopping here ends the timed walks until a later request queues one and restarts the timer.
    if (!m_live.load() || names.isEmpty()) {
        m_timer->stop();
        return;
    }
    if (!m_timer->isActive())
        m_timer->start();
    if (m_hook)
        m_hook();
    const WalkResult r = walkOnce(names, generation);
    // The same answer as last time: the window thread already shows it.
    if (m_handed && r.generation == m_last.generation && r.read == m_last.read && r.running == m_last.running)
        return;
    m_last = r;
    m_handed = true;
    m_deliver(r);
}
