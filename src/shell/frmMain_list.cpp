// The main window's lists: the folder and drive lists and the game files of the folder.
#include "frmMain.h"

#include "AppPaths.h"
#include "ResourceImage.h"
#include "DirListBox.h"
#include "DriveListBox.h"
#include "FileHelpers.h"
#include "FileListBox.h"
#include "Forms.h"
#include "ReportError.h"
#include "TextHelpers.h"
#include "Twips.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTreeWidget>

namespace {

const QString kMain = QStringLiteral("Main");

// A row that sorts by the text of the sort column, without regard to case (sizes and dates
// sort as text, as they always have).
class TextRow : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }
};

// The column titles measured in the font they are painted in. Qt's own header measures each
// title in bold, to leave room for a highlighted section; these sections are never highlighted,
// and the bold face would be read at every start for that measure alone.
class TitleHeader : public QHeaderView
{
public:
    explicit TitleHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
    {
        // What a tree view sets on the header it makes for itself.
        setSectionsMovable(true);
        setFirstSectionMovable(false);
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        ensurePolished();
        QAbstractItemModel *m = model();
        const QVariant hint = m->headerData(logicalIndex, orientation(), Qt::SizeHintRole);
        if (hint.isValid())
            return hint.toSize();
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.section = logicalIndex;
        const QVariant font = m->headerData(logicalIndex, orientation(), Qt::FontRole);
        opt.fontMetrics = QFontMetrics(font.canConvert<QFont>() ? qvariant_cast<QFont>(font) : this->font());
        opt.text = m->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
        const QVariant decoration = m->headerData(logicalIndex, orientation(), Qt::DecorationRole);
        opt.icon = qvariant_cast<QIcon>(decoration);
        if (opt.icon.isNull())
            opt.icon = qvariant_cast<QPixmap>(decoration);
        if (isSortIndicatorShown())
            opt.sortIndicator = QStyleOptionHeader::SortDown;
        return style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), this);
    }
};

QString joined(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(name);
}

QPixmap closedFolderPicture()
{
    const QString file = QStringLiteral("icons/folder-closed-16.png");
    if (AppPaths::hasResource(file))
        return ResourceImage::pixmap(file);
    return QFileIconProvider().icon(QFileIconProvider::Folder).pixmap(16, 16);
}

} // namespace

void frmMain::buildList()
{
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setHeader(new TitleHeader(ListView1));
    ListView1->setAccessibleName(QStringLiteral("Game files"));
    ListView1->setGeometry(Twips::rect(2100, 360, 3510, 3535));
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setIconSize(QSize(16, 16));
    ListView1->setHeaderLabels(columnTitles());
    // Name, size and type show whole at the window's first size; date and attributes scroll in.
    const int widths[] = {1650, 900, 700, 1440, 900};
    QHeaderView *header = ListView1->header();
    // Each column at least as wide as its title.
    for (int c = 0; c < 5; ++c)
        ListView1->setColumnWidth(c, std::max(Twips::toPx(widths[c]), header->sectionSizeHint(c)));
    // A size shows whole with its unit ("1023.99 MB"); the name column gives up what that takes,
    // so that name, size and type still show without scrolling.
    const int sizeWidth = ListView1->fontMetrics().horizontalAdvance(QStringLiteral("1023.99 MB")) + 12;
    const int extra = sizeWidth - ListView1->columnWidth(1);
    if (extra > 0) {
        ListView1->setColumnWidth(1, sizeWidth);
        ListView1->setColumnWidth(0, std::max(header->sectionSizeHint(0), ListView1->columnWidth(0) - extra));
    }
    header->setSectionsClickable(true);
    header->setStretchLastSection(false);
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int logical) { ListView1_ColumnClick(logical + 1); });
    connect(ListView1, &QTreeWidget::itemClicked, this, [this] { ListView1_Click(); });
    ListView1->viewport()->installEventFilter(this);
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    // A right-button release over the list pops up its menu (Properties, Refresh, Rename, Delete).
    if (watched == ListView1->viewport() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        popupMenu(QStringLiteral("flstMenu"));
    }
    return SkinnedForm::eventFilter(watched, event);
}

