/*
 * Holds the PS1 wizard's work apart from its window: argument lists and display text for the two
 * tools, game-ID cleaning, picking how a tool is started, and the file steps. Every file step
 * checks its inputs before it touches the disk and reports failure through fail(), which never
 * returns, so the first failed check ends the step. File copies go through FileReplace::SaveFile,
 * and the tree walks in removeTree and copyFolderOver never descend into linked folders.
 */
#include "PopstationSteps.h"

#include "AppError.h"
#include "FileHelpers.h"
#include "FileReplace.h"
#include "ToolProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace PopstationSteps {

namespace {

// The message is the number's description, a colon and the path, so the user sees which file or
// folder the step stopped on.
[[noreturn]] void fail(long number, const QString &path)
{
    raiseError(number, QStringLiteral("Quorvane"), QStringLiteral("%1: %2").arg(AppError::describe(number), path));
}

QString join(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(name);
}

void makeWritable(const QString &path)
{
    // Owner read, write and execute are added to the existing bits; a failure here is not checked
    // and shows up later as a failed removal.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Removes a folder's contents and then the folder, never following a link.
void removeTree(const QString &folder)
{
    // Done first: entries cannot be removed from a folder that lacks owner write, nor listed
    // without read and execute.
    makeWritable(folder);
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &e : entries) {
        const QString path = e.absoluteFilePath();
        // A link to a folder is removed as a link, so the folder it points at is left untouched.
        if (e.isDir() && !e.isSymLink()) {
            removeTree(path);
        } else if (!QFile::remove(path)) {
            fail(AppError::PermissionDenied, path);
        }
    }
    // rmdir succeeds only on an empty folder, so anything left behind is reported as
    // PermissionDenied.
    if (!QDir().rmdir(folder))
        fail(AppError::PermissionDenied, folder);
}

} // namespace

QStringList popstationArguments(const QString &title, const QString &gameId, int level, const QString &image,
                                const QString &toolFolder)
{
    // Title "GAME", ID "SLUS12345" and level 5 give {"GAME", "SLUS12345", "5", image path}.
    return {title, gameId, QString::number(level), ToolProcess::pathArgument(image, toolFolder)};
}

QStringList docmakerArguments(const QString &gameId, const QString &pageFolder, const QString &toolFolder)
{
    return {gameId, ToolProcess::pathArgument(pageFolder, toolFolder)};
}

QString commandLine(const QString &program, const QStringList &arguments)
{
    QString line = program;
    // Each argument is wrapped in double quotes as it stands: "popstation" with {"A B", "1"} gives
    // popstation "A B" "1".
    for (const QString &a : arguments)
        line += QStringLiteral(" \"%1\"").arg(a);
    return line;
}

QString cleanGameId(const QString &text)
{
    QString out = text;
    out.remove(QLatin1Char('.'));
    out.remove(QLatin1Char('_'));
    out.remove(QLatin1Char('-'));
    return out;
}

int removedBefore(const QString &text, int position)
{
    const QString head = text.left(position);
    // The head's length minus its cleaned length: for "SL-US.1" at position 3 the head "SL-" loses
    // its "-", giving 1.
    return int(head.size() - cleanGameId(head).size());
}

bool isWindowsProgram(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Only the first two bytes are read; a file that cannot be opened or is shorter than two bytes
    // is not a Windows program.
    return f.read(2) == "MZ";
}

std::optional<Launch> launch(const QString &tool, const QStringList &arguments, QString *problem, const QString &wine)
{
    if (!isWindowsProgram(tool))
        return Launch{tool, arguments};
    // An explicit wine path is used as given; otherwise PATH is searched, and an empty result
    // means no wine.
    const QString runner = wine.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("wine")) : wine;
    if (runner.isEmpty()) {
        if (problem) {
            *problem = QStringLiteral("%1 is a Windows program. Install wine to run it, or pick a version of the "
                                      "tool made for this system.")
                           .arg(QFileInfo(tool).fileName());
        }
        return std::nullopt;
    }
    // Wine takes the tool's path as its first argument, ahead of the tool's own arguments.
    return Launch{runner, QStringList{ToolProcess::pathArgument(tool)} + arguments};
}

void createFolder(const QString &work, const QString &name)
{
    if (!isSingleName(name))
        fail(AppError::InvalidCall, name);
    // mkdir makes only one level and also fails when the folder already exists, so both cases
    // raise PathNotFound.
    if (!QFileInfo(work).isDir() || !QDir(work).mkdir(name))
        fail(AppError::PathNotFound, join(work, name));
}

