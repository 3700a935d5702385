// The records window as the user sees it: fifty games, the notes shown, the search that finds
// nothing, and the menus, drawn without clipped text and saved as pictures ($QUORVANE_SHOTS,
// else tests/shots in the build folder) to look at.
#include "ButtonEx.h"
#include "AuditShots.h"
#include "LookTestSupport.h"
#include "RecordsTestSupport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QHelpEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolTip>

using LookTest::shoot;

namespace {

// RecordsLook adds a single helper to RecordsTest. The window, the list, open() and writeList()
// all come from the base fixture.
class RecordsLook : public RecordsTest
{
protected:
    // Fifty games of every kind in a list file, opened.
    void openFifty()
    {
        // Each table is indexed by i modulo its length, so the fifty rows cycle through every
        // genre, region and extension. For example, i = 5 gives Racing, JAP and cso.
        static const char *const genres[] = {"Racing", "Puzzle", "Action RPG", "Sports", "Shooter"};
        static const char *const regions[] = {"NTSC", "EUR", "JAP"};
        static const char *const exts[] = {"iso", "cso", "iso", "pbp"};
        QByteArray bytes;
        for (int i = 0; i < 50; ++i) {
            // Each row has seven backslash-separated fields and ends in CRLF: title, genre,
            // region, date, notes, size and extension. Notes are filled only when i % 4 == 0. For
            // example, i = 13 gives "Game Title Number 14\Sports\EUR\2/14/2004\\191.25 MB\cso".
            bytes += "Game Title Number " + QByteArray::number(i + 1) + "\\" + genres[i % 5] + "\\" + regions[i % 3]
                + "\\" + QByteArray::number(i % 12 + 1) + "/" + QByteArray::number(i % 28 + 1) + "/200"
                + QByteArray::number(i % 9) + "\\" + (i % 4 == 0 ? "Finished on hard" : "") + "\\"
                + QByteArray::number(100 + i * 7) + ".25 MB\\" + exts[i % 4] + "\r\n";
        }
        writeList(QStringLiteral("My PSP Games.lst"), bytes);
        // A second list file means the record-file list has more than one entry. The third test
        // also relies on this file still holding exactly "x\r\n".
        writeList(QStringLiteral("Wish list.lst"), "x\r\n");
        // Only the first list is opened; the wish list stays on disk, untouched.
        open(QStringLiteral("My PSP Games.lst"));
    }
};

} // namespace

TEST_F(RecordsLook, FiftyGamesTheNotesAndASearchThatFindsNothing)
{
    // The window is shown before the list is filled, so the widths measured below belong to a
    // visible window.
    frmRecords *r = records();
    r->show();
    openFifty();
    ASSERT_EQ(list()->topLevelItemCount(), 50);

    // Captions and the counts line fit their controls; the headers show their whole text.
    for (ButtonEx *b : r->findChildren<ButtonEx *>()) {
        // An "&" marks a mnemonic and is not drawn, so it is removed before the caption is
        // measured. The extra 2 pixels leave a margin inside the button.
        QString text = b->Caption();
        text.remove(QLatin1Char('&'));
        EXPECT_LE(b->fontMetrics().horizontalAdvance(text) + 2, b->width()) << qPrintable(b->objectName());
    }
    // The counts line is drawn after its indent, so the text width plus the indent must fit within
    // the label's width.
    EXPECT_LE(r->lblCount->fontMetrics().horizontalAdvance(r->lblCount->text()) + r->lblCount->indent(),
              r->lblCount->width());
    QHeaderView *header = list()->header();
    // Only the columns before Notes are checked. A section may be up to 6 pixels narrower than its
    // size hint.
    for (int c = 0; c < GameRecord::Notes; ++c)
        EXPECT_LE(header->sectionSizeHint(c) - 6, header->sectionSize(c)) << c;
    shoot(r, QStringLiteral("records-50-games.png"));
    auditWindow(r, QStringLiteral("records-audit-50-games"));

    // Row 4 is i = 4, and 4 % 4 == 0, so this game has notes to show. ButtonEx1_Click then
    // shortens the list to make room for the notes box.
    clickRow(4);
    r->ButtonEx1_Click();
    ASSERT_EQ(r->ListView1->height(), frmRecords::ListShortHeight);
    EXPECT_TRUE(r->txtNotes->isVisible());
    shoot(r, QStringLiteral("records-notes.png"));
    auditWindow(r, QStringLiteral("records-audit-notes"));

    // The search that finds nothing, in a real message box.
    Prompts::setTestMode(false);
    QString boxText;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        boxText = box->text();
        shoot(box, QStringLiteral("records-search-miss.png"));
        // If the box has no Ok button, accept() closes it instead.
        box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->accept();
    });
    poll.start();
    r->Text1->setText(QStringLiteral("zelda"));
    // 13 is the Return key code; passing it to the key-press handler runs the search for the typed
    // text.
    r->Text1_KeyPress(13);
    // Test mode is restored as soon as the modal search returns, before anything is checked.
    Prompts::setTestMode(true);
    EXPECT_EQ(boxText, QStringLiteral("No record found for: zelda."));
}

