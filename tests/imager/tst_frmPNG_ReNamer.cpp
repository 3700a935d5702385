// The renumbering window on real folders: listing, select all and none, runs in both orders, a
// refused run that leaves the folder untouched, and a Start button that always comes back.
#include "ButtonEx.h"
#include "CommonDialog.h"
#include "Forms.h"
#include "FormsTestSupport.h"
#include "ImagerForms.h"
#include "OptionButton.h"
#include "Prompts.h"
#include "ReadOnlyFolder.h"
#include "TestSupport.h"
#include "TextHelpers.h"
#include "WindowAudit.h"
#include "frmPNG_ReNamer.h"
#include "ucUpDownBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Each test gets the renumbering window from Forms plus its own temporary pages folder; the
// helpers below fill that folder, list it through the folder picker and read the rows back.
class RenamerWindow : public HomeTest
{
protected:
    void SetUp() override
    {
        // Resetting before registering and fetching means each test looks the window up anew
        // rather than reusing the previous test's state.
        resetFormsAndDialogs();
        registerImagerForms();
        SetDelayMsPerCount(0);
        w = Forms::get<frmPNG_ReNamer>(QStringLiteral("frmPNG_ReNamer"));
        // A fatal assertion in SetUp stops the test body from running, so no test goes on to
        // dereference a null window.
        ASSERT_NE(w, nullptr);
    }
    void TearDown() override
    {
        resetFormsAndDialogs();
    }

    // Each file holds its own original name as its content, so after a run the content shows which
    // page was moved where.
    void add(const QStringList &names)
    {
        for (const QString &n : names) {
            QFile f(QDir(pages.path()).filePath(n));
            f.open(QIODevice::WriteOnly);
            f.write(n.toUtf8());
        }
    }
    // Only files are listed, sorted by name, so results compare as fixed lists.
    QStringList names() const { return QDir(pages.path()).entryList(QDir::Files, QDir::Name); }
    // Lists the pages folder through the folder picker, as the user does.
    void listPages(int offset = 0)
    {
        // The offset must be set before the click, because it is read only when the folder is
        // listed.
        w->ucCounter->setValue(offset);
        CommonDialog::queueFolder(pages.path());
        w->cmdb_Path_Click();
    }
    // Column 0 holds the new name, column 1 the old name without extension, and column 2 the
    // folder, in row order.
    QStringList column(int c) const
    {
        QStringList out;
        for (int i = 0; i < w->lstView_ReNamer->topLevelItemCount(); ++i)
            out << w->lstView_ReNamer->topLevelItem(i)->text(c);
        return out;
    }
    // Only a full Qt::Checked counts as true; a partly checked row reads as false.
    QList<bool> checks() const
    {
        QList<bool> out;
        for (int i = 0; i < w->lstView_ReNamer->topLevelItemCount(); ++i)
            out << (w->lstView_ReNamer->topLevelItem(i)->checkState(0) == Qt::Checked);
        return out;
    }
    // The ampersand of the mnemonic is removed, so "&Start" compares as "Start".
    QString startCaption() const { return w->cmdb_Start->Caption().remove(QLatin1Char('&')); }
    // The trailing CRLF after the function name stops a shorter name from matching a longer one;
    // for example, "cmdb_Path" does not match a prompt that names "cmdb_Path_Click".
    static bool errorShown(const QString &procedure)
    {
        for (const Prompts::Shown &s : Prompts::shown())
            if (s.prompt.contains(QStringLiteral("Module: PNG_ReNamer\r\n"))
                && s.prompt.contains(QStringLiteral("Function: ") + procedure + QStringLiteral("\r\n")))
                return true;
        return false;
    }

    // The folder and everything in it are removed when the fixture is destroyed.
    QTemporaryDir pages;
    frmPNG_ReNamer *w = nullptr;
};

