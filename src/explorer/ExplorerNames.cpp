/*
 * File-name helpers for the explorer: checking a typed name, renaming without overwriting, and
 * putting text in front of a chosen .txt list. rename tries an atomic no-replace rename first and
 * falls back to look-then-rename where the file system lacks it. addContents borrows frmCiso's
 * dialog when that form exists, refuses a list that is the source itself or too large, and writes
 * the new text and then the list's former contents back through FileReplace.
 */
#include "ExplorerNames.h"

#include "AppError.h"
#include "CommonDialog.h"
#include "FileHelpers.h"
#include "FileReplace.h"
#include "ProfileIni.h"
#include "Prompts.h"
#include "ReadAtMost.h"
#include "frmCiso.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <stdio.h>

namespace ExplorerNames {

QString refusal(const QString &name)
{
    // An empty answer is a cancel; the callers have returned before asking.
    if (!name.isEmpty() && !isSingleName(name))
        return QStringLiteral("\"%1\" is not a valid name.\r\nA name may not be \".\" or \"..\" nor hold \"/\" or \"\\\".")
            .arg(QString(name).remove(QChar(0)));
    return QString();
}

RenameResult rename(const QString &from, const QString &to, QString *error)
{
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
    // With RENAME_NOREPLACE the kernel fails with EEXIST rather than replacing an existing target.
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return RenameResult::Done;
    int err = errno;
    if (err == EINVAL || err == ENOSYS) {
        // A file system without the no-replace rename: look first, then rename.
        struct stat st {};
        // lstat rather than stat, so a dangling symbolic link at the target still counts as
        // existing.
        if (::lstat(b.constData(), &st) == 0)
            return RenameResult::Exists;
        if (::rename(a.constData(), b.constData()) == 0)
            return RenameResult::Done;
        err = errno;
    }
    // EEXIST from either path is reported as Exists, not as a failure.
    if (err == EEXIST)
        return RenameResult::Exists;
    // The error text is optional; with an error string it reads as the source path, ": " and the
    // system message.
    if (error)
        *error = from + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err));
    return RenameResult::Failed;
}

bool addContents(const QString &source, const QString &text, QWidget *owner)
{
    frmCiso *ciso = frmCiso::get();
    CommonDialog local(owner);
    // frmCiso's own dialog is used whenever get() returns a form; otherwise a dialog local to this
    // call is used, owned by owner.
    CommonDialog &dlg = ciso ? ciso->cdlg : local;
    dlg.FileName = QFileInfo(source).fileName();
    dlg.Filter = QStringLiteral("SE - Plugins (*.txt)|*.txt");
    dlg.DialogTitle = QStringLiteral("Add contents");
    // No overwrite prompt: an existing list is the expected choice, since it is extended rather
    // than replaced.
    dlg.Flags &= ~CommonDialog::OFNOverwritePrompt;
    // With CancelError set, Cancel throws; that error number is turned into a plain false below,
    // and any other error is passed on.
    dlg.CancelError = true;
    try {
        dlg.ShowSave();
    } catch (const AppException &e) {
        if (e.error().number == CommonDialog::CancelErrorNumber)
            return false; // the user changed their mind
        throw;
    }
    const QString target = dlg.FileName;
    if (target.isEmpty())
        return false;
    const QString a = QFileInfo(source).canonicalFilePath();
    const QString b = QFileInfo(target).canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist, so a new list never matches the
    // source.
    if (!b.isEmpty() && a == b) {
        Prompts::MsgBox(QStringLiteral("A file cannot be added to itself.\r\nPlease choose another list."),
                        Prompts::Critical + Prompts::OKOnly, QStringLiteral("Quorvane"), owner);
        return false;
    }
    // The list's former contents, read whole: a list that cannot be read whole is left as it is,
    // never written over with the new text alone.
    QString former;
    if (QFileInfo::exists(target)) {
        QFile in(target);
        if (!in.open(QIODevice::ReadOnly))
            raiseError(AppError::PathFileAccess, QStringLiteral("Quorvane"), target + QStringLiteral(": ") + in.errorString());
        // Measured before reading, and once more by what was read, should it have grown.
        const QByteArray bytes = in.size() > FileTextLimit ? QByteArray() : readAtMost(in, FileTextLimit + 1);
        if (in.error() != QFileDevice::NoError)
            raiseError(AppError::DeviceIO, QStringLiteral("Quorvane"), target + QStringLiteral(": ") + in.errorString());
        if (in.size() > FileTextLimit || bytes.size() > FileTextLimit) {
            Prompts::MsgBox(QStringLiteral("%1\r\nis too large to add to (over %2 MB).\r\nThe list was not changed.")
                                .arg(target)
                                .arg(FileTextLimit / (1024 * 1024)),
                            Prompts::Critical + Prompts::OKOnly, QStringLiteral("Quorvane"), owner);
            return false;
        }
        former = ProfileIni::decode(bytes);
    }
    QString why;
    // Text "x" added to a list holding "y" gives "x\r\ny\r\n"; with no former list it gives
    // "x\r\n\r\n".
    if (!FileReplace::write(target, (text + QStringLiteral("\r\n") + former + QStringLiteral("\r\n")).toUtf8(),
                            std::nullopt, &why))
        raiseError(AppError::PathFileAccess, QStringLiteral("Quorvane"), why);
    return true;
}

} // namespace ExplorerNames
