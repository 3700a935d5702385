// Ends the program while the records window reads the list of 946,760 rows (just under 64 MiB),
// or saves it, and reports how long the end takes: from the Exit to the end of the event loop,
// and to the end of the process.
//
//   exit_while_loading [RUNS] [ROAD...]
//       default: 3 runs of each road; ROAD is one of
//         menu     File > Exit of the main window
//         close    the main window closed (as its close box does)
//         signal   SIGTERM (the parent sends it)
//         save     SIGTERM while Save List writes the whole list, a game changed, over its file
//                  (the program ends once the file is whole: the parent checks it is)
//
// Each run is a child process (this program with --child HOME ROAD) that starts the program as
// main() does, offscreen, and opens the list as a click on its name does. Once a quarter of the
// rows show it ends the program by the road (nothing is unsaved: no question is asked); for
// "save", once the list is read and a game changed, it saves the list and asks for the end a
// quarter of the way through the rows. The child prints when the end was asked for and when its
// event loop ended; the parent notes when the process ended. The figures are the median, least
// and most of the runs.
#include "CommonDialog.h"
#include "FileListBox.h"
#include "Forms.h"
#include "ProgramForms.h"
#include "Prompts.h"
#include "QuitOnSignals.h"
#include "RunFigures.h"
#include "ShellStartup.h"
#include "frmMain.h"
#include "frmMenu.h"
#include "frmRecords.h"
#include "frmRecordsMnu.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 946760;
constexpr qint64 kBytes = qint64(kRows) * 70;

long long nowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// 946,760 rows of 70 bytes, as open_record_list's "large" list.
QByteArray list()
{
    static const char *const exts[] = {"iso", "cso", "iso", "pbp"};
    static const char *const regions[] = {"NTSC", "EUR", "JAP"};
    QByteArray bytes;
    bytes.reserve(qsizetype(kRows) * 70);
    for (int i = 0; i < kRows; ++i) {
        const QByteArray rest = "\\Action RPG\\" + QByteArray(regions[i % 3]) + "\\" + QByteArray::number(i % 12 + 1)
            + "/1/2006\\" + (i % 5 == 0 ? "Beaten on hard" : "") + "\\1.20 GB\\" + exts[i % 4] + "\r\n";
        QByteArray title = "Game " + QByteArray::number(i);
        title += QByteArray(70 - title.size() - rest.size(), ' ').replace(0, 1, "-");
        bytes += title + rest;
    }
    return bytes;
}

// The list with its first game's genre changed, as the "save" road saves it.
QByteArray edited(const QByteArray &list)
{
    const qsizetype at = list.indexOf("\\Action RPG\\");
    return list.left(at) + "\\Kart Racing\\" + list.mid(at + 12);
}

// The bytes of the list's temporary written so far (0 when there is none).
qint64 savedPart(const QString &home)
{
    const QDir folder(QDir(home).filePath(QStringLiteral("Game Record")));
    for (const QFileInfo &f : folder.entryInfoList({QStringLiteral(".large.lst.qvtmp*")}, QDir::Files | QDir::Hidden))
        return f.size();
    return 0;
}

int child(int argc, char **argv, const QByteArray &road)
{
    const QString home = QString::fromLocal8Bit(argv[2]);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    Prompts::setTestMode(true);
    QuitOnSignals();
    registerProgramForms();
    frmMain *main = startShell({});
    if (!main)
        return 1;
    const bool save = road == "save";
    bool asked = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const frmRecords *w = frmRecords::existing();
        if (asked || !w)
            return;
        if (save ? !w->isBusy() || w->isLoading() || savedPart(home) < kBytes / 4
                 : !w->isLoading() || w->rowCount() < kRows / 4)
            return;
        asked = true;
        std::printf("exit %lld %d\n", nowUs(), w->rowCount());
        std::fflush(stdout);
        if (road == "menu") {
            if (auto *menus = Forms::get<frmMenu>(QStringLiteral("frmMenu")))
                menus->findChild<QAction *>(QStringLiteral("mnuMExit"))->trigger();
        } else if (road == "close") {
            main->close();
        }
        // "signal", "save": the parent sends SIGTERM on reading the line above.
    });
    QTimer::singleShot(0, [&] {
        frmRecords *w = frmRecords::get();
        w->show();
        w->refreshFileList();
        const QList<QListWidgetItem *> found = w->File1->findItems(QStringLiteral("large.lst"), Qt::MatchExactly);
        if (found.isEmpty()) {
            std::fprintf(stderr, "large.lst is not in the record folder\n");
            QCoreApplication::exit(1);
            return;
        }
        w->selectFileQuietly(found.front());
        if (!save)
            watch.start(5);
        w->File1_Click();
        std::printf("read %lld %d\n", nowUs(), w->rowCount());
        std::fflush(stdout);
        if (!save)
            return;
        // A game changed, then Save List over the list (its dialog and question answered).
        QTreeWidgetItem *first = w->ListView1->topLevelItem(0);
        w->ListView1->setCurrentItem(first);
        first->setSelected(true);
        w->ListView1_Click();
        w->cmboGenre->setEditText(QStringLiteral("Kart Racing"));
        w->cmboGenre_Change();
        CommonDialog::queueFileName(QDir(frmRecords::recordFolder()).filePath(QStringLiteral("large.lst")));
        Prompts::queueAnswer(Prompts::Yes);
        watch.start(1);
        frmRecordsMnu::get()->mnuSaveList->trigger();
    });
    // As main() runs it: a signal that comes before the main loop runs waits for it.
    const int code = RunMainLoop();
    std::printf("loop %lld\n", nowUs());
    std::fflush(stdout);
    shutDownShell();
    return code;
}

