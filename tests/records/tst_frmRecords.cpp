// The records window on real widgets offscreen: opening list files from the record folder, the
// counts line and icons, the detail editors and the notes button, sorting, the word search, the
// record-file list's tooltip and menus, and keeping the window on the screen.
#include "ButtonEx.h"
#include "CommonDialog.h"
#include "LookTestSupport.h"
#include "RecordRow.h"
#include "RecordsTestSupport.h"
#include "ListLook.h"
#include "frmOptions.h"
#include "ucSlider.h"
#include "modOntop.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace {

// Fields are separated by backslashes in the order title, genre, location, date, notes, size,
// ending. Row one has empty notes and rows two and three have notes. Their endings are iso, cso
// and ISO, and ISO counts as Unknown.
const QByteArray kThree = "Ridge Racer\\Racing\\NTSC\\1/1/2005\\\\1.20 GB\\iso\r\n"
                          "Lumines\\Puzzle\\EUR\\3/15/2006\\Beaten\\300.00 MB\\cso\r\n"
                          "Pok\xe9mon Demo\\\\\\\\Boss at 3/4\\12 MB\\ISO\r\n";

// The fixture adds helpers on top of RecordsTest, which supplies the window, its menus, the games
// list, `open`, `clickRow`, `cell`, `row`, `titles` and the prompt queue used throughout.
class RecordsWindow : public RecordsTest
{
protected:
    bool sameIcon(const QTreeWidgetItem *r, const char *key)
    {
        // Copies of one QIcon share a cache key. A match therefore shows the row got the window's
        // own icon for that key, not merely an icon drawn the same.
        return r->icon(0).cacheKey() == records()->rowIcon(QLatin1String(key)).cacheKey();
    }
    // This is the centre of the entry's rectangle in viewport coordinates, which is where mouse
    // events for a list must be sent.
    QPoint centreOf(QListWidget *files, int index) { return files->visualItemRect(files->item(index)).center(); }
    QPoint centreOf(const QString &name)
    {
        QListWidget *files = records()->File1;
        // The match is on the whole name. When no entry has the name, the helper returns a null
        // QPoint rather than failing.
        const QList<QListWidgetItem *> found = files->findItems(name, Qt::MatchExactly);
        return found.isEmpty() ? QPoint() : files->visualItemRect(found.front()).center();
    }
    // The records window shown with "many.lst" of `games` games and a one-game "other.lst" in
    // its record-file list, neither open yet.
    frmRecords *showManyAndOther(int games);
    // Selects a row as a screen reader does: through the list's accessible table.
    bool selectThroughAccessibility(QWidget *view, int row)
    {
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(view);
        // The short circuit gives false when the view has no accessible interface or no table
        // interface. Otherwise the result is what selectRow reports.
        return table && table->tableInterface() && table->tableInterface()->selectRow(row);
    }
};

// A left button event as the window system hands it to the program: through the application,
// which makes the second of two quick presses at one place a double click.
void systemMouse(QWidget *target, QPoint pos, QEvent::Type type, int timestamp)
{
    QWidget *top = target->window();
    QWindow *window = top->windowHandle();
    // qt_handleMouseEvent takes positions in the top-level window, so the point is first mapped
    // from the target up to it.
    const QPointF local = target->mapTo(top, pos);
    // The second mask is the buttons still held after the event: left after a press, none after a
    // release. The changed button is left in both cases.
    const Qt::MouseButtons down = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    // The timestamp lets the application measure the gap between presses. Two presses at one place
    // within the double-click interval become a double click, which QTest's own clicks do not
    // reliably produce.
    qt_handleMouseEvent(window, local, window->mapToGlobal(local), down, Qt::LeftButton, type, Qt::NoModifier,
                        timestamp);
}

// A list of `n` games as the program writes it: every third with notes, the endings "iso", "cso"
// and "ISO" in turn.
QByteArray manyGames(int n)
{
    // The ending cycles with the row number, and the lower-case "iso" and upper-case "ISO" count
    // differently. For 30000 games there are 10000 of each ending and 10000 noted rows.
    static const char *const exts[] = {"iso", "cso", "ISO"};
    QByteArray bytes;
    for (int i = 0; i < n; ++i)
        bytes += "Game " + QByteArray::number(i) + "\\Racing\\NTSC\\1/1/2005\\" + (i % 3 == 0 ? "Noted" : "")
            + "\\1.20 GB\\" + exts[i % 3] + "\r\n";
    return bytes;
}

frmRecords *RecordsWindow::showManyAndOther(int games)
{
    // Both lists are written before the refresh so both names appear in the record-file list.
    writeList(QStringLiteral("many.lst"), manyGames(games));
    writeList(QStringLiteral("other.lst"), "Wipeout\\\\\\\\\\\\\r\n");
    frmRecords *r = records();
    r->show();
    r->refreshFileList();
    return r;
}

// Prompts are compared word for word, so the CRLF pairs are part of the expected text.
const QString kUnsavedQuestion = QStringLiteral("The list has changes that are not saved.\r\n\r\nClear it anyway?");

} // namespace

TEST_F(RecordsWindow, LoadPreparesTheEditorsAndTheRecordFolder)
{
    // This setting is ticked before the window is first asked for, so the window built by
    // `records()` is built with it.
    tick("Check4");
    frmRecords *r = records();
    EXPECT_EQ(r->size(), QSize(471, 332));
    EXPECT_EQ(r->cmboGenre->currentText(), QStringLiteral("Genre"));
    // The genre box holds 45 entries. Entries 34 and 35 have the same text, and the test holds
    // that repeat as it is.
    EXPECT_EQ(r->cmboGenre->count(), 45);
    EXPECT_EQ(r->cmboGenre->itemText(35), r->cmboGenre->itemText(34));
    EXPECT_EQ(r->cmboLoc->currentText(), QStringLiteral("Location"));
    // Before any list the picker shows 1 January 2000. Opening a list moves it to 1 January 1985,
    // as the next test checks.
    EXPECT_EQ(r->cmboYear->date(), QDate(2000, 1, 1));
    EXPECT_EQ(r->lblCount->text(), QStringLiteral("Game Info"));
    // At the tall height the games list covers the notes box. The notes button switches it to the
    // short height.
    EXPECT_EQ(r->ListView1->height(), frmRecords::ListTallHeight);
    // Loading creates the record folder under the test's home, and the file list is pointed at its
    // cleaned path.
    EXPECT_TRUE(QFileInfo(home.file(QStringLiteral("Game Record"))).isDir());
    EXPECT_EQ(r->File1->path(), QDir::cleanPath(home.file(QStringLiteral("Game Record"))));
    EXPECT_TRUE(IsOnTop(r));
    // Loading alone does not show the window.
    EXPECT_FALSE(r->isVisible());
    // Notes live in a hidden column of each row and are seen only through the notes box.
    EXPECT_TRUE(r->ListView1->isColumnHidden(GameRecord::Notes));
}