void frmMain::Dir1_Change()
{
    Guarded(kMain, QStringLiteral("Dir1_Change"), [&] {
        File1->refresh();
        File1->setPath(Dir1->path());
        ListView1->clear();
        const QString folder = Dir1->path();
        QList<QTreeWidgetItem *> rows;
        try {
            for (int i = 0; i < File1->listCount(); ++i) {
                const QString name = File1->list(i);
                const QString path = joined(folder, name);
                const FileTexts texts = DescribeFile(path);
                auto *row = new TextRow;
                row->setText(0, name);
                row->setText(1, texts.size);
                row->setText(2, FileExtension(path));
                row->setText(3, texts.date);
                row->setText(4, texts.attributes);
                rows.append(row);
            }
        } catch (...) {
            ListView1->addTopLevelItems(rows); // the rows made so far stay
            throw;
        }
        ListView1->addTopLevelItems(rows);
        // The dates (scrolled in beyond the type) show whole, whatever the locale writes.
        int dateWidth = ListView1->columnWidth(3);
        const int margin = 2 * (ListView1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, ListView1) + 1);
        for (const QTreeWidgetItem *row : std::as_const(rows))
            dateWidth = std::max(dateWidth, ListView1->fontMetrics().horizontalAdvance(row->text(3)) + margin);
        ListView1->setColumnWidth(3, dateWidth);
        applySort();
        Check_COMPFILE_Icons();
    });
}

void frmMain::Check_COMPFILE_Icons()
{
    Guarded(kMain, QStringLiteral("Check_COMPFILE_Icons"), [&] {
        // One picture per file type: the list starts again with each pass, so pictures of
        // earlier listings never pile up.
        imgIconList.clear();
        imgIconList.add(closedFolderPicture()); // 1: "closed"
        QHash<QString, int> byType;
        const QString folder = Dir1->path();
        for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
            QTreeWidgetItem *row = ListView1->topLevelItem(i);
            const QString path = joined(folder, row->text(0));
            const QString type = QFileInfo(path).suffix().toLower();
            int index = byType.value(type, 0);
            if (index == 0) {
                index = ExtractIcon(path, imgIconList, 16);
                if (index > 0)
                    byType.insert(type, index);
            }
            row->setIcon(0, index > 0 ? imgIconList.icon(index) : QIcon());
        }
    });
}

void frmMain::Drive1_Change()
{
    const QString drive = Drive1->drive();
    try {
        Dir1->setPath(drive);
    } catch (...) {
        const QString root = drive.endsWith(QLatin1Char('/')) ? drive : drive + QLatin1Char('/');
        ReportError(QStringLiteral("Device"), QStringLiteral("Drive: ") + root, errorFromCurrentException());
    }
}

void frmMain::ListView1_Click()
{
    if (QTreeWidgetItem *row = ListView1->currentItem())
        lblReName->setText(joined(Dir1->path(), row->text(0)));
}

void frmMain::ListView1_ColumnClick(int column)
{
    Guarded(kMain, QStringLiteral("ListView1_ColumnClick"), [&] {
        m_sorted = true;
        if (m_sortKey == column - 1) {
            m_sortDescending = !m_sortDescending;
        } else {
            m_sortDescending = false;
            m_sortKey = column - 1;
        }
        applySort();
    });
}

void frmMain::applySort()
{
    if (!m_sorted)
        return;
    const Qt::SortOrder order = m_sortDescending ? Qt::DescendingOrder : Qt::AscendingOrder;
    ListView1->header()->setSortIndicatorShown(true);
    ListView1->header()->setSortIndicator(m_sortKey, order);
    ListView1->sortItems(m_sortKey, order);
}
