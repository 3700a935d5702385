// The records window as the user sees it: fifty games, the notes shown, the search that finds
// nothing, and the menus, drawn without clipped text and saved as pictures ($QUORVANE_SHOTS,
// else tests/shots in the build folder) to look at.
#include "ButtonEx.h"
#include "AuditShots.h"
#include "LookTestSupport.h"
#include "RecordsTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

using LookTest::shoot;

namespace {

class RecordsLook : public RecordsTest
{
protected:
    // Fifty games of every kind in a list file, opened.
    void openFifty()
    {
        static const char *const genres[] = {"Racing", "Puzzle", "Action RPG", "Sports", "Shooter"};
        static const char *const regions[] = {"NTSC", "EUR", "JAP"};
        static const char *const exts[] = {"iso", "cso", "iso", "pbp"};
        QByteArray bytes;
        for (int i = 0; i < 50; ++i) {
            bytes += "Game Title Number " + QByteArray::number(i + 1) + "\\" + genres[i % 5] + "\\" + regions[i % 3]
                + "\\" + QByteArray::number(i % 12 + 1) + "/" + QByteArray::number(i % 28 + 1) + "/200"
                + QByteArray::number(i % 9) + "\\" + (i % 4 == 0 ? "Finished on hard" : "") + "\\"
                + QByteArray::number(100 + i * 7) + ".25 MB\\" + exts[i % 4] + "\r\n";
        }
        writeList(QStringLiteral("My PSP Games.lst"), bytes);
        writeList(QStringLiteral("Wish list.lst"), "x\r\n");
        open(QStringLiteral("My PSP Games.lst"));
    }
};

} // namespace

TEST_F(RecordsLook, FiftyGamesTheNotesAndASearchThatFindsNothing)
{
    frmRecords *r = records();
    r->show();
    openFifty();
    ASSERT_EQ(list()->topLevelItemCount(), 50);

    // Captions and the counts line fit their controls; the headers show their whole text.
    for (ButtonEx *b : r->findChildren<ButtonEx *>()) {
        QString text = b->Caption();
        text.remove(QLatin1Char('&'));
        EXPECT_LE(b->fontMetrics().horizontalAdvance(text) + 2, b->width()) << qPrintable(b->objectName());
    }
    EXPECT_LE(r->lblCount->fontMetrics().horizontalAdvance(r->lblCount->text()) + r->lblCount->indent(),
              r->lblCount->width());
    QHeaderView *header = list()->header();
    for (int c = 0; c < GameRecord::Notes; ++c)
        EXPECT_LE(header->sectionSizeHint(c) - 6, header->sectionSize(c)) << c;
    shoot(r, QStringLiteral("records-50-games.png"));
    auditWindow(r, QStringLiteral("records-audit-50-games"));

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
        box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->accept();
    });
    poll.start();
    r->Text1->setText(QStringLiteral("zelda"));
    r->Text1_KeyPress(13);
    Prompts::setTestMode(true);
    EXPECT_EQ(boxText, QStringLiteral("No record found for: zelda."));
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
        if (!box || !box->isVisible() || texts.size() >= 3)
            return;
        EXPECT_TRUE(box->geometry().intersects(r->frameGeometry())) << "shown over the records window";
        shoot(box, QLatin1String(files[texts.size()]));
        texts << box->text();
        QAbstractButton *answer = box->button(texts.size() == 2 ? QMessageBox::Yes : QMessageBox::No);
        ASSERT_TRUE(answer);
        answer->click();
    });
    poll.start();
    Prompts::queueInput(QStringLiteral("New Game"));
    Prompts::setTestMode(true);
    menus()->mnuAddGame_Click();
    Prompts::setTestMode(false);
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
        entry.menu->popup(r->mapToGlobal(QPoint(20, 20)));
        QApplication::processEvents();
        shoot(entry.menu, QLatin1String(entry.file));
        entry.menu->hide();
    }
}
