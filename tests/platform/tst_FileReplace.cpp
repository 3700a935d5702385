// The program's temporaries: one kind of name, held while in use, and taken away by the next
// write into their folder only when no running process holds them.
#include "FileReplace.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

TEST(FileReplaceNames, OnlyTheProgramsOwnFormIsATemporary)
{
    const struct
    {
        const char *name;
        bool ours;
        pid_t pid;
        quint64 number;
    } cases[] = {
        {".Opt.ini.qvtmp-123-4", true, 123, 4},
        {".big game.iso.qvtmp-99-18446744073709551615", true, 99, 18446744073709551615ull},
        {".a.qvtmp-1.qvtmp-7-8", true, 7, 8},       // the last mark counts
        {".b.txt.qvold-12-3", true, 12, 3},         // a folder of a file kept aside
        {"Opt.ini.qvtmp-123-4", false, 0, 0},       // not hidden
        {"..qvtmp-123-4", false, 0, 0},             // no name
        {".Opt.ini.qvtmp-123", false, 0, 0},        // no number
        {".Opt.ini.qvtmp-x-4", false, 0, 0},
        {".Opt.ini.qvtmp-123-4a", false, 0, 0},
        {".Opt.ini.qvtmp-0-4", false, 0, 0},
        {".Opt.ini.qvtmp--4", false, 0, 0},
        {".game.iso.k3j2h1.part", false, 0, 0},     // another program's (or an older) partial file
        {"GAME.rtf.AbC123", false, 0, 0},
    };
    for (const auto &c : cases) {
        pid_t pid = 0;
        quint64 number = 0;
        FileReplace::Kind kind = FileReplace::Kind::New;
        EXPECT_EQ(FileReplace::isTemporaryName(c.name, &pid, &number, &kind), c.ours) << c.name;
        if (c.ours) {
            EXPECT_EQ(kind, QByteArray(c.name).contains(".qvold-") ? FileReplace::Kind::Aside : FileReplace::Kind::New) << c.name;
        }
        if (c.ours) {
            EXPECT_EQ(pid, c.pid) << c.name;
            EXPECT_EQ(number, c.number) << c.name;
        }
    }
}

TEST(FileReplaceNames, ALongNameIsCutToFitTheFileSystem)
{
    TempHome home;
    const QString longName = QString(300, QChar(0x00E9)) + QStringLiteral(".iso"); // two bytes each
    const FileReplace::Temporary temp(home.file(longName));
    const QByteArray name = temp.path().mid(temp.path().lastIndexOf('/') + 1);
    EXPECT_LE(name.size(), 255);
    EXPECT_TRUE(FileReplace::isTemporaryName(name));
    QFile f(temp.filePath());
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << f.errorString().toStdString();
    EXPECT_EQ(QString::fromUtf8(name).toUtf8(), name); // cut between characters
}

