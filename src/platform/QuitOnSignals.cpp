#include "QuitOnSignals.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};
bool g_mainLoopRuns = false;
bool g_quitWaits = false;

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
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
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) < 0)
        return;
    auto *notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char buffer[16];
        while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
        }
        if (g_mainLoopRuns) {
            QCoreApplication::quit();
            return;
        }
        g_quitWaits = true;
        closeModalWindows();
    });
    struct sigaction action{};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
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
