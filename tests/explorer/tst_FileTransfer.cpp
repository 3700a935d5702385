// Copying and deleting: chunks and their progress, cancel, replacement, folders, a full disk.
#include "FileTransfer.h"
#include "ReadOnlyFolder.h"
#include "TransferTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// Each progress report carries the bytes done so far and the total. With chunks of 1024 bytes a
// 2500-byte file yields three steps: two full chunks (1024, 2048) and a last partial chunk of 452
// bytes (2500).
TEST_F(TransferTest, ChunksReportEveryStepAndTheCopyIsExact)
{
    FileTransfer::setChunkSize(1024);
    const QString src = write(QStringLiteral("src/game.iso"), 2500);
    QDir().mkpath(home.file(QStringLiteral("dst")));
    QList<std::int64_t> steps;
    const auto r = FileTransfer::copyFile(src, home.file(QStringLiteral("dst/game.iso")),
                                          [&](std::int64_t done, std::int64_t total) {
                                              EXPECT_EQ(total, 2500);
                                              // Told again while the disk is flushed: once per step here.
                                              if (steps.isEmpty() || steps.constLast() != done)
                                                  steps << done;
                                              // Returning true lets the copy go on; the cancel
                                              // tests below return false to stop it.
                                              return true;
                                          });
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(steps, (QList<std::int64_t>{1024, 2048, 2500}));
    EXPECT_EQ(home.read(QStringLiteral("dst/game.iso")), home.read(QStringLiteral("src/game.iso")));
    EXPECT_EQ(entries(QStringLiteral("dst")), QStringList{QStringLiteral("game.iso")}); // no temporary left
}

// Two edge cases: a source of zero bytes must still produce a regular file of size 0, and a short
// source copied over a longer target must not keep the target's tail.
TEST_F(TransferTest, EmptyFilesAreCopiedAndLongerTargetsReplacedWhole)
{
    const QString empty = home.write(QStringLiteral("src/empty.txt"), QByteArray());
    QDir().mkpath(home.file(QStringLiteral("dst")));
    ASSERT_TRUE(FileTransfer::copyFile(empty, home.file(QStringLiteral("dst/empty.txt")), {}).ok());
    EXPECT_TRUE(QFileInfo(home.file(QStringLiteral("dst/empty.txt"))).isFile());
    EXPECT_EQ(QFileInfo(home.file(QStringLiteral("dst/empty.txt"))).size(), 0);

    const QString src = write(QStringLiteral("src/short.bin"), 100);
    home.write(QStringLiteral("dst/short.bin"), QByteArray(5000, 'x'));
    ASSERT_TRUE(FileTransfer::copyFile(src, home.file(QStringLiteral("dst/short.bin")), {}).ok());
    // The target held 5000 bytes of 'x' and the source has 100, so equal contents prove the old
    // tail was cut off, not just overwritten at the front.
    EXPECT_EQ(home.read(QStringLiteral("dst/short.bin")), home.read(QStringLiteral("src/short.bin")));
}

// With chunks of 1000 bytes the 10000-byte file would take ten reports; the callback stops it at
// the third.
TEST_F(TransferTest, CancelLeavesNoPartFileAndTheOldTargetIntact)
{
    FileTransfer::setChunkSize(1000);
    const QString src = write(QStringLiteral("src/big.iso"), 10000);
    home.write(QStringLiteral("dst/big.iso"), "the old file");
    int calls = 0;
    const auto r = FileTransfer::copyFile(src, home.file(QStringLiteral("dst/big.iso")),
                                          [&](std::int64_t, std::int64_t) { return ++calls < 3; });
    EXPECT_EQ(r.outcome, FileTransfer::Outcome::Cancelled);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(home.read(QStringLiteral("dst/big.iso")), QByteArray("the old file"));
    EXPECT_EQ(entries(QStringLiteral("dst")), QStringList{QStringLiteral("big.iso")});
    EXPECT_EQ(QFileInfo(src).size(), 10000); // the source is untouched
}

