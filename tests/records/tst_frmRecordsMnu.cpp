// The records' commands: saving a list through the compressor window's dialog, clearing,
// renaming and deleting lists, the row commands, building lists from the main window's folder,
// and the look-ups with and without the program's browser window.
#include "CommonDialog.h"
#include "DirListBox.h"
#include "ReadOnlyFolder.h"
#include "RealMessageBox.h"
#include "RecordsTestSupport.h"
#include "SettingsStore.h"
#include "ShellWindows.h"
#include "Twips.h"
#include "frmCiso.h"
#include "WebBrowser.h"
#include "WebForms.h"
#include "WebTestSupport.h"
#include "frmMain.h"
#include "modOntop.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// Two rows in file order: title, genre, region, date, notes, size and extension. Ridge Racer has
// no notes; Lumines has "Beaten".
const QByteArray kTwo = "Ridge Racer\\Racing\\NTSC\\1/1/2005\\\\1.20 GB\\iso\r\n"
                        "Lumines\\Puzzle\\EUR\\3/15/2006\\Beaten\\300.00 MB\\cso\r\n";

// The browser window as the records see it: a window whose WebBrowser1 navigates.
class WebBrowserStandIn : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE void Navigate(const QString &address) { addresses.append(address); }
    QStringList addresses;
};

class RecordsMenus : public RecordsTest
{
protected:
    // Saves the window's list under `name` in the record folder, answering the dialog and the box.
    void save(const QString &name, int answer = Prompts::Yes) { save(name, QList<int>{answer}); }
    // The dialog's file name and the box answers are queued before the click, because the save
    // command uses them while it runs. A single answer covers only the "Save this File?" question.
    void save(const QString &name, const QList<int> &answers)
    {
        CommonDialog::queueFileName(QDir(frmRecords::recordFolder()).filePath(name));
        for (int answer : answers)
            Prompts::queueAnswer(answer);
        menus()->mnuSaveList_Click();
    }
    void registerBrowser()
    {
        Forms::registerForm(QStringLiteral("frmWeb"), [] {
            auto *w = new QWidget;
            w->resize(300, 300);
            (new WebBrowserStandIn(w))->setObjectName(QStringLiteral("WebBrowser1"));
            return w;
        });
    }
    QStringList navigated()
    {
        return Forms::get(QStringLiteral("frmWeb"))->findChild<WebBrowserStandIn *>()->addresses;
    }
    // The main window started, serving `folder`.
    void serve(const QString &folder)
    {
        frmMain *main = start();
        ASSERT_TRUE(main);
        // The path is set first, then the change handler is called, which makes the main window
        // take the new folder as the one it serves.
        main->Dir1->setPath(folder);
        main->Dir1_Change();
    }
};

} // namespace

TEST_F(RecordsMenus, SaveListWritesTheRowsInFileOrderAndStartsAnEmptyList)
{
    writeList(QStringLiteral("psp.lst"), kTwo);
    open(QStringLiteral("psp.lst"));
    // Selecting row 0 loads Ridge Racer into the editors. Blanking the genre and calling the
    // change handler empties that row's genre, which is why the saved line has two backslashes
    // after the title.
    clickRow(0);
    records()->cmboGenre->lineEdit()->setText(QString());
    records()->cmboGenre_Change();
    // A backslash typed in a title cannot stay, since it separates fields; the row is stored as
    // "Disc 1/2".
    Prompts::queueInput(QStringLiteral("Disc 1\\2"));
    menus()->mnuAddGame_Click();

    // Earlier prompts are cleared so only the save's own questions are counted.
    Prompts::clearShown();
    save(QStringLiteral("saved.lst"));
    ASSERT_EQ(CommonDialog::shown().size(), 1);
    const CommonDialog::Shown &dlg = CommonDialog::shown().front();
    EXPECT_EQ(dlg.kind, CommonDialog::Kind::Save);
    EXPECT_EQ(dlg.title, QStringLiteral("Save Game Record <> *.lst"));
    EXPECT_EQ(dlg.filter, QStringLiteral("Game Record (*.lst)|*.lst"));
    EXPECT_EQ(dlg.initDir, frmRecords::recordFolder());
    EXPECT_EQ(dlg.fileName, QStringLiteral("psp.lst")) << "the selected list's name";
    EXPECT_FALSE(dlg.cancelError);
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_EQ(Prompts::shown().front().prompt, QStringLiteral("    Save this File?    \r\n\r\nsaved.lst"));
    EXPECT_EQ(Prompts::shown().front().style, Prompts::YesNo + Prompts::Question);

    // The rows are written in file order. The added game has only a title, so it is followed by
    // six empty fields.
    EXPECT_EQ(readList(QStringLiteral("saved.lst")), QByteArray("Ridge Racer\\\\NTSC\\1/1/2005\\\\1.20 GB\\iso\r\n"
                                                                "Lumines\\Puzzle\\EUR\\3/15/2006\\Beaten\\300.00 MB\\cso\r\n"
                                                                "Disc 1/2\\\\\\\\\\\\\r\n"));
    // After a successful save the window starts a new, empty list. The editors go back to their
    // placeholder texts, and the date goes back to 1/1/1985.
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    EXPECT_FALSE(records()->File1->findItems(QStringLiteral("saved.lst"), Qt::MatchExactly).isEmpty());
    EXPECT_EQ(records()->cmboGenre->currentText(), QStringLiteral("Genre"));
    EXPECT_EQ(records()->cmboLoc->currentText(), QStringLiteral("Location"));
    EXPECT_EQ(records()->cmboYear->date(), QDate(1985, 1, 1));

    // Opened again, every value is back in its column.
    open(QStringLiteral("saved.lst"));
    EXPECT_EQ(titles(), (QStringList{"Ridge Racer", "Lumines", "Disc 1/2"}));
    EXPECT_EQ(cell(1, GameRecord::FileSize), QStringLiteral("300.00 MB"));
    EXPECT_EQ(cell(1, GameRecord::Ext), QStringLiteral("cso"));
    EXPECT_EQ(cell(1, GameRecord::Date), QStringLiteral("3/15/2006"));
}

