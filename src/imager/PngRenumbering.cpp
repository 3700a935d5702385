/*
 * Lists the PNG files in a folder, reads each all-digit base name as a number, and proposes new
 * names shifted by an offset and padded to four digits. list builds the rows, plan picks the
 * checked rows, orders them and checks the whole set of renames against the folders before
 * anything moves, and renameNoReplace performs one rename. Failures are raised as AppError with
 * the source PNG_ReNamer.
 */
#include "PngRenumbering.h"

#include "AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PngRenumbering {

namespace {

const QString kSource = QStringLiteral("PNG_ReNamer");

QString foldCase(const QString &name)
{
    return name.toCaseFolded();
}

// Maps errno to an AppError number, PathFileAccess when no case matches. The description is the
// number's own text with the path and the system's message.
[[noreturn]] void raiseErrno(int err, const QString &path)
{
    long number = AppError::PathFileAccess;
    switch (err) {
    case EEXIST:
    case ENOTEMPTY:
        number = AppError::FileAlreadyExists;
        break;
    case ENOENT:
        number = AppError::FileNotFound;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        number = AppError::PermissionDenied;
        break;
    case ENOSPC:
        number = AppError::DiskFull;
        break;
    case EIO:
        number = AppError::DeviceIO;
        break;
    default:
        break;
    }
    raiseError(number, kSource,
               QStringLiteral("%1 (%2)").arg(AppError::describe(number), path + QStringLiteral(": ")
                                                                             + QString::fromLocal8Bit(std::strerror(err))));
}

} // namespace

QString Row::newFileName() const
{
    return newBase.isEmpty() ? QString() : newBase + QStringLiteral(".png");
}

std::optional<qint64> numberOf(const QString &base)
{
    // At most 18 digits keeps the value below 10^18, inside qint64. An empty base is not numbered,
    // and "0042" reads as 42.
    if (base.isEmpty() || base.size() > 18)
        return std::nullopt;
    qint64 n = 0;
    for (const QChar c : base) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

QString padded(qint64 n)
{
    // Negative numbers are not padded (-3 stays "-3"); others get at least four digits: 7 gives
    // "0007", and 12345 stays as it is.
    if (n < 0)
        return QString::number(n);
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

QList<Row> list(const QString &folder, int offset)
{
    const QFileInfo info(folder);
    if (!info.isDir())
        raiseError(AppError::PathNotFound, kSource, AppError::describe(AppError::PathNotFound) + QStringLiteral(" (") + folder + QLatin1Char(')'));
    const QDir dir(folder);
    if (!info.isReadable() || !dir.isReadable())
        raiseError(AppError::PermissionDenied, kSource, AppError::describe(AppError::PermissionDenied) + QStringLiteral(" (") + folder + QLatin1Char(')'));

    const QStringList names = dir.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::NoSort);
    QList<Row> rows;
    rows.reserve(names.size());
    for (const QString &name : names) {
        Row r;
        r.folder = folder;
        r.fileName = name;
        // Strips the four-character extension; the "*.png" filter also matches upper-case names
        // such as "A.PNG".
        r.oldBase = name.left(name.size() - 4);
        r.number = numberOf(r.oldBase);
        if (r.number) {
            // Example: "0010.png" with offset -3 becomes 7, so the new base is "0007".
            r.newNumber = *r.number + offset;
            r.newBase = padded(*r.newNumber);
        }
        rows.append(r);
    }
    // Numbered rows come first, in ascending number. Ties and unnumbered rows go by name ignoring
    // case, then by exact name, so the order is total.
    std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        if (a.numbered() != b.numbered())
            return a.numbered();
        if (a.numbered() && *a.number != *b.number)
            return *a.number < *b.number;
        const int byText = a.fileName.compare(b.fileName, Qt::CaseInsensitive);
        return byText != 0 ? byText < 0 : a.fileName < b.fileName;
    });
    return rows;
}

bool isNoOp(const Row &row)
{
    // Only the case differs, or nothing at all: "0012.PNG" to "0012.png" is a no-op, but "12.png"
    // to "0012.png" is not.
    return row.numbered() && row.newFileName().compare(row.fileName, Qt::CaseInsensitive) == 0;
}

