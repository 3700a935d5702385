#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QLabel label(QStringLiteral("PSP Quorvane"));
    label.show();
    return app.exec();
}
