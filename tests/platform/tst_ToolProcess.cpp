/*
 * Exercises ToolProcess, which starts external tools, tracks each run by a numeric id and reports
 * how it ended, and ToolConsole, which shows a run's output read from a log file. Before each test
 * the fixture builds a fresh registry with a 300 ms grace period and installs recorder tools under
 * the temporary home. It appends the pid of each run it starts to pids. The recorder tools write
 * each run's name, pid, arguments, folder and whether it was terminated to a shared log. Tests
 * poll that log with TestTool::waitFor because starts, output and ends all happen asynchronously.
 * Environment variables set before a start, such as QUORVANE_TOOL_EXIT, shape how the next
 * recorder run behaves.
 */
#include "ProcessTable.h"
#include "ToolConsole.h"
#include "ToolProcess.h"
#include "ToolTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class ToolProcessTest : public ToolTestBase
{
protected:
    void SetUp() override
    {
        ToolTestBase::SetUp();
        registry = std::make_unique<ToolProcess>();
        // A short grace period keeps the kill-after-TERM test quick; that test measures against
        // gracePeriod() rather than a fixed number.
        registry->setGracePeriod(300);
    }

    QString tool(const QString &name, const QString &folder = QStringLiteral("tools"))
    {
        // Installs a recorder copy called name in the given folder of the home and returns its
        // path. The same name in another folder is a second, distinct executable.
        return TestTool::install(home.file(folder), name);
    }
    // Starts with no display text and no working folder of its own. A failed start fails the test
    // with the error's description but still returns 0, and run(0) then yields nothing.
    quint64 start(const QString &program, const QStringList &args = {},
                  ToolProcess::Window window = ToolProcess::Window::Hidden)
    {
        AppError error;
        const quint64 id = registry->start(program, args, window, QString(), &error);
        EXPECT_NE(id, 0u) << qPrintable(error.description);
        // Only a run the registry knows has a pid to keep.
        if (const auto r = registry->run(id))
            pids.append(r->pid);
        return id;
    }
    bool waitEnded(quint64 id, int ms = 20000)
    {
        // isRunning is false once the end is reported and also for ids the registry never issued;
        // returns false if ms passes first.
        return TestTool::waitFor([&] { return !registry->isRunning(id); }, ms);
    }
    // Consoles are top-level widgets. Hidden ones, such as a Hidden run's, are left out, so the
    // list holds only what the user would see.
    static QList<ToolConsole *> visibleConsoles()
    {
        QList<ToolConsole *> out;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *c = qobject_cast<ToolConsole *>(w); c && c->isVisible())
                out.append(c);
        return out;
    }

    // Held by pointer so a test can destroy the registry part way through and check what outlives
    // it.
    std::unique_ptr<ToolProcess> registry;
};

} // namespace

