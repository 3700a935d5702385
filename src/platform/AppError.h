#pragma once

#include <QString>

#include <exception>

// A run-time error as the program reports it: a number from the program's error scheme, the
// component that raised it and a description. Procedures that trap errors catch it and show it
// in the one error box; helpers that sort errors by number look at `number`.
struct AppError
{
    long number = 0;
    QString source;
    QString description;

    // The numbers the program sorts on.
    enum : long {
        InvalidCall = 5,
        Overflow = 6,
        OutOfMemory = 7,
        SubscriptOutOfRange = 9,
        TypeMismatch = 13,
        BadFileNameOrNumber = 52,
        FileNotFound = 53,
        BadFileMode = 54,
        FileAlreadyOpen = 55,
        DeviceIO = 57,
        FileAlreadyExists = 58,
        DiskFull = 61,
        PermissionDenied = 70,
        DiskNotReady = 71,
        PathFileAccess = 75,
        PathNotFound = 76,
        ObjectNotSet = 91,
        InvalidPicture = 481,
    };

    // An error carrying the standard description of its number.
    static AppError fromNumber(long number, const QString &source = QStringLiteral("Quorvane"));
    static QString describe(long number);
};

// The exception that carries an AppError through a procedure to its handler.
class AppException : public std::exception
{
public:
    explicit AppException(AppError error) : m_error(std::move(error)) {}
    const AppError &error() const noexcept { return m_error; }
    const char *what() const noexcept override { return "AppException"; }

private:
    AppError m_error;
};

// Raise the error `number` (with its standard description) from `source`.
[[noreturn]] void raiseError(long number, const QString &source = QStringLiteral("Quorvane"),
                             const QString &description = QString());
