/*
 * Keeps a JSON store of registry-style keys and regenerates the user's desktop file-type setup
 * from it. An extension key such as ".iso" names a class; the class key holds the description, a
 * DefaultIcon subkey and Shell\<verb>\command subkeys. AddExt and AddMenu check their input, write
 * keys, save, then call UpdateDesktopFileTypes. That call reads the whole store back and rewrites
 * the shared-mime-info package, hicolor icons, .desktop entries and mimeapps.list defaults, then
 * runs update-mime-database and update-desktop-database. A folder set with SetDesktopToolsPath is
 * the only place those two tools are looked for.
 */
#include "FileTypes.h"

#include "AppPaths.h"
#include "FileReplace.h"
#include "Prompts.h"
#include "ReportError.h"
#include "ToolProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <map>

namespace {

// Procedure group under which Guarded reports errors of WriteExt, AddExt and AddMenu.
const QString kModule = QStringLiteral("Module 1");
// Every generated class type starts with this; ContentTypeOf skips such types so a class is never
// made a subclass of one of the program's own generated types.
const QString kMimePrefix = QStringLiteral("application/x-quorvane-");
// Empty means runTool searches the normal executable path.
QString g_toolsPath;

QString dataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString configHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

// Creates any missing parent folders first; a failed write throws PathFileAccess with
// FileReplace's reason appended, which reaches the caller's Guarded.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString why;
    if (!FileReplace::write(path, bytes, std::nullopt, &why))
        raiseError(AppError::PathFileAccess, QStringLiteral("Quorvane"), QStringLiteral("Cannot write ") + why);
}

// The registrations: key -> value name -> data, names compared without regard to case.
class Store
{
public:
    static QString path() { return QDir(dataHome()).filePath(QStringLiteral("quorvane/file-types.json")); }

    // A missing, unreadable or unparsable file gives an empty store, and the next save writes only
    // what was set since.
    Store()
    {
        QFile f(path());
        if (f.open(QIODevice::ReadOnly))
            m_root = QJsonDocument::fromJson(f.readAll()).object();
    }

    // Keys and value names are stored lower-cased, and the key's spelling from its first write is
    // kept under "name". Example: set(".ISO", "", "ISOfile") then set(".iso", "Content Type", t)
    // both land in entry ".iso" named ".ISO".
    void set(const QString &key, const QString &valueName, const QString &data)
    {
        const QString id = key.toLower();
        QJsonObject entry = m_root.value(id).toObject();
        if (!entry.contains(QLatin1String("name")))
            entry.insert(QStringLiteral("name"), key);
        QJsonObject values = entry.value(QLatin1String("values")).toObject();
        values.insert(valueName.toLower(), data);
        entry.insert(QStringLiteral("values"), values);
        m_root.insert(id, entry);
    }

    // An empty value name is the key's default value; a missing key or value gives nullopt, unlike
    // an empty string that was stored.
    std::optional<QString> get(const QString &key, const QString &valueName = QString()) const
    {
        const QJsonObject values = m_root.value(key.toLower()).toObject().value(QLatin1String("values")).toObject();
        const auto it = values.constFind(valueName.toLower());
        if (it == values.constEnd())
            return std::nullopt;
        return it->toString();
    }

    QString text(const QString &key, const QString &valueName = QString()) const
    {
        // Absent and empty values both read as an empty string here.
        return get(key, valueName).value_or(QString());
    }

    // Names (as first written) of the keys below `key`, one level down.
    QStringList subKeys(const QString &key) const
    {
        // Only direct children count. For key "isofile\shell", "isofile\shell\open" yields "open"
        // (cut from the stored name), while "isofile\shell\open\command" is skipped.
        const QString prefix = key.toLower() + QLatin1Char('\\');
        QStringList out;
        for (auto it = m_root.constBegin(); it != m_root.constEnd(); ++it) {
            if (it.key().startsWith(prefix) && !it.key().mid(prefix.size()).contains(QLatin1Char('\\')))
                out.append(it->toObject().value(QLatin1String("name")).toString().mid(prefix.size()));
        }
        return out;
    }

    QStringList keys() const
    {
        // Returns the first-written spellings, in the JSON object's key order.
        QStringList out;
        for (auto it = m_root.constBegin(); it != m_root.constEnd(); ++it)
            out.append(it->toObject().value(QLatin1String("name")).toString());
        return out;
    }

