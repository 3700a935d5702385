// The explorer's folder copy against another build of it and against `cp -r` + `sync`, side by
// side: the same folder (2,000 files of 16 KiB by default) copied by each in turn, round after
// round, into a fresh target on the same file system, so that the machine's load weighs on all
// alike.
//
//   copy_folder_speed [--against PROGRAM [--label NAME]]... [--rounds N] [--files N] [--size BYTES]
//                     [--over] [--fat]
//   copy_folder_speed --once SOURCE TARGET
//
// --against  another build of this program (say, of an older version) run in turn with this one
//            (given again, each of several builds; a script that runs one with settings of its own
//            will do), shown by its file name or by the --label after it;
// --rounds   rounds (9); in each, every copy runs once, the first of them another each round;
// --over     the target folder holds files of the same names before each copy (old contents), so
//            that every file replaces one; without it the target folder is not there yet;
// --fat      the target is on a FAT file system (an image mounted with fusefat, as the tests
//            mount one), as the PSP's stick is; the source stays on this disk.
// Before each copy the target is made anew and the disks synced (not timed). A copy of the
// program is timed inside a process of its own (--once: the explorer's copy, its events
// processed as the window's are, until it returns, which is once everything is on the disk);
// `cp -r` and `sync` as the two processes run. Printed: each copy's median time and range, and
// its processor time (the process's, or cp's and sync's), which the machine's load disturbs
// less; the medians of the rounds' ratios (time against each other build, throughput against
// cp's: cp's time over the copy's); the load before and after, and the machine. What each copy
// left is looked at (the files' contents in the first round, their sizes later), and files not
// as the source's are counted, as are other entries beside them (fusefat loses data and long
// names now and then, whoever writes).
#include "FatImage.h"
#include "FileTransfer.h"
#include "RunFigures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <memory>
#include <vector>

