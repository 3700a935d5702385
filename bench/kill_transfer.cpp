// Kills copies, saves and downloads at random moments and looks at what is left.
//
//   killtest_transfer [--fat] [--window MS] [KILLS] [file|folder|newfolder|nolinks|save|install ...]   default: 200 kills of each
//
// With --fat the folder written into is on a FAT file system (an image mounted with fusefat, as
// the tests mount one; the sources stay on this disk), and "folder" copies a folder whose three
// names in the target are files, not links (FAT holds no links; "nolinks" is the copy with the
// links, which FAT refuses whole). Without --fat the actions install and tools run too.
//
// For each action a child process (this program with --child) writes into a folder over and over:
//   file     the explorer's copy of a 32 MiB file, two contents in turn, over an existing file;
//   folder   the explorer's copy of a folder of 100 files and three links whose names are files
//            in the target folder (which is put back before every run);
//   newfolder  the same copy into a folder that is not there yet: it is there whole or not at all;
//   nolinks  the same on a file system that cannot hold links (symlink fails with EPERM, through
//            tests/tools' fsfault; left out when the tests are not built);
//   save     a settings save (the program's one way of replacing a kept file);
//   install  the Checker's download of an 8 MiB file from a loopback server;
//   tools    a run that starts an outside tool (true) and waits for its end, over and over: the
//            folder of the tools' logs it makes in the temporary folder is the temporary here.
// The parent kills it with SIGKILL a random 0-200 ms (or --window MS: on FAT through fusefat a
// folder copy takes seconds) after it starts writing, then counts: kept
// files lost or mixed (a name whose old file is gone and whose new content is not whole in its
// place; an old file waiting aside for the next write, its name free, is counted apart), the
// program's temporaries left, and the temporaries still there after the next write of
// the same kind into that folder (run to its end by a new child, as the next start of the program
// would), and the old files that write kept beside their names as "<name> (old copy)" (none
// should be: no one else takes a name meanwhile).
#include "DL.h"
#include "FatImage.h"
#include "FileReplace.h"
#include "FileTransfer.h"
#include "KillChild.h"
#include "ToolProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kFolderFiles = 100;
const char *const kLinks[][2] = {{"up", ".."}, {"abs", "/opt/psp/abs"}, {"same", "f0.bin"}};

QByteArray pattern(qint64 size, char seed)
{
    QByteArray b(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        b[i] = char(seed + i % 251);
    return b;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

QByteArray linkText(const QString &path)
{
    QByteArray text(4096, '\0');
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), text.data(), std::size_t(text.size()));
    return n < 0 ? QByteArray() : text.left(n);
}

// Where the actions write: the FAT mount with --fat (the child is told by the environment).
QString destination(const QString &work)
{
    const QString fat = qEnvironmentVariable("KILLTEST_DST");
    return fat.isEmpty() ? work + QStringLiteral("/dst") : fat;
}

bool onFat()
{
    return qEnvironmentVariableIsSet("KILLTEST_DST");
}

// The folder a folder copy copies: on FAT, the one whose three names are files.
QString gameSource(const QString &work, const QString &action)
{
    return work + (onFat() && action == QLatin1String("folder") ? QStringLiteral("/src/GAMEF") : QStringLiteral("/src/GAME"));
}

// --- the child ---

void ready()
{
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
}

