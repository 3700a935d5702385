// The yardstick of the start-up benchmark: the least a Qt Widgets program does to show a window.
// One empty window; with QUORVANE_STARTUP_PROBE set it reports its first paint as the main
// program does ("quorvane-started <microseconds since the epoch>" on standard error), and "quit"
// ends it then.
#include "StartupReport.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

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
        QTimer::singleShot(0, this, [quit = probe == "quit"] { reportStartup(quit); });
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
