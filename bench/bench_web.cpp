// The browser and the wizard: what opening the browser costs the first time (the web engine
// loads then, never at start-up) and again, the processor time of an open browser showing a
// page at rest, and the wizard's window, which the program makes at start-up.
#include "BenchTools.h"
#include "CsoForms.h"
#include "Forms.h"
#include "POPstationForms.h"
#include "SharedForms.h"
#include "WebBrowser.h"
#include "WebForms.h"
#include "frmWeb.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTcpServer>
#include <QTimer>

namespace {

// Runs the event loop (asleep between events) until `done` or `ms` pass.
bool waitFor(const std::function<bool()> &done, int ms)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(20);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
    return done();
}

void BM_BrowserFirstOpen(benchmark::State &state)
{
    for (auto _ : state) {
        frmWeb *w = frmWeb::get();
        benchmark::DoNotOptimize(w);
        if (!w || !w->WebBrowser1->hasEngine())
            state.SkipWithError("no web engine");
    }
}
BENCHMARK(BM_BrowserFirstOpen)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BrowserReopen(benchmark::State &state)
{
    for (auto _ : state) {
        Forms::unload(QStringLiteral("frmWeb"));
        benchmark::DoNotOptimize(frmWeb::get());
    }
}
BENCHMARK(BM_BrowserReopen)->Unit(benchmark::kMillisecond);

// A local page loaded and left: the share of one core the open browser takes over 5 s.
void BM_BrowserIdleWithAPage(benchmark::State &state)
{
    const QString page = QDir(QDir::tempPath()).filePath(QStringLiteral("quorvane-bench-page.html"));
    QFile f(page);
    if (f.open(QIODevice::WriteOnly))
        f.write("<html><head><title>Bench page</title></head><body><h1>PSP game information</h1></body></html>");
    f.close();
    frmWeb *w = frmWeb::get();
    w->show();
    w->WebBrowser1->Navigate(QUrl::fromLocalFile(page).toString());
    waitFor([w] { return w->panelText(1) == QLatin1String("Done"); }, 20000);
    waitFor([] { return false; }, 1000);
    double share = 0;
    for (auto _ : state) {
        const double before = cpuSeconds();
        QEventLoop rest;
        QTimer::singleShot(5000, &rest, &QEventLoop::quit);
        rest.exec();
        share = (cpuSeconds() - before) / 5.0;
    }
    state.counters["core_percent"] = 100 * share;
    w->hide();
    QFile::remove(page);
}
BENCHMARK(BM_BrowserIdleWithAPage)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WizardWindow(benchmark::State &state)
{
    for (auto _ : state) {
        Forms::unload(QStringLiteral("frmPOPstation"));
        benchmark::DoNotOptimize(Forms::get(QStringLiteral("frmPOPstation")));
    }
}
BENCHMARK(BM_WizardWindow)->Unit(benchmark::kMillisecond);

void setUp()
{
    // The home page's server: a port nobody listens on, so nothing leaves the machine.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    QFile ini(QDir(qEnvironmentVariable("QUORVANE_HOME")).filePath(QStringLiteral("Opt.ini")));
    if (ini.open(QIODevice::WriteOnly))
        ini.write(QStringLiteral("[Settings]\r\nUpdate Host=127.0.0.1\r\nUpdate Port=%1\r\n").arg(port).toUtf8());
    ini.close();
    WebBrowser::setStorageFolder(QString());
    registerSharedForms();
    registerCsoForms();
    registerPOPstationForms();
    registerWebForms();
}

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, setUp);
}
