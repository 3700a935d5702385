// The explorer window: its panes, navigation, PSP presence, transfers and the shell's touches.
#include "ExplorerTestSupport.h"

#include "ButtonEx.h"
#include "CommonDialog.h"
#include "FatImage.h"
#include "FileHelpers.h"
#include "FileReplace.h"
#include "FileTransfer.h"
#include "Forms.h"
#include "ListLook.h"
#include "LoadSettings.h"
#include "Prompts.h"
#include "RealMessageBox.h"
#include "SettingsStore.h"
#include "UnreadableFile.h"
#include "WindowAudit.h"
#include "frmGameApp.h"
#include "frmGameAppMnu.h"
#include "frmProgress.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QDirIterator>
#include <QMenu>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

using ExplorerWindow = ExplorerTest;

TEST_F(ExplorerWindow, LoadListsBothPanesAndThePspSpace)
{
    frmGameApp *w = explorer();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(names(w->ListView1), (QStringList{"Games", "GAME.ISO", "song.mp3"}));
    EXPECT_EQ(row(w->ListView1, QStringLiteral("GAME.ISO"))->text(1), QStringLiteral("ISO"));
    EXPECT_TRUE(row(w->ListView1, QStringLiteral("Games"))->text(1).isEmpty());
    EXPECT_FALSE(row(w->ListView1, QStringLiteral("Games"))->icon(0).isNull());
    EXPECT_EQ(names(w->ListView2), (QStringList{"ISO", "PSP"}));
    EXPECT_EQ(w->Combo2->itemText(0), QStringLiteral("Games"));
    EXPECT_EQ(w->Combo1->count(), 2);
    EXPECT_EQ(menus()->lblCOMPpath->text(), comp);
    EXPECT_EQ(menus()->lblPSPpath->text(), psp);
    EXPECT_EQ(w->lamp(), frmGameApp::Lamp::Green);
    for (ButtonEx *b : {w->ButtonEx1, w->ButtonEx2, w->ButtonEx8, w->ButtonEx9})
        EXPECT_TRUE(b->Enabled());
    // The space of the file system holding the PSP folder, as counts and as sizes.
    ASSERT_TRUE(frmGameApp::rawCount(w->lblTotalPSP).has_value());
    EXPECT_GT(*frmGameApp::rawCount(w->lblTotalPSP), 0);
    EXPECT_EQ(*frmGameApp::rawCount(w->lblTotalPSP),
              *frmGameApp::rawCount(w->lblFreePSP) + *frmGameApp::rawCount(w->lblUsedPSP));
    EXPECT_TRUE(w->lbl_TotalPSP->text().endsWith(QStringLiteral("GB")) || w->lbl_TotalPSP->text().endsWith(QStringLiteral("MB")));
    EXPECT_TRUE(w->Timer1->isActive());
}

TEST_F(ExplorerWindow, SpaceLabelsShowSizes)
{
    frmGameApp *w = explorer();
    const struct
    {
        const char *raw;
        const char *shown;
    } cases[] = {{"1,023", "1,023 Bytes"}, {"1,024", "1.00 KB"}, {"1,048,576", "1.00 MB"}, {"1,073,741,824", "1.00 GB"}};
    for (const auto &c : cases) {
        w->setRawCount(w->lblFreePSP, QLatin1String(c.raw));
        EXPECT_EQ(w->lbl_FreePSP->text(), QLatin1String(c.shown)) << c.raw;
    }
    w->setRawCount(w->lblUsedDir, QStringLiteral("1,536"));
    EXPECT_EQ(w->FolderSizeText, QStringLiteral("1.50 KB"));
}

TEST_F(ExplorerWindow, NoPspSetMeansNoPspAndAnEmptyBrowseDirMeansHome)
{
    setRoots(QString(), QString());
    frmGameApp *w = explorer();
    EXPECT_EQ(w->CompPath(), QDir::homePath() + QLatin1Char('/'));
    // Both panes say why they show what they show.
    EXPECT_TRUE(w->lblCompNotice->toolTip().startsWith(QStringLiteral("No start folder is set")));
    EXPECT_TRUE(w->lblPSPNotice->toolTip().startsWith(QStringLiteral("No PSP folder is set")));
    EXPECT_EQ(w->ListView2->topLevelItemCount(), 0);
    EXPECT_EQ(w->lamp(), frmGameApp::Lamp::Red);
    for (ButtonEx *b : {w->ButtonEx1, w->ButtonEx2, w->ButtonEx8, w->ButtonEx9})
        EXPECT_FALSE(b->Enabled());
    EXPECT_EQ(w->lblTotalPSP->text(), QStringLiteral("0"));
    EXPECT_TRUE(w->tmrDetect_PSP->isActive());
}

