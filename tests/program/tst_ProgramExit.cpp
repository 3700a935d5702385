// Ending the program while the records window holds rows that were never saved: every road out
// from the user's side (the main window's Exit, the tray's Exit, the main window closed) asks
// first, over the records window brought forward; Cancel keeps the program and the rows, Yes
// saves the list before the end, No ends without saving. A quit request from outside (a signal)
// asks nothing and writes nothing.
#include "ExitTestSupport.h"

#include "CommonDialog.h"
#include "RealMessageBox.h"
#include "RichTextBox.h"
#include "frmGDIMenu.h"
#include "frmGDIPlus.h"
#include "frmRecordsMnu.h"

#include <QAction>
#include <QMessageBox>
#include <QTimer>

#include <functional>

namespace {

class ProgramExit : public ProgramExitTest
{
};

struct Road
{
    const char *what;
    std::function<void()> take;
    // Whether the program ended by this road.
    std::function<bool(int ends)> ended;
};

QAction *menuItem(const char *name)
{
    return Forms::get<frmMenu>(QStringLiteral("frmMenu"))->findChild<QAction *>(QLatin1String(name));
}

QWidget *mainWindow()
{
    return Forms::existing<QWidget>(QStringLiteral("frmMain"));
}

QList<Road> userRoads()
{
    // The menus' Exit unloads the main window and ends the program.
    const auto byMenu = [](int ends) { return ends == 1 && !mainWindow(); };
    return {
        {"main window File > Exit", [] { menuItem("mnuMExit")->trigger(); }, byMenu},
        {"tray menu Exit", [] { menuItem("mnuTExit")->trigger(); }, byMenu},
        // Closed by the user, the main window runs its own shut-down, which ends the event loop.
        {"main window closed", [] { mainWindow()->close(); }, [](int) { return mainWindow() && !mainWindow()->isVisible(); }},
    };
}

} // namespace

TEST_F(ProgramExit, EveryExitAsksBeforeUnsavedRowsGoAndCancelKeepsTheProgramAndTheRows)
{
    for (const Road &road : userRoads()) {
        frmRecords *r = startWithAnEditedRow();
        Prompts::queueAnswer(Prompts::Cancel);
        road.take();
        ASSERT_EQ(Prompts::shown().size(), 1) << road.what;
        EXPECT_EQ(Prompts::shown().front().prompt, kEndQuestion) << road.what;
        EXPECT_EQ(Prompts::shown().front().style, Prompts::YesNoCancel + Prompts::Exclamation) << road.what;
        EXPECT_EQ(Prompts::shown().front().title, QStringLiteral("Quorvane")) << road.what;
        EXPECT_EQ(g_recordsShownAtBox, QList<bool>{true}) << road.what << ": the rows in question are in sight";
        EXPECT_TRUE(onScreen(r)) << road.what;
        EXPECT_FALSE(road.ended(ends)) << road.what;
        EXPECT_EQ(ends, 0) << road.what;
        EXPECT_TRUE(mainLoaded() && loaded("frmMain")->isVisible()) << road.what;
        EXPECT_TRUE(r->isVisible()) << road.what;
        EXPECT_EQ(r->ListView1->topLevelItem(0)->text(GameRecord::Genre), QStringLiteral("Kart Racing")) << road.what;
        EXPECT_TRUE(r->hasUnsavedChanges()) << road.what;
        EXPECT_EQ(list(), kList) << road.what;
    }

    // The real box, from the tray with the main window in the tray: over the records window,
    // whole on the screen; closed without a button (Escape), it is Cancel.
    frmRecords *r = startWithAnEditedRow();
    mainWindow()->hide();
    const RealMessageBox::Seen seen = RealMessageBox::answer([] { menuItem("mnuTExit")->trigger(); },
                                                             QMessageBox::Escape, QStringLiteral("exit-unsaved-rows.png"));
    EXPECT_EQ(seen.text, QStringLiteral("The list has changes that are not saved.\n\nSave it before the program ends?"));
    EXPECT_TRUE(r->frameGeometry().contains(seen.frame.center()));
    EXPECT_TRUE(ShellWindows::workArea().contains(seen.frame));
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(r->hasUnsavedChanges());
}