TEST_F(ToolProcessTest, StartsWithTheExactArgumentsInItsOwnSessionWithoutAShell)
{
    // A negative stay keeps the recorder running until a signal ends it, so this tool is still
    // alive when the test ends.
    env.set("QUORVANE_TOOL_STAY_MS", "-1");
    const QString program = tool(QStringLiteral("usbhostfs_pc"));
    const QString marker = home.file(QStringLiteral("shell-ran"));
    // Each stays one argument, exactly: blanks and quotes inside, shell syntax, an empty one.
    const QStringList args{QStringLiteral("-b"), QStringLiteral("10000"),
                           QStringLiteral("\"/cygdrive/e/PSP Games/\""), QStringLiteral("it's a \"name\""),
                           QStringLiteral("$(touch %1)").arg(marker), QStringLiteral("; touch %1 &").arg(marker),
                           QStringLiteral("*"), QString(), QStringLiteral("  padded  "), QStringLiteral("ü€")};
    // The display text does not match args: run.commandLine must equal it while run.arguments
    // still equals args.
    const QString text = program + QStringLiteral(" -b 10000 \"/cygdrive/e/PSP Games/\"");

    QSignalSpy started(registry.get(), &ToolProcess::started);
    AppError error;
    const quint64 id = registry->start(program, args, ToolProcess::Window::Hidden, text, &error);
    ASSERT_NE(id, 0u);
    const ToolProcess::Run run = *registry->run(id);
    pids.append(run.pid);
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(run.program, program);
    EXPECT_EQ(run.arguments, args);
    EXPECT_EQ(run.commandLine, text);
    EXPECT_TRUE(run.running);
    EXPECT_TRUE(registry->isRunning(id));
    EXPECT_EQ(registry->runningPids(program), QList<qint64>{run.pid});

    // The recorder logs after it has started, so wait for its single record before comparing it.
    ASSERT_TRUE(TestTool::waitFor([&] { return TestTool::readLog(log).size() == 1; }));
    const TestTool::Run rec = TestTool::readLog(log).front();
    EXPECT_EQ(rec.name, QStringLiteral("usbhostfs_pc"));
    EXPECT_EQ(rec.pid, run.pid);
    EXPECT_EQ(rec.args, args);
    EXPECT_EQ(rec.cwd, QDir::currentPath()); // no working folder of its own
    // Had any argument gone through a shell, the $(touch …) or ; touch argument would have created
    // the marker.
    EXPECT_FALSE(QFile::exists(marker));
    // Leader of its own process group and session: closing it reaches its helpers, and nothing
    // of ours (terminal signals included) reaches it.
    EXPECT_EQ(groupAndSession(run.pid), std::make_pair(run.pid, run.pid));
    // A Hidden run opens no visible console.
    EXPECT_TRUE(visibleConsoles().isEmpty());
}

TEST_F(ToolProcessTest, StartFailuresAreReportedAtOnce)
{
    // This file exists but is not executable, so starting it gives PermissionDenied; used as a
    // folder in a path it gives FileNotFound.
    const QString plain = home.write(QStringLiteral("tools/notes.txt"), "not a program");
    QDir().mkpath(home.file(QStringLiteral("tools/folder")));
    // Each program must fail at once with the listed error number, a description, and no run
    // recorded under its name. Normal is passed to show that a failed start opens no console
    // either.
    const struct
    {
        QString program;
        long number;
    } cases[] = {
        {QString(), AppError::FileNotFound},
        {home.file(QStringLiteral("tools/ciso.exe")), AppError::FileNotFound},
        {plain + QStringLiteral("/ciso"), AppError::FileNotFound},
        {plain, AppError::PermissionDenied},
        {home.file(QStringLiteral("tools/folder")), AppError::PermissionDenied},
    };
    QSignalSpy started(registry.get(), &ToolProcess::started);
    for (const auto &c : cases) {
        AppError error;
        EXPECT_EQ(registry->start(c.program, {QStringLiteral("x")}, ToolProcess::Window::Normal, QString(), &error), 0u)
            << qPrintable(c.program);
        EXPECT_EQ(error.number, c.number) << qPrintable(c.program);
        EXPECT_FALSE(error.description.isEmpty());
        EXPECT_TRUE(registry->runs(c.program).isEmpty());
    }
    // No start signal for any failure; the caller learns of it only through the return value and
    // error.
    EXPECT_EQ(started.count(), 0);
    EXPECT_TRUE(visibleConsoles().isEmpty());
}