// Copying a file onto its own path and a folder into one of its own subfolders are both refused
// before anything is made.
TEST_F(TransferTest, FileOntoItselfAndFolderIntoItselfAreRefused)
{
    const QString src = write(QStringLiteral("src/a.iso"), 10);
    EXPECT_EQ(FileTransfer::copyFile(src, src, {}).outcome, FileTransfer::Outcome::Refused);
    EXPECT_EQ(home.read(QStringLiteral("src/a.iso")).size(), 10);
    EXPECT_EQ(FileTransfer::copyFolder(home.file(QStringLiteral("src")), home.file(QStringLiteral("src/inner")), {}).outcome,
              FileTransfer::Outcome::Refused);
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("src/inner"))));
}

// The source mixes chunked, hidden, empty and link entries with a target that already holds one of
// its names and one of its own.
TEST_F(TransferTest, FoldersGoFileByFileIntoAnExistingTarget)
{
    FileTransfer::setChunkSize(512);
    write(QStringLiteral("src/GAME/EBOOT.PBP"), 1500);
    write(QStringLiteral("src/GAME/sub/data.bin"), 600);
    home.write(QStringLiteral("src/GAME/.hidden"), "h");
    home.write(QStringLiteral("src/GAME/empty"), QByteArray());
    QFile::link(QStringLiteral("EBOOT.PBP"), home.file(QStringLiteral("src/GAME/link")));
    home.write(QStringLiteral("dst/GAME/keep.txt"), "kept");
    home.write(QStringLiteral("dst/GAME/EBOOT.PBP"), "old");
    QStringList files;
    std::int64_t last = 0;
    const auto r = FileTransfer::copyFolder(
        home.file(QStringLiteral("src/GAME")), home.file(QStringLiteral("dst/GAME")),
        [&](std::int64_t done, std::int64_t total) {
            // The total is 1500 (EBOOT.PBP) + 600 (data.bin) + 1 (.hidden) + 0 (empty) = 2101; the
            // link adds nothing.
            EXPECT_EQ(total, 2101);
            // Across files the running count never goes back, so `last` ends at the total.
            EXPECT_GE(done, last);
            last = done;
            return true;
        },
        [&](const QString &source, const QString &) { files << QFileInfo(source).fileName(); });
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(last, 2101);
    files.sort();
    EXPECT_EQ(files, (QStringList{".hidden", "EBOOT.PBP", "data.bin", "empty"}));
    EXPECT_EQ(home.read(QStringLiteral("dst/GAME/EBOOT.PBP")), home.read(QStringLiteral("src/GAME/EBOOT.PBP")));
    EXPECT_EQ(home.read(QStringLiteral("dst/GAME/sub/data.bin")), home.read(QStringLiteral("src/GAME/sub/data.bin")));
    // A file only in the target stays: the folder copy merges into the existing folder rather than
    // replacing it.
    EXPECT_EQ(home.read(QStringLiteral("dst/GAME/keep.txt")), QByteArray("kept"));
    EXPECT_TRUE(QFileInfo(home.file(QStringLiteral("dst/GAME/link"))).isSymLink());
}