TEST_F(RecordsMenus, SaveListAsksAndWritesNothingOnNoOrCancel)
{
    writeList(QStringLiteral("psp.lst"), kTwo);
    open(QStringLiteral("psp.lst"));
    // Answering No to "Save this File?" writes nothing. The next save is cancelled at the dialog,
    // so it never reaches the question.
    save(QStringLiteral("psp.lst"), Prompts::No);
    CommonDialog::queueCancel();
    menus()->mnuSaveList_Click();
    EXPECT_EQ(list()->topLevelItemCount(), 2);
    // The folder still holds only the original list, so neither attempt created a file.
    EXPECT_EQ(QDir(frmRecords::recordFolder()).entryList(QDir::Files), QStringList{"psp.lst"});
}

TEST_F(RecordsMenus, SaveListAddsTheEndingAndAsksBeforeAnEmptyListEmptiesAFile)
{
    writeList(QStringLiteral("psp.lst"), kTwo);
    open(QStringLiteral("psp.lst"));

    // A name typed without ".lst" gets it, so the record-file list shows the saved list.
    save(QStringLiteral("games"));
    EXPECT_EQ(lastPrompt(), QStringLiteral("    Save this File?    \r\n\r\ngames.lst"));
    EXPECT_EQ(readList(QStringLiteral("games.lst")), kTwo);
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("Game Record/games"))));
    EXPECT_EQ(records()->File1->findItems(QStringLiteral("games.lst"), Qt::MatchExactly).size(), 1);
    ASSERT_EQ(list()->topLevelItemCount(), 0) << "saving empties the window";

    // Saving the empty window again asks before the saved list is emptied; No keeps it.
    Prompts::clearShown();
    // The window is now empty. Saving it over games.lst asks a second question with No as the
    // default button. Only one Yes is queued, and the file keeps both games.
    save(QStringLiteral("games.lst"));
    ASSERT_EQ(Prompts::shown().size(), 2);
    EXPECT_TRUE(lastPrompt().contains(QStringLiteral("games.lst"))) << qPrintable(lastPrompt());
    EXPECT_EQ(Prompts::shown().last().style, Prompts::YesNo + Prompts::Exclamation + Prompts::DefaultButton2);
    EXPECT_EQ(readList(QStringLiteral("games.lst")), kTwo);
    // Two Yes answers confirm the save and the emptying, and the file becomes zero bytes.
    save(QStringLiteral("games.lst"), QList<int>{Prompts::Yes, Prompts::Yes});
    EXPECT_EQ(readList(QStringLiteral("games.lst")), QByteArray());

    // An empty list under a new name, or over an empty file, is written at the first Yes.
    for (const char *name : {"new.lst", "games.lst"}) {
        Prompts::clearShown();
        save(QLatin1String(name));
        EXPECT_EQ(Prompts::shown().size(), 1) << name;
        EXPECT_TRUE(QFileInfo::exists(home.file(QStringLiteral("Game Record/") + QLatin1String(name)))) << name;
    }
}

TEST_F(RecordsMenus, AListOpenedAndSavedUnchangedIsTheSameBytes)
{
    // The bytes above 0x7F are read into characters on opening and written back as the same bytes
    // on saving. An opened list saved unchanged is therefore byte-for-byte equal.
    const QByteArray windows = "Pok\xe9mon Blue\\RPG\\JAP\\12/24/2007\\Caf\xe9 \x80 \x93quoted\x94\\1.20 GB\\iso\r\n"
                               "Wipeout\\\\\\\\\\\\\r\n";
    writeList(QStringLiteral("windows.lst"), windows);
    open(QStringLiteral("windows.lst"));
    EXPECT_EQ(cell(0, GameRecord::Title), QString::fromUtf8("Pok\u00e9mon Blue"));
    save(QStringLiteral("windows.lst"));
    EXPECT_EQ(readList(QStringLiteral("windows.lst")), windows);

    // A title that begins with a quote is written enclosed in quotes, which the reader takes off.
    Prompts::queueInput(QStringLiteral("\"Heroes\" Edition"));
    menus()->mnuAddGame_Click();
    save(QStringLiteral("quoted.lst"));
    const QByteArray quoted = readList(QStringLiteral("quoted.lst"));
    // The written line is a quote, then the title with its own quotes, then the six empty fields,
    // then a closing quote. Reopening removes the outer pair, and saving again gives the same
    // bytes.
    EXPECT_EQ(quoted, QByteArray("\"\"Heroes\" Edition\\\\\\\\\\\\\"\r\n"));
    open(QStringLiteral("quoted.lst"));
    EXPECT_EQ(titles(), QStringList{"\"Heroes\" Edition"});
    save(QStringLiteral("quoted.lst"));
    EXPECT_EQ(readList(QStringLiteral("quoted.lst")), quoted);
}