TEST_F(ToolProcessTest, NormalOpensTheConsoleAndHiddenKeepsTheOutputForLater)
{
    env.set("QUORVANE_TOOL_STAY_MS", "-1");
    // ECHO goes to standard output and ECHO_ERR to standard error; the console must show both, in
    // that order.
    env.set("QUORVANE_TOOL_ECHO", "Waiting for PSP to connect");
    env.set("QUORVANE_TOOL_ECHO_ERR", "warning: no device");
    const QString shown = tool(QStringLiteral("nethostfs"));
    const QString hidden = tool(QStringLiteral("ciso.exe"));

    // A Normal run's console opens at once, titled with the program path, and is found both by
    // path and by run id.
    const quint64 a = start(shown, {}, ToolProcess::Window::Normal);
    ASSERT_EQ(visibleConsoles().size(), 1);
    ToolConsole *ca = visibleConsoles().front();
    EXPECT_EQ(ca->windowTitle(), shown);
    EXPECT_EQ(registry->consoleOf(shown), ca);
    EXPECT_EQ(registry->console(a), ca);
    EXPECT_TRUE(TestTool::waitFor([&] {
        return ca->text() == QStringLiteral("Waiting for PSP to connect\nwarning: no device\n");
    }));

    // The Hidden run's console exists from the start and gathers output while unseen, so showing
    // it later reveals what was already written.
    const quint64 b = start(hidden);
    ASSERT_TRUE(TestTool::waitFor([&] { return TestTool::readLog(log).size() == 2; }));
    EXPECT_EQ(visibleConsoles().size(), 1);
    ToolConsole *cb = registry->consoleOf(hidden);
    ASSERT_NE(cb, nullptr);
    EXPECT_EQ(cb, registry->console(b));
    EXPECT_FALSE(cb->isVisible());
    EXPECT_EQ(cb->windowTitle(), hidden);
    cb->show(); // the compressor window's Show
    EXPECT_TRUE(TestTool::waitFor([&] { return cb->text().contains(QStringLiteral("warning: no device")); }));
    // Lookup by program uses the full path: the same file name in another folder matches nothing.
    EXPECT_EQ(registry->consoleOf(QStringLiteral("/elsewhere/ciso.exe")), nullptr);
}

TEST_F(ToolProcessTest, TheEndIsSignalledWithHowItEnded)
{
    const QString program = tool(QStringLiteral("cisoplus"));
    QSignalSpy finished(registry.get(), &ToolProcess::finished);

    // A clean end closes the console, as a console window closes with its program.
    env.set("QUORVANE_TOOL_EXIT", "0");
    // Exit code 0 and no signal; the console closes by itself a little later, hence the wait.
    const quint64 ok = start(program, {}, ToolProcess::Window::Normal);
    ASSERT_TRUE(waitEnded(ok));
    EXPECT_EQ(registry->run(ok)->exitCode, 0);
    EXPECT_EQ(registry->run(ok)->exitSignal, 0);
    EXPECT_TRUE(TestTool::waitFor([&] { return visibleConsoles().isEmpty(); }));

    // A failure leaves the console open with the output and how it ended.
    env.set("QUORVANE_TOOL_EXIT", "3");
    env.set("QUORVANE_TOOL_ECHO", "cannot open source");
    // A nonzero exit keeps the console visible, marks it ended and adds the ending line after the
    // output.
    const quint64 bad = start(program, {}, ToolProcess::Window::Normal);
    ASSERT_TRUE(waitEnded(bad));
    EXPECT_EQ(registry->run(bad)->exitCode, 3);
    ASSERT_EQ(visibleConsoles().size(), 1);
    ToolConsole *c = visibleConsoles().front();
    EXPECT_TRUE(c->hasEnded());
    EXPECT_EQ(c->text(), QStringLiteral("cannot open source\nEnded with exit code 3\n"));
    EXPECT_EQ(registry->consoleOf(program), c);

    // Closed by us: it ends, its console goes.
    env.set("QUORVANE_TOOL_STAY_MS", "-1");
    const quint64 closed = start(program, {}, ToolProcess::Window::Normal);
    // Waiting for the third record means the recorder is up and can log the SIGTERM before it is
    // closed.
    ASSERT_TRUE(TestTool::waitFor([&] { return TestTool::readLog(log).size() == 3; }));
    // closeRun succeeds while the run lives, marks it closing and sends SIGTERM; once the run has
    // ended the same call returns false.
    EXPECT_TRUE(registry->closeRun(closed));
    ASSERT_TRUE(waitEnded(closed));
    EXPECT_TRUE(registry->run(closed)->closing);
    EXPECT_EQ(registry->run(closed)->exitCode, 143); // the recorder ends on SIGTERM with 143
    EXPECT_TRUE(runsNamed(log, QStringLiteral("cisoplus")).back().terminated);
    EXPECT_FALSE(registry->closeRun(closed));

    // Three ends in start order. Only the failed run's console is left, since the clean run's and
    // the closed run's consoles went.
    ASSERT_EQ(finished.count(), 3);
    EXPECT_EQ(finished.at(0).at(0).toULongLong(), ok);
    EXPECT_EQ(finished.at(2).at(0).toULongLong(), closed);
    EXPECT_EQ(visibleConsoles(), QList<ToolConsole *>{c});
    // Unknown ids count as ended.
    EXPECT_FALSE(registry->isRunning(9999));
    EXPECT_FALSE(registry->run(9999).has_value());
}

