#pragma once

#include <QList>
#include <QString>

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

// Text, size, wait and list helpers shared by the windows.

// Replaces `find` by `repl` in `expr`, searching from `start` (1-based) and at most `count`
// times (-1: all; 0 still replaces the first one); `compare` 0 matches exactly, 1 without
// regard to case. Text just inserted is never searched again, so a `repl` that contains `find`
// does not loop. An empty `find`, or `find` equal to `repl`, returns `expr` unchanged.
// A start below 1 is an error (report "Module 1" / "Replace", result "").
QString Replace(const QString &expr, const QString &find, const QString &repl, int start = 1,
                int count = -1, int compare = 0);

// The pause: waits about count x DelayMsPerCount() milliseconds (never more than DelayMaxMs)
// while the event loop keeps running (timers, input, repaints), without using the processor.
// The caller's variable is left holding count x 160000, as callers of old expect; 0 or less
// does not wait. The wait is measured by the clock, not by the machine's speed.
void Delay(int &count);
void Delay(int &&count);

// The time one count of Delay stands for; tests set it to 0.
int DelayMsPerCount();
void SetDelayMsPerCount(int ms);
constexpr int DelayMaxMs = 10000;

// The size text of a file: "n Bytes" below 1024, then "n.nn KB", "n.nn MB", "n.nn GB" (steps of
// 1024, two decimals, no grouping). Sizes are 64-bit: a 4 GiB image reads "4.00 GB". "" for a
// missing, hidden or non-regular file.
QString FileSize(const QString &path);
// The same text of a length in bytes.
QString FileSizeText(qint64 length);

// A byte count as size text in the locale's number format: whole bytes below 1024, then KB, MB
// and GB with `decimals` decimals; with `withUnit` false, the number alone. Every value falls in
// its band by size (fractions and negative values included; a value that would read 1024 of a
// band reads 1 of the next); 1024 GB and more stay in GB.
QString FormatSize(double bytes, int decimals = 2, bool withUnit = true);

// Removes every row of `list` whose text (column 0, compared without regard to case: the texts
// folded by QString::toCaseFolded) repeats the text of an earlier row; the earliest stays, with
// its cells, and the order is kept. One pass finds the repeats, yielding to the event loop once
// per row; then they go at once (the current row, the selection and the scroll position of the
// rows kept stay). When rows are added, removed or reordered by anyone else meanwhile, or `stop`
// says so after a yield, it stops there and removes nothing. Works on the top-level rows of a
// QTreeWidget, the list view of the program's windows.
void RemoveDuplicates(QTreeWidget *list, const std::function<bool()> &stop = {});

// Makes `rows` (the list's own rows, reordered, or some of them) the top-level rows of `list`,
// in that order; the rows left out are taken from the list, not deleted. The current row, the
// selection and the scroll position (down and across) stay as they were for the rows kept, and
// the list tells nobody of a new selection.
void ReplaceRows(QTreeWidget *list, const QList<QTreeWidgetItem *> &rows);