TEST_F(RecordsMenus, AListThatCannotBeWrittenSaysSoAndKeepsTheRows)
{
    writeList(QStringLiteral("psp.lst"), kTwo);
    open(QStringLiteral("psp.lst"));
    // A folder stands where the file would go.
    QDir().mkpath(home.file(QStringLiteral("Game Record/taken.lst")));
    save(QStringLiteral("taken.lst"));
    EXPECT_TRUE(errorShown(QStringLiteral("Records Mnu"), QStringLiteral("mnuSaveList_Click")));
    EXPECT_EQ(list()->topLevelItemCount(), 2);

    // A folder that may not be written: the old list stays whole.
    ReadOnlyFolder locked(home.file(QStringLiteral("Game Record")));
    if (!locked.ok())
        GTEST_SKIP() << "no read-only folder here";
    Prompts::clearShown();
    // Selecting Lumines loads "Puzzle" into the genre editor. A failed save must leave that editor
    // as it was.
    clickRow(1);
    save(QStringLiteral("psp.lst"));
    EXPECT_TRUE(errorShown(QStringLiteral("Records Mnu"), QStringLiteral("mnuSaveList_Click")));
    EXPECT_EQ(readList(QStringLiteral("psp.lst")), kTwo);
    EXPECT_EQ(list()->topLevelItemCount(), 2);
    EXPECT_EQ(records()->cmboGenre->currentText(), QStringLiteral("Puzzle")) << "the editors stay";
}

TEST_F(RecordsMenus, ClearAsksOnlyWhenUnsavedRowsWouldBeLostAndRefreshRereadsTheFolder)
{
    writeList(QStringLiteral("psp.lst"), kTwo);
    open(QStringLiteral("psp.lst"));
    Prompts::clearShown();
    // The opened list has no changes, so clearing asks nothing and only empties the window; the
    // file on disk stays.
    menus()->mnuClearList_Click();
    EXPECT_TRUE(Prompts::shown().isEmpty()) << "nothing unsaved";
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    EXPECT_EQ(readList(QStringLiteral("psp.lst")), kTwo);

    Prompts::queueInput(QStringLiteral("New Game"));
    // Adding a game makes the list unsaved. Clearing then asks, with No as the default button, and
    // the answer No keeps the row.
    menus()->mnuAddGame_Click();
    Prompts::queueAnswer(Prompts::No);
    menus()->mnuClearList_Click();
    EXPECT_EQ(titles(), QStringList{"New Game"});
    EXPECT_EQ(Prompts::shown().last().style, Prompts::YesNo + Prompts::Exclamation + Prompts::DefaultButton2);
    Prompts::queueAnswer(Prompts::Yes);
    menus()->mnuClearList_Click();
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    EXPECT_EQ(records()->cmboLoc->currentText(), QStringLiteral("Location"));

    open(QStringLiteral("psp.lst"));
    writeList(QStringLiteral("new.lst"), "x\r\n");
    // Refresh rereads the record folder, which now holds two lists. The window is empty because
    // the rows were cleared just before the list was reopened.
    menus()->mnuRefreshList_Click();
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    EXPECT_EQ(records()->File1->count(), 2);
    EXPECT_FALSE(records()->lblList->text().isEmpty());
}

TEST_F(RecordsMenus, GrabListAndRefreshListAskAsClearListDoesBeforeUnsavedRowsAreDropped)
{
    // The served folder holds one game, Racer.iso, so Grab List refills the window with just
    // "Racer".
    file(QStringLiteral("games/Racer.iso"), "iso");
    serve(home.file(QStringLiteral("games")));
    writeList(QStringLiteral("psp.lst"), kTwo);
    const struct
    {
        const char *name;
        // Each command is called through a member-function pointer on the menus object. The same
        // steps are then run for all three commands.
        void (frmRecordsMnu::*command)();
        QStringList after;
    } commands[] = {
        {"Clear List", &frmRecordsMnu::mnuClearList_Click, {}},
        {"Grab List", &frmRecordsMnu::mnuGrabList_Click, {"Racer"}},
        {"Refresh List", &frmRecordsMnu::mnuRefreshList_Click, {}},
    };
    for (const auto &c : commands) {
        // The window is emptied without a question before reopening, since the Grab List run
        // leaves unsaved rows behind.
        records()->clearRows();
        open(QStringLiteral("psp.lst"));
        Prompts::queueInput(QStringLiteral("New Game"));
        menus()->mnuAddGame_Click();
        Prompts::clearShown();
        Prompts::queueAnswer(Prompts::No);
        (menus()->*c.command)();
        // The added game makes the list unsaved. Each command must ask the same question once, and
        // No must keep all three rows.
        ASSERT_EQ(Prompts::shown().size(), 1) << c.name;
        EXPECT_EQ(lastPrompt(), QStringLiteral("The list has changes that are not saved.\r\n\r\nClear it anyway?"))
            << c.name;
        EXPECT_EQ(Prompts::shown().front().style, Prompts::YesNo + Prompts::Exclamation + Prompts::DefaultButton2);
        EXPECT_EQ(titles(), (QStringList{"Ridge Racer", "Lumines", "New Game"})) << c.name;
        Prompts::queueAnswer(Prompts::Yes);
        (menus()->*c.command)();
        EXPECT_EQ(titles(), c.after) << c.name;
    }
}

