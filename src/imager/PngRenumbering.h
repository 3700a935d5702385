#pragma once

#include <QList>
#include <QString>

#include <optional>

// Renumbering a folder of numbered page pictures ("0001.png", "0002.png" ...): each file whose
// name, without ".png", is a number gets that number plus an offset, written with at least four
// digits ("0003.png", "12346.png").
//
// A run never loses or overwrites a page: before the first rename the whole run is played
// through against what the folder holds at that moment, and a run that would meet an existing
// name (in any letter case), a number below 0, a file that is not numbered or a file that has
// gone is refused before anything is renamed. Each rename then refuses to replace a file at the
// level of the file system.
namespace PngRenumbering {

// One listed file.
struct Row
{
    QString folder;                 // the folder it lies in
    QString fileName;               // its name on disk, letter case as it is ("0001.PNG")
    QString oldBase;                // the name without its last four characters ("0001")
    std::optional<qint64> number;   // the number the name stands for; none for "cover.png"
    std::optional<qint64> newNumber;
    QString newBase;                // the new name without ending ("0003"); "" when not numbered

    bool numbered() const { return number.has_value(); }
    // The new name with the ending the program writes ("0003.png"); "" when not numbered.
    QString newFileName() const;
};

// The number a base name stands for: one to eighteen decimal digits, nothing else.
std::optional<qint64> numberOf(const QString &base);
// `n` written with at least four digits (n >= 0); a number below 0 is written as it is ("-2").
QString padded(qint64 n);

// The regular, not hidden files of `folder` whose names end in ".png" in any letter case, the
// numbered ones in the order of their numbers (equal numbers by name), then the others by name
// without regard to case. Throws AppException 76 when the folder does not exist, 70 when it may
// not be read.
QList<Row> list(const QString &folder, int offset);

// The visiting order: Forward from the highest number to the lowest (for a positive offset),
// Reverse from the lowest to the highest (for a negative one).
enum class Order { Forward, Reverse };

// Why a run is refused.
struct Problem
{
    enum Kind {
        None,
        Collision,      // `row` would take `name`, which another file holds at that moment
        BelowZero,      // `row` would get a number below 0
        NotNumbered,    // `row`'s name is not a number
        Missing,        // `row`'s file is no longer in the folder
    };
    Kind kind = None;
    int row = -1;
    QString name;
};

struct Plan
{
    QList<int> visits;   // indexes of the checked rows in the order they are renamed
    Problem problem;     // kind None: the run may start
};

// Plays the run of the checked rows (`checked[i]` for `rows[i]`) through, in `order`, against
// the folder as it is now.
Plan plan(const QList<Row> &rows, const QList<bool> &checked, Order order);

// True when the rename of `row` changes nothing on disk (the same name, in any letter case).
bool isNoOp(const Row &row);

// How renameNoReplace guarantees that it replaces nothing.
enum class Method {
    Auto,           // renameat2 RENAME_NOREPLACE; where the file system lacks it, LinkUnlink;
                    // where it has no links either (FAT), CheckThenRename
    LinkUnlink,     // link the new name (fails when it exists), then unlink the old one
    CheckThenRename // look for the new name, then rename: not atomic, the last resort
};

// Renames `from` to `to` (full paths) without ever replacing a file. Throws AppException 58
// when `to` exists, 53 when `from` is missing, 70 when it may not be renamed, 75 otherwise.
void renameNoReplace(const QString &from, const QString &to, Method method = Method::Auto);

} // namespace PngRenumbering
