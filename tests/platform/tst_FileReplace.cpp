// The program's temporaries: one kind of name, held while in use, and taken away by the next
// write into their folder only when no running process holds them.
#include "FatImage.h"
#include "FileReplace.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The name the program gives a temporary of `kind` for `name`, as the process `pid` writes it.
QString ours(const QString &name, pid_t pid, quint64 number, FileReplace::Kind kind = FileReplace::Kind::New, qint64 size = 0)
{
    return QFile::decodeName(FileReplace::temporaryName(QFile::encodeName(name), kind, pid, number, size));
}

} // namespace

// A temporary's name ends in a check of the rest of it that only the program writes: a name the
// user gave, or an older version, that only looks like ours is not a temporary.
TEST(FileReplaceNames, OnlyTheProgramsOwnFormIsATemporary)
{
    using FileReplace::Kind;
    const QString made = ours(QStringLiteral("Opt.ini"), 123, 4);
    QString otherCheck = made;
    otherCheck[otherCheck.size() - 1] = otherCheck.back() == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    QString otherMark = made;
    otherMark.replace(QStringLiteral(".qvtmp-"), QStringLiteral(".qvold-"));
    const struct
    {
        QString name;
        bool isOurs;
        pid_t pid;
        quint64 number;
        Kind kind;
        qint64 size;
    } cases[] = {
        {made, true, 123, 4, Kind::New, 0},
        {ours(QStringLiteral("big game.iso"), 99, 18446744073709551615ull), true, 99, 18446744073709551615ull, Kind::New, 0},
        {ours(QStringLiteral("a.qvtmp-1"), 7, 8), true, 7, 8, Kind::New, 0}, // the last mark counts
        {ours(QStringLiteral("b.txt"), 12, 3, Kind::Aside, 0x5000), true, 12, 3, Kind::Aside, 0x5000}, // a file kept aside
        {made.toUpper(), false, 0, 0, Kind::New, 0},
        {otherCheck, false, 0, 0, Kind::New, 0},
        {otherMark, false, 0, 0, Kind::New, 0},
        {made.mid(1), false, 0, 0, Kind::New, 0},                   // not hidden
        {QStringLiteral(".Opt.ini.qvtmp-123-4"), false, 0, 0, Kind::New, 0}, // no check: the user's, or an older version's
        {QStringLiteral(".notes.txt.qvold-1-1"), false, 0, 0, Kind::New, 0},
        {QStringLiteral(".Opt.ini.qvtmp-123-4-0123456789ab"), false, 0, 0, Kind::New, 0},
        {QStringLiteral(".game.iso.k3j2h1.part"), false, 0, 0, Kind::New, 0}, // another program's partial file
        {QStringLiteral("GAME.rtf.AbC123"), false, 0, 0, Kind::New, 0},
    };
    for (const auto &c : cases) {
        pid_t pid = 0;
        quint64 number = 0;
        Kind kind = Kind::New;
        qint64 size = -1;
        EXPECT_EQ(FileReplace::isTemporaryName(QFile::encodeName(c.name), &pid, &number, &kind, &size), c.isOurs)
            << c.name.toStdString();
        if (c.isOurs) {
            EXPECT_EQ(pid, c.pid) << c.name.toStdString();
            EXPECT_EQ(number, c.number) << c.name.toStdString();
            EXPECT_EQ(kind, c.kind) << c.name.toStdString();
            EXPECT_EQ(size, c.size) << c.name.toStdString();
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
    const QString dead = make(ours(QStringLiteral("a.iso"), 999999999, 1)); // pid beyond any pid
    // The pid runs, but not the writer: init, and a process of the user's that writes nothing.
    const QString init = make(ours(QStringLiteral("b.iso"), 1, 1));
    QProcess other;
    other.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    ASSERT_TRUE(other.waitForStarted());
    const QString pidTaken = make(ours(QStringLiteral("d.iso"), pid_t(other.processId()), 1));
    // Its own pid: left by a writer of this pid in another pid namespace, or before a restart.
    const QString ownPid = make(ours(QStringLiteral("g.iso"), ::getpid(), 999999));
    const QString foreign = make(QStringLiteral(".c.iso.k3j2h1.part"));
    // A link cannot be held: it is kept until it is old.
    const QString link = home.file(ours(QStringLiteral("up"), 999999999, 2));
    ASSERT_TRUE(QFile::link(QStringLiteral(".."), link));
    // A folder copy's new folder, made whole under its temporary name: taken with what it holds,
    // its links removed and not followed.
    const QString game = ours(QStringLiteral("GAME"), 999999999, 3);
    const QString deadFolder = home.write(game + QStringLiteral("/sub/EBOOT.PBP"), "x");
    const QString outside = home.write(QStringLiteral("keep/kept.txt"), "kept");
    ASSERT_TRUE(QFile::link(home.file(QStringLiteral("keep")), home.file(game + QStringLiteral("/sub/out"))));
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

    QStringList expected{dead, init, pidTaken, ownPid, released.filePath(), home.file(game)};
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
// left there: back under its name when that is free; gone when its new version took the name (no
// longer under its temporary name, and the name holds a file of its size); otherwise beside it as
// "<name> (old copy)": the new file still waits under its temporary name (a file of that name was
// put there by hand), the name holds a file of another size or a folder, or the copy failed and
// marked it kept. So too a temporary file a failed copy marked kept, and a folder a link waited in
// that holds the file the link replaced. A held one is left alone.
TEST(FileReplaceSweep, AFileKeptAsideGoesBackToItsNameOrGoes)
{
    TempHome home;
    quint64 number = 0;
    // The old file of `name` kept aside for a new file of `size` bytes, and that new file under
    // its temporary name when it `waits`.
    const auto aside = [&](const QString &name, const QByteArray &old, qint64 size, bool waits, bool marked) {
        ++number;
        const QString folder = ours(name, 999999999, number, FileReplace::Kind::Aside, size);
        home.write(folder + QLatin1Char('/') + name, old);
        if (marked) {
            EXPECT_TRUE(FileReplace::markKept(QFile::encodeName(home.file(folder))));
        }
        if (waits)
            home.write(ours(name, 999999999, number), QByteArray(size, 'n'));
    };
    aside(QStringLiteral("free.txt"), "old free", 11, true, false);
    aside(QStringLiteral("renewed.txt"), "old renewed", 11, false, false);
    home.write(QStringLiteral("renewed.txt"), "new renewed");
    // Taken by hand while the new file waited, by a file of the new file's size.
    aside(QStringLiteral("EBOOT.PBP"), "old eboot", 11, true, false);
    home.write(QStringLiteral("EBOOT.PBP"), "hand placed");
    aside(QStringLiteral("resized.txt"), "old resized", 11, false, false);
    home.write(QStringLiteral("resized.txt"), "another size");
    aside(QStringLiteral("failed.txt"), "old failed", 10, false, true);
    home.write(QStringLiteral("failed.txt"), "new failed");
    aside(QStringLiteral("folder"), "old folder", 11, false, false);
    home.write(QStringLiteral("folder/mine.txt"), "mine");
    aside(QStringLiteral("empty"), QByteArray(), 0, false, false);
    QFile::remove(home.file(ours(QStringLiteral("empty"), 999999999, number, FileReplace::Kind::Aside, 0) + QStringLiteral("/empty")));
    // Swapped into the new file's temporary and marked kept by a failed copy: its name is free, or
    // holds the new file.
    for (const QString &name : {QStringLiteral("swapped.txt"), QStringLiteral("given.txt")}) {
        const QString temp = home.write(ours(name, 999999999, ++number), "old " + name.toUtf8());
        QFile f(temp);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_TRUE(FileReplace::markFileKept(f.handle()));
    }
    home.write(QStringLiteral("swapped.txt"), "new swapped");
    // The folder a link waited in, holding the file the link replaced, marked kept.
    const QString linkFolder = ours(QStringLiteral("up"), 999999999, ++number);
    home.write(linkFolder + QStringLiteral("/up"), "old up");
    ASSERT_TRUE(FileReplace::markKept(QFile::encodeName(home.file(linkFolder))));
    ASSERT_TRUE(QFile::link(QStringLiteral(".."), home.file(QStringLiteral("up"))));
    FileReplace::Temporary live(home.file(QStringLiteral("live.txt")), FileReplace::Kind::Aside);
    ASSERT_TRUE(live.createFolder(0700));
    home.write(QStringLiteral("live.txt"), "new live");
    QFile::copy(home.file(QStringLiteral("live.txt")), live.filePath() + QStringLiteral("/live.txt"));

    EXPECT_EQ(FileReplace::removeStaleTemporaries(home.path()), 12);
    QStringList left = QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    left.removeAll(QStringLiteral("xdg")); // the test home's own
    EXPECT_EQ(left.join(QLatin1Char('|')).toStdString(),
              (QStringList{QFileInfo(live.filePath()).fileName(), QStringLiteral("EBOOT.PBP"), QStringLiteral("EBOOT.PBP (old copy)"),
                           QStringLiteral("failed.txt"), QStringLiteral("failed.txt (old copy)"), QStringLiteral("folder"),
                           QStringLiteral("folder (old copy)"), QStringLiteral("free.txt"), QStringLiteral("given.txt"),
                           QStringLiteral("live.txt"), QStringLiteral("renewed.txt"), QStringLiteral("resized.txt"),
                           QStringLiteral("resized.txt (old copy)"), QStringLiteral("swapped.txt"),
                           QStringLiteral("swapped.txt (old copy)"), QStringLiteral("up"), QStringLiteral("up (old copy)")})
                  .join(QLatin1Char('|'))
                  .toStdString());
    const std::pair<const char *, QByteArray> contents[] = {
        {"free.txt", "old free"},
        {"renewed.txt", "new renewed"},
        {"EBOOT.PBP", "hand placed"},
        {"EBOOT.PBP (old copy)", "old eboot"},
        {"resized.txt (old copy)", "old resized"},
        {"failed.txt", "new failed"},
        {"failed.txt (old copy)", "old failed"},
        {"folder (old copy)", "old folder"},
        {"folder/mine.txt", "mine"},
        {"given.txt", "old given.txt"},
        {"swapped.txt", "new swapped"},
        {"swapped.txt (old copy)", "old swapped.txt"},
        {"up (old copy)", "old up"},
    };
    for (const auto &[name, content] : contents)
        EXPECT_EQ(home.read(QString::fromUtf8(name)), content) << name;
    // What was marked kept loses the mark once it is where the user sees it.
    for (const char *name : {"given.txt", "swapped.txt (old copy)"}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(home.file(QString::fromUtf8(name))).constData(), &st), 0);
        EXPECT_FALSE(st.st_mode & S_ISVTX) << name;
    }
}

// A file kept aside whose name is that of the mark that keeps such a file, in either case, is
// the file and not a mark: back at its name while its new file waits, gone once the new file has
// the name, and kept beside it when marked. On this disk and on FAT, which takes the two cases
// for one name. A folder copy's new folder holding the user's own .quorvane-kept goes whole.
TEST(FileReplaceSweep, AFileNamedAsTheMarkIsAFileAndNoNameInANewFolderIsAMark)
{
    TempHome home;
    FatImage fat(home.path());
    if (!fat.ok())
        std::printf("[   NOTE   ] no FAT file system here (%s): only the steps on this disk run\n", qPrintable(fat.why()));
    enum Case { Waits, Renewed, RenewedButMarked };
    quint64 number = 0;
    for (const bool onFat : {false, true}) {
        if (onFat && !fat.ok())
            continue;
        const QDir dir(onFat ? fat.path() : home.file(QStringLiteral("disk")));
        for (const QString &name : {QStringLiteral(".quorvane-kept"), QStringLiteral(".QUORVANE-KEPT")}) {
            for (const Case c : {Waits, Renewed, RenewedButMarked}) {
                SCOPED_TRACE((onFat ? "on FAT, " : "on this disk, ") + name.toStdString() + ", case " + std::to_string(c));
                QDir(dir.path()).removeRecursively();
                QDir().mkpath(dir.path());
                const QString folder = dir.filePath(ours(name, 999999999, ++number, FileReplace::Kind::Aside, 3));
                QDir().mkpath(folder);
                home.write(QDir(home.path()).relativeFilePath(folder + QLatin1Char('/') + name), "old");
                if (c == RenewedButMarked) {
                    ASSERT_TRUE(FileReplace::markKept(QFile::encodeName(folder)));
                }
                const QString renewed = c == Waits ? dir.filePath(ours(name, 999999999, number)) : dir.filePath(name);
                home.write(QDir(home.path()).relativeFilePath(renewed), "new");

                EXPECT_EQ(FileReplace::removeStaleTemporaries(dir.path()), c == Waits ? 2 : 1);
                QStringList expected{name};
                if (c == RenewedButMarked)
                    expected << name + QStringLiteral(" (old copy)");
                EXPECT_EQ(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)
                              .join(QLatin1Char('|'))
                              .toStdString(),
                          expected.join(QLatin1Char('|')).toStdString());
                EXPECT_EQ(home.read(QDir(home.path()).relativeFilePath(dir.filePath(name))), c == Waits ? "old" : "new");
                if (c == RenewedButMarked) {
                    EXPECT_EQ(home.read(QDir(home.path()).relativeFilePath(dir.filePath(expected.last()))), "old");
                }
            }
        }
        // A killed folder copy's new folder: what the user's folder held, a note named as the
        // mark and PSP_GAME (whose name is free beside it) among it.
        QDir(dir.path()).removeRecursively();
        const QString made = dir.filePath(ours(QStringLiteral("GAME"), 999999999, ++number));
        for (const char *inside : {"/.quorvane-kept", "/PSP_GAME/DATA.BIN"})
            home.write(QDir(home.path()).relativeFilePath(made + QLatin1String(inside)), "mine");
        EXPECT_EQ(FileReplace::removeStaleTemporaries(dir.path()), 1);
        EXPECT_TRUE(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty())
            << dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).join(' ').toStdString();
    }
    if (fat.ok()) {
        EXPECT_EQ(fat.unmountAndCheck().toStdString(), std::string());
    }
}

TEST(FileReplaceSweep, ATemporaryFileIsMadeNewBesideItsTargetAndGoesUnlessKept)
{
    TempHome home;
    const QString stale = home.write(QStringLiteral("sys/") + ours(QStringLiteral("x.dat"), 999999999, 1), "half");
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