TEST_F(RecordsMenus, ReNameTakesANameNeverReplacesAFileAndTheWindowFollows)
{
    writeList(QStringLiteral("psp.lst"), kTwo);
    writeList(QStringLiteral("other.lst"), "x\r\n");
    open(QStringLiteral("psp.lst"));
    frmRecords *r = records();

    // Names that contain a folder separator, or that are "." or "..", are refused with a message,
    // and no file is renamed.
    for (const char *bad : {"sub/games.lst", "..\\games.lst", "..", "."}) {
        Prompts::queueInput(QLatin1String(bad));
        menus()->mnuRenameFile_Click();
        EXPECT_TRUE(lastPrompt().contains(QStringLiteral("cannot be the name of a list"))) << bad;
    }
    // Renaming onto an existing list is refused; both files keep their bytes.
    Prompts::queueInput(QStringLiteral("other.lst"));
    menus()->mnuRenameFile_Click();
    EXPECT_TRUE(lastPrompt().contains(QStringLiteral("already a file named \"other.lst\"")));
    EXPECT_EQ(readList(QStringLiteral("other.lst")), QByteArray("x\r\n"));
    EXPECT_EQ(readList(QStringLiteral("psp.lst")), kTwo);

    Prompts::clearShown();
    // No input is queued, so the box is cancelled and the file keeps its name. The box offers the
    // current name as the default.
    menus()->mnuRenameFile_Click(); // cancelled
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_EQ(Prompts::shown().front().title, QStringLiteral("Game Title"));
    EXPECT_EQ(Prompts::shown().front().prompt, QStringLiteral("Enter File Name here"));
    EXPECT_EQ(Prompts::shown().front().defaultText, QStringLiteral("psp.lst"));
    EXPECT_TRUE(QFile::exists(home.file(QStringLiteral("Game Record/psp.lst"))));

    Prompts::queueInput(QStringLiteral("portable.lst"));
    // After renaming, the file is moved, the label shows its new path, the new name stays
    // selected, and the rows are untouched.
    menus()->mnuRenameFile_Click();
    EXPECT_EQ(readList(QStringLiteral("portable.lst")), kTwo);
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("Game Record/psp.lst"))));
    EXPECT_EQ(r->lblList->text(), QDir(frmRecords::recordFolder()).filePath(QStringLiteral("portable.lst")));
    EXPECT_EQ(r->selectedFileName(), QStringLiteral("portable.lst"));
    EXPECT_EQ(list()->topLevelItemCount(), 2);

    // Without an ending the list no longer shows it.
    Prompts::queueInput(QStringLiteral("games"));
    menus()->mnuRenameFile_Click();
    EXPECT_TRUE(QFile::exists(home.file(QStringLiteral("Game Record/games"))));
    EXPECT_TRUE(r->File1->findItems(QStringLiteral("games"), Qt::MatchExactly).isEmpty());
}

TEST_F(RecordsMenus, DeleteFileAsksFirstAndLeavesTheRows)
{
    const QString path = writeList(QStringLiteral("psp.lst"), kTwo);
    open(QStringLiteral("psp.lst"));
    // No keeps the file. The question names the file and uses the Critical icon.
    Prompts::queueAnswer(Prompts::No);
    menus()->mnuDeleteFile_Click();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(lastPrompt(), QStringLiteral("Delete this File?\r\n\r\npsp.lst\r\n\r\nYes or No!"));
    EXPECT_EQ(Prompts::shown().last().style, Prompts::YesNo + Prompts::Critical);

    // The file is made read-only for its owner first. Yes still removes it, and a success box
    // follows.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    Prompts::queueAnswer(Prompts::Yes);
    menus()->mnuDeleteFile_Click();
    EXPECT_FALSE(QFile::exists(path));
    // The folder has no lists left, yet the opened rows stay in the window.
    EXPECT_EQ(records()->File1->count(), 0);
    EXPECT_EQ(list()->topLevelItemCount(), 2);
    EXPECT_EQ(lastPrompt(), QStringLiteral("File deleted succesfully"));

    // A list that is already gone: the error box.
    writeList(QStringLiteral("late.lst"), kTwo);
    records()->refreshFileList();
    // selectFileQuietly selects the new list without opening it. The file is then removed from
    // disk, so the delete that follows fails and shows the error box.
    records()->selectFileQuietly(records()->File1->item(0));
    QFile::remove(home.file(QStringLiteral("Game Record/late.lst")));
    Prompts::queueAnswer(Prompts::Yes);
    menus()->mnuDeleteFile_Click();
    EXPECT_TRUE(errorShown(QStringLiteral("Records Mnu"), QStringLiteral("mnuDeleteFile_Click")));
}

