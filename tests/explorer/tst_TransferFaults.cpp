// Copies and saves killed at real moments, on a stick without links, from an unreadable or a
// damaged source, and where the kernel cannot copy: nothing kept is lost, nothing half made stays.
// The copies run in a child process (tests/tools/transfer_child) that the test kills with SIGKILL
// or loads the file-system faults of tests/tools/fsfault into.
#include "FaultTool.h"
#include "FileReplace.h"
#include "FileTransfer.h"
#include "FatImage.h"
#include "TransferTest.h"
#include "UnreadableFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Settings = QList<QPair<QString, QString>>;

// The name the program gives a temporary for `name`, as the process `pid` writes it.
QString ours(const char *name, pid_t pid, quint64 number)
{
    return QFile::decodeName(FileReplace::temporaryName(name, FileReplace::Kind::New, pid, number));
}

// The generator of a test of random cases: QV_SEED=<n> repeats a run; the seed is printed.
std::mt19937_64 seededRandom()
{
    const quint64 seed = qEnvironmentVariableIsSet("QV_SEED") ? qEnvironmentVariable("QV_SEED").toULongLong()
                                                               : std::random_device()();
    std::printf("[   SEED   ] QV_SEED=%llu\n", static_cast<unsigned long long>(seed));
    return std::mt19937_64(seed);
}

QByteArray readLink(const QString &path)
{
    QByteArray text(4096, '\0');
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), text.data(), std::size_t(text.size()));
    return n < 0 ? QByteArray() : text.left(n);
}

class TransferFaults : public TransferTest
{
protected:
    // The child loads the fault tool wherever it lies (FaultTool.h): when it does not, every test
    // fails saying why, rather than for a fault that never came.
    void SetUp() override
    {
        static const QString why = [] {
            const auto p = start({QStringLiteral("faulttool"), QStringLiteral("-"), QStringLiteral("-")}, {{QStringLiteral("LD_PRELOAD"), FaultTool::preload()}});
            p->waitForFinished(60000);
            const QByteArray out = p->readAllStandardOutput();
            if (!out.startsWith("fsfault=") || out.trimmed() == "fsfault=")
                return FaultTool::whyNotLoaded(FaultTool::preload().toLocal8Bit()) + QStringLiteral(" The child printed: ")
                    + QString::fromLocal8Bit(out + p->readAllStandardError());
            return QString();
        }();
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    }

    // The child (`program`, the build's when empty); `before` runs it inside another program
    // (unshare ...).
    static std::unique_ptr<QProcess> start(const QStringList &args, const Settings &settings,
                                           const QStringList &before = {}, const QString &program = QString())
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const auto &[key, value] : settings)
            value.isNull() ? env.remove(key) : env.insert(key, value);
        p->setProcessEnvironment(env);
        const QString child = program.isEmpty() ? QStringLiteral(QUORVANE_TRANSFER_CHILD) : program;
        if (before.isEmpty())
            p->start(child, args);
        else
            p->start(before.first(), before.mid(1) + QStringList{child} + args);
        return p;
    }

    struct Ended
    {
        bool killed = false;
        QString out;
        QString value(const QString &key) const
        {
            for (const QString &line : out.split(QLatin1Char('\n')))
                if (line.startsWith(key + QLatin1Char('=')))
                    return line.mid(key.size() + 1);
            return QString();
        }
        QStringList steps() const
        {
            QStringList s;
            for (const QString &line : out.split(QLatin1Char('\n')))
                if (line.startsWith(QLatin1String("step=")))
                    s << line.mid(5);
            return s;
        }
    };

    // Runs the child (`program`, the build's when empty) to its end (or its death at a call the
    // fault kills it at).
    static Ended run(const QStringList &args, Settings settings = {}, const QString &program = QString())
    {
        settings << qMakePair(QStringLiteral("LD_PRELOAD"), FaultTool::preload());
        const auto p = start(args, settings, {}, program);
        EXPECT_TRUE(p->waitForFinished(60000));
        return Ended{p->exitStatus() == QProcess::CrashExit, QString::fromLocal8Bit(p->readAllStandardOutput())};
    }

    // Starts the child and waits until it stopped after `reports` progress reports, mid-copy.
    static std::unique_ptr<QProcess> stopped(const QStringList &args, int reports, int chunk, Settings settings = {},
                                             const QStringList &before = {})
    {
        settings << qMakePair(QStringLiteral("QV_STOP_AFTER"), QString::number(reports))
                 << qMakePair(QStringLiteral("QV_CHUNK"), QString::number(chunk));
        auto p = start(args, settings, before);
        QByteArray out;
        while (!out.contains("stopped\n") && p->waitForReadyRead(60000))
            out += p->readAllStandardOutput();
        EXPECT_TRUE(out.contains("stopped\n")) << out.constData();
        return p;
    }

    // A folder copy into `root` (below home), where the file system can neither swap two names
    // nor give a file a second name (FAT): each rename failing in turn leaves the folder as it
    // was; a kill at each rename loses no old file, and the next write into the folder (a save)
    // gives back every old file whose new one had not taken its name; also one the user named
    // .quorvane-kept, as the program names the mark of a file it keeps.
    void nameWithoutSwaps(const QString &root, const Settings &faults);

    static void killNow(QProcess &p)
    {
        p.kill(); // SIGKILL
        p.waitForFinished(60000);
    }

    // Every entry below `relative`, hidden ones included: its content (past 64 bytes, its size and
    // a hash of it), or a link's text.
    QStringList state(const QString &relative) const
    {
        const auto content = [](const QByteArray &bytes) {
            return bytes.size() <= 64 ? QString::fromLocal8Bit(bytes)
                                      : QStringLiteral("%1 bytes, sha1 %2")
                                            .arg(bytes.size())
                                            .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()));
        };
        QStringList out;
        const QString root = home.file(relative);
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            const QString name = it.filePath().mid(root.size());
            out << name + (info.isSymLink() ? QStringLiteral(" -> ") + QString::fromLocal8Bit(readLink(it.filePath()))
                           : info.isDir()   ? QStringLiteral("/")
                                            : QStringLiteral(" = ") + content(home.read(relative + name)));
        }
        out.sort();
        return out;
    }

    // Runs `steps` with the folder below home that stands for the target: this disk's ("dst"), then
    // a FAT file system's ("fat") where one can be mounted, which is then checked.
    void onThisDiskAndOnFat(const std::function<void(const QString &root, bool onFat)> &steps)
    {
        FatImage fat(home.path());
        if (!fat.ok())
            std::printf("[   NOTE   ] no FAT file system here (%s): only the steps on this disk run\n", qPrintable(fat.why()));
        for (const bool onFat : {false, true}) {
            if (onFat && !fat.ok())
                continue;
            SCOPED_TRACE(onFat ? "on FAT" : "on this disk");
            steps(onFat ? QStringLiteral("fat") : QStringLiteral("dst"), onFat);
        }
        if (fat.ok()) {
            EXPECT_EQ(fat.unmountAndCheck().toStdString(), std::string());
        }
    }

    // Empties the folder below home (a mount point stays).
    void clear(const QString &relative) const
    {
        QDir().mkpath(home.file(relative));
        const QDir dir(home.file(relative));
        for (const QFileInfo &info : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            if (info.isDir() && !info.isSymLink())
                QDir(info.filePath()).removeRecursively();
            else
                QFile::remove(info.filePath());
        }
    }

    // The fault tool's pattern (QV_CUT_AT) for the program's temporaries of `path`:
    // ".<name>.qvtmp-<pid>-<n>-<check>" beside it, and no entry of the user's named like them.
    static QString temporariesOf(const QString &path)
    {
        const QFileInfo info(path);
        return info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".qvtmp-*-*-*");
    }

    // The files kept beside their names below `relative` ("<name> (old copy)").
    QStringList oldCopies(const QString &relative) const
    {
        QStringList found;
        QDirIterator it(home.file(relative), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            if (it.fileName().contains(QLatin1String(" (old copy")))
                found << QDir(home.file(relative)).relativeFilePath(it.filePath());
        }
        found.sort();
        return found;
    }

    // The program's temporaries (files and links) below `relative`, or in it alone, by name.
    QStringList temporaries(const QString &relative, bool deep = true) const
    {
        QStringList found;
        QDirIterator it(home.file(relative), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        deep ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
        while (it.hasNext()) {
            it.next();
            if (FileReplace::isTemporaryName(QFile::encodeName(it.fileName())))
                found << it.fileName();
        }
        found.sort();
        return found;
    }
};

} // namespace

// Every write starts by taking what killed writes left in its folder: a save takes a copy's, a
// folder copy a save's, the next copy a folder copy's; never what a running copy holds.
TEST_F(TransferFaults, WhatKilledCopiesAndSavesLeaveTheNextWriteIntoTheFolderRemoves)
{
    write(QStringLiteral("src/big.iso"), 40000);
    write(QStringLiteral("src/small.iso"), 100);
    write(QStringLiteral("src/GAME/a.bin"), 3000);
    write(QStringLiteral("src/GAME/c.bin"), 3000);
    write(QStringLiteral("src/GAME/sub/b.bin"), 3000);
    home.write(QStringLiteral("dst/big.iso"), "old");
    home.write(QStringLiteral("dst/x.ini"), "[S]\r\nk=old\r\n");
    const auto only = [&](const QString &prefix) {
        const QStringList left = temporaries(QStringLiteral("dst"));
        return left.size() == 1 && left.first().startsWith(prefix);
    };

    // A file copy killed after its third chunk.
    killNow(*stopped({QStringLiteral("file"), home.file(QStringLiteral("src/big.iso")), home.file(QStringLiteral("dst/big.iso"))},
                     3, 4096));
    EXPECT_EQ(home.read(QStringLiteral("dst/big.iso")), QByteArray("old"));
    EXPECT_TRUE(only(QStringLiteral(".big.iso.qvtmp-"))) << temporaries(QStringLiteral("dst")).join(' ').toStdString();

    // A save killed between naming its temporary and renaming it.
    EXPECT_TRUE(run({QStringLiteral("save"), home.file(QStringLiteral("dst/x.ini")), QStringLiteral("[S]\r\nk=new\r\n")},
                    {{QStringLiteral("QV_KILL_AT"), QStringLiteral("rename:1")}})
                    .killed);
    EXPECT_EQ(home.read(QStringLiteral("dst/x.ini")), QByteArray("[S]\r\nk=old\r\n"));
    EXPECT_TRUE(only(QStringLiteral(".x.ini.qvtmp-"))) << temporaries(QStringLiteral("dst")).join(' ').toStdString();

    // A folder copy killed in its second file: the new folder, made under a temporary name.
    killNow(*stopped({QStringLiteral("folder"), home.file(QStringLiteral("src/GAME")), home.file(QStringLiteral("dst/GAME"))},
                     4, 1024));
    EXPECT_TRUE(only(QStringLiteral(".GAME.qvtmp-"))) << temporaries(QStringLiteral("dst")).join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("dst/GAME"))));

    // A copy still running holds its temporary.
    const auto live = stopped({QStringLiteral("file"), home.file(QStringLiteral("src/big.iso")),
                               home.file(QStringLiteral("dst/live.iso"))},
                              1, 4096);
    const QStringList held = temporaries(QStringLiteral("dst"), false);
    ASSERT_EQ(held.size(), 1);
    EXPECT_TRUE(held.first().contains(QStringLiteral(".qvtmp-%1-").arg(live->processId())));

    // Left by copies whose pids run again, in processes that are not their writers: init, and a
    // process of the user's that writes nothing.
    QProcess sleeper;
    sleeper.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    ASSERT_TRUE(sleeper.waitForStarted());
    home.write(QStringLiteral("dst/") + ours("a.iso", 1, 1), QByteArray(64 * 1024, 'a'));
    home.write(QStringLiteral("dst/") + ours("b.iso", pid_t(sleeper.processId()), 1), QByteArray(64 * 1024, 'b'));

    // The next copy of the folder takes the half made folder and those two, and leaves the
    // running one's.
    ASSERT_TRUE(FileTransfer::copyFolder(home.file(QStringLiteral("src/GAME")), home.file(QStringLiteral("dst/GAME")), {}).ok());
    EXPECT_EQ(temporaries(QStringLiteral("dst")), held);
    sleeper.kill();
    sleeper.waitForFinished();
    ASSERT_TRUE(FileReplace::write(home.file(QStringLiteral("dst/x.ini")), "[S]\r\nk=2\r\n"));
    EXPECT_EQ(temporaries(QStringLiteral("dst")), held);

    // Once that copy is killed too, the next copy into the folder takes its temporary.
    killNow(*live);
    ASSERT_TRUE(FileTransfer::copyFile(home.file(QStringLiteral("src/small.iso")), home.file(QStringLiteral("dst/small.iso")), {}).ok());
    EXPECT_TRUE(temporaries(QStringLiteral("dst")).isEmpty()) << temporaries(QStringLiteral("dst")).join(' ').toStdString();
    EXPECT_EQ(home.read(QStringLiteral("dst/GAME/sub/b.bin")), home.read(QStringLiteral("src/GAME/sub/b.bin")));
}

