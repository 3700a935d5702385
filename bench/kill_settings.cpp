// Kills the program's settings writes at random moments and looks at what is left.
//
//   killtest_settings [KILLS] [save|favorites|execute...]     default: 1000 kills of each
//
// For each action a child process (this program with --child) writes Opt.ini over and over,
// switching between two states A and B:
//   save       the settings window's Save (every key of the window, the real window offscreen);
//   favorites  the favourites editor's save of the USB/NET list (two lists of different length);
//   execute    what Execute remembers: [Settings] "Dir" and "Path" and [INI] "Path" of two folders.
// The parent starts it, waits a random 0-60 ms once it is writing, kills it with SIGKILL and
// then checks Opt.ini: it must be the whole of A or the whole of B ("mixed" otherwise), and no
// temporary may be left beside it. The next run starts from A again.
#include "AppPaths.h"
#include "Favorites.h"
#include "FileReplace.h"
#include "Forms.h"
#include "HostServers.h"
#include "KillChild.h"
#include "SettingsStore.h"
#include "SharedForms.h"
#include "frmOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// One write of state `b` (false: A) for the action.
void writeState(const QString &action, bool b)
{
    if (action == QLatin1String("save")) {
        auto *options = Forms::get<frmOptions>(QStringLiteral("frmOptions"));
        options->Check4->setChecked(b);
        options->txtID->setText(b ? QStringLiteral("B-product") : QStringLiteral("A"));
        options->Save();
    } else if (action == QLatin1String("favorites")) {
        QList<FavoriteFolder> rows{{QStringLiteral("Games"), QStringLiteral("/srv/games")}};
        if (b)
            rows << FavoriteFolder{QStringLiteral("Demos"), QStringLiteral("/srv/demos")}
                 << FavoriteFolder{QStringLiteral("Homebrew"), QStringLiteral("/srv/homebrew")};
        Favorites::save(Favorites::usbNet().captions, Favorites::usbNet().links, rows);
    } else {
        const QString folder = b ? QStringLiteral("/media/PSP/ISO/Racing") : QStringLiteral("/media/PSP/ISO");
        const HostServers::ServedFolder served = HostServers::serve(QStringLiteral("/media/PSP"), folder, false, QStringLiteral("iso"));
        SettingsTransaction t;
        WriteOpt(QStringLiteral("Settings"), QStringLiteral("Dir"), served.drive);
        WriteOpt(QStringLiteral("Settings"), QStringLiteral("Path"), served.savedPath);
        WriteOpt(QStringLiteral("INI"), QStringLiteral("Path"), served.target);
        t.commit();
    }
}

int child(const QString &action, bool reference)
{
    registerSharedForms();
    if (reference) {
        writeState(action, false);
        QFile::copy(AppPaths::optIni(), AppPaths::optIni() + QStringLiteral(".A"));
        writeState(action, true);
        QFile::copy(AppPaths::optIni(), AppPaths::optIni() + QStringLiteral(".B"));
        return 0;
    }
    if (action == QLatin1String("save"))
        Forms::get("frmOptions");
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    for (bool b = true;; b = !b)
        writeState(action, b);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

struct Figures
{
    int mixed = 0;
    int tempsLeft = 0;       // right after a kill
    int tempsAfterNext = 0;  // still there after the next run's first save
    int runs = 0;
};

Figures kill(const QString &self, const QString &action, int kills)
{
    Figures f;
    QTemporaryDir home;
    const QString opt = QDir(home.path()).filePath(QStringLiteral("Opt.ini"));
    qputenv("QUORVANE_HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral("xdg")).toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
    {
        QProcess::execute(self, {QStringLiteral("--child"), action, QStringLiteral("--reference")});
    }
    const QByteArray a = readFile(opt + QStringLiteral(".A"));
    const QByteArray b = readFile(opt + QStringLiteral(".B"));
    if (a == b || a.startsWith("<missing>")) {
        std::fprintf(stderr, "%s: the two states could not be made\n", qPrintable(action));
        return f;
    }
    const QByteArray selfPath = QFile::encodeName(self);
    const QByteArray actionBytes = action.toLatin1();
    for (int i = 0; i < kills; ++i) {
        QFile::remove(opt);
        QFile::copy(opt + QStringLiteral(".A"), opt);
        if (!killWhileWriting({selfPath, "--child", actionBytes}, {}, 60))
            return f;
        ++f.runs;
        const QByteArray now = readFile(opt);
        if (now != a && now != b)
            ++f.mixed;
        f.tempsLeft += int(QDir(home.path()).entryList({QStringLiteral(".Opt.ini.*")}, QDir::Files | QDir::Hidden).size());
        // The next replacement takes away what a killed one left.
        const QStringList stale = FileReplace::staleTemporaries(home.path());
        if (!stale.isEmpty()) {
            QFile::copy(opt, opt + QStringLiteral(".keep"));
            FileReplace::write(opt, readFile(opt + QStringLiteral(".keep")));
            QFile::remove(opt + QStringLiteral(".keep"));
            f.tempsAfterNext += int(QDir(home.path()).entryList({QStringLiteral(".Opt.ini.*")}, QDir::Files | QDir::Hidden).size());
        }
    }
    return f;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc >= 3 && qstrcmp(argv[1], "--child") == 0) {
        QApplication app(argc, argv);
        return child(QString::fromLatin1(argv[2]), argc >= 4);
    }
    QCoreApplication app(argc, argv);
    int kills = 1000;
    QStringList actions = killArguments(argc, argv, &kills);
    if (actions.isEmpty())
        actions = {QStringLiteral("save"), QStringLiteral("favorites"), QStringLiteral("execute")};
    const QString self = QCoreApplication::applicationFilePath();
    std::printf("%-10s %6s %8s %14s %20s\n", "action", "kills", "mixed", "temps left", "temps after next save");
    for (const QString &action : actions) {
        const Figures f = kill(self, action, kills);
        std::printf("%-10s %6d %8d %14d %20d\n", qPrintable(action), f.runs, f.mixed, f.tempsLeft, f.tempsAfterNext);
        std::fflush(stdout);
    }
    return 0;
}