struct Run
{
    double toLoopEnd = -1; // ms from the Exit to the event loop's end
    double toProcessEnd = -1;
    int rowsAtExit = 0;
    int rowsRead = -1; // rows in the list when the read returned
};

Run run(const QString &home, const QString &road)
{
    Run r;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORVANE_HOME"), home);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QApplication::applicationFilePath(), {QStringLiteral("--child"), home, road});
    long long exitAt = 0;
    long long loopAt = 0;
    QByteArray out;
    while (p.state() != QProcess::NotRunning || p.bytesAvailable() > 0) {
        if (p.state() != QProcess::NotRunning && !p.canReadLine())
            p.waitForReadyRead(100);
        while (p.canReadLine()) {
            const QList<QByteArray> f = p.readLine().trimmed().split(' ');
            if (f.value(0) == "exit") {
                exitAt = f.value(1).toLongLong();
                r.rowsAtExit = f.value(2).toInt();
                if (road == QLatin1String("signal") || road == QLatin1String("save")) {
                    exitAt = nowUs();
                    ::kill(pid_t(p.processId()), SIGTERM);
                }
            } else if (f.value(0) == "read") {
                r.rowsRead = f.value(2).toInt();
            } else if (f.value(0) == "loop") {
                loopAt = f.value(1).toLongLong();
            }
        }
        if (p.state() == QProcess::NotRunning && !p.canReadLine())
            break;
    }
    p.waitForFinished(-1);
    const long long endAt = nowUs();
    if (exitAt > 0) {
        r.toProcessEnd = double(endAt - exitAt) / 1000.0;
        if (loopAt > 0)
            r.toLoopEnd = double(loopAt - exitAt) / 1000.0;
    }
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    offscreenUnlessAsked();
    if (argc > 3 && QByteArray(argv[1]) == "--child") {
        qputenv("QUORVANE_HOME", argv[2]);
        return child(argc, argv, argv[3]);
    }
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const int runs = std::max(1, args.value(1, QStringLiteral("3")).toInt());
    QStringList roads = args.mid(2);
    if (roads.isEmpty())
        roads = {QStringLiteral("menu"), QStringLiteral("close"), QStringLiteral("signal"), QStringLiteral("save")};

    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Game Record"));
    const QByteArray bytes = list();
    const QString path = QDir(home.path()).filePath(QStringLiteral("Game Record/large.lst"));
    const auto writeList = [&] {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    };
    writeList();
    std::printf("Exit while the records window reads or saves %d rows (63.2 MiB): %d runs each; load before: %s\n",
                kRows, runs, machineLoad().constData());
    for (const QString &road : roads) {
        std::vector<double> loop, end, atExit, read;
        for (int i = 0; i < runs; ++i) {
            const Run r = run(home.path(), road);
            if (r.toProcessEnd < 0) {
                std::printf("%s: run %d did not reach the Exit\n", qPrintable(road), i + 1);
                return 1;
            }
            if (road == QLatin1String("save")) {
                // The program ended once the list was saved whole, and left nothing beside it.
                QFile f(path);
                const bool whole = f.open(QIODevice::ReadOnly) && f.readAll() == edited(bytes);
                const QStringList left = QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden);
                if (!whole || left != QStringList{QStringLiteral("large.lst")}) {
                    std::printf("save: run %d ended with the list %s and %s in its folder\n", i + 1,
                                whole ? "whole" : "NOT saved whole", qPrintable(left.join(QLatin1Char(' '))));
                    return 1;
                }
                writeList();
            }
            loop.push_back(r.toLoopEnd);
            end.push_back(r.toProcessEnd);
            atExit.push_back(r.rowsAtExit);
            read.push_back(r.rowsRead);
        }
        const Spread l = spread(loop), e = spread(end), a = spread(atExit), n = spread(read);
        std::printf("== %s\n", qPrintable(road));
        std::printf("   Exit to the event loop's end: median %7.0f ms (%.0f-%.0f)\n", l.median, l.least, l.most);
        std::printf("   Exit to the process's end:    median %7.0f ms (%.0f-%.0f)\n", e.median, e.least, e.most);
        std::printf("   rows at the Exit %.0f, rows when the read returned %.0f (-1: it never returned)\n", a.median,
                    n.median);
        std::fflush(stdout);
    }
    std::printf("load after: %s\n", machineLoad().constData());
    return 0;
}