TEST_F(ToolProcessTest, CloseEndsTheToolsGroupAndNothingElse)
{
    env.set("QUORVANE_TOOL_STAY_MS", "-1");
    // A tool that runs a helper of its own: both are in the tool's group.
    const QString helper = tool(QStringLiteral("helper"));
    // A shell-script tool that starts the helper in the background and waits, so the helper shares
    // the tool's group without being a run of the registry.
    const QString program = home.write(QStringLiteral("tools/nethostfs"),
                                       QStringLiteral("#!/bin/sh\n\"%1\" &\nwait\n").arg(helper).toUtf8());
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    // Same name, another folder, not started by us.
    const QString other = tool(QStringLiteral("nethostfs"), QStringLiteral("other"));
    // A different file with the same name, started outside the registry, must survive
    // closeProgram, which goes by the full path.
    QProcess unrelated;
    unrelated.start(other, {});
    ASSERT_TRUE(unrelated.waitForStarted());

    const quint64 id = start(program);
    ASSERT_TRUE(TestTool::waitFor([&] { return runsNamed(log, QStringLiteral("helper")).size() == 1; }));
    ASSERT_TRUE(TestTool::waitFor([&] { return runsNamed(log, QStringLiteral("nethostfs")).size() == 1; }));
    const qint64 helperPid = runsNamed(log, QStringLiteral("helper")).front().pid;
    pids.append(helperPid);

    // An empty path and a path with a trailing blank match nothing; only the exact path closes the
    // one run.
    EXPECT_EQ(registry->closeProgram(QString()), 0);
    EXPECT_EQ(registry->closeProgram(program + QStringLiteral(" ")), 0);
    EXPECT_EQ(registry->closeProgram(program), 1);
    ASSERT_TRUE(waitEnded(id));
    // Closing signals the tool's whole group, so the helper is terminated too and goes away.
    EXPECT_TRUE(TestTool::waitFor([&] { return runsNamed(log, QStringLiteral("helper")).front().terminated; }));
    EXPECT_TRUE(TestTool::waitFor([&] { return !processAlive(helperPid); }));

    EXPECT_EQ(unrelated.state(), QProcess::Running);
    EXPECT_FALSE(runsNamed(log, QStringLiteral("nethostfs")).front().terminated);
    unrelated.terminate();
    unrelated.waitForFinished();
}

TEST_F(ToolProcessTest, AToolThatIgnoresTermIsKilledAfterTheGracePeriod)
{
    env.set("QUORVANE_TOOL_STAY_MS", "-1");
    // The recorder ignores SIGTERM, so only the kill after the grace period can end it.
    env.set("QUORVANE_TOOL_IGNORE_TERM", "1");
    const QString program = tool(QStringLiteral("ciso"));
    const quint64 id = start(program);
    // One more from the same file, not started by us (a session before this one).
    QProcess earlier;
    // A process of the same file started outside the registry: closeProgram counts it too, and its
    // end by SIGKILL shows as a crash.
    earlier.start(program, {});
    ASSERT_TRUE(earlier.waitForStarted());
    ASSERT_TRUE(TestTool::waitFor([&] { return TestTool::readLog(log).size() == 2; }));

    QElapsedTimer clock;
    clock.start();
    // Returns how many processes it signalled, two here, without blocking; the kill comes later,
    // not inside the call.
    EXPECT_EQ(registry->closeProgram(program), 2);
    EXPECT_TRUE(registry->closeRun(id)); // a second close does not start the wait again
    EXPECT_LT(clock.elapsed(), 100);     // nothing waits
    EXPECT_TRUE(registry->isRunning(id));
    ASSERT_TRUE(waitEnded(id));
    // At least the grace period passed before the kill, less 20 ms of slack.
    EXPECT_GE(clock.elapsed(), registry->gracePeriod() - 20);
    // Ended by SIGKILL, so the exit signal tells how it ended, not an exit code.
    EXPECT_EQ(registry->run(id)->exitSignal, SIGKILL);
    EXPECT_FALSE(processAlive(registry->run(id)->pid));
    ASSERT_TRUE(TestTool::waitFor([&] { return earlier.state() == QProcess::NotRunning; }));
    EXPECT_EQ(earlier.exitStatus(), QProcess::CrashExit);
}

