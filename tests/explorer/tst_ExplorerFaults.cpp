// The explorer's copies meeting a file system that changes under them, with the fault tool
// (tests/tools/fsfault) loaded into the test itself: each test sets the fault for the one step it
// shows, and the real message box says what became of each file.
#include "ExplorerTestSupport.h"
#include "FaultTool.h"

#include "ButtonEx.h"
#include "Prompts.h"
#include "RealMessageBox.h"
#include "frmGameApp.h"

#include <QDir>
#include <QFile>
#include <QTreeWidget>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Gives this thread back the rights over modes that the fault tool took from it when it made a
// folder read-only (as root).
void restoreRights()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return;
    data[0].effective = data[0].permitted;
    ::syscall(SYS_capset, &header, data);
}

} // namespace

// Each test needs the fault tool in this process (ctest loads it). Run by hand without it, they are
// skipped; asked for and not loaded, they fail saying why.
class ExplorerFaults : public ExplorerTest
{
protected:
    void SetUp() override
    {
        ExplorerTest::SetUp();
        if (FaultTool::loadedHere().isEmpty()) {
            const QByteArray preload = qgetenv("LD_PRELOAD");
            if (!preload.contains("fsfault"))
                GTEST_SKIP() << "the fault tool is not loaded into the test: run it with LD_PRELOAD="
                             << FaultTool::preload().toStdString() << " (as ctest does)";
            FAIL() << FaultTool::whyNotLoaded(preload).toStdString();
        }
    }
};