// A folder holding links copied over a folder whose files have the links' names: on a stick
// that cannot hold links, and killed at each of the renames that name what it copied.
TEST_F(TransferFaults, LinksOverExistingFilesNeverLoseAFile)
{
    write(QStringLiteral("src/GAME/data.bin"), 3000);
    QDir().mkpath(home.file(QStringLiteral("src/GAME")));
    ASSERT_TRUE(QFile::link(QStringLiteral(".."), home.file(QStringLiteral("src/GAME/up"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("/opt/psp/abs"), home.file(QStringLiteral("src/GAME/abs"))));
    const QStringList names{QStringLiteral("abs"), QStringLiteral("data.bin"), QStringLiteral("up")};
    const auto prepare = [&] {
        QDir(home.file(QStringLiteral("dst"))).removeRecursively();
        for (const QString &n : names)
            home.write(QStringLiteral("dst/GAME/") + n, "old " + n.toUtf8());
    };
    // Each name holds its old file or its new content, whole; returns how many are new.
    const auto check = [&](const std::string &when) {
        int renewed = 0;
        for (const QString &n : names) {
            const QString to = home.file(QStringLiteral("dst/GAME/") + n);
            const QString from = home.file(QStringLiteral("src/GAME/") + n);
            const bool old = !QFileInfo(to).isSymLink() && home.read(QStringLiteral("dst/GAME/") + n) == "old " + n.toUtf8();
            const bool renewedHere = QFileInfo(from).isSymLink() ? readLink(to) == readLink(from)
                                                                : !QFileInfo(to).isSymLink() && home.read(QStringLiteral("dst/GAME/") + n) == home.read(QStringLiteral("src/GAME/") + n);
            EXPECT_TRUE(old || renewedHere) << when << ": " << n.toStdString() << " lost";
            renewed += renewedHere ? 1 : 0;
        }
        return renewed;
    };
    const QStringList copy{QStringLiteral("folder"), home.file(QStringLiteral("src/GAME")), home.file(QStringLiteral("dst/GAME"))};

    // A stick without links: the copy says so and leaves every file as it was.
    prepare();
    const Ended fat = run(copy, {{QStringLiteral("QV_FAULT_SYMLINK"), QStringLiteral("EPERM")}});
    EXPECT_EQ(fat.value(QStringLiteral("outcome")).toInt(), int(FileTransfer::Outcome::TargetError));
    EXPECT_EQ(fat.value(QStringLiteral("error")).toInt(), EPERM);
    EXPECT_TRUE(fat.value(QStringLiteral("message")).contains(QLatin1String("cannot hold links"))) << fat.out.toStdString();
    EXPECT_EQ(check("no links"), 0);
    EXPECT_TRUE(temporaries(QStringLiteral("dst")).isEmpty());

    // Killed before, between and after the renames: nothing is lost, and the next copy completes.
    for (int k = 1; k <= names.size() + 1; ++k) {
        prepare();
        const Ended killed = run(copy, {{QStringLiteral("QV_KILL_AT"), QStringLiteral("rename:%1").arg(k)}});
        EXPECT_EQ(killed.killed, k <= names.size()) << k;
        EXPECT_EQ(check("killed at rename " + std::to_string(k)), k - 1);
        ASSERT_TRUE(FileTransfer::copyFolder(copy.at(1), copy.at(2), {}).ok());
        EXPECT_EQ(check("copied again"), names.size());
        EXPECT_TRUE(temporaries(QStringLiteral("dst")).isEmpty()) << k;
    }
    // A link arrives with its text as it was, relative or absolute.
    EXPECT_EQ(readLink(home.file(QStringLiteral("dst/GAME/up"))), QByteArray(".."));
    EXPECT_EQ(readLink(home.file(QStringLiteral("dst/GAME/abs"))), QByteArray("/opt/psp/abs"));
}

// A file that cannot be read ends the folder copy, which takes back everything it made (files,
// links, folders) and names that file with the system's reason.
TEST_F(TransferFaults, AFolderCopyThatCannotReadAFileTakesBackWhatItMade)
{
    write(QStringLiteral("src/GAME/a.bin"), 3000);
    write(QStringLiteral("src/GAME/sub/deeper/c.bin"), 3000);
    const QString bad = write(QStringLiteral("src/GAME/sub/bad.bin"), 3000);
    ASSERT_TRUE(QFile::link(QStringLiteral("a.bin"), home.file(QStringLiteral("src/GAME/sub/link"))));
    const QString from = home.file(QStringLiteral("src/GAME"));

    // Unreadable (no permission), into a new folder and into one that holds a file already.
    {
        UnreadableFile unreadable(bad);
        if (!unreadable.ok())
            GTEST_SKIP() << "a file cannot be made unreadable here";
        for (const bool existing : {false, true}) {
            QDir(home.file(QStringLiteral("dst"))).removeRecursively();
            if (existing)
                home.write(QStringLiteral("dst/GAME/keep.txt"), "kept");
            else
                QDir().mkpath(home.file(QStringLiteral("dst")));
            const auto r = FileTransfer::copyFolder(from, home.file(QStringLiteral("dst/GAME")), {});
            EXPECT_EQ(r.outcome, FileTransfer::Outcome::SourceUnreadable);
            EXPECT_EQ(r.path, bad);
            EXPECT_EQ(r.error, EACCES);
            EXPECT_EQ(QDir(home.file(QStringLiteral("dst"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      existing ? QStringList{QStringLiteral("GAME")} : QStringList());
            if (existing) {
                EXPECT_EQ(QDir(home.file(QStringLiteral("dst/GAME"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                          QStringList{QStringLiteral("keep.txt")});
            }
        }
    }

    // Damaged (reading fails with a data error), whether the kernel or read and write move the
    // bytes: the source's fault, told as such.
    for (const QString &cfr : {QString(), QStringLiteral("EXDEV")}) {
        QDir(home.file(QStringLiteral("dst"))).removeRecursively();
        QDir().mkpath(home.file(QStringLiteral("dst")));
        Settings settings{{QStringLiteral("QV_FAULT_READ"), QStringLiteral("/sub/bad.bin")}};
        if (!cfr.isEmpty())
            settings << qMakePair(QStringLiteral("QV_FAULT_CFR"), cfr);
        const Ended e = run({QStringLiteral("folder"), from, home.file(QStringLiteral("dst/GAME"))}, settings);
        EXPECT_EQ(e.value(QStringLiteral("outcome")).toInt(), int(FileTransfer::Outcome::SourceUnreadable)) << e.out.toStdString();
        EXPECT_EQ(e.value(QStringLiteral("error")).toInt(), EIO);
        EXPECT_EQ(e.value(QStringLiteral("path")), bad);
        EXPECT_TRUE(QDir(home.file(QStringLiteral("dst"))).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }
}

// A name that cannot be given while a folder copy names what it copied (a stick pulled out, a
// medium gone read-only), at each of its renames: every name given before it gets back what it
// held, the new ones go, and nothing of the copy stays. So also where the file system cannot
// swap two names (the old file is kept under a second name then).
TEST_F(TransferFaults, AFailedRenameWhileNamingTakesTheWholeCopyBack)
{
    write(QStringLiteral("src/GAME/a.bin"), 3000);
    write(QStringLiteral("src/GAME/b.bin"), 3000);
    write(QStringLiteral("src/GAME/c.bin"), 3000);
    write(QStringLiteral("src/GAME/old/d.bin"), 3000);
    write(QStringLiteral("src/GAME/sub/e.bin"), 3000);
    ASSERT_TRUE(QFile::link(QStringLiteral(".."), home.file(QStringLiteral("src/GAME/up"))));
    const auto prepare = [&] {
        QDir(home.file(QStringLiteral("dst"))).removeRecursively();
        home.write(QStringLiteral("dst/GAME/b.bin"), "old b");
        home.write(QStringLiteral("dst/GAME/up"), "old up");
        home.write(QStringLiteral("dst/GAME/keep.txt"), "kept");
        home.write(QStringLiteral("dst/GAME/old/d.bin"), "old d");
    };
    prepare();
    const QStringList before = state(QStringLiteral("dst"));
    const QStringList copy{QStringLiteral("folder"), home.file(QStringLiteral("src/GAME")), home.file(QStringLiteral("dst/GAME"))};
    for (const QString &exchange : {QString(), QStringLiteral("EINVAL")}) {
        int renames = 0;
        for (int n = 1;; ++n) {
            SCOPED_TRACE("rename " + std::to_string(n) + (exchange.isEmpty() ? "" : ", no swaps"));
            prepare();
            Settings settings{{QStringLiteral("QV_FAULT_RENAME"), QString::number(n)}};
            if (!exchange.isEmpty())
                settings << qMakePair(QStringLiteral("QV_FAULT_EXCHANGE"), exchange);
            const Ended e = run(copy, settings);
            if (e.value(QStringLiteral("outcome")).toInt() == int(FileTransfer::Outcome::Done)) {
                renames = n - 1;
                break;
            }
            EXPECT_EQ(e.value(QStringLiteral("outcome")).toInt(), int(FileTransfer::Outcome::TargetError)) << e.out.toStdString();
            EXPECT_EQ(e.value(QStringLiteral("error")).toInt(), EIO);
            EXPECT_EQ(state(QStringLiteral("dst")).join(QLatin1Char('\n')).toStdString(), before.join(QLatin1Char('\n')).toStdString());
            ASSERT_LT(n, 20);
        }
        // a.bin, b.bin, c.bin, up, old/d.bin and the new folder sub: each a name given; without
        // swaps, each of the three replaced files is moved aside first.
        EXPECT_EQ(renames, exchange.isEmpty() ? 6 : 9);
        // Without a fault the copy is whole and keeps nothing aside.
        EXPECT_EQ(home.read(QStringLiteral("dst/GAME/b.bin")), home.read(QStringLiteral("src/GAME/b.bin")));
        EXPECT_EQ(home.read(QStringLiteral("dst/GAME/old/d.bin")), home.read(QStringLiteral("src/GAME/old/d.bin")));
        EXPECT_EQ(home.read(QStringLiteral("dst/GAME/sub/e.bin")), home.read(QStringLiteral("src/GAME/sub/e.bin")));
        EXPECT_EQ(readLink(home.file(QStringLiteral("dst/GAME/up"))), QByteArray(".."));
        EXPECT_EQ(home.read(QStringLiteral("dst/GAME/keep.txt")), QByteArray("kept"));
        EXPECT_TRUE(temporaries(QStringLiteral("dst")).isEmpty()) << temporaries(QStringLiteral("dst")).join(' ').toStdString();
    }
}

// A folder that takes a file's name while the copy is written is never swapped away for the file:
// the naming stops there and the copy is taken back, the folder whole.
TEST_F(TransferFaults, AFolderThatTookAFilesNameMeanwhileStaysAndTheCopyIsTakenBack)
{
    write(QStringLiteral("src/GAME/a.bin"), 3000);
    write(QStringLiteral("src/GAME/b.bin"), 3000);
    home.write(QStringLiteral("dst/GAME/b.bin"), "old b");
    bool swapped = false;
    const auto r = FileTransfer::copyFolder(home.file(QStringLiteral("src/GAME")), home.file(QStringLiteral("dst/GAME")),
                                            [&](std::int64_t done, std::int64_t total) {
                                                if (done == total && !std::exchange(swapped, true)) {
                                                    QFile::remove(home.file(QStringLiteral("dst/GAME/b.bin")));
                                                    home.write(QStringLiteral("dst/GAME/b.bin/mine.txt"), "mine");
                                                }
                                                return true;
                                            });
    ASSERT_TRUE(swapped);
    EXPECT_EQ(r.outcome, FileTransfer::Outcome::TargetError);
    EXPECT_EQ(r.error, EISDIR);
    EXPECT_EQ(home.read(QStringLiteral("dst/GAME/b.bin/mine.txt")), QByteArray("mine"));
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("dst/GAME/a.bin"))));
    EXPECT_TRUE(temporaries(QStringLiteral("dst")).isEmpty()) << temporaries(QStringLiteral("dst")).join(' ').toStdString();
}

// Where copy_file_range cannot copy between the two files, read and write do, with the same
// chunks, progress and result.
TEST_F(TransferFaults, WhereTheKernelCannotCopyReadAndWriteDo)
{
    const QString src = write(QStringLiteral("src/game.iso"), 2500);
    QDir().mkpath(home.file(QStringLiteral("dst")));
    for (const QString &fault : {QString(), QStringLiteral("EXDEV"), QStringLiteral("EINVAL"), QStringLiteral("ENOSYS"),
                                 QStringLiteral("EOPNOTSUPP")}) {
        QFile::remove(home.file(QStringLiteral("dst/game.iso")));
        Settings settings{{QStringLiteral("QV_CHUNK"), QStringLiteral("1024")}, {QStringLiteral("QV_STEPS"), QStringLiteral("1")}};
        if (!fault.isEmpty())
            settings << qMakePair(QStringLiteral("QV_FAULT_CFR"), fault);
        const Ended e = run({QStringLiteral("file"), src, home.file(QStringLiteral("dst/game.iso"))}, settings);
        EXPECT_EQ(e.value(QStringLiteral("outcome")).toInt(), int(FileTransfer::Outcome::Done)) << fault.toStdString() << e.out.toStdString();
        EXPECT_EQ(e.steps(), (QStringList{"1024", "2048", "2500"})) << fault.toStdString();
        EXPECT_EQ(home.read(QStringLiteral("dst/game.iso")), home.read(QStringLiteral("src/game.iso"))) << fault.toStdString();
    }
}

// The bytes are on the disk before they take their name, and the name is on the disk after.
TEST_F(TransferFaults, DataIsOnTheDiskBeforeItsNameAndTheNameAfter)
{
    write(QStringLiteral("src/game.iso"), 5000);
    write(QStringLiteral("src/GAME/a.bin"), 3000);
    write(QStringLiteral("src/GAME/sub/b.bin"), 3000);
    home.write(QStringLiteral("dst/old/keep.txt"), "kept");
    const QString dst = QFileInfo(home.file(QStringLiteral("dst"))).canonicalFilePath();
    const struct
    {
        QStringList args;
        QString flushed;          // the one flush of the bytes
        QStringList renames;      // then these, in any order
        QString named;            // then the folder that holds the new names
    } cases[] = {
        {{QStringLiteral("file"), home.file(QStringLiteral("src/game.iso")), dst + QStringLiteral("/game.iso")},
         // written without a name, which it gets once it is held
         QStringLiteral("fdatasync %1/<unnamed>").arg(dst),
         {QStringLiteral("rename %1/.game.iso.qvtmp %1/game.iso").arg(dst)},
         QStringLiteral("fsync %1").arg(dst)},
        {{QStringLiteral("folder"), home.file(QStringLiteral("src/GAME")), dst + QStringLiteral("/GAME")},
         QStringLiteral("syncfs %1/.GAME.qvtmp").arg(dst),
         {QStringLiteral("rename %1/.GAME.qvtmp %1/GAME").arg(dst)},
         QStringLiteral("fsync %1").arg(dst)},
        {{QStringLiteral("folder"), home.file(QStringLiteral("src/GAME")), dst + QStringLiteral("/old")},
         QStringLiteral("syncfs %1/old").arg(dst),
         {QStringLiteral("rename %1/old/.a.bin.qvtmp %1/old/a.bin").arg(dst),
          QStringLiteral("rename %1/old/.sub.qvtmp %1/old/sub").arg(dst)},
         QStringLiteral("fsync %1/old").arg(dst)},
    };
    const QRegularExpression temporary(QStringLiteral("\\.qvtmp-\\d+-\\d+-[0-9a-f]{12}"));
    const QRegularExpression unnamed(QStringLiteral("#\\d+ \\(deleted\\)$"));
    for (const auto &c : cases) {
        const QString log = home.file(QStringLiteral("trace.log"));
        QFile::remove(log);
        const Ended e = run(c.args, {{QStringLiteral("QV_TRACE"), log}});
        ASSERT_EQ(e.value(QStringLiteral("outcome")).toInt(), int(FileTransfer::Outcome::Done)) << e.out.toStdString();
        QStringList lines = QString::fromLocal8Bit(home.read(QStringLiteral("trace.log"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (QString &line : lines)
            line.replace(temporary, QStringLiteral(".qvtmp")).replace(unnamed, QStringLiteral("<unnamed>"));
        ASSERT_EQ(lines.size(), c.renames.size() + 2) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(lines.first(), c.flushed);
        QStringList renames = lines.mid(1, c.renames.size());
        renames.sort();
        QStringList expected = c.renames;
        expected.sort();
        EXPECT_EQ(renames, expected);
        EXPECT_EQ(lines.last(), c.named);
    }
}

namespace {

// Whether this process may start a child in a pid namespace of its own (root, with unshare).
bool canUnsharePids()
{
    if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
        return false;
    return QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("--pid"), QStringLiteral("--fork"),
                                                         QStringLiteral("--mount-proc"), QStringLiteral("true")})
        == 0;
}

// The settings that make the child's file system one without hard links, swaps or unnamed files,
// as FAT is.
Settings fatLike()
{
    return {{QStringLiteral("QV_FAULT_EXCHANGE"), QStringLiteral("EINVAL")},
            {QStringLiteral("QV_FAULT_LINK"), QStringLiteral("EPERM")},
            {QStringLiteral("QV_FAULT_TMPFILE"), QStringLiteral("EOPNOTSUPP")}};
}

} // namespace

// A writer holds its temporary for as long as it runs, whatever pid its name carries: one in a
// pid namespace of its own (a sandboxed instance, its temporary named after pid 1, and with no
// runtime folder) is kept by a sweep here and by a sweep in another process, and so is one on FAT;
// once the writers are killed, the next sweep takes them.
TEST_F(TransferFaults, ALiveWritersTemporaryIsKeptWhateverItsPidAndGoesWithTheWriter)
{
    const QString src = write(QStringLiteral("src/big.iso"), 40000);
    QDir().mkpath(home.file(QStringLiteral("dst")));
    const Settings noRuntime{{QStringLiteral("XDG_RUNTIME_DIR"), QString()}};
    const auto plain = stopped({QStringLiteral("file"), src, home.file(QStringLiteral("dst/a.iso"))}, 1, 4096, noRuntime);
    std::unique_ptr<QProcess> sandboxed;
    if (canUnsharePids()) {
        sandboxed = stopped({QStringLiteral("file"), src, home.file(QStringLiteral("dst/b.iso"))}, 1, 4096, noRuntime,
                            {QStringLiteral("unshare"), QStringLiteral("--pid"), QStringLiteral("--fork"),
                             QStringLiteral("--mount-proc"), QStringLiteral("--kill-child")});
    } else {
        std::printf("[   NOTE   ] not root or no unshare here: the writer in another pid namespace is left out\n");
    }
    const QStringList held = temporaries(QStringLiteral("dst"));
    ASSERT_EQ(held.size(), sandboxed ? 2 : 1) << held.join(' ').toStdString();
    if (sandboxed) {
        EXPECT_EQ(held.filter(QRegularExpression(QStringLiteral("^\\.b\\.iso\\.qvtmp-1-"))).size(), 1)
            << held.join(' ').toStdString();
    }

    EXPECT_EQ(FileReplace::removeStaleTemporaries(home.file(QStringLiteral("dst"))), 0);
    EXPECT_EQ(run({QStringLiteral("sweep"), home.file(QStringLiteral("dst")), QStringLiteral("-")}).value(QStringLiteral("removed")),
              QStringLiteral("0"));
    EXPECT_EQ(temporaries(QStringLiteral("dst")), held);

    killNow(*plain);
    if (sandboxed)
        killNow(*sandboxed);
    EXPECT_EQ(run({QStringLiteral("sweep"), home.file(QStringLiteral("dst")), QStringLiteral("-")}).value(QStringLiteral("removed")),
              QString::number(held.size()));
    EXPECT_TRUE(temporaries(QStringLiteral("dst")).isEmpty());

    // So on FAT, where every file shows the same owner.
    FatImage fat(home.path());
    if (!fat.ok()) {
        std::printf("[   NOTE   ] no FAT file system here (%s): the writer on FAT is left out\n", qPrintable(fat.why()));
        return;
    }
    const auto onFat = stopped({QStringLiteral("file"), src, fat.file(QStringLiteral("a.iso"))}, 1, 4096);
    ASSERT_EQ(temporaries(QStringLiteral("fat")).size(), 1);
    EXPECT_EQ(run({QStringLiteral("sweep"), fat.path(), QStringLiteral("-")}).value(QStringLiteral("removed")), QStringLiteral("0"));
    killNow(*onFat);
    EXPECT_EQ(run({QStringLiteral("sweep"), fat.path(), QStringLiteral("-")}).value(QStringLiteral("removed")), QStringLiteral("1"));
    EXPECT_TRUE(temporaries(QStringLiteral("fat")).isEmpty());
}

// A folder copy of many files that another process sweeps midway (and a save writes beside it):
// the copy holds what it writes, so it ends whole. And should something it wrote go before it is
// named, it fails and takes itself back: it never says it succeeded with files missing.
TEST_F(TransferFaults, AFolderCopySweptMidwayEndsWholeOrFails)
{
    constexpr int kFiles = 1000;
    for (int i = 0; i < kFiles; ++i)
        home.write(QStringLiteral("src/MANY/f%1.bin").arg(i), QByteArray::number(i).repeated(20));
    const auto whole = [&] {
        int missing = 0;
        for (int i = 0; i < kFiles; ++i)
            missing += home.read(QStringLiteral("dst/MANY/f%1.bin").arg(i)) == QByteArray::number(i).repeated(20) ? 0 : 1;
        return missing;
    };
    const QStringList copy{QStringLiteral("folder"), home.file(QStringLiteral("src/MANY")), home.file(QStringLiteral("dst/MANY"))};
    const auto prepare = [&](bool existing) {
        QDir(home.file(QStringLiteral("dst"))).removeRecursively();
        if (existing)
            home.write(QStringLiteral("dst/MANY/keep.txt"), "kept");
        else
            QDir().mkpath(home.file(QStringLiteral("dst")));
    };
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "into a folder that is there" : "into a new folder");
        prepare(existing);
        const auto p = stopped(copy, kFiles / 2, 20);
        for (const QString &folder : {QStringLiteral("dst"), QStringLiteral("dst/MANY")})
            run({QStringLiteral("sweep"), home.file(folder), QStringLiteral("-")});
        ASSERT_TRUE(FileReplace::write(home.file(QStringLiteral("dst/x.ini")), "x"));
        ::kill(pid_t(p->processId()), SIGUSR1);
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardOutput().toStdString();
        EXPECT_EQ(whole(), 0);
        EXPECT_TRUE(temporaries(QStringLiteral("dst")).isEmpty()) << temporaries(QStringLiteral("dst")).join(' ').toStdString();
    }

    // A file of the copy removed or cut short before the copy names it (by another program): the
    // copy fails.
    for (const bool existing : {false, true}) {
        for (const bool cut : {false, true}) {
            SCOPED_TRACE(existing ? "into a folder that is there" : "into a new folder");
            SCOPED_TRACE(cut ? "cut short" : "removed");
            prepare(existing);
            const QStringList before = state(QStringLiteral("dst"));
            bool removed = false;
            const auto r = FileTransfer::copyFolder(copy.at(1), copy.at(2), [&](std::int64_t done, std::int64_t total) {
                if (done == total && !removed) {
                    QDirIterator it(home.file(QStringLiteral("dst")), {QStringLiteral("*f7.bin*")},
                                    QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
                    removed = it.hasNext() && (cut ? QFile::resize(it.next(), 1) : QFile::remove(it.next()));
                }
                return true;
            });
            ASSERT_TRUE(removed);
            EXPECT_EQ(r.outcome, FileTransfer::Outcome::TargetError);
            EXPECT_EQ(r.path, home.file(QStringLiteral("dst/MANY/f7.bin")));
            EXPECT_EQ(state(QStringLiteral("dst")), before);
        }
    }
}

// Another program cuts f1.bin, a file of 1 MiB of a folder copy, to half its size in place (the
// same file): while the copy puts its files on the disk, just before the copy names it, or while
// the names go to the disk. The copy fails, says what it found and what the name holds, and the
// folder is as it was: the user's old f1.bin and f2.bin, or, for a new folder, nothing. On this
// disk into a folder that is there and into a new one; on FAT into one that is there (fusefat
// loses what a folder holds when the folder is renamed).
TEST_F(TransferFaults, AFileOfAFolderCopyCutShortByAnotherProgramIsNeverNamed)
{
    write(QStringLiteral("src/GAME/f1.bin"), 1024 * 1024);
    write(QStringLiteral("src/GAME/f2.bin"), 4096);
    const QString cutShort = QStringLiteral("Another program cut it short before the copy was complete: it held 524,288 of "
                                            "the 1,048,576 bytes copied. The copy was taken back, and ");
    onThisDiskAndOnFat([&](const QString &root, bool onFat) {
        const QString game = home.file(root + QStringLiteral("/GAME"));
        const QString f1 = game + QStringLiteral("/f1.bin");
        const QString temporary = temporariesOf(f1);
        const struct
        {
            bool there; // the folder GAME is there, holding the user's f1.bin and f2.bin
            const char *when;
            QString cut;
        } cases[] = {
            {true, "while the disk is flushed", QStringLiteral("syncfs:1:") + temporary},
            // On FAT the swap it refuses comes first.
            {true, "just before it is named", QStringLiteral("rename:%1:").arg(onFat ? 2 : 1) + temporary},
            {true, "while the names are flushed", QStringLiteral("fsync:1:") + f1},
            {false, "while the disk is flushed", QStringLiteral("syncfs:1:") + temporariesOf(game) + QStringLiteral("/f1.bin")},
            {false, "while the names are flushed", QStringLiteral("fsync:1:") + f1},
        };
        for (const auto &c : cases) {
            if (onFat && !c.there)
                continue;
            SCOPED_TRACE(std::string(c.there ? "into GAME, " : "into a new GAME, ") + c.when);
            QDir(game).removeRecursively();
            QDir().mkpath(home.file(root));
            if (c.there) {
                home.write(root + QStringLiteral("/GAME/f1.bin"), "old f1");
                home.write(root + QStringLiteral("/GAME/f2.bin"), "old f2");
            }
            const QStringList before = state(root);
            const Ended e = run({QStringLiteral("folder"), home.file(QStringLiteral("src/GAME")), game},
                                {{QStringLiteral("QV_CUT_AT"), c.cut}});
            EXPECT_EQ(e.value(QStringLiteral("outcome")).toInt(), int(FileTransfer::Outcome::TargetError)) << e.out.toStdString();
            EXPECT_EQ(e.value(QStringLiteral("path")).toStdString(), f1.toStdString());
            EXPECT_EQ(e.value(QStringLiteral("message")).toStdString(),
                      (cutShort + (c.there ? QStringLiteral("the name keeps its old file.") : QStringLiteral("nothing was made under this name.")))
                          .toStdString());
            const QStringList now = state(root);
            QString shown; // each entry's start, and its length
            for (const QString &entry : now)
                shown += entry.left(40) + QStringLiteral(" (%1)\n").arg(entry.size());
            EXPECT_TRUE(now == before) << shown.toStdString();
        }
    });
}

// A file copied alone over the user's f1.bin, cut to half in place by another program: while it
// goes to the disk, the copy fails and the old file stays; once on the disk, just before it takes
// the name, the same where two names can be swapped, while on FAT it has replaced the old file
// and the copy fails saying so. It never says it is whole.
TEST_F(TransferFaults, AFileCopiedAloneThatAnotherProgramCutsShortIsNeverToldWhole)
{
    const QString src = write(QStringLiteral("src/f1.bin"), 1024 * 1024);
    const QString cutShort = QStringLiteral("Another program cut it short before the copy was complete: it held 524,288 of "
                                            "the 1,048,576 bytes copied. ");
    onThisDiskAndOnFat([&](const QString &root, bool onFat) {
        const QString f1 = home.file(root + QStringLiteral("/f1.bin"));
        const QString temporary = temporariesOf(f1);
        const QString keptOld = QStringLiteral("The copy was taken back, and the name keeps its old file.");
        struct Case
        {
            QString cut;
            QString told;   // after what it held
            QByteArray now; // what f1.bin holds then
        };
        const Case cases[] = {
            {QStringLiteral("fdatasync:1:") + temporary, keptOld, "old f1"},
            onFat ? Case{QStringLiteral("rename:1:") + temporary, QStringLiteral("It has its name, and the file it replaced is gone."),
                         home.read(QStringLiteral("src/f1.bin")).left(512 * 1024)}
                  : Case{QStringLiteral("rename:1:") + temporary, keptOld, "old f1"},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.cut.toStdString());
            QFile::remove(f1); // made anew: fusefat keeps a file truncated and written again in clusters it marks free
            home.write(root + QStringLiteral("/f1.bin"), "old f1");
            const Ended e = run({QStringLiteral("file"), src, f1}, {{QStringLiteral("QV_CUT_AT"), c.cut}});
            EXPECT_EQ(e.value(QStringLiteral("outcome")).toInt(), int(FileTransfer::Outcome::TargetError)) << e.out.toStdString();
            EXPECT_EQ(e.value(QStringLiteral("path")).toStdString(), f1.toStdString());
            EXPECT_EQ(e.value(QStringLiteral("message")).toStdString(), (cutShort + c.told).toStdString());
            EXPECT_TRUE(home.read(root + QStringLiteral("/f1.bin")) == c.now);
            EXPECT_TRUE(temporaries(root).isEmpty()) << temporaries(root).join(' ').toStdString();
        }
    });
}

// A file copied alone over the user's f1.bin (3,000,000 bytes) swaps names with it, and the old file
// waits under the copy's temporary name until the copy's size under its name is read again. The
// copy pauses right then, and another process of the program writes into the folder (its sweep
// first, as a second window's copy or save makes it): the waiting file is held, so no sweep takes
// it, and the copy ends as it would without it: whole, or, cut short by another program just before
// it was named, taken back with the old file under its name. Should another program remove the
// waiting file, a whole copy is still whole; a cut one says the old file is gone. No message names
// a path that is not there.
TEST_F(TransferFaults, WhatTheNameHeldIsHeldWhileACopiedFileIsChecked)
{
    const QString src = write(QStringLiteral("src/f1.bin"), 3000000);
    const QByteArray whole = home.read(QStringLiteral("src/f1.bin"));
    const QString f1 = home.file(QStringLiteral("dst/f1.bin"));
    const QString cutShort = QStringLiteral("Another program cut it short before the copy was complete: it held 1,500,000 of "
                                            "the 3,000,000 bytes copied. ");
    const QString keptOld = cutShort + QStringLiteral("The copy was taken back, and the name keeps its old file.");
    enum class Meanwhile { Sweep, Save, Removed };
    const struct
    {
        bool cut;
        Meanwhile meanwhile;
        QString told; // empty: the copy is whole and says nothing
        QByteArray now;
    } cases[] = {
        {false, Meanwhile::Sweep, QString(), whole},
        {false, Meanwhile::Save, QString(), whole},
        {false, Meanwhile::Removed, QString(), whole},
        {true, Meanwhile::Sweep, keptOld, "old f1"},
        {true, Meanwhile::Save, keptOld, "old f1"},
        {true, Meanwhile::Removed, cutShort + QStringLiteral("It has its name, and what the name held is gone."), whole.left(1500000)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.cut ? "cut short, " : "whole, ")
                     + (c.meanwhile == Meanwhile::Sweep ? "a sweep" : c.meanwhile == Meanwhile::Save ? "a save" : "removed"));
        clear(QStringLiteral("dst"));
        home.write(QStringLiteral("dst/f1.bin"), "old f1");
        Settings settings{{QStringLiteral("LD_PRELOAD"), FaultTool::preload()}, {QStringLiteral("QV_PAUSE_AT"), QStringLiteral("exchange:1")}};
        if (c.cut)
            settings << qMakePair(QStringLiteral("QV_CUT_AT"), QStringLiteral("rename:1:") + temporariesOf(f1));
        const auto p = start({QStringLiteral("file"), src, f1}, settings);
        QByteArray out;
        while (!out.contains("paused\n") && p->waitForReadyRead(60000))
            out += p->readAllStandardOutput();
        ASSERT_TRUE(out.contains("paused\n")) << out.constData();

        // The old file waits under the copy's temporary name.
        const QStringList waiting = temporaries(QStringLiteral("dst"));
        ASSERT_EQ(waiting.size(), 1) << waiting.join(' ').toStdString();
        EXPECT_EQ(home.read(QStringLiteral("dst/") + waiting.first()), QByteArray("old f1"));
        switch (c.meanwhile) {
        case Meanwhile::Sweep:
            EXPECT_EQ(run({QStringLiteral("sweep"), home.file(QStringLiteral("dst")), QStringLiteral("-")}).value(QStringLiteral("removed")),
                      QStringLiteral("0"));
            break;
        case Meanwhile::Save:
            EXPECT_EQ(run({QStringLiteral("save"), home.file(QStringLiteral("dst/x.ini")), QStringLiteral("x")}).value(QStringLiteral("outcome")),
                      QString::number(int(FileTransfer::Outcome::Done)));
            break;
        case Meanwhile::Removed:
            ASSERT_TRUE(QFile::remove(home.file(QStringLiteral("dst/") + waiting.first())));
            break;
        }
        if (c.meanwhile != Meanwhile::Removed) {
            EXPECT_EQ(temporaries(QStringLiteral("dst")), waiting);
        }

        p->write("\n");
        ASSERT_TRUE(p->waitForFinished(60000));
        const Ended e{false, QString::fromLocal8Bit(out + p->readAllStandardOutput())};
        EXPECT_EQ(p->exitCode(), c.told.isEmpty() ? 0 : 1) << e.out.toStdString();
        EXPECT_EQ(e.value(QStringLiteral("message")).toStdString(), c.told.toStdString());
        EXPECT_TRUE(home.read(QStringLiteral("dst/f1.bin")) == c.now);
        EXPECT_TRUE(temporaries(QStringLiteral("dst")).isEmpty()) << temporaries(QStringLiteral("dst")).join(' ').toStdString();
    }
}

// Every rename from some point on fails (a full disk, a medium gone read-only): what the copy
// replaced and cannot give its name back is never removed. It is kept beside its name as
// "<name> (old copy)" (or, where not even that can be done, in its folder kept aside, marked so
// that no sweep takes it), the result names every such file, and a sweep afterwards keeps it.
// So too the user's file .quorvane-kept (named as the program's mark) that a link replaces: where
// even a second name cannot be given, it is kept in the folder the link waited in or in its
// folder kept aside. (sub/d.bin is named after every name of GAME: its failure takes them all
// back.)
TEST_F(TransferFaults, AnUndoThatCannotGiveAFileBackKeepsItWhereTheUserFindsIt)
{
    write(QStringLiteral("src/GAME/a.bin"), 3000);
    write(QStringLiteral("src/GAME/b.bin"), 3000);
    write(QStringLiteral("src/GAME/c.bin"), 3000);
    write(QStringLiteral("src/GAME/sub/d.bin"), 3000);
    ASSERT_TRUE(QFile::link(QStringLiteral("a.bin"), home.file(QStringLiteral("src/GAME/.quorvane-kept"))));
    const QStringList old{QStringLiteral("b.bin"), QStringLiteral("c.bin"), QStringLiteral(".quorvane-kept")};
    const auto prepare = [&] {
        QDir(home.file(QStringLiteral("dst"))).removeRecursively();
        for (const QString &n : old)
            home.write(QStringLiteral("dst/GAME/") + n, "old " + n.toUtf8());
        home.write(QStringLiteral("dst/GAME/sub/keep.txt"), "kept");
    };
    // Where each old file is: its name, or a file the result names as kept.
    const auto findOld = [&](const QStringList &kept, const std::string &when) {
        for (const QString &n : old) {
            const QByteArray content = "old " + n.toUtf8();
            bool found = home.read(QStringLiteral("dst/GAME/") + n) == content;
            for (const QString &k : kept) {
                QFile f(k);
                found = found || (f.open(QIODevice::ReadOnly) && f.readAll() == content);
            }
            EXPECT_TRUE(found) << when << ": old " << n.toStdString() << " lost";
        }
    };
    const QStringList copy{QStringLiteral("folder"), home.file(QStringLiteral("src/GAME")), home.file(QStringLiteral("dst/GAME"))};
    enum Way { Swaps, SwapsWithoutHardLinks, NoSwaps };
    for (const Way way : {Swaps, SwapsWithoutHardLinks, NoSwaps}) {
        for (int n = 1;; ++n) {
            const std::string when = "renames failing from " + std::to_string(n)
                + (way == NoSwaps ? ", no swaps" : way == SwapsWithoutHardLinks ? ", no hard links" : "");
            prepare();
            Settings settings{{QStringLiteral("QV_FAULT_RENAME"), QStringLiteral("%1+:ENOSPC").arg(n)}};
            if (way == SwapsWithoutHardLinks)
                settings << qMakePair(QStringLiteral("QV_FAULT_LINK"), QStringLiteral("EPERM"));
            if (way == NoSwaps)
                settings << fatLike();
            const Ended e = run(copy, settings);
            ASSERT_FALSE(e.value(QStringLiteral("outcome")).isEmpty()) << e.out.toStdString();
            if (e.value(QStringLiteral("outcome")).toInt() == int(FileTransfer::Outcome::Done))
                break;
            ASSERT_LT(n, 20);
            EXPECT_EQ(e.value(QStringLiteral("error")).toInt(), ENOSPC) << when;
            QStringList kept;
            for (const QString &line : e.out.split(QLatin1Char('\n')))
                if (line.startsWith(QLatin1String("kept=")))
                    kept << line.section(QLatin1Char('|'), 2);
            findOld(kept, when);
            // A sweep afterwards (renames work again) keeps them all, under names the user sees.
            run({QStringLiteral("sweep"), home.file(QStringLiteral("dst/GAME")), QStringLiteral("-")});
            QStringList visible;
            for (const QString &n : old)
                visible << home.file(QStringLiteral("dst/GAME/") + n + QStringLiteral(" (old copy)"));
            findOld(visible, when + ", then a sweep");
            EXPECT_TRUE(temporaries(QStringLiteral("dst")).isEmpty()) << when << temporaries(QStringLiteral("dst")).join(' ').toStdString();
        }
    }
}

// A folder that takes a file's name at the very moment the copy swaps the file (or, without
// swaps, moves it aside, or names the copy) is swapped back: it keeps its name and what it holds,
// and the copy fails and is taken back. For a folder copy and for a file copied alone.
TEST_F(TransferFaults, AFolderThatTakesAFilesNameAtTheSwapKeepsItAndTheCopyFails)
{
    write(QStringLiteral("src/GAME/a.bin"), 3000);
    write(QStringLiteral("src/GAME/b.bin"), 3000);
    const QString b = home.file(QStringLiteral("dst/GAME/b.bin"));
    for (const bool folder : {true, false}) {
        for (const bool swaps : {true, false}) {
            SCOPED_TRACE(std::string(folder ? "folder copy, " : "file copy, ") + (swaps ? "swapped" : "not swapped"));
            QDir(home.file(QStringLiteral("dst"))).removeRecursively();
            home.write(QStringLiteral("dst/GAME/b.bin"), "old b");
            Settings settings{{QStringLiteral("QV_FOLDER_AT"), (swaps ? QStringLiteral("exchange:1:") : QStringLiteral("rename:1:")) + b}};
            if (!swaps)
                settings << fatLike();
            const Ended e = folder ? run({QStringLiteral("folder"), home.file(QStringLiteral("src/GAME")), home.file(QStringLiteral("dst/GAME"))},
                                         settings)
                                   : run({QStringLiteral("file"), home.file(QStringLiteral("src/GAME/b.bin")), b}, settings);
            EXPECT_EQ(e.value(QStringLiteral("outcome")).toInt(), int(FileTransfer::Outcome::TargetError)) << e.out.toStdString();
            EXPECT_EQ(e.value(QStringLiteral("error")).toInt(), EISDIR);
            EXPECT_EQ(e.value(QStringLiteral("path")), b);
            EXPECT_EQ(state(QStringLiteral("dst")), (QStringList{QStringLiteral("/GAME/"), QStringLiteral("/GAME/b.bin/"),
                                                                 QStringLiteral("/GAME/b.bin/mine.txt = mine")}));
        }
    }
    // A file copied alone whose swap back is refused too: the folder is kept beside the name,
    // whole, and the message says where.
    QDir(home.file(QStringLiteral("dst"))).removeRecursively();
    home.write(QStringLiteral("dst/GAME/b.bin"), "old b");
    const Ended e = run({QStringLiteral("file"), home.file(QStringLiteral("src/GAME/b.bin")), b},
                        {{QStringLiteral("QV_FOLDER_AT"), QStringLiteral("exchange:1:") + b},
                         {QStringLiteral("QV_FAULT_RENAME"), QStringLiteral("2:EIO")}});
    EXPECT_EQ(e.value(QStringLiteral("error")).toInt(), EISDIR) << e.out.toStdString();
    EXPECT_EQ(e.value(QStringLiteral("message")),
              QStringLiteral("A folder took its name while the copy was named. It has its name, and what the name held is "
                             "kept as \"b.bin (old copy)\"."));
    const QStringList left = state(QStringLiteral("dst"));
    EXPECT_EQ(left.mid(0, 3), (QStringList{QStringLiteral("/GAME/"), QStringLiteral("/GAME/b.bin (old copy)/"),
                                           QStringLiteral("/GAME/b.bin (old copy)/mine.txt = mine")}));
    EXPECT_EQ(left.size(), 4) << left.join(QLatin1Char('\n')).toStdString(); // the copy, and no temporary
    EXPECT_EQ(home.read(QStringLiteral("dst/GAME/b.bin")), home.read(QStringLiteral("src/GAME/b.bin")));
}

// A save whose last steps fail says what failed, not "Unknown error".
TEST_F(TransferFaults, ASaveThatFailsSaysWhy)
{
    const QString path = home.write(QStringLiteral("pics/snap.txt"), "old");
    const Ended e = run({QStringLiteral("stream"), path, QStringLiteral("new")}, {{QStringLiteral("QV_FAULT_FCHMOD"), QStringLiteral("EIO")}});
    EXPECT_EQ(e.value(QStringLiteral("message")), path + QStringLiteral(": Input/output error")) << e.out.toStdString();
    EXPECT_EQ(home.read(QStringLiteral("pics/snap.txt")), QByteArray("old"));
    EXPECT_TRUE(temporaries(QStringLiteral("pics")).isEmpty());
}

// The fault tool reaches a child wherever the build lies: from a copy of the tools under a folder
// whose path is long and holds blanks, a comma, an apostrophe, a colon and letters outside ASCII,
// as a user's clone may, the child loads the tool beside it, not the build's, and its fault lands.
TEST_F(TransferFaults, TheFaultToolReachesAChildUnderAFolderOfAnyName)
{
    const QString odd = QStringLiteral("Projets de José, l'été 2026: a folder with blanks, a comma, an apostrophe, a colon "
                                       "and letters outside ASCII, named at length to pass 150 characters on its own/tools/");
    ASSERT_GE(home.file(odd).size(), 150);
    ASSERT_TRUE(QDir().mkpath(home.file(odd)));
    const QString child = home.file(odd + QFileInfo(QStringLiteral(QUORVANE_TRANSFER_CHILD)).fileName());
    const QString tool = home.file(odd + FaultTool::preload());
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVANE_TRANSFER_CHILD), child));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVANE_FSFAULT), tool));

    const Ended loaded = run({QStringLiteral("faulttool"), QStringLiteral("-"), QStringLiteral("-")}, {}, child);
    EXPECT_EQ(QFileInfo(loaded.value(QStringLiteral("fsfault"))).canonicalFilePath().toStdString(),
              QFileInfo(tool).canonicalFilePath().toStdString());
    const QString path = home.write(odd + QStringLiteral("snap.txt"), "old");
    const Ended e = run({QStringLiteral("stream"), path, QStringLiteral("new")}, {{QStringLiteral("QV_FAULT_FCHMOD"), QStringLiteral("EIO")}},
                        child);
    EXPECT_EQ(e.value(QStringLiteral("message")), path + QStringLiteral(": Input/output error")) << e.out.toStdString();
    EXPECT_EQ(home.read(odd + QStringLiteral("snap.txt")), QByteArray("old"));
}