TEST_F(ProgramExit, YesSavesTheListWholeBeforeTheEndAndNoEndsWithoutSaving)
{
    const QString path = QDir(frmRecords::recordFolder()).filePath(QStringLiteral("psp.lst"));
    for (const Road &road : userRoads()) {
        // Yes: the list's own save (its dialog offers the open list, then asks to save it).
        startWithAnEditedRow();
        Prompts::queueAnswer(Prompts::Yes);
        CommonDialog::queueFileName(path);
        Prompts::queueAnswer(Prompts::Yes);
        road.take();
        ASSERT_EQ(Prompts::shown().size(), 2) << road.what;
        EXPECT_EQ(Prompts::shown().at(1).prompt, QStringLiteral("    Save this File?    \r\n\r\npsp.lst")) << road.what;
        EXPECT_EQ(CommonDialog::shown().last().fileName, QStringLiteral("psp.lst")) << road.what;
        EXPECT_EQ(list(), kEdited) << road.what;
        EXPECT_EQ(recordFolder(), QStringList{"psp.lst"}) << road.what << ": nothing left beside it";
        EXPECT_TRUE(road.ended(ends)) << road.what;

        // No: the end, the file as it was.
        home.write(QStringLiteral("Game Record/psp.lst"), kList);
        startWithAnEditedRow();
        Prompts::queueAnswer(Prompts::No);
        road.take();
        EXPECT_EQ(Prompts::shown().size(), 1) << road.what;
        EXPECT_EQ(list(), kList) << road.what;
        EXPECT_TRUE(road.ended(ends)) << road.what;
    }
}

TEST_F(ProgramExit, ASaveThatDoesNotGoThroughKeepsTheProgramRunning)
{
    const QString path = QDir(frmRecords::recordFolder()).filePath(QStringLiteral("psp.lst"));
    const struct
    {
        const char *what;
        std::function<void()> answer;
    } saves[] = {
        {"dialog cancelled", [] { CommonDialog::queueCancel(); }},
        {"\"Save this File?\" answered No",
         [&] {
             CommonDialog::queueFileName(path);
             Prompts::queueAnswer(Prompts::No);
         }},
        // A folder stands where the list would go: the error box, and the rows stay.
        {"write fails",
         [&] {
             QDir().mkpath(home.file(QStringLiteral("Game Record/taken.lst")));
             CommonDialog::queueFileName(QDir(frmRecords::recordFolder()).filePath(QStringLiteral("taken.lst")));
             Prompts::queueAnswer(Prompts::Yes);
         }},
    };
    for (const auto &s : saves) {
        frmRecords *r = startWithAnEditedRow();
        Prompts::queueAnswer(Prompts::Yes);
        s.answer();
        item("mnuMExit")->trigger();
        EXPECT_EQ(ends, 0) << s.what;
        EXPECT_TRUE(mainLoaded()) << s.what;
        EXPECT_TRUE(r->hasUnsavedChanges()) << s.what;
        EXPECT_EQ(list(), kList) << s.what;
    }
    EXPECT_TRUE(errorShown(QStringLiteral("Records Mnu"), QStringLiteral("mnuSaveList_Click")));
}

TEST_F(ProgramExit, NothingUnsavedOrNoRecordsWindowEndsAtOnceAndAQuitRequestAsksNothing)
{
    // No records window: none is made for a question.
    start();
    Forms::unload(QStringLiteral("frmRecords"));
    item("mnuMExit")->trigger();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmRecords")));

    // The list opened and saved, or opened and left as it was.
    frmRecords *r = startWithAnEditedRow(false);
    item("mnuTExit")->trigger();
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(Prompts::shown().isEmpty());
    EXPECT_FALSE(r->isVisible()) << "not brought forward for nothing";

    // A quit request (what SIGTERM, SIGHUP and SIGINT deliver): the end without a question, the
    // rows lost, the list file untouched.
    startWithAnEditedRow();
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(Prompts::shown().isEmpty());
    EXPECT_EQ(list(), kList);
}

