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
        EXPECT_EQ(FileReplace::isTemporaryName(c.name, &pid, &number), c.ours) << c.name;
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

TEST(FileReplaceSweep, TakesOnlyWhatNoRunningProcessHolds)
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
    const QString foreign = make(QStringLiteral(".c.iso.k3j2h1.part"));
    const QString deadLink = home.file(QStringLiteral(".up.qvtmp-999999999-2"));
    ASSERT_TRUE(QFile::link(QStringLiteral(".."), deadLink));
    // A folder copy's new folder, made whole under its temporary name: taken with what it holds,
    // its links removed and not followed.
    const QString deadFolder = home.write(QStringLiteral(".GAME.qvtmp-999999999-3/sub/EBOOT.PBP"), "x");
    const QString outside = home.write(QStringLiteral("keep/kept.txt"), "kept");
    ASSERT_TRUE(QFile::link(home.file(QStringLiteral("keep")), home.file(QStringLiteral(".GAME.qvtmp-999999999-3/sub/out"))));
    const QString foreignFolder = home.write(QStringLiteral(".GAME.k3j2h1/x"), "x");

    // This process's own: held while its holder lives, stale once released.
    FileReplace::Temporary mine(home.file(QStringLiteral("e.iso")));
    QFile(mine.filePath()).open(QIODevice::WriteOnly);
    FileReplace::Temporary released(home.file(QStringLiteral("f.iso")));
    QFile(released.filePath()).open(QIODevice::WriteOnly);
    released.release();

    QStringList expected{dead,     init, pidTaken, deadLink, released.filePath(),
                         home.file(QStringLiteral(".GAME.qvtmp-999999999-3"))};
    expected.sort();
    EXPECT_EQ(FileReplace::staleTemporaries(home.path()), expected);
    EXPECT_EQ(FileReplace::removeStaleTemporaries(home.path()), 6);
    for (const QString &gone : expected)
        EXPECT_FALSE(QFileInfo(gone).exists() || QFileInfo(gone).isSymLink()) << gone.toStdString();
    for (const QString &kept : {foreign, mine.filePath(), outside, foreignFolder})
        EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
    EXPECT_FALSE(QFileInfo::exists(deadFolder));
    other.kill();
    other.waitForFinished();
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