// What the target folder holds under a file's name before the copy: a folder (or a link to one)
// ends the copy before anything is written, and leaves the folder as it was; a link to a file,
// or one to nowhere, is replaced by the file.
TEST_F(TransferTest, AFolderUnderAFilesNameInTheTargetEndsTheCopyAndALinkIsReplaced)
{
    write(QStringLiteral("src/GAME/a.bin"), 700);
    write(QStringLiteral("src/GAME/b.bin"), 900);
    const struct
    {
        const char *what;
        QString link; // the text of a link at dst/GAME/b.bin; empty: a folder there
        bool copied;
    } cases[] = {
        {"a folder", QString(), false},
        {"a link to a folder", QStringLiteral("sub"), false},
        {"a link to a file", QStringLiteral("keep.txt"), true},
        {"a link to nowhere", QStringLiteral("gone"), true},
    };
    // The target tree is rebuilt for each case, so no case sees what an earlier one left.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(home.file(QStringLiteral("dst"))).removeRecursively();
        home.write(QStringLiteral("dst/GAME/keep.txt"), "kept");
        home.write(QStringLiteral("dst/GAME/sub/mine.txt"), "mine");
        if (c.link.isEmpty())
            home.write(QStringLiteral("dst/GAME/b.bin/mine.txt"), "mine");
        else
            ASSERT_TRUE(QFile::link(c.link, home.file(QStringLiteral("dst/GAME/b.bin"))));
        // Taken before the copy, so a refused case can show that not even a.bin was written.
        const QStringList before = entries(QStringLiteral("dst/GAME"));
        const auto r = FileTransfer::copyFolder(home.file(QStringLiteral("src/GAME")), home.file(QStringLiteral("dst/GAME")), {});
        EXPECT_EQ(home.read(QStringLiteral("dst/GAME/keep.txt")), QByteArray("kept"));
        EXPECT_EQ(home.read(QStringLiteral("dst/GAME/sub/mine.txt")), QByteArray("mine"));
        // Folder cases (real or through a link) must fail with EISDIR naming b.bin and leave the
        // listing unchanged.
        if (!c.copied) {
            EXPECT_EQ(r.outcome, FileTransfer::Outcome::TargetError);
            EXPECT_EQ(r.error, EISDIR);
            EXPECT_EQ(r.path, home.file(QStringLiteral("dst/GAME/b.bin")));
            EXPECT_EQ(entries(QStringLiteral("dst/GAME")), before);
            continue;
        }
        ASSERT_TRUE(r.ok()) << r.message.toStdString();
        EXPECT_FALSE(QFileInfo(home.file(QStringLiteral("dst/GAME/b.bin"))).isSymLink());
        EXPECT_EQ(home.read(QStringLiteral("dst/GAME/b.bin")), home.read(QStringLiteral("src/GAME/b.bin")));
        EXPECT_EQ(home.read(QStringLiteral("dst/GAME/a.bin")), home.read(QStringLiteral("src/GAME/a.bin")));
        // In the replaced cases b.bin is now a plain file and the user's keep.txt and sub are
        // still beside the copy.
        EXPECT_EQ(entries(QStringLiteral("dst/GAME")), (QStringList{"a.bin", "b.bin", "keep.txt", "sub"}));
    }
}

// Each source gets a different mode, including group and other write bits that a mask of 022 would
// clear on a freshly created file.
TEST_F(TransferTest, CopiesKeepTheSourcesPermissions)
{
    // Whether the process's mask keeps a mode or takes bits of it, the copy has the source's.
    const mode_t mask = ::umask(022);
    const QFileDevice::Permissions rw = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileDevice::Permissions modes[] = {
        rw,
        rw | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
            | QFileDevice::ExeOther,
        rw | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther,
        QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther,
    };
    for (int i = 0; i < 4; ++i) {
        const QString src = home.write(QStringLiteral("src/GAME/f%1").arg(i), "x");
        QFile::setPermissions(src, modes[i]);
    }
    const auto r = FileTransfer::copyFolder(home.file(QStringLiteral("src/GAME")), home.file(QStringLiteral("dst/GAME")), {});
    // The single-file path is checked too, with the mode that has rw for everyone.
    const auto one = FileTransfer::copyFile(home.file(QStringLiteral("src/GAME/f2")), home.file(QStringLiteral("dst/one")), {});
    ::umask(mask);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    ASSERT_TRUE(one.ok()) << one.message.toStdString();
    // 0x7077 keeps the owner, group and other bits and drops Qt's "User" bits (0x0700), which Qt
    // fills in from the current user rather than from the file's mode.
    const auto permissions = [&](const QString &relative) { return QFile::permissions(home.file(relative)) & 0x7077; };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(permissions(QStringLiteral("dst/GAME/f%1").arg(i)), modes[i]) << i;
    EXPECT_EQ(permissions(QStringLiteral("dst/one")), modes[2]);
}

