/*
 * Reads and writes INI files whole. load() sorts a file into missing, unopenable, too large,
 * unknown encoding or readable, and records that in a Loaded. Each change loads the file, edits
 * its IniDocument and saves it through FileReplace. The look-up functions use whatever document
 * load() gives and never fail. The changing functions check readable first, so a file too large or
 * of unknown encoding is never written over.
 */
#include "ProfileIni.h"

#include "FileReplace.h"
#include "ReadAtMost.h"

#include <QFile>

#include <algorithm>

ProfileIni::Loaded ProfileIni::load(const QString &file)
{
    Loaded loaded;
    QFile f(file);
    // A missing file stays readable, so write() goes on and creates it with newFileMode.
    if (!f.exists())
        return loaded;
    loaded.exists = true;
    if (!f.open(QIODevice::ReadOnly)) {
        loaded.readable = false;
        return loaded;
    }
    // Never more than the limit and a byte is read, whatever the file says its size is (a
    // device or a file that grows).
    const QByteArray bytes = f.size() > MaxFileBytes ? QByteArray() : readAtMost(f, MaxFileBytes + 1);
    // Both checks are needed. The stated size rejects a large regular file without reading it, and
    // the read length catches a device or a growing file. For example, 1048577 bytes read with a
    // limit of 1048576 marks the file too large.
    if (f.size() > MaxFileBytes || bytes.size() > MaxFileBytes) {
        loaded.readable = false;
        loaded.tooLarge = true;
        // Reading stops at the limit plus one, so the byte count is only a lower bound; the larger
        // of the two counts is kept.
        loaded.size = std::max<qint64>(f.size(), bytes.size());
        return loaded;
    }
    loaded.doc = IniDocument::fromBytes(bytes);
    // The decoded document is kept, but it is marked unreadable so no change is saved in a guessed
    // encoding.
    if (loaded.doc.isUnknown()) {
        loaded.readable = false;
        loaded.unknownEncoding = true;
    }
    return loaded;
}

QString ProfileIni::unreadable(const QString &file, const Loaded &loaded)
{
    // Checked before readable: both special cases also clear readable and need their own message.
    if (loaded.tooLarge)
        return QStringLiteral("%1 is too large to be a settings file (%2 bytes, where at most %3 are read); "
                              "it was left as it is.")
            .arg(file)
            .arg(loaded.size)
            .arg(MaxFileBytes);
    if (loaded.unknownEncoding)
        return QStringLiteral("%1 holds NUL bytes as UTF-16 text does, but how it is encoded cannot be told: it "
                              "has no byte-order mark, and its NUL bytes do not stand on one side of its "
                              "characters; it was left as it is.")
            .arg(file);
    if (!loaded.readable)
        return file + QStringLiteral(" cannot be read.");
    return QString();
}

bool ProfileIni::save(const QString &file, const IniDocument &doc, bool exists,
                      QFileDevice::Permissions newFileMode, bool forceMode, QString *error)
{
    std::optional<QFileDevice::Permissions> mode;
    // An existing file without forceMode is given no mode, so it keeps its own.
    if (!exists || forceMode)
        mode = newFileMode;
    return FileReplace::write(file, doc.toBytes(), mode, error);
}

QFileDevice::Permissions ProfileIni::defaultMode()
{
    // Owner read and write, group and others read only, the 0644 mode.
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
            *error = unreadable(file, loaded);
        return false;
    }
    // setValue refuses a value that would add or change another line and sets the error itself.
    if (!loaded.doc.setValue(section, key, value, error))
        return false;
    return save(file, loaded.doc, loaded.exists, newFileMode, forceMode, error);
}

bool ProfileIni::removeSection(const QString &file, const QString &section)
{
    Loaded loaded = load(file);
    // Nothing to remove from a missing file: success, and no file is created.
    if (!loaded.exists)
        return true;
    // An unreadable file gives false without a message; unreadable() can tell why.
    if (!loaded.readable)
        return false;
    // Saves only when something was removed; otherwise true without touching the file.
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