void copyFileOver(const QString &from, const QString &to)
{
    QFile source(from);
    if (!QFileInfo(from).isFile())
        fail(AppError::FileNotFound, from);
    if (!QFileInfo(QFileInfo(to).absolutePath()).isDir())
        fail(AppError::PathNotFound, QFileInfo(to).absolutePath());
    if (!source.open(QIODevice::ReadOnly))
        fail(AppError::PermissionDenied, from);
    FileReplace::SaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        fail(AppError::PermissionDenied, to);
    char buffer[1 << 16];
    for (;;) {
        const qint64 n = source.read(buffer, sizeof buffer);
        if (n < 0)
            fail(AppError::DeviceIO, from);
        if (n == 0)
            break;
        // A short write counts as a failure; the target is then never committed.
        if (target.write(buffer, n) != n)
            fail(AppError::DeviceIO, to);
    }
    if (!target.commit())
        fail(AppError::DeviceIO, to);
}

void moveFileInto(const QString &file, const QString &folder)
{
    if (!QFileInfo(file).isFile())
        fail(AppError::FileNotFound, file);
    if (!QFileInfo(folder).isDir())
        fail(AppError::PathNotFound, folder);
    // A file of that name in any letter case is the same file to the design's file system.
    const QString name = QFileInfo(file).fileName();
    const QString existing = findIgnoringCase(folder, name);
    // A dangling link is also counted, since exists() follows links and would miss it.
    if (QFileInfo::exists(existing) || QFileInfo(existing).isSymLink())
        fail(AppError::FileAlreadyExists, existing);
    if (!QFile::rename(file, join(folder, name)))
        fail(AppError::PermissionDenied, file);
}

void deleteFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() && !info.isSymLink())
        fail(AppError::FileNotFound, path);
    if (!QFile::remove(path))
        fail(AppError::PermissionDenied, path);
}

void deleteGameFolder(const QString &work, const QString &name)
{
    // An empty `work` is refused because joining would give a path relative to the current folder.
    if (work.isEmpty() || !isSingleName(name))
        fail(AppError::InvalidCall, join(work, name));
    const QString path = join(work, name);
    const QFileInfo info(path);
    // Checked before isDir(), which follows links and would otherwise empty the linked folder.
    if (info.isSymLink()) {
        if (!QFile::remove(path))
            fail(AppError::PermissionDenied, path);
        return;
    }
    if (!info.isDir())
        fail(AppError::PathNotFound, path);
    removeTree(path);
}

void copyFolderOver(const QString &from, const QString &to)
{
    const QFileInfo source(from);
    if (!source.isDir())
        fail(AppError::PathNotFound, from);
    const QString canonical = source.canonicalFilePath();
    const QString target = QDir::cleanPath(QDir(to).absolutePath());
    QString targetReal = target;
    // The deepest existing folder of the target tells where it really is.
    for (QFileInfo up(target); !up.exists(); up = QFileInfo(up.absolutePath())) {
        if (up.absoluteFilePath() == QLatin1String("/"))
            break;
        targetReal = up.absolutePath();
    }
    const QString realBase = QFileInfo(targetReal).canonicalFilePath();
    const QString realTarget = QDir::cleanPath(realBase + target.mid(targetReal.size()));
    // The "/" keeps a sibling such as /x/ab from being taken as inside /x/a.
    if (realTarget == canonical || realTarget.startsWith(canonical + QLatin1Char('/')))
        raiseError(AppError::InvalidCall, QStringLiteral("Quorvane"),
                   QStringLiteral("A folder cannot be copied into itself: %1").arg(to));
    if (!QDir().mkpath(target))
        fail(AppError::PathNotFound, target);
    const QFileInfoList entries = QDir(from).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &e : entries) {
        const QString dest = join(target, e.fileName());
        if (e.isDir()) {
            // Linked folders are skipped entirely; a linked file is copied through copyFileOver
            // like any other file.
            if (!e.isSymLink())   // a linked folder could lead back into this one
                copyFolderOver(e.absoluteFilePath(), dest);
        } else {
            copyFileOver(e.absoluteFilePath(), dest);
        }
    }
}

QString withUpperCaseName(const QString &picked)
{
    QString path = picked;
    // Trailing slashes go, except for a lone "/": "/w/game/" gives "/w/GAME", and "game" with no
    // slash gives "GAME".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    return path.left(cut + 1) + path.mid(cut + 1).toUpper();
}

} // namespace PopstationSteps