TEST_F(RecordsLook, TheCountsLineShowsItsTotalForEveryCountUpToTheLargestList)
{
    // 2,000 games: 1,000 ISO, 500 CSO, 500 others.
    static const char *const exts[] = {"iso", "cso", "iso", "pbp"};
    // The extensions cycle iso, cso, iso, pbp. Over 2,000 rows that gives 1,000 ISO, 500 CSO and
    // 500 pbp, which are counted as Unknown. No row has notes, so the line starts with "Notes: 0".
    QByteArray bytes;
    for (int i = 0; i < 2000; ++i)
        bytes += "Game " + QByteArray::number(i) + "\\Racing\\NTSC\\1/1/2005\\\\1.20 GB\\" + exts[i % 4] + "\r\n";
    writeList(QStringLiteral("2000.lst"), bytes);
    frmRecords *r = records();
    r->show();
    open(QStringLiteral("2000.lst"));
    ASSERT_EQ(r->lblCount->text(), QStringLiteral("Notes: 0 Files - ISO: 1000 - CSO: 500 - Unknown: 500 = 2000"));

    // The line keeps its place and its words; the largest list is the most games a list file
    // may hold (the widest numbers it can give).
    EXPECT_EQ(r->lblCount->geometry(), QRect(139, 4, 329, 14));
    // This is the most games a list file of the largest allowed size can hold at GameBytes each.
    // It gives the widest numbers the counts line can ever show.
    const qint64 most = RecordList::MaxFileSize / RecordList::GameBytes;
    const struct
    {
        const char *what;
        // The counts are given in the order of the line: notes, ISO, CSO, Unknown. The total is
        // ISO + CSO + Unknown without the notes; for the 2,000-game case that is 1000 + 500 + 500
        // = 2000.
        RecordList::Counts counts;
        bool whole; // shown whole, in a font that fits
        const char *shot;
    } cases[] = {
        {"no games", {}, true, nullptr},
        {"2,000 games", {0, 1000, 500, 500}, true, "records-count-2000"},
        {"900,000 games", {300000, 300000, 300000, 300000}, true, nullptr},
        {"the largest list", {int(most), int(most / 3), int(most / 3), int(most - 2 * (most / 3))}, false,
         "records-count-largest"},
    };
    // room is the width the shown text must fit in: the label's contents width minus its indent.
    const int room = r->lblCount->contentsRect().width() - r->lblCount->indent();
    for (const auto &c : cases) {
        // The full text is set each time; shownText() and shownFont() report what the label
        // actually draws, which may be shortened or in a smaller font.
        r->lblCount->setText(c.counts.text());
        const QString whole = c.counts.text();
        const QString shown = r->lblCount->shownText();
        EXPECT_LE(QFontMetrics(r->lblCount->shownFont()).horizontalAdvance(shown), room)
            << c.what << ": " << qPrintable(shown);
        // However the line is shortened, it must keep its leading notes count and its trailing
        // total.
        EXPECT_TRUE(shown.endsWith(QStringLiteral(" = %1").arg(c.counts.total())))
            << c.what << ": " << qPrintable(shown);
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Notes: %1 ").arg(c.counts.notes)))
            << c.what << ": " << qPrintable(shown);
        // Only the largest-list case is expected to be shortened; the other three must fit whole.
        EXPECT_EQ(shown == whole, c.whole) << c.what << ": " << qPrintable(shown);
        EXPECT_GE(r->lblCount->shownFont().pointSizeF(), 7.0) << c.what;
        // A screen reader hears the whole line.
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(r->lblCount);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->text(QAccessible::Name), whole) << c.what;
        // Shortened, the whole line is the tooltip.
        QHelpEvent tip(QEvent::ToolTip, QPoint(10, 7), r->lblCount->mapToGlobal(QPoint(10, 7)));
        QCoreApplication::sendEvent(r->lblCount, &tip);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), c.whole ? QString() : whole) << c.what;
        // The tooltip is hidden so the next case starts without one showing.
        QToolTip::hideText();
        if (c.shot)
            auditWindow(r, QLatin1String(c.shot));
    }
}

