/*
 * Maps a file extension to the format "Save Project" writes, and encodes a plain-text project with
 * a trailing CR LF, in Windows-1252 when every character fits and otherwise as UTF-8 with a
 * byte-order mark. The bytes are written whole through FileReplace, and a failure raises
 * PathFileAccess with FileReplace's reason.
 */
#include "GuideProject.h"

#include "AppError.h"
#include "FileReplace.h"
#include "ProfileIni.h"

namespace GuideProject {

Format formatOfExtension(const QString &extension)
{
    const QString e = extension.toLower();
    if (e == QLatin1String("txt"))
        return Format::PlainText;
    if (e == QLatin1String("rtf") || e == QLatin1String("doc"))
        return Format::Rtf;
    return Format::None;
}

QByteArray plainTextBytes(const QString &text)
{
    const QString all = text + QLatin1String("\r\n");
    bool ok = false;
    const QByteArray ansi = ProfileIni::encodeCp1252(all, &ok);
    if (ok)
        return ansi;
    return QByteArray("\xEF\xBB\xBF") + all.toUtf8();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QString why;
    if (!FileReplace::write(path, bytes, std::nullopt, &why))
        raiseError(AppError::PathFileAccess, QStringLiteral("GuideProject"), why);
}

} // namespace GuideProject