void TransferFaults::nameWithoutSwaps(const QString &root, const Settings &faults)
{
    write(QStringLiteral("src/GAME/a.bin"), 3000);
    write(QStringLiteral("src/GAME/b.bin"), 3100);
    write(QStringLiteral("src/GAME/c.bin"), 3200);
    write(QStringLiteral("src/GAME/old/d.bin"), 3300);
    write(QStringLiteral("src/GAME/.quorvane-kept"), 3400);
    const QStringList replaced{QStringLiteral("b.bin"), QStringLiteral("c.bin"), QStringLiteral("old/d.bin"),
                               QStringLiteral(".quorvane-kept")};
    const QString game = root + QStringLiteral("/GAME/");
    const auto prepare = [&] {
        QDir(home.file(game)).removeRecursively();
        for (const QString &n : replaced)
            home.write(game + n, "old " + n.toUtf8());
        home.write(game + QStringLiteral("keep.txt"), "kept");
    };
    // Each name holds its old file or its new one, whole (or, right after a kill, none: its old
    // file waits aside); a.bin is new or not there.
    const auto check = [&](bool afterKill, const std::string &when) {
        for (const QString &n : replaced) {
            const QByteArray now = home.read(game + n);
            const bool missing = !QFileInfo::exists(home.file(game + n));
            EXPECT_TRUE(now == "old " + n.toUtf8() || now == home.read(QStringLiteral("src/GAME/") + n) || (afterKill && missing))
                << when << ": " << n.toStdString() << " holds " << now.left(20).toStdString();
        }
        const bool aThere = QFileInfo::exists(home.file(game + QStringLiteral("a.bin")));
        EXPECT_TRUE(!aThere || home.read(game + QStringLiteral("a.bin")) == home.read(QStringLiteral("src/GAME/a.bin"))) << when;
        EXPECT_EQ(home.read(game + QStringLiteral("keep.txt")), QByteArray("kept")) << when;
    };
    const QStringList copy{QStringLiteral("folder"), home.file(QStringLiteral("src/GAME")), home.file(root + QStringLiteral("/GAME"))};
    prepare();
    const QStringList before = state(root);

    // Each rename of the naming failing in turn: the copy is taken back whole.
    int renames = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE("rename " + std::to_string(n) + " fails");
        prepare();
        Settings settings = faults;
        settings << qMakePair(QStringLiteral("QV_FAULT_RENAME"), QString::number(n));
        const Ended e = run(copy, settings);
        ASSERT_FALSE(e.value(QStringLiteral("outcome")).isEmpty()) << e.out.toStdString();
        if (e.value(QStringLiteral("outcome")).toInt() == int(FileTransfer::Outcome::Done)) {
            renames = n - 1;
            break;
        }
        EXPECT_EQ(e.value(QStringLiteral("error")).toInt(), EIO) << e.out.toStdString();
        EXPECT_EQ(state(root).join(QLatin1Char('\n')).toStdString(), before.join(QLatin1Char('\n')).toStdString());
        ASSERT_LT(n, 20);
    }
    // a.bin's name, and for each replaced file: moved aside, then the new one named (and the
    // calls a file system refuses: a swap, a rename that must not replace).
    EXPECT_GE(renames, 1 + 2 * replaced.size());
    check(false, "copied");
    EXPECT_TRUE(temporaries(root).isEmpty()) << temporaries(root).join(' ').toStdString();

    // Killed at each rename, and once every name is given (at the flush of the names), then the
    // next write into each folder of the copy: each old file is back, or gone where its new file
    // took its name; none is kept beside its name, as no one else took a name meanwhile.
    for (int k = 1; k <= renames + 1; ++k) {
        const std::string when = "killed at rename " + std::to_string(k);
        prepare();
        Settings settings = faults;
        settings << qMakePair(QStringLiteral("QV_KILL_AT"), k <= renames ? QStringLiteral("rename:%1").arg(k) : QStringLiteral("fsync:1"));
        EXPECT_TRUE(run(copy, settings).killed) << when;
        check(true, when);
        for (const QString &folder : {game, game + QStringLiteral("old/")})
            ASSERT_TRUE(FileReplace::write(home.file(folder + QStringLiteral("x.ini")), "x"));
        check(false, when + ", then a save beside");
        EXPECT_TRUE(temporaries(root).isEmpty()) << when << ": " << temporaries(root).join(' ').toStdString();
        EXPECT_TRUE(oldCopies(root).isEmpty()) << when << ": " << oldCopies(root).join(' ').toStdString();
    }
    check(false, "after the last kill");
    for (const QString &n : replaced)
        EXPECT_EQ(home.read(game + n), home.read(QStringLiteral("src/GAME/") + n)) << "killed once named: " << n.toStdString();
}

