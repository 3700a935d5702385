/*
 * Turns a chosen folder and its drive root into the quoted path a host server serves and the path
 * saved in the settings, and builds the servers' process arguments and display text. serve chains
 * belowRoot, dropIsoFolders and servedPath; restoredFolder joins the saved parts again at
 * start-up. usbCommand and netCommand both fill two forms of each command: arguments with the
 * target unquoted and wrapped by ToolProcess::pathArgument, and display text that keeps the
 * quotes.
 */
#include "HostServers.h"

#include "ToolProcess.h"

#include <QDir>
#include <QFileInfo>

namespace HostServers {

namespace {
const QChar kSep = QLatin1Char('/');
const QChar kQuote = QLatin1Char('"');
} // namespace

// The added separator keeps "/media/PSP2" from counting as below "/media/PSP". The root "/" takes
// any path that starts with "/"; an empty root takes none.
bool isBelow(const QString &path, const QString &root)
{
    if (root.isEmpty())
        return false;
    if (root == QLatin1String("/"))
        return path.startsWith(kSep);
    return path == root || path.startsWith(root + kSep);
}

// Root "/media/PSP" and path "/media/PSP/ISO/a" give "ISO/a"; root "/" and "/home/x" give
// "home/x".
QString belowRoot(const QString &root, const QString &path)
{
    if (!isBelow(path, root) || path == root)
        return QString();
    return root == QLatin1String("/") ? path.mid(1) : path.mid(root.size() + 1);
}

// "PSP/ISO" splits to PSP and ISO, keeps PSP and, as the last part was dropped, gives "PSP/".
// "ISO/games" gives "games"; "ISO" alone gives "" with no "/" added.
QString dropIsoFolders(const QString &below)
{
    const QStringList parts = below.split(kSep);
    QStringList kept;
    bool droppedLast = false;
    for (const QString &p : parts) {
        // Reset on every part, so only the final part decides the trailing "/".
        droppedLast = p == QLatin1String("ISO") || p == QLatin1String("iso");
        if (!droppedLast)
            kept.append(p);
    }
    QString out = kept.join(kSep);
    if (droppedLast && !out.isEmpty() && !out.endsWith(kSep))
        out += kSep;
    return out;
}

QString servedPath(const QString &drive, const QString &below)
{
    // The root "/" becomes empty so the result does not begin with "//": "/" and "home/x" give
    // "\"/home/x\"".
    const QString root = drive == QLatin1String("/") ? QString() : drive;
    return kQuote + root + kSep + below + kQuote;
}

ServedFolder serve(const QString &drive, const QString &folder, bool keepIso, const QString &isoName)
{
    ServedFolder s;
    s.drive = drive;
    s.fullLength = int(folder.size());
    s.below = belowRoot(drive, folder);
    if (!keepIso)
        s.below = dropIsoFolders(s.below);
    s.target = servedPath(drive, s.below);
    // With below "games" and isoName "ISO", the saved path is "games/ISO".
    s.savedPath = keepIso ? s.below + kSep + isoName : s.below;
    return s;
}

QString restoredFolder(const QString &drive, const QString &savedPath, const QString &isoName)
{
    if (drive.isEmpty())
        return QString();
    // cleanPath folds the doubled separator that the root "/" gives ("/" + "/" + "games" becomes
    // "/games").
    const QString joined = QDir::cleanPath(drive + kSep + savedPath);
    // The parent is tried only when the joined path is no folder and its last name equals isoName;
    // otherwise the joined path comes back even if it does not exist.
    if (QFileInfo(joined).isDir() || isoName.isEmpty())
        return joined;
    if (QFileInfo(joined).fileName() == isoName) {
        const QString parent = QFileInfo(joined).path();
        if (QFileInfo(parent).isDir())
            return parent;
    }
    return joined;
}

QString unquoted(const QString &target)
{
    // A lone quote mark, or a quote at one end only, is left as it is.
    if (target.size() >= 2 && target.startsWith(kQuote) && target.endsWith(kQuote))
        return target.mid(1, target.size() - 2);
    return target;
}

ToolCommand usbCommand(const QString &program, const QList<UsbSwitch> &switches,
                       const QString &target)
{
    ToolCommand c;
    c.program = program;
    QString text;
    for (const UsbSwitch &s : switches) {
        text += s.caption + QLatin1Char(' ');
        c.arguments.append(s.caption);
        if (s.hasValue) {
            text += s.value + QLatin1Char(' ');
            // Only the argument wraps a path value; the display text shows the value as typed.
            c.arguments.append(s.valueIsPath ? ToolProcess::pathArgument(s.value) : s.value);
        }
    }
    c.arguments.append(ToolProcess::pathArgument(unquoted(target)));
    c.commandLine = program + QLatin1Char(' ') + text + target;
    return c;
}

// " -l the password" gives "-l" and "the password"; " -r" gives "-r"; "" gives nothing. Only one
// leading blank is removed.
QStringList switchArguments(const QString &switchText)
{
    QString t = switchText;
    if (t.startsWith(QLatin1Char(' ')))
        t.remove(0, 1);
    if (t.isEmpty())
        return {};
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return {t};
    return {t.left(blank), t.mid(blank + 1)};
}

ToolCommand netCommand(const QString &program, const QStringList &switchTexts, const QString &target)
{
    ToolCommand c;
    c.program = program;
    for (const QString &s : switchTexts)
        c.arguments.append(switchArguments(s));
    c.arguments.append(ToolProcess::pathArgument(unquoted(target)));
    // The texts are joined with nothing, as each begins with its own blank: program "n" with " -r"
    // and " -p 7513" gives "n  -r -p 7513 \"t\"".
    c.commandLine = program + QLatin1Char(' ') + switchTexts.join(QString()) + QLatin1Char(' ') + target;
    return c;
}

ToolCommand bareCommand(const QString &program)
{
    // The display text ends in a blank, with no arguments behind it.
    return {program, {}, program + QLatin1Char(' ')};
}

} // namespace HostServers