TEST_F(ToolProcessTest, ClosingTheConsoleClosesTheTool)
{
    env.set("QUORVANE_TOOL_STAY_MS", "-1");
    const QString program = tool(QStringLiteral("usbhostfs"));
    const quint64 id = start(program, {}, ToolProcess::Window::Normal);
    ASSERT_TRUE(TestTool::waitFor([&] { return TestTool::readLog(log).size() == 1; }));
    ASSERT_EQ(visibleConsoles().size(), 1);
    // Closing a live run's console ends the run as closeRun would: the tool gets SIGTERM and the
    // console goes.
    visibleConsoles().front()->close();
    ASSERT_TRUE(waitEnded(id));
    EXPECT_TRUE(TestTool::readLog(log).front().terminated);
    EXPECT_TRUE(visibleConsoles().isEmpty());
}

TEST_F(ToolProcessTest, ToolsOutliveTheRegistry)
{
    env.set("QUORVANE_TOOL_STAY_MS", "-1");
    const QString program = tool(QStringLiteral("usbhostfs_pc"));
    const quint64 id = start(program, {}, ToolProcess::Window::Normal);
    const qint64 pid = registry->run(id)->pid;
    ASSERT_TRUE(TestTool::waitFor([&] { return TestTool::readLog(log).size() == 1; }));
    // Destroying the registry leaves its tools running, sends them no signal, and closes their
    // consoles.
    registry.reset();

    EXPECT_TRUE(processAlive(pid));
    // The live process is still found by its executable path through the process table.
    EXPECT_EQ(ProcessTable::pidsOfExecutable(program), QList<qint64>{pid});
    EXPECT_FALSE(TestTool::readLog(log).front().terminated);
    EXPECT_TRUE(visibleConsoles().isEmpty());
}

