/*
 * Maps file-name extensions to the formats of Qt's image writers and saves a picture in the format
 * a name asks for. LoadEncoders builds the encoder list, the five built-ins first and then every
 * further writable format, and fills the upper-cased pattern table that EncoderIndex and
 * PictureBoxToFile look up. PictureBoxToFile checks the extension, picture, encoder and target in
 * that order. It writes through a FileReplace::SaveFile that is committed only after a complete
 * write. Every failure except an unknown extension goes through fail, which records the status and
 * detail and emits Error.
 */
#include "cGdiPlus.h"

#include "FileReplace.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>

#include <algorithm>
#include <array>

namespace {

// The encoders every installation has, in their order, with the file patterns they answer to.
struct BuiltIn
{
    const char *format;
    const char *patterns;
};

// Their positions here are encoder indexes 0 to 4, whether or not the writers can write them.
constexpr std::array<BuiltIn, 5> kBuiltIn = {{
    {"bmp", "*.BMP;*.DIB;*.RLE"},
    {"jpeg", "*.JPG;*.JPEG;*.JPE;*.JFIF"},
    {"gif", "*.GIF"},
    {"tiff", "*.TIF;*.TIFF"},
    {"png", "*.PNG"},
}};

// Writer format names that are another name of a built-in encoder.
bool isAlias(const QByteArray &format)
{
    // Skipped when the writers list them, so they add no second encoder; their extensions are
    // already patterns of a built-in.
    static const QList<QByteArray> aliases = {"jpg", "jfif", "tif", "dib"};
    return aliases.contains(format);
}

} // namespace

cGdiPlus::cGdiPlus(QObject *parent)
    : QObject(parent)
{
    LoadEncoders();
}

cGdiPlus::~cGdiPlus() = default;

void cGdiPlus::LoadEncoders()
{
    // Built-ins are listed even when the writers lack them, marked unwritable, so their names are
    // still recognised and give NotImplemented rather than UnknownImageFormat.
    const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
    m_encoders.clear();
    m_patternTable.clear();
    for (const BuiltIn &b : kBuiltIn) {
        Encoder e;
        e.format = b.format;
        e.patterns = QString::fromLatin1(b.patterns).split(QLatin1Char(';'));
        e.writable = writable.contains(e.format);
        m_encoders.append(e);
    }
    for (const QByteArray &format : writable) {
        const bool known = std::any_of(kBuiltIn.begin(), kBuiltIn.end(),
                                       [&](const BuiltIn &b) { return format == b.format; });
        if (known || isAlias(format))
            continue;
        Encoder e;
        e.format = format;
        // Example: a writer format "webp" gets the single pattern "*.WEBP".
        e.patterns = {QStringLiteral("*.") + QString::fromLatin1(format).toUpper()};
        e.writable = true;
        m_encoders.append(e);
    }
    // From the last encoder to the first, so that the first of two with one pattern keeps it.
    for (int i = int(m_encoders.size()) - 1; i >= 0; --i)
        AddExtensions(m_encoders[i].patterns.join(QLatin1Char(';')), QStringLiteral(";"), i);
}

// Splits on `separator`, skips empty pieces, and maps each upper-cased piece to `index`; a later
// call for the same piece replaces the earlier index. Example: "*.TIF;*.TIFF" gives "*.TIF" and
// "*.TIFF". Only the piece after the last separator is trimmed.
void cGdiPlus::AddExtensions(const QString &patterns, const QString &separator, int index)
{
    qsizetype from = 0;
    for (qsizetype at = patterns.indexOf(separator, from); at >= 0; at = patterns.indexOf(separator, from)) {
        const QString piece = patterns.mid(from, at - from);
        if (!piece.isEmpty())
            m_patternTable.insert(piece.toUpper(), index);
        from = at + separator.size();
    }
    const QString rest = patterns.mid(from).trimmed();
    if (!rest.isEmpty())
        m_patternTable.insert(rest.toUpper(), index);
}

int cGdiPlus::EncoderIndex(const QString &pattern) const
{
    // Upper-casing the query matches the upper-cased keys, so "*.png" finds "*.PNG".
    return m_patternTable.value(pattern.toUpper(), -1);
}