TEST_F(RecordsWindow, OpeningAListShowsItsRowsTicksTheNotedOnesAndCountsThem)
{
    writeList(QStringLiteral("psp.lst"), kThree);
    writeList(QStringLiteral("other.lst"), "Wipeout\\\\\\\\\\\\\r\n");
    // This file is in the record folder but lacks the list ending, so the count below shows that
    // the filter keeps only list files.
    home.write(QStringLiteral("Game Record/notes.txt"), "not a list");
    frmRecords *r = records();
    // The notes box is filled beforehand so the test can show that opening a list leaves it alone.
    r->txtNotes->setPlainText(QStringLiteral("kept"));
    r->refreshFileList();
    EXPECT_EQ(r->File1->count(), 2) << "only *.lst";

    // A real click on the name opens it.
    r->show();
    const QList<QListWidgetItem *> psp = r->File1->findItems(QStringLiteral("psp.lst"), Qt::MatchExactly);
    ASSERT_EQ(psp.size(), 1);
    QTest::mouseClick(r->File1->viewport(), Qt::LeftButton, {}, r->File1->visualItemRect(psp.front()).center());
    ASSERT_EQ(list()->topLevelItemCount(), 3);
    EXPECT_EQ(titles(), (QStringList{"Ridge Racer", "Lumines", QString::fromUtf8("Pok\u00e9mon Demo")}));
    EXPECT_EQ(cell(0, GameRecord::FileSize), QStringLiteral("1.20 GB"));
    EXPECT_EQ(cell(1, GameRecord::Notes), QStringLiteral("Beaten"));
    EXPECT_EQ(row(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(row(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(row(2)->checkState(0), Qt::Checked);
    // These counts come from kThree. Two rows have notes, and one row each ends in iso, cso and an
    // ending that matches neither exactly. That makes 3 rows.
    EXPECT_EQ(r->lblCount->text(), QStringLiteral("Notes: 2 Files - ISO: 1 - CSO: 1 - Unknown: 1 = 3"));
    // Label1 holds the number of ticked rows, which are the rows with notes.
    EXPECT_EQ(r->Label1->text(), QStringLiteral("2"));
    EXPECT_TRUE(sameIcon(row(0), "iso"));
    EXPECT_TRUE(sameIcon(row(1), "cso"));
    EXPECT_TRUE(sameIcon(row(2), "Unknown")) << "\"ISO\" is not \"iso\"";
    EXPECT_TRUE(r->File1->isEnabled());
    EXPECT_EQ(r->lblList->text(), QDir(frmRecords::recordFolder()).filePath(QStringLiteral("psp.lst")));
    EXPECT_EQ(r->cmboLoc->currentText(), QStringLiteral("Location"));
    // Opening a list resets the date picker to 1985 while the location box keeps its placeholder.
    EXPECT_EQ(r->cmboYear->date(), QDate(1985, 1, 1));
    EXPECT_EQ(r->txtNotes->toPlainText(), QStringLiteral("kept"));
    EXPECT_FALSE(r->hasUnsavedChanges());

    // A file selected by assistive technology (selected, the current row left) opens as well.
    QItemSelectionModel *selection = r->File1->selectionModel();
    const QModelIndex other = r->File1->model()->index(r->File1->row(r->File1->findItems(QStringLiteral("other.lst"), Qt::MatchExactly).front()), 0);
    selection->select(other, QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(titles(), QStringList{"Wipeout"});
    EXPECT_EQ(r->selectedFileName(), QStringLiteral("other.lst"));
    // psp.lst is reopened so the next step starts from the three-row list.
    open(QStringLiteral("psp.lst"));

    // Another list replaces the rows; a double click leaves them and selects no file.
    open(QStringLiteral("other.lst"));
    EXPECT_EQ(titles(), QStringList{"Wipeout"});
    // The double-click handler is called directly here. It keeps the rows already shown and clears
    // the file selection.
    r->File1_DblClick();
    EXPECT_TRUE(r->selectedFileName().isEmpty());
    EXPECT_EQ(titles(), QStringList{"Wipeout"});
}

TEST_F(RecordsWindow, AListThatCannotBeReadSaysSoAndTheFileListStaysUsable)
{
    const QString path = writeList(QStringLiteral("gone.lst"), kThree);
    records()->refreshFileList();
    // The file is removed after the list was refreshed, so its entry is still shown while reading
    // it fails.
    QFile::remove(path);
    records()->selectFileQuietly(records()->File1->item(0));
    // The entry is selected quietly and then the click handler is called by hand, which takes the
    // window's normal open path.
    records()->File1_Click();
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    // The error goes through the shared error report, naming the form "Records" and the routine
    // "Stations".
    EXPECT_TRUE(errorShown(QStringLiteral("Records"), QStringLiteral("Stations")));
    EXPECT_TRUE(lastPrompt().contains(QStringLiteral("File not found")));
    EXPECT_TRUE(records()->File1->isEnabled());
    // After a failed read the window must not stay marked as loading, or later lists and menus
    // would be refused.
    EXPECT_FALSE(records()->isLoading());

    // A list larger than the program opens is said to be so, with the limit, and not read.
    QFile big(writeList(QStringLiteral("big.lst"), ""));
    ASSERT_TRUE(big.resize(RecordList::MaxFileSize + 1)); // sparse: no time, no space
    open(QStringLiteral("big.lst"));
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    EXPECT_TRUE(errorShown(QStringLiteral("Records"), QStringLiteral("Stations")));
    // The numbers are the file size, MaxFileSize + 1, and the limit itself: 64 × 1048576 =
    // 67108864 bytes.
    EXPECT_TRUE(lastPrompt().contains(QStringLiteral("The list is larger than the program opens: its file is 67108865 "
                                                     "bytes, and a list file of 67108864 bytes (64 MB) is the most it "
                                                     "opens: ")))
        << qPrintable(lastPrompt());
    // The size is refused before the reader tries to hold the file, so no out-of-memory message
    // appears.
    EXPECT_FALSE(lastPrompt().contains(QStringLiteral("Out of memory")));
    EXPECT_FALSE(records()->isLoading());
}

TEST_F(RecordsWindow, TheRowsCannotBeChangedUnderTheReader)
{
    // 300 rows are enough for the reader to yield to the event loop at least once, which
    // `wasLoading` confirms.
    QByteArray many;
    for (int i = 0; i < 300; ++i)
        many += "Game " + QByteArray::number(i) + "\\Racing\\NTSC\\1/1/2005\\\\1 MB\\iso\r\n";
    writeList(QStringLiteral("many.lst"), many);
    frmRecords *r = records();
    frmRecordsMnu *m = menus();
    bool wasLoading = false;
    bool clearGreyed = false;
    // Runs in the reader's first yield.
    QTimer::singleShot(0, r, [&] {
        wasLoading = r->isLoading();
        // aboutToShow is emitted by hand so the menu updates its enabled items as it would just
        // before showing.
        emit m->mnuMenu->aboutToShow();
        clearGreyed = !m->mnuClearList->isEnabled();
        // Every list-changing menu action is tried during the read. The exact count of 300 rows
        // afterwards shows that none of them changed the rows.
        m->mnuClearList_Click();
        m->mnuGrabList_Click();
        m->mnuRemoveDups_Click();
        m->mnuDelIndex_Click();
        // A second read into the same list is refused too.
        r->Stations(QDir(frmRecords::recordFolder()).filePath(QStringLiteral("many.lst")));
    });
    open(QStringLiteral("many.lst"));
    EXPECT_TRUE(wasLoading);
    EXPECT_TRUE(clearGreyed);
    EXPECT_EQ(list()->topLevelItemCount(), 300);
    EXPECT_EQ(cell(299, GameRecord::Title), QStringLiteral("Game 299"));
    // Each refused action and the second read report the same message. Only the last one is
    // checked here.
    EXPECT_TRUE(lastPrompt().startsWith(QStringLiteral("The list is still being read.")));
    EXPECT_FALSE(r->isLoading());
    // Once the read has ended, showing the menu enables Clear again.
    emit m->mnuMenu->aboutToShow();
    EXPECT_TRUE(m->mnuClearList->isEnabled());
}

TEST_F(RecordsWindow, EditorsShowTheClickedRowAndWriteTheUsersChangesIntoIt)
{
    // This fourth row's date cell is not a date, which the last part of the test uses.
    writeList(QStringLiteral("psp.lst"), kThree + "Odd Date\\\\\\someday\\\\1 KB\\iso\r\n");
    open(QStringLiteral("psp.lst"));
    frmRecords *r = records();

    clickRow(1);
    EXPECT_EQ(r->cmboGenre->currentText(), QStringLiteral("Puzzle"));
    EXPECT_EQ(r->cmboLoc->currentText(), QStringLiteral("EUR"));
    // The date cell is read as month/day/year: "3/15/2006" becomes 15 March 2006.
    EXPECT_EQ(r->cmboYear->date(), QDate(2006, 3, 15));
    EXPECT_EQ(r->txtNotes->toPlainText(), QStringLiteral("Beaten"));
    EXPECT_EQ(r->ListView1->height(), frmRecords::ListTallHeight) << "the list still covers the notes";
    // Filling the editors from a row must not count as an edit.
    EXPECT_FALSE(r->hasUnsavedChanges()) << "filling writes nothing";

    // Typing: a "\" becomes "/" in the box and in the row; the region box does the same.
    r->cmboGenre->lineEdit()->clear();
    // keyClicks types one character at a time. The backslash, which is the field separator in list
    // files, is replaced with "/" as it is typed.
    QTest::keyClicks(r->cmboGenre->lineEdit(), QStringLiteral("Action\\RPG"));
    EXPECT_EQ(r->cmboGenre->currentText(), QStringLiteral("Action/RPG"));
    EXPECT_EQ(cell(1, GameRecord::Genre), QStringLiteral("Action/RPG"));
    r->cmboLoc->lineEdit()->clear();
    QTest::keyClicks(r->cmboLoc->lineEdit(), QStringLiteral("EU\\US"));
    EXPECT_EQ(cell(1, GameRecord::Loc), QStringLiteral("EU/US"));
    r->cmboYear->setDate(QDate(2007, 12, 24));
    // The picker writes month/day/year without zero padding: 24 December 2007 becomes
    // "12/24/2007".
    EXPECT_EQ(cell(1, GameRecord::Date), QStringLiteral("12/24/2007"));
    EXPECT_TRUE(r->hasUnsavedChanges());

    // Picking an entry writes it; with the row no longer highlighted nothing is written.
    r->cmboLoc->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, so the signal is sent by hand, as a user's pick
    // would send it. Entry 2 is "JAP".
    emit r->cmboLoc->activated(2);
    EXPECT_EQ(cell(1, GameRecord::Loc), QStringLiteral("JAP"));
    // Writes need the chosen row to be highlighted. With it unselected, picking entry 1 leaves
    // "JAP" in the cell.
    row(1)->setSelected(false);
    r->cmboLoc->setCurrentIndex(1);
    emit r->cmboLoc->activated(1);
    EXPECT_EQ(cell(1, GameRecord::Loc), QStringLiteral("JAP"));

    // A date cell that is no date leaves the picker; resetting writes nothing.
    clickRow(3);
    // The row's date cannot be parsed, so the picker keeps the date it showed before.
    EXPECT_EQ(r->cmboYear->date(), QDate(2007, 12, 24));
    EXPECT_EQ(cell(3, GameRecord::Date), QStringLiteral("someday"));
    r->resetEditors();
    EXPECT_EQ(r->cmboGenre->currentText(), QStringLiteral("Genre"));
    EXPECT_EQ(r->cmboYear->date(), QDate(1985, 1, 1));
    // resetEditors restores the placeholders and the 1985 date in the boxes only. The row's empty
    // genre and its "someday" date stay unwritten.
    EXPECT_EQ(cell(3, GameRecord::Genre), QString());
    EXPECT_EQ(cell(3, GameRecord::Date), QStringLiteral("someday"));
}

TEST_F(RecordsWindow, TheNotesButtonShowsTheNotesBoxAndAsksForNotes)
{
    frmRecords *r = records();
    // With no list and no chosen row, the button goes to the error report under its own routine
    // name.
    r->ButtonEx1_Click();
    EXPECT_TRUE(errorShown(QStringLiteral("Records"), QStringLiteral("ButtonEx1_Click")));

    // Both rows have every field empty except the title, so neither starts ticked.
    writeList(QStringLiteral("psp.lst"), "Plain\\\\\\\\\\\\\r\nTicked\\\\\\\\\\\\\r\n");
    open(QStringLiteral("psp.lst"));
    clickRow(0);
    Prompts::clearShown();
    r->ButtonEx1_Click();
    // An unticked row is neither shown nor asked about. The list stays tall and no prompt appears.
    EXPECT_EQ(r->ListView1->height(), frmRecords::ListTallHeight) << "no tick, nothing";
    EXPECT_TRUE(Prompts::shown().isEmpty());

    // Ticking the row by hand is what makes the button ask for notes.
    row(1)->setCheckState(0, Qt::Checked);
    clickRow(1);
    // The queued text answers the next input prompt in place of a user.
    Prompts::queueInput(QStringLiteral("Boss at level 3\\4"));
    r->ButtonEx1_Click();
    EXPECT_EQ(r->ListView1->height(), frmRecords::ListShortHeight);
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_EQ(Prompts::shown().front().title, QStringLiteral("Game Notes"));
    EXPECT_EQ(Prompts::shown().front().prompt, QStringLiteral("Enter Game Notes here"));
    // Backslashes in the answer become slashes, as in the editors, so the notes cannot break the
    // field layout.
    EXPECT_EQ(cell(1, GameRecord::Notes), QStringLiteral("Boss at level 3/4"));
    EXPECT_EQ(r->txtNotes->toPlainText(), QStringLiteral("Boss at level 3/4"));
    EXPECT_TRUE(r->txtNotes->isReadOnly());

    // With notes shown, the button only covers and uncovers them.
    r->ButtonEx1_Click();
    EXPECT_EQ(r->ListView1->height(), frmRecords::ListTallHeight);
    EXPECT_EQ(Prompts::shown().size(), 1);
}

TEST_F(RecordsWindow, ColumnHeadersSortByTheirTextAndFlipOnASecondClick)
{
    // The dates are chosen so that sorting them as text differs from sorting them as dates.
    writeList(QStringLiteral("psp.lst"), "B\\racing\\\\1/2/2005\\\\\\iso\r\n"
                                          "A\\Puzzle\\\\1/10/2005\\\\\\iso\r\n"
                                          "C\\Action\\\\3/1/2004\\\\\\iso\r\n");
    open(QStringLiteral("psp.lst"));
    frmRecords *r = records();
    r->show();
    QHeaderView *header = r->ListView1->header();
    auto clickHeader = [&](int logical) {
        // sectionViewportPosition allows for horizontal scrolling, so x is the middle of the
        // column as drawn.
        const int x = header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    };
    clickHeader(GameRecord::Genre);
    // Ascending by genre ignoring case gives Action (C), Puzzle (A), racing (B).
    EXPECT_EQ(titles(), (QStringList{"C", "A", "B"})) << "without regard to case";
    clickHeader(GameRecord::Genre);
    EXPECT_EQ(titles(), (QStringList{"B", "A", "C"}));
    clickHeader(GameRecord::Date);
    // Compared as text, "1/10/2005" comes before "1/2/2005" because '1' sorts before '2' in the
    // third character. "3/1/2004" comes last.
    EXPECT_EQ(titles(), (QStringList{"A", "B", "C"})) << "dates sort as text";
    // A sorted list keeps its order as rows come.
    r->appendRows({GameRecord{{QStringLiteral("D"), {}, {}, {}, {}, QStringLiteral("0/0/0000")}}});
    EXPECT_EQ(titles().front(), QStringLiteral("D"));
}

TEST_F(RecordsWindow, TheWordSearchFindsATitleByItsStart)
{
    writeList(QStringLiteral("psp.lst"), kThree);
    open(QStringLiteral("psp.lst"));
    frmRecords *r = records();
    r->show();
    EXPECT_EQ(r->Text1->text(), QStringLiteral("WORD SEARCH"));
    QTest::mouseClick(r->Text1, Qt::LeftButton);
    // The first click clears the "WORD SEARCH" placeholder. A second click keeps what was typed.
    EXPECT_TRUE(r->Text1->text().isEmpty());
    QTest::keyClicks(r->Text1, QStringLiteral("lum"));
    QTest::mouseClick(r->Text1, Qt::LeftButton);
    EXPECT_EQ(r->Text1->text(), QStringLiteral("lum")) << "a second click keeps the text";

    r->Text1->setText(QStringLiteral("ridge"));
    // Return runs the search. "ridge" matches the start of "Ridge Racer" regardless of case.
    QTest::keyClick(r->Text1, Qt::Key_Return);
    EXPECT_EQ(r->selectedRow(), row(0));
    EXPECT_TRUE(row(0)->isSelected());
    EXPECT_EQ(r->cmboGenre->currentText(), QStringLiteral("Genre")) << "the editors are not filled";

    Prompts::clearShown();
    r->Text1->setText(QStringLiteral("racer"));
    // "racer" appears inside a title but not at the start of any, so nothing is found and an
    // OK-only box with the application title reports it.
    QTest::keyClick(r->Text1, Qt::Key_Return);
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_EQ(Prompts::shown().front().prompt, QStringLiteral("No record found for: racer."));
    EXPECT_EQ(Prompts::shown().front().style, int(Prompts::OKOnly));
    EXPECT_EQ(Prompts::shown().front().title, Prompts::appTitle());
}

TEST_F(RecordsWindow, TheFileListNamesTheEntryUnderThePointerAndPopsItsMenuOnlyForASelectedFile)
{
    frmRecords *r = records();
    r->show();
    QListWidget *files = r->File1;
    QTest::mouseMove(files->viewport(), QPoint(20, 20));
    // Over an empty list there is no entry to name, so no tooltip is set.
    EXPECT_TRUE(files->toolTip().isEmpty()) << "no entries, no tooltip";

    for (const char *name : {"a.lst", "b.lst", "c.lst"})
        writeList(QLatin1String(name), "x\r\n");
    r->refreshFileList();
    QTest::mouseMove(files->viewport(), centreOf(files, 2));
    EXPECT_EQ(files->toolTip(), QStringLiteral(". o O c.lst O o ."));
    QTest::mouseMove(files->viewport(), QPoint(20, files->viewport()->height() - 3));
    // Below the last entry the tooltip still names the last one rather than going empty.
    EXPECT_EQ(files->toolTip(), QStringLiteral(". o O c.lst O o .")) << "below the last entry: the last one";

    // The right button opens the file menu only while a file is selected, and selects nothing.
    frmRecordsMnu *m = menus();
    // A right click on an unselected entry neither selects it nor opens the file menu.
    QTest::mouseClick(files->viewport(), Qt::RightButton, {}, centreOf(files, 1));
    EXPECT_FALSE(m->mnuFileList->isVisible());
    EXPECT_TRUE(r->selectedFileName().isEmpty());
    r->selectFileQuietly(files->item(1));
    QTest::mouseClick(files->viewport(), Qt::RightButton, {}, centreOf(files, 1));
    EXPECT_TRUE(m->mnuFileList->isVisible());
    // Each menu is hidden after its check so the next check starts with every menu closed.
    m->mnuFileList->hide();

    // The games list's menu opens also on an empty list; "&File" and "&Help" pop theirs up.
    QTest::mouseClick(r->ListView1->viewport(), Qt::RightButton, {}, QPoint(30, 30));
    EXPECT_TRUE(m->mnuLstMenu->isVisible());
    m->mnuLstMenu->hide();
    // ButtonEx4 pops up mnuMenu and ButtonEx2 pops up mnuHelp, each under its button.
    QTest::mouseClick(r->ButtonEx4, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(m->mnuMenu->isVisible());
    m->mnuMenu->hide();
    QTest::mouseClick(r->ButtonEx2, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(m->mnuHelp->isVisible());
    m->mnuHelp->hide();
}

TEST_F(RecordsWindow, KeyboardReachesTheMenusTheFilesAndTheRows)
{
    writeList(QStringLiteral("psp.lst"), kThree);
    frmRecords *r = records();
    r->show();
    r->activateWindow();
    // Alt shortcuts reach only the active window, so the test waits for activation first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(r));
    r->refreshFileList();
    frmRecordsMnu *m = menus();

    // Alt+F and Alt+H pop up "Menu" and "Help" under their buttons.
    QTest::keyClick(r, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(m->mnuMenu->isVisible());
    m->mnuMenu->hide();
    QTest::keyClick(r, Qt::Key_H, Qt::AltModifier);
    EXPECT_TRUE(m->mnuHelp->isVisible());
    m->mnuHelp->hide();

    // Enter on a file opens it; the menu key opens its menu.
    r->File1->setFocus();
    r->selectFileQuietly(r->File1->item(0));
    // Return on a selected file opens it, as a click does.
    QTest::keyClick(r->File1, Qt::Key_Return);
    EXPECT_EQ(list()->topLevelItemCount(), 3);
    // A Keyboard-reason context menu event is what the menu key sends. The same event is reused
    // for the games list below.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(2, 2));
    QCoreApplication::sendEvent(r->File1, &menuKey);
    EXPECT_TRUE(m->mnuFileList->isVisible());
    m->mnuFileList->hide();

    // Arrow keys through the rows fill the editors.
    r->ListView1->setFocus();
    r->ListView1->setCurrentItem(row(0));
    // Down moves the current row from 0 to 1, and the editors fill from Lumines.
    QTest::keyClick(r->ListView1, Qt::Key_Down);
    EXPECT_EQ(r->cmboGenre->currentText(), QStringLiteral("Puzzle"));
    QCoreApplication::sendEvent(r->ListView1, &menuKey);
    EXPECT_TRUE(m->mnuLstMenu->isVisible());
    m->mnuLstMenu->hide();

    // Tab goes as the eye reads: the top row, the file panel, the editors, the list.
    QStringList chain;
    QWidget *w = r->ButtonEx4;
    do {
        // The walk keeps only named widgets that are visible in the window and take Tab focus. It
        // skips Qt's internal "qt_" children such as the combo boxes' line edits.
        if (w->isVisibleTo(r) && (w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty()
            && !w->objectName().startsWith(QLatin1String("qt_")))
            chain << w->objectName();
        w = w->nextInFocusChain();
    } while (w != r->ButtonEx4 && chain.size() < 20);
    EXPECT_EQ(chain, (QStringList{"ButtonEx4", "ButtonEx1", "ButtonEx2", "Text1", "File1", "cmboGenre", "cmboLoc",
                                  "cmboYear", "ListView1"}));

    // Every control a user reaches has a name to hear.
    for (QWidget *w : {static_cast<QWidget *>(r->cmboGenre), static_cast<QWidget *>(r->cmboLoc),
                       static_cast<QWidget *>(r->cmboYear), static_cast<QWidget *>(r->ListView1),
                       static_cast<QWidget *>(r->txtNotes), static_cast<QWidget *>(r->Text1),
                       static_cast<QWidget *>(r->File1)})
        EXPECT_FALSE(w->accessibleName().isEmpty()) << qPrintable(w->objectName());
}

TEST_F(RecordsWindow, APressPutsTheWindowBackOnTheScreen)
{
    frmRecords *r = records();
    r->show();
    const QRect screen = r->screen()->geometry();
    // The window is moved 50 pixels left of and 30 above the screen's top-left corner.
    r->move(screen.x() - 50, screen.y() - 30);
    QTest::mousePress(r->lblCount, Qt::RightButton);
    // A press brings the frame back so its top-left corner is the screen's.
    EXPECT_EQ(r->frameGeometry().topLeft(), screen.topLeft());
    QTest::mouseRelease(r->lblCount, Qt::RightButton);
    r->move(screen.right() + 40, screen.bottom() + 40);
    // After a move past the bottom-right corner, a press on Frame4 brings the frame's bottom-right
    // corner onto the screen's.
    QTest::mousePress(r->Frame4, Qt::RightButton, {}, QPoint(60, 2));
    EXPECT_EQ(r->frameGeometry().bottomRight(), screen.bottomRight());
    QTest::mouseRelease(r->Frame4, Qt::RightButton, {}, QPoint(60, 2));
}

TEST_F(RecordsWindow, AWindowMovedOffTheScreenComesBackOnceItRests)
{
    frmRecords *r = records();
    // The timer is found by its object name.
    auto *rest = r->findChild<QTimer *>(QStringLiteral("tmrOnScreen"));
    ASSERT_TRUE(rest);
    r->move(-500, -500);
    EXPECT_FALSE(rest->isActive()) << "a hidden window is left where it is put";
    r->show();
    const QRect screen = r->screen()->geometry();
    r->move(screen.x() - 50, screen.y() - 30);
    ASSERT_TRUE(rest->isActive());
    // Moving a shown window starts the timer but leaves the window where it was put until the
    // timer fires.
    EXPECT_EQ(r->frameGeometry().topLeft(), QPoint(screen.x() - 50, screen.y() - 30)) << "not while it moves";
    // Invoking the timeout signal by name fires it at once instead of waiting out the interval.
    QMetaObject::invokeMethod(rest, "timeout");
    EXPECT_EQ(r->frameGeometry().topLeft(), screen.topLeft());
}

TEST_F(RecordsWindow, OpacityAndListLookFollowTheSettingsWindow)
{
    const QString picture = home.file(QStringLiteral("tile.png"));
    // An 8×8 tile is saved as the list picture for the settings to point at.
    QImage tile(8, 8, QImage::Format_RGB32);
    tile.fill(Qt::darkGreen);
    ASSERT_TRUE(tile.save(picture));
    tick("chkLvImage");
    setCaption("lblListImage", picture);
    frmOptions *o = options();
    // Slider 2 is set to 128 of 255, so the expected opacity is about 0.502.
    o->ucSlider1[2]->setValue(128);
    frmRecords *r = records();
    // The picture is applied when the window is built, before it is shown.
    EXPECT_FALSE(ListLook::picture(r->ListView1).isNull());
    r->show();
    r->resize(r->size()); // a resize applies the opacity
    // Resizing a window to its own size may send no event, so a resize event is also sent
    // directly.
    QResizeEvent resize(r->size(), r->size());
    QCoreApplication::sendEvent(r, &resize);
    EXPECT_NEAR(r->windowOpacity(), 128 / 255.0, 0.01);
}

TEST_F(RecordsWindow, ChoosingAnotherListAsksBeforeUnsavedRowsAreDropped)
{
    writeList(QStringLiteral("psp.lst"), kThree);
    writeList(QStringLiteral("other.lst"), "Wipeout\\\\\\\\\\\\\r\n");
    frmRecords *r = records();
    r->show();
    open(QStringLiteral("psp.lst"));
    Prompts::queueInput(QStringLiteral("New Game"));
    // The queued text names a new game added through the menu. That leaves four rows and an
    // unsaved list.
    menus()->mnuAddGame_Click();

    Prompts::clearShown();
    Prompts::queueAnswer(Prompts::No);
    QTest::mouseClick(r->File1->viewport(), Qt::LeftButton, {}, centreOf(QStringLiteral("other.lst")));
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_EQ(lastPrompt(), kUnsavedQuestion);
    // The question has Yes and No, a warning icon, and No as the default button.
    EXPECT_EQ(Prompts::shown().front().style, Prompts::YesNo + Prompts::Exclamation + Prompts::DefaultButton2);
    EXPECT_EQ(titles().size(), 4) << "the rows stay";
    // After No, the selection returns to the open list rather than the clicked one.
    EXPECT_EQ(r->selectedFileName(), QStringLiteral("psp.lst")) << "the open list stays chosen";

    Prompts::queueAnswer(Prompts::Yes);
    QTest::mouseClick(r->File1->viewport(), Qt::LeftButton, {}, centreOf(QStringLiteral("other.lst")));
    EXPECT_EQ(titles(), QStringList{"Wipeout"});
}

TEST_F(RecordsWindow, NoListOpensWhileRemoveDupsPausesAndNoRowOfAnotherListVanishes)
{
    QByteArray many;
    for (int i = 0; i < 30; ++i)
        many += "Game " + QByteArray::number(i) + "\\\\\\\\\\\\\r\n";
    // A second "Game 0" at the end gives 31 rows, one of them a repeat.
    many += "Game 0\\\\\\\\\\\\\r\n";
    writeList(QStringLiteral("many.lst"), many);
    // other.lst shares the titles "Game 5" and "Game 0" with many.lst. If removal ran over this
    // list's rows, those rows would vanish.
    writeList(QStringLiteral("other.lst"), "Game 5\\\\\\\\\\\\\r\nGame 0\\\\\\\\\\\\\r\nOther\\\\\\\\\\\\\r\n");
    frmRecords *r = records();
    r->show();
    open(QStringLiteral("many.lst"));
    // The user clicks the other list while Remove Dups yields to the event loop.
    const QPoint other = centreOf(QStringLiteral("other.lst"));
    // The click is queued for the first turn of the event loop, which Remove Dups gives while it
    // works.
    QTimer::singleShot(0, r, [&] { QTest::mouseClick(r->File1->viewport(), Qt::LeftButton, {}, other); });
    menus()->mnuRemoveDups->trigger();
    // trigger runs the removal to its end before returning. Only the repeated "Game 0" is gone,
    // leaving 30 rows.
    ASSERT_EQ(list()->topLevelItemCount(), 30) << "the repeat is gone, nothing else";
    EXPECT_EQ(cell(29, GameRecord::Title), QStringLiteral("Game 29"));
    EXPECT_EQ(r->selectedFileName(), QStringLiteral("many.lst"));
    EXPECT_FALSE(r->isBusy());

    // Opened afterwards (the repeat's removal unsaved), the other list shows whole.
    Prompts::queueAnswer(Prompts::Yes);
    open(QStringLiteral("other.lst"));
    EXPECT_EQ(titles(), (QStringList{"Game 5", "Game 0", "Other"}));
}

TEST_F(RecordsWindow, AGameChosenThroughAssistiveTechnologyIsTheSelectedRow)
{
    writeList(QStringLiteral("psp.lst"), kThree);
    open(QStringLiteral("psp.lst"));
    frmRecords *r = records();
    r->show();
    ASSERT_TRUE(selectThroughAccessibility(r->ListView1, 1));
    EXPECT_EQ(r->selectedRow(), row(1));
    EXPECT_TRUE(r->selectedRowHighlighted());
    EXPECT_EQ(r->cmboGenre->currentText(), QStringLiteral("Puzzle"));
    EXPECT_EQ(r->cmboLoc->currentText(), QStringLiteral("EUR"));
    EXPECT_EQ(r->txtNotes->toPlainText(), QStringLiteral("Beaten"));

    // "Notes" now shows that row's notes, without an error box.
    QAccessibleInterface *notes = QAccessible::queryAccessibleInterface(r->ButtonEx1);
    ASSERT_TRUE(notes && notes->actionInterface());
    // The press action returns before the button's click runs, so the test waits for its effect.
    notes->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Press answers at once; the click follows from the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return r->ListView1->height() == frmRecords::ListShortHeight; }, 5000));
    EXPECT_FALSE(errorShown(QStringLiteral("Records"), QStringLiteral("ButtonEx1_Click")));

    // The editors write into it.
    r->cmboLoc->lineEdit()->clear();
    QTest::keyClicks(r->cmboLoc->lineEdit(), QStringLiteral("JAP"));
    EXPECT_EQ(cell(1, GameRecord::Loc), QStringLiteral("JAP"));
}

TEST_F(RecordsWindow, ARealDoubleClickOpensTheListAndLeavesNoFileSelected)
{
    writeList(QStringLiteral("psp.lst"), kThree);
    frmRecords *r = records();
    r->show();
    r->refreshFileList();
    QWidget *files = r->File1->viewport();
    const QPoint at = centreOf(QStringLiteral("psp.lst"));
    // Starting 1000 ms past QTest's last timestamp keeps earlier test clicks from pairing with
    // these presses into a double click.
    const int t = QTest::lastMouseTimestamp + 1000;
    // The second click comes while the clicked list opens.
    QTimer::singleShot(0, r, [&] {
        // The second press comes 150 ms after the first, within the double-click interval, and
        // runs while the first click's list is being read.
        systemMouse(files, at, QEvent::MouseButtonPress, t + 150);
        systemMouse(files, at, QEvent::MouseButtonRelease, t + 200);
    });
    systemMouse(files, at, QEvent::MouseButtonPress, t);
    systemMouse(files, at, QEvent::MouseButtonRelease, t + 50);
    // QTest's clock is moved past these events so its later clicks get later timestamps.
    QTest::lastMouseTimestamp = t + 1000;
    EXPECT_EQ(titles().size(), 3);
    EXPECT_TRUE(r->selectedFileName().isEmpty()) << "the double click leaves no file selected";
    EXPECT_FALSE(errorShown(QStringLiteral("Records"), QStringLiteral("Stations")));
    EXPECT_TRUE(r->isVisible());

    // So the right button opens no menu there.
    QTest::mouseClick(files, Qt::RightButton, {}, at);
    EXPECT_FALSE(menus()->mnuFileList->isVisible());
}

TEST_F(RecordsWindow, AListChosenThroughAssistiveTechnologyOpensAlsoAfterTabPassedThroughTheLists)
{
    writeList(QStringLiteral("psp.lst"), kThree);
    writeList(QStringLiteral("other.lst"), "Wipeout\\\\\\\\\\\\\r\n");
    frmRecords *r = records();
    r->show();
    r->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(r));
    r->refreshFileList();
    r->File1->setFocus();
    // Tab goes through the window: its press leaves the list, its release comes to the next control.
    QTest::keyClick(r->windowHandle(), Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), r->File1);

    const int psp = r->File1->row(r->File1->findItems(QStringLiteral("psp.lst"), Qt::MatchExactly).front());
    // Accessibility selection opens the list even though the file list no longer has focus.
    ASSERT_TRUE(selectThroughAccessibility(r->File1, psp));
    EXPECT_EQ(titles().size(), 3);
    EXPECT_EQ(r->selectedFileName(), QStringLiteral("psp.lst"));
}

TEST_F(RecordsWindow, AListOfManyGamesComesInPartsAndEndsWithEveryRowTickedAndCounted)
{
    constexpr int kGames = 30000;
    writeList(QStringLiteral("many.lst"), manyGames(kGames));
    frmRecords *r = records();
    r->show();
    // What the window shows each time the reader lets the event loop run.
    QList<int> shown;
    bool countsFollow = true;
    QTimer probe;
    // A zero-interval timer fires on each turn of the event loop the reader allows. It records
    // nothing once loading has ended.
    QObject::connect(&probe, &QTimer::timeout, r, [&] {
        if (!r->isLoading())
            return;
        const int rows = r->rowCount();
        shown.append(rows);
        // The counts line ends with " = N", where N is the row count. A mismatch on any turn means
        // the line lagged behind the rows shown.
        if (rows > 0 && !r->lblCount->text().endsWith(QStringLiteral(" = %1").arg(rows)))
            countsFollow = false;
    });
    probe.start(0);
    open(QStringLiteral("many.lst"));
    probe.stop();
    QList<int> parts;
    // Repeats, zero and the full count are dropped. Two or more distinct partial counts mean the
    // window answered between parts.
    for (int rows : shown)
        if (rows > 0 && rows < kGames && !parts.contains(rows))
            parts.append(rows);
    EXPECT_GE(parts.size(), 2) << "the rows come in parts, the window answering in between";
    EXPECT_TRUE(countsFollow) << "the counts line counts the rows shown";

    ASSERT_EQ(r->rowCount(), kGames);
    QStringList expected;
    for (int i = 0; i < kGames; ++i)
        expected << QStringLiteral("Game %1").arg(i);
    EXPECT_EQ(titles(), expected);
    // In a record the columns are title, size, ending, genre, location, date and notes. Game 29999
    // has 29999 % 3 = 2, so it ends in "ISO" and has no notes.
    EXPECT_EQ(frmRecords::record(row(kGames - 1)), (GameRecord{{QStringLiteral("Game 29999"), QStringLiteral("1.20 GB"),
                                                    QStringLiteral("ISO"), QStringLiteral("Racing"),
                                                    QStringLiteral("NTSC"), QStringLiteral("1/1/2005"), QString()}}));
    EXPECT_EQ(row(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(row(1)->checkState(0), Qt::Unchecked);
    // Rows 0 and 29997 are multiples of 3 and therefore have notes. Row 1 does not.
    EXPECT_EQ(row(kGames - 3)->checkState(0), Qt::Checked);
    EXPECT_TRUE(sameIcon(row(0), "iso"));
    EXPECT_TRUE(sameIcon(row(kGames - 2), "cso"));
    EXPECT_TRUE(sameIcon(row(kGames - 1), "Unknown"));
    // Each ending is matched by exactly one third of the 30000 rows, and so are the notes.
    EXPECT_EQ(r->lblCount->text(), QStringLiteral("Notes: 10000 Files - ISO: 10000 - CSO: 10000 - Unknown: 10000 = 30000"));
    EXPECT_EQ(r->Label1->text(), QStringLiteral("10000"));
    EXPECT_FALSE(r->hasUnsavedChanges());
    EXPECT_TRUE(r->File1->isEnabled());

    // A sorted list is read in its order (titles as text: "Game 10" before "Game 2").
    r->ListView1_ColumnClick(GameRecord::Genre + 1);
    r->ListView1_ColumnClick(GameRecord::Title + 1);
    open(QStringLiteral("many.lst"));
    ASSERT_EQ(r->rowCount(), kGames);
    // std::sort on QString orders by UTF-16 units. With every title starting "Game ", this agrees
    // with the list's case-insensitive order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(titles(), expected);
}

TEST_F(RecordsWindow, AListChosenOrTheWindowClosedWhileAListLoadsLeavesNoListHalfRead)
{
    constexpr int kGames = 20000;
    frmRecords *r = showManyAndOther(kGames);
    const QPoint other = centreOf(QStringLiteral("other.lst"));
    // Once the first rows show, the user clicks the other list, then closes the window.
    bool done = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, r, [&] {
        // The user acts once, on the first turn that finds loading under way with rows already
        // shown.
        if (done || !r->isLoading() || r->rowCount() == 0)
            return;
        done = true;
        QTest::mouseClick(r->File1->viewport(), Qt::LeftButton, {}, other);
        r->close();
    });
    user.start(0);
    open(QStringLiteral("many.lst"));
    user.stop();
    ASSERT_TRUE(done);
    EXPECT_FALSE(r->isVisible());
    EXPECT_FALSE(r->isLoading());
    // Neither the click nor the close stopped the read or swapped in other.lst: every one of the
    // 20000 rows is there.
    ASSERT_EQ(r->rowCount(), kGames) << "every row of the list being read, and no other";
    EXPECT_EQ(cell(kGames - 1, GameRecord::Title), QStringLiteral("Game 19999"));
    EXPECT_EQ(r->selectedFileName(), QStringLiteral("many.lst"));
    EXPECT_TRUE(r->lblCount->text().endsWith(QStringLiteral(" = 20000")));
    // Chosen afterwards, the other list shows alone.
    r->show();
    open(QStringLiteral("other.lst"));
    EXPECT_EQ(titles(), QStringList{"Wipeout"});

    // The window unloaded while a list loads (the program ending) goes with what it read.
    QPointer<frmRecords> window(r);
    done = false;
    QTimer end;
    QObject::connect(&end, &QTimer::timeout, [&] {
        if (!done && window && window->isLoading() && window->rowCount() > 0) {
            done = true;
            // Unloading by form name is what happens as the program ends. The read in progress
            // must let the window go.
            Forms::unload(QStringLiteral("frmRecords"));
        }
    });
    end.start(0);
    open(QStringLiteral("many.lst"));
    end.stop();
    EXPECT_TRUE(done);
    // The window is gone even though open() was still reading into it.
    EXPECT_TRUE(window.isNull());
}

TEST_F(RecordsWindow, AListSavedAfterItsLoadInPartsIsWrittenByteForByte)
{
    // Windows-1252 and UTF-8 lists, with a quoted line and cells long enough to be held apart.
    const QByteArray longTitle = "Long " + QByteArray(100000, 'x');
    const QByteArray longNotes = QByteArray(5000, 'n');
    // The first list is Windows-1252 with a quoted line, and the second is UTF-8 from its first
    // line. Each holds over 9000 rows, so each is read in parts.
    const QByteArray lists[] = {
        manyGames(12000) + "\"\"Quoted\" title\\\\\\\\\\\\\"\r\nPok\xe9mon \x80\\RPG\\JAP\\12/24/2007\\Caf\xe9\\1 GB\\iso\r\n"
            + longTitle + "\\Racing\\EUR\\1/1/2005\\" + longNotes + "\\2 GB\\cso\r\n" + manyGames(3),
        "Pok\xc3\xa9mon \xe3\x83\x9d\\\\\\\\\\\\\r\n" + manyGames(9000) + longTitle + "\\\\\\\\\\\\\r\n",
    };
    frmRecords *r = records();
    for (const QByteArray &bytes : lists) {
        writeList(QStringLiteral("games.lst"), bytes);
        open(QStringLiteral("games.lst"));
        ASSERT_GT(r->rowCount(), 9000);
        // The queued name answers the save dialog. The queued Yes answers the question asked
        // before writing over the file.
        CommonDialog::queueFileName(QDir(frmRecords::recordFolder()).filePath(QStringLiteral("saved.lst")));
        Prompts::queueAnswer(Prompts::Yes);
        menus()->mnuSaveList_Click();
        // A successful save empties the list, so zero rows shows the save finished.
        EXPECT_EQ(r->rowCount(), 0) << "saved";
        EXPECT_TRUE(readList(QStringLiteral("saved.lst")) == bytes);
    }
}

TEST_F(RecordsWindow, ARowKeepsEveryCellThroughItsChangesAndAVeryLongTitleIsPaintedShort)
{
    // A 200000-character title tests how a row stores very long text and how it is painted.
    const QString title = QString(200000, QLatin1Char('T'));
    writeList(QStringLiteral("long.lst"),
              title.toLatin1() + "\\Racing\\NTSC\\1/1/2005\\Long one\\1 GB\\iso\r\nShort\\\\\\\\\\\\\r\n");
    open(QStringLiteral("long.lst"));
    frmRecords *r = records();
    r->show();
    ASSERT_EQ(r->rowCount(), 2);

    // An editor writes its cell; the others stay as they were, the long title too.
    clickRow(0);
    r->cmboLoc->lineEdit()->clear();
    QTest::keyClicks(r->cmboLoc->lineEdit(), QStringLiteral("EUR"));
    // Only the location changes. Every other cell, including the full title, keeps its text.
    EXPECT_EQ(frmRecords::record(row(0)), (GameRecord{{title, QStringLiteral("1 GB"), QStringLiteral("iso"), QStringLiteral("Racing"),
                                          QStringLiteral("EUR"), QStringLiteral("1/1/2005"), QStringLiteral("Long one")}}));

    // Each change through the row's own calls: the list is told once, and not of a cell set to
    // what it holds.
    QSignalSpy changed(list()->model(), &QAbstractItemModel::dataChanged);
    row(1)->setText(GameRecord::Genre, QStringLiteral("Puzzle"));
    row(1)->setText(GameRecord::Genre, QStringLiteral("Puzzle"));
    row(1)->setText(GameRecord::Notes, QString(5000, QLatin1Char('n')));
    row(1)->setCheckState(0, Qt::Checked);
    row(1)->setIcon(0, r->rowIcon(QStringLiteral("cso")));
    // Five calls give four signals. The second identical genre text changes nothing and sends
    // none.
    EXPECT_EQ(changed.size(), 4);
    EXPECT_EQ(frmRecords::record(row(1)), (GameRecord{{QStringLiteral("Short"), {}, {}, QStringLiteral("Puzzle"), {}, {},
                                          QString(5000, QLatin1Char('n'))}}));
    EXPECT_EQ(row(1)->checkState(0), Qt::Checked);
    EXPECT_TRUE(sameIcon(row(1), "cso"));
    // Clearing the notes empties that cell alone. The genre written above stays.
    row(1)->setText(GameRecord::Notes, QString());
    EXPECT_EQ(cell(1, GameRecord::Notes), QString());
    EXPECT_EQ(cell(1, GameRecord::Genre), QStringLiteral("Puzzle"));

    // Painted, the long title is laid out by its start only; the window shows it cut short.
    struct Probe : RecordRowDelegate
    {
        using RecordRowDelegate::initStyleOption;
    } probe;
    // This check confirms the list really paints with RecordRowDelegate, so the probe sees the
    // same text the window draws.
    ASSERT_TRUE(dynamic_cast<RecordRowDelegate *>(list()->itemDelegate()));
    QStyleOptionViewItem option;
    probe.initStyleOption(&option, list()->model()->index(0, GameRecord::Title));
    // Painting gets only the first ShownLength characters, while the cell keeps all 200000.
    EXPECT_EQ(option.text, title.left(RecordRowDelegate::ShownLength));
    EXPECT_EQ(cell(0, GameRecord::Title), title);
    // The grab paints the whole window with the long row in it.
    const QImage shot = r->grab().toImage();
    EXPECT_FALSE(shot.isNull());
}

TEST(RecordRowSort, RowsSortAsTheirTextsCompareWithoutRegardToCaseAndEqualOnesKeepTheirOrder)
{
    // Letter case, accents, letters whose folding differs from their lower case, characters
    // outside the basic plane, NUL, and lengths around the eight units compared first.
    const QStringList cells = {
        QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("\u00c9cole"),
        QStringLiteral("\u00e9cole"), QStringLiteral("ecole"), QStringLiteral("\u03a3\u03c3\u03c2"),
        QStringLiteral("\u03c3\u03c3\u03c3"), QStringLiteral("\u00df"), QStringLiteral("ss"),
        QString::fromUcs4(U"\U00010400x"), QString::fromUcs4(U"\U00010428X"), QString::fromUcs4(U"\U00010401"),
        QStringLiteral("Game 10"), QStringLiteral("game 1"), QStringLiteral("Game 100"), QStringLiteral("GAME 2"),
        QStringLiteral("12345678"), QStringLiteral("12345678a"), QStringLiteral("1234567"), QString(),
        QStringLiteral("a\u0000"), QStringLiteral("A"), QStringLiteral("abcdefghij"), QStringLiteral("ABCDEFGHIJ"),
        QStringLiteral("abcdefghiJK"), QString(QChar(0xd800)), QString(QChar(0xdc00)), QStringLiteral("[x]"),
        QStringLiteral("_x"), QStringLiteral("Zebra"), QStringLiteral("zebra"),
    };
    QList<QTreeWidgetItem *> rows;
    for (int i = 0; i < cells.size(); ++i) {
        GameRecord g;
        g[GameRecord::Genre] = cells[i];
        // The title holds each row's index as a name, so the order can be read back after sorting.
        g[GameRecord::Title] = QString::number(i);
        // Every other row a plain item: the list's own rows and any other sort alike.
        if (i % 2) {
            // Odd rows are RecordRow and even rows plain items. Both kinds must compare the same
            // way in the one sort.
            rows.append(new RecordRow(g));
        } else {
            auto *plain = new QTreeWidgetItem;
            for (int c = 0; c < GameRecord::ColumnCount; ++c)
                plain->setText(c, g[c]);
            rows.append(plain);
        }
    }
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        QList<QTreeWidgetItem *> expected = rows;
        // stable_sort keeps equal texts in their first order. Descending uses c > 0 rather than
        // reversing, so equal rows keep that order in both directions.
        std::stable_sort(expected.begin(), expected.end(), [order](QTreeWidgetItem *a, QTreeWidgetItem *b) {
            const int c = QString::compare(a->text(GameRecord::Genre), b->text(GameRecord::Genre), Qt::CaseInsensitive);
            return order == Qt::AscendingOrder ? c < 0 : c > 0;
        });
        const QList<QTreeWidgetItem *> sorted = sortedRows(rows, GameRecord::Genre, order);
        QStringList got, want;
        for (QTreeWidgetItem *r : sorted)
            got << r->text(GameRecord::Title);
        for (QTreeWidgetItem *r : expected)
            want << r->text(GameRecord::Title);
        EXPECT_EQ(got, want) << (order == Qt::AscendingOrder ? "ascending" : "descending");
    }
    // The items belong to no tree, so the test must delete them.
    qDeleteAll(rows);
}

TEST_F(RecordsWindow, SortingKeepsTheSelectedRowHighlightedAndTheEditorsAsTheyAre)
{
    writeList(QStringLiteral("psp.lst"), kThree);
    open(QStringLiteral("psp.lst"));
    frmRecords *r = records();
    r->show();
    clickRow(1);
    QTreeWidgetItem *lumines = row(1);
    // setEditText changes the box without a user edit, so nothing reaches the row.
    r->cmboGenre->setEditText(QStringLiteral("typed"));
    r->ListView1_ColumnClick(GameRecord::Genre + 1);
    // Ascending by genre gives the empty genre first, then Puzzle, then Racing. That leaves
    // Lumines at index 1.
    EXPECT_EQ(titles(), (QStringList{QString::fromUtf8("Pok\u00e9mon Demo"), "Lumines", "Ridge Racer"}));
    EXPECT_EQ(r->selectedRow(), lumines);
    EXPECT_TRUE(r->selectedRowHighlighted());
    EXPECT_EQ(r->cmboGenre->currentText(), QStringLiteral("typed"));
    EXPECT_EQ(cell(1, GameRecord::Genre), QStringLiteral("Puzzle")) << "nothing written";
    EXPECT_FALSE(r->hasUnsavedChanges());
}

TEST_F(RecordsWindow, AnEditMadeWhileAListLoadsStaysUnsavedAndChoosingAnotherListAsks)
{
    constexpr int kGames = 60000;
    // 60000 rows leave time for an edit before the read ends.
    frmRecords *r = showManyAndOther(kGames);
    // Once the first rows show, the user clicks the first one and types a genre over its own.
    int rowsAtEdit = 0;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, r, [&] {
        if (rowsAtEdit > 0 || !r->isLoading() || r->rowCount() == 0)
            return;
        rowsAtEdit = r->rowCount();
        // The click chooses row 0, and the typed genre replaces its "Racing".
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(row(0)).center());
        r->cmboGenre->lineEdit()->clear();
        QTest::keyClicks(r->cmboGenre->lineEdit(), QStringLiteral("Kart Racing"));
    });
    user.start(0);
    open(QStringLiteral("many.lst"));
    user.stop();
    ASSERT_GT(rowsAtEdit, 0);
    // Fewer rows than the whole list at the time of the edit proves it was made during the read.
    EXPECT_LT(rowsAtEdit, kGames) << "the edit was made while the list loaded";
    ASSERT_EQ(r->rowCount(), kGames);
    EXPECT_EQ(cell(0, GameRecord::Genre), QStringLiteral("Kart Racing"));
    // A read that finishes after the edit must not mark the list as saved.
    EXPECT_TRUE(r->hasUnsavedChanges()) << "the edit stays unsaved once the list is read";

    // Choosing another list asks before the edit goes: No keeps it.
    Prompts::clearShown();
    Prompts::queueAnswer(Prompts::No);
    QTest::mouseClick(r->File1->viewport(), Qt::LeftButton, {}, centreOf(QStringLiteral("other.lst")));
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_EQ(lastPrompt(), kUnsavedQuestion);
    EXPECT_EQ(r->rowCount(), kGames);
    EXPECT_EQ(cell(0, GameRecord::Genre), QStringLiteral("Kart Racing"));
    EXPECT_TRUE(r->hasUnsavedChanges());
}

TEST_F(RecordsWindow, RemoveDupsKeepsTheFirstOfEachTitleYieldsForEveryRowAndCountsTheRowsLeft)
{
    // Titles are the same when they fold to the same text: letter case, titlecase digraphs and
    // letters outside the basic plane fold; "ß" is not "SS".
    writeList(QStringLiteral("dups.lst"),
              "Ridge Racer\\Racing\\NTSC\\1/1/2005\\Beaten\\1.20 GB\\iso\r\n"
              "Lumines\\Puzzle\\EUR\\3/15/2006\\\\300 MB\\cso\r\n"
              "RIDGE RACER\\Other\\JAP\\1/1/2006\\Noted\\1 GB\\cso\r\n"
              "Stra\xc3\x9f" "e\\\\\\\\\\\\\r\n"
              "STRASSE\\\\\\\\\\\\\r\n"
              "stra\xc3\x9f" "e\\\\\\\\\\\\\r\n"
              "\xc7\x85ungla\\\\\\\\\\\\\r\n"
              "\xc7\x84UNGLA\\\\\\\\\\\\\r\n"
              "\xf0\x90\x90\x80\\\\\\\\\\\\\r\n"
              "\xf0\x90\x90\xa8\\\\\\\\\\\\\r\n"
              "lumines\\\\\\\\\\\\\r\n");
    open(QStringLiteral("dups.lst"));
    frmRecords *r = records();
    r->show();
    ASSERT_EQ(r->rowCount(), 11);
    clickRow(1);
    int turns = 0;
    QTimer turn;
    // The zero-interval timer counts turns of the event loop while Remove Dups runs.
    QObject::connect(&turn, &QTimer::timeout, [&] { ++turns; });
    turn.start(0);
    menus()->mnuRemoveDups->trigger();
    turn.stop();
    EXPECT_EQ(titles(), (QStringList{"Ridge Racer", "Lumines", QString::fromUtf8("Stra\u00dfe"), "STRASSE",
                                     QString::fromUtf8("\u01c5ungla"), QString::fromUcs4(U"\U00010400")}));
    EXPECT_EQ(frmRecords::record(row(0)), (GameRecord{{"Ridge Racer", "1.20 GB", "iso", "Racing", "NTSC", "1/1/2005",
                                                      "Beaten"}}));
    // With 11 rows and a yield after each, at least 10 turns are expected.
    EXPECT_GE(turns, 10) << "the window answers after every row, repeated or not";
    // The six rows left are one noted row, one iso and one cso, with the other four matching
    // neither ending.
    EXPECT_EQ(r->lblCount->text(), QStringLiteral("Notes: 1 Files - ISO: 1 - CSO: 1 - Unknown: 4 = 6"))
        << "the rows left are counted";
    // The removed rows all come after Lumines, so it stays at index 1 and stays chosen.
    EXPECT_EQ(r->selectedRow(), row(1)) << "the row the user chose stays chosen";
    EXPECT_TRUE(r->selectedRowHighlighted());
    EXPECT_TRUE(r->hasUnsavedChanges());
    EXPECT_FALSE(r->isBusy());
}

TEST_F(RecordsWindow, AListSavedWhileTheWindowAnswersIsWholeOrNotWrittenAtAll)
{
    constexpr int kGames = 30000;
    const QByteArray bytes = manyGames(kGames);
    writeList(QStringLiteral("games.lst"), bytes);
    const QString saved = QDir(frmRecords::recordFolder()).filePath(QStringLiteral("saved.lst"));
    const QByteArray old = "Old list\\\\\\\\\\\\\r\n";
    frmRecords *r = records();
    r->show();
    const auto save = [&] {
        CommonDialog::queueFileName(saved);
        Prompts::queueAnswer(Prompts::Yes);
        menus()->mnuSaveList_Click();
    };
    const auto folder = [] {
        // Hidden files are listed too, so a leftover temporary file would show in the comparison.
        return QDir(frmRecords::recordFolder()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    };

    // A write that fails half way (the file size limit reached: EFBIG) leaves the old file and
    // no temporary, and the rows stay.
    writeList(QStringLiteral("saved.lst"), old);
    open(QStringLiteral("games.lst"));
    {
        struct rlimit was {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
        // With SIGXFSZ ignored, a write past the file size limit fails with EFBIG instead of
        // ending the process.
        const auto signal = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = was;
        // The limit is 256 KiB, well below the size of 30000 rows written as text. The old limit
        // and signal action are restored right after the save.
        small.rlim_cur = 256 * 1024;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        save();
        setrlimit(RLIMIT_FSIZE, &was);
        std::signal(SIGXFSZ, signal);
    }
    EXPECT_TRUE(errorShown(QStringLiteral("Records Mnu"), QStringLiteral("mnuSaveList_Click")));
    EXPECT_TRUE(readList(QStringLiteral("saved.lst")) == old);
    // Only the two lists remain, so no temporary file was left behind.
    EXPECT_EQ(folder(), (QStringList{"games.lst", "saved.lst"}));
    EXPECT_EQ(r->rowCount(), kGames);

    // The window answers while the rows are written; a row changed meanwhile keeps its change and
    // the list stays, unsaved. The file holds every row.
    int turns = 0;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, r, [&] {
        // On the second turn the test tries to clear the list and edits the last row while the
        // writer runs.
        if (++turns != 2)
            return;
        // The queued OK answers the box that refuses the clear while saving.
        Prompts::queueAnswer(Prompts::OK);
        menus()->mnuClearList_Click();
        clickRow(kGames - 1);
        r->cmboLoc->lineEdit()->clear();
        QTest::keyClicks(r->cmboLoc->lineEdit(), QStringLiteral("EUR"));
    });
    user.start(0);
    save();
    user.stop();
    EXPECT_GE(turns, 3);
    QStringList asked;
    for (const Prompts::Shown &shown : Prompts::shown())
        asked << shown.prompt;
    EXPECT_TRUE(asked.contains(QStringLiteral("The list is still being saved. Please wait until it is done.")));
    ASSERT_EQ(r->rowCount(), kGames);
    EXPECT_EQ(cell(kGames - 1, GameRecord::Loc), QStringLiteral("EUR"));
    EXPECT_TRUE(r->hasUnsavedChanges());
    const QByteArray written = readList(QStringLiteral("saved.lst"));
    // The file ends in one CRLF per row, so every row was written.
    EXPECT_EQ(written.count("\r\n"), kGames);
    EXPECT_TRUE(written.startsWith(bytes.left(1000)));
    EXPECT_EQ(folder(), (QStringList{"games.lst", "saved.lst"}));

    // A Windows-1252 list given a character late in it that Windows-1252 does not have is written
    // in UTF-8, and reads back the same.
    clickRow(kGames - 2);
    // A key event with text but no known key inserts that text into the genre line.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8(" \u30dd"));
    QCoreApplication::sendEvent(r->cmboGenre->lineEdit(), &typed);
    const GameRecord changed = frmRecords::record(row(kGames - 2));
    save();
    EXPECT_EQ(r->rowCount(), 0) << "saved";
    open(QStringLiteral("saved.lst"));
    ASSERT_EQ(r->rowCount(), kGames);
    // The reopened file reads as UTF-8, and the changed row reads back equal to the record taken
    // before saving.
    EXPECT_TRUE(r->listIsUtf8());
    EXPECT_EQ(frmRecords::record(row(kGames - 2)), changed);
    EXPECT_EQ(cell(kGames - 1, GameRecord::Loc), QStringLiteral("EUR"));
}

TEST_F(RecordsWindow, AfterASaveItSaysWhenAGameChangedMeanwhileOrTheSaveWasStopped)
{
    constexpr int kGames = 30000;
    writeList(QStringLiteral("games.lst"), manyGames(kGames));
    const QByteArray old = "Old list\\\\\\\\\\\\\r\n";
    writeList(QStringLiteral("saved.lst"), old);
    const QString saved = QDir(frmRecords::recordFolder()).filePath(QStringLiteral("saved.lst"));
    frmRecords *r = records();
    r->show();
    const auto folder = [] {
        return QDir(frmRecords::recordFolder()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const QString kChanged = QStringLiteral(
        "\"saved.lst\" was saved, but a game was changed while the list was being written, and the file may not "
        "hold that change.\n\nThe list stays as it is, with the change, and is not saved: save it again to keep "
        "the change.");
    const QString kStopped =
        QStringLiteral("The list was not saved: its games changed while it was being written.\n\n\"saved.lst\" was "
                       "left as it was.");
    // Each case pairs an interference during the write with the box expected afterwards and with
    // whether the file should hold the rows.
    const struct
    {
        const char *what;
        // What happens on the second turn of the event loop while the rows are written.
        std::function<void()> meanwhile;
        QString says;
        bool written;
    } cases[] = {
        // The user types a region into the last row: the list stays on screen with it, unsaved.
        {"a game changed",
         [&] {
             clickRow(kGames - 1);
             r->cmboLoc->lineEdit()->clear();
             QTest::keyClicks(r->cmboLoc->lineEdit(), QStringLiteral("EUR"));
         },
         kChanged, true},
        // A row goes from under the writer: the save stops and the file is as it was.
        {"the save stopped", [&] { delete row(7); }, kStopped, false},
    };
    for (const auto &c : cases) {
        writeList(QStringLiteral("saved.lst"), old);
        open(QStringLiteral("games.lst"));
        ASSERT_EQ(r->rowCount(), kGames);
        // The list has an edit: the user saves it.
        clickRow(0);
        r->cmboGenre->lineEdit()->clear();
        QTest::keyClicks(r->cmboGenre->lineEdit(), QStringLiteral("Kart Racing"));
        ASSERT_TRUE(r->hasUnsavedChanges());
        int turns = 0;
        QTimer user;
        // Once the rows are being written, the boxes are real ones.
        QObject::connect(&user, &QTimer::timeout, r, [&] {
            ++turns;
            // Test mode is turned off on the first turn, once writing has started, so the box
            // after the save is a real QMessageBox.
            if (turns == 1)
                Prompts::setTestMode(false);
            if (turns == 2)
                c.meanwhile();
        });
        user.start(0);
        // The box said after the save, looked at and answered.
        QStringList texts;
        QList<QWidget *> owners;
        QTimer boxes;
        boxes.setInterval(0);
        // This zero-interval timer polls for the modal box. Once one is visible, it records the
        // box's text and owner, saves a picture, clicks OK and stops.
        QObject::connect(&boxes, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            boxes.stop();
            texts << box->text();
            owners << box->parentWidget();
            LookTest::shoot(box, QStringLiteral("records-after-save-%1.png").arg(c.written ? "changed" : "stopped"));
            box->button(QMessageBox::Ok)->click();
        });
        boxes.start();
        CommonDialog::queueFileName(saved);
        Prompts::queueAnswer(Prompts::Yes);
        menus()->mnuSaveList_Click();
        // Test mode is turned back on at once so later prompts come from the queue again.
        Prompts::setTestMode(true);
        boxes.stop();
        user.stop();
        ASSERT_GE(turns, 2) << c.what;
        ASSERT_EQ(texts.size(), 1) << c.what;
        EXPECT_EQ(texts.front(), c.says) << c.what;
        // The box is owned by the records window.
        EXPECT_EQ(owners.front(), r) << c.what;
        EXPECT_FALSE(r->isBusy()) << c.what;
        EXPECT_TRUE(r->hasUnsavedChanges()) << c.what << ": the rows stay, unsaved";
        const QByteArray file = readList(QStringLiteral("saved.lst"));
        if (c.written)
            EXPECT_EQ(file.count("\r\n"), kGames) << c.what;
        else
            EXPECT_TRUE(file == old) << c.what;
        EXPECT_EQ(folder(), (QStringList{"games.lst", "saved.lst"})) << c.what << ": no temporary left";
        // The rows are cleared so the next case starts from an empty list.
        r->clearRows();
    }
}