TEST_F(RecordsLook, TheQuestionsBeforeUnsavedRowsOrASavedListAreLost)
{
    frmRecords *r = records();
    r->show();
    openFifty();
    // Real boxes: each is saved as a picture and answered No.
    Prompts::setTestMode(false);
    QStringList texts;
    QTimer poll;
    poll.setInterval(0);
    // The picture file for each box is chosen by how many boxes have been seen so far.
    const char *const files[] = {"records-ask-unsaved.png", "records-ask-save.png", "records-ask-empty.png"};
    const QString wishList = QDir(frmRecords::recordFolder()).filePath(QStringLiteral("Wish list.lst"));
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The save dialog (real too) is given the list's name.
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget()); dialog && dialog->isVisible()) {
            dialog->selectFile(wishList);
            static_cast<QDialog *>(dialog)->accept();
            return;
        }
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Any box after the third is left alone.
        if (!box || !box->isVisible() || texts.size() >= 3)
            return;
        EXPECT_TRUE(box->geometry().intersects(r->frameGeometry())) << "shown over the records window";
        shoot(box, QLatin1String(files[texts.size()]));
        texts << box->text();
        // texts.size() is read after the append. The first box (unsaved rows) gets No, the second
        // (Save this File?) gets Yes, and the third (emptying a saved list) gets No. That last No
        // is why the wish list keeps its "x\r\n".
        QAbstractButton *answer = box->button(texts.size() == 2 ? QMessageBox::Yes : QMessageBox::No);
        ASSERT_TRUE(answer);
        answer->click();
    });
    poll.start();
    // Add Game runs in test mode with a queued title, so no real box appears. It leaves one
    // unsaved row behind.
    Prompts::queueInput(QStringLiteral("New Game"));
    Prompts::setTestMode(true);
    menus()->mnuAddGame_Click();
    Prompts::setTestMode(false);
    // Clearing now asks about the unsaved row; the answer is No, so the row stays.
    menus()->mnuClearList_Click();
    // The window emptied by a save, saved again over the list.
    r->clearRows();
    menus()->mnuSaveList_Click();
    Prompts::setTestMode(true);
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("The list has changes that are not saved.")));
    EXPECT_TRUE(texts[2].contains(QStringLiteral("Wish list.lst")));
    EXPECT_EQ(readList(QStringLiteral("Wish list.lst")), QByteArray("x\r\n"));
}

TEST_F(RecordsLook, TheMenus)
{
    frmRecords *r = records();
    r->show();
    // The empty window is audited before any menu is popped up over it.
    auditWindow(r, QStringLiteral("records-audit-empty"));
    frmRecordsMnu *m = menus();
    const struct
    {
        QMenu *menu;
        const char *file;
    } menus[] = {{m->mnuMenu, "records-menu-file.png"},
                 {m->mnuHelp, "records-menu-help.png"},
                 {m->mnuFileList, "records-menu-filelist.png"},
                 {m->mnuLstMenu, "records-menu-list.png"}};
    for (const auto &entry : menus) {
        // Each menu pops up inside the window. processEvents() lets it be drawn before the picture
        // is taken, and hiding it keeps it from covering the next menu.
        entry.menu->popup(r->mapToGlobal(QPoint(20, 20)));
        QApplication::processEvents();
        shoot(entry.menu, QLatin1String(entry.file));
        entry.menu->hide();
    }
}