// flushToDisk reports through its second argument which way it flushed: the file system of the
// given folder descriptor, or every file system when the descriptor is -1.
TEST_F(TransferTest, AFolderThatCannotBeOpenedIsFlushedWithEveryFileSystem)
{
    // The destination folder opens: its own file system is flushed.
    QDir().mkpath(home.file(QStringLiteral("dst")));
    const int folder = ::open(QFile::encodeName(home.file(QStringLiteral("dst"))).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    FileTransfer::Flush way = FileTransfer::Flush::Everything;
    EXPECT_EQ(FileTransfer::flushToDisk(folder, &way), 0);
    EXPECT_EQ(way, FileTransfer::Flush::FolderFileSystem);
    ::close(folder);

    // It did not open (no read right, no descriptor left): the files still reach the disk before
    // they are named, through a flush of everything, never skipped.
    way = FileTransfer::Flush::FolderFileSystem;
    EXPECT_EQ(FileTransfer::flushToDisk(-1, &way), 0);
    EXPECT_EQ(way, FileTransfer::Flush::Everything);

    // A flush that fails says so.
    rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    // Open descriptors are always numbered below the soft limit, so this number is never open. The
    // cap at 2^30 keeps an unlimited value inside an int.
    const int neverOpen = int(std::min<rlim_t>(limit.rlim_cur, 1 << 30)); // descriptors lie below the limit
    // Cleared first so that EBADF can only come from this call.
    errno = 0;
    EXPECT_EQ(FileTransfer::flushToDisk(neverOpen), -1);
    EXPECT_EQ(errno, EBADF);
}

// Both files take three 100-byte chunks, so whichever file goes first, the fourth report falls in
// the second file. At that point one file is finished and named inside the copy while the other is
// only part written.
TEST_F(TransferTest, ACancelledFolderCopyTakesBackWhatItMade)
{
    FileTransfer::setChunkSize(100);
    write(QStringLiteral("src/GAME/a.bin"), 300);
    write(QStringLiteral("src/GAME/sub/b.bin"), 300);
    ASSERT_TRUE(QFile::link(QStringLiteral("a.bin"), home.file(QStringLiteral("src/GAME/link"))));
    home.write(QStringLiteral("dst/GAME/keep.txt"), "kept");
    int calls = 0;
    const auto r = FileTransfer::copyFolder(home.file(QStringLiteral("src/GAME")), home.file(QStringLiteral("dst/GAME")),
                                            [&](std::int64_t, std::int64_t) { return ++calls < 4; });
    EXPECT_EQ(r.outcome, FileTransfer::Outcome::Cancelled);
    // The folder that was there keeps only what it had; no file, link or folder of the copy is
    // left, named or not.
    EXPECT_EQ(entries(QStringLiteral("dst/GAME")), QStringList{QStringLiteral("keep.txt")});
}

// A real full file system: a small tmpfs where the machine allows mounting one, else a file
// size limit of the same size.
TEST_F(TransferTest, AFullDiskLeavesNothingUnderTheRealName)
{
    // Mounting tmpfs needs privileges. Without them, a 64 KiB file size limit stands in for the
    // full disk.
    const QString small = home.file(QStringLiteral("small"));
    QDir().mkpath(small);
    const bool mounted = ::mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", 0, "size=64k") == 0;
    rlimit old {};
    if (!mounted) {
        ::getrlimit(RLIMIT_FSIZE, &old);
        rlimit limit = old;
        limit.rlim_cur = 64 * 1024;
        ::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    const QString src = write(QStringLiteral("src/huge.iso"), 200 * 1024);
    const auto r = FileTransfer::copyFile(src, small + QStringLiteral("/huge.iso"), {});
    // Listed before unmounting, because afterwards the mount point shows the empty folder
    // underneath rather than what the copy left.
    const QStringList left = QDir(small).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // The mount or limit is undone before the expectations, so a failed check cannot leave it in
    // place for later tests.
    if (mounted)
        ::umount(QFile::encodeName(small).constData());
    else
        ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(r.outcome, FileTransfer::Outcome::DiskFull) << r.message.toStdString();
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
}

// The source is 2 GiB + 7 bytes (2147483655), past the largest 32-bit signed value, so any size or
// offset held in 32 bits would show up in the result.
TEST_F(TransferTest, FilesOfTwoGigabytesAndMoreAreCopied)
{
    // A sparse source past 2 GiB with data at both ends.
    const QString src = home.file(QStringLiteral("src/big.iso"));
    QDir().mkpath(home.file(QStringLiteral("src")));
    QDir().mkpath(home.file(QStringLiteral("dst")));
    const qint64 size = (qint64(2) << 30) + 7;
    // The copy is real: its destination takes the whole size on disk.
    if (QStorageInfo(home.file(QStringLiteral("dst"))).bytesAvailable() < size + (qint64(512) << 20))
        GTEST_SKIP() << "not enough free space for a 2 GiB copy";
    {
        QFile f(src);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("head");
        // resize extends the file with a hole, so only "head" and "tail" take blocks.
        ASSERT_TRUE(f.resize(size));
        ASSERT_TRUE(f.seek(size - 4));
        f.write("tail");
    }
    // treeSize must count the apparent size, not the blocks allocated, for this sparse file to sum
    // to `size`.
    EXPECT_EQ(FileTransfer::treeSize(home.file(QStringLiteral("src"))), size);
    std::int64_t last = 0;
    const QString dst = home.file(QStringLiteral("dst/big.iso"));
    ASSERT_TRUE(FileTransfer::copyFile(src, dst, [&](std::int64_t done, std::int64_t) {
                    last = done;
                    return true;
                }).ok());
    EXPECT_EQ(last, size);
    QFile out(dst);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.size(), size);
    EXPECT_EQ(out.read(4), QByteArray("head"));
    out.seek(size - 4);
    EXPECT_EQ(out.read(4), QByteArray("tail"));
    out.close();
    // Both multi-gigabyte files are removed at once to give the space back.
    QFile::remove(dst);
    QFile::remove(src);
}

TEST_F(TransferTest, DeletesReadOnlyTreesButNeverRootsOrHome)
{
    home.write(QStringLiteral("tree/sub/file.txt"), "x");
    home.write(QStringLiteral("ro.txt"), "y");
    QFile::setPermissions(home.file(QStringLiteral("ro.txt")), QFileDevice::ReadOwner);
    QFile::setPermissions(home.file(QStringLiteral("tree/sub/file.txt")), QFileDevice::ReadOwner);
    // sub keeps read and search but loses write, so its file can only go if removeItem gives the
    // folder write permission first.
    QFile::setPermissions(home.file(QStringLiteral("tree/sub")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QString error;
    EXPECT_TRUE(FileTransfer::removeItem(home.file(QStringLiteral("ro.txt")), &error)) << error.toStdString();
    EXPECT_TRUE(FileTransfer::removeItem(home.file(QStringLiteral("tree")), &error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("tree"))));
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("ro.txt"))));

    // The root and the real home folder are protected. The second argument, given here as the
    // test's home, is protected even with a trailing slash, while a path below it is not.
    EXPECT_TRUE(FileTransfer::isProtected(QStringLiteral("/"), QString()));
    EXPECT_TRUE(FileTransfer::isProtected(QDir::homePath(), QString()));
    EXPECT_TRUE(FileTransfer::isProtected(home.path() + QStringLiteral("/"), home.path()));
    EXPECT_FALSE(FileTransfer::isProtected(home.file(QStringLiteral("xdg")), home.path()));
}

// A folder of the user's under the name a file is copied to (made there while the copy ran, say):
// the copy fails, and the folder stays under its name with what it holds.
TEST_F(TransferTest, AFileCopiedOntoAFolderOfItsNameFailsAndTheFolderStays)
{
    // The folder under the file's name stands for one made while the copy ran.
    const QString src = write(QStringLiteral("src/game.iso"), 3000);
    home.write(QStringLiteral("dst/game.iso/notes.txt"), "my notes");
    const auto r = FileTransfer::copyFile(src, home.file(QStringLiteral("dst/game.iso")), {});
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(home.read(QStringLiteral("dst/game.iso/notes.txt")), QByteArray("my notes"));
    // dst lists only the user's folder, so no temporary of the failed copy remains beside it.
    EXPECT_EQ(entries(QStringLiteral("dst")), QStringList{QStringLiteral("game.iso")}); // no temporary left
}
