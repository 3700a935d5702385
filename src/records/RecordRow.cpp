#include "RecordRow.h"

#include <QTreeWidget>

RecordRow::RecordRow(const RecordList::LineCells &cells) : QTreeWidgetItem(RowType)
{
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    setCells(cells);
}

RecordRow::RecordRow(const GameRecord &record) : RecordRow(viewsOf(record))
{
}

RecordList::LineCells RecordRow::viewsOf(const GameRecord &record)
{
    RecordList::LineCells cells;
    for (int c = 0; c < GameRecord::ColumnCount; ++c)
        cells[c] = record[c];
    return cells;
}

void RecordRow::setCells(const RecordList::LineCells &cells)
{
    std::unique_ptr<std::array<QString, GameRecord::ColumnCount>> longCells;
    qsizetype size = 0;
    for (const QStringView c : cells) {
        if (c.size() < LongCell)
            size += c.size();
        else if (!longCells)
            longCells = std::make_unique<std::array<QString, GameRecord::ColumnCount>>();
    }
    QString text(size, Qt::Uninitialized);
    QChar *out = text.data();
    quint32 end = 0;
    for (int c = 0; c < GameRecord::ColumnCount; ++c) {
        const QStringView cell = cells[c];
        if (cell.size() >= LongCell) {
            (*longCells)[c] = cell.toString();
        } else {
            std::copy(cell.begin(), cell.end(), out + end);
            end += quint32(cell.size());
        }
        m_ends[c] = end;
    }
    // The views may point into the old cells: they go last.
    m_cells = std::move(text);
    m_long = std::move(longCells);
}

QString RecordRow::cellText(int column) const
{
    if (column >= 0 && column < GameRecord::ColumnCount && m_long && !(*m_long)[column].isNull())
        return (*m_long)[column];
    return cell(column).toString();
}

QStringView RecordRow::cell(int column) const
{
    if (column < 0 || column >= GameRecord::ColumnCount)
        return {};
    if (m_long && !(*m_long)[column].isNull())
        return (*m_long)[column];
    const quint32 start = column == 0 ? 0 : m_ends[column - 1];
    return QStringView(m_cells).mid(start, m_ends[column] - start);
}

GameRecord RecordRow::record() const
{
    GameRecord r;
    for (int c = 0; c < GameRecord::ColumnCount; ++c)
        r[c] = cellText(c);
    return r;
}

QVariant RecordRow::data(int column, int role) const
{
    if (column >= 0 && column < GameRecord::ColumnCount) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return cellText(column);
        case Qt::CheckStateRole:
            // The tick box is the title's.
            return column == 0 ? QVariant(int(m_check)) : QVariant();
        case Qt::DecorationRole:
            return column == 0 && !m_icon.isNull() ? QVariant(m_icon) : QVariant();
        default:
            break;
        }
    }
    return QTreeWidgetItem::data(column, role);
}

void RecordRow::setData(int column, int role, const QVariant &value)
{
    if (column < 0 || column >= GameRecord::ColumnCount) {
        QTreeWidgetItem::setData(column, role, value);
        return;
    }
    QList<int> roles{role};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const QString text = value.toString();
        if (cell(column) == text)
            return;
        RecordList::LineCells cells;
        for (int c = 0; c < GameRecord::ColumnCount; ++c)
            cells[c] = cell(c);
        cells[column] = text;
        // The views point into the old cells, which setCells lets go only once the new ones are made.
        setCells(cells);
        roles = {Qt::DisplayRole, Qt::EditRole};
        break;
    }
    case Qt::CheckStateRole:
        if (column != 0) {
            QTreeWidgetItem::setData(column, role, value);
            return;
        }
        if (m_check == quint8(value.toInt()))
            return;
        m_check = quint8(value.toInt());
        break;
    case Qt::DecorationRole: {
        if (column != 0) {
            QTreeWidgetItem::setData(column, role, value);
            return;
        }
        const QIcon icon = qvariant_cast<QIcon>(value);
        if (icon.cacheKey() == m_icon.cacheKey())
            return;
        m_icon = icon;
        break;
    }
    default:
        QTreeWidgetItem::setData(column, role, value);
        return;
    }
    // The list shows the change (the item's own notice covers only columns it stores itself).
    if (QTreeWidget *view = treeWidget()) {
        const QModelIndex at = view->indexFromItem(this, column);
        emit view->model()->dataChanged(at, at, roles);
    }
}

bool RecordRow::operator<(const QTreeWidgetItem &other) const
{
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    if (other.type() == RowType) {
        const auto &row = static_cast<const RecordRow &>(other);
        return cell(column).compare(row.cell(column), Qt::CaseInsensitive) < 0;
    }
    return QString::compare(text(column), other.text(column), Qt::CaseInsensitive) < 0;
}

QTreeWidgetItem *RecordRow::clone() const
{
    auto *row = new RecordRow(RecordList::LineCells{});
    row->m_cells = m_cells;
    row->m_ends = m_ends;
    if (m_long)
        row->m_long = std::make_unique<std::array<QString, GameRecord::ColumnCount>>(*m_long);
    row->m_icon = m_icon;
    row->m_check = m_check;
    return row;
}

void RecordRowDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // A column shows a few hundred characters at most: laying out megabytes would stop the window.
    if (option->text.size() > ShownLength)
        option->text = option->text.left(ShownLength);
}