TEST_F(ProgramExit, ASecondExitWhileTheQuestionIsOpenWaitsForItsAnswer)
{
    startWithAnEditedRow();
    static bool secondEnded;
    static int secondAsked;
    secondEnded = true;
    secondAsked = 0;
    Prompts::setObserver([](const Prompts::Shown &) {
        if (++secondAsked > 1)
            return;
        // The tray's Exit and the main window's close, while the first question is open.
        menuItem("mnuTExit")->trigger();
        secondEnded = mainWindow()->close();
    });
    Prompts::queueAnswer(Prompts::Cancel);
    item("mnuMExit")->trigger();
    EXPECT_EQ(secondAsked, 1);
    EXPECT_FALSE(secondEnded);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(mainLoaded() && loaded("frmMain")->isVisible());
}

TEST_F(ProgramExit, TheGuideEditorsUnsavedTextIsAskedAboutAfterTheRows)
{
    const QString kGuideQuestion =
        QStringLiteral("The project has changes that have not been saved.\r\n\r\nSave them first?");
    const QString page = home.file(QStringLiteral("page.txt"));
    // The guide editor opened from the main window with text typed into a new project, and the
    // rows edited or not.
    const auto startWithText = [&](bool rows) {
        startWithAnEditedRow(rows);
        item("mnuPNGImager")->trigger();
        frmGDIPlus *e = frmGDIPlus::existing();
        EXPECT_TRUE(e && e->isVisible());
        if (!e)
            return;
        frmGDIMenu::get()->mnuNew_Click();
        QTest::keyClicks(e->RichTextBox1, QStringLiteral("Chapter one"));
        EXPECT_TRUE(frmGDIMenu::get()->hasUnsavedChanges());
        Prompts::clearShown();
    };
    const struct
    {
        const char *what;
        bool rows;
        QList<int> answers;
        QStringList asked;
        bool ends;
        QByteArray saved;
    } cases[] = {
        {"Cancel keeps the text", false, {Prompts::Cancel}, {kGuideQuestion}, false, {}},
        {"No lets the text go", false, {Prompts::No}, {kGuideQuestion}, true, {}},
        {"Yes saves it first", false, {Prompts::Yes}, {kGuideQuestion}, true, "Chapter one\r\n"},
        {"Cancel to the rows asks no more", true, {Prompts::Cancel}, {kEndQuestion}, false, {}},
        {"the rows let go, then the text", true, {Prompts::No, Prompts::Cancel}, {kEndQuestion, kGuideQuestion}, false, {}},
    };
    for (const auto &c : cases) {
        QFile::remove(page);
        startWithText(c.rows);
        for (int answer : c.answers)
            Prompts::queueAnswer(answer);
        if (c.answers.contains(Prompts::Yes))
            CommonDialog::queueFileName(page, 1);
        item("mnuMExit")->trigger();
        QStringList asked;
        for (const Prompts::Shown &shown : Prompts::shown())
            asked << shown.prompt;
        EXPECT_EQ(asked, c.asked) << c.what;
        EXPECT_EQ(ends, c.ends ? 1 : 0) << c.what;
        EXPECT_EQ(QFile::exists(page) ? home.read(QStringLiteral("page.txt")) : QByteArray(), c.saved) << c.what;
        if (!c.ends) {
            ASSERT_TRUE(frmGDIPlus::existing()) << c.what;
            EXPECT_TRUE(frmGDIPlus::existing()->isVisible()) << c.what;
            EXPECT_EQ(frmGDIPlus::existing()->RichTextBox1->Text(), QStringLiteral("Chapter one")) << c.what;
        }
        Forms::unload(QStringLiteral("frmGDIPlus"));
    }
}

namespace {

// A list long enough to be read in many parts.
QByteArray manyGames(int n)
{
    QByteArray bytes;
    for (int i = 0; i < n; ++i)
        bytes += "Game " + QByteArray::number(i) + "\\Racing\\NTSC\\1/1/2005\\\\1.20 GB\\iso\r\n";
    return bytes;
}

} // namespace