    // Writes the whole store at once, so concurrent Store objects would overwrite each other's
    // changes.
    void save() const { writeFile(path(), QJsonDocument(m_root).toJson()); }

private:
    QJsonObject m_root;
};

// --- command lines as the registrations hold them: "prog" switches "%1" ---

QString quoted(const QString &s)
{
    // No escaping is done, which is why validProgram rejects paths containing a quote.
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Splits a stored command into words: "..." is one word (quotes removed), others end at blanks.
QStringList splitCommand(const QString &command)
{
    // Example: "/opt/app" -x "%1" gives /opt/app, -x, %1. A quote with no closing quote takes the
    // rest of the line; backslashes have no special meaning.
    QStringList words;
    qsizetype i = 0;
    const qsizetype n = command.size();
    while (i < n) {
        while (i < n && command.at(i).isSpace())
            ++i;
        if (i >= n)
            break;
        QString word;
        if (command.at(i) == QLatin1Char('"')) {
            const qsizetype end = command.indexOf(QLatin1Char('"'), i + 1);
            word = command.mid(i + 1, (end < 0 ? n : end) - i - 1);
            i = end < 0 ? n : end + 1;
        } else {
            while (i < n && !command.at(i).isSpace())
                word += command.at(i++);
        }
        words.append(word);
    }
    return words;
}

// --- desktop entry text ---

// A value of type string: backslash, line ends and tabs escaped.
QString desktopString(const QString &s)
{
    // Escaping for a Desktop Entry value of string type; execLine applies it on top of the Exec
    // quoting.
    QString out;
    for (const QChar c : s) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else
            out += c;
    }
    return out;
}

// One argument of Exec, quoted: ", `, $ and \ escaped inside the quotes, % doubled.
QString execArgument(const QString &arg)
{
    // Desktop Entry Exec rules: inside the quotes a backslash goes before ", `, $ and \, and a
    // literal % is doubled, so 100% becomes "100%%".
    QString out;
    for (const QChar c : arg) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            out += QLatin1Char('%');
        out += c;
    }
    return quoted(out);
}

// Exec= from a stored command; "%1" becomes the file. Empty when there is no program.
QString execLine(const QString &command)
{
    // The first word is always quoted as the program, even if it reads "%1". A later "%1" becomes
    // an unquoted %f, and %f is appended when none is there. Example: "/opt/app" "%1" gives
    // "/opt/app" %f. An argument a\b first becomes "a\\b" and then, through desktopString,
    // "a\\\\b".
    const QStringList words = splitCommand(command);
    // An empty or blank program gives an empty line; UpdateDesktopFileTypes and desktopEntry treat
    // that as no handler.
    if (words.isEmpty() || words.first().trimmed().isEmpty())
        return {};
    QStringList exec;
    for (qsizetype i = 0; i < words.size(); ++i)
        exec.append(i > 0 && words.at(i) == QLatin1String("%1") ? QStringLiteral("%f") : execArgument(words.at(i)));
    if (!words.mid(1).contains(QLatin1String("%1")))
        exec.append(QStringLiteral("%f"));
    return desktopString(exec.join(QLatin1Char(' ')));
}

QString xmlEscaped(const QString &s)
{
    return s.toHtmlEscaped();
}

QString classId(const QString &className)
{
    // Example: "My File" gives "my_file". The mime type, icon name and desktop file id all use
    // this, so the three stay in step.
    QString id = className.toLower();
    static const QRegularExpression bad(QStringLiteral("[^a-z0-9_+.-]"));
    id.replace(bad, QStringLiteral("_"));
    return id;
}

struct FileClass
{
    QString name;            // "ISOfile"
    QStringList extensions;  // "iso"
    QString contentType;
    QString description;
    QString icon;
    QString openCommand;
    QList<QPair<QString, QString>> verbs; // caption, command
    // "ISOfile" gives application/x-quorvane-isofile; iconName swaps the slash for a dash, as icon
    // themes name mime-type icons.
    QString mimeType() const { return kMimePrefix + classId(name); }
    QString iconName() const { return QString(mimeType()).replace(QLatin1Char('/'), QLatin1Char('-')); }
    QString desktopId() const { return QStringLiteral("quorvane-") + classId(name) + QStringLiteral(".desktop"); }
};

