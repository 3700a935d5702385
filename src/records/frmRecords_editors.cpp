// The records window's detail editors (genre, region, date, notes box) and the notes button.
#include "frmRecords.h"

#include "Prompts.h"
#include "ReportError.h"
#include "TextHelpers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace {

const QString kModule = QStringLiteral("Records");

} // namespace

void frmRecords::resetEditors()
{
    resetChoices(QDate(1985, 1, 1));
    txtNotes->clear();
}

void frmRecords::resetChoices(const QDate &date)
{
    m_fillingEditors = true;
    cmboGenre->setEditText(QStringLiteral("Genre"));
    cmboLoc->setEditText(QStringLiteral("Location"));
    setDateQuietly(date);
    m_fillingEditors = false;
}

void frmRecords::setDateQuietly(const QDate &date)
{
    const bool was = m_fillingEditors;
    m_fillingEditors = true;
    cmboYear->setDate(date);
    m_fillingEditors = was;
}

void frmRecords::setListHeight(int height)
{
    ListView1->resize(ListView1->width(), height);
    // Covered, the notes box is out of the keyboard's and the screen reader's way too.
    txtNotes->setVisible(height != ListTallHeight);
}

// --- filling the editors from the selected row ---

void frmRecords::ListView1_Click()
{
    m_fillingEditors = true;
    SkipOnError([&] { txtNotes->clear(); });
    if (const QTreeWidgetItem *row = selectedRow()) {
        SkipOnError([&] { cmboGenre->setEditText(row->text(GameRecord::Genre)); });
        SkipOnError([&] { cmboLoc->setEditText(row->text(GameRecord::Loc)); });
        // A cell that is no date leaves the picker as it was.
        SkipOnError([&] {
            if (const auto date = RecordList::parseDate(row->text(GameRecord::Date)))
                setDateQuietly(*date);
        });
        SkipOnError([&] { txtNotes->setPlainText(row->text(GameRecord::Notes)); });
    }
    m_fillingEditors = false;
}

// --- the user's changes go into the highlighted row ---

void frmRecords::writeCell(int column, const QString &text)
{
    if (m_fillingEditors || !selectedRowHighlighted())
        return;
    QTreeWidgetItem *row = selectedRow();
    if (row->text(column) == text)
        return;
    row->setText(column, text);
    setModified(true);
}

void frmRecords::replaceBackslashes(QComboBox *box)
{
    // "\" separates the fields of a list file: a typed one becomes "/" at once, where the user
    // sees it.
    QLineEdit *edit = box->lineEdit();
    if (!edit->text().contains(QLatin1Char('\\')))
        return;
    const int cursor = edit->cursorPosition();
    edit->setText(Replace(edit->text(), QStringLiteral("\\"), QStringLiteral("/")));
    edit->setCursorPosition(cursor);
}

void frmRecords::cmboGenre_Change()
{
    if (!selectedRowHighlighted())
        return;
    replaceBackslashes(cmboGenre);
    writeCell(GameRecord::Genre, cmboGenre->currentText());
}

void frmRecords::cmboGenre_Click()
{
    writeCell(GameRecord::Genre, cmboGenre->currentText());
}

void frmRecords::cmboLoc_Change()
{
    if (!selectedRowHighlighted())
        return;
    replaceBackslashes(cmboLoc);
    writeCell(GameRecord::Loc, cmboLoc->currentText());
}

void frmRecords::cmboLoc_Click()
{
    writeCell(GameRecord::Loc, cmboLoc->currentText());
}

void frmRecords::cmboYear_Change()
{
    writeCell(GameRecord::Date, RecordList::dateText(cmboYear->date()));
}

// --- the notes button ---

void frmRecords::ButtonEx1_Click()
{
    Guarded(kModule, QStringLiteral("ButtonEx1_Click"), [&] {
        const QTreeWidgetItem *row = selectedRow();
        if (!row)
            raiseError(AppError::ObjectNotSet);
        // 1. Only a ticked row has notes to show or ask for.
        if (row->checkState(0) != Qt::Checked)
            return;
        // 2. The list shows or covers the notes box.
        setListHeight(ListView1->height() == ListTallHeight ? ListShortHeight : ListTallHeight);
        // 3.
        if (!txtNotes->toPlainText().isEmpty())
            return;
        // 4-7.
        if (const auto notes = askNotes())
            txtNotes->setPlainText(*notes);
    });
}

std::optional<QString> frmRecords::askNotes()
{
    const QTreeWidgetItem *row = selectedRow();
    if (!row)
        raiseError(AppError::ObjectNotSet);
    const QPersistentModelIndex asked(ListView1->currentIndex());
    const QString answer = Prompts::InputBox(QStringLiteral("Enter Game Notes here"), QStringLiteral("Game Notes"),
                                             row->text(GameRecord::Notes), nullptr, this);
    if (answer.isEmpty())
        return std::nullopt;
    // The row may have gone while the box was open.
    if (!asked.isValid() || ListView1->currentIndex() != QModelIndex(asked))
        raiseError(AppError::ObjectNotSet);
    const QString notes = Replace(answer, QStringLiteral("\\"), QStringLiteral("/"));
    selectedRow()->setText(GameRecord::Notes, notes);
    setModified(true);
    return notes;
}