// The folder of a registry's logs is held while the registry lives and goes with it, whatever
// still runs. The user's folders of that name that no registry holds (a killed run's; an older
// version's, once an hour old) go at a registry's first start; nothing else does: not a folder
// being made, another user's, a link (nor what it points at), a file, or another name.
TEST_F(ToolProcessTest, TheFolderOfTheLogsGoesWithItsRegistryAndKilledRunsFoldersAtTheNextStart)
{
    env.set("QUORVANE_TOOL_STAY_MS", "-1");
    const QString program = tool(QStringLiteral("usbhostfs_pc"));
    // All entries with the prefix in the home, of any type, links and files included, sorted by
    // name so they compare with the sorted kept list.
    const auto folders = [&] {
        return QDir(home.path()).entryList({QStringLiteral("quorvane-tools-*")},
                                           QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    };
    // The first start makes this registry's log folder, and it must be the only one.
    const quint64 id = start(program);
    ASSERT_EQ(folders().size(), 1);
    const QString own = folders().front();
    // Backdates both times of an entry without following a link, so leftovers can look older than
    // the sweep's age limits.
    const auto age = [&](const QString &name, int seconds) {
        const timespec times[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(home.file(name)).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
    };
    // The age limit for folders without a lock file; the cases below sit one minute on either side
    // of it.
    const int hour = ToolProcess::LeftoverAgeSeconds;

    home.write(QStringLiteral("elsewhere/keep.txt"), "kept");
    // A killed run's: its lock file is there, and nobody holds it.
    home.write(QStringLiteral("quorvane-tools-K1lled/.lock"), "");
    home.write(QStringLiteral("quorvane-tools-K1lled/1-usbhostfs_pc.log"), "output");
    ASSERT_TRUE(QFile::link(home.file(QStringLiteral("elsewhere")), home.file(QStringLiteral("quorvane-tools-K1lled/out"))));
    // An older version's (no lock file): taken once an hour old, not while it may be in use.
    home.write(QStringLiteral("quorvane-tools-0ldOne/1-ciso.log"), "output");
    age(QStringLiteral("quorvane-tools-0ldOne"), hour + 60);
    home.write(QStringLiteral("quorvane-tools-Young1/1-ciso.log"), "output");
    age(QStringLiteral("quorvane-tools-Young1"), hour - 60);
    // A run's killed before it took its lock (no lock file, no log): taken after a minute.
    home.write(QStringLiteral("quorvane-tools-Begun1/.lock.new"), "");
    // Begun1 and Begun2, two minutes old, are taken; Begun3 is new and stays.
    age(QStringLiteral("quorvane-tools-Begun1"), 120);
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("quorvane-tools-Begun2")));
    age(QStringLiteral("quorvane-tools-Begun2"), 120);
    home.write(QStringLiteral("quorvane-tools-Begun3/.lock.new"), "");
    // Not ours to take.
    ASSERT_TRUE(QFile::link(home.file(QStringLiteral("elsewhere")), home.file(QStringLiteral("quorvane-tools-L1nked"))));
    home.write(QStringLiteral("quorvane-tools-AFile1"), "a file");
    // TooLong1's suffix is longer than the six characters the other names carry, so it is not a
    // name the sweep takes even though it is past the hour.
    home.write(QStringLiteral("quorvane-tools-TooLong1/x"), "x");
    age(QStringLiteral("quorvane-tools-TooLong1"), hour + 60);
    QStringList kept{own, QStringLiteral("quorvane-tools-AFile1"), QStringLiteral("quorvane-tools-Begun3"),
                     QStringLiteral("quorvane-tools-L1nked"), QStringLiteral("quorvane-tools-TooLong1"),
                     QStringLiteral("quorvane-tools-Young1")};
    // Only root can hand the folder to uid 65534, so this case runs only as root.
    if (::geteuid() == 0) { // another user's folder, left by a run of theirs
        home.write(QStringLiteral("quorvane-tools-Other1/.lock"), "");
        ASSERT_EQ(::chown(QFile::encodeName(home.file(QStringLiteral("quorvane-tools-Other1"))).constData(), 65534, 65534), 0);
        kept << QStringLiteral("quorvane-tools-Other1");
    }
    kept.sort();

    // A second registry's first start takes the four left over, and leaves the first's, held.
    {
        // A second registry sweeps at its first start. The four leftovers go: K1lled, 0ldOne,
        // Begun1 and Begun2. The first registry's held folder and the second's own new one stay.
        ToolProcess second;
        AppError error;
        const quint64 other = second.start(program, {}, ToolProcess::Window::Hidden, QString(), &error);
        ASSERT_NE(other, 0u) << qPrintable(error.description);
        pids.append(second.run(other)->pid);
        QStringList now = folders();
        // What is kept, plus the second registry's own folder.
        ASSERT_EQ(now.size(), kept.size() + 1) << now.join(' ').toStdString();
        for (const QString &k : kept)
            now.removeOne(k);
        EXPECT_NE(now.front(), own);
        // Nothing is left to take: held folders, the second's included, are not leftovers, so a
        // manual sweep returns 0.
        EXPECT_EQ(ToolProcess::sweepLeftovers(), 0);
        EXPECT_TRUE(second.isRunning(other));
    }
    // Gone with its registry, though its tool runs on.
    EXPECT_EQ(folders(), kept);
    // Removing the killed run's link left what it pointed at untouched.
    EXPECT_EQ(home.read(QStringLiteral("elsewhere/keep.txt")), QByteArray("kept"));
    // Destroying the first registry removes its folder even though its hidden tool, first in pids,
    // is still alive.
    registry.reset();
    kept.removeOne(own);
    EXPECT_EQ(folders(), kept);
    EXPECT_TRUE(processAlive(pids.front()));
    Q_UNUSED(id);
}

