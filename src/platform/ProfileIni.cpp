#include "ProfileIni.h"

#include "FileReplace.h"

#include <QFile>

ProfileIni::Loaded ProfileIni::load(const QString &file)
{
    Loaded loaded;
    QFile f(file);
    if (!f.exists())
        return loaded;
    loaded.exists = true;
    if (!f.open(QIODevice::ReadOnly)) {
        loaded.readable = false;
        return loaded;
    }
    loaded.doc = IniDocument::fromBytes(f.readAll());
    return loaded;
}

bool ProfileIni::save(const QString &file, const IniDocument &doc, bool exists,
                      QFileDevice::Permissions newFileMode, bool forceMode, QString *error)
{
    std::optional<QFileDevice::Permissions> mode;
    if (!exists || forceMode)
        mode = newFileMode;
    return FileReplace::write(file, doc.toBytes(), mode, error);
}

QFileDevice::Permissions ProfileIni::defaultMode()
{
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
        | QFileDevice::ReadOther;
}

QFileDevice::Permissions ProfileIni::ownerOnlyMode()
{
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner;
}

std::optional<QString> ProfileIni::read(const QString &file, const QString &section, const QString &key)
{
    return load(file).doc.value(section, key);
}

QString ProfileIni::read(const QString &file, const QString &section, const QString &key,
                         const QString &fallback)
{
    return read(file, section, key).value_or(fallback);
}

bool ProfileIni::write(const QString &file, const QString &section, const QString &key,
                       const QString &value, QFileDevice::Permissions newFileMode, bool forceMode,
                       QString *error)
{
    Loaded loaded = load(file);
    if (!loaded.readable) {
        if (error)
            *error = file + QStringLiteral(" cannot be read.");
        return false;
    }
    if (!loaded.doc.setValue(section, key, value, error))
        return false;
    return save(file, loaded.doc, loaded.exists, newFileMode, forceMode, error);
}

bool ProfileIni::removeSection(const QString &file, const QString &section)
{
    Loaded loaded = load(file);
    if (!loaded.exists)
        return true;
    if (!loaded.readable)
        return false;
    return !loaded.doc.removeSection(section) || save(file, loaded.doc, true);
}

bool ProfileIni::removeKey(const QString &file, const QString &section, const QString &key)
{
    Loaded loaded = load(file);
    if (!loaded.exists)
        return true;
    if (!loaded.readable)
        return false;
    return !loaded.doc.removeKey(section, key) || save(file, loaded.doc, true);
}

QStringList ProfileIni::sections(const QString &file)
{
    return load(file).doc.sections();
}

QStringList ProfileIni::keys(const QString &file, const QString &section)
{
    return load(file).doc.keys(section);
}