TEST_F(ProgramExit, ExitWhileAListLoadsStopsTheLoadAtOnceAndStillAsksAboutAnEditMadeMeanwhile)
{
    constexpr int kGames = 60000;
    home.write(QStringLiteral("Game Record/many.lst"), manyGames(kGames));
    const QString kStillRead = QStringLiteral("The list is still being read. Please wait until it is complete.");
    QList<Road> roads = userRoads();
    // What SIGTERM, SIGHUP and SIGINT deliver: the end without a question.
    roads.append({"quit request",
                  [] {
                      QEvent quit(QEvent::Quit);
                      QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
                  },
                  [](int ends) { return ends == 1 && !mainWindow(); }});
    const struct
    {
        const Road &road;
        int answer; // to the question, when asked
        QStringList asked;
        bool ends;
    } cases[] = {
        {roads[0], Prompts::No, {kEndQuestion}, true},
        {roads[1], Prompts::No, {kEndQuestion}, true},
        {roads[2], Prompts::No, {kEndQuestion}, true},
        {roads[3], Prompts::No, {}, true},
        // Cancel keeps the program: the list is read to its end, the edit still unsaved.
        {roads[0], Prompts::Cancel, {kEndQuestion}, false},
        // Yes cannot save half a list: the program stays and the list is read to its end.
        {roads[0], Prompts::Yes, {kEndQuestion, kStillRead}, false},
    };
    for (const auto &c : cases) {
        frmRecords *r = startWithAListChosen(QStringLiteral("many.lst"));
        ASSERT_FALSE(r->selectedFileName().isEmpty());
        ends = 0;
        Prompts::clearShown();
        // Once rows show, the user edits the first one, then ends the program.
        int atExit = -1;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, r, [&] {
            if (atExit >= 0 || !r->isLoading() || r->rowCount() == 0)
                return;
            QTreeWidgetItem *first = r->ListView1->topLevelItem(0);
            r->ListView1->setCurrentItem(first);
            first->setSelected(true);
            r->ListView1_Click();
            r->cmboGenre->lineEdit()->clear();
            QTest::keyClicks(r->cmboGenre->lineEdit(), QStringLiteral("Kart Racing"));
            if (!c.asked.isEmpty())
                Prompts::queueAnswer(c.answer);
            atExit = r->rowCount();
            c.road.take();
        });
        user.start(0);
        r->File1_Click();
        user.stop();
        ASSERT_GT(atExit, 0) << c.road.what;
        EXPECT_LT(atExit, kGames) << c.road.what;
        QStringList asked;
        for (const Prompts::Shown &shown : Prompts::shown())
            asked << shown.prompt;
        EXPECT_EQ(asked, c.asked) << c.road.what;
        EXPECT_EQ(c.road.ended(ends), c.ends) << c.road.what;
        EXPECT_FALSE(r->isLoading()) << c.road.what;
        EXPECT_EQ(r->ListView1->topLevelItem(0)->text(GameRecord::Genre), QStringLiteral("Kart Racing")) << c.road.what;
        if (c.ends) {
            EXPECT_EQ(r->rowCount(), atExit) << c.road.what << ": not a row read after the end was decided";
            continue;
        }
        EXPECT_EQ(r->rowCount(), kGames) << c.road.what;
        EXPECT_TRUE(r->hasUnsavedChanges()) << c.road.what;
        // Once the list is read, Exit asks about the edit as before.
        Prompts::clearShown();
        Prompts::queueAnswer(Prompts::Cancel);
        item("mnuMExit")->trigger();
        ASSERT_EQ(Prompts::shown().size(), 1) << c.road.what;
        EXPECT_EQ(Prompts::shown().front().prompt, kEndQuestion) << c.road.what;
        EXPECT_EQ(ends, 0) << c.road.what;
    }
}

