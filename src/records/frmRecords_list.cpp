// The records window's games list: rows, reading a list file into it, the counts line, the icons,
// sorting, the word search and the record-file list's clicks and tooltip.
#include "frmRecords.h"

#include "FileListBox.h"
#include "Prompts.h"
#include "ReportError.h"
#include "TextHelpers.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolTip>
#include <QTreeWidget>

namespace {

const QString kModule = QStringLiteral("Records");

// While a list is read, the window gets the event loop back this often (milliseconds), so the
// counts line grows and the window stays responsive.
constexpr int kReadSliceMs = 15;

// A row of the games list. Columns sort by their text, without regard to letter case, as the
// list always compared them (so sizes and dates sort as text).
class RecordRow : public QTreeWidgetItem
{
public:
    RecordRow() : QTreeWidgetItem(UserType) {}

    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return QString::compare(text(column), other.text(column), Qt::CaseInsensitive) < 0;
    }
};

QTreeWidgetItem *makeRow(const GameRecord &record)
{
    auto *row = new RecordRow;
    row->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    for (int c = 0; c < GameRecord::ColumnCount; ++c)
        row->setText(c, record[c]);
    row->setCheckState(0, Qt::Unchecked);
    return row;
}

} // namespace

// --- rows ---

QTreeWidgetItem *frmRecords::selectedRow() const
{
    return ListView1->currentItem();
}

bool frmRecords::selectedRowHighlighted() const
{
    const QTreeWidgetItem *row = selectedRow();
    return row && row->isSelected();
}

void frmRecords::appendRows(const QList<GameRecord> &rows, const QStringList &icons)
{
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QTreeWidgetItem *row = makeRow(rows[i]);
        const QString icon = icons.value(i);
        if (!icon.isEmpty())
            row->setIcon(0, rowIcon(icon));
        items.append(row);
    }
    ListView1->addTopLevelItems(items);
    // A sorted list keeps its order.
    if (m_sorted)
        applySort();
}

GameRecord frmRecords::record(const QTreeWidgetItem *row)
{
    GameRecord r;
    if (row) {
        for (int c = 0; c < GameRecord::ColumnCount; ++c)
            r[c] = row->text(c);
    }
    return r;
}

QList<GameRecord> frmRecords::records() const
{
    QList<GameRecord> out;
    const int n = ListView1->topLevelItemCount();
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out.append(record(ListView1->topLevelItem(i)));
    return out;
}

int frmRecords::rowCount() const
{
    return ListView1->topLevelItemCount();
}

QIcon frmRecords::rowIcon(const QString &key) const
{
    return m_icons.value(key);
}

void frmRecords::clearRows()
{
    ListView1->clear();
    m_modified = false;
    m_listUtf8 = false;
}

bool frmRecords::mayDropRows()
{
    if (!hasUnsavedChanges())
        return true;
    return Prompts::MsgBox(QStringLiteral("The list has changes that are not saved.\r\n\r\nClear it anyway?"),
                           Prompts::YesNo + Prompts::Exclamation + Prompts::DefaultButton2, QStringLiteral("Quorvane"),
                           this)
        == Prompts::Yes;
}

QString frmRecords::busyMessage() const
{
    if (m_removingDups)
        return QStringLiteral("Repeated titles are still being removed from the list. Please wait until it is done.");
    return QStringLiteral("The list is still being read. Please wait until it is complete.");
}

void frmRecords::removeDuplicates()
{
    if (isBusy())
        return;
    QPointer<frmRecords> self(this);
    const int before = rowCount();
    m_removingDups = true;
    busyChanged();
    RemoveDuplicates(ListView1);
    if (!self)
        return;
    m_removingDups = false;
    busyChanged();
    if (rowCount() != before)
        m_modified = true;
}

// --- the record-file list ---

void frmRecords::refreshFileList()
{
    const QString folder = QDir::cleanPath(recordFolder());
    if (File1->path() != folder) {
        // The folder was missing when the window loaded, or was replaced.
        QDir().mkpath(folder);
        File1->setPath(folder);
        return;
    }
    File1->refresh();
}

