/*
 * Holds text and timing helpers: a substring replacement, a delay that keeps events running, two
 * byte-size formatters, and removal of repeated titles from a tree widget. RemoveDuplicates yields
 * to the event loop after each row. Once it has split the rows into kept ones and repeats, it
 * hands the kept ones to ReplaceRows. ReplaceRows rebuilds the top level and keeps the current
 * row, the selection and the scroll position. The delay per count is one setting shared by every
 * Delay call.
 */
#include "TextHelpers.h"

#include "FileHelpers.h"
#include "ReportError.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

const QString kModule = QStringLiteral("Module 1");
// Milliseconds waited per count in Delay; SetDelayMsPerCount keeps it at zero or above.
int g_delayMsPerCount = 200;

constexpr double KB = 1024.0;
constexpr double MB = 1024.0 * 1024.0;
constexpr double GB = 1024.0 * 1024.0 * 1024.0;

// Narrows a 64-bit value to int by clamping, so a product out of range gives INT_MAX or INT_MIN
// instead of wrapping.
int saturated(qint64 v)
{
    return int(std::clamp<qint64>(v, INT_MIN, INT_MAX));
}

} // namespace

QString Replace(const QString &expr, const QString &find, const QString &repl, int start, int count,
                int compare)
{
    QString result;
    Guarded(kModule, QStringLiteral("Replace"), [&] {
        // start is 1-based, so anything below 1 is an invalid call.
        if (start < 1)
            raiseError(AppError::InvalidCall, QStringLiteral("Quorvane"));
        result = expr;
        // An empty search text, or a replacement equal to it, leaves the text as it is.
        if (find.isEmpty() || find == repl)
            return;
        const Qt::CaseSensitivity cs = compare == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
        // A start past the end replaces nothing; a start just one past the end is still searched
        // and finds nothing.
        if (start - 1 > result.size())
            return;
        qsizetype pos = result.indexOf(find, start - 1, cs);
        int n = 0;
        while (pos >= 0) {
            ++n;
            result.replace(pos, find.size(), repl);
            // -1 means replace all, else it stops after count replacements; the check follows the
            // replacement, so a count of 0 still makes one.
            if (count != -1 && n >= count)
                return;
            // The next search begins after the inserted text, so a replacement that contains find
            // is not matched again: "a" to "aa" in "aXa" gives "aaXaa".
            pos = result.indexOf(find, pos + repl.size(), cs);
        }
    });
    return result;
}

int DelayMsPerCount()
{
    return g_delayMsPerCount;
}

void SetDelayMsPerCount(int ms)
{
    g_delayMsPerCount = std::max(0, ms);
}

void Delay(int &count)
{
    Guarded(kModule, QStringLiteral("Delay"), [&] {
        const int passes = count;
        // The caller's count is rewritten to 160000 times its old value, clamped to int: 3 becomes
        // 480000, and 20000 becomes INT_MAX.
        count = saturated(qint64(count) * 160000);
        if (passes <= 0)
            return;
        // The wait is passes times DelayMsPerCount, capped at DelayMaxMs; at the starting 200 ms,
        // 3 passes wait 600 ms.
        const qint64 ms = std::min<qint64>(qint64(passes) * g_delayMsPerCount, DelayMaxMs);
        // Without an application object there is no event loop, so the thread simply sleeps.
        if (!QCoreApplication::instance()) {
            QThread::msleep(static_cast<unsigned long>(ms));
            return;
        }
        // Whatever is pending runs at least once, also with no time to wait.
        QCoreApplication::processEvents();
        if (ms <= 0)
            return;
        // A nested event loop sleeps until an event or the end of the wait: no busy loop.
        QEventLoop loop;
        QTimer::singleShot(int(ms), &loop, &QEventLoop::quit);
        loop.exec();
    });
}

void Delay(int &&count)
{
    // Lets a temporary be passed; the rewritten count is dropped.
    int c = count;
    Delay(c);
}

QString FileSize(const QString &path)
{
    // Only a path that isNormalFile accepts gets a size; any other gives an empty string.
    if (!isNormalFile(path))
        return QString();
    return FileSizeText(QFileInfo(path).size());
}

QString FileSizeText(qint64 length)
{
    if (length < 0)
        return QString();
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    const double l = double(length);
    // Below 1024 the exact count is shown with no decimals; above that there are two decimals and
    // no group separators: 1536 gives "1.50 KB" and 1048576 gives "1.00 MB".
    if (length < 1024)
        return QString::number(length) + QStringLiteral(" Bytes");
    if (l < MB)
        return locale.toString(l / KB, 'f', 2) + QStringLiteral(" KB");
    if (l < GB)
        return locale.toString(l / MB, 'f', 2) + QStringLiteral(" MB");
    return locale.toString(l / GB, 'f', 2) + QStringLiteral(" GB");
}