QList<FileClass> classesOf(const Store &store)
{
    // Keyed by the lower-cased class name, so extensions that point to the same class merge, and
    // classes come out in sorted order. Example: ".iso" and ".img" both naming "ISOfile" make one
    // class with extensions iso and img.
    std::map<QString, FileClass> byId;
    for (const QString &key : store.keys()) {
        if (!key.startsWith(QLatin1Char('.')))
            continue;
        const QString cls = store.text(key);
        if (cls.isEmpty())
            continue;
        FileClass &c = byId[cls.toLower()];
        // The first extension seen fixes the class's spelling and its Content Type; later
        // extensions only add globs.
        if (c.name.isEmpty()) {
            c.name = cls;
            c.contentType = store.text(key, QStringLiteral("Content Type"));
        }
        c.extensions.append(key.mid(1).toLower());
    }
    QList<FileClass> out;
    for (auto &[id, c] : byId) {
        c.description = store.text(c.name);
        c.icon = store.text(c.name + QStringLiteral("\\DefaultIcon"));
        const QString shell = c.name + QStringLiteral("\\Shell");
        c.openCommand = store.text(shell + QStringLiteral("\\Open\\command"));
        // Open is skipped because it becomes the entry's main Exec. A verb's caption is its key's
        // default value, and a verb with no command is dropped later by desktopEntry.
        for (const QString &verb : store.subKeys(shell)) {
            if (verb.compare(QLatin1String("Open"), Qt::CaseInsensitive) == 0)
                continue;
            const QString key = shell + QLatin1Char('\\') + verb;
            c.verbs.append({store.text(key), store.text(key + QStringLiteral("\\command"))});
        }
        out.append(c);
    }
    return out;
}

QByteArray mimePackage(const QList<FileClass> &classes)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    for (const FileClass &c : classes) {
        xml += QStringLiteral("  <mime-type type=\"%1\">\n").arg(c.mimeType());
        xml += QStringLiteral("    <comment>%1</comment>\n").arg(xmlEscaped(c.description));
        // A plain octet-stream parent adds nothing, so it is left out.
        if (!c.contentType.isEmpty() && c.contentType != QLatin1String("application/octet-stream"))
            xml += QStringLiteral("    <sub-class-of type=\"%1\"/>\n").arg(xmlEscaped(c.contentType));
        if (!c.icon.isEmpty())
            xml += QStringLiteral("    <icon name=\"%1\"/>\n").arg(c.iconName());
        // Weight 90 is above the shared-mime-info default of 50, so these globs win over other
        // packages' patterns for the same extension.
        for (const QString &e : c.extensions)
            xml += QStringLiteral("    <glob pattern=\"*.%1\" weight=\"90\"/>\n").arg(xmlEscaped(e));
        xml += QStringLiteral("  </mime-type>\n");
    }
    xml += QStringLiteral("</mime-info>\n");
    return xml.toUtf8();
}

void installIcon(const FileClass &c)
{
    // An icon file that cannot be loaded is skipped silently. Scaling keeps the aspect ratio, so a
    // non-square image saves non-square PNGs at 16, 32 and 48.
    QImage image(c.icon);
    if (image.isNull())
        return;
    for (int size : {16, 32, 48}) {
        const QString path = QDir(dataHome()).filePath(
            QStringLiteral("icons/hicolor/%1x%1/mimetypes/%2.png").arg(size).arg(c.iconName()));
        QDir().mkpath(QFileInfo(path).absolutePath());
        image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation).save(path, "PNG");
    }
}

QByteArray desktopEntry(const FileClass &c)
{
    // The shown name is the program's base name, so /opt/tool/run.sh gives "run"; a program with
    // no base name is used whole.
    const QString program = splitCommand(c.openCommand).value(0);
    QString name = QFileInfo(program).completeBaseName();
    if (name.isEmpty())
        name = program;
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\n");
    text += QStringLiteral("Name=%1\n").arg(desktopString(name));
    text += QStringLiteral("Comment=%1\n").arg(desktopString(c.description));
    text += QStringLiteral("Exec=%1\n").arg(execLine(c.openCommand));
    if (!c.icon.isEmpty())
        text += QStringLiteral("Icon=%1\n").arg(desktopString(c.icon));
    text += QStringLiteral("MimeType=%1;\n").arg(c.mimeType());
    // NoDisplay keeps the entry out of menus; it only serves as the handler for the class's mime
    // type.
    text += QStringLiteral("NoDisplay=true\nTerminal=false\n");
    QStringList actions;
    QString sections;
    for (qsizetype i = 0; i < c.verbs.size(); ++i) {
        const QString exec = execLine(c.verbs.at(i).second);
        if (exec.isEmpty())
            continue;
        // Ids follow the verb's position, so a skipped verb leaves a gap such as verb1, verb3.
        const QString id = QStringLiteral("verb%1").arg(i + 1);
        actions.append(id);
        sections += QStringLiteral("\n[Desktop Action %1]\nName=%2\nExec=%3\n")
                        .arg(id, desktopString(c.verbs.at(i).first), exec);
    }
    if (!actions.isEmpty())
        text += QStringLiteral("Actions=%1;\n").arg(actions.join(QLatin1Char(';')));
    return (text + sections).toUtf8();
}