TEST_F(TransferFaults, WithoutSwapsOrLinksAFolderCopyIsTakenBackWholeAndAKillLosesNoOldFile)
{
    QDir().mkpath(home.file(QStringLiteral("dst")));
    nameWithoutSwaps(QStringLiteral("dst"), fatLike());
}

TEST_F(TransferFaults, OnAFatFileSystemAFolderCopyIsTakenBackWholeAndAKillLosesNoOldFile)
{
    FatImage fat(home.path());
    if (!fat.ok())
        GTEST_SKIP() << "no FAT file system can be mounted here (" << fat.why().toStdString()
                     << "); WithoutSwapsOrLinks... takes the same steps with the fault tool";
    nameWithoutSwaps(QStringLiteral("fat"), {});
    EXPECT_EQ(fat.unmountAndCheck().toStdString(), std::string());
}

// Where the target ignores case (FAT), two names of one source folder that differ only in case
// would become one file: the copy is refused before anything is written, into a new folder and
// into one that is there alike, and names them. A name holding a character FAT does not allow is
// refused and named the same way, in a folder copy and in a copy of the file alone.
TEST_F(TransferFaults, OnAFatFileSystemNamesItCannotHoldAreRefusedAndNamed)
{
    FatImage fat(home.path());
    if (!fat.ok())
        GTEST_SKIP() << "no FAT file system can be mounted here: " << fat.why().toStdString();
    home.write(QStringLiteral("src/CASE/a.txt"), "lower a");
    home.write(QStringLiteral("src/CASE/A.txt"), "UPPER A");
    home.write(QStringLiteral("src/CASE/b.txt"), "b");
    home.write(QStringLiteral("src/BAD/what?.txt"), "?");
    home.write(QStringLiteral("src/BAD/sub/a:b.txt"), ":");
    home.write(QStringLiteral("src/BAD/fine.txt"), "fine");
    home.write(QStringLiteral("fat/CASE/a.txt"), "old a");
    home.write(QStringLiteral("fat/BAD/fine.txt"), "old fine");
    const QStringList before = state(QStringLiteral("fat"));
    const QStringList clash{home.file(QStringLiteral("src/CASE/A.txt")), home.file(QStringLiteral("src/CASE/a.txt"))};
    const QStringList bad{home.file(QStringLiteral("src/BAD/what?.txt")), home.file(QStringLiteral("src/BAD/sub/a:b.txt"))};
    for (const QString &into : {QStringLiteral("CASE"), QStringLiteral("NEW")}) {
        const auto r = FileTransfer::copyFolder(home.file(QStringLiteral("src/CASE")), fat.file(into), {});
        EXPECT_EQ(r.outcome, FileTransfer::Outcome::NamesFoldToOne) << into.toStdString();
        QStringList names = r.names;
        names.sort();
        EXPECT_EQ(names, clash);
    }
    for (const QString &into : {QStringLiteral("BAD"), QStringLiteral("NEW")}) {
        const auto r = FileTransfer::copyFolder(home.file(QStringLiteral("src/BAD")), fat.file(into), {});
        EXPECT_EQ(r.outcome, FileTransfer::Outcome::NameNotAllowed) << into.toStdString();
        QStringList names = r.names;
        names.sort();
        QStringList expected = bad;
        expected.sort();
        EXPECT_EQ(names, expected);
    }
    const auto one = FileTransfer::copyFile(bad.first(), fat.file(QStringLiteral("what?.txt")), {});
    EXPECT_EQ(one.outcome, FileTransfer::Outcome::NameNotAllowed);
    EXPECT_EQ(one.names, QStringList{bad.first()});
    EXPECT_EQ(state(QStringLiteral("fat")), before);
    EXPECT_EQ(fat.unmountAndCheck().toStdString(), std::string());
}

