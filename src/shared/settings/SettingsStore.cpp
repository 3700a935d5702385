#include "SettingsStore.h"

#include "AppPaths.h"
#include "FileHelpers.h"
#include "ProfileIni.h"
#include "Prompts.h"
#include "ReportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString kModule = QStringLiteral("Module 2");

void fileNotFound(const QString &file)
{
    Prompts::MsgBox(file + QStringLiteral(" not found."), Prompts::Critical,
                    QStringLiteral("File Not Found"));
}

// The one registry value the program writes: its start-with-the-session entry.
bool isRunValue(const QString &name)
{
    static const QString hkcu = QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\\Quorvane");
    static const QString full = QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\\Quorvane");
    return name.compare(hkcu, Qt::CaseInsensitive) == 0 || name.compare(full, Qt::CaseInsensitive) == 0;
}

} // namespace

QString ReadINI(const QString &section, const QString &key, const QString &file)
{
    return ProfileIni::read(file, section, key, QString());
}

QString ReadOpt(const QString &section, const QString &key, const QString &defaultValue)
{
    return ProfileIni::read(AppPaths::optIni(), section, key, defaultValue);
}

bool WriteOpt(const QString &section, const QString &key, const QString &value)
{
    return ProfileIni::write(AppPaths::optIni(), section, key, value, ProfileIni::ownerOnlyMode(),
                             /*forceMode=*/true);
}

std::optional<bool> SectionExists(const QString &file, const QString &section)
{
    std::optional<bool> result;
    Guarded(kModule, QStringLiteral("SectionExists"), [&] {
        if (!isNormalFile(file)) {
            fileNotFound(file);
            return;
        }
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            raiseError(AppError::PermissionDenied, QStringLiteral("Quorvane"));
        QByteArray bytes = f.readAll();
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        const QString text = ProfileIni::decode(bytes);
        const QString header = QLatin1Char('[') + section + QLatin1Char(']');
        // Line by line, ends CR LF, LF or a lone CR; the whole line must match.
        qsizetype start = 0;
        const qsizetype n = text.size();
        while (start < n) {
            qsizetype end = start;
            while (end < n && text.at(end) != QLatin1Char('\r') && text.at(end) != QLatin1Char('\n'))
                ++end;
            if (QStringView(text).mid(start, end - start) == header) {
                result = true;
                return;
            }
            result = false;
            if (end < n && text.at(end) == QLatin1Char('\r') && end + 1 < n && text.at(end + 1) == QLatin1Char('\n'))
                ++end;
            start = end + 1;
        }
    });
    return result;
}

int DeleteSection(const QString &file, const QString &section)
{
    int done = 0;
    Guarded(kModule, QStringLiteral("DeleteSection"), [&] {
        if (!isNormalFile(file)) {
            fileNotFound(file);
            return;
        }
        if (SectionExists(file, section) != true) {
            Prompts::MsgBox(QStringLiteral("Section, ") + section
                                + QStringLiteral(", Not Found. ~(DeleteSection)\r\n"
                                                 "Verify spelling and capitilization is correct.  Case-sensative."),
                            Prompts::Information, QStringLiteral("Section Not Found."));
            return;
        }
        // A file that could not be written is not reported as done.
        if (ProfileIni::removeSection(file, section))
            done = 1;
    });
    return done;
}

QString AutostartEntryPath()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is invalid and ignored.
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return QDir(config).filePath(QStringLiteral("autostart/quorvane.desktop"));
}

QString DesktopExecQuote(const QString &program)
{
    // Quoting rule of Exec: inside double quotes, " ` $ and \ take a backslash.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    // Then the escapes of a string value (applied before the quoting rule when read), and '%'
    // doubled so that it is no field code.
    QString out;
    for (const QChar c : quoted) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c == QLatin1Char('%'))
            out += QStringLiteral("%%");
        else
            out += c;
    }
    return out;
}

bool RegWrite(const QString &name, const QString &value)
{
    if (!isRunValue(name))
        return false;
    // A line break cannot be written into a desktop entry's Exec key.
    if (value.trimmed().isEmpty() || value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
        return false;
    const QString path = AutostartEntryPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    const QString text = QStringLiteral(
                             "[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Quorvane\n"
                             "Comment=PSP companion: serves games, compresses images, explores the memory stick\n"
                             "Exec=%1\n"
                             "Terminal=false\n"
                             "X-GNOME-Autostart-enabled=true\n")
                             .arg(DesktopExecQuote(value));
    QSaveFile out(path);
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = text.toUtf8();
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

bool RegDelete(const QString &name)
{
    if (!isRunValue(name))
        return false;
    const QString path = AutostartEntryPath();
    QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    return QFile::remove(path);
}