TEST_F(RecordsMenus, RowCommandsActOnTheSelectedRow)
{
    // A third row repeats Ridge Racer's title with notes "dup" and empty fields elsewhere, ready
    // for Remove Dups.
    writeList(QStringLiteral("psp.lst"), kTwo + "Ridge Racer\\\\\\\\dup\\\\\r\n");
    open(QStringLiteral("psp.lst"));
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("before"));

    // No selected row: the clipboard keeps what it held; the notes commands report.
    menus()->mnuClipBoard_Click();
    EXPECT_EQ(clipboard->text(), QStringLiteral("before"));
    EXPECT_TRUE(errorShown(QStringLiteral("Records Mnu"), QStringLiteral("mnuClipBoard_Click")));
    menus()->mnuGNotes_Click();
    EXPECT_TRUE(errorShown(QStringLiteral("Records Mnu"), QStringLiteral("mnuGNotes_Click")));

    clickRow(1);
    menus()->mnuClipBoard_Click();
    EXPECT_EQ(clipboard->text(), QStringLiteral("Lumines"));

    // Game Notes: nothing keeps the notes; a "\" is stored as "/".
    Prompts::clearShown();
    // No input is queued, so the notes box is cancelled. It was offered "Beaten", and the notes
    // stay as they were.
    menus()->mnuGNotes_Click();
    EXPECT_EQ(Prompts::shown().last().defaultText, QStringLiteral("Beaten"));
    EXPECT_EQ(cell(1, GameRecord::Notes), QStringLiteral("Beaten"));
    // As with titles, a backslash in the notes is stored as "/".
    Prompts::queueInput(QStringLiteral("Won\\lost"));
    menus()->mnuGNotes_Click();
    EXPECT_EQ(cell(1, GameRecord::Notes), QStringLiteral("Won/lost"));

    // Del G-Notes: a current row that is not highlighted is left, unasked.
    row(1)->setSelected(false);
    Prompts::clearShown();
    menus()->mnuDGNotes_Click();
    EXPECT_TRUE(Prompts::shown().isEmpty());
    // ListView1_Click is called after selecting the row again, so the row is taken up as it would
    // be after a click.
    row(1)->setSelected(true);
    records()->ListView1_Click();
    Prompts::queueAnswer(Prompts::Yes);
    // Yes clears the row's notes and the notes box, and deselects the row. The row's check state
    // stays ticked.
    menus()->mnuDGNotes_Click();
    EXPECT_EQ(lastPrompt(), QStringLiteral("Delete Game Notes\r\nYes or No!"));
    EXPECT_EQ(cell(1, GameRecord::Notes), QString());
    EXPECT_TRUE(records()->txtNotes->toPlainText().isEmpty());
    EXPECT_FALSE(row(1)->isSelected());
    EXPECT_EQ(row(1)->checkState(0), Qt::Checked) << "the tick stays";

    // Remove Dups keeps the first Ridge Racer with its cells.
    menus()->mnuRemoveDups_Click();
    EXPECT_EQ(titles(), (QStringList{"Ridge Racer", "Lumines"}));
    EXPECT_EQ(cell(0, GameRecord::Genre), QStringLiteral("Racing"));

    // Delete Index asks, then removes the row and resets the editors.
    clickRow(0);
    // No leaves both rows. Yes removes the selected row and resets the editors, and the list then
    // counts as unsaved.
    Prompts::queueAnswer(Prompts::No);
    menus()->mnuDelIndex_Click();
    EXPECT_EQ(list()->topLevelItemCount(), 2);
    Prompts::queueAnswer(Prompts::Yes);
    menus()->mnuDelIndex_Click();
    EXPECT_EQ(lastPrompt(), QStringLiteral("Delete\r\nYes or No!"));
    EXPECT_EQ(titles(), QStringList{"Lumines"});
    EXPECT_EQ(records()->cmboGenre->currentText(), QStringLiteral("Genre"));
    EXPECT_TRUE(records()->hasUnsavedChanges());
}