QString frmRecords::selectedFileName() const
{
    const QListWidgetItem *item = File1->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void frmRecords::File1_Click()
{
    const QString name = selectedFileName();
    if (name.isEmpty() || isBusy())
        return;
    QPointer<frmRecords> self(this);
    // Rows that were never saved go only when the user lets them; kept, the open list stays chosen.
    if (!mayDropRows()) {
        if (self)
            chooseFileQuietly(QFileInfo(lblList->text()).fileName());
        return;
    }
    if (!self)
        return;
    Guarded(kModule, QStringLiteral("File1_Click"), [&] {
        // 1. The editors, the notes box left as it is.
        resetChoices(QDate(1985, 1, 1));
        // 2, 3. No second file while this one opens: the list keeps its choice, and stays enabled
        // so that the second click of a double click is not lost. A short pause.
        m_opening = true;
        busyChanged();
        Delay(1);
        if (!self)
            return;
        // 4, 5. The file clicked, even when a double click has taken the choice away meanwhile.
        lblList->setText(QDir(recordFolder()).filePath(name));
        readList(name);
    });
    if (!self)
        return;
    m_opening = false;
    busyChanged();
}

void frmRecords::File1_DblClick()
{
    m_heldFile.clear();
    if (QListWidgetItem *item = File1->currentItem()) {
        const bool was = std::exchange(m_quietSelection, true);
        item->setSelected(false);
        m_quietSelection = was;
    }
}

void frmRecords::updateFileTooltip(const QPoint &viewportPos)
{
    QString tip;
    const QRect client = File1->viewport()->rect();
    if (File1->count() > 0 && client.contains(viewportPos)) {
        QListWidgetItem *item = File1->itemAt(viewportPos);
        // Below the last entry the nearest entry is the last one.
        if (!item && viewportPos.y() > File1->visualItemRect(File1->item(File1->count() - 1)).bottom())
            item = File1->item(File1->count() - 1);
        if (item)
            tip = QStringLiteral(". o O ") + item->text() + QStringLiteral(" O o .");
    }
    File1->setToolTip(tip);
    if (tip.isEmpty())
        QToolTip::hideText();
}

// --- reading a list ---

void frmRecords::StationPath()
{
    readList(selectedFileName());
}

void frmRecords::readList(const QString &name)
{
    QPointer<frmRecords> self(this);
    Guarded(kModule, QStringLiteral("StationPath"), [&] {
        clearRows();
        Stations(QDir(recordFolder()).filePath(name));
        // What was read is what the file holds.
        if (self)
            m_modified = false;
    });
}

void frmRecords::Stations(const QString &path)
{
    // One reader at a time: rows are never added under another reader.
    if (m_reading)
        return;
    QPointer<frmRecords> self(this);
    m_reading = true;
    busyChanged();
    QList<GameRecord> list;
    bool utf8 = false;
    AppError error;
    const bool read = RecordList::readFile(path, &list, &utf8, &error);
    if (read) {
        if (utf8)
            m_listUtf8 = true;
        // Rows arrive in slices; after each the counts line is brought up to date and the event
        // loop runs. Each slice's rows are complete before the loop runs: nothing is held across.
        QElapsedTimer slice;
        slice.start();
        QList<QTreeWidgetItem *> batch;
        for (qsizetype i = 0; i < list.size(); ++i) {
            batch.append(makeRow(list[i]));
            if (i + 1 < list.size() && !slice.hasExpired(kReadSliceMs))
                continue;
            ListView1->addTopLevelItems(batch);
            batch.clear();
            if (m_sorted)
                applySort();
            Check_Note();
            QCoreApplication::processEvents();
            if (!self)
                return;
            slice.restart();
        }
    }
    m_reading = false;
    busyChanged();
    Check_COMPFILE_Icons();
    if (!read) {
        // The list cannot be opened: say so (nothing was added for it).
        error.description += QStringLiteral(": ") + path;
        ReportError(kModule, QStringLiteral("Stations"), error);
    }
    if (self)
        emit listLoaded(path);
}

void frmRecords::Check_COMPFILE_Icons()
{
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = ListView1->topLevelItem(i);
        row->setIcon(0, rowIcon(RecordList::iconKey(row->text(GameRecord::Ext))));
    }
    if (QTreeWidgetItem *row = selectedRow())
        row->setSelected(false);
    File1->setEnabled(true);
}

void frmRecords::Check_Note()
{
    Guarded(kModule, QStringLiteral("Check_Note"), [&] {
        RecordList::Counts counts;
        const int n = ListView1->topLevelItemCount();
        for (int i = 0; i < n; ++i) {
            QTreeWidgetItem *row = ListView1->topLevelItem(i);
            const QString notes = row->text(GameRecord::Notes);
            // A row with notes is ticked; a tick is never taken away here.
            if (!notes.isEmpty() && row->checkState(0) != Qt::Checked)
                row->setCheckState(0, Qt::Checked);
            counts.add(notes, row->text(GameRecord::Ext));
        }
        setCounters(counts);
    });
}

void frmRecords::setCounters(const RecordList::Counts &counts)
{
    Label1->setText(QString::number(counts.notes));
    Label2->setText(QString::number(counts.cso));
    Label3->setText(QString::number(counts.iso));
    Label4->setText(QString::number(counts.unknown));
    lblCount->setText(counts.text());
}

// --- sorting ---

void frmRecords::ListView1_ColumnClick(int column)
{
    Guarded(kModule, QStringLiteral("ListView1_ColumnClick"), [&] {
        const int clicked = column - 1;
        // Remove Dups goes through the rows in their order: sorting waits for it.
        if (clicked < 0 || clicked >= GameRecord::ColumnCount || m_removingDups)
            return;
        m_sorted = true;
        if (m_sortColumn == clicked) {
            m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        } else {
            m_sortOrder = Qt::AscendingOrder;
            m_sortColumn = clicked;
        }
        applySort();
    });
}

void frmRecords::applySort()
{
    ListView1->sortItems(m_sortColumn, m_sortOrder);
    ListView1->header()->setSortIndicatorShown(true);
    ListView1->header()->setSortIndicator(m_sortColumn, m_sortOrder);
}

// --- word search ---

void frmRecords::Text1_Click()
{
    if (Text1->text() == QLatin1String("WORD SEARCH"))
        Text1->clear();
}

void frmRecords::Text1_KeyPress(int keyAscii)
{
    if (keyAscii != 13)
        return;
    Guarded(kModule, QStringLiteral("Text1_KeyPress"), [&] { wordSearch(); });
}

void frmRecords::wordSearch()
{
    const QString text = Text1->text();
    QTreeWidgetItem *found = nullptr;
    for (int i = 0; i < ListView1->topLevelItemCount() && !found; ++i) {
        QTreeWidgetItem *row = ListView1->topLevelItem(i);
        if (row->text(GameRecord::Title).startsWith(text, Qt::CaseInsensitive))
            found = row;
    }
    if (!found) {
        Prompts::MsgBox(QStringLiteral("No record found for: ") + text + QStringLiteral("."), Prompts::OKOnly,
                        Prompts::appTitle(), this);
        return;
    }
    ListView1->setFocus();
    // Highlighted only: the editors are not filled.
    const bool was = std::exchange(m_quietSelection, true);
    ListView1->setCurrentItem(found);
    found->setSelected(true);
    m_quietSelection = was;
    ListView1->scrollToItem(found);
}