// A new folder copied onto FAT through fusefat: fusefat loses what a folder holds when the folder
// is renamed, so the copy, which makes the folder whole under a temporary name, finds its files
// gone once named. It says so and takes itself back; it never reports success with files missing.
TEST_F(TransferFaults, OnAFatFileSystemANewFolderIsWholeOrTheCopyFails)
{
    FatImage fat(home.path());
    if (!fat.ok())
        GTEST_SKIP() << "no FAT file system can be mounted here: " << fat.why().toStdString();
    write(QStringLiteral("src/GAME/a.bin"), 3000);
    write(QStringLiteral("src/GAME/sub/b.bin"), 3000);
    const auto r = FileTransfer::copyFolder(home.file(QStringLiteral("src/GAME")), fat.file(QStringLiteral("GAME")), {});
    if (r.ok()) {
        EXPECT_EQ(home.read(QStringLiteral("fat/GAME/a.bin")), home.read(QStringLiteral("src/GAME/a.bin")));
        EXPECT_EQ(home.read(QStringLiteral("fat/GAME/sub/b.bin")), home.read(QStringLiteral("src/GAME/sub/b.bin")));
    } else {
        EXPECT_EQ(r.outcome, FileTransfer::Outcome::TargetError);
        EXPECT_TRUE(state(QStringLiteral("fat")).isEmpty()) << state(QStringLiteral("fat")).join(' ').toStdString();
    }
}

