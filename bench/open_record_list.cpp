// Opens record lists of three sizes in the records window (offscreen, shown) as a click on the
// list's name does, and reports what it takes: the time until every row is in and painted, the
// longest time the event loop gave no answer meanwhile, and the process's peak memory; then the
// time a click on a column header takes to sort the list (after the peak memory is taken).
//
//   open_record_list [RUNS] [CASE...]
//       default: 3 runs of each case; CASE is one of
//         large   946,760 rows, just under 64 MiB (the largest list the window reads)
//         title   20 rows, one of them with a title of 10 MB
//         small   10,000 rows
//   open_record_list --write FILE CASE
//       writes the case's list alone
//   open_record_list --shot FOLDER CASE PNG
//       opens the case's list (in FOLDER/Game Record, written by --write) and saves a picture of
//       the window once it is open
//
// Each run is a child process (this program with --child FOLDER NAME ROWS), so its peak memory is
// its own; the figures are the median, least and most of the runs, with the machine's load before
// and after. The lists are made here each time, in a temporary folder.
#include "CsoForms.h"
#include "FileListBox.h"
#include "Forms.h"
#include "Prompts.h"
#include "RunFigures.h"
#include "RecordsForms.h"
#include "frmRecords.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Case
{
    const char *name;
    const char *what;
    int rows;
};
const Case kCases[] = {
    {"large", "946,760 rows, just under 64 MiB", 946760},
    {"title", "20 rows, one title of 10 MB", 20},
    {"small", "10,000 rows", 10000},
};

