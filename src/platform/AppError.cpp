/*
 * Turns an error number into an AppError and throws it. describe maps each number named in
 * AppError's enum to a fixed text, fromNumber builds the record from that text, and raiseError
 * wraps the record in an AppException. A description the caller gives replaces the standard one.
 */
#include "AppError.h"

QString AppError::describe(long number)
{
    switch (number) {
    // Number 0 means no error, so its text is the empty string.
    case 0: return QString();
    case InvalidCall: return QStringLiteral("Invalid procedure call or argument");
    case Overflow: return QStringLiteral("Overflow");
    case OutOfMemory: return QStringLiteral("Out of memory");
    case SubscriptOutOfRange: return QStringLiteral("Subscript out of range");
    case TypeMismatch: return QStringLiteral("Type mismatch");
    case BadFileNameOrNumber: return QStringLiteral("Bad file name or number");
    case FileNotFound: return QStringLiteral("File not found");
    case BadFileMode: return QStringLiteral("Bad file mode");
    case FileAlreadyOpen: return QStringLiteral("File already open");
    case DeviceIO: return QStringLiteral("Device I/O error");
    case FileAlreadyExists: return QStringLiteral("File already exists");
    case DiskFull: return QStringLiteral("Disk full");
    case PermissionDenied: return QStringLiteral("Permission denied");
    case DiskNotReady: return QStringLiteral("Disk not ready");
    case PathFileAccess: return QStringLiteral("Path/File access error");
    case PathNotFound: return QStringLiteral("Path not found");
    case ObjectNotSet: return QStringLiteral("Object variable or With block variable not set");
    case InvalidPicture: return QStringLiteral("Invalid picture");
    // Any number not in the enum falls here, such as the common dialogs' 32755.
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

AppError AppError::fromNumber(long number, const QString &source)
{
    return AppError{number, source, describe(number)};
}

void raiseError(long number, const QString &source, const QString &description)
{
    AppError e = AppError::fromNumber(number, source);
    // An empty description keeps the standard text, so raiseError(53) reads "File not found".
    if (!description.isEmpty())
        e.description = description;
    throw AppException(std::move(e));
}
