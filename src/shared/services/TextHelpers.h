#pragma once

#include <QString>

class QTreeWidget;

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

// Removes every row of `list` whose text (column 0, compared without regard to case) repeats
// the text of an earlier row; the earliest stays and the order is kept. Yields to the event
// loop once per row; when rows are added, removed or reordered by anyone else meanwhile, it
// stops there (what it removed stays removed). Works on the top-level rows of a QTreeWidget, the
// list view of the program's windows.
void RemoveDuplicates(QTreeWidget *list);