// A sweep takes what no one holds, whatever pid its name carries, and keeps what a writer holds
// (this process's too: each hold is a lock of its own). What cannot be told is kept until old.
TEST(FileReplaceSweep, TakesOnlyWhatNoOneHolds)
{
    TempHome home;
    const auto make = [&](const QString &name) { return home.write(name, "x"); };
    const QString dead = make(QStringLiteral(".a.iso.qvtmp-999999999-1"));       // pid beyond any pid
    // The pid runs, but not the writer: init, and a process of the user's that writes nothing.
    const QString init = make(QStringLiteral(".b.iso.qvtmp-1-1"));
    QProcess other;
    other.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    ASSERT_TRUE(other.waitForStarted());
    const QString pidTaken = make(QStringLiteral(".d.iso.qvtmp-%1-1").arg(other.processId()));
    // Its own pid: left by a writer of this pid in another pid namespace, or before a restart.
    const QString ownPid = make(QStringLiteral(".g.iso.qvtmp-%1-999999").arg(::getpid()));
    const QString foreign = make(QStringLiteral(".c.iso.k3j2h1.part"));
    // A link cannot be held: it is kept until it is old.
    const QString link = home.file(QStringLiteral(".up.qvtmp-999999999-2"));
    ASSERT_TRUE(QFile::link(QStringLiteral(".."), link));
    // A folder copy's new folder, made whole under its temporary name: taken with what it holds,
    // its links removed and not followed.
    const QString deadFolder = home.write(QStringLiteral(".GAME.qvtmp-999999999-3/sub/EBOOT.PBP"), "x");
    const QString outside = home.write(QStringLiteral("keep/kept.txt"), "kept");
    ASSERT_TRUE(QFile::link(home.file(QStringLiteral("keep")), home.file(QStringLiteral(".GAME.qvtmp-999999999-3/sub/out"))));
    const QString foreignFolder = home.write(QStringLiteral(".GAME.k3j2h1/x"), "x");

    // This process's own: held while its holder lives, stale once released.
    FileReplace::Temporary mine(home.file(QStringLiteral("e.iso")));
    const int fd = mine.createFile();
    ASSERT_GE(fd, 0);
    ::close(fd); // the hold is the temporary's, not the writer's descriptor
    FileReplace::Temporary mineFolder(home.file(QStringLiteral("NEW")));
    ASSERT_TRUE(mineFolder.createFolder());
    FileReplace::Temporary released(home.file(QStringLiteral("f.iso")));
    ::close(released.createFile());
    released.release();

    QStringList expected{dead, init, pidTaken, ownPid, released.filePath(), home.file(QStringLiteral(".GAME.qvtmp-999999999-3"))};
    expected.sort();
    EXPECT_EQ(FileReplace::staleTemporaries(home.path()), expected);
    EXPECT_EQ(FileReplace::removeStaleTemporaries(home.path()), 6);
    for (const QString &gone : expected)
        EXPECT_FALSE(QFileInfo(gone).exists() || QFileInfo(gone).isSymLink()) << gone.toStdString();
    for (const QString &kept : {foreign, mine.filePath(), mineFolder.filePath(), outside, foreignFolder})
        EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(deadFolder));

    // Once it is old, what cannot be told goes too.
    FileReplace::setKeptWhenUnknown(-1);
    EXPECT_EQ(FileReplace::removeStaleTemporaries(home.path()), 1);
    FileReplace::setKeptWhenUnknown(24 * 60 * 60);
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    // A held one goes by its holder's hand.
    EXPECT_TRUE(mineFolder.remove());
    EXPECT_FALSE(QFileInfo::exists(mineFolder.filePath()));
    other.kill();
    other.waitForFinished();
}

// A file a copy moved out of the way (into a folder of the second kind) that its copy, killed,
// left there: back under its name when that is free; gone when its new version has the name;
// beside it as "<name> (old copy)" when the copy failed and marked it kept, or when something
// else has the name now. A held one is left alone.
TEST(FileReplaceSweep, AFileKeptAsideGoesBackToItsNameOrGoes)
{
    TempHome home;
    const auto aside = [&](const QString &name, const QByteArray &old, bool marked) {
        const QString folder = QStringLiteral(".%1.qvold-999999999-%2").arg(name).arg(qHash(name));
        home.write(folder + QLatin1Char('/') + name, old);
        if (marked) {
            EXPECT_TRUE(FileReplace::markKept(QFile::encodeName(home.file(folder))));
        }
        return home.file(folder);
    };
    aside(QStringLiteral("free.txt"), "old free", false);
    aside(QStringLiteral("renewed.txt"), "old renewed", false);
    home.write(QStringLiteral("renewed.txt"), "new renewed");
    aside(QStringLiteral("failed.txt"), "old failed", true);
    home.write(QStringLiteral("failed.txt"), "new failed");
    aside(QStringLiteral("folder"), "old folder", false);
    home.write(QStringLiteral("folder/mine.txt"), "mine");
    aside(QStringLiteral("empty"), QByteArray(), false);
    QFile::remove(home.file(QStringLiteral(".empty.qvold-999999999-%1/empty").arg(qHash(QStringLiteral("empty")))));
    FileReplace::Temporary live(home.file(QStringLiteral("live.txt")), FileReplace::Kind::Aside);
    ASSERT_TRUE(live.createFolder(0700));
    home.write(QStringLiteral("live.txt"), "new live");
    QFile::copy(home.file(QStringLiteral("live.txt")), live.filePath() + QStringLiteral("/live.txt"));

    EXPECT_EQ(FileReplace::removeStaleTemporaries(home.path()), 5);
    QStringList left = QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    left.removeAll(QStringLiteral("xdg")); // the test home's own
    EXPECT_EQ(left.join(QLatin1Char('|')).toStdString(),
              (QStringList{QFileInfo(live.filePath()).fileName(), QStringLiteral("failed.txt"),
                           QStringLiteral("failed.txt (old copy)"), QStringLiteral("folder"), QStringLiteral("folder (old copy)"),
                           QStringLiteral("free.txt"), QStringLiteral("live.txt"), QStringLiteral("renewed.txt")})
                  .join(QLatin1Char('|'))
                  .toStdString());
    EXPECT_EQ(home.read(QStringLiteral("free.txt")), QByteArray("old free"));
    EXPECT_EQ(home.read(QStringLiteral("renewed.txt")), QByteArray("new renewed"));
    EXPECT_EQ(home.read(QStringLiteral("failed.txt")), QByteArray("new failed"));
    EXPECT_EQ(home.read(QStringLiteral("failed.txt (old copy)")), QByteArray("old failed"));
    EXPECT_EQ(home.read(QStringLiteral("folder (old copy)")), QByteArray("old folder"));
    EXPECT_EQ(home.read(QStringLiteral("folder/mine.txt")), QByteArray("mine"));
}

