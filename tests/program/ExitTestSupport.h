#pragma once

// The records window holding rows that were never saved when the program is to end: the
// program's windows together (ProgramTest), a list in the record folder, and the user's edit of
// it; the program's end is counted instead of leaving the event loop.

#include "ProgramTest.h"

#include "FileListBox.h"
#include "Prompts.h"
#include "frmRecords.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>

inline const QByteArray kList = "Ridge Racer\\Racing\\NTSC\\1/1/2005\\\\1.20 GB\\iso\r\n"
                                "Lumines\\Puzzle\\EUR\\3/15/2006\\Beaten\\300.00 MB\\cso\r\n";
// kList with the genre "Kart Racing" typed into its first row.
inline const QByteArray kEdited = "Ridge Racer\\Kart Racing\\NTSC\\1/1/2005\\\\1.20 GB\\iso\r\n"
                                  "Lumines\\Puzzle\\EUR\\3/15/2006\\Beaten\\300.00 MB\\cso\r\n";
inline const QString kEndQuestion =
    QStringLiteral("The list has changes that are not saved.\r\n\r\nSave it before the program ends?");

// Whether the records window showed when a box was asked for, one entry per box.
inline QList<bool> g_recordsShownAtBox;

inline void noteRecordsWindow(const Prompts::Shown &)
{
    const frmRecords *r = frmRecords::existing();
    g_recordsShownAtBox.append(r && r->isVisible());
}

class ProgramExitTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ShellWindows::setProgramEnd([this] { ++ends; });
        Prompts::setObserver(noteRecordsWindow);
        home.write(QStringLiteral("Game Record/psp.lst"), kList);
    }
    void TearDown() override
    {
        Prompts::setObserver(nullptr);
        g_recordsShownAtBox.clear();
        ProgramTest::TearDown();
    }

    // The program started and the list `name` of the record folder chosen, not yet opened, in
    // the (hidden) records window, emptied.
    frmRecords *startWithAListChosen(const QString &name)
    {
        // A fresh main window (one the user closed stays loaded, shut down).
        Forms::unload(QStringLiteral("frmMain"));
        start();
        frmRecords *r = frmRecords::get();
        r->hide();
        r->clearRows();
        r->refreshFileList();
        const QList<QListWidgetItem *> found = r->File1->findItems(name, Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1);
        if (!found.isEmpty())
            r->selectFileQuietly(found.front());
        return r;
    }

    // The program started and the list opened in the (hidden) records window, with a new genre
    // typed into its first row as the user does when `edit`.
    frmRecords *startWithAnEditedRow(bool edit = true)
    {
        frmRecords *r = startWithAListChosen(QStringLiteral("psp.lst"));
        if (r->selectedFileName().isEmpty())
            return r;
        r->File1_Click();
        QTreeWidgetItem *row = r->ListView1->topLevelItem(0);
        r->ListView1->setCurrentItem(row);
        row->setSelected(true);
        r->ListView1_Click();
        if (edit) {
            r->cmboGenre->lineEdit()->clear();
            QTest::keyClicks(r->cmboGenre->lineEdit(), QStringLiteral("Kart Racing"));
        }
        EXPECT_EQ(r->hasUnsavedChanges(), edit);
        ends = 0;
        Prompts::clearShown();
        g_recordsShownAtBox.clear();
        return r;
    }
    QByteArray list() { return home.read(QStringLiteral("Game Record/psp.lst")); }
    QStringList recordFolder() { return QDir(frmRecords::recordFolder()).entryList(QDir::Files | QDir::Hidden); }
    static bool mainLoaded() { return Forms::isLoaded(QStringLiteral("frmMain")); }

    int ends = 0;
};