// One write of the action (`turn` picks which of two contents); false when it failed.
bool writeOnce(const QString &action, const QString &work, const QString &url, int turn)
{
    const QString dst = destination(work);
    if (action == QLatin1String("file")) {
        const QString src = work + (turn % 2 ? QStringLiteral("/src/b.iso") : QStringLiteral("/src/a.iso"));
        return FileTransfer::copyFile(src, dst + QStringLiteral("/game.iso"), {}).ok();
    }
    if (action == QLatin1String("newfolder")) // a folder of a new name each time
        return FileTransfer::copyFolder(gameSource(work, action), dst + QStringLiteral("/GAME-%1").arg(turn), {}).ok();
    if (action == QLatin1String("folder") || action == QLatin1String("nolinks"))
        return FileTransfer::copyFolder(gameSource(work, action), dst + QStringLiteral("/GAME"), {}).ok();
    if (action == QLatin1String("save"))
        return FileReplace::write(dst + QStringLiteral("/Opt.ini"), turn % 2 ? "[S]\r\nk=B\r\n" : "[S]\r\nk=A\r\n");
    if (action == QLatin1String("tools")) {
        ToolProcess registry; // a run's: its folder of logs lives as long as it does
        const quint64 id = registry.start(QStringLiteral("/bin/true"), {}, ToolProcess::Window::Hidden);
        QElapsedTimer waited;
        waited.start();
        while (id && registry.isRunning(id) && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return id != 0;
    }
    // install
    const QString dat = dst + QStringLiteral("/msinet.ocx.dat");
    QFile::remove(dat);
    Checker::DL dl;
    bool done = false;
    QObject::connect(&dl, &Checker::DL::Completed, &dl, [&] { done = true; });
    dl.Download(url, dat);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return dl.lastFailure().isEmpty();
}

int child(const QString &action, const QString &work, const QString &url, bool once)
{
    if (once)
        return writeOnce(action, work, url, 0) || action == QLatin1String("nolinks") ? 0 : 1;
    ready();
    for (int turn = 1;; ++turn)
        writeOnce(action, work, url, turn);
}

// --- the parent ---

struct Figures
{
    int runs = 0;
    int lost = 0;           // kept files gone or not whole
    int tempsLeft = 0;      // right after a kill
    int tempsAfterNext = 0; // still there after the next write into the folder
    int aside = 0;          // old files waiting aside after a kill (their names free)
    int oldCopies = 0;      // old files kept beside their names after the next write
};

// The program's temporaries below `folder`: files and links (a link's temporary may point at a
// folder, or nowhere).
QStringList temporaries(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (FileReplace::isTemporaryName(QFile::encodeName(it.fileName())))
            found << it.filePath();
    }
    return found;
}

// The files kept beside their names below `folder` ("<name> (old copy)").
int oldCopies(const QString &folder)
{
    int found = 0;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        found += it.next().contains(QLatin1String(" (old copy")) ? 1 : 0;
    return found;
}

// Puts back what the target folder holds before a run.
void prepare(const QString &action, const QString &work)
{
    const QString dst = destination(work);
    QDir(dst).removeRecursively();
    QDir().mkpath(dst);
    if (action == QLatin1String("file"))
        writeFile(dst + QStringLiteral("/game.iso"), "the old game");
    else if (action == QLatin1String("folder") || action == QLatin1String("nolinks"))
        for (const auto &link : kLinks)
            writeFile(dst + QStringLiteral("/GAME/") + QLatin1String(link[0]), QByteArray("old ") + link[0]);
    else if (action == QLatin1String("save"))
        writeFile(dst + QStringLiteral("/Opt.ini"), "[S]\r\nk=A\r\n");
    QDir(work + QStringLiteral("/tmp")).removeRecursively();
    QDir().mkpath(work + QStringLiteral("/tmp"));
}