namespace {

// Processor time, user and system, of this process (`who` RUSAGE_SELF) or of its children waited
// for, in ms.
double cpuMs(int who)
{
    rusage u {};
    ::getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// --- the copy, in a process of its own ---

int once(const QString &source, const QString &target)
{
    const double cpuBefore = cpuMs(RUSAGE_SELF);
    QElapsedTimer t;
    t.start();
    // As the window runs it: the events are processed whenever the copy tells its progress.
    const FileTransfer::Result r = FileTransfer::copyFolder(source, target, [](std::int64_t, std::int64_t) {
        QCoreApplication::processEvents();
        return true;
    });
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (!r.ok()) {
        std::fprintf(stderr, "the copy failed: %s: %s\n", qPrintable(r.path), qPrintable(r.message));
        return 1;
    }
    std::printf("%.3f %.3f\n", ms, cpuMs(RUSAGE_SELF) - cpuBefore);
    return 0;
}

// --- the comparison ---

QByteArray content(int file, qint64 size, char seed)
{
    QByteArray b(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        b[i] = char(seed + (file + i) % 251);
    return b;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

QString fileName(int i)
{
    return QStringLiteral("/file%1.bin").arg(i, 4, 10, QLatin1Char('0'));
}

bool runQuietly(const QString &program, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// One copy's time and processor time, in ms; a negative time when it failed.
struct Took
{
    double ms = -1;
    double cpu = 0;
};

struct Contestant
{
    QString name;
    std::function<Took()> copy;
    std::vector<double> ms, cpu;
    // After its copies: files not as the source's (a file system that loses data), and entries
    // beside the copied files.
    int wrong = 0;
    int beside = 0;
    bool failed = false; // a copy failed: it is left out from then on
};

// A build of the program copying in a process of its own; the times it measured.
Took programCopy(const QString &program, const QString &source, const QString &target)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, {QStringLiteral("--once"), source, target});
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    const QList<QByteArray> said = p.readAllStandardOutput().simplified().split(' ');
    bool ok = false;
    bool cpuOk = false;
    const Took took{said.value(0).toDouble(&ok), said.value(1).toDouble(&cpuOk)};
    return ok ? Took{took.ms, cpuOk ? took.cpu : 0} : Took{};
}

Took cpCopy(const QString &source, const QString &target)
{
    const double cpuBefore = cpuMs(RUSAGE_CHILDREN);
    QElapsedTimer t;
    t.start();
    if (!runQuietly(QStringLiteral("cp"), {QStringLiteral("-rT"), source, target})
        || !runQuietly(QStringLiteral("sync"), {}))
        return {};
    return {double(t.nsecsElapsed()) / 1e6, cpuMs(RUSAGE_CHILDREN) - cpuBefore};
}

// How far the target is from `files` files of the source's contents (checked whole in the first
// round, by size later): the files that are not, and the entries beside them.
struct Found
{
    int wrong = 0;
    int beside = 0;
};

Found look(const QString &target, int files, qint64 size, bool whole)
{
    Found found;
    const qsizetype there = QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size();
    for (int i = 0; i < files; ++i) {
        QFile f(target + fileName(i));
        if (!f.open(QIODevice::ReadOnly) || f.size() != size || (whole && f.readAll() != content(i, size, 'n')))
            ++found.wrong;
    }
    found.beside = int(there) - (files - found.wrong);
    return found;
}

QString machine()
{
    QString model = QStringLiteral("?");
    QFile cpu(QStringLiteral("/proc/cpuinfo"));
    if (cpu.open(QIODevice::ReadOnly))
        for (const QByteArray &line : cpu.readAll().split('\n'))
            if (line.startsWith("model name")) {
                model = QString::fromLatin1(line.mid(line.indexOf(':') + 1).trimmed());
                break;
            }
    return QStringLiteral("%1, %2 processors").arg(model).arg(QThread::idealThreadCount());
}

int compare(const QStringList &args)
{
    QStringList against;
    QStringList labels;
    int rounds = 9;
    int files = 2000;
    qint64 size = 16 * 1024;
    bool over = false;
    bool fat = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        const QString next = args.value(i + 1);
        if (a == QLatin1String("--against") && !next.isEmpty()) {
            against << args[++i];
            labels << QFileInfo(against.last()).fileName();
        } else if (a == QLatin1String("--label") && !next.isEmpty() && !labels.isEmpty()) {
            labels.last() = args[++i];
        } else if (a == QLatin1String("--rounds") && next.toInt() > 0) {
            rounds = args[++i].toInt();
        } else if (a == QLatin1String("--files") && next.toInt() > 0) {
            files = args[++i].toInt();
        } else if (a == QLatin1String("--size") && next.toLongLong() >= 0) {
            size = args[++i].toLongLong();
        } else if (a == QLatin1String("--over")) {
            over = true;
        } else if (a == QLatin1String("--fat")) {
            fat = true;
        } else {
            std::fprintf(stderr,
                         "usage: copy_folder_speed [--against PROGRAM [--label NAME]]... [--rounds N] [--files N] "
                         "[--size BYTES] [--over] [--fat]\n       copy_folder_speed --once SOURCE TARGET\n");
            return 2;
        }
    }

    // The source on the disk the program runs from.
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/copy-speed-XXXXXX"));
    const QString source = dir.path() + QStringLiteral("/src/GAME");
    QDir().mkpath(source);
    for (int i = 0; i < files; ++i)
        writeFile(source + fileName(i), content(i, size, 'n'));
    std::unique_ptr<FatImage> image;
    QString root = dir.path() + QStringLiteral("/dst");
    if (fat) {
        // Room for the old files and the new, twice over.
        const qint64 kib = std::max<qint64>(256 * 1024, 4 * files * (size / 1024 + 4));
        image = std::make_unique<FatImage>(dir.path(), int(kib));
        if (!image->ok()) {
            std::fprintf(stderr, "no FAT file system: %s\n", qPrintable(image->why()));
            return 1;
        }
        root = image->file(QStringLiteral("dst"));
    }
    QDir().mkpath(root);
    const QString target = root + QStringLiteral("/GAME");

    const QString self = QCoreApplication::applicationFilePath();
    std::vector<Contestant> contestants;
    contestants.push_back({QStringLiteral("this build"), [&] { return programCopy(self, source, target); }, {}, {}, 0, 0, false});
    for (int i = 0; i < against.size(); ++i)
        contestants.push_back({labels[i], [&, other = against[i]] { return programCopy(other, source, target); }, {}, {}, 0, 0, false});
    contestants.push_back({QStringLiteral("cp -r + sync"), [&] { return cpCopy(source, target); }, {}, {}, 0, 0, false});

    const QByteArray loadBefore = machineLoad();
    std::printf("%d files of %lld bytes, %s, into %s on %s; %d rounds\n", files, size,
                over ? "each replacing a file of its name" : "a new folder", qPrintable(target),
                fat ? "FAT (fusefat)" : "this disk", rounds);
    for (int i = 0; i < against.size(); ++i)
        std::printf("%s: %s\n", qPrintable(labels[i]), qPrintable(QFileInfo(against[i]).absoluteFilePath()));
    std::fflush(stdout);
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t turn = 0; turn < contestants.size(); ++turn) {
            Contestant &c = contestants[(std::size_t(round) + turn) % contestants.size()];
            if (c.failed)
                continue;
            QDir(target).removeRecursively();
            if (over) {
                QDir().mkpath(target);
                for (int i = 0; i < files; ++i)
                    writeFile(target + fileName(i), content(i, size, 'o'));
            }
            runQuietly(QStringLiteral("sync"), {});
            const Took took = c.copy();
            if (took.ms < 0) {
                std::fprintf(stderr, "%s: the copy failed; it is left out from here on\n", qPrintable(c.name));
                c.failed = true;
                continue;
            }
            const Found found = look(target, files, size, round == 0);
            c.ms.push_back(took.ms);
            c.cpu.push_back(took.cpu);
            c.wrong += found.wrong;
            c.beside += found.beside;
        }
    }
    QDir(target).removeRecursively();

