#pragma once

#include "RecordList.h"

#include <QIcon>
#include <QStyledItemDelegate>
#include <QTreeWidgetItem>

#include <array>
#include <memory>

// A row of the records window's games list. It holds its seven cells in one block of memory, its
// tick and its icon itself, rather than in the item's general store of values per column and role:
// a list of a million games then takes some 250 bytes a row besides its text. Read and changed
// through the item's usual calls (text, setText, checkState, icon, ...), which the list and its
// model use too.
//
// Columns sort by their text without regard to letter case, as the list always compared them (so
// sizes and dates sort as text).
class RecordRow : public QTreeWidgetItem
{
public:
    static constexpr int RowType = QTreeWidgetItem::UserType;

    // A row with these cells, not ticked (a tick box shown) and without an icon.
    explicit RecordRow(const RecordList::LineCells &cells);
    explicit RecordRow(const GameRecord &record);
    ~RecordRow() override;
    RecordRow(const RecordRow &) = delete;
    RecordRow &operator=(const RecordRow &) = delete;

    QStringView cell(int column) const;
    // The cell as text (a long one without a copy).
    QString cellText(int column) const;
    GameRecord record() const;
    bool ticked() const { return m_check == Qt::Checked; }

    // For a row that is in no list yet: the tick and the icon without telling a list.
    void setTickedQuietly(bool ticked) { m_check = ticked ? Qt::Checked : Qt::Unchecked; }
    void setIconQuietly(const QIcon &icon) { m_icon = iconNumber(icon); }

    QVariant data(int column, int role) const override;
    void setData(int column, int role, const QVariant &value) override;
    bool operator<(const QTreeWidgetItem &other) const override;
    QTreeWidgetItem *clone() const override;

private:
    using LongCells = std::array<QString, GameRecord::ColumnCount>;
    void setCells(const RecordList::LineCells &cells);
    // The long cells, nullptr when the row has none.
    LongCells *longCells() const;
    // The icons rows show, numbered from 1 (0: none): a window has a handful.
    static quint16 iconNumber(const QIcon &icon);
    static QIcon iconOf(quint16 number);

    // A cell this long is held on its own (a QString among the long cells): the list gets it
    // without a copy. The others together are shorter than 65,536 characters.
    static constexpr qsizetype LongCell = 4096;

    // The cells: where each of the others ends (16-bit each), whether long cells follow (a pointer
    // to them), then the characters of the others one after another. nullptr: every cell empty.
    char *m_block = nullptr;
    quint16 m_icon = 0;
    quint8 m_check = Qt::Unchecked;
};

// The rows in the order a sort by `column` gives them: cells compared as text without regard to
// letter case (as RecordRow's operator< compares them), rows with equal cells in their present
// order. Found on a compact copy of the cells, folded once, rather than by comparing the rows
// themselves: a million rows take a fraction of the time.
QList<QTreeWidgetItem *> sortedRows(const QList<QTreeWidgetItem *> &rows, int column, Qt::SortOrder order);

// Paints the games list's cells. A cell holds any text a list file gives it, up to megabytes in
// one title: only its start, far more than a column shows, is laid out and painted; the rest is
// kept and saved whole.
class RecordRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The characters of a cell that are painted.
    static constexpr qsizetype ShownLength = 1000;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
