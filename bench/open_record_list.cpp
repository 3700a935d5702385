// Opens record lists in the records window (offscreen, shown) as a click on the list's name does,
// and reports what it takes: the time until every row is in and painted, the longest time the
// event loop gave no answer meanwhile, and the process's peak memory against the file's size; then
// the time a click on a column header takes to sort the list (after the peak memory is taken).
// Other cases then save the list, or remove its repeated titles, and report what that takes.
//
//   open_record_list [RUNS] [CASE...]
//       default: 3 runs of each case; CASE is one of
//         large    946,760 rows, just under 64 MiB (the largest list of full rows the window reads)
//         title    20 rows, one of them with a title of 10 MB
//         small    10,000 rows
//         titles   1,000,000 rows of a title alone (14.3 MiB)
//         empty    8,388,608 rows of empty cells (64 MiB)
//         short    33,554,432 lines of 2 bytes (64 MiB)
//         edge     1,677,721 rows of 40 bytes (64 MiB): as many short rows as a list may hold
//         floor    100,000 lines of 2 bytes: as many rows as any list may hold
//         save     the large list opened, then Save List: time, longest pause, peak memory over
//                  the list's own, memory once the rows are cleared
//         dups     946,760 rows, 473,380 of them repeats in one run, then Remove Dups
//         dupsdate the same list sorted by date (the repeats in 12 runs), then Remove Dups
//         dups300k 300,000 rows, 150,000 of them repeats, then Remove Dups
//   open_record_list --write FILE CASE
//       writes the case's list alone
//   open_record_list --shot FOLDER CASE PNG
//       opens the case's list (in FOLDER/Game Record, written by --write) and saves a picture of
//       the window once it is open
//
// Each run is a child process (this program with --child FOLDER CASE), so its peak memory is its
// own; the figures are the median, least and most of the runs, with the machine's load before
// and after. The lists are made here each time, in a temporary folder.
#include "CommonDialog.h"
#include "CsoForms.h"
#include "FileListBox.h"
#include "Forms.h"
#include "Prompts.h"
#include "RunFigures.h"
#include "RecordsForms.h"
#include "frmRecords.h"
#include "frmRecordsMnu.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

enum class Kind { Full, LongTitle, Titles, Empty, Short, Save, Dups, DupsByDate };

struct Case
{
    const char *name;
    const char *what;
    int rows;
    Kind kind;
    int repeats = 0; // of the rows, the last this many repeat the titles of the first ones
};
const Case kCases[] = {
    {"large", "946,760 rows, just under 64 MiB", 946760, Kind::Full},
    {"title", "20 rows, one title of 10 MB", 20, Kind::LongTitle},
    {"small", "10,000 rows", 10000, Kind::Full},
    {"titles", "1,000,000 rows of a title alone", 1000000, Kind::Titles},
    {"empty", "8,388,608 rows of empty cells", 8388608, Kind::Empty},
    {"short", "33,554,432 lines of 2 bytes", 33554432, Kind::Short},
    {"edge", "1,677,721 rows of 40 bytes", 1677721, Kind::Titles},
    {"floor", "100,000 lines of 2 bytes", 100000, Kind::Short},
    {"save", "946,760 rows opened, then Save List", 946760, Kind::Save},
    {"dups", "946,760 rows, 473,380 repeats in one run, then Remove Dups", 946760, Kind::Dups, 473380},
    {"dupsdate", "946,760 rows, 473,380 repeats, sorted by date (12 runs), then Remove Dups", 946760,
     Kind::DupsByDate, 473380},
    {"dups300k", "300,000 rows, 150,000 repeats, then Remove Dups", 300000, Kind::Dups, 150000},
};

