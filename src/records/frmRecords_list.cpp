// The records window's games list: rows, reading a list file into it, the counts line, the icons,
// sorting, the word search and the record-file list's clicks and tooltip.
#include "frmRecords.h"

#include "FileListBox.h"
#include "FileReplace.h"
#include "Prompts.h"
#include "RecordRow.h"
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
#include <QScopeGuard>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

const QString kModule = QStringLiteral("Records");

// While a list is read, the window gets the event loop back this often (milliseconds), or after
// this many lines, whichever comes first, so the counts line grows and the window stays responsive.
constexpr int kReadSliceMs = 15;
constexpr int kReadSliceLines = 4096;

// While a list is saved, the window gets the event loop back this often (milliseconds), or after
// this many rows; the bytes go into the file in parts of about this many.
constexpr int kWriteSliceMs = 15;
constexpr int kWriteSliceRows = 4096;
constexpr qsizetype kWriteBytes = 1 << 20;

// The rows read before the list shows them: at least a quarter of the rows it has. Each time rows
// come, the list lays all its rows out again, so a long list takes them in few large parts.
constexpr int kShowDivisor = 4;

// From this many rows on, emptying the list gives the memory they held back to the system.
constexpr int kGiveBackRows = 10000;

void giveBackMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

const RecordRow *asRecordRow(const QTreeWidgetItem *row)
{
    return row && row->type() == RecordRow::RowType ? static_cast<const RecordRow *>(row) : nullptr;
}

// The rows' three icons, looked up once for many rows; a row's is its ending's.
struct RowIcons
{
    QIcon cso, iso, unknown;
    template <class Look>
    explicit RowIcons(Look look)
        : cso(look(QStringLiteral("cso"))), iso(look(QStringLiteral("iso"))), unknown(look(QStringLiteral("Unknown")))
    {
    }
    const QIcon &of(QStringView ext) const { return ext == u"cso" ? cso : ext == u"iso" ? iso : unknown; }
};

// A cell of a row: a view into the list's own rows, the text of any other.
class Cell
{
public:
    Cell(const QTreeWidgetItem *row, int column)
    {
        if (const RecordRow *r = asRecordRow(row)) {
            m_view = r->cell(column);
        } else {
            m_text = row->text(column);
            m_view = m_text;
        }
    }
    Cell(const Cell &) = delete;
    Cell &operator=(const Cell &) = delete;
    QStringView view() const { return m_view; }

private:
    QString m_text;
    QStringView m_view;
};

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
        auto *row = new RecordRow(rows[i]);
        const QString icon = icons.value(i);
        if (!icon.isEmpty())
            row->setIconQuietly(rowIcon(icon));
        items.append(row);
    }
    ListView1->addTopLevelItems(items);
    // A sorted list keeps its order.
    if (m_sorted)
        applySort();
}

GameRecord frmRecords::record(const QTreeWidgetItem *row)
{
    if (const RecordRow *r = asRecordRow(row))
        return r->record();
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
    const int rows = rowCount();
    ListView1->clear();
    m_modified = false;
    m_listUtf8 = false;
    // The rows of a long list were many small blocks of memory, scattered: the pages they held
    // go back to the system rather than stay with the program (once the window has answered).
    if (rows >= kGiveBackRows)
        QTimer::singleShot(0, this, [] { giveBackMemory(); });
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
    if (m_saving)
        return QStringLiteral("The list is still being saved. Please wait until it is done.");
    return QStringLiteral("The list is still being read. Please wait until it is complete.");
}

void frmRecords::stopForProgramEnd()
{
    // A save the user asked for is let finish: the program ends once the file is whole (the
    // largest list takes about a second), as Exit would wait for it. A list being read or
    // cleared of repeats stops at once.
    if (m_saving)
        m_endAfterSave = true;
    else if (isBusy())
        m_stopRequested = true;
}

std::optional<QString> frmRecords::beyondLimitWith(const QList<GameRecord> &more, bool inPlaceOfRows) const
{
    RecordList::ListSize size;
    std::array<QString, GameRecord::ColumnCount> texts;
    for (int i = 0; !inPlaceOfRows && i < rowCount(); ++i)
        size.add(cellsOf(ListView1->topLevelItem(i), &texts));
    for (const GameRecord &g : more)
        size.add(RecordList::cellsOf(g));
    return RecordList::beyondLimit(size, RecordList::Tense::WouldBe);
}

