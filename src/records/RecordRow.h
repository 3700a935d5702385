#pragma once

#include "RecordList.h"

#include <QIcon>
#include <QStyledItemDelegate>
#include <QTreeWidgetItem>

#include <array>
#include <memory>

// A row of the records window's games list. It holds its seven cells in one string, its tick and
// its icon itself, rather than in the item's general store of values per column and role: a list
// of a million games then takes a few hundred bytes a row. Read and changed through the item's
// usual calls (text, setText, checkState, icon, ...), which the list and its model use too.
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

    QStringView cell(int column) const;
    // The cell as text (a long one without a copy).
    QString cellText(int column) const;
    GameRecord record() const;
    bool ticked() const { return m_check == Qt::Checked; }

    // For a row that is in no list yet: the tick and the icon without telling a list.
    void setTickedQuietly(bool ticked) { m_check = ticked ? Qt::Checked : Qt::Unchecked; }
    void setIconQuietly(const QIcon &icon) { m_icon = icon; }

    QVariant data(int column, int role) const override;
    void setData(int column, int role, const QVariant &value) override;
    bool operator<(const QTreeWidgetItem &other) const override;
    QTreeWidgetItem *clone() const override;

private:
    void setCells(const RecordList::LineCells &cells);
    static RecordList::LineCells viewsOf(const GameRecord &record);

    // A cell this long is held on its own (in m_long): the list gets it without a copy.
    static constexpr qsizetype LongCell = 4096;

    QString m_cells;                                      // the other cells one after another
    std::array<quint32, GameRecord::ColumnCount> m_ends{}; // where each cell ends in m_cells
    std::unique_ptr<std::array<QString, GameRecord::ColumnCount>> m_long;
    QIcon m_icon;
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