QString FormatSize(double bytes, int decimals, bool withUnit)
{
    const QLocale locale;
    const int places = std::max(0, decimals);
    struct Band
    {
        double divisor;
        int places;
        const char *unit;
    };
    const Band bands[] = {{1.0, 0, " Bytes"}, {KB, places, " KB"}, {MB, places, " MB"}, {GB, places, " GB"}};
    // The band by size; a value that rounds up to 1024 of its band shows in the next one.
    std::size_t band = 3;
    if (std::isfinite(bytes)) {
        const double size = std::fabs(bytes);
        for (std::size_t i = 0; i < 3; ++i) {
            const double scale = std::pow(10.0, bands[i].places);
            if (std::round(size / bands[i].divisor * scale) / scale < 1024.0) {
                band = i;
                break;
            }
        }
    }
    QString text = locale.toString(bytes / bands[band].divisor, 'f', bands[band].places);
    if (withUnit)
        text += QLatin1String(bands[band].unit);
    return text;
}

void RemoveDuplicates(QTreeWidget *list, const std::function<bool()> &stop)
{
    Guarded(kModule, QStringLiteral("RemoveDuplicates"), [&] {
        if (!list)
            raiseError(AppError::ObjectNotSet, QStringLiteral("Quorvane"));
        // guard turns null if the list is destroyed while events run, and it is checked after each
        // yield.
        QPointer<QTreeWidget> guard(list);
        // Rows added, removed, moved or sorted by anyone else during a yield (another list read
        // into the view, say): the rows found to repeat may be gone or others, so it stops.
        bool changed = false;
        // The connections use `watch` as their context, so they end when it goes out of scope at
        // the end of this call.
        QObject watch;
        const auto elsewhere = [&changed] { changed = true; };
        const QAbstractItemModel *model = list->model();
        QObject::connect(model, &QAbstractItemModel::rowsInserted, &watch, elsewhere);
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, &watch, elsewhere);
        QObject::connect(model, &QAbstractItemModel::rowsMoved, &watch, elsewhere);
        QObject::connect(model, &QAbstractItemModel::modelReset, &watch, elsewhere);
        QObject::connect(model, &QAbstractItemModel::layoutChanged, &watch, elsewhere);
        // The first row of each folded title, found by the title's hash; titles that share a hash
        // and differ (rare) are held apart.
        const int n = list->topLevelItemCount();
        // `folded` reads a row's title again to compare it, so only hashes and row numbers are
        // stored.
        const auto folded = [&list](int row) { return list->topLevelItem(row)->text(0).toCaseFolded(); };
        QHash<size_t, int> first;
        first.reserve(n);
        QMultiHash<size_t, int> others;
        QList<QTreeWidgetItem *> kept;
        kept.reserve(n);
        QList<QTreeWidgetItem *> gone;
        for (int i = 0; i < n; ++i) {
            QTreeWidgetItem *row = list->topLevelItem(i);
            const QString title = row->text(0).toCaseFolded();
            const size_t hash = qHash(title);
            const auto at = first.constFind(hash);
            bool repeat = false;
            if (at == first.cend()) {
                first.insert(hash, i);
            } else if (folded(*at) == title) {
                repeat = true;
            } else {
                // A title whose hash belongs to a different title is compared with every other
                // title filed under that hash; if none equals it, it is filed there as a new
                // first.
                for (auto [o, end] = others.equal_range(hash); o != end && !repeat; ++o)
                    repeat = folded(*o) == title;
                if (!repeat)
                    others.insert(hash, i);
            }
            (repeat ? gone : kept).append(row);
            // Yields once per row; any stop condition returns before a single row is removed.
            QCoreApplication::processEvents();
            if (!guard || changed || (stop && stop()))
                return;
        }
        if (gone.isEmpty())
            return;
        // The repeats go at once; what finding them took is let go first.
        first = {};
        others = {};
        QCoreApplication::processEvents();
        if (!guard || changed || (stop && stop()))
            return;
        // The kept rows go back in their order; the repeats are out of the tree after ReplaceRows
        // and are then deleted.
        ReplaceRows(list, kept);
        qDeleteAll(gone);
    });
}

void ReplaceRows(QTreeWidget *list, const QList<QTreeWidgetItem *> &rows)
{
    // The current row, the selection and both scroll positions are captured before the rows are
    // taken out.
    QTreeWidgetItem *current = list->currentItem();
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    const int down = list->verticalScrollBar()->value();
    const int across = list->horizontalScrollBar()->value();
    // Blocks the widget's own signals, so taking rows out and adding them back does not announce
    // changes of current row or selection.
    const QSignalBlocker quiet(list);
    // The current row made current again is not scrolled to: the list would show its first
    // column, at the left edge.
    const bool autoScroll = list->hasAutoScroll();
    list->setAutoScroll(false);
    // takeChildren detaches every top-level row without deleting it; rows left out of `rows` are
    // the caller's to delete.
    list->invisibleRootItem()->takeChildren();
    list->addTopLevelItems(rows);
    // A row that was not put back has no tree widget, so it is neither made current nor selected.
    if (current && current->treeWidget() == list)
        list->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem *row : selected)
        if (row->treeWidget() == list)
            row->setSelected(true);
    list->setAutoScroll(autoScroll);
    // Layout comes first so the scroll bars have the new rows' range before the old positions are
    // set back.
    list->doItemsLayout();
    list->verticalScrollBar()->setValue(down);
    list->horizontalScrollBar()->setValue(across);
}