TEST_F(ExplorerWindow, NavigationDownBackAndByCombo)
{
    frmGameApp *w = explorer();
    select(w->ListView1, QStringLiteral("GAME.ISO"));
    w->ListView1_DblClick(); // a file row: nothing
    EXPECT_EQ(w->CompPath(), comp);
    select(w->ListView1, QStringLiteral("Games"));
    w->ListView1_DblClick();
    EXPECT_EQ(w->CompPath(), comp + QStringLiteral("Games/"));
    EXPECT_EQ(names(w->ListView1), QStringList{QStringLiteral("readme.txt")});
    EXPECT_EQ(menus()->lblCOMPpath->text(), comp + QStringLiteral("Games/"));
    w->ListView1_ColumnClick();
    EXPECT_EQ(w->CompPath(), comp);
    w->ListView1_ColumnClick(); // at the root: the root again
    EXPECT_EQ(w->CompPath(), comp);

    w->Combo1->setCurrentIndex(w->Combo1->findText(QStringLiteral("PSP")));
    w->Combo1_Click();
    EXPECT_EQ(w->PSPPath(), psp + QStringLiteral("PSP/"));
    EXPECT_EQ(w->Psp.level, 1);
    select(w->ListView2, QStringLiteral("GAME"));
    w->ListView2_DblClick();
    // A folder named like a save-data folder is not entered, wherever it is shown.
    select(w->ListView2, QStringLiteral("ULUS10041"));
    w->ListView2_DblClick();
    EXPECT_EQ(w->PSPPath(), psp + QStringLiteral("PSP/GAME/"));
    w->ListView2_ColumnClick();
    w->ListView2_ColumnClick();
    EXPECT_EQ(w->PSPPath(), psp);
}

TEST_F(ExplorerWindow, PspUnpluggedAndPluggedBack)
{
    frmGameApp *w = explorer();
    const QString away = home.file(QStringLiteral("away"));
    ASSERT_TRUE(QDir().rename(psp, away));
    w->PSPFree_Space();
    EXPECT_EQ(w->lamp(), frmGameApp::Lamp::Red);
    EXPECT_EQ(w->lblTotalPSP->text(), QStringLiteral("0"));
    EXPECT_EQ(w->lblFreePSP->text(), QStringLiteral("0"));
    EXPECT_EQ(w->ProgressBar1->value(), 0);
    EXPECT_EQ(w->ListView2->topLevelItemCount(), 0);
    EXPECT_TRUE(w->tmrDetect_PSP->isActive());
    w->tmrDetect_PSP_Timer(); // still away: waits
    EXPECT_TRUE(w->tmrDetect_PSP->isActive());

    ASSERT_TRUE(QDir().rename(away, psp));
    w->PSPFree_Space();
    EXPECT_EQ(w->lamp(), frmGameApp::Lamp::Green);
    w->tmrDetect_PSP_Timer();
    EXPECT_FALSE(w->tmrDetect_PSP->isActive());
    EXPECT_EQ(names(w->ListView2), (QStringList{"ISO", "PSP"}));
}

TEST_F(ExplorerWindow, SpaceCheckOffLeavesTheLampYellowAndTheLabelsAlone)
{
    frmGameApp *w = explorer();
    const QString before = w->lblFreePSP->text();
    tick(AppSettings::Field::chkFreeSpace, false);
    ASSERT_TRUE(QDir().rename(psp, home.file(QStringLiteral("away"))));
    w->PSPFree_Space();
    EXPECT_EQ(w->lamp(), frmGameApp::Lamp::Yellow);
    EXPECT_EQ(w->lblFreePSP->text(), before);
    EXPECT_FALSE(w->tmrDetect_PSP->isActive());
}