TEST_F(RecordsMenus, AddListAndGrabListTakeTheMainWindowsGameFiles)
{
    const QString games = folder(QStringLiteral("games"));
    // Racer.ISO has 2048 bytes, Racer.cso 5 and clip.mp4 1. readme.txt is not taken as a game, so
    // three rows are added.
    file(QStringLiteral("games/Racer.ISO"), QByteArray(2048, 'x'));
    file(QStringLiteral("games/Racer.cso"), "small");
    file(QStringLiteral("games/clip.mp4"), "m");
    file(QStringLiteral("games/readme.txt"), "not a game");
    folder(QStringLiteral("empty"));
    // The main window first serves an empty folder.
    serve(home.file(QStringLiteral("empty")));
    writeList(QStringLiteral("psp.lst"), kTwo);
    open(QStringLiteral("psp.lst"));

    // An empty folder changes nothing, not even the editors.
    clickRow(0);
    // With nothing to add, both commands leave the rows, and even the editors keep the selected
    // row's genre.
    menus()->mnuAddList_Click();
    menus()->mnuGrabList_Click();
    EXPECT_EQ(list()->topLevelItemCount(), 2);
    EXPECT_EQ(records()->cmboGenre->currentText(), QStringLiteral("Racing"));

    Forms::get<frmMain>(QStringLiteral("frmMain"))->Dir1->setPath(games);
    Forms::get<frmMain>(QStringLiteral("frmMain"))->Dir1_Change();
    menus()->mnuAddList_Click();
    ASSERT_EQ(list()->topLevelItemCount(), 5);
    EXPECT_EQ(records()->cmboGenre->currentText(), QStringLiteral("Genre"));
    EXPECT_FALSE(row(0)->isSelected());
    QMap<QString, QStringList> added;
    // The added rows are keyed by extension, since row order is not checked. Each entry holds the
    // title, the size, and "1" when the row's icon is the one the records use for that extension.
    for (int i = 2; i < 5; ++i)
        added[cell(i, GameRecord::Ext)] = {cell(i, GameRecord::Title), cell(i, GameRecord::FileSize),
                                           QString::number(row(i)->icon(0).cacheKey() == records()->rowIcon(
                                               RecordList::iconKey(cell(i, GameRecord::Ext))).cacheKey())};
    // The title drops the extension, and ".ISO" is stored as "iso". 2048 bytes show as "2.00 KB",
    // while 5 bytes and 1 byte show in Bytes.
    EXPECT_EQ(added.value(QStringLiteral("iso")), (QStringList{"Racer", "2.00 KB", "1"}));
    EXPECT_EQ(added.value(QStringLiteral("cso")), (QStringList{"Racer", "5 Bytes", "1"}));
    EXPECT_EQ(added.value(QStringLiteral("mp4")), (QStringList{"clip", "1 Bytes", "1"}));
    // Add List changes only the window, not the opened file.
    EXPECT_EQ(readList(QStringLiteral("psp.lst")), kTwo);

    // Twice lists every game twice; Remove Dups takes the repeats out.
    menus()->mnuAddList_Click();
    EXPECT_EQ(list()->topLevelItemCount(), 8);
    // Grab List starts from the folder alone (once the user lets the unsaved rows go).
    Prompts::queueAnswer(Prompts::Yes);
    // Grab List asks first, because the added rows are unsaved. After Yes, it holds only the
    // folder's three games, and the new list counts as unsaved.
    menus()->mnuGrabList_Click();
    EXPECT_EQ(list()->topLevelItemCount(), 3);
    EXPECT_TRUE(records()->hasUnsavedChanges());
}

TEST_F(RecordsMenus, AListPastWhatTheProgramOpensIsRefusedWhereItWouldBeMadeAndEveryListMadeOpensAgain)
{
    // 10,000 game files of one byte: Add List makes rows of 28 bytes from them. Twelve Add Lists
    // would make 120,000 such rows: the list takes 100,000 of them (the most a list of such rows
    // may hold), and each Add List after that is refused with the limit named.
    const QString games = folder(QStringLiteral("games"));
    for (int i = 0; i < 10000; ++i) {
        // Names are zero-padded to five digits, from "Game 00000.iso" to "Game 09999.iso".
        QFile f(QDir(games).filePath(QStringLiteral("Game %1.iso").arg(i, 5, 10, QLatin1Char('0'))));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("x") == 1);
    }
    serve(games);
    frmRecords *r = records();
    r->show();
    // Ten Add Lists reach 100,000 rows. The eleventh would make 110,000 rows of 28 bytes, which is
    // 3,080,000 bytes, or 2.94 MB. 3,080,000 / 40 = 77,000, and the larger of 77,000 and 100,000
    // is still below 110,000, so the eleventh is refused.
    for (int i = 0; i < 11; ++i)
        menus()->mnuAddList_Click();
    ASSERT_EQ(r->rowCount(), 100000);
    const QString kRefused = QStringLiteral(
        "Add List would make the list larger than the program opens, so that once saved it could not be opened "
        "again: it would hold 110000 games in 2.94 MB, and a list may hold one game for every 40 bytes of its file "
        "(77000 here), or 100000 games, whichever is more.\r\n\r\nNothing was added.");
    EXPECT_EQ(lastPrompt(), kRefused);
    EXPECT_EQ(Prompts::shown().last().style, Prompts::OKOnly + Prompts::Exclamation);
    // The twelfth, in a real box over the records window.
    const RealMessageBox::Seen seen = RealMessageBox::answer([&] { menus()->mnuAddList_Click(); }, QMessageBox::Ok,
                                                             QStringLiteral("records-add-list-refused.png"));
    EXPECT_EQ(seen.text, QString(kRefused).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_EQ(seen.owner, r);
    EXPECT_EQ(r->rowCount(), 100000);
    // Add Game too, with the title typed.
    Prompts::queueInput(QStringLiteral("One more"));
    menus()->mnuAddGame_Click();
    EXPECT_TRUE(lastPrompt().startsWith(QStringLiteral("Add Game would make the list larger than the program opens")))
        << qPrintable(lastPrompt());
    EXPECT_EQ(r->rowCount(), 100000);

    // What the list holds is saved, and opens again with every row.
    const QList<GameRecord> made = r->records();
    save(QStringLiteral("made.lst"));
    EXPECT_FALSE(errorShown(QStringLiteral("Records Mnu"), QStringLiteral("mnuSaveList_Click")));
    ASSERT_EQ(r->rowCount(), 0);
    open(QStringLiteral("made.lst"));
    EXPECT_EQ(r->rowCount(), 100000);
    EXPECT_TRUE(r->records() == made);
    // A one-byte file becomes a row with its title, "1 Bytes" and "iso", and every other field
    // empty.
    EXPECT_EQ(made.front(), (GameRecord{{"Game 00000", "1 Bytes", "iso", "", "", "", ""}}));

    // A list at the limit's edge (150,000 games of 40 bytes) given a shorter cell would make a
    // file the program refuses: Save List says so, the limit named, and writes nothing.
    QByteArray edge;
    for (int i = 0; i < 150000; ++i)
        edge += "Game " + QByteArray::number(i % 100000 + 100000) + "\\Racing\\NTSC\\2005\\\\5 MB\\iso\r\n";
    ASSERT_EQ(edge.size(), 150000 * 40);
    writeList(QStringLiteral("edge.lst"), edge);
    open(QStringLiteral("edge.lst"));
    ASSERT_EQ(r->rowCount(), 150000);
    clickRow(0);
    // Changing the first row's location from NTSC to EU makes the file 2 bytes shorter. 5,999,998
    // / 40 = 149,999 games allowed, which is fewer than 150,000 and more than 100,000, so the save
    // is refused.
    r->cmboLoc->lineEdit()->clear();
    QTest::keyClicks(r->cmboLoc->lineEdit(), QStringLiteral("EU"));
    Prompts::clearShown();
    save(QStringLiteral("edge.lst"));
    EXPECT_TRUE(errorShown(QStringLiteral("Records Mnu"), QStringLiteral("mnuSaveList_Click")));
    EXPECT_TRUE(lastPrompt().contains(QStringLiteral(
        "The list was not saved, as it is larger than the program opens: it holds 150000 games in 5.72 MB, and a "
        "list may hold one game for every 40 bytes of its file (149999 here), or 100000 games, whichever is more. "
        "Remove games from it to save it; the file was left as it was: ")))
        << qPrintable(lastPrompt());
    EXPECT_TRUE(readList(QStringLiteral("edge.lst")) == edge);
    // Hidden files are listed too, to show that the refused save left nothing behind beside the
    // two lists.
    EXPECT_EQ(QDir(frmRecords::recordFolder()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"edge.lst", "made.lst"}));
    EXPECT_EQ(r->rowCount(), 150000);
    EXPECT_TRUE(r->hasUnsavedChanges());
}