const Case *findCase(const QString &name)
{
    for (const Case &c : kCases)
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

// The cells of row `i` after its title, with the line end.
QByteArray rest(int i)
{
    static const char *const exts[] = {"iso", "cso", "iso", "pbp"};
    static const char *const regions[] = {"NTSC", "EUR", "JAP"};
    return "\\Action RPG\\" + QByteArray(regions[i % 3]) + "\\" + QByteArray::number(i % 12 + 1) + "/1/2006\\"
        + (i % 5 == 0 ? "Beaten on hard" : "") + "\\1.20 GB\\" + exts[i % 4] + "\r\n";
}

// A row as the program writes it, `width` bytes with its line end (the title is padded); a row
// titled after another game `title` has that game's title and its own cells.
QByteArray row(int i, int width, int title)
{
    QByteArray name = "Game " + QByteArray::number(title);
    const qsizetype other = rest(title).size();
    if (name.size() + other < width)
        name += QByteArray(width - name.size() - other, ' ').replace(0, 1, "-");
    return name + rest(i);
}

QByteArray list(const Case &c)
{
    QByteArray bytes;
    switch (c.kind) {
    case Kind::LongTitle: {
        // The long title is the list's first row: it is on the screen once the list is open.
        QByteArray title;
        title.reserve(10'000'000);
        while (title.size() < 10'000'000)
            title += "A very long title ";
        title.truncate(10'000'000);
        bytes = title + "\\Racing\\NTSC\\1/1/2005\\\\1.20 GB\\iso\r\n";
        for (int i = 1; i < c.rows; ++i)
            bytes += row(i, 60, i);
        return bytes;
    }
    case Kind::Titles: {
        // A title of digits, six backslashes and CR LF: 15 bytes a row, or 40 for the edge case.
        const int width = c.rows > 1000000 ? 40 : 15;
        bytes.reserve(qsizetype(c.rows) * width);
        for (int i = 0; i < c.rows; ++i) {
            QByteArray title = QByteArray::number(i).rightJustified(width - 8, '0');
            bytes += title + "\\\\\\\\\\\\\r\n";
        }
        return bytes;
    }
    case Kind::Empty:
        return QByteArray("\\\\\\\\\\\\\r\n").repeated(c.rows);
    case Kind::Short:
        return QByteArray("x\n").repeated(c.rows);
    default:
        break;
    }
    // 946,760 rows of 70 bytes: 66,273,200 bytes, 63.2 MiB.
    const int width = c.rows > 100000 ? 70 : 60;
    const int unique = c.rows - c.repeats;
    bytes.reserve(qsizetype(c.rows) * width);
    for (int i = 0; i < c.rows; ++i)
        bytes += row(i, width, i < unique ? i : i - unique);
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

// The peak memory counts from now on.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// What a child reports: "key=value" pairs on one line.
void report(const QMap<QByteArray, double> &figures)
{
    QByteArray line;
    for (auto it = figures.cbegin(); it != figures.cend(); ++it)
        line += it.key() + '=' + QByteArray::number(it.value(), 'f', 1) + ' ';
    std::printf("%s\n", line.trimmed().constData());
    std::fflush(stdout);
}

// One case in this process. With `shot`, a picture of the window, once the list is open, is
// saved there.
int child(const Case &c, const QString &shot = QString())
{
    const QString name = QStringLiteral("%1.lst").arg(QLatin1String(c.name));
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
    QMap<QByteArray, double> figures;
    const double before = statusMiB("VmRSS");

    bool loaded = false;
    QObject::connect(w, &frmRecords::listLoaded, [&] { loaded = true; });
    // How long the window gave no answer (input, painting, the window manager's pings) while the
    // list opened.
    {
        PauseProbe probe;
        w->File1_Click();
        while (!loaded || w->isLoading())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // The first paint of the whole list counts too.
        QApplication::processEvents();
        w->repaint();
        figures["open_ms"] = double(probe.elapsed());
        figures["pause_ms"] = double(probe.stop());
    }
    figures["peak_mib"] = statusMiB("VmHWM");
    figures["growth_mib"] = statusMiB("VmHWM") - before;
    figures["rows"] = w->rowCount();
    if (w->rowCount() == 0) {
        // Refused: what the user is told.
        figures["refused"] = 1;
        if (!Prompts::shown().isEmpty())
            std::fprintf(stderr, "%s: %s\n", c.name, qPrintable(Prompts::shown().last().prompt.simplified()));
    } else if (c.kind == Kind::Save) {
        const double held = statusMiB("VmRSS");
        figures["list_mib"] = held - before;
        const QString saved = QDir(frmRecords::recordFolder()).filePath(QStringLiteral("saved.lst"));
        CommonDialog::queueFileName(saved);
        Prompts::queueAnswer(Prompts::Yes);
        resetPeak();
        PauseProbe probe;
        frmRecordsMnu::get()->mnuSaveList_Click();
        figures["save_ms"] = double(probe.elapsed());
        figures["save_pause_ms"] = double(probe.stop());
        figures["save_peak_over_list_mib"] = statusMiB("VmHWM") - held;
        QApplication::processEvents();
        figures["after_clear_mib"] = statusMiB("VmRSS");
        figures["after_clear_over_start_mib"] = statusMiB("VmRSS") - before;
        QFile a(QDir(frmRecords::recordFolder()).filePath(name)), b(saved);
        figures["same_bytes"] = a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && a.readAll() == b.readAll();
        figures["rows_after"] = w->rowCount();
    } else if (c.kind == Kind::Dups || c.kind == Kind::DupsByDate) {
        if (c.kind == Kind::DupsByDate)
            w->ListView1_ColumnClick(GameRecord::Date + 1);
        PauseProbe probe;
        frmRecordsMnu::get()->mnuRemoveDups_Click();
        figures["dups_ms"] = double(probe.elapsed());
        figures["dups_pause_ms"] = double(probe.stop());
        figures["rows_left"] = w->rowCount();
        figures["count_line_right"] = w->lblCount->text().endsWith(QStringLiteral(" = %1").arg(w->rowCount()));
    } else {
        // Then a click on the "Loc." header: the list sorted and painted again, in one go.
        QElapsedTimer sorting;
        sorting.start();
        w->ListView1_ColumnClick(GameRecord::Loc + 1);
        QApplication::processEvents();
        w->repaint();
        figures["sort_ms"] = double(sorting.elapsed());
    }
    report(figures);
    if (!shot.isEmpty() && w->rowCount() > 0) {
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

// How a figure is shown: its label and unit.
struct Shown
{
    const char *key;
    const char *label;
    const char *unit;
};
const Shown kShown[] = {
    {"open_ms", "open", "ms"},
    {"pause_ms", "longest pause", "ms"},
    {"peak_mib", "peak memory", "MiB"},
    {"growth_mib", "peak over the start", "MiB"},
    {"rows", "rows shown", ""},
    {"refused", "refused", ""},
    {"sort_ms", "then a sort", "ms"},
    {"list_mib", "the list's own memory", "MiB"},
    {"save_ms", "save", "ms"},
    {"save_pause_ms", "save, longest pause", "ms"},
    {"save_peak_over_list_mib", "save, peak over the list", "MiB"},
    {"after_clear_mib", "after the save (rows cleared)", "MiB"},
    {"after_clear_over_start_mib", "after the save, over the start", "MiB"},
    {"same_bytes", "saved byte for byte", ""},
    {"rows_after", "rows after the save", ""},
    {"dups_ms", "Remove Dups", "ms"},
    {"dups_pause_ms", "Remove Dups, longest pause", "ms"},
    {"rows_left", "rows left", ""},
    {"count_line_right", "count line shows them", ""},
};

} // namespace

int main(int argc, char **argv)
{
    offscreenUnlessAsked();
    if (argc > 3 && (QByteArray(argv[1]) == "--child" || QByteArray(argv[1]) == "--shot"))
        qputenv("QUORVANE_HOME", argv[2]);
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.value(1) == QLatin1String("--child") || args.value(1) == QLatin1String("--shot")) {
        const Case *c = findCase(args.value(3));
        return c ? child(*c, args.value(1) == QLatin1String("--shot") ? args.value(4) : QString()) : 1;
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
            std::fprintf(stderr, "no case \"%s\"\n", qPrintable(args.at(i)));
            return 2;
        }
        cases.push_back(c);
    }
    if (cases.empty())
        for (const Case &c : kCases)
            cases.push_back(&c);

    std::printf("records window, record lists: %d runs each; load before: %s\n", runs, machineLoad().constData());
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
        QMap<QByteArray, std::vector<double>> figures;
        for (int i = 0; i < runs; ++i) {
            QProcess p;
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p.start(QApplication::applicationFilePath(), {QStringLiteral("--child"), home.path(), QLatin1String(c->name)});
            if (!p.waitForFinished(-1) || p.exitCode() != 0) {
                std::printf("%s: run %d failed\n", c->name, i + 1);
                return 1;
            }
            for (const QByteArray &pair : p.readAllStandardOutput().trimmed().split(' ')) {
                const qsizetype at = pair.indexOf('=');
                if (at > 0)
                    figures[pair.left(at)].push_back(pair.mid(at + 1).toDouble());
            }
        }
        const double mib = double(size) / (1024 * 1024);
        std::printf("== %s: %s (%.1f MiB)\n", c->name, c->what, mib);
        for (const Shown &f : kShown) {
            if (!figures.contains(f.key))
                continue;
            const Spread s = spread(figures.value(f.key));
            std::printf("   %-32s median %8.0f %s (%.0f-%.0f)", f.label, s.median, f.unit, s.least, s.most);
            if (QByteArray(f.key) == "growth_mib")
                std::printf(", %.1f times the file", s.median / std::max(mib, 0.001));
            std::printf("\n");
        }
        std::fflush(stdout);
    }
    std::printf("load after: %s\n", machineLoad().constData());
    return 0;
}