TEST_F(ExplorerWindow, CopiesTickedRowsBothWays)
{
    FileTransfer::setChunkSize(1024);
    // Left on the stick by a copy killed before a reboot: its pid is init's now, not a writer's.
    const QString left = file(QStringLiteral("psp/") + QFile::decodeName(FileReplace::temporaryName("GAME.ISO", FileReplace::Kind::New, 1, 1)),
                              QByteArray(64 * 1024, 'h'));
    frmGameApp *w = explorer();
    tickRow(w->ListView1, QStringLiteral("GAME.ISO"));
    tickRow(w->ListView1, QStringLiteral("Games"));
    w->ButtonEx2->click();
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_EQ(QFileInfo(psp + QStringLiteral("GAME.ISO")).size(), 2500);
    EXPECT_EQ(home.read(QStringLiteral("psp/Games/readme.txt")), QByteArray("hello"));
    EXPECT_EQ(row(w->ListView1, QStringLiteral("GAME.ISO"))->checkState(0), Qt::Unchecked);
    EXPECT_EQ(row(w->ListView1, QStringLiteral("Games"))->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(names(w->ListView2).contains(QStringLiteral("GAME.ISO")));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmProgress")));
    EXPECT_TRUE(w->ListView1->isEnabled());
    EXPECT_TRUE(w->ListView2->isEnabled());
    EXPECT_EQ(w->CopyDone, 5); // the folder went last: files are copied first

    file(QStringLiteral("psp/ISO/empty.iso"), QByteArray());
    w->Combo1->setCurrentIndex(w->Combo1->findText(QStringLiteral("ISO")));
    w->Combo1_Click();
    tickRow(w->ListView2, QStringLiteral("empty.iso"));
    w->ButtonEx1->click();
    EXPECT_TRUE(QFileInfo(comp + QStringLiteral("empty.iso")).isFile()); // an empty file is copied too
    EXPECT_TRUE(Prompts::shown().isEmpty()) << lastPrompt().toStdString();
}

TEST_F(ExplorerWindow, CancelFromTheProgressWindowStopsBeforeTheNextChunk)
{
    FileTransfer::setChunkSize(1000);
    sized(QStringLiteral("comp/big.iso"), 50000);
    sized(QStringLiteral("comp/other.iso"), 3000);
    tick(AppSettings::Field::chkHide_Explore, true);
    frmGameApp *w = frmGameApp::get();
    ASSERT_NE(w, nullptr);
    w->comp_refresh();
    w->show();
    tickRow(w->ListView1, QStringLiteral("big.iso"));
    tickRow(w->ListView1, QStringLiteral("GAME.ISO"));
    bool hiddenDuringCopy = false;
    bool cancelEnabled = false;
    // At the first chance the loop gives: the progress window's Cancel (it asks the explorer).
    QTimer::singleShot(0, [&] {
        auto *p = Forms::existing<frmProgress>(QStringLiteral("frmProgress"));
        hiddenDuringCopy = !w->isVisible();
        if (p && p->btn_Cancel->Enabled()) {
            cancelEnabled = true;
            p->btn_Cancel->click();
        }
    });
    w->ButtonEx2->click();
    EXPECT_TRUE(hiddenDuringCopy);
    EXPECT_TRUE(cancelEnabled);
    EXPECT_TRUE(w->CancelCopy);
    EXPECT_FALSE(QFileInfo::exists(psp + QStringLiteral("big.iso")));
    // The other ticked row waited and was not copied; no temporary file stays.
    EXPECT_FALSE(QFileInfo::exists(psp + QStringLiteral("GAME.ISO")));
    EXPECT_TRUE(QDir(psp).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->ListView1->isEnabled());
    EXPECT_TRUE(w->lblDest->text().isEmpty());
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmProgress")));
    EXPECT_EQ(QFileInfo(comp + QStringLiteral("big.iso")).size(), 50000);
}

TEST_F(ExplorerWindow, NotEnoughSpaceOnTheStick)
{
    const QString stick = home.file(QStringLiteral("stick"));
    QDir().mkpath(stick);
    if (::mount("tmpfs", QFile::encodeName(stick).constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    setRoots(comp, stick);
    sized(QStringLiteral("comp/huge.iso"), 300 * 1024);
    frmGameApp *w = explorer();
    tickRow(w->ListView1, QStringLiteral("huge.iso"));
    w->ButtonEx2->click();
    const QString prompt = lastPrompt();
    const QStringList left = QDir(stick).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    ::umount(QFile::encodeName(stick).constData());
    EXPECT_EQ(prompt, QStringLiteral("Not enough space on the PSP Mem Stick\r\nPlease Select another File"));
    EXPECT_TRUE(left.isEmpty());
    EXPECT_EQ(row(w->ListView1, QStringLiteral("huge.iso"))->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(w->ListView1->isEnabled());
}

TEST_F(ExplorerWindow, AFileThatCannotBeReadIsNamedWithTheReasonAndTheFolderCopyTakenBack)
{
    const QString inFolder = sized(QStringLiteral("comp/Games/sub/locked.bin"), 2000);
    const QString alone = sized(QStringLiteral("comp/locked.iso"), 2000);
    frmGameApp *w = explorer();
    UnreadableFile a(inFolder);
    UnreadableFile b(alone);
    if (!a.ok() || !b.ok())
        GTEST_SKIP() << "a file cannot be made unreadable here";

    tickRow(w->ListView1, QStringLiteral("Games"));
    w->ButtonEx2->click();
    EXPECT_EQ(lastPrompt(), QStringLiteral("A file in source folder in que for copy cannot be read\r\n") + inFolder
                                + QStringLiteral("\r\nPermission denied\r\nPlease Select another Folder\r\nOR\r\n"
                                                 "Copy each file seperately"));
    // What the copy had made is gone, as after a cancel.
    EXPECT_FALSE(QFileInfo::exists(psp + QStringLiteral("Games")));

    tickRow(w->ListView1, QStringLiteral("locked.iso"));
    w->ButtonEx2->click();
    EXPECT_EQ(lastPrompt(), QStringLiteral("The File being copied cannot be read\r\nlocked.iso\r\nPermission denied\r\n"
                                           "Please Select another File"));
    EXPECT_TRUE(QDir(psp).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(w->ListView1->isEnabled());
}

namespace {

// A file the system lets no one replace, rename or remove while it lives (the immutable flag),
// as a medium gone bad refuses a rename. ok() is false where the flag cannot be set (another file
// system, or no right to set it): the test then skips.
class ImmutableFile
{
public:
    explicit ImmutableFile(const QString &path)
    {
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        if (m_fd < 0 || ::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) != 0)
            return;
        m_flags = flags;
        flags |= FS_IMMUTABLE_FL;
        m_ok = ::ioctl(m_fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ~ImmutableFile()
    {
        if (m_ok)
            ::ioctl(m_fd, FS_IOC_SETFLAGS, &m_flags);
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ImmutableFile(const ImmutableFile &) = delete;
    ImmutableFile &operator=(const ImmutableFile &) = delete;
    bool ok() const { return m_ok; }

private:
    int m_fd = -1;
    int m_flags = 0;
    bool m_ok = false;
};

} // namespace

// A folder copy onto the stick whose last file cannot take its name: the user is told the copy
// failed, with the file, and the stick's folder holds what it held before, nothing more.
TEST_F(ExplorerWindow, AFolderCopyThatCannotNameAFileIsToldAndTakenBackWhole)
{
    sized(QStringLiteral("comp/Games/a.bin"), 2000);
    sized(QStringLiteral("comp/Games/b.bin"), 2000);
    sized(QStringLiteral("comp/Games/sub/c.bin"), 2000);
    file(QStringLiteral("psp/Games/b.bin"), "old b");
    const QString stuck = file(QStringLiteral("psp/Games/sub/c.bin"), "old c");
    const auto state = [&] {
        QStringList out;
        QDirIterator it(psp + QStringLiteral("Games"), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            QFile f(it.filePath());
            out << it.filePath() + (it.fileInfo().isDir() ? QStringLiteral("/")
                                    : f.open(QIODevice::ReadOnly) ? QStringLiteral(" = ") + QString::fromLatin1(f.readAll())
                                                                  : QStringLiteral(" unreadable"));
        }
        out.sort();
        return out;
    };
    const QStringList before = state();
    frmGameApp *w = explorer();
    QString prompt;
    QStringList after;
    {
        ImmutableFile immutable(stuck);
        if (!immutable.ok())
            GTEST_SKIP() << "a file cannot be made immutable here";
        tickRow(w->ListView1, QStringLiteral("Games"));
        w->ButtonEx2->click();
        prompt = lastPrompt();
        after = state();
    }
    EXPECT_TRUE(errorShown(QStringLiteral("Explore"), QStringLiteral("ButtonEx2_Click"))) << prompt.toStdString();
    EXPECT_TRUE(prompt.contains(stuck)) << prompt.toStdString();
    EXPECT_EQ(after.join(QLatin1Char('\n')).toStdString(), before.join(QLatin1Char('\n')).toStdString());
    EXPECT_TRUE(w->ListView1->isEnabled());
}

// Onto a FAT stick: a folder holding names FAT does not allow, or two names that differ only in
// case, is refused before anything is copied, and the box says why and names the files.
TEST_F(ExplorerWindow, NamesTheStickCannotHoldAreToldBeforeAnythingIsCopied)
{
    FatImage fat(home.path());
    if (!fat.ok())
        GTEST_SKIP() << "no FAT file system can be mounted here: " << fat.why().toStdString();
    const QString stick = fat.path() + QLatin1Char('/');
    setRoots(comp, stick);
    const QString bad = file(QStringLiteral("comp/Bad/what?.txt"), "?");
    file(QStringLiteral("comp/Bad/fine.txt"), "fine");
    const QString lower = file(QStringLiteral("comp/Case/a.txt"), "lower a");
    const QString upper = file(QStringLiteral("comp/Case/A.txt"), "UPPER A");
    frmGameApp *w = explorer();

    tickRow(w->ListView1, QStringLiteral("Bad"));
    // The real box, over the explorer.
    const RealMessageBox::Seen seen = RealMessageBox::answer([&] { w->ButtonEx2->click(); }, QMessageBox::Ok,
                                                             QStringLiteral("explorer-name-not-allowed.png"));
    EXPECT_EQ(seen.text, QStringLiteral("The name of this file holds a character that the PSP Mem Stick's file system does "
                                        "not allow (\\ : * ? \" < > | or a control character):\n")
                             + bad + QStringLiteral("\nNothing was copied. Rename it and copy again."));
    EXPECT_EQ(seen.owner, w);
    tickRow(w->ListView1, QStringLiteral("Case"));
    w->ButtonEx2->click();
    const QString clash = lastPrompt();
    EXPECT_TRUE(clash.startsWith(QStringLiteral("These names differ only in case, and the PSP Mem Stick's file system takes "
                                                "them for one name:\r\n")))
        << clash.toStdString();
    EXPECT_TRUE(clash.contains(lower) && clash.contains(upper)) << clash.toStdString();
    EXPECT_TRUE(QDir(fat.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(w->ListView1->isEnabled());
}

TEST_F(ExplorerWindow, SelectAllInvertsTheTicks)
{
    frmGameApp *w = explorer();
    tickRow(w->ListView1, QStringLiteral("Games"));
    tickRow(w->ListView1, QStringLiteral("song.mp3"));
    w->ButtonEx3->click();
    EXPECT_EQ(row(w->ListView1, QStringLiteral("Games"))->checkState(0), Qt::Unchecked);
    EXPECT_EQ(row(w->ListView1, QStringLiteral("GAME.ISO"))->checkState(0), Qt::Checked);
    EXPECT_EQ(row(w->ListView1, QStringLiteral("song.mp3"))->checkState(0), Qt::Unchecked);
}

TEST_F(ExplorerWindow, DeleteAsksWithTheNamesAndRemovesReadOnlyItems)
{
    file(QStringLiteral("psp/ISO/ro.iso"), "x");
    file(QStringLiteral("psp/ISO/Tree/inner.bin"), "y");
    QFile::setPermissions(psp + QStringLiteral("ISO/ro.iso"), QFileDevice::ReadOwner);
    QFile::setPermissions(psp + QStringLiteral("ISO/Tree/inner.bin"), QFileDevice::ReadOwner);
    QFile::setPermissions(psp + QStringLiteral("ISO/Tree"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    frmGameApp *w = explorer();
    w->Combo1->setCurrentIndex(w->Combo1->findText(QStringLiteral("ISO")));
    w->Combo1_Click();
    tickRow(w->ListView2, QStringLiteral("ro.iso"));
    tickRow(w->ListView2, QStringLiteral("Tree"));
    Prompts::queueAnswer(Prompts::No);
    w->ButtonEx9->click();
    EXPECT_TRUE(QFileInfo::exists(psp + QStringLiteral("ISO/ro.iso")));
    EXPECT_EQ(lastPrompt(), QStringLiteral("Delete 2 items from ") + psp + QStringLiteral("ISO/\r\nro.iso\r\nTree/\r\nYes or No!"));
    Prompts::queueAnswer(Prompts::Yes);
    w->ButtonEx9->click();
    EXPECT_FALSE(QFileInfo::exists(psp + QStringLiteral("ISO/ro.iso")));
    EXPECT_FALSE(QFileInfo::exists(psp + QStringLiteral("ISO/Tree")));
    EXPECT_TRUE(names(w->ListView2).isEmpty());
}

TEST_F(ExplorerWindow, ShellTouchesReachTheExplorer)
{
    frmGameApp *w = explorer();
    // The settings loader's list targets 4 and 5 are the two panes.
    EXPECT_EQ(ListLook::target(4), w->ListView1);
    EXPECT_EQ(ListLook::target(5), w->ListView2);
    // The file-attribute helper's refresh question reloads both panes.
    file(QStringLiteral("comp/new.iso"), "n");
    Prompts::queueAnswer(Prompts::Yes);
    EXPECT_EQ(GetAttrib(comp + QStringLiteral("vanished.iso")), QString());
    EXPECT_TRUE(names(w->ListView1).contains(QStringLiteral("new.iso")));
    // The settings loader restores the list menu's ticks.
    WriteOpt(QStringLiteral("Settings"), QStringLiteral("Large Pic"), QStringLiteral("True"));
    WriteOpt(QStringLiteral("Settings"), QStringLiteral("Media Controls"), QStringLiteral("True"));
    LoadSettings();
    EXPECT_TRUE(menus()->mnuLargePic->isChecked());
    EXPECT_TRUE(menus()->mnuMediaCntrls->isChecked());
    EXPECT_FALSE(menus()->mnuInfo->isChecked());
    // The top bar's menus open from the keyboard under their button, first item active, even
    // with the pointer resting on the button.
    w->show();
    QCursor::setPos(w->btnFile->mapToGlobal(w->btnFile->rect().center()));
    w->btnFile->click();
    EXPECT_TRUE(menus()->mnu->isVisible());
    EXPECT_NE(menus()->mnu->activeAction(), nullptr);
    EXPECT_EQ(menus()->mnu->pos(), w->btnFile->mapToGlobal(QPoint(0, w->btnFile->height())));
    menus()->mnu->hide();
    // The favourites editor's save unloads the menu form; the next one keeps the folders and view.
    menus()->mnuInfo->setChecked(true);
    menus()->mnuInfo_Click();
    Forms::unload(QStringLiteral("frmGameAppMnu"));
    EXPECT_EQ(menus()->lblCOMPpath->text(), comp);
    EXPECT_TRUE(menus()->mnuInfo->isChecked());
}

namespace {

// Points HOME (the folder a pane without one shows) and the working folder somewhere of the
// test's own for its life.
class UserFolders
{
public:
    UserFolders(const QString &homeFolder, const QString &workFolder)
        : m_home(qgetenv("HOME")), m_work(QDir::currentPath())
    {
        qputenv("HOME", QFile::encodeName(homeFolder));
        QDir::setCurrent(workFolder);
    }
    ~UserFolders()
    {
        qputenv("HOME", m_home);
        QDir::setCurrent(m_work);
    }

private:
    QByteArray m_home;
    QString m_work;
};

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

TEST_F(ExplorerWindow, APaneWhoseFolderIsMissingShowsHomeAndNothingLandsInTheWorkingFolder)
{
    const QString userHome = folder(QStringLiteral("user"));
    const QString work = folder(QStringLiteral("work"));
    UserFolders where(userHome, work);
    file(QStringLiteral("psp/ISO/game.iso"), "psp game");

    // "Browse Dir" names an unplugged disk: the computer pane shows the home folder and says so.
    setRoots(home.file(QStringLiteral("unplugged/Games")), psp);
    frmGameApp *w = explorer();
    EXPECT_EQ(w->CompPath(), userHome);
    EXPECT_FALSE(w->lblCompNotice->isHidden());
    EXPECT_TRUE(w->lblCompNotice->toolTip().contains(home.file(QStringLiteral("unplugged/Games"))))
        << w->lblCompNotice->toolTip().toStdString();
    EXPECT_TRUE(w->lblPSPNotice->isHidden());
    // A copy from the PSP and New Folder go into the folder the pane shows.
    w->Combo1->setCurrentIndex(w->Combo1->findText(QStringLiteral("ISO")));
    w->Combo1_Click();
    tickRow(w->ListView2, QStringLiteral("game.iso"));
    w->ButtonEx1->click();
    EXPECT_EQ(home.read(QStringLiteral("user/game.iso")), QByteArray("psp game"));
    w->Option1(0)->setChecked(true);
    Prompts::queueInput(QStringLiteral("saves"));
    menus()->mnuNewFolder->trigger();
    EXPECT_TRUE(QFileInfo(userHome + QStringLiteral("SAVES")).isDir());
    // Plugged back in: the next refresh lists it and the words go.
    folder(QStringLiteral("unplugged/Games"));
    w->comp_refresh();
    EXPECT_EQ(w->CompPath(), home.file(QStringLiteral("unplugged/Games/")));
    EXPECT_TRUE(w->lblCompNotice->isHidden());

    // No "Xpsp" when the explorer opened, set since: the PSP pane has no folder, says so, and
    // neither New Folder nor a copy to it writes anywhere.
    Forms::unload(QStringLiteral("frmGameApp"));
    setRoots(comp, QString());
    w = explorer();
    EXPECT_FALSE(w->lblPSPNotice->isHidden());
    EXPECT_TRUE(w->lblPSPNotice->toolTip().startsWith(QStringLiteral("No PSP folder is set")));
    WriteOpt(QStringLiteral("Settings"), QStringLiteral("Xpsp"), psp);
    w->Option1(1)->setChecked(true);
    Prompts::clearShown();
    Prompts::queueInput(QStringLiteral("games"));
    menus()->mnuNewFolder->trigger();
    EXPECT_EQ(lastPrompt(), QStringLiteral("The PSP pane has no folder.\r\nNothing was changed."));
    tickRow(w->ListView1, QStringLiteral("GAME.ISO"));
    w->ButtonEx2_Click(); // as a press that came before the buttons were disabled
    EXPECT_EQ(lastPrompt(), QStringLiteral("The PSP pane has no folder.\r\nNothing was changed."));
    EXPECT_EQ(entriesOf(work), QStringList());
    EXPECT_EQ(entriesOf(psp), (QStringList{"ISO", "PSP"}));
    // A PSP that is missing says where it was looked for.
    Forms::unload(QStringLiteral("frmGameApp"));
    setRoots(comp, home.file(QStringLiteral("stick")));
    w = explorer();
    EXPECT_EQ(w->lblPSPNotice->toolTip(), QStringLiteral("PSP not found:\n") + home.file(QStringLiteral("stick")));
    w->show();
    const WindowAudit audit = WindowAudit::run(w);
    EXPECT_TRUE(audit.clean()) << audit.report().toStdString();
    const QString shots = qEnvironmentVariable("QUORVANE_SHOTS");
    if (!shots.isEmpty())
        w->grab().save(shots + QStringLiteral("/explorer-folder-missing.png"));
}

namespace {

// The accessible object below `root` whose name holds `text` (nullptr when none).
QAccessibleInterface *accessibleNamed(QAccessibleInterface *root, const QString &text)
{
    if (!root)
        return nullptr;
    if (root->text(QAccessible::Name).contains(text))
        return root;
    for (int i = 0; i < root->childCount(); ++i) {
        if (QAccessibleInterface *found = accessibleNamed(root->child(i), text))
            return found;
    }
    return nullptr;
}

} // namespace

TEST_F(ExplorerWindow, TheHomeFolderNoteTakesRoomOfItsOwnAndSaysWhatIsShown)
{
    // A fresh install: no "Browse Dir", and a home folder of 30 entries.
    const QString userHome = folder(QStringLiteral("user"));
    UserFolders where(userHome, folder(QStringLiteral("work")));
    for (int i = 1; i <= 15; ++i) {
        folder(QStringLiteral("user/folder%1").arg(i, 2, 10, QLatin1Char('0')));
        file(QStringLiteral("user/game%1.iso").arg(i, 2, 10, QLatin1Char('0')));
    }
    for (const QString &browseDir : {QString(), home.file(QStringLiteral("unplugged/Games"))}) {
        Forms::unload(QStringLiteral("frmGameApp"));
        setRoots(browseDir, psp);
        frmGameApp *w = explorer();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        QTreeWidget *list = w->ListView1;
        QLabel *note = w->lblCompNotice;
        ASSERT_EQ(list->topLevelItemCount(), 30);
        ASSERT_TRUE(note->isVisible());
        const QString said = note->text();
        EXPECT_TRUE(said.contains(QStringLiteral("the home folder is shown"))) << said.toStdString();
        if (browseDir.isEmpty())
            EXPECT_TRUE(said.simplified().contains(QStringLiteral("Set one with File > Computer > Browse.")))
                << said.toStdString();
        else
            EXPECT_TRUE(note->toolTip().contains(browseDir)) << note->toolTip().toStdString();
        // Readable whole: wrapped within the pane, beside the list's scroll bar, not under it.
        EXPECT_FALSE(note->geometry().intersects(list->geometry()));
        EXPECT_GE(note->height(), note->heightForWidth(note->width()));
        EXPECT_LE(note->geometry().right(), list->geometry().right());

        // Scrolled to its end, the last row shows above the note and its tick box takes a click.
        QTreeWidgetItem *last = list->topLevelItem(29);
        list->scrollToItem(last);
        QCoreApplication::processEvents();
        const QRect rowRect = list->visualItemRect(last);
        ASSERT_TRUE(list->viewport()->rect().contains(rowRect)) << "the last row is cut";
        const QPoint box = list->viewport()->mapTo(w, QPoint(rowRect.left() + 10, rowRect.center().y()));
        QWidget *hit = w->childAt(box);
        ASSERT_EQ(hit, list->viewport()) << "the last row's tick box is covered by "
                                         << (hit ? hit->objectName().toStdString() : std::string("nothing"));
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(w, box));
        EXPECT_EQ(last->checkState(0), Qt::Checked);

        // A screen reader hears it, in the window's own tree.
        QAccessibleInterface *heard = accessibleNamed(QAccessible::queryAccessibleInterface(w),
                                                      QStringLiteral("the home folder is shown"));
        ASSERT_NE(heard, nullptr) << "the note is not on the accessibility bus";
        EXPECT_EQ(heard->role(), QAccessible::StaticText);
        EXPECT_FALSE(heard->state().invisible);

        const WindowAudit audit = WindowAudit::run(w);
        EXPECT_TRUE(audit.clean()) << audit.report().toStdString();
        const QString shots = qEnvironmentVariable("QUORVANE_SHOTS");
        if (!shots.isEmpty())
            w->grab().save(shots + (browseDir.isEmpty() ? QStringLiteral("/explorer-home-unset.png")
                                                        : QStringLiteral("/explorer-home-missing.png")));

        // Below the home folder it is no longer what is shown: the note goes (the list has its
        // whole height again), or says only what is still true; back at the home folder, it says
        // so again.
        const int shortHeight = list->height();
        select(list, QStringLiteral("folder01"));
        w->ListView1_DblClick();
        EXPECT_EQ(w->CompPath(), userHome + QStringLiteral("folder01/"));
        EXPECT_EQ(accessibleNamed(QAccessible::queryAccessibleInterface(w), QStringLiteral("the home folder is shown")),
                  nullptr);
        if (browseDir.isEmpty()) {
            EXPECT_FALSE(note->isVisible());
            EXPECT_GT(list->height(), shortHeight);
        } else {
            EXPECT_TRUE(note->isVisible());
            EXPECT_TRUE(note->text().startsWith(QStringLiteral("Start folder missing:\n"))) << note->text().toStdString();
            EXPECT_FALSE(note->geometry().intersects(list->geometry()));
        }
        w->ListView1_ColumnClick();
        EXPECT_TRUE(note->isVisible());
        EXPECT_EQ(note->text(), said);
        EXPECT_EQ(list->height(), shortHeight);
        w->hide();
    }
}

TEST_F(ExplorerWindow, ACopyKeepsToTheFoldersAndTicksItStartedWith)
{
    // Two ticked files (the last row goes first); while the first is copied the user browses
    // elsewhere in both panes, to a folder holding another file of the second one's name.
    FileTransfer::setChunkSize(1024);
    sized(QStringLiteral("comp/z.iso"), 4096);
    file(QStringLiteral("comp/b.iso"), "the b that was ticked");
    file(QStringLiteral("elsewhere/b.iso"), "another b");
    frmGameApp *w = explorer();
    w->comp_refresh();
    tickRow(w->ListView1, QStringLiteral("z.iso"));
    tickRow(w->ListView1, QStringLiteral("b.iso"));
    bool moved = false;
    QTimer::singleShot(0, [&] {
        CommonDialog::queueFolder(home.file(QStringLiteral("elsewhere")));
        menus()->mnuBrowse_Click();
        w->Combo1->setCurrentIndex(w->Combo1->findText(QStringLiteral("ISO")));
        w->Combo1_Click();
        moved = w->CompPath() == home.file(QStringLiteral("elsewhere/")) && w->PSPPath() == psp + QStringLiteral("ISO/");
    });
    w->ButtonEx2->click();
    EXPECT_TRUE(moved);
    EXPECT_EQ(QFileInfo(psp + QStringLiteral("z.iso")).size(), 4096);
    EXPECT_EQ(home.read(QStringLiteral("psp/b.iso")), QByteArray("the b that was ticked"));
    EXPECT_EQ(entriesOf(psp + QStringLiteral("ISO")), QStringList());
    EXPECT_EQ(home.read(QStringLiteral("elsewhere/b.iso")), QByteArray("another b"));
    EXPECT_TRUE(Prompts::shown().isEmpty()) << lastPrompt().toStdString();
}

namespace {

// Moves the PSP pane back to its root while the delete question is shown, as the PSP coming
// back does (the pane is reloaded from its root).
frmGameApp *g_reloadWhileAsking = nullptr;

void reloadWhileAsking(const Prompts::Shown &shown)
{
    if (g_reloadWhileAsking && shown.prompt.startsWith(QStringLiteral("Delete ")))
        g_reloadWhileAsking->psp_refresh();
}

} // namespace

TEST_F(ExplorerWindow, ADeleteRemovesWhatTheQuestionNamed)
{
    file(QStringLiteral("psp/ISO/old.iso"), "old");
    file(QStringLiteral("psp/old.iso"), "keep me");
    frmGameApp *w = explorer();
    w->Combo1->setCurrentIndex(w->Combo1->findText(QStringLiteral("ISO")));
    w->Combo1_Click();
    tickRow(w->ListView2, QStringLiteral("old.iso"));
    g_reloadWhileAsking = w;
    Prompts::setObserver(reloadWhileAsking);
    Prompts::queueAnswer(Prompts::Yes);
    w->ButtonEx9->click();
    Prompts::setObserver(nullptr);
    g_reloadWhileAsking = nullptr;
    EXPECT_EQ(w->PSPPath(), psp);
    EXPECT_FALSE(QFileInfo::exists(psp + QStringLiteral("ISO/old.iso")));
    EXPECT_EQ(home.read(QStringLiteral("psp/old.iso")), QByteArray("keep me"));
    EXPECT_TRUE(names(w->ListView2).contains(QStringLiteral("old.iso")));
}

TEST_F(ExplorerWindow, ADragThatEndsOffTheScreenComesBackOnceItRests)
{
    frmGameApp *w = explorer();
    w->show();
    const QRect screen = w->screen()->geometry();
    w->move(screen.right() - w->width() - 20, screen.top() + 40);
    auto *rest = w->findChild<QTimer *>(QStringLiteral("tmrOnScreen"));
    ASSERT_NE(rest, nullptr);
    // A drag on the window's surface that ends with its right edge past the screen's.
    const QPoint grip(w->width() / 2, 4);
    QTest::mousePress(w, Qt::LeftButton, {}, grip);
    QTest::mouseMove(w, grip + QPoint(200, 0));
    QTest::mouseRelease(w, Qt::LeftButton, {}, grip);
    ASSERT_GT(w->frameGeometry().right(), screen.right()) << "the drag moved it";
    ASSERT_TRUE(rest->isActive());
    QMetaObject::invokeMethod(rest, "timeout");
    EXPECT_EQ(w->frameGeometry().right(), screen.right());
    // A right press does not drag, and pulls a window off the screen back at once.
    w->move(screen.x() - 30, screen.y() - 20);
    QTest::mousePress(w, Qt::RightButton, {}, grip);
    QTest::mouseRelease(w, Qt::RightButton, {}, grip);
    EXPECT_EQ(w->frameGeometry().topLeft(), screen.topLeft());
}
