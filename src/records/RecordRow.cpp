#include "RecordRow.h"

#include <QCoreApplication>
#include <QTreeWidget>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The block of a row's cells: its head, then (when the row has long cells) a pointer to them,
// then the characters.
struct BlockHead
{
    quint16 ends[GameRecord::ColumnCount];
    quint16 hasLong;
};
static_assert(sizeof(BlockHead) == 16);
constexpr size_t kLongAt = sizeof(BlockHead);

// The icons rows show, numbered from 1. Held until the application ends, and let go with it.
QList<QIcon> &rowIcons()
{
    static QList<QIcon> icons;
    static const bool letGo = (qAddPostRoutine([] { rowIcons().clear(); }), true);
    Q_UNUSED(letGo);
    return icons;
}

size_t charsAt(const BlockHead *head)
{
    return head->hasLong ? kLongAt + sizeof(void *) : kLongAt;
}

const char16_t *charsOf(const char *block)
{
    return reinterpret_cast<const char16_t *>(block + charsAt(reinterpret_cast<const BlockHead *>(block)));
}

} // namespace

RecordRow::RecordRow(const RecordList::LineCells &cells) : QTreeWidgetItem(RowType)
{
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    setCells(cells);
}

RecordRow::RecordRow(const GameRecord &record) : RecordRow(RecordList::cellsOf(record))
{
}

RecordRow::~RecordRow()
{
    delete longCells();
    ::operator delete(m_block);
}

RecordRow::LongCells *RecordRow::longCells() const
{
    if (!m_block || !reinterpret_cast<const BlockHead *>(m_block)->hasLong)
        return nullptr;
    LongCells *cells = nullptr;
    std::memcpy(&cells, m_block + kLongAt, sizeof cells);
    return cells;
}

void RecordRow::setCells(const RecordList::LineCells &cells)
{
    qsizetype size = 0;
    bool hasLong = false;
    for (const QStringView c : cells) {
        if (c.size() < LongCell)
            size += c.size();
        else
            hasLong = true;
    }
    char *block = nullptr;
    if (size > 0 || hasLong) {
        BlockHead head{};
        head.hasLong = hasLong;
        const size_t at = charsAt(&head);
        block = static_cast<char *>(::operator new(at + size_t(size) * sizeof(char16_t)));
        char16_t *out = reinterpret_cast<char16_t *>(block + at);
        std::unique_ptr<LongCells> longCells(hasLong ? new LongCells : nullptr);
        quint16 end = 0;
        for (int c = 0; c < GameRecord::ColumnCount; ++c) {
            const QStringView cell = cells[c];
            if (cell.size() >= LongCell) {
                (*longCells)[c] = cell.toString();
            } else {
                std::copy(cell.utf16(), cell.utf16() + cell.size(), out + end);
                end = quint16(end + cell.size());
            }
            head.ends[c] = end;
        }
        std::memcpy(block, &head, sizeof head);
        if (hasLong) {
            LongCells *held = longCells.release();
            std::memcpy(block + kLongAt, &held, sizeof held);
        }
    }
    // The views may point into the old cells: they go last.
    delete longCells();
    ::operator delete(m_block);
    m_block = block;
}

QString RecordRow::cellText(int column) const
{
    if (const LongCells *l = longCells(); l && column >= 0 && column < GameRecord::ColumnCount && !(*l)[column].isNull())
        return (*l)[column];
    return cell(column).toString();
}

QStringView RecordRow::cell(int column) const
{
    if (column < 0 || column >= GameRecord::ColumnCount || !m_block)
        return {};
    if (const LongCells *l = longCells(); l && !(*l)[column].isNull())
        return (*l)[column];
    const auto *head = reinterpret_cast<const BlockHead *>(m_block);
    const quint16 start = column == 0 ? 0 : head->ends[column - 1];
    return QStringView(charsOf(m_block) + start, head->ends[column] - start);
}