// Sets `key`=`value` in `section` of mimeapps.list, keeping every other line.
QString withEntry(const QString &text, const QString &section, const QString &key, const QString &value)
{
    // The empty piece after a final newline is dropped, so the joined result always ends with
    // exactly one newline.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QString header = QLatin1Char('[') + section + QLatin1Char(']');
    qsizetype start = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Only the first section with this header is used; headers are compared after trimming.
        if (lines.at(i).trimmed() == header) {
            start = i;
            break;
        }
    }
    const QString entry = key + QLatin1Char('=') + value;
    // A missing section is appended at the end, after one blank line when the text does not
    // already end in one.
    if (start < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QString());
        lines << header << entry;
        return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }
    qsizetype end = start + 1;
    while (end < lines.size() && !lines.at(end).trimmed().startsWith(QLatin1Char('[')))
        ++end;
    for (qsizetype i = start + 1; i < end; ++i) {
        // The key is the text before the first '=', trimmed; a match is replaced in place, keeping
        // its line.
        if (lines.at(i).section(QLatin1Char('='), 0, 0).trimmed() == key) {
            lines[i] = entry;
            return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
        }
    }
    // After the section's last entry, before blank lines that part it from the next.
    qsizetype at = end;
    // Example: with lines [S], a=1, blank, [T], the new entry goes right after a=1.
    while (at > start + 1 && lines.at(at - 1).trimmed().isEmpty())
        --at;
    lines.insert(at, entry);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void setDefaultApplications(const QList<QPair<QString, QString>> &defaults)
{
    // A missing file counts as empty text, and the file is written only when the text changed.
    const QString path = QDir(configHome()).filePath(QStringLiteral("mimeapps.list"));
    QFile f(path);
    QString text = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    f.close();
    const QString before = text;
    for (const auto &[mime, desktop] : defaults) {
        text = withEntry(text, QStringLiteral("Default Applications"), mime, desktop);
        // Added Associations takes a list and so gets a trailing ';'. The whole value is replaced,
        // so other applications listed there for that type are dropped.
        text = withEntry(text, QStringLiteral("Added Associations"), mime, desktop + QLatin1Char(';'));
    }
    if (text != before)
        writeFile(path, text.toUtf8());
}

void runTool(const QString &name, const QString &folder)
{
    // A tool that cannot be found is skipped without notice.
    const QString program = g_toolsPath.isEmpty()
        ? QStandardPaths::findExecutable(name)
        : QStandardPaths::findExecutable(name, {g_toolsPath});
    if (program.isEmpty())
        return;
    QProcess p;
    p.setProgram(program);
    p.setArguments({ToolProcess::pathArgument(folder)});
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start();
    // Waits up to 5 s for the tool to start and 20 s for it to finish; past that it is killed and
    // given 1 s to be reaped. A tool that fails to start is left alone.
    if (p.waitForStarted(5000) && !p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished(1000);
    }
}

bool validProgram(const QString &path)
{
    // The program is stored between quotes in a command line, so a quote or a line break in it
    // would split the stored command.
    return !path.trimmed().isEmpty() && !path.contains(QLatin1Char('"')) && !path.contains(QLatin1Char('\n'))
        && !path.contains(QLatin1Char('\r'));
}

QString typeKeyOf(const QString &e)
{
    // "iso" gives "isofile", the class key used by AddExt and AddMenu.
    return e + QStringLiteral("file");
}

} // namespace

const QList<BuiltInFileType> &BuiltInFileTypes()
{
    static const QList<BuiltInFileType> rows = {
        {QStringLiteral("ISO"), QStringLiteral("iso"), QStringLiteral("Standard ISO Image file"),
         QStringLiteral("Compress ISO Image"), QStringLiteral("application/x-cd-image")},
        {QStringLiteral("CSO"), QStringLiteral("cso"), QStringLiteral("Compressed ISO Image file"),
         QStringLiteral("De-Compress Image file"), QStringLiteral("application/x-compressed-iso")},
    };
    return rows;
}