TEST_F(RenamerWindow, StartsInItsDesignState)
{
    EXPECT_EQ(w->size(), QSize(366, 257));
    EXPECT_TRUE(w->opt_UpDown[0]->isChecked());
    EXPECT_FALSE(w->opt_UpDown[1]->isChecked());
    EXPECT_EQ(w->opt_UpDown[0]->text(), QStringLiteral("Forward"));
    EXPECT_EQ(w->opt_UpDown[1]->text(), QStringLiteral("Reverse"));
    EXPECT_EQ(w->ucCounter->Value(), 0);
    EXPECT_EQ(w->ucCounter->Min(), -9999);
    EXPECT_EQ(w->ucCounter->Max(), 9999);
    EXPECT_FALSE(w->cmdb_Start->Enabled());
    EXPECT_EQ(w->lblCount->text(), QStringLiteral("0"));
    EXPECT_EQ(w->lblCheck_count->text(), QStringLiteral("0"));
    EXPECT_EQ(w->lstView_ReNamer->topLevelItemCount(), 0);
    const QTreeWidgetItem *h = w->lstView_ReNamer->headerItem();
    EXPECT_EQ(h->text(0), QStringLiteral("Name TO"));
    EXPECT_EQ(h->text(1), QStringLiteral("Name OF"));
    EXPECT_EQ(h->text(2), QStringLiteral("Path From/To"));
    EXPECT_EQ(w->cmdb_Path->ToolTipText(), QStringLiteral("Path"));
    EXPECT_EQ(w->ButtonEx1->ToolTipText(), QStringLiteral("Select All"));
    EXPECT_EQ(w->ButtonEx2->ToolTipText(), QStringLiteral("Select None"));
    // Array members are found by names such as "opt_UpDown(0)"; streaming the name reports which
    // child is missing.
    for (const char *name : {"opt_UpDown(0)", "opt_UpDown(1)", "ucCounter", "cmdb_Path", "ButtonEx1", "ButtonEx2",
                             "lblCount", "lblCheck_count", "cmdb_Start", "lstView_ReNamer", "ProgressBar1"})
        EXPECT_NE(w->findChild<QWidget *>(QLatin1String(name)), nullptr) << name;
}

// With offset 2, rows sort by number: 0001 becomes 0003, 9 becomes 0011 and 10 becomes 0012. The
// uppercase .PNG is still listed, cover has no number and so gets no new name and stays unchecked,
// and readme.txt is not listed at all.
TEST_F(RenamerWindow, ListsAFolderInNumberOrderWithTheOffset)
{
    add({"10.png", "9.png", "0001.PNG", "cover.png", "readme.txt"});
    listPages(2);
    ASSERT_EQ(CommonDialog::shown().size(), 1);
    EXPECT_EQ(CommonDialog::shown()[0].title, QStringLiteral("Select Folder"));
    EXPECT_EQ(column(0), (QStringList{"0003", "0011", "0012", ""}));
    EXPECT_EQ(column(1), (QStringList{"0001", "9", "10", "cover"}));
    EXPECT_EQ(column(2), QStringList(4, QDir::toNativeSeparators(pages.path())));
    EXPECT_EQ(checks(), (QList<bool>{true, true, true, false}));
    EXPECT_EQ(w->lblCount->text(), QStringLiteral("4"));
    EXPECT_TRUE(w->cmdb_Start->Enabled());

    // The offset counts at the next listing only.
    w->ucCounter->setValue(5);
    // The new value of 5 does not touch rows that are already listed.
    EXPECT_EQ(column(0)[0], QStringLiteral("0003"));

    // Cancelling the picker changes nothing.
    CommonDialog::queueCancel();
    // A cancelled picker keeps both the count and the chosen folder.
    w->cmdb_Path_Click();
    EXPECT_EQ(w->lblCount->text(), QStringLiteral("4"));
    EXPECT_EQ(w->chosenFolder(), pages.path());

    // ALL and NONE.
    w->ButtonEx1_Click();
    EXPECT_EQ(checks(), QList<bool>(4, true));
    w->ButtonEx2_Click();
    EXPECT_EQ(checks(), QList<bool>(4, false));
}

