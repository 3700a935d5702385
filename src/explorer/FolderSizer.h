#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <cstdint>
#include <memory>

// Measures a folder's size off the user-interface thread. A new request stops the one before;
// only the latest result is delivered (on the owner's thread), so pointing at one large folder
// after another never freezes the window nor piles up work.
class FolderSizer : public QObject
{
    Q_OBJECT
public:
    explicit FolderSizer(QObject *parent = nullptr);
    ~FolderSizer() override;

    void measure(const QString &folder);
    // Forgets the request under way (its result is dropped).
    void cancel();
    // Waits until no measurement runs (tests, shut-down).
    void waitForDone();

signals:
    void measured(const QString &folder, std::int64_t bytes);

private:
    QThreadPool m_pool;
    std::shared_ptr<std::atomic<bool>> m_stop;
    quint64 m_generation = 0;
};
