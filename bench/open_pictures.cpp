// Opens a guide project full of large pictures in the editor and reports what it takes: how long
// the window gives no answer, the process's peak memory, and the message the user gets.
//
//   open_pictures [RUNS] [MiB] [PICTURES]
//       default: 5 runs of a 64 MiB project; PICTURES > 0 puts only that many pictures in it
//   open_pictures --write FILE [MiB] [PICTURES]
//       writes the project alone
//   open_pictures --shot FILE DIR
//       opens FILE with the real message box and saves pictures of the screen into DIR
//
// The pictures are 4096 x 4096 pixels of one colour: a few dozen kilobytes of PNG each, 64 MB
// decoded. Each run is a child process (this program with --child FILE), so its peak memory is
// its own; the figures are the median, least and most of the runs, with the machine's load.
#include "CommonDialog.h"
#include "Forms.h"
#include "ImagerForms.h"
#include "Prompts.h"
#include "RunFigures.h"
#include "RichTextBox.h"
#include "SharedForms.h"
#include "frmGDIMenu.h"
#include "frmGDIPlus.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QScreen>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/resource.h>

namespace {

QByteArray project(qint64 bytes, int limit, int *count)
{
    QImage large(4096, 4096, QImage::Format_RGB32);
    large.fill(QColor(40, 90, 160));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    large.save(&buffer, "PNG");
    const QByteArray picture = "{\\pict\\pngblip\\picw4096\\pich4096\\picwgoal1800\\pichgoal1200\r\n" + png.toHex() + "}";
    QByteArray rtf = "{\\rtf1\\ansi Pictures:\\par ";
    *count = 0;
    while (rtf.size() + picture.size() + 2 < bytes && (limit <= 0 || *count < limit)) {
        rtf += picture;
        ++*count;
    }
    rtf += "}";
    return rtf;
}

// One open in this process; prints "open_ms answer_ms peak_mib shown_pixels longest_gap_ms" and
// the message.
// With `shots`, the real message box shows, and the screen is saved there while the project
// opens, with the message over the editor, and once it is open.
int child(const QString &file, const QString &shots = QString())
{
    QTemporaryDir home;
    qputenv("QUORVANE_HOME", home.path().toLocal8Bit());
    Prompts::setTestMode(shots.isEmpty());
    const auto shoot = [&](const QString &name) {
        QGuiApplication::primaryScreen()->grabWindow(0).save(shots + QLatin1Char('/') + name);
    };
    QTimer whileOpening;
    QTimer messageShown;
    if (!shots.isEmpty()) {
        whileOpening.setSingleShot(true);
        whileOpening.setInterval(300);
        QObject::connect(&whileOpening, &QTimer::timeout, [&] { shoot(QStringLiteral("guide-opening.png")); });
        whileOpening.start();
        int ticks = 0;
        messageShown.setInterval(20);
        QObject::connect(&messageShown, &QTimer::timeout, [&] {
            if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                // The Open Project dialog, answered as a user would.
                dialog->selectFile(file);
                QMetaObject::invokeMethod(dialog, &QDialog::accept);
                return;
            }
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || ++ticks < 10)
                return;
            messageShown.stop();
            shoot(QStringLiteral("guide-pictures-left-out.png"));
            box->grab().save(shots + QStringLiteral("/guide-pictures-left-out-box.png"));
            std::fprintf(stderr, "message box at %d,%d %dx%d on a screen of %dx%d\n", box->frameGeometry().x(),
                         box->frameGeometry().y(), box->frameGeometry().width(), box->frameGeometry().height(),
                         box->screen()->geometry().width(), box->screen()->geometry().height());
            box->accept();
        });
        messageShown.start();
    }
    registerSharedForms();
    registerImagerForms();
    frmGDIPlus *editor = frmGDIPlus::get();
    editor->show();
    QApplication::processEvents();

    bool answered = false;
    qint64 answer = 0;
    // How long the window gave no answer (painting, the window manager's pings) while the project
    // opened.
    PauseProbe probe;
    // Posted before the open: it runs when the event loop turns again, the window's first chance
    // to answer the user.
    QTimer::singleShot(0, [&] {
        answer = probe.elapsed();
        answered = true;
    });
    if (shots.isEmpty())
        CommonDialog::queueFileName(file);
    frmGDIMenu::get()->mnuCOpen_Click();
    const qint64 blocked = probe.elapsed();
    while (!answered)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The first paint of what was opened (its layout) counts as part of the time without answer.
    editor->repaint();
    const qint64 longest = probe.stop();
    if (!shots.isEmpty()) {
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 500)
            QApplication::processEvents();
        shoot(QStringLiteral("guide-opened.png"));
    }

    qint64 pixels = 0;
    const QTextDocument *doc = editor->RichTextBox1->document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QVariant v = doc->resource(QTextDocument::ImageResource,
                                                 QUrl(it.fragment().charFormat().toImageFormat().name()));
                const QImage image = v.value<QImage>();
                pixels += qint64(image.width()) * image.height() * it.fragment().length();
            }
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    std::printf("%lld %lld %.0f %lld %lld\n", static_cast<long long>(blocked), static_cast<long long>(answer),
                double(u.ru_maxrss) / 1024.0, static_cast<long long>(pixels), static_cast<long long>(longest));
    const QString message = Prompts::shown().isEmpty() ? QStringLiteral("(no message)") : Prompts::shown().back().prompt;
    std::printf("%s\n", qPrintable(QString(message).replace(QLatin1String("\r\n"), QLatin1String(" / "))));
    std::fflush(stdout);
    Forms::reset();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    offscreenUnlessAsked();
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.value(1) == QLatin1String("--child"))
        return child(args.value(2));
    if (args.value(1) == QLatin1String("--shot"))
        return child(args.value(2), args.value(3));
    if (args.value(1) == QLatin1String("--write")) {
        // Writes the project alone (for a look at it in the editor): --write FILE [MiB] [PICTURES]
        int count = 0;
        QFile f(args.value(2));
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(project(std::max(1, args.value(3, QStringLiteral("64")).toInt()) * 1024LL * 1024 - 1024,
                        args.value(4, QStringLiteral("0")).toInt(), &count));
        std::printf("%d pictures\n", count);
        return 0;
    }

    const int runs = std::max(1, args.value(1, QStringLiteral("5")).toInt());
    const qint64 mib = std::max(1, args.value(2, QStringLiteral("64")).toInt());
    const int limit = args.value(3, QStringLiteral("0")).toInt();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pictures.rtf"));
    int count = 0;
    {
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(project(mib * 1024 * 1024 - 1024, limit, &count));
    }
    std::printf("project: %.1f MiB, %d pictures of 4096 x 4096; load before: %s\n",
                double(QFile(file).size()) / (1024 * 1024), count, machineLoad().constData());
    std::vector<double> blocked, answer, peak, gap;
    QString message;
    long long pixels = 0;
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        p.start(QApplication::applicationFilePath(), {QStringLiteral("--child"), file});
        if (!p.waitForFinished(-1) || p.exitCode() != 0) {
            std::printf("run %d failed: %s\n", i + 1, p.readAllStandardError().constData());
            return 1;
        }
        const QList<QByteArray> lines = p.readAllStandardOutput().split('\n');
        const QList<QByteArray> f = lines.value(0).split(' ');
        blocked.push_back(f.value(0).toDouble());
        answer.push_back(f.value(1).toDouble());
        peak.push_back(f.value(2).toDouble());
        pixels = f.value(3).toLongLong();
        gap.push_back(f.value(4).toDouble());
        message = QString::fromUtf8(lines.value(1));
    }
    const Spread b = spread(blocked), a = spread(answer), m = spread(peak), g = spread(gap);
    std::printf("open (Open Project):   median %.0f ms (%.0f-%.0f)\n", b.median, b.least, b.most);
    std::printf("first answer after:    median %.0f ms (%.0f-%.0f)\n", a.median, a.least, a.most);
    std::printf("longest freeze:        median %.0f ms (%.0f-%.0f)\n", g.median, g.least, g.most);
    std::printf("peak memory:           median %.0f MiB (%.0f-%.0f)\n", m.median, m.least, m.most);
    std::printf("pictures shown:        %lld pixels\n", pixels);
    std::printf("message: %s\n", qPrintable(message));
    std::printf("load after: %s (%d runs)\n", machineLoad().constData(), runs);
    return 0;
}
