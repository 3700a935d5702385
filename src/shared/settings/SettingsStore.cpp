#include "SettingsStore.h"

#include "AppPaths.h"
#include "FileHelpers.h"
#include "FileReplace.h"
#include "ProfileIni.h"
#include "Prompts.h"
#include "ReportError.h"
#include "TextHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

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

QString keyOf(const QString &file)
{
    return QDir::cleanPath(QFileInfo(file).absoluteFilePath());
}

// Opt.ini holds the network password: kept readable by its owner only.
bool isOptIni(const QString &file)
{
    return keyOf(file) == keyOf(AppPaths::optIni());
}

// An Opt.ini too large to be a settings file, or in an encoding that cannot be told: left alone
// until the settings window's Save, with this copy in memory standing in for it meanwhile.
struct StandIn
{
    QString key; // of the file it stands in for
    IniDocument doc;
    qint64 size = 0;            // of a file too large
    bool unknownEncoding = false;
    bool told = false;
};

std::optional<StandIn> &standIn()
{
    static std::optional<StandIn> s;
    return s;
}

ProfileIni::Loaded standInLoaded()
{
    ProfileIni::Loaded loaded;
    loaded.doc = standIn()->doc;
    loaded.exists = true;
    return loaded;
}

bool standsIn(const QString &file)
{
    return standIn() && standIn()->key == keyOf(file);
}

// A file as the store reads it: Opt.ini from the stand-in while there is one (which the first
// look at an Opt.ini that is too large, or whose encoding cannot be told, sets up).
ProfileIni::Loaded loadFile(const QString &file)
{
    if (standsIn(file))
        return standInLoaded();
    ProfileIni::Loaded loaded = ProfileIni::load(file);
    if ((loaded.tooLarge || loaded.unknownEncoding) && isOptIni(file)) {
        standIn().emplace();
        standIn()->key = keyOf(file);
        standIn()->size = loaded.size;
        standIn()->unknownEncoding = loaded.unknownEncoding;
        return standInLoaded();
    }
    return loaded;
}

// Replaces a file with `doc`; Opt.ini's stand-in takes it instead, unless this is the user's Save,
// which replaces the file and ends the stand-in.
bool saveFile(const QString &file, const IniDocument &doc, bool exists, QFileDevice::Permissions mode,
              bool forceMode, QString *error, bool userSave = false)
{
    if (standsIn(file)) {
        if (!userSave) {
            standIn()->doc = doc;
            return true;
        }
        if (!ProfileIni::save(file, doc, true, mode, forceMode, error))
            return false;
        standIn().reset();
        return true;
    }
    return ProfileIni::save(file, doc, exists, mode, forceMode, error);
}

} // namespace

struct SettingsTransaction::State
{
    QString file;
    QString key;
    ProfileIni::Loaded loaded;
    bool dirty = false;
    bool failed = false;   // a joined transaction was left without its commit
    bool userSave = false; // the settings window's Save is part of it
};

namespace {

QList<SettingsTransaction::State *> &openStates()
{
    static QList<SettingsTransaction::State *> states;
    return states;
}

} // namespace

SettingsTransaction::SettingsTransaction() : SettingsTransaction(AppPaths::optIni())
{
}

SettingsTransaction::SettingsTransaction(const QString &file) : m_state(nullptr), m_owner(true)
{
    const QString key = keyOf(file);
    for (State *s : openStates()) {
        if (s->key == key) {
            m_state = s;
            m_owner = false;
            return;
        }
    }
    m_state = new State;
    m_state->file = file;
    m_state->key = key;
    m_state->loaded = loadFile(file);
    openStates().append(m_state);
}

SettingsTransaction::~SettingsTransaction()
{
    if (!m_state)
        return; // committed
    if (!m_owner) {
        m_state->failed = true; // left without its commit: the action it was part of failed
        return;
    }
    openStates().removeAll(m_state);
    delete m_state;
}

IniDocument &SettingsTransaction::document()
{
    // Every change goes through here: the copy is taken as changed.
    m_state->dirty = true;
    return m_state->loaded.doc;
}

const QString &SettingsTransaction::file() const
{
    return m_state->file;
}

bool SettingsTransaction::commitSave(QString *error)
{
    if (m_state)
        m_state->userSave = true;
    return commit(error);
}

bool SettingsTransaction::commit(QString *error)
{
    State *state = m_state;
    if (!m_owner) {
        m_state = nullptr;
        return !state->failed && state->loaded.readable;
    }
    openStates().removeAll(state);
    m_state = nullptr;
    const std::unique_ptr<State> gone(state);
    if (state->failed) {
        if (error)
            *error = QStringLiteral("A change to %1 failed; nothing was written.").arg(state->file);
        return false;
    }
    if (!state->loaded.readable) {
        if (error)
            *error = ProfileIni::unreadable(state->file, state->loaded);
        return false;
    }
    if (!state->dirty)
        return true;
    const bool opt = isOptIni(state->file);
    return saveFile(state->file, state->loaded.doc, state->loaded.exists,
                    opt ? ProfileIni::ownerOnlyMode() : ProfileIni::defaultMode(), /*forceMode=*/opt, error,
                    state->userSave);
}