TEST_F(RecordsMenus, AddGameTakesATypedTitle)
{
    frmRecords *r = records();
    r->cmboGenre->setEditText(QStringLiteral("Racing"));
    // No title is queued, so the box is cancelled. The editors are reset, but no row is added.
    menus()->mnuAddGame_Click(); // cancelled: only the editors are reset
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    EXPECT_EQ(r->cmboGenre->currentText(), QStringLiteral("Genre"));
    EXPECT_EQ(Prompts::shown().last().prompt, QStringLiteral("Enter Game Title here"));
    Prompts::queueInput(QStringLiteral("Disc 1\\2"));
    menus()->mnuAddGame_Click();
    EXPECT_EQ(titles(), QStringList{"Disc 1/2"});
    // The typed game has no extension, so its row has no icon.
    EXPECT_TRUE(row(0)->icon(0).isNull());
}

TEST_F(RecordsMenus, LookUpsOpenTheirAddressesInTheDesktopsBrowserWithoutTheBrowserWindow)
{
    // Three titles to look up: one with punctuation, one with a colon, and ".." which has no page.
    writeList(QStringLiteral("psp.lst"), "Bob's Quest (Ver.2)\\\\\\\\\\\\\r\nStar Blade: Dawn\\\\\\\\\\\\\r\n..\\\\\\\\\\\\\r\n");
    open(QStringLiteral("psp.lst"));
    // With no row selected, both look-ups report an error and open nothing.
    menus()->mnuSearchInfo_Click();
    menus()->mnuSrchBrackmoor_Click();
    EXPECT_TRUE(errorShown(QStringLiteral("Records Mnu"), QStringLiteral("mnuSearchInfo_Click")));
    EXPECT_TRUE(errorShown(QStringLiteral("Records Mnu"), QStringLiteral("mnuSrchBrackmoor_Click")));
    EXPECT_TRUE(opened.isEmpty());

    clickRow(0);
    menus()->mnuSearchInfo_Click();
    ASSERT_EQ(opened.size(), 1);
    // The query is the title in lower case: the apostrophe stays, the brackets are dropped, and
    // "Ver.2" becomes "ver 2", percent-encoded.
    EXPECT_TRUE(opened.back().toString(QUrl::FullyEncoded).endsWith(QStringLiteral("&qs=bob%27s%20quest%20ver%202")));
    clickRow(1);
    menus()->mnuSrchBrackmoor_Click();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.back().toString(), QStringLiteral("http://www.quorvane.org/psp/info/s/starblade/dawn.html"));
    // Triggering mnuWeb opens the site's info start page, which makes three opened addresses.
    menus()->mnuWeb->trigger();
    EXPECT_EQ(opened.back().toString(), QStringLiteral("http://www.quorvane.org/psp/info/"));

    // A title with no page of its own says so and opens nothing.
    clickRow(2);
    menus()->mnuSrchBrackmoor_Click();
    // The count stays at three, so the ".." row opened nothing; a message box said so instead.
    EXPECT_EQ(opened.size(), 3);
    EXPECT_TRUE(lastPrompt().startsWith(QStringLiteral("There is no information page")));
}