QString cGdiPlus::ExtensionOf(const QString &path)
{
    // Examples: "a/photo.png" gives "png"; "dir.v2/photo" gives "" because a separator follows the
    // dot; "photo." gives "" as well.
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QString();
    const QString ext = path.mid(dot + 1);
    if (ext.contains(QLatin1Char('/')) || ext.contains(QLatin1Char('\\')))
        return QString();
    return ext;
}

QString cGdiPlus::GdiErrorString(long status)
{
    // Entry n-1 holds the text of status n, so this list must keep the order of Status.
    static const char *const texts[] = {
        "Generic Error", "Invalid Parameter", "Out Of Memory", "Object Busy", "Insufficient Buffer",
        "Not Implemented", "Win32 Error", "Wrong State", "Aborted", "File Not Found",
        "Value Overflow", "Access Denied", "Unknown Image Format", "FontFamily Not Found",
        "FontStyle Not Found", "Not TrueType Font", "Unsupported Gdiplus Version",
        "Gdiplus Not Initialized", "Property Not Found", "Property Not Supported",
    };
    if (status >= 1 && status <= long(std::size(texts)))
        return QString::fromLatin1(texts[status - 1]);
    return QStringLiteral("Unknown GDI+ Error");
}

// Returns false so that each failure in PictureBoxToFile is a single return statement.
bool cGdiPlus::fail(long status, const QString &detail)
{
    m_lastStatus = status;
    m_lastDetail = detail;
    emit Error(GdiErrorString(status), status);
    return false;
}

bool cGdiPlus::PictureBoxToFile(const QImage &picture, const QString &fileName, long quality)
{
    // Reset first, so lastStatus and lastDetail always describe this call.
    m_lastStatus = Ok;
    m_lastDetail.clear();
    const QString ext = ExtensionOf(fileName);
    const int index = ext.isEmpty() ? -1 : EncoderIndex(QStringLiteral("*.") + ext);
    if (index < 0) {
        // No encoder for the name: nothing is written and nobody is told.
        m_lastStatus = UnknownImageFormat;
        return false;
    }
    if (picture.isNull())
        return fail(InvalidParameter, QStringLiteral("There is no picture to save."));
    const Encoder &encoder = m_encoders[index];
    if (!encoder.writable)
        return fail(NotImplemented, QStringLiteral("%1 files cannot be written here.").arg(ext.toUpper()));

    // A folder of that name is refused before any file is opened.
    const QFileInfo target(fileName);
    if (target.isDir())
        return fail(AccessDenied, QStringLiteral("%1 is a folder.").arg(fileName));
    FileReplace::SaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        // A missing parent folder is told apart from other open failures; permission errors become
        // AccessDenied and the rest Win32Error.
        if (!target.absoluteDir().exists())
            return fail(FileNotFound, file.errorString());
        return fail(file.error() == QFileDevice::PermissionsError ? AccessDenied : Win32Error,
                    file.errorString());
    }
    QImageWriter writer(&file, encoder.format);
    // Extensions beginning with J (JPG, JPEG, JPE, JFIF) get the quality, clamped so that 150
    // becomes 100 and -5 becomes 0. ext is non-empty here, since its lookup succeeded.
    if (ext.at(0).toUpper() == QLatin1Char('J'))
        writer.setQuality(int(std::clamp(quality, 0L, 100L)));
    if (!writer.write(picture)) {
        // Discards the partial file so an existing one stays as it was.
        file.cancelWriting();
        switch (writer.error()) {
        case QImageWriter::UnsupportedFormatError:
            return fail(NotImplemented, writer.errorString());
        case QImageWriter::InvalidImageError:
            return fail(InvalidParameter, writer.errorString());
        case QImageWriter::DeviceError:
            // A device error takes its detail from the file rather than the writer.
            return fail(Win32Error, file.errorString());
        default:
            return fail(GenericError, writer.errorString());
        }
    }
    // Only this moves the written picture over the target; until then the old file is untouched.
    if (!file.commit())
        return fail(file.error() == QFileDevice::PermissionsError ? AccessDenied : Win32Error,
                    file.errorString());
    return true;
}