// The console on its own, fed through a log file.
TEST(ToolConsole, ShowsTheLogLikeATerminal)
{
    TempHome home;
    const QString log = home.write(QStringLiteral("t.log"), QByteArray());
    // The console shows only what poll finds in the log; nothing appears until poll is called.
    ToolConsole console(QStringLiteral("/opt/psp/ciso"), log, 42);
    const auto feed = [&](const QByteArray &bytes) {
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(bytes);
        f.close();
        console.poll();
    };
    feed("ciso v1.0\r\nprogress 10%");
    EXPECT_EQ(console.text(), QStringLiteral("ciso v1.0\nprogress 10%"));
    // A carriage return goes back to the start of the line and later characters overwrite.
    // "progress 3" over "progress 20%" leaves "progress 30%".
    feed("\rprogress 20%\rprogress 3");        // a counter rewrites its line
    EXPECT_EQ(console.text(), QStringLiteral("ciso v1.0\nprogress 30%"));
    // The lone lead byte \xc3 is held until its continuation \xa9 arrives in the next read, and
    // then both decode to é.
    feed("0%\ndone \xc3");                      // a character split between two reads
    feed("\xa9t\xc3\xa9\n");
    EXPECT_EQ(console.text(), QStringLiteral("ciso v1.0\nprogress 30%\ndone \u00e9t\u00e9\n"));
    // The ending text appears only after the next poll, as a line of its own.
    console.setEnded(QStringLiteral("Ended with exit code 1"));
    console.poll();
    EXPECT_EQ(console.text(), QStringLiteral("ciso v1.0\nprogress 30%\ndone \u00e9t\u00e9\nEnded with exit code 1\n"));
}

TEST(ToolConsole, ALongLogShowsItsEnd)
{
    TempHome home;
    QByteArray big;
    // Builds a log about 4 KiB longer than TailBytes, so its start falls outside the tail that is
    // shown.
    for (int i = 0; big.size() < ToolConsole::TailBytes + 4096; ++i)
        big += "line " + QByteArray::number(i) + QByteArray(50, '.') + "\n";
    const QString log = home.write(QStringLiteral("t.log"), big + "last\n");
    ToolConsole console(QStringLiteral("/opt/psp/ciso"), log, 42);
    console.poll();
    const QString text = console.text();
    // Only the tail is shown, after a notice, and the text after the notice starts at a whole
    // line.
    EXPECT_TRUE(text.startsWith(QStringLiteral("(earlier output not shown)\nline ")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\nlast\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("\nline 0.")));
}

TEST_F(ToolProcessTest, StartsInTheFolderTheCallerNames)
{
    const QString work = home.file(QStringLiteral("work folder"));
    QDir().mkpath(work);
    // A program named relative to our folder is still found from the other folder.
    const QString program = tool(QStringLiteral("popstation"));
    // A path relative to the test's current folder; the registry must resolve it there even though
    // the tool runs in work.
    const QString relative = QDir::current().relativeFilePath(program);
    AppError error;
    const quint64 id = registry->start(relative, {QStringLiteral("x")}, ToolProcess::Window::Hidden, QString(), &error, work);
    ASSERT_NE(id, 0u) << qPrintable(error.description);
    pids.append(registry->run(id)->pid);
    EXPECT_EQ(registry->run(id)->workingFolder, work);
    ASSERT_TRUE(waitEnded(id));
    const auto runs = TestTool::readLog(log);
    ASSERT_EQ(runs.size(), 1u);
    // Compared with the canonical path, as the recorder's log holds it.
    EXPECT_EQ(runs[0].cwd, QFileInfo(work).canonicalFilePath());

    // A folder that is not there starts nothing.
    EXPECT_EQ(registry->start(program, {}, ToolProcess::Window::Hidden, QString(), &error, home.file(QStringLiteral("gone"))), 0u);
    EXPECT_EQ(error.number, AppError::PathNotFound);
}
