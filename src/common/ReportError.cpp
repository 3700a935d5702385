/*
 * Builds the text of the program's single error box from module, function, number, source and
 * description and shows it; the AppError overload turns the number into text, and
 * errorFromCurrentException maps whatever exception is being handled to an AppError for these
 * reports.
 */
#include "ReportError.h"

#include "Prompts.h"

bool ReportError(const QString &module, const QString &procedure, const QString &number,
                 const QString &source, const QString &description)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString text = QStringLiteral("Error occured:") + crlf
        + QStringLiteral("Module: ") + module + crlf
        + QStringLiteral("Function: ") + procedure + crlf
        + QStringLiteral("Number: ") + number + crlf
        + QStringLiteral("Source: ") + source + crlf
        + QStringLiteral("Description: ") + description;
    Prompts::MsgBox(text, Prompts::Critical + Prompts::OKOnly, QStringLiteral("Quorvane:"));
    return true;
}

bool ReportError(const QString &module, const QString &procedure, const AppError &error)
{
    return ReportError(module, procedure, QString::number(error.number), error.source,
                       error.description);
}

AppError errorFromCurrentException()
{
    try {
        // Rethrows the exception in flight, so this may only be called inside a catch handler;
        // with none active, std::terminate ends the program.
        throw;
    } catch (const AppException &e) {
        return e.error();
    } catch (const std::bad_alloc &) {
        return AppError::fromNumber(AppError::OutOfMemory);
    } catch (const std::exception &e) {
        return AppError{AppError::InvalidCall, QStringLiteral("Quorvane"), QString::fromLocal8Bit(e.what())};
    } catch (...) {
        return AppError::fromNumber(AppError::InvalidCall);
    }
}