QString TypeIconFolder()
{
    return AppPaths::resource(QStringLiteral("images"));
}

QString TypeIconFile(const QString &row, int size)
{
    // Only size 16 has its own file: row "ISO" gives images/ISO-16.png, and every other size gives
    // images/ISO.png.
    const QString name = size == 16 ? row + QStringLiteral("-16.png") : row + QStringLiteral(".png");
    return QDir(TypeIconFolder()).filePath(name);
}

QString ProgramPath()
{
    return QCoreApplication::applicationFilePath();
}

std::optional<QString> ExtensionKey(const QString &ext)
{
    // Dots are removed anywhere, so ".iso" gives "iso" and ".tar.gz" gives "targz"; a blank, a
    // slash or an empty result gives nullopt.
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9_+~-]+$"));
    QString e = ext;
    e.remove(QLatin1Char('.'));
    if (!form.match(e).hasMatch())
        return std::nullopt;
    return e;
}

QString ContentTypeOf(const QString &extensionKey)
{
    // Built-in rows match without regard to case and come first; other extensions are looked up
    // through a made-up file name.
    for (const BuiltInFileType &t : BuiltInFileTypes()) {
        if (t.row.compare(extensionKey, Qt::CaseInsensitive) == 0)
            return t.contentType;
    }
    const QMimeDatabase db;
    const QList<QMimeType> types = db.mimeTypesForFileName(QStringLiteral("file.") + extensionKey.toLower());
    for (const QMimeType &t : types) {
        // Once a class is registered the database may return the program's own type first, which
        // must not become its own parent.
        if (!t.name().startsWith(kMimePrefix))
            return t.name();
    }
    return QStringLiteral("application/octet-stream");
}

bool WriteExt(const QString &key, const QString &valueName, const QString &data)
{
    // Saves straight to the store without rebuilding the desktop files; AddExt and AddMenu are the
    // paths that rebuild them.
    return Guarded(kModule, QStringLiteral("WriteExt"), [&] {
        Store store;
        store.set(key, valueName, data);
        store.save();
    });
}

std::optional<QString> ReadExt(const QString &key, const QString &valueName)
{
    return Store().get(key, valueName);
}

// Rebuilt from the whole store every time, and not guarded here, so a failed write throws to the
// caller. The mime package is written even when there are no classes. A class with no open program
// still gets its mime type and icon, but no desktop entry or default.
void UpdateDesktopFileTypes()
{
    const Store store;
    const QList<FileClass> classes = classesOf(store);
    writeFile(QDir(dataHome()).filePath(QStringLiteral("mime/packages/quorvane.xml")), mimePackage(classes));
    QList<QPair<QString, QString>> defaults;
    for (const FileClass &c : classes) {
        if (!c.icon.isEmpty())
            installIcon(c);
        if (execLine(c.openCommand).isEmpty())
            continue;
        writeFile(QDir(dataHome()).filePath(QStringLiteral("applications/") + c.desktopId()), desktopEntry(c));
        defaults.append({c.mimeType(), c.desktopId()});
    }
    setDefaultApplications(defaults);
    // Runs after every file is written, so the rebuilt caches include them.
    runTool(QStringLiteral("update-mime-database"), QDir(dataHome()).filePath(QStringLiteral("mime")));
    runTool(QStringLiteral("update-desktop-database"), QDir(dataHome()).filePath(QStringLiteral("applications")));
}

bool AddExt(const QString &ext, const QString &description, const QString &iconPath,
            const QString &exePath)
{
    const std::optional<QString> e = ExtensionKey(ext);
    // Bad input returns false before Guarded, so no error box is shown for it.
    if (!e || !validProgram(exePath))
        return false;
    return Guarded(kModule, QStringLiteral("AddExt"), [&] {
        // For "iso": ".iso" defaults to "isofile" and gets a Content Type, and "isofile" holds the
        // description. Its DefaultIcon holds the icon path and Shell\Open\command holds "prog"
        // "%1". The save comes first because UpdateDesktopFileTypes reads a fresh Store from disk.
        const QString cls = typeKeyOf(*e);
        Store store;
        store.set(QLatin1Char('.') + *e, QString(), cls);
        store.set(QLatin1Char('.') + *e, QStringLiteral("Content Type"), ContentTypeOf(*e));
        store.set(cls, QString(), description);
        store.set(cls + QStringLiteral("\\DefaultIcon"), QString(), iconPath);
        store.set(cls + QStringLiteral("\\Shell\\Open"), QString(), QString());
        store.set(cls + QStringLiteral("\\Shell\\Open\\command"), QString(),
                  quoted(exePath) + QLatin1Char(' ') + quoted(QStringLiteral("%1")));
        store.save();
        UpdateDesktopFileTypes();
    });
}

