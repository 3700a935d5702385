/*
 * Runs a step on a worker thread while the caller waits on a condition variable, waking every
 * interval to do its own work. It then joins the worker and rethrows what the step threw.
 */
#include "BlockingStep.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace BlockingStep {

void run(const std::function<void()> &step, std::chrono::milliseconds every, const std::function<void()> &meanwhile)
{
    std::mutex mutex;
    std::condition_variable cv;
    bool finished = false;
    std::exception_ptr failure;
    std::thread worker([&] {
        std::exception_ptr caught;
        try {
            step();
        } catch (...) {
            caught = std::current_exception();
        }
        std::lock_guard<std::mutex> lock(mutex);
        failure = caught;
        finished = true;
        cv.notify_all();
    });
    std::unique_lock<std::mutex> lock(mutex);
    while (!cv.wait_for(lock, every, [&] { return finished; })) {
        // The lock is released around meanwhile so that the worker can set finished while it runs.
        lock.unlock();
        if (meanwhile)
            meanwhile();
        lock.lock();
    }
    lock.unlock();
    // The join comes after the wait because the worker uses this frame's locals until it releases
    // the mutex.
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace BlockingStep