void frmRecords::removeDuplicates()
{
    if (isBusy())
        return;
    QPointer<frmRecords> self(this);
    const int before = rowCount();
    m_removingDups = true;
    m_stopRequested = false;
    busyChanged();
    RemoveDuplicates(ListView1, [this] { return m_stopRequested; });
    if (!self)
        return;
    m_removingDups = false;
    busyChanged();
    if (rowCount() != before) {
        setModified(true);
        // The counts line counts the rows left (the ticks stay as the user left them).
        RecordList::Counts counts;
        countRows(0, rowCount(), &counts, false);
        setCounters(counts);
    }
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
        m_stopRequested = false;
        busyChanged();
        Delay(1);
        if (!self || m_stopRequested)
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
    Guarded(kModule, QStringLiteral("StationPath"), [&] {
        // A new list starts unchanged. The editors stay usable while it is read, and a change made
        // in that time is the user's: the list stays unsaved, so that choosing another list or
        // ending the program asks first.
        clearRows();
        Stations(QDir(recordFolder()).filePath(name));
    });
}

void frmRecords::Stations(const QString &path)
{
    // One reader at a time: rows are never added under another reader.
    if (m_reading)
        return;
    QPointer<frmRecords> self(this);
    m_reading = true;
    // (A click on the record-file list that opens the list has begun the work already.)
    if (!m_opening)
        m_stopRequested = false;
    busyChanged();
    RecordList::Reader reader;
    AppError error;
    // The file is read in parts, the window answering between them.
    bool read = reader.begin(path, &error);
    bool stopped = false;
    for (bool whole = false; read && !whole && !stopped;) {
        read = reader.readPart(&whole, &error);
        if (!whole) {
            QCoreApplication::processEvents();
            if (!self)
                return;
            stopped = m_stopRequested;
        }
    }
    if (read && !stopped) {
        if (reader.utf8())
            m_listUtf8 = true;
        // Lines are read in slices; after each the event loop runs. Rows read come into the list
        // in parts (kShowDivisor), each with its tick and icon, and the counts line follows them.
        // A sorted list is sorted again whenever it has doubled, and once read. Nothing is held
        // across a slice but the reader and the rows not yet shown, which go with the window.
        RecordList::Counts shown;
        countRows(0, rowCount(), &shown);
        RecordList::Counts waiting;
        QList<QTreeWidgetItem *> rows;
        const RowIcons icons([this](const QString &key) { return rowIcon(key); });
        int sortedRows = 0;
        QElapsedTimer slice;
        slice.start();
        int lines = 0;
        RecordList::LineCells cells;
        bool more = true;
        while (more) {
            more = reader.next(&cells);
            if (more) {
                auto *row = new RecordRow(cells);
                const QStringView notes = cells[GameRecord::Notes];
                const QStringView ext = cells[GameRecord::Ext];
                row->setTickedQuietly(!notes.isEmpty());
                row->setIconQuietly(icons.of(ext));
                waiting.add(notes, ext);
                rows.append(row);
                if (++lines < kReadSliceLines && !slice.hasExpired(kReadSliceMs))
                    continue;
            }
            if (!rows.isEmpty() && (!more || rows.size() >= rowCount() / kShowDivisor)) {
                ListView1->addTopLevelItems(rows);
                rows.clear();
                shown += waiting;
                waiting = {};
                if (m_sorted && rowCount() >= 2 * sortedRows) {
                    applySort();
                    sortedRows = rowCount();
                }
                setCounters(shown);
            }
            QCoreApplication::processEvents();
            if (!self) {
                qDeleteAll(rows);
                return;
            }
            // The program ends: it does not wait for the rest of the list.
            if (m_stopRequested) {
                qDeleteAll(rows);
                stopped = true;
                break;
            }
            slice.restart();
            lines = 0;
        }
        if (!stopped) {
            if (m_sorted && sortedRows != rowCount())
                applySort();
            // What the user changed meanwhile (a note given) counts too.
            Check_Note();
        }
    }
    m_reading = false;
    busyChanged();
    if (stopped) {
        emit listLoaded(path);
        return;
    }
    Check_COMPFILE_Icons();
    if (!read) {
        // The list cannot be opened: say so (nothing was added for it).
        error.description += QStringLiteral(": ") + path;
        ReportError(kModule, QStringLiteral("Stations"), error);
    }
    if (self)
        emit listLoaded(path);
}

// --- writing a list ---