TEST_F(RecordsMenus, InfoPagesShowInTheBrowserWindowBesideTheRecords)
{
    registerBrowser();
    // With Check4 ticked, the info page goes to the frmWeb window instead of the desktop's
    // browser.
    tick("Check4");
    writeList(QStringLiteral("psp.lst"), "Sky Racer\\\\\\\\\\\\\r\n");
    open(QStringLiteral("psp.lst"));
    frmRecords *r = records();
    r->move(10, 80);
    r->show();
    clickRow(0);
    menus()->mnuSrchBrackmoor_Click();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(navigated(), QStringList{"http://www.quorvane.org/psp/info/s/skyracer/index.html"});
    auto *web = Forms::get<QWidget>(QStringLiteral("frmWeb"));
    EXPECT_TRUE(web->isVisible());
    // The expected left edge is worked in twips: the records' left of 10 px, plus its 471 px
    // width, plus 20 twips, converted back to pixels. The top matches the records' top of 80.
    const int left = Twips::toPx(float(Twips::fromPx(10)) + float(Twips::fromPx(471)) + 20.0f);
    EXPECT_EQ(web->frameGeometry().topLeft(), QPoint(left, 80));
    EXPECT_TRUE(IsOnTop(web));

    // Shown and not minimised: it stays where the user put it.
    web->move(5, 5);
    // A visible, unminimised browser window is not moved.
    menus()->mnuWeb_Click();
    EXPECT_EQ(web->frameGeometry().topLeft(), QPoint(5, 5));
    // Minimised: restored beside the records again.
    web->showMinimized();
    // A minimised window is restored and placed beside the records again.
    menus()->mnuWeb_Click();
    EXPECT_FALSE(web->isMinimized());
    EXPECT_EQ(web->frameGeometry().topLeft(), QPoint(left, 80));
}

TEST_F(RecordsMenus, InfoPagesShowInTheProgramsOwnBrowserWindow)
{
    FakeEngine engine;
    // The fake engine stands behind the real WebBrowser. Its view records each navigation.
    WebBrowser::setEngineForTests(&engine);
    registerWebForms();
    writeList(QStringLiteral("psp.lst"), "Star Blade: Dawn\\\\\\\r\n");
    open(QStringLiteral("psp.lst"));
    records()->move(40, 60);
    records()->show();
    clickRow(0);
    menus()->mnuSrchBrackmoor_Click();
    ASSERT_TRUE(engine.view());
    EXPECT_EQ(engine.view()->navigations.last(), QStringLiteral("http://www.quorvane.org/psp/info/s/starblade/dawn.html"));
    auto *web = Forms::existing<QWidget>(QStringLiteral("frmWeb"));
    ASSERT_TRUE(web);
    EXPECT_TRUE(web->isVisible());
    EXPECT_EQ(web->frameGeometry().top(), records()->frameGeometry().top());
    // Too wide for either side of the records on this small screen: kept on it.
    EXPECT_TRUE(ShellWindows::workArea().contains(web->frameGeometry()));
    EXPECT_TRUE(opened.isEmpty()) << "nothing went to the desktop's browser";
    // The form is unloaded and the engine reset, so later tests get neither.
    Forms::unload(QStringLiteral("frmWeb"));
    WebBrowser::setEngineForTests(nullptr);
}

TEST_F(RecordsMenus, ExitAboutAndHelp)
{
    writeList(QStringLiteral("psp.lst"), kTwo);
    open(QStringLiteral("psp.lst"));
    records()->show();
    // Exit only hides the window; the rows stay loaded.
    menus()->mnuExit->trigger();
    EXPECT_FALSE(records()->isVisible());
    EXPECT_EQ(list()->topLevelItemCount(), 2) << "hidden with its rows";

    menus()->mnuAbout->trigger();
    EXPECT_EQ(Prompts::shown().last().prompt, QStringLiteral("Quorvane Records v2.0"));
    EXPECT_EQ(Prompts::shown().last().title, QStringLiteral("Quorvane Records"));
    EXPECT_EQ(Prompts::shown().last().style, Prompts::OKOnly + Prompts::Information);
    menus()->mnuHelp2->trigger();
    const QStringList lines = Prompts::shown().last().prompt.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 18);
    EXPECT_EQ(lines[0], QStringLiteral("How to Set Record Information. "));
    EXPECT_TRUE(lines[3].isEmpty() && lines[6].isEmpty() && lines[11].isEmpty());
    EXPECT_EQ(lines[17], QStringLiteral("Again, The Records must be saved to retain it's info."));
    EXPECT_EQ(Prompts::shown().last().title, QStringLiteral("Quorvane: Records"));

    // The menu tree, in order.
    QStringList tree;
    // The actions of the five menus are listed in order by object name. The separators are named
    // space0 to space4.
    for (QMenu *m : {menus()->mnuMenu, menus()->mnuBrackmoor, menus()->mnuHelp, menus()->mnuFileList, menus()->mnuLstMenu})
        for (QAction *a : m->actions())
            tree << a->objectName();
    EXPECT_EQ(tree, (QStringList{"mnuAddList", "mnuClearList", "mnuGrabList", "mnuSaveList", "space0", "mnuBrackmoor",
                                 "space1", "mnuExit", "mnuWeb", "mnuAbout", "mnuHelp2", "mnuRefreshList",
                                 "mnuRenameFile", "space2", "mnuDeleteFile", "mnuAddGame", "mnuClipBoard",
                                 "mnuGNotes", "mnuSearchInfo", "mnuSrchBrackmoor", "space3", "mnuDGNotes",
                                 "mnuDelIndex", "space4", "mnuRemoveDups"}));
}

#include "tst_frmRecordsMnu.moc"