namespace {

// The open transaction's state on `file`; nullptr when none is open.
SettingsTransaction::State *openOn(const QString &file)
{
    if (openStates().isEmpty())
        return nullptr;
    const QString key = keyOf(file);
    for (SettingsTransaction::State *s : openStates())
        if (s->key == key)
            return s;
    return nullptr;
}

std::optional<QString> readValue(const QString &file, const QString &section, const QString &key)
{
    if (const SettingsTransaction::State *s = openOn(file))
        return s->loaded.doc.value(section, key);
    return loadFile(file).doc.value(section, key);
}

bool writeOpt(const QString &section, const QString &key, const QString &value, QString *error,
              IniDocument::Quotes quotes)
{
    const QString file = AppPaths::optIni();
    SettingsTransaction::State *open = openOn(file);
    ProfileIni::Loaded loaded = open ? ProfileIni::Loaded() : loadFile(file);
    ProfileIni::Loaded &target = open ? open->loaded : loaded;
    if (!target.readable) {
        if (error)
            *error = ProfileIni::unreadable(file, target);
        return false;
    }
    if (!target.doc.setValue(section, key, value, error, quotes))
        return false;
    if (open) {
        open->dirty = true;
        return true;
    }
    return saveFile(file, target.doc, target.exists, ProfileIni::ownerOnlyMode(), /*forceMode=*/true, error);
}

} // namespace

IniDocument ReadDocument(const QString &file)
{
    if (const SettingsTransaction::State *s = openOn(file))
        return s->loaded.doc;
    return loadFile(file).doc;
}

QString ReadINI(const QString &section, const QString &key, const QString &file)
{
    return readValue(file, section, key).value_or(QString());
}

QString ReadOpt(const QString &section, const QString &key, const QString &defaultValue)
{
    return readValue(AppPaths::optIni(), section, key).value_or(defaultValue);
}

bool WriteOpt(const QString &section, const QString &key, const QString &value, QString *error)
{
    return writeOpt(section, key, value, error, IniDocument::Quotes::AsNeeded);
}

bool WriteOptQuoted(const QString &section, const QString &key, const QString &value, QString *error)
{
    return writeOpt(section, key, value, error, IniDocument::Quotes::Always);
}

QString RefusedSettingsMessage()
{
    const QString file = AppPaths::optIni();
    if (!standsIn(file) && !openOn(file))
        loadFile(file);
    if (!standsIn(file))
        return QString();
    const QString why = standIn()->unknownEncoding
        ? QStringLiteral("The settings file could not be read: it holds NUL bytes as UTF-16 text does, but how "
                         "its text is encoded cannot be told (it has no byte-order mark, and its NUL bytes do "
                         "not stand on one side of its characters):")
        : QStringLiteral("The settings file is too large to be one (%1; a settings file holds a few kilobytes, "
                         "and one over %2 is not read):")
              .arg(FormatSize(double(standIn()->size)), FormatSize(double(ProfileIni::MaxFileBytes), 0));
    return why
        + QStringLiteral("\r\n\r\n%1\r\n\r\n"
                         "It was left as it is, and Quorvane runs on its default settings. Nothing is written "
                         "to it until you save the settings (Options, Save), which replaces it.")
              .arg(QDir::toNativeSeparators(file));
}

void ReportRefusedSettings(QWidget *owner)
{
    const QString message = RefusedSettingsMessage();
    if (message.isEmpty() || standIn()->told)
        return;
    standIn()->told = true;
    Prompts::MsgBox(message, Prompts::Exclamation + Prompts::OKOnly, QStringLiteral("Quorvane: Opt.ini"), owner);
}

std::optional<bool> SectionExists(const QString &file, const QString &section)
{
    std::optional<bool> result;
    Guarded(kModule, QStringLiteral("SectionExists"), [&] {
        const SettingsTransaction::State *open = openOn(file);
        if (!(open && open->loaded.exists) && !isNormalFile(file)) {
            fileNotFound(file);
            return;
        }
        const ProfileIni::Loaded loaded = open ? open->loaded : loadFile(file);
        if (!loaded.readable)
            raiseError(AppError::PermissionDenied, QStringLiteral("Quorvane"));
        // A line that is exactly the header; an empty file answers nothing.
        if (!loaded.doc.isEmpty())
            result = loaded.doc.hasExactHeader(section);
    });
    return result;
}

int DeleteSection(const QString &file, const QString &section)
{
    int done = 0;
    Guarded(kModule, QStringLiteral("DeleteSection"), [&] {
        SettingsTransaction::State *open = openOn(file);
        if (!(open && open->loaded.exists) && !isNormalFile(file)) {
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
        // What goes is what was found: the sections under exactly that header line.
        if (open) {
            open->loaded.doc.removeExactSection(section);
            open->dirty = true;
            done = 1;
            return;
        }
        ProfileIni::Loaded loaded = loadFile(file);
        loaded.doc.removeExactSection(section);
        // A file that could not be written is not reported as done.
        if (saveFile(file, loaded.doc, true, ProfileIni::ownerOnlyMode(), false, nullptr))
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
    return FileReplace::write(path, text.toUtf8());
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