frmRecords::SaveResult frmRecords::saveRows(const QString &path, AppError *error)
{
    if (!RecordList::checkTarget(path, error))
        return SaveResult::Failed;
    QPointer<frmRecords> self(this);
    m_saving = true;
    m_endAfterSave = false;
    busyChanged();
    const auto done = qScopeGuard([&] {
        if (self) {
            m_saving = false;
            busyChanged();
        }
    });
    const auto failed = [&](const QString &why) {
        if (error)
            *error = RecordList::writeError(path, why);
        return SaveResult::Failed;
    };
    // A file the program would not open again is not written: the limit is named instead.
    const auto tooLarge = [&](qint64 bytes) {
        if (error) {
            *error = AppError::fromNumber(AppError::OutOfMemory);
            error->description = QStringLiteral("The list was not saved, as it is larger than the program opens: ")
                + RecordList::beyondLimit(rowCount(), bytes).value_or(QString())
                + QStringLiteral(". Remove games from it to save it; the file was left as it was: ") + path;
        }
        return SaveResult::Failed;
    };
    // The rows are encoded a slice at a time and go into the file as they come; the event loop
    // runs between slices. The file takes its name only when it is whole. A list found to need
    // UTF-8 on the way is written again from its first row.
    const int rows = rowCount();
    std::array<QString, GameRecord::ColumnCount> texts;
    for (const bool utf8 : {m_listUtf8, true}) {
        FileReplace::SaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return failed(file.errorString());
        RecordList::Writer writer(utf8);
        qint64 written = 0;
        const auto write = [&] {
            const QByteArray bytes = writer.take();
            written += bytes.size();
            return file.write(bytes) >= 0;
        };
        bool whole = true;
        QElapsedTimer slice;
        slice.start();
        for (int i = 0; i < rows && whole; ++i) {
            whole = writer.add(cellsOf(ListView1->topLevelItem(i), &texts));
            const bool pause = (i + 1) % kWriteSliceRows == 0 || slice.hasExpired(kWriteSliceMs);
            if (!pause && writer.pending() < kWriteBytes)
                continue;
            if (!write())
                return failed(file.errorString());
            if (written > RecordList::MaxFileSize)
                return tooLarge(written);
            if (!pause)
                continue;
            QCoreApplication::processEvents();
            // The window went, or its rows are not those being written: the file stays as it was.
            if (!self || rowCount() != rows)
                return SaveResult::Stopped;
            slice.restart();
        }
        if (!whole || !writer.finish()) {
            file.cancelWriting();
            continue;
        }
        if (!write())
            return failed(file.errorString());
        if (RecordList::beyondLimit(rows, written))
            return tooLarge(written);
        if (!file.commit())
            return failed(file.errorString());
        return SaveResult::Saved;
    }
    return failed(QString());
}

RecordList::LineCells frmRecords::cellsOf(const QTreeWidgetItem *row, std::array<QString, GameRecord::ColumnCount> *texts)
{
    RecordList::LineCells cells;
    const RecordRow *r = asRecordRow(row);
    for (int c = 0; c < GameRecord::ColumnCount; ++c) {
        if (r) {
            cells[c] = r->cell(c);
        } else {
            (*texts)[c] = row->text(c);
            cells[c] = (*texts)[c];
        }
    }
    return cells;
}

void frmRecords::Check_COMPFILE_Icons()
{
    const RowIcons icons([this](const QString &key) { return rowIcon(key); });
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = ListView1->topLevelItem(i);
        const QIcon &icon = icons.of(Cell(row, GameRecord::Ext).view());
        // Unchanged icons are not set again: the list is not told of every row.
        if (row->icon(0).cacheKey() != icon.cacheKey())
            row->setIcon(0, icon);
    }
    if (QTreeWidgetItem *row = selectedRow())
        row->setSelected(false);
    File1->setEnabled(true);
}

void frmRecords::countRows(int first, int end, RecordList::Counts *counts, bool tick)
{
    for (int i = first; i < end; ++i) {
        QTreeWidgetItem *row = ListView1->topLevelItem(i);
        const Cell notes(row, GameRecord::Notes);
        // A row with notes is ticked; a tick is never taken away here.
        if (tick && !notes.view().isEmpty() && row->checkState(0) != Qt::Checked)
            row->setCheckState(0, Qt::Checked);
        counts->add(notes.view(), Cell(row, GameRecord::Ext).view());
    }
}

void frmRecords::Check_Note()
{
    Guarded(kModule, QStringLiteral("Check_Note"), [&] {
        RecordList::Counts counts;
        countRows(0, rowCount(), &counts);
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
        // Remove Dups and Save List go through the rows in their order: sorting waits for them.
        if (clicked < 0 || clicked >= GameRecord::ColumnCount || m_removingDups || m_saving)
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
    ListView1->header()->setSortIndicatorShown(true);
    ListView1->header()->setSortIndicator(m_sortColumn, m_sortOrder);
    QList<QTreeWidgetItem *> rows;
    rows.reserve(rowCount());
    for (int i = 0; i < rowCount(); ++i)
        rows.append(ListView1->topLevelItem(i));
    const QList<QTreeWidgetItem *> sorted = sortedRows(rows, m_sortColumn, m_sortOrder);
    if (sorted == rows)
        return;
    // The rows go out and come back in their new order: the current row, its highlight and the
    // list's scroll position (down and across: the next click lands on the column meant) stay
    // as they were.
    ReplaceRows(ListView1, sorted);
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
        if (Cell(row, GameRecord::Title).view().startsWith(text, Qt::CaseInsensitive))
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