TEST_F(ProgramExit, ExitWaitsForASaveUnderWayAndStopsRemoveDupsWithoutRemovingAnything)
{
    constexpr int kGames = 30000;
    const QByteArray bytes = manyGames(kGames) + manyGames(10);
    home.write(QStringLiteral("Game Record/many.lst"), bytes);
    const QString path = QDir(frmRecords::recordFolder()).filePath(QStringLiteral("many.lst"));
    // Save List: Exit, while the rows are written, is told to wait.
    frmRecords *r = startWithAListChosen(QStringLiteral("many.lst"));
    r->File1_Click();
    ASSERT_EQ(r->rowCount(), kGames + 10);
    bool tried = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, r, [&] {
        if (tried || !r->isBusy())
            return;
        tried = true;
        Prompts::queueAnswer(Prompts::OK);
        item("mnuMExit")->trigger();
    });
    user.start(0);
    CommonDialog::queueFileName(path);
    Prompts::queueAnswer(Prompts::Yes);
    frmRecordsMnu::get()->mnuSaveList_Click();
    user.stop();
    ASSERT_TRUE(tried);
    EXPECT_EQ(Prompts::shown().last().prompt, QStringLiteral("The list is still being saved. Please wait until it is done."));
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(home.read(QStringLiteral("Game Record/many.lst")) == bytes) << "saved whole";
    EXPECT_EQ(r->rowCount(), 0);

    // Remove Dups going through the rows: Exit ends it where it is, and nothing is removed.
    r->selectFileQuietly(r->File1->findItems(QStringLiteral("many.lst"), Qt::MatchExactly).front());
    r->File1_Click();
    tried = false;
    QObject::connect(&user, &QTimer::timeout, r, [&] {
        if (tried || !r->isBusy())
            return;
        tried = true;
        item("mnuTExit")->trigger();
    });
    user.start(0);
    frmRecordsMnu::get()->mnuRemoveDups_Click();
    user.stop();
    ASSERT_TRUE(tried);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(r->rowCount(), kGames + 10);
    EXPECT_FALSE(r->isBusy());
}

TEST_F(ProgramExit, AQuitRequestWhileAListIsSavedEndsTheProgramOnceTheFileIsWhole)
{
    // What SIGTERM, SIGHUP and SIGINT deliver, while the rows are written: the save goes on to
    // its end, and the program ends. A game changed meanwhile is not spoken of: nothing more is
    // said once the end is decided.
    constexpr int kGames = 30000;
    home.write(QStringLiteral("Game Record/many.lst"), manyGames(kGames));
    const QString path = QDir(frmRecords::recordFolder()).filePath(QStringLiteral("many.lst"));
    frmRecords *r = startWithAListChosen(QStringLiteral("many.lst"));
    r->File1_Click();
    ASSERT_EQ(r->rowCount(), kGames);
    r->ListView1->topLevelItem(0)->setText(GameRecord::Genre, QStringLiteral("Kart Racing"));
    r->setModified(true);
    ends = 0;
    Prompts::clearShown();
    bool quit = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, r, [&] {
        if (quit || !r->isBusy())
            return;
        quit = true;
        r->ListView1->topLevelItem(1)->setText(GameRecord::Genre, QStringLiteral("Puzzle"));
        r->setModified(true);
        QEvent event(QEvent::Quit);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
        EXPECT_TRUE(r->isBusy()) << "the save goes on";
    });
    user.start(0);
    CommonDialog::queueFileName(path);
    Prompts::queueAnswer(Prompts::Yes);
    frmRecordsMnu::get()->mnuSaveList_Click();
    user.stop();
    ASSERT_TRUE(quit);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(r->endsAfterSave());
    const QByteArray saved = home.read(QStringLiteral("Game Record/many.lst"));
    EXPECT_EQ(saved.count("\r\n"), kGames) << "saved whole";
    EXPECT_TRUE(saved.startsWith("Game 0\\Kart Racing\\"));
    EXPECT_EQ(recordFolder(), (QStringList{"many.lst", "psp.lst"})) << "no temporary left";
    ASSERT_EQ(Prompts::shown().size(), 1) << "only \"Save this File?\"";
    EXPECT_TRUE(Prompts::shown().front().prompt.contains(QStringLiteral("Save this File?")));
}