// The temporaries an action leaves: the program's temporaries in the target folder, or the
// folders of the tools' logs in the temporary folder.
int temporariesLeft(const QString &action, const QString &work)
{
    if (action == QLatin1String("tools"))
        return int(QDir(work + QStringLiteral("/tmp"))
                       .entryList({QStringLiteral("quorvane-tools-*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)
                       .size());
    return int(temporaries(destination(work)).size());
}

// Whether the old file of `name` (its name free) waits in a folder a killed copy kept it aside in,
// whole, for the next write to give it back its name; counted in g_aside.
int g_aside = 0;
bool waitsAside(const QString &folder, const QString &name)
{
    if (QFileInfo::exists(folder + QLatin1Char('/') + name))
        return false;
    for (const QString &aside : QDir(folder).entryList({QLatin1Char('.') + name + QStringLiteral(".qvold-*")},
                                                       QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (readFile(folder + QLatin1Char('/') + aside + QLatin1Char('/') + name) == "old " + name.toUtf8()) {
            ++g_aside;
            return true;
        }
    }
    return false;
}

// Kept files lost or not whole after a run of `action` ended wherever it ended.
int lostFiles(const QString &action, const QString &work)
{
    const QString dst = destination(work);
    int lost = 0;
    if (action == QLatin1String("file")) {
        const QByteArray now = readFile(dst + QStringLiteral("/game.iso"));
        if (now != "the old game" && now != readFile(work + QStringLiteral("/src/a.iso"))
            && now != readFile(work + QStringLiteral("/src/b.iso")))
            ++lost;
    } else if (action == QLatin1String("folder") || action == QLatin1String("nolinks")) {
        for (const auto &link : kLinks) {
            const QString path = dst + QStringLiteral("/GAME/") + QLatin1String(link[0]);
            const bool old = !QFileInfo(path).isSymLink() && readFile(path) == QByteArray("old ") + link[0];
            const bool renewed = onFat() && action == QLatin1String("folder")
                ? readFile(path) == QByteArray("new ") + link[0]
                : linkText(path) == link[1];
            if (!old && !renewed && !waitsAside(dst + QStringLiteral("/GAME"), QLatin1String(link[0])))
                ++lost;
        }
        for (int i = 0; i < kFolderFiles; ++i) {
            const QString name = QStringLiteral("/GAME/f%1.bin").arg(i);
            if (QFileInfo::exists(dst + name) && readFile(dst + name) != readFile(work + QStringLiteral("/src") + name))
                ++lost;
        }
    } else if (action == QLatin1String("newfolder")) {
        // Whole or not there: every file and link of the source in each folder that has its name.
        for (const QString &folder : QDir(dst).entryList({QStringLiteral("GAME-*")}, QDir::Dirs)) {
            for (int i = 0; i < kFolderFiles; ++i) {
                const QString name = QStringLiteral("/f%1.bin").arg(i);
                if (readFile(dst + QLatin1Char('/') + folder + name) != readFile(work + QStringLiteral("/src/GAME") + name))
                    ++lost;
            }
            for (const auto &link : kLinks)
                if (!onFat() && linkText(dst + QLatin1Char('/') + folder + QLatin1Char('/') + QLatin1String(link[0])) != link[1])
                    ++lost;
        }
    } else if (action == QLatin1String("save")) {
        const QByteArray now = readFile(dst + QStringLiteral("/Opt.ini"));
        if (now != "[S]\r\nk=A\r\n" && now != "[S]\r\nk=B\r\n")
            ++lost;
    } else if (action == QLatin1String("install")) {
        const QString dat = dst + QStringLiteral("/msinet.ocx.dat");
        if (QFileInfo::exists(dat) && readFile(dat) != readFile(work + QStringLiteral("/srv/msinet.ocx")))
            ++lost;
    }
    return lost;
}

QStringList childEnvironment(const QString &action, const QString &work, const QString &shim)
{
    QStringList env = QProcess::systemEnvironment();
    if (onFat())
        env << QStringLiteral("KILLTEST_DST=") + destination(work);
    if (action == QLatin1String("nolinks")) {
        env << QStringLiteral("LD_PRELOAD=") + shim << QStringLiteral("QV_FAULT_SYMLINK=EPERM");
    }
    env << QStringLiteral("TMPDIR=") + work + QStringLiteral("/tmp");
    return env;
}

Figures kill(const QString &self, const QString &action, int kills, const QString &work, const QString &url,
             const QString &shim, int window)
{
    Figures f;
    const QByteArray selfPath = QFile::encodeName(self);
    const QByteArray actionBytes = action.toLatin1();
    const QByteArray workBytes = QFile::encodeName(work);
    const QByteArray urlBytes = url.toLatin1();
    QList<QByteArray> env;
    for (const QString &e : childEnvironment(action, work, shim))
        env << e.toLocal8Bit();
    for (int i = 0; i < kills; ++i) {
        prepare(action, work);
        if (!killWhileWriting({selfPath, "--child", actionBytes, workBytes, urlBytes}, env, window))
            return f;
        ++f.runs;
        g_aside = 0;
        f.lost += lostFiles(action, work);
        f.aside += g_aside;
        f.tempsLeft += temporariesLeft(action, work);
        // The next write of the same kind into the folder, run to its end.
        QProcess next;
        next.setEnvironment(childEnvironment(action, work, shim));
        next.start(self, {QStringLiteral("--child"), action, work, url, QStringLiteral("--once")});
        next.waitForFinished(-1);
        f.lost += lostFiles(action, work);
        f.tempsAfterNext += temporariesLeft(action, work);
        f.oldCopies += oldCopies(destination(work));
    }
    return f;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc >= 5 && qstrcmp(argv[1], "--child") == 0)
        return child(QString::fromLatin1(argv[2]), QFile::decodeName(argv[3]), QString::fromLatin1(argv[4]),
                     argc >= 6 && qstrcmp(argv[5], "--once") == 0);
    int kills = 200;
    const bool fat = argc > 1 && qstrcmp(argv[1], "--fat") == 0;
    if (fat) {
        --argc;
        ++argv;
    }
    int window = 200;
    if (argc > 2 && qstrcmp(argv[1], "--window") == 0) {
        window = std::max(1, QByteArray(argv[2]).toInt());
        argc -= 2;
        argv += 2;
    }
    QStringList actions = killArguments(argc, argv, &kills);
#ifdef QUORVANE_FSFAULT_PRELOAD
    // By its bare name, which the children (copies of this program) find in their run path.
    const QString shim = QStringLiteral(QUORVANE_FSFAULT_PRELOAD);
#else
    const QString shim;
#endif
    if (actions.isEmpty()) {
        actions = {QStringLiteral("file"), QStringLiteral("folder"), QStringLiteral("newfolder"), QStringLiteral("save")};
        if (!fat)
            actions << QStringLiteral("install") << QStringLiteral("tools");
        if (!shim.isEmpty() || fat)
            actions.insert(3, QStringLiteral("nolinks"));
    }

    // The sources, on the disk the program runs from.
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/killtest-transfer-XXXXXX"));
    const QString work = dir.path();
    writeFile(work + QStringLiteral("/src/a.iso"), pattern(32 << 20, 'a'));
    writeFile(work + QStringLiteral("/src/b.iso"), pattern(32 << 20, 'b'));
    for (int i = 0; i < kFolderFiles; ++i)
        writeFile(work + QStringLiteral("/src/GAME/f%1.bin").arg(i), pattern(16 * 1024, char(i)));
    for (const auto &link : kLinks)
        QFile::link(QLatin1String(link[1]), work + QStringLiteral("/src/GAME/") + QLatin1String(link[0]));
    for (int i = 0; i < kFolderFiles; ++i)
        writeFile(work + QStringLiteral("/src/GAMEF/f%1.bin").arg(i), pattern(16 * 1024, char(i)));
    for (const auto &link : kLinks)
        writeFile(work + QStringLiteral("/src/GAMEF/") + QLatin1String(link[0]), QByteArray("new ") + link[0]);
    writeFile(work + QStringLiteral("/srv/msinet.ocx"), pattern(8 << 20, 'm'));

    // With --fat, the target folder is on a FAT image of 1 GiB of its own.
    std::unique_ptr<FatImage> image;
    if (fat) {
        image = std::make_unique<FatImage>(work, 1024 * 1024);
        if (!image->ok()) {
            std::fprintf(stderr, "no FAT file system: %s\n", qPrintable(image->why()));
            return 1;
        }
        qputenv("KILLTEST_DST", QFile::encodeName(image->file(QStringLiteral("dst"))));
    }

    // The Checker's server: python's, on a port of its choosing.
    QProcess server;
    QString url;
    if (actions.contains(QStringLiteral("install"))) {
        // Its log of every request goes nowhere: unread, it would fill the pipe and stop the server.
        server.setStandardErrorFile(QProcess::nullDevice());
        server.start(QStringLiteral("python3"), {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"),
                                                 QStringLiteral("0"), QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                                                 QStringLiteral("--directory"), work + QStringLiteral("/srv")});
        QByteArray said;
        while (!said.contains(" port ") && server.waitForReadyRead(10000))
            said += server.readAllStandardOutput();
        const qsizetype at = said.indexOf(" port ");
        const int port = at < 0 ? 0 : said.mid(at + 6).split(' ').value(0).toInt();
        if (port == 0) {
            std::fprintf(stderr, "the loopback server did not start: install left out\n");
            actions.removeAll(QStringLiteral("install"));
        }
        url = QStringLiteral("http://127.0.0.1:%1/msinet.ocx").arg(port);
    }

    const QString self = QCoreApplication::applicationFilePath();
    std::printf("%-9s %6s %6s %12s %24s %14s %11s\n", "action", "kills", "lost", "temps left", "temps after next write",
                "waited aside", "old copies");
    for (const QString &action : actions) {
        const Figures f = kill(self, action, kills, work, url, shim, window);
        std::printf("%-9s %6d %6d %12d %24d %14d %11d\n", qPrintable(action), f.runs, f.lost, f.tempsLeft, f.tempsAfterNext,
                    f.aside, f.oldCopies);
        std::fflush(stdout);
    }
    server.kill();
    server.waitForFinished();
    if (image) {
        const QString report = image->unmountAndCheck();
        std::printf("fsck.vfat: %s\n", report.isEmpty() ? "clean" : qPrintable(report.left(2000)));
    }
    return 0;
}