// A file of the copy whose name a folder of the stick holds in another case: FAT takes the two
// names for one, so the file is refused when it comes, before its bytes are written, and nothing
// of the stick changes.
TEST_F(TransferFaults, OnAFatFileSystemAFileWhoseNameAFolderHoldsInAnotherCaseIsRefusedAtOnce)
{
    FatImage fat(home.path());
    if (!fat.ok())
        GTEST_SKIP() << "no FAT file system can be mounted here: " << fat.why().toStdString();
    write(QStringLiteral("src/GAME/a.bin"), 3000);
    write(QStringLiteral("src/GAME/sub"), 3000);
    write(QStringLiteral("fat/GAME/a.bin"), 100);
    write(QStringLiteral("fat/GAME/SUB/b.bin"), 100);
    const QStringList before = state(QStringLiteral("fat"));
    const auto r = FileTransfer::copyFolder(home.file(QStringLiteral("src/GAME")), fat.file(QStringLiteral("GAME")), {});
    EXPECT_EQ(r.outcome, FileTransfer::Outcome::TargetError);
    EXPECT_EQ(r.error, EISDIR) << r.message.toStdString();
    EXPECT_FALSE(r.message.contains(QStringLiteral("while the copy was named"))) << r.message.toStdString();
    EXPECT_EQ(state(QStringLiteral("fat")), before);
}

// A folder copy over A.BIN and B.BIN, the folder made read-only after the first swap (where the
// file system cannot swap, after the first file is named): the copy fails, and can neither give
// the first name back its old file nor keep that file beside it. It keeps the file where it is,
// marked kept, and says which name holds the copied file and where its old file is; the other
// name holds its old file. The folder made writable again, the next copy into it keeps the old
// file beside its name.
TEST_F(TransferFaults, AFolderMadeReadOnlyMidCopyKeepsTheFileItCannotGiveBackAndTheNextCopyShowsIt)
{
    write(QStringLiteral("src/GAME/A.BIN"), 3000);
    write(QStringLiteral("src/GAME/B.BIN"), 3100);
    const QString game = home.file(QStringLiteral("dst/GAME"));
    const QStringList copy{QStringLiteral("folder"), home.file(QStringLiteral("src/GAME")), game};
    for (const bool swaps : {true, false}) {
        SCOPED_TRACE(swaps ? "swapped" : "moved aside");
        QDir(home.file(QStringLiteral("dst"))).removeRecursively();
        home.write(QStringLiteral("dst/GAME/A.BIN"), "old A.BIN");
        home.write(QStringLiteral("dst/GAME/B.BIN"), "old B.BIN");
        // Without swaps each file is moved aside and the new one named: two renames a file.
        Settings settings{{QStringLiteral("QV_READONLY_AT"), swaps ? QStringLiteral("exchange:2") : QStringLiteral("rename:3")}};
        if (!swaps)
            settings << fatLike();
        const Ended e = run(copy, settings);
        const QFileInfo folder(game);
        ASSERT_FALSE(folder.isWritable() && ::geteuid() != 0) << "the folder was not made read-only";
        QFile::setPermissions(game, QFile::permissions(game) | QFileDevice::WriteOwner);
        EXPECT_EQ(e.value(QStringLiteral("outcome")).toInt(), int(FileTransfer::Outcome::TargetError)) << e.out.toStdString();
        EXPECT_EQ(e.value(QStringLiteral("error")).toInt(), EACCES);
        QStringList kept;
        for (const QString &line : e.out.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("kept=")))
                kept << line.mid(5);
        ASSERT_EQ(kept.size(), 1) << e.out.toStdString();
        const QString named = kept.first().section(QLatin1Char('|'), 0, 0);
        const QString first = QFileInfo(named).fileName();
        const QString second = first == QLatin1String("A.BIN") ? QStringLiteral("B.BIN") : QStringLiteral("A.BIN");
        EXPECT_EQ(named, game + QLatin1Char('/') + first);
        EXPECT_EQ(kept.first().section(QLatin1Char('|'), 1, 1), QStringLiteral("hidden"));
        const QString old = kept.first().section(QLatin1Char('|'), 2);
        EXPECT_EQ(home.read(QStringLiteral("dst/GAME/") + first), home.read(QStringLiteral("src/GAME/") + first));
        EXPECT_EQ(home.read(QStringLiteral("dst/GAME/") + second), "old " + second.toUtf8());
        QFile oldFile(old);
        ASSERT_TRUE(oldFile.open(QIODevice::ReadOnly)) << old.toStdString();
        EXPECT_EQ(oldFile.readAll(), "old " + first.toUtf8());

        ASSERT_TRUE(FileTransfer::copyFolder(copy.at(1), copy.at(2), {}).ok());
        EXPECT_EQ(home.read(QStringLiteral("dst/GAME/") + first + QStringLiteral(" (old copy)")), "old " + first.toUtf8());
        for (const QString &n : {first, second})
            EXPECT_EQ(home.read(QStringLiteral("dst/GAME/") + n), home.read(QStringLiteral("src/GAME/") + n)) << n.toStdString();
        EXPECT_TRUE(temporaries(QStringLiteral("dst")).isEmpty()) << temporaries(QStringLiteral("dst")).join(' ').toStdString();
        EXPECT_EQ(oldCopies(QStringLiteral("dst")), QStringList{QStringLiteral("GAME/") + first + QStringLiteral(" (old copy)")});
    }
}

// On FAT: a copy killed after it moved EBOOT.PBP into its held folder and before it named the new
// one. The user, who sees the file missing, puts one of that name there by hand (the same new
// EBOOT.PBP, of the same size). The next write into the folder keeps the held original beside it
// as "EBOOT.PBP (old copy)" and leaves the file put there by hand as it is. (Also on this disk,
// with the fault tool taking away swaps and links, as FAT has none.)
TEST_F(TransferFaults, OnAFatFileSystemAHeldFileWhoseNameWasTakenByHandIsKeptBesideIt)
{
    write(QStringLiteral("src/GAME/EBOOT.PBP"), 3000);
    write(QStringLiteral("src/GAME/DATA.BIN"), 2000);
    onThisDiskAndOnFat([&](const QString &root, bool onFat) {
        const QString game = root + QStringLiteral("/GAME/");
        home.write(game + QStringLiteral("EBOOT.PBP"), "old eboot");
        // On FAT the refused swap comes first: the second rename to the name is the new file's.
        Settings settings{{QStringLiteral("QV_KILL_AT"),
                           QStringLiteral("rename:%1:%2").arg(onFat ? 2 : 1).arg(home.file(game + QStringLiteral("EBOOT.PBP")))}};
        if (!onFat)
            settings << fatLike();
        EXPECT_TRUE(run({QStringLiteral("folder"), home.file(QStringLiteral("src/GAME")), home.file(root + QStringLiteral("/GAME"))},
                        settings)
                        .killed);
        ASSERT_FALSE(QFileInfo::exists(home.file(game + QStringLiteral("EBOOT.PBP"))));
        const QByteArray byHand = home.read(QStringLiteral("src/GAME/EBOOT.PBP"));
        home.write(game + QStringLiteral("EBOOT.PBP"), byHand);

        ASSERT_TRUE(FileReplace::write(home.file(game + QStringLiteral("x.ini")), "x"));
        EXPECT_EQ(home.read(game + QStringLiteral("EBOOT.PBP")), byHand);
        EXPECT_EQ(home.read(game + QStringLiteral("EBOOT.PBP (old copy)")), QByteArray("old eboot"));
        EXPECT_TRUE(temporaries(root).isEmpty()) << temporaries(root).join(' ').toStdString();
    });
}

