#pragma once

#include <QByteArray>
#include <QString>

// Guide project files, without widgets: which format a name asks for and how a plain-text
// project is written.
namespace GuideProject {

enum class Format { None, PlainText, Rtf };

// The format "Save Project" writes for a file extension (FileExtension's result, any case):
// "txt" plain text, "rtf" and "doc" RTF, anything else (also "Unknown") none.
Format formatOfExtension(const QString &extension);

// The bytes of a plain-text project: the text (lines already ending in CR LF) followed by CR LF,
// in Windows-1252. Text that Windows-1252 cannot hold is written as UTF-8 with its byte-order
// mark instead, so nothing is lost (the file opens again as UTF-8).
QByteArray plainTextBytes(const QString &text);

// Replaces the file at `path` whole with `bytes` (the old file stays when writing fails).
// Raises an AppException (number 75, the reason as its description) on failure.
void writeFile(const QString &path, const QByteArray &bytes);

} // namespace GuideProject