    for (const Contestant &c : contestants) {
        if (c.failed) {
            std::printf("%-16s failed\n", qPrintable(c.name));
            continue;
        }
        const Spread s = spread(c.ms);
        const Spread cpu = spread(c.cpu);
        std::printf("%-16s median %8.1f ms (%.1f-%.1f), processor %6.1f ms (%.1f-%.1f)\n", qPrintable(c.name), s.median,
                    s.least, s.most, cpu.median, cpu.least, cpu.most);
        if (c.wrong || c.beside)
            std::printf("  after its copies: %d files not the source's, %d other entries\n", c.wrong, c.beside);
    }
    // Ratios round by round, so that each compares copies made under the same load: `a`'s time
    // over `b`'s, said as `what` and `b`'s name.
    const auto sayRatio = [&](const char *what, const Contestant &a, const Contestant &b) {
        if (a.failed || b.failed)
            return;
        std::vector<double> r;
        for (int i = 0; i < rounds; ++i)
            r.push_back(a.ms[std::size_t(i)] / b.ms[std::size_t(i)]);
        const Spread s = spread(r);
        std::printf("%s %-14s %.3f (%.3f-%.3f)\n", what, qPrintable(b.name + QLatin1Char(':')), s.median, s.least, s.most);
    };
    for (std::size_t i = 1; i + 1 < contestants.size(); ++i)
        sayRatio("time of this build /", contestants.front(), contestants[i]);
    for (std::size_t i = 0; i + 1 < contestants.size(); ++i)
        sayRatio("throughput against cp's,", contestants.back(), contestants[i]);
    std::printf("load before: %s; after: %s\nmachine: %s\n", loadBefore.constData(), machineLoad().constData(),
                qPrintable(machine()));
    if (image) {
        const QString report = image->unmountAndCheck();
        std::printf("fsck.vfat: %s\n", report.isEmpty() ? "clean" : qPrintable(report.left(2000)));
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == QLatin1String("--once"))
        return once(args[1], args[2]);
    return compare(args);
}