TEST_F(RenamerWindow, AFolderThatCannotBeReadKeepsTheListAndSaysSo)
{
    add({"0001.png"});
    listPages();
    ASSERT_EQ(w->lblCount->text(), QStringLiteral("1"));
    // Listing a folder that does not exist is reported under cmdb_Path_Click, even though
    // listFolder is called directly here.
    w->listFolder(QDir(pages.path()).filePath(QStringLiteral("gone")));
    EXPECT_TRUE(errorShown(QStringLiteral("cmdb_Path_Click")));
    EXPECT_EQ(w->lstView_ReNamer->topLevelItemCount(), 1);
    EXPECT_EQ(w->chosenFolder(), pages.path());
}

// With offset 2, pages 1 to 5 become 3 to 7, while the unchecked 0009 keeps its name. The content
// check below proves that 0003.png is the old 0001.png.
TEST_F(RenamerWindow, AForwardRunRenamesEveryCheckedPage)
{
    add({"0001.png", "0002.png", "0003.png", "0004.png", "0005.png", "0009.png"});
    listPages(2);
    w->lstView_ReNamer->topLevelItem(5)->setCheckState(0, Qt::Unchecked); // 0009 keeps its name
    w->cmdb_Start_Click();
    EXPECT_TRUE(Prompts::shown().isEmpty());
    EXPECT_EQ(names(), (QStringList{"0003.png", "0004.png", "0005.png", "0006.png", "0007.png", "0009.png"}));
    QFile moved(QDir(pages.path()).filePath(QStringLiteral("0003.png")));
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), QByteArray("0001.png"));
    // After a run every row is unchecked, the check count shows the five pages renamed, and the
    // progress bar is back at zero.
    EXPECT_EQ(checks(), QList<bool>(6, false));
    EXPECT_EQ(w->lblCheck_count->text(), QStringLiteral("5"));
    EXPECT_EQ(w->ProgressBar1->value(), 0);
    // The rows keep their texts; Start waits for the next listing.
    EXPECT_EQ(column(1)[0], QStringLiteral("0001"));
    EXPECT_EQ(startCaption(), QStringLiteral("Start"));
    EXPECT_FALSE(w->cmdb_Start->Enabled());

    // Relisting reads the renamed folder, so 3 to 7 and 9 map with -2 in reverse order to 1 to 5
    // and 7.
    listPages(-2);
    w->opt_UpDown[1]->setChecked(true);
    w->cmdb_Start_Click();
    EXPECT_TRUE(Prompts::shown().isEmpty());
    EXPECT_EQ(names(), (QStringList{"0001.png", "0002.png", "0003.png", "0004.png", "0005.png", "0007.png"}));
}

// Pages 1 to 5 in reverse with offset 2 would give 0001 the name 0003, which already exists, so
// the whole run is refused before any file is touched.
TEST_F(RenamerWindow, ARefusedRunRenamesNothingAndStartWorksAgain)
{
    add({"0001.png", "0002.png", "0003.png", "0004.png", "0005.png"});
    const QStringList before = names();
    listPages(2);
    w->opt_UpDown[1]->setChecked(true); // Reverse with a positive offset: 0001 would meet 0003
    w->cmdb_Start_Click();
    ASSERT_EQ(Prompts::shown().size(), 1);
    const Prompts::Shown box = Prompts::shown()[0];
    EXPECT_EQ(box.title, QStringLiteral("Quorvane: PNG ReNamer"));
    EXPECT_EQ(box.style, Prompts::Exclamation);
    EXPECT_TRUE(box.prompt.startsWith(QStringLiteral("Invalid file to ReName!\r\n\r\nError caused by a file being renamed to an existing file.")));
    EXPECT_TRUE(box.prompt.endsWith(QStringLiteral("Please try Again!")));
    EXPECT_EQ(names(), before);
    EXPECT_EQ(checks(), QList<bool>(5, true));
    EXPECT_TRUE(w->cmdb_Start->Enabled());
    EXPECT_EQ(startCaption(), QStringLiteral("Start"));
    EXPECT_EQ(w->lblCheck_count->text(), QStringLiteral("0"));

    // Below zero is refused the same way, never written as "00-2".
    Prompts::clearShown();
    // With offset -3, page 1 would get -2; the message names that file and the number, and the
    // folder stays as it was.
    listPages(-3);
    w->cmdb_Start_Click();
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_TRUE(Prompts::shown()[0].prompt.contains(QStringLiteral("0001.png would be numbered -2")));
    EXPECT_EQ(names(), before);
    EXPECT_TRUE(w->cmdb_Start->Enabled());
}

