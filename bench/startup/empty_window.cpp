// The yardstick of the start-up benchmark: the least a Qt Widgets program does to show a window.
// One empty window; with QUORVANE_STARTUP_PROBE set it reports its first paint as the main
// program does ("quorvane-started <microseconds since the epoch>" on standard error), and "quit"
// ends it then.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>

namespace {

class Window : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_reported)
            return;
        m_reported = true;
        const QByteArray probe = qgetenv("QUORVANE_STARTUP_PROBE");
        if (probe.isEmpty())
            return;
        QTimer::singleShot(0, this, [quit = probe == "quit"] {
            const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                std::chrono::system_clock::now().time_since_epoch());
            std::fprintf(stderr, "quorvane-started %lld\n", static_cast<long long>(now.count()));
            std::fflush(stderr);
            if (quit)
                QCoreApplication::exit(0);
        });
    }

private:
    bool m_reported = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Window window;
    window.resize(640, 480);
    window.show();
    return app.exec();
}