// A folder copy onto the stick over A.BIN and B.BIN, the folder made read-only after the first
// swap: the copy cannot give the first name back its old file, nor keep that file beside it. The
// box says the copy was taken back except for that name, that it holds the copied file, and where
// its old file is kept until the next write into the folder; the other name holds its old file.
// Made writable again, the next copy into the folder keeps the old file beside its name.
TEST_F(ExplorerFaults, AFolderMadeReadOnlyMidCopyIsToldNameByNameAndTheNextCopyKeepsTheOldFile)
{
    sized(QStringLiteral("comp/Games/A.BIN"), 3000);
    sized(QStringLiteral("comp/Games/B.BIN"), 3100);
    file(QStringLiteral("psp/Games/A.BIN"), "old A.BIN");
    file(QStringLiteral("psp/Games/B.BIN"), "old B.BIN");
    const QString games = psp + QStringLiteral("Games");
    frmGameApp *w = explorer();
    tickRow(w->ListView1, QStringLiteral("Games"));
    qputenv("QV_READONLY_AT", "exchange:2");
    const RealMessageBox::Seen seen = RealMessageBox::answer([&] { w->ButtonEx2->click(); }, QMessageBox::Ok,
                                                             QStringLiteral("explorer-copy-kept-in-read-only-folder.png"));
    qunsetenv("QV_READONLY_AT");
    restoreRights();
    QFile::setPermissions(games, QFile::permissions(games) | QFileDevice::WriteOwner);

    const QString first = home.read(QStringLiteral("psp/Games/A.BIN")) == "old A.BIN" ? QStringLiteral("B.BIN") : QStringLiteral("A.BIN");
    const QString second = first == QLatin1String("A.BIN") ? QStringLiteral("B.BIN") : QStringLiteral("A.BIN");
    EXPECT_EQ(home.read(QStringLiteral("psp/Games/") + first), home.read(QStringLiteral("comp/Games/") + first));
    EXPECT_EQ(home.read(QStringLiteral("psp/Games/") + second), "old " + second.toUtf8());
    const QStringList hidden = QDir(games).entryList({QLatin1Char('.') + first + QStringLiteral(".qvtmp-*")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(hidden.size(), 1) << QDir(games).entryList(QDir::AllEntries | QDir::Hidden).join(' ').toStdString();
    const QString kept = games + QLatin1Char('/') + hidden.first();
    EXPECT_EQ(home.read(QStringLiteral("psp/Games/") + hidden.first()), "old " + first.toUtf8());
    EXPECT_TRUE(seen.text.endsWith(QStringLiteral(": Permission denied\n\n"
                                                  "The copy was taken back, but this name could not get its old file back.\n\n")
                                   + games + QLatin1Char('/') + first
                                   + QStringLiteral(" holds the copied file. Its old file is kept, hidden, as:\n") + kept
                                   + QStringLiteral("\nThe next copy or save into that folder puts it back under its name, or "
                                                    "beside it as \"")
                                   + first + QStringLiteral(" (old copy)\".")))
        << seen.text.toStdString();

    Prompts::clearShown();
    tickRow(w->ListView1, QStringLiteral("Games"));
    w->ButtonEx2->click();
    EXPECT_TRUE(Prompts::shown().isEmpty()) << lastPrompt().toStdString();
    EXPECT_EQ(home.read(QStringLiteral("psp/Games/") + first + QStringLiteral(" (old copy)")), "old " + first.toUtf8());
    for (const QString &n : {first, second})
        EXPECT_EQ(home.read(QStringLiteral("psp/Games/") + n), home.read(QStringLiteral("comp/Games/") + n)) << n.toStdString();
    EXPECT_EQ(QDir(games).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(QStringLiteral(".BIN")),
              (QStringList{QStringLiteral("A.BIN"), first + QStringLiteral(" (old copy)"), QStringLiteral("B.BIN")}));
}

// Onto a stick that can neither swap two names nor give a file a second name (FAT), full while
// the copy names its files, where not even the mark that keeps a file can be made: the box says
// which names hold the copied files and which nothing, where each old file is, and which of these
// could not be marked to be kept.
TEST_F(ExplorerFaults, AFullStickWhereNothingCanBeMarkedSaysWhereEachOldFileIs)
{
    for (const char *n : {"A.BIN", "B.BIN", "C.BIN"}) {
        sized(QStringLiteral("comp/Games/") + QLatin1String(n), 3000);
        file(QStringLiteral("psp/Games/") + QLatin1String(n), "old " + QByteArray(n));
    }
    const QString games = psp + QStringLiteral("Games");
    frmGameApp *w = explorer();
    tickRow(w->ListView1, QStringLiteral("Games"));
    const std::pair<const char *, const char *> faults[] = {{"QV_FAULT_EXCHANGE", "EINVAL"}, {"QV_FAULT_LINK", "EPERM"},
                                                            {"QV_FAULT_TMPFILE", "EOPNOTSUPP"}, {"QV_FAULT_RENAME", "4+:ENOSPC"},
                                                            {"QV_FAULT_OPEN", ".quorvane-kept"}};
    for (const auto &[key, value] : faults)
        qputenv(key, value);
    const RealMessageBox::Seen seen = RealMessageBox::answer([&] { w->ButtonEx2->click(); }, QMessageBox::Ok,
                                                             QStringLiteral("explorer-copy-full-stick-unmarked.png"));
    for (const auto &[key, value] : faults)
        qunsetenv(key);

    // The copy goes in the order of the names: A.BIN is moved aside and named, B.BIN moved aside;
    // the stick is full as B.BIN is named (readme.txt, last, is not reached).
    const QStringList parts = seen.text.split(QStringLiteral("\n\n"));
    ASSERT_EQ(parts.size(), 4) << seen.text.toStdString();
    EXPECT_TRUE(parts.at(0).endsWith(QStringLiteral(": No space left on device"))) << parts.at(0).toStdString();
    EXPECT_EQ(parts.at(1), QStringLiteral("The copy was taken back, but these names could not get their old files back."));
    const QString hidden = QStringLiteral("The next copy or save into that folder puts it back under its name, or beside it as \"%1 (old copy)\".");
    const QString unmarked = QStringLiteral("It could not be marked to be kept: copy it elsewhere before anything else is written into that folder.");
    int notMarked = 0;
    for (const QString &entry : parts.mid(2)) {
        const QStringList e = entry.split(QLatin1Char('\n'));
        ASSERT_EQ(e.size(), 3) << entry.toStdString();
        const QString name = e.at(0).section(QLatin1Char(' '), 0, 0);
        const QString base = QFileInfo(name).fileName();
        const bool holdsCopy = e.at(0).startsWith(name + QStringLiteral(" holds the copied file. "));
        EXPECT_TRUE(holdsCopy || e.at(0).startsWith(name + QStringLiteral(" holds nothing. "))) << e.at(0).toStdString();
        EXPECT_EQ(holdsCopy ? QFile(name).size() : -1, holdsCopy ? 3000 : (QFileInfo::exists(name) ? 0 : -1)) << name.toStdString();
        QFile old(e.at(1));
        ASSERT_TRUE(old.open(QIODevice::ReadOnly)) << entry.toStdString();
        EXPECT_EQ(old.readAll(), "old " + base.toUtf8());
        EXPECT_TRUE(e.at(1).startsWith(games + QStringLiteral("/.") + base + QStringLiteral(".qv"))) << entry.toStdString();
        if (e.at(0).endsWith(QLatin1String("Its old file is at:"))) {
            EXPECT_EQ(e.at(2), unmarked);
            ++notMarked;
        } else {
            EXPECT_TRUE(e.at(0).endsWith(QLatin1String("Its old file is kept, hidden, as:"))) << e.at(0).toStdString();
            EXPECT_EQ(e.at(2), hidden.arg(base));
        }
    }
    EXPECT_EQ(notMarked, 1) << seen.text.toStdString();
}

// A folder copy onto the stick over f1.bin and f2.bin, whose copied f1.bin of 1 MiB another
// program cuts to half its size in place just before the copy names it: the box says what the
// copy found in f1.bin and that the name keeps its old file; both names hold their old files.
TEST_F(ExplorerFaults, AFileCutShortByAnotherProgramIsToldAndTheOldFilesStay)
{
    sized(QStringLiteral("comp/Games/f1.bin"), 1024 * 1024);
    sized(QStringLiteral("comp/Games/f2.bin"), 4096);
    file(QStringLiteral("psp/Games/f1.bin"), "old f1");
    file(QStringLiteral("psp/Games/f2.bin"), "old f2");
    const QString games = psp + QStringLiteral("Games");
    frmGameApp *w = explorer();
    tickRow(w->ListView1, QStringLiteral("Games"));
    qputenv("QV_CUT_AT", QFile::encodeName(QStringLiteral("rename:1:") + games + QStringLiteral("/.f1.bin.qvtmp-*-*-*")));
    const RealMessageBox::Seen seen = RealMessageBox::answer([&] { w->ButtonEx2->click(); }, QMessageBox::Ok,
                                                             QStringLiteral("explorer-copy-cut-short.png"));
    qunsetenv("QV_CUT_AT");

    EXPECT_TRUE(seen.text.contains(games + QStringLiteral("/f1.bin: Another program cut it short before the copy was "
                                                          "complete: it held 524,288 of the 1,048,576 bytes copied. The "
                                                          "copy was taken back, and the name keeps its old file.")))
        << seen.text.toStdString();
    EXPECT_EQ(home.read(QStringLiteral("psp/Games/f1.bin")), QByteArray("old f1"));
    EXPECT_EQ(home.read(QStringLiteral("psp/Games/f2.bin")), QByteArray("old f2"));
    EXPECT_EQ(QDir(games).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("f1.bin"), QStringLiteral("f2.bin")}));
}