// Entries the user named like the program's temporaries, without the program's check (or as an
// older version named them), are never taken: a file .notes.txt.qvold-1-1, a folder
// .photos.qvold-1-1 holding photos (whose name holds another file) and one .pics.qvold-2-2
// holding pics (whose name is free), a file .x.qvtmp-1-1, a folder .y.qvtmp-1-1, a file named
// after a pid no process has. What killed copies left beside them goes with the next write. On
// this disk and on FAT.
TEST_F(TransferFaults, EntriesTheUserNamedLikeTheProgramsTemporariesSurviveTheNextWrite)
{
    const QString src = write(QStringLiteral("src/big.iso"), 40000);
    write(QStringLiteral("src/GAME/a.bin"), 3000);
    write(QStringLiteral("src/GAME/b.bin"), 3000);
    onThisDiskAndOnFat([&](const QString &root, bool) {
        const QString dir = root + QStringLiteral("/DIR/");
        home.write(dir + QStringLiteral(".notes.txt.qvold-1-1"), "my notes");
        home.write(dir + QStringLiteral(".photos.qvold-1-1/photos"), "my photo");
        home.write(dir + QStringLiteral("photos"), "other photos");
        home.write(dir + QStringLiteral(".pics.qvold-2-2/pics"), "my pics");
        home.write(dir + QStringLiteral(".x.qvtmp-1-1"), "mine");
        home.write(dir + QStringLiteral(".y.qvtmp-1-1/y.txt"), "y");
        home.write(dir + QStringLiteral(".z.iso.qvtmp-999999999-1"), "z");
        const QStringList before = state(dir);
        // Killed copies: a file copy in its third chunk, and a folder copy into a new folder (which
        // first takes what the file copy left).
        killNow(*stopped({QStringLiteral("file"), src, home.file(dir + QStringLiteral("big.iso"))}, 3, 4096));
        EXPECT_EQ(temporaries(dir).size(), 1) << temporaries(dir).join(' ').toStdString();
        killNow(*stopped({QStringLiteral("folder"), home.file(QStringLiteral("src/GAME")), home.file(dir + QStringLiteral("GAME"))}, 2, 1024));
        EXPECT_EQ(temporaries(dir).size(), 1) << temporaries(dir).join(' ').toStdString();

        ASSERT_TRUE(FileReplace::write(home.file(dir + QStringLiteral("x.ini")), "x"));
        QStringList expected = before;
        expected << QStringLiteral("x.ini = x");
        expected.sort();
        EXPECT_EQ(state(dir).join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
        EXPECT_TRUE(temporaries(dir).isEmpty()) << temporaries(dir).join(' ').toStdString();
    });
}

// A folder GAME holding the user's note .quorvane-kept (named as the program marks a file a
// failed copy kept) and PSP_GAME/DATA.BIN, copied as a new folder and killed while DATA.BIN is
// part-written; then the next write beside it. The hidden folder the copy made goes whole:
// nothing of it comes out under a real name, also with more entries beside the note and with
// PSP_GAME taken beside GAME. On this disk and on FAT.
TEST_F(TransferFaults, ANewFolderCopyKilledMidFileGoesWholeWhateverNamesTheUsersFolderHolds)
{
    constexpr qint64 kData = 16 * 1024;
    onThisDiskAndOnFat([&](const QString &root, bool) {
        for (const bool more : {false, true}) {
            for (const bool taken : {false, true}) {
                SCOPED_TRACE(std::string(more ? "more entries" : "the note alone") + (taken ? ", PSP_GAME taken" : ""));
                clear(root);
                clear(QStringLiteral("src"));
                home.write(QStringLiteral("src/GAME/.quorvane-kept"), "my note");
                write(QStringLiteral("src/GAME/PSP_GAME/DATA.BIN"), kData);
                if (more) {
                    home.write(QStringLiteral("src/GAME/README.TXT"), "read me");
                    home.write(QStringLiteral("src/GAME/PSP_GAME/ICON0.PNG"), "icon");
                }
                home.write(root + QStringLiteral("/keep.txt"), "kept");
                if (taken)
                    home.write(root + QStringLiteral("/PSP_GAME/PARAM.SFO"), "mine");
                const QStringList before = state(root);
                // Each of DATA.BIN's 16 chunks is reported; each file before it at most once.
                killNow(*stopped({QStringLiteral("folder"), home.file(QStringLiteral("src/GAME")), home.file(root + QStringLiteral("/GAME"))},
                                 6, 1024));
                const QStringList hidden = temporaries(root, false);
                ASSERT_EQ(hidden.size(), 1) << hidden.join(' ').toStdString();
                const qint64 part = QFileInfo(home.file(root + QLatin1Char('/') + hidden.first() + QStringLiteral("/PSP_GAME/DATA.BIN"))).size();
                EXPECT_TRUE(part > 0 && part < kData) << part;

                ASSERT_TRUE(FileReplace::write(home.file(root + QStringLiteral("/x.ini")), "x"));
                QStringList expected = before;
                expected << QStringLiteral("/x.ini = x");
                expected.sort();
                EXPECT_EQ(state(root).join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
            }
        }
    });
}

// A folder of the user's of random shape, whose names include those the program gives its own
// (its mark .quorvane-kept in either case, names of its temporaries with the check only it writes
// and with a wrong one or none, folders named as its held folders holding a file and the mark),
// with sticky folders and files, links on this disk, copied as a new folder beside entries of
// the user's of the same names and killed at a random step: in a file, as a file is made, at the
// naming, or (on this disk) once named or not at all; then the next write beside it. Whatever
// the tree and the step: what the user had is as it was, the copy is under its name whole or not
// at all, and no temporary of the program's is left. On this disk and on FAT. QV_SEED=<n>
// repeats a run; the seed is printed.
TEST_F(TransferFaults, AKilledNewFolderCopyOfAnyTreeOfTheUsersLeavesItWholeOrNothing)
{
    std::mt19937_64 rng = seededRandom();
    const auto pick = [&](int n) { return int(rng() % quint64(n)); };
    FatImage fat(home.path());
    if (!fat.ok())
        std::printf("[   NOTE   ] no FAT file system here (%s): the rounds on FAT are left out\n", qPrintable(fat.why()));
    constexpr qint64 kChunk = 1024;
    const auto theirs = [](const char *name, FileReplace::Kind kind, qint64 size = 0) {
        return QFile::decodeName(FileReplace::temporaryName(name, kind, 1, 7, size));
    };
    QString wrongCheck = theirs("EBOOT.PBP", FileReplace::Kind::New);
    wrongCheck[wrongCheck.size() - 1] = wrongCheck.back() == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    const QStringList plain{QStringLiteral("PSP_GAME"), QStringLiteral("DATA.BIN"), QStringLiteral("EBOOT.PBP"),
                            QStringLiteral("GAME")};
    const QStringList special{QStringLiteral(".quorvane-kept"),
                              QStringLiteral(".QUORVANE-KEPT"),
                              QStringLiteral(".quorvane-kept-2"),
                              theirs("GAME", FileReplace::Kind::New),
                              theirs("PSP_GAME", FileReplace::Kind::Aside, 4),
                              theirs("DATA.BIN", FileReplace::Kind::Aside, kChunk),
                              wrongCheck,
                              QStringLiteral(".GAME.qvtmp-1-1"),
                              QStringLiteral(".DATA.BIN.qvold-1-1-400")};
    constexpr int kRounds = 32;
    for (int round = 0; round < kRounds; ++round) {
        const bool onFat = round % 4 == 3 && fat.ok();
        const QString root = onFat ? QStringLiteral("fat") : QStringLiteral("dst");
        clear(root);
        clear(QStringLiteral("src"));
        // The tree: files empty, small or of whole chunks (each chunk is reported), folders two
        // deep, links (not on FAT, which has none).
        int files = 0;
        int chunks = 0;
        std::function<void(const QString &, int)> fill = [&](const QString &folder, int depth) {
            QDir().mkpath(home.file(folder));
            QSet<QString> used; // as FAT takes them: in any case
            for (int count = 1 + pick(4); count > 0; --count) {
                const QString name = pick(2) ? plain.at(pick(int(plain.size()))) : special.at(pick(int(special.size())));
                if (used.contains(name.toCaseFolded()))
                    continue;
                used << name.toCaseFolded();
                const QString path = folder + QLatin1Char('/') + name;
                const QByteArray native = QFile::encodeName(home.file(path));
                const int kind = pick(depth < 2 ? 7 : 4);
                if (kind < 3) {
                    const qint64 size = kind == 0 ? 0 : kind == 1 ? 1 + pick(300) : kChunk * (1 + pick(3));
                    home.write(path, QByteArray(size, char('a' + pick(26))));
                    ++files;
                    chunks += int(size / kChunk);
                    if (pick(4) == 0)
                        ::chmod(native.constData(), 01644);
                } else if (kind == 3) {
                    if (onFat)
                        continue;
                    ASSERT_TRUE(QFile::link(pick(2) ? QStringLiteral("..") : QStringLiteral("/nowhere/") + name, home.file(path)));
                } else if ((name.contains(QLatin1String(".qvold-")) || name.contains(QLatin1String(".qvtmp-"))) && pick(2)) {
                    // Shaped as a folder the program holds a file in, marked kept.
                    const QString held = name.mid(1, name.indexOf(QLatin1String(".qv")) - 1);
                    home.write(path + QLatin1Char('/') + held, "held " + held.toUtf8());
                    home.write(path + QStringLiteral("/.quorvane-kept"), QByteArray());
                    files += 2;
                } else {
                    fill(path, depth + 1);
                    if (pick(3) == 0)
                        ::chmod(native.constData(), 01777);
                }
            }
        };
        fill(QStringLiteral("src/GAME"), 0);
        // Beside it, entries of the user's named as some of the tree's (none of the program's form).
        home.write(root + QStringLiteral("/keep.txt"), "kept");
        QSet<QString> beside;
        for (const QString &name : plain + special) {
            if (name == QLatin1String("GAME") || FileReplace::isTemporaryName(QFile::encodeName(name)) || pick(3) != 0
                || beside.contains(name.toCaseFolded()))
                continue;
            beside << name.toCaseFolded();
            if (pick(2))
                home.write(root + QLatin1Char('/') + name, "mine " + name.toUtf8());
            else
                home.write(root + QLatin1Char('/') + name + QStringLiteral("/inside"), "mine " + name.toUtf8());
        }
        const QStringList srcBefore = state(QStringLiteral("src"));
        const QStringList before = state(root);

        enum Step { InAFile, AsAFileIsMade, AtTheNaming, OnceNamed, NotKilled };
        std::vector<Step> steps{AtTheNaming};
        if (chunks > 0)
            steps.push_back(InAFile);
        if (files > 0)
            steps.push_back(AsAFileIsMade);
        if (!onFat) // fusefat loses what a folder holds when it renames the folder
            steps.insert(steps.end(), {OnceNamed, NotKilled});
        const Step step = steps.at(std::size_t(pick(int(steps.size()))));
        const QStringList copy{QStringLiteral("folder"), home.file(QStringLiteral("src/GAME")), home.file(root + QStringLiteral("/GAME"))};
        std::string told = "round " + std::to_string(round) + (onFat ? " on FAT" : " on this disk") + ", tree "
            + srcBefore.join(' ').toStdString() + ", beside " + before.join(' ').toStdString() + ", ";
        switch (step) {
        case InAFile: {
            const int at = 1 + pick(chunks);
            told += "killed at progress report " + std::to_string(at);
            killNow(*stopped(copy, at, int(kChunk)));
            break;
        }
        case AsAFileIsMade: {
            const int at = 1 + pick(files);
            told += "killed at creating open " + std::to_string(at);
            EXPECT_TRUE(run(copy, {{QStringLiteral("QV_KILL_AT"), QStringLiteral("open:%1").arg(at)}}).killed) << told;
            break;
        }
        case AtTheNaming:
            told += "killed at the naming";
            EXPECT_TRUE(run(copy, {{QStringLiteral("QV_KILL_AT"), QStringLiteral("rename:1")}}).killed) << told;
            break;
        case OnceNamed:
            told += "killed once named";
            EXPECT_TRUE(run(copy, {{QStringLiteral("QV_KILL_AT"), QStringLiteral("fsync:1")}}).killed) << told;
            break;
        case NotKilled:
            told += "not killed";
            EXPECT_EQ(run(copy).value(QStringLiteral("outcome")).toInt(), int(FileTransfer::Outcome::Done)) << told;
            break;
        }
        SCOPED_TRACE(told);

        ASSERT_TRUE(FileReplace::write(home.file(root + QStringLiteral("/x.ini")), "x"));
        EXPECT_EQ(state(QStringLiteral("src")), srcBefore);
        const bool named = QFileInfo::exists(home.file(root + QStringLiteral("/GAME")));
        EXPECT_EQ(named, step == OnceNamed || step == NotKilled);
        if (named) {
            EXPECT_EQ(state(root + QStringLiteral("/GAME")).join(QLatin1Char('\n')).toStdString(),
                      state(QStringLiteral("src/GAME")).join(QLatin1Char('\n')).toStdString());
        }
        QStringList now = state(root);
        now.erase(std::remove_if(now.begin(), now.end(), [](const QString &line) { return line.startsWith(QLatin1String("/GAME/")); }),
                  now.end());
        QStringList expected = before;
        expected << QStringLiteral("/x.ini = x");
        expected.sort();
        EXPECT_EQ(now.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
        EXPECT_TRUE(temporaries(root, false).isEmpty()) << temporaries(root, false).join(' ').toStdString();
        if (HasFailure()) {
            std::printf("%s\n", told.c_str());
            break;
        }
    }
    if (fat.ok()) {
        EXPECT_EQ(fat.unmountAndCheck().toStdString(), std::string());
    }
}

// A folder copy over a folder that holds some of its names, failed or killed at a random step (a
// rename, one to a name of the copy, a file made, the flush of the names; renames failing once or
// from then on, with the disk full, a medium error or the folder made read-only; the mark that
// keeps a file failing too), or with a file of it cut short by another program (while the disk
// or the names are flushed, or as it is named), with entries of the user's named like the program's beside it, and,
// after a kill, a file put by hand where a name went missing; then the next write into each
// folder of the copy. Whatever the order: nothing the user had is lost (each old file is at its
// name or beside it as "<name> (old copy)", unless the copy named its new file there, or said the
// old one could not be marked kept), each name holds its old file, its new one whole, or what the
// user put there, an old copy only ever holds an old file and only where the copy failed or the
// user took the name, the look-alikes are as they were, and no temporary of the program's is
// left. On this disk, with and without swaps, and on FAT. QV_SEED=<n> repeats a run; the seed is
// printed.
TEST_F(TransferFaults, AnyFailureOrKillOfAFolderCopyThenTheNextWriteLosesNothingTheUserHad)
{
    std::mt19937_64 rng = seededRandom();
    const auto pick = [&](int n) { return int(rng() % quint64(n)); };
    FatImage fat(home.path());
    if (!fat.ok())
        std::printf("[   NOTE   ] no FAT file system here (%s): the rounds on FAT are left out\n", qPrintable(fat.why()));
    const QStringList pool{QStringLiteral("A.BIN"), QStringLiteral("B.BIN"), QStringLiteral("C.BIN"),
                           QStringLiteral("sub/D.BIN"), QStringLiteral("sub/E.BIN"), QStringLiteral("NEW/F.BIN")};
    const std::pair<QString, QByteArray> lookAlikes[] = {
        {QStringLiteral(".notes.txt.qvold-1-1"), "my notes"},
        {QStringLiteral(".A.BIN.qvold-1-1/A.BIN"), "my A"},
        {QStringLiteral(".x.qvtmp-1-1"), "mine"},
        {QStringLiteral("sub/.D.BIN.qvtmp-1-1"), "my D"},
    };
    constexpr int kRounds = 64;
    for (int round = 0; round < kRounds; ++round) {
        enum { Swaps, NoSwaps, Fat } where = round % 4 == 3 && fat.ok() ? Fat : pick(2) ? Swaps : NoSwaps;
        const QString root = where == Fat ? QStringLiteral("fat") : QStringLiteral("dst");
        const QString game = root + QStringLiteral("/GAME/");
        QDir(home.file(game)).removeRecursively();
        QDir(home.file(QStringLiteral("src"))).removeRecursively();
        QStringList names;
        // fusefat empties a folder it renames (and loses its clusters): on FAT no folder is new.
        if (where == Fat)
            QDir().mkpath(home.file(game + QStringLiteral("sub")));
        for (const QString &n : pool)
            if (pick(5) < 3 && !(where == Fat && n.startsWith(QLatin1String("NEW/"))))
                names << n;
        if (names.isEmpty())
            names << pool.first();
        QSet<QString> existed;
        for (const QString &n : names) {
            home.write(QStringLiteral("src/GAME/") + n, QByteArray(1 + pick(5000), char('a' + round % 26)) + n.toUtf8());
            if (!n.startsWith(QLatin1String("NEW/")) && pick(5) < 3) {
                home.write(game + n, "old " + n.toUtf8());
                existed << n;
            }
        }
        home.write(game + QStringLiteral("keep.txt"), "kept");
        const bool withLookAlikes = pick(2) == 0;
        if (withLookAlikes)
            for (const auto &[name, content] : lookAlikes)
                home.write(game + name, content);
        Settings settings;
        if (where != Swaps)
            settings << fatLike();
        if (where == Fat)
            settings.clear(); // FAT itself refuses swaps and links
        const QStringList errnos{QStringLiteral("EIO"), QStringLiteral("ENOSPC"), QStringLiteral("EACCES")};
        const QString someName = game + names.at(pick(int(names.size())));
        // On FAT no folder is made read-only (FAT keeps no modes).
        const int fault = pick(where == Fat ? 8 : 10);
        switch (where != Fat ? fault : fault == 6 ? 7 : fault == 7 ? 9 : fault) {
        case 0: settings << qMakePair(QStringLiteral("QV_KILL_AT"), QStringLiteral("rename:%1").arg(1 + pick(12))); break;
        case 1: settings << qMakePair(QStringLiteral("QV_KILL_AT"), QStringLiteral("open:%1").arg(1 + pick(14))); break;
        case 2: settings << qMakePair(QStringLiteral("QV_KILL_AT"), QStringLiteral("fsync:1")); break;
        case 3: settings << qMakePair(QStringLiteral("QV_FAULT_RENAME"), QStringLiteral("%1+:%2").arg(1 + pick(12)).arg(errnos.at(pick(3)))); break;
        case 4: settings << qMakePair(QStringLiteral("QV_FAULT_RENAME"), QStringLiteral("%1:EIO").arg(1 + pick(12))); break;
        case 5: settings << qMakePair(QStringLiteral("QV_KILL_AT"), QStringLiteral("rename:%1:%2").arg(1 + pick(2)).arg(home.file(someName))); break;
        case 6: settings << qMakePair(QStringLiteral("QV_READONLY_AT"), QStringLiteral("%1:%2").arg(pick(2) ? QStringLiteral("rename") : QStringLiteral("exchange")).arg(1 + pick(8))); break;
        case 7:
            settings << qMakePair(QStringLiteral("QV_FAULT_RENAME"), QStringLiteral("%1+:%2").arg(1 + pick(12)).arg(errnos.at(pick(3))))
                     << qMakePair(QStringLiteral("QV_FAULT_OPEN"), QStringLiteral(".quorvane-kept"));
            break;
        case 9: {
            const QString temporary = temporariesOf(home.file(someName));
            const QStringList when{QStringLiteral("syncfs:1:") + temporary, QStringLiteral("rename:%1:").arg(1 + pick(2)) + temporary,
                                   QStringLiteral("fsync:1:") + home.file(someName)};
            settings << qMakePair(QStringLiteral("QV_CUT_AT"), when.at(pick(3)));
            break;
        }
        default: break;
        }
        std::string told = "round " + std::to_string(round) + (where == Fat ? " on FAT" : where == Swaps ? " with swaps" : " without swaps")
            + ", names " + names.join(' ').toStdString() + ", there before " + QStringList(existed.values()).join(' ').toStdString()
            + (withLookAlikes ? ", look-alikes" : "") + ", faults";
        for (const auto &[key, value] : settings)
            told += ' ' + (key + QLatin1Char('=') + value).toStdString();
        SCOPED_TRACE(told);

        const Ended e = run({QStringLiteral("folder"), home.file(QStringLiteral("src/GAME")), home.file(root + QStringLiteral("/GAME"))}, settings);
        const bool done = !e.killed && e.value(QStringLiteral("outcome")).toInt() == int(FileTransfer::Outcome::Done);
        QSet<QString> keptNames;
        QSet<QString> unmarked;
        for (const QString &line : e.out.split(QLatin1Char('\n'))) {
            if (!line.startsWith(QLatin1String("kept=")))
                continue;
            const QString name = line.mid(5).section(QLatin1Char('|'), 0, 0).remove(QStringLiteral(" (empty)")).mid(home.file(game).size());
            keptNames << name;
            if (line.section(QLatin1Char('|'), 1, 1) == QLatin1String("unmarked"))
                unmarked << name;
        }
        QString byHand;
        if (e.killed && pick(2) == 0) {
            for (const QString &n : names)
                if (existed.contains(n) && !QFileInfo::exists(home.file(game + n)))
                    byHand = n;
            if (!byHand.isEmpty())
                home.write(game + byHand, "by hand");
        }
        told += byHand.isEmpty() ? std::string() : ", then " + byHand.toStdString() + " put there by hand";
        SCOPED_TRACE(told);
        // Writable again, then the next write into each folder of the copy.
        for (QDirIterator it(home.file(root), QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories); it.hasNext();) {
            const QString d = it.next();
            QFile::setPermissions(d, QFile::permissions(d) | QFileDevice::WriteOwner);
        }
        for (const QString &folder : {game, game + QStringLiteral("sub/")})
            if (QFileInfo(home.file(folder)).isDir()) {
                ASSERT_TRUE(FileReplace::write(home.file(folder + QStringLiteral("x.ini")), "x"));
            }

        if (withLookAlikes)
            for (const auto &[name, content] : lookAlikes)
                if (QFileInfo::exists(home.file(QFileInfo(game + name).path()))) {
                    EXPECT_EQ(home.read(game + name), content) << name.toStdString();
                }
        EXPECT_EQ(home.read(game + QStringLiteral("keep.txt")), QByteArray("kept"));
        for (const QString &n : names) {
            const QByteArray now = QFileInfo::exists(home.file(game + n)) ? home.read(game + n) : QByteArray("<missing>");
            const QByteArray renewed = home.read(QStringLiteral("src/GAME/") + n);
            const QByteArray old = "old " + n.toUtf8();
            const bool isOld = existed.contains(n) && now == old;
            EXPECT_TRUE(isOld || now == renewed || (n == byHand && now == "by hand") || (!existed.contains(n) && now == "<missing>"))
                << n.toStdString() << " holds " << now.left(40).toStdString();
            if (done) {
                EXPECT_EQ(now, renewed) << n.toStdString();
            }
            const bool oldKept = home.read(game + n + QStringLiteral(" (old copy)")) == old;
            if (existed.contains(n) && !(now == renewed && !keptNames.contains(n)) && !unmarked.contains(n)) {
                EXPECT_TRUE(isOld || oldKept) << "the old " << n.toStdString() << " is lost";
            }
        }
        for (const QString &copy : oldCopies(game)) {
            const QString of = copy.left(copy.indexOf(QLatin1String(" (old copy")));
            EXPECT_EQ(home.read(game + copy), "old " + of.toUtf8()) << copy.toStdString();
            EXPECT_TRUE(of == byHand || keptNames.contains(of)) << copy.toStdString() << " kept where no one took its name";
        }
        EXPECT_TRUE(temporaries(root).isEmpty()) << temporaries(root).join(' ').toStdString();
        if (HasFailure()) {
            std::printf("%s\nthe child said:\n%s\n", told.c_str(), qPrintable(e.out));
            break;
        }
    }
    if (fat.ok()) {
        EXPECT_EQ(fat.unmountAndCheck().toStdString(), std::string());
    }
}
