#include "QuitOnSignals.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};
// Read and written by the signal handler too.
std::atomic<bool> g_mainLoopRuns{false};
std::atomic<bool> g_quitWaits{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler sets it");

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

void onSignal(int)
{
    // Before the main loop the start learns it at once, at its next step, whether or not an
    // event loop runs to read the pipe.
    if (!g_mainLoopRuns.load())
        g_quitWaits.store(true);
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
}

void drainPipe()
{
    char buffer[16];
    while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
    }
}

// Leaves the loops of the modal windows that show: each is closed as Escape closes it.
void closeModalWindows()
{
    QList<QPointer<QWidget>> modal;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isModal())
            modal << w;
    for (const QPointer<QWidget> &w : modal) {
        if (!w)
            continue;
        if (auto *dialog = qobject_cast<QDialog *>(w.data()))
            dialog->reject();
        else
            w->close();
    }
}

} // namespace

void QuitOnSignals()
{
    if (g_pipe[0] < 0) {
        if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) < 0)
            return;
        auto *notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
            drainPipe();
            if (g_mainLoopRuns) {
                QCoreApplication::quit();
                return;
            }
            g_quitWaits = true;
            closeModalWindows();
        });
    }
    struct sigaction action{};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int sig : kQuitSignals)
        ::sigaction(sig, &action, nullptr);
}

void ForgetQuitSignals()
{
    for (const int sig : kQuitSignals)
        ::signal(sig, SIG_DFL);
    if (g_pipe[0] >= 0)
        drainPipe();
    g_quitWaits = false;
}

int RunMainLoop()
{
    g_mainLoopRuns = true;
    if (g_quitWaits)
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    const int code = QCoreApplication::exec();
    g_mainLoopRuns = false;
    return code;
}

bool QuitSignalled()
{
    return g_quitWaits;
}