quint16 RecordRow::iconNumber(const QIcon &icon)
{
    if (icon.isNull())
        return 0;
    QList<QIcon> &icons = rowIcons();
    for (qsizetype i = 0; i < icons.size(); ++i)
        if (icons[i].cacheKey() == icon.cacheKey())
            return quint16(i + 1);
    // Kept for good: the window has four (tests make a few more windows).
    if (icons.size() >= 0xFFFF)
        return 0;
    icons.append(icon);
    return quint16(icons.size());
}

QIcon RecordRow::iconOf(quint16 number)
{
    const QList<QIcon> &icons = rowIcons();
    return number > 0 && number <= icons.size() ? icons[number - 1] : QIcon();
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
            return column == 0 && m_icon != 0 ? QVariant(iconOf(m_icon)) : QVariant();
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
        const quint16 icon = iconNumber(qvariant_cast<QIcon>(value));
        if (icon == m_icon)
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
    RecordList::LineCells cells;
    for (int c = 0; c < GameRecord::ColumnCount; ++c)
        cells[c] = cell(c);
    auto *row = new RecordRow(cells);
    row->m_icon = m_icon;
    row->m_check = m_check;
    return row;
}

namespace {

// A row's cell folded to lower case as QString::compare folds it without regard to case: each
// UTF-16 unit on its own, a low surrogate as the low half of its folded pair.
void appendFolded(QStringView text, QString *out)
{
    char16_t last = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (QChar::isLowSurrogate(u) && QChar::isHighSurrogate(last))
            out->append(QChar(QChar::lowSurrogate(QChar::toCaseFolded(QChar::surrogateToUcs4(last, u)))));
        else
            out->append(QChar(u).toCaseFolded());
        last = u;
    }
}

struct SortKey
{
    // The first eight folded units, four to a number (missing ones 0): compared as numbers they
    // order as the units do.
    quint64 head[2];
    quint32 offset; // of the folded cell in the buffer
    quint32 length;
    QTreeWidgetItem *row;
};

} // namespace

QList<QTreeWidgetItem *> sortedRows(const QList<QTreeWidgetItem *> &rows, int column, Qt::SortOrder order)
{
    QString folded;
    std::vector<SortKey> keys;
    keys.reserve(std::size_t(rows.size()));
    for (QTreeWidgetItem *row : rows) {
        SortKey k{{0, 0}, quint32(folded.size()), 0, row};
        if (row->type() == RecordRow::RowType)
            appendFolded(static_cast<const RecordRow *>(row)->cell(column), &folded);
        else
            appendFolded(row->text(column), &folded);
        k.length = quint32(folded.size()) - k.offset;
        for (quint32 i = 0; i < 8 && i < k.length; ++i)
            k.head[i / 4] |= quint64(folded.at(k.offset + i).unicode()) << (16 * (3 - i % 4));
        keys.push_back(k);
    }
    const char16_t *units = reinterpret_cast<const char16_t *>(folded.constData());
    const auto less = [units](const SortKey &a, const SortKey &b) {
        if (a.head[0] != b.head[0])
            return a.head[0] < b.head[0];
        if (a.head[1] != b.head[1])
            return a.head[1] < b.head[1];
        // The first eight units are the same (a shorter cell's missing ones read as 0 here).
        if (a.length <= 8 || b.length <= 8)
            return a.length < b.length;
        return std::lexicographical_compare(units + a.offset + 8, units + a.offset + a.length, units + b.offset + 8,
                                            units + b.offset + b.length);
    };
    if (order == Qt::AscendingOrder)
        std::stable_sort(keys.begin(), keys.end(), less);
    else
        std::stable_sort(keys.begin(), keys.end(), [&less](const SortKey &a, const SortKey &b) { return less(b, a); });
    QList<QTreeWidgetItem *> out;
    out.reserve(rows.size());
    for (const SortKey &k : keys)
        out.append(k.row);
    return out;
}

void RecordRowDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // A column shows a few hundred characters at most: laying out megabytes would stop the window.
    if (option->text.size() > ShownLength)
        option->text = option->text.left(ShownLength);
}
