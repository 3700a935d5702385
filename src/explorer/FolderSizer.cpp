/*
 * Runs FileTransfer::treeSize on a one-thread pool and posts the byte count back to the owner's
 * thread. Each measure cancels the one before: its stop flag is set and the generation advances,
 * so a result still in flight is dropped.
 */
#include "FolderSizer.h"

#include "FileTransfer.h"

#include <QMetaObject>
#include <QPointer>

FolderSizer::FolderSizer(QObject *parent)
    : QObject(parent)
{
    m_pool.setMaxThreadCount(1);
}

FolderSizer::~FolderSizer()
{
    cancel();
    m_pool.waitForDone();
}

void FolderSizer::cancel()
{
    if (m_stop)
        m_stop->store(true);
    m_stop.reset();
    ++m_generation;
}

void FolderSizer::waitForDone()
{
    m_pool.waitForDone();
}

void FolderSizer::measure(const QString &folder)
{
    cancel();
    auto stop = std::make_shared<std::atomic<bool>>(false);
    m_stop = stop;
    const quint64 generation = m_generation;
    QPointer<FolderSizer> self(this);
    m_pool.start([self, stop, folder, generation] {
        const std::int64_t bytes = FileTransfer::treeSize(folder, [&] { return stop->load(); });
        if (stop->load())
            return;
        QMetaObject::invokeMethod(
            self.data(),
            [self, folder, bytes, generation] {
                // Checked on the owner's thread: a cancel or a newer measure since this job
                // started has moved the generation on.
                if (self && self->m_generation == generation)
                    emit self->measured(folder, bytes);
            },
            Qt::QueuedConnection);
    });
}