const Case *findCase(const QString &name)
{
    for (const Case &c : kCases)
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

// A row as the program writes it, `width` bytes with its line end (the title is padded).
QByteArray row(int i, int width)
{
    static const char *const exts[] = {"iso", "cso", "iso", "pbp"};
    static const char *const regions[] = {"NTSC", "EUR", "JAP"};
    const QByteArray rest = "\\Action RPG\\" + QByteArray(regions[i % 3]) + "\\" + QByteArray::number(i % 12 + 1)
        + "/1/2006\\" + (i % 5 == 0 ? "Beaten on hard" : "") + "\\1.20 GB\\" + exts[i % 4] + "\r\n";
    QByteArray title = "Game " + QByteArray::number(i);
    if (title.size() + rest.size() < width)
        title += QByteArray(width - title.size() - rest.size(), ' ').replace(0, 1, "-");
    return title + rest;
}

QByteArray list(const Case &c)
{
    QByteArray bytes;
    if (QByteArray(c.name) == "title") {
        // The long title is the list's first row: it is on the screen once the list is open.
        QByteArray title;
        title.reserve(10'000'000);
        while (title.size() < 10'000'000)
            title += "A very long title ";
        title.truncate(10'000'000);
        bytes = title + "\\Racing\\NTSC\\1/1/2005\\\\1.20 GB\\iso\r\n";
        for (int i = 1; i < c.rows; ++i)
            bytes += row(i, 60);
        return bytes;
    }
    // 946,760 rows of 70 bytes: 66,273,200 bytes, 63.2 MiB.
    const int width = c.rows > 100000 ? 70 : 60;
    bytes.reserve(qsizetype(c.rows) * width);
    for (int i = 0; i < c.rows; ++i)
        bytes += row(i, width);
    return bytes;
}

// A value of /proc/self/status in MiB ("VmHWM", "VmRSS").
double statusMiB(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(QByteArray(key) + ':'))
            return line.mid(qsizetype(qstrlen(key)) + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// One open in this process; prints "open_ms longest_gap_ms peak_mib before_mib rows sort_ms". With
// `shot`, a picture of the window, once the list is open, is saved there.
int child(const QString &name, int rows, const QString &shot = QString())
{
    Prompts::setTestMode(true);
    registerCsoForms();
    registerRecordsForms();
    frmRecords *w = frmRecords::get();
    w->show();
    QApplication::processEvents();
    w->refreshFileList();
    const QList<QListWidgetItem *> found = w->File1->findItems(name, Qt::MatchExactly);
    if (found.isEmpty()) {
        std::fprintf(stderr, "%s is not in the record folder\n", qPrintable(name));
        return 1;
    }
    w->selectFileQuietly(found.front());
    QApplication::processEvents();
    const double before = statusMiB("VmRSS");

    bool loaded = false;
    QObject::connect(w, &frmRecords::listLoaded, [&] { loaded = true; });
    // How long the window gave no answer (input, painting, the window manager's pings) while the
    // list opened.
    PauseProbe probe;
    w->File1_Click();
    while (!loaded || w->isLoading())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The first paint of the whole list counts too.
    QApplication::processEvents();
    w->repaint();
    const qint64 open = probe.elapsed();
    const qint64 longest = probe.stop();
    const double peak = statusMiB("VmHWM");
    // Then a click on the "Loc." header: the list sorted and painted again, in one go.
    QElapsedTimer sorting;
    sorting.start();
    w->ListView1_ColumnClick(GameRecord::Loc + 1);
    QApplication::processEvents();
    w->repaint();
    const qint64 sorted = sorting.elapsed();
    std::printf("%lld %lld %.0f %.0f %d %lld\n", static_cast<long long>(open), static_cast<long long>(longest), peak,
                before, w->rowCount(), static_cast<long long>(sorted));
    std::fflush(stdout);
    if (w->rowCount() != rows)
        std::fprintf(stderr, "%d rows, not %d\n", w->rowCount(), rows);
    if (!shot.isEmpty()) {
        // The first row made current and shown, as a click on it does.
        w->ListView1->setCurrentItem(w->ListView1->topLevelItem(0));
        w->ListView1_Click();
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 300)
            QApplication::processEvents();
        w->grab().save(shot);
    }
    Forms::reset();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    offscreenUnlessAsked();
    if (argc > 3 && (QByteArray(argv[1]) == "--child" || QByteArray(argv[1]) == "--shot"))
        qputenv("QUORVANE_HOME", argv[2]);
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.value(1) == QLatin1String("--child"))
        return child(args.value(3), args.value(4).toInt());
    if (args.value(1) == QLatin1String("--shot")) {
        const Case *c = findCase(args.value(3));
        return c ? child(QStringLiteral("%1.lst").arg(args.value(3)), c->rows, args.value(4)) : 1;
    }
    if (args.value(1) == QLatin1String("--write")) {
        const Case *c = findCase(args.value(3));
        QFile f(args.value(2));
        if (!c || !f.open(QIODevice::WriteOnly))
            return 1;
        f.write(list(*c));
        return 0;
    }

    const int runs = std::max(1, args.value(1, QStringLiteral("3")).toInt());
    std::vector<const Case *> cases;
    for (qsizetype i = 2; i < args.size(); ++i) {
        const Case *c = findCase(args.at(i));
        if (!c) {
            std::fprintf(stderr, "no case \"%s\" (large, title, small)\n", qPrintable(args.at(i)));
            return 2;
        }
        cases.push_back(c);
    }
    if (cases.empty())
        for (const Case &c : kCases)
            cases.push_back(&c);

    std::printf("records window, open a list: %d runs each; load before: %s\n", runs, machineLoad().constData());
    for (const Case *c : cases) {
        QTemporaryDir home;
        const QString name = QStringLiteral("%1.lst").arg(QLatin1String(c->name));
        QDir(home.path()).mkpath(QStringLiteral("Game Record"));
        qint64 size = 0;
        {
            QFile f(QDir(home.path()).filePath(QStringLiteral("Game Record/") + name));
            f.open(QIODevice::WriteOnly);
            size = f.write(list(*c));
        }
        std::vector<double> open, gap, peak, growth, sort;
        for (int i = 0; i < runs; ++i) {
            QProcess p;
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p.start(QApplication::applicationFilePath(),
                    {QStringLiteral("--child"), home.path(), name, QString::number(c->rows)});
            if (!p.waitForFinished(-1) || p.exitCode() != 0) {
                std::printf("%s: run %d failed\n", c->name, i + 1);
                return 1;
            }
            const QList<QByteArray> f = p.readAllStandardOutput().trimmed().split(' ');
            open.push_back(f.value(0).toDouble());
            gap.push_back(f.value(1).toDouble());
            peak.push_back(f.value(2).toDouble());
            growth.push_back(f.value(2).toDouble() - f.value(3).toDouble());
            sort.push_back(f.value(5).toDouble());
            if (f.value(4).toInt() != c->rows)
                std::printf("%s: run %d shows %d rows, not %d\n", c->name, i + 1, f.value(4).toInt(), c->rows);
        }
        const Spread o = spread(open), g = spread(gap), m = spread(peak), d = spread(growth), s = spread(sort);
        const double mib = double(size) / (1024 * 1024);
        std::printf("== %s: %s (%.1f MiB)\n", c->name, c->what, mib);
        std::printf("   open:            median %6.0f ms (%.0f-%.0f)\n", o.median, o.least, o.most);
        std::printf("   longest pause:   median %6.0f ms (%.0f-%.0f)\n", g.median, g.least, g.most);
        std::printf("   peak memory:     median %6.0f MiB (%.0f-%.0f), %.0f MiB more than before the open"
                    " (%.1f times the file)\n",
                    m.median, m.least, m.most, d.median, d.median / std::max(mib, 0.001));
        std::printf("   then a sort:     median %6.0f ms (%.0f-%.0f), a column header clicked\n", s.median, s.least,
                    s.most);
        std::fflush(stdout);
    }
    std::printf("load after: %s\n", machineLoad().constData());
    return 0;
}