TEST(FileReplaceSweep, ATemporaryFileIsMadeNewBesideItsTargetAndGoesUnlessKept)
{
    TempHome home;
    const QString stale = home.write(QStringLiteral("sys/.x.dat.qvtmp-999999999-1"), "half");
    QString kept;
    {
        FileReplace::TemporaryFile file(home.file(QStringLiteral("sys/x.dat")));
        ASSERT_TRUE(file.open());
        EXPECT_FALSE(QFile::exists(stale)); // the folder's stale temporaries went first
        EXPECT_TRUE(FileReplace::isTemporaryName(QFile::encodeName(QFileInfo(file.fileName()).fileName())));
        EXPECT_EQ(QFileInfo(file.fileName()).absolutePath(), home.file(QStringLiteral("sys")));
        EXPECT_EQ(QFile::permissions(file.fileName()) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        EXPECT_TRUE(FileReplace::staleTemporaries(home.file(QStringLiteral("sys"))).isEmpty()); // held
        FileReplace::TemporaryFile other(home.file(QStringLiteral("sys/x.dat")));
        ASSERT_TRUE(other.open());
        EXPECT_NE(other.fileName(), file.fileName());
        other.setAutoRemove(false);
        kept = other.fileName();
    }
    EXPECT_EQ(QDir(home.file(QStringLiteral("sys"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(kept).fileName()});
}

TEST(FileReplaceSaveFile, AStreamReplacesTheFileWholeOnlyWhenCommitted)
{
    TempHome home;
    const QString path = home.write(QStringLiteral("pics/snap.png"), "old");
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    const QString link = home.file(QStringLiteral("snap-link.png"));
    ASSERT_TRUE(QFile::link(path, link));
    const auto left = [&] { return QDir(home.file(QStringLiteral("pics"))).entryList(QDir::Files | QDir::Hidden); };

    // Not committed, or cancelled: the old file stays and nothing else is left.
    for (const bool cancel : {false, true}) {
        FileReplace::SaveFile f(link);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("half");
        if (cancel) {
            f.cancelWriting();
            EXPECT_FALSE(f.commit());
        }
    }
    EXPECT_EQ(home.read(QStringLiteral("pics/snap.png")), QByteArray("old"));
    EXPECT_EQ(left(), QStringList{QStringLiteral("snap.png")});

    // Committed through the link: the link's file is replaced and keeps its permissions.
    {
        FileReplace::SaveFile f(link);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < 3; ++i)
            f.write("new ");
        ASSERT_TRUE(f.commit()) << f.errorString().toStdString();
    }
    EXPECT_EQ(home.read(QStringLiteral("pics/snap.png")), QByteArray("new new new "));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFile::permissions(path) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    EXPECT_EQ(left(), QStringList{QStringLiteral("snap.png")});
}