TEST_F(RenamerWindow, AFailedRenameReportsAndStartWorksAgain)
{
    add({"0001.png", "0002.png"});
    listPages(1);
    // While the guard is alive, the folder cannot be written, so the rename itself fails; where
    // the platform cannot do this, the test is skipped.
    ReadOnlyFolder locked(pages.path());
    if (!locked.ok())
        GTEST_SKIP() << "cannot make a read-only folder here";
    w->cmdb_Start_Click();
    EXPECT_TRUE(errorShown(QStringLiteral("cmdb_Start_Click")));
    EXPECT_TRUE(w->cmdb_Start->Enabled());
    EXPECT_EQ(startCaption(), QStringLiteral("Start"));
    // The checks stay as they were, so the same run can be tried again.
    EXPECT_EQ(checks(), (QList<bool>{true, true}));
}

// One move pushes the frame past the right and top edges, the other past the left and bottom
// edges; both must end with the whole frame on the screen.
TEST_F(RenamerWindow, ADragOffTheScreenEndsInside)
{
    w->show();
    const QRect screen = w->screen()->geometry();
    w->move(screen.right() - 100, screen.top() - 40);
    EXPECT_TRUE(screen.contains(w->frameGeometry())) << w->frameGeometry().x() << "," << w->frameGeometry().y();
    w->move(screen.left() - 30, screen.bottom() - 10);
    EXPECT_TRUE(screen.contains(w->frameGeometry()));
}

TEST_F(RenamerWindow, PassesTheWindowAuditEmptyAndListed)
{
    w->show();
    WindowAudit audit = WindowAudit::run(w);
    EXPECT_TRUE(audit.clean()) << audit.report().toStdString();
    add({"0001.png", "0002.png", "cover.png"});
    // Offset 2048 turns 0001 and 0002 into 2049 and 2050, so the audit also sees four-digit
    // results after a run.
    listPages(2048);
    w->cmdb_Start_Click();
    audit = WindowAudit::run(w);
    EXPECT_TRUE(audit.clean()) << audit.report().toStdString();
}

} // namespace

namespace {

// With QUORVANE_SHOT_DIR set (under xvfb-run, by hand), the window with a listed folder is shown
// and its picture saved there; otherwise skipped.
TEST_F(RenamerWindow, Screenshot)
{
    const QString shots = qEnvironmentVariable("QUORVANE_SHOT_DIR");
    if (shots.isEmpty())
        GTEST_SKIP() << "QUORVANE_SHOT_DIR not set";
    QStringList files;
    // The pages are 0001 to 0014, padded to four digits by arg's field width and fill character.
    for (int i = 1; i <= 14; ++i)
        files << QStringLiteral("%1.png").arg(i, 4, 10, QLatin1Char('0'));
    files << QStringLiteral("cover.png");
    add(files);
    listPages(3);
    // With the second row unchecked, the picture shows both states.
    w->lstView_ReNamer->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    w->move(40, 40);
    w->show();
    // The window gets up to 2000 ms to become visible, and pending events are then processed so
    // that it is painted before the grab.
    TestTool::waitFor([&] { return w->isVisible(); }, 2000);
    QCoreApplication::processEvents();
    w->grab().save(QDir(shots).filePath(QStringLiteral("png-renamer.png")));
}

} // namespace