Plan plan(const QList<Row> &rows, const QList<bool> &checked, Order order)
{
    Plan p;
    for (int i = 0; i < rows.size(); ++i) {
        // Rows beyond the end of checked count as unchecked.
        if (i < checked.size() && checked[i])
            p.visits.append(i);
    }
    // The numbers decide the order, whatever order the rows are in.
    std::stable_sort(p.visits.begin(), p.visits.end(), [&](int a, int b) {
        const qint64 na = rows[a].number.value_or(-1);
        const qint64 nb = rows[b].number.value_or(-1);
        // Forward visits the highest number first and Backward the lowest. Unnumbered rows count
        // as -1, but the first check loop refuses them.
        return order == Order::Forward ? na > nb : na < nb;
    });

    // What the folders hold now: every name as it is, and by name without regard to case (a
    // name may be there twice on a file system that tells case apart).
    struct Contents
    {
        QSet<QString> exact;
        QHash<QString, int> folded;
    };
    QHash<QString, Contents> present;
    // Reads each folder at most once. The cached contents are then changed as each planned rename
    // is applied, so later checks see the folder as it will be.
    auto contents = [&](const QString &folder) -> Contents & {
        auto it = present.find(folder);
        if (it == present.end()) {
            Contents c;
            const QStringList all = QDir(folder).entryList(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
            for (const QString &n : all) {
                c.exact.insert(n);
                ++c.folded[foldCase(n)];
            }
            it = present.insert(folder, c);
        }
        return *it;
    };
    // Records the first problem and returns the plan at once with it.
    auto refuse = [&](Problem::Kind kind, int row, const QString &name) {
        p.problem = {kind, row, name};
        return p;
    };

    // Every row must be numbered and end up at zero or above before any folder is read.
    for (const int i : p.visits) {
        const Row &r = rows[i];
        if (!r.numbered())
            return refuse(Problem::NotNumbered, i, r.fileName);
        if (*r.newNumber < 0)
            return refuse(Problem::BelowZero, i, r.fileName);
    }
    for (const int i : p.visits) {
        const Row &r = rows[i];
        Contents &c = contents(r.folder);
        if (!c.exact.contains(r.fileName))
            return refuse(Problem::Missing, i, r.fileName);
        if (isNoOp(r))
            continue;
        const QString target = foldCase(r.newFileName());
        // A target held by any name that folds the same, including one made by an earlier planned
        // rename, is refused. Example with +1: visiting 0002 to 0003 first frees 0002 for 0001;
        // the other order collides.
        if (c.folded.value(target) > 0)
            return refuse(Problem::Collision, i, r.newFileName());
        const QString source = foldCase(r.fileName);
        // A count, since two names that fold alike can both be present; the key goes away only
        // when its last name does.
        if (--c.folded[source] <= 0)
            c.folded.remove(source);
        ++c.folded[target];
        c.exact.remove(r.fileName);
        c.exact.insert(r.newFileName());
    }
    return p;
}

void renameNoReplace(const QString &from, const QString &to, Method method)
{
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);

    if (method == Method::Auto) {
        // First tries a rename that fails with EEXIST when the target exists. EINVAL, ENOSYS and
        // EOPNOTSUPP mean the flag is not supported here, so the next method is tried.
        if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
            return;
        const int err = errno;
        if (err != EINVAL && err != ENOSYS && err != EOPNOTSUPP)
            raiseErrno(err, err == EEXIST ? to : from);
        method = Method::LinkUnlink;
    }
    if (method == Method::LinkUnlink) {
        // link fails when the target exists. If unlinking the source then fails, the new link is
        // removed so the file keeps only its old name.
        if (::link(a.constData(), b.constData()) == 0) {
            if (::unlink(a.constData()) == 0)
                return;
            const int err = errno;
            ::unlink(b.constData());
            raiseErrno(err, from);
        }
        const int err = errno;
        // A file system without links (FAT, as on memory sticks) takes the last resort.
        if (err != EPERM && err != EOPNOTSUPP && err != ENOSYS && err != EMLINK)
            raiseErrno(err, err == EEXIST ? to : from);
        method = Method::CheckThenRename;
    }
    struct stat st;
    // lstat also finds a target that is a dangling symbolic link.
    if (::lstat(b.constData(), &st) == 0)
        raiseErrno(EEXIST, to);
    if (::rename(a.constData(), b.constData()) != 0)
        raiseErrno(errno, from);
}

} // namespace PngRenumbering