bool AddMenu(const QString &ext, const QString &exePath, const QString &verb, const QString &switches)
{
    const std::optional<QString> e = ExtensionKey(ext);
    // A backslash in the verb would nest its key deeper than subKeys looks, so the verb would
    // never reach the desktop entry.
    if (!e || !validProgram(exePath) || verb.trimmed().isEmpty() || verb.contains(QLatin1Char('\\')))
        return false;
    return Guarded(kModule, QStringLiteral("AddMenu"), [&] {
        const QString key = typeKeyOf(*e) + QStringLiteral("\\Shell\\") + verb;
        Store store;
        store.set(key, QString(), verb);
        // The switches go in verbatim; empty switches leave two blanks, which splitCommand passes
        // over.
        store.set(key + QStringLiteral("\\command"), QString(),
                  quoted(exePath) + QLatin1Char(' ') + switches + QLatin1Char(' ') + quoted(QStringLiteral("%1")));
        store.save();
        UpdateDesktopFileTypes();
    });
}

namespace {

// An exact, case-sensitive match on the row, unlike ContentTypeOf.
const BuiltInFileType *builtIn(const QString &row)
{
    for (const BuiltInFileType &t : BuiltInFileTypes()) {
        if (t.row == row)
            return &t;
    }
    return nullptr;
}

} // namespace

void RegisterBuiltInTypes(const QStringList &tickedRows, const QString &iconFolder,
                          const QString &programPath)
{
    // Works through the ticked rows from last to first and skips unknown ones. Each AddExt
    // rebuilds every desktop file and runs both tools again, and the icon is iconFolder/ROW.png.
    for (qsizetype i = tickedRows.size() - 1; i >= 0; --i) {
        if (const BuiltInFileType *t = builtIn(tickedRows.at(i)))
            AddExt(t->row, t->description, QDir(iconFolder).filePath(t->row + QStringLiteral(".png")), programPath);
    }
}

void AddBuiltInVerbs(const QStringList &tickedRows, const QString &programPath)
{
    for (qsizetype i = tickedRows.size() - 1; i >= 0; --i) {
        if (const BuiltInFileType *t = builtIn(tickedRows.at(i)))
            AddMenu(t->row, programPath, t->verb, QString());
    }
}

QStringList RegisterCustomExtensions(const QString &extensions, const QString &iconPath,
                                     const QString &programPath)
{
    QStringList registered;
    // Checked before splitting, so an unset program gives one message instead of one failure per
    // extension.
    if (!validProgram(programPath)) {
        Prompts::MsgBox(QStringLiteral("Choose the software that opens these files first."),
                        Prompts::Exclamation);
        return registered;
    }
    QStringList skipped;
    // Example: "bin: dat::x y" registers bin and dat, passes over the empty piece, and reports "x
    // y" as skipped, quoted as typed.
    for (const QString &piece : extensions.split(QLatin1Char(':'))) {
        const QString trimmed = piece.trimmed();
        if (trimmed.isEmpty())
            continue; // a stray colon
        // The registered list holds each extension's key, with its dots removed.
        if (ExtensionKey(trimmed) && AddExt(trimmed, QStringLiteral("Open With"), iconPath, programPath))
            registered.append(*ExtensionKey(trimmed));
        else
            skipped.append(QLatin1Char('"') + piece + QLatin1Char('"'));
    }
    if (registered.isEmpty() && skipped.isEmpty())
        Prompts::MsgBox(QStringLiteral("Type the extensions to register, separated by a colon \":\"."),
                        Prompts::Exclamation);
    else if (!skipped.isEmpty())
        Prompts::MsgBox(QStringLiteral("Not registered: ") + skipped.join(QStringLiteral(", "))
                            + QStringLiteral("\r\nAn extension is letters and digits, such as bin; "
                                             "separate extensions with a colon \":\"."),
                        Prompts::Exclamation);
    return registered;
}

void SetDesktopToolsPath(const QString &path)
{
    // Once set, only this folder is searched for the tools, not the normal path.
    g_toolsPath = path;
}
