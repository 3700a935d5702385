/*
 * Keeps a control's persisted properties as an ordered list of name/value pairs, found by a
 * case-insensitive linear scan in indexOf. write() compares a value with its default through
 * sameValue and then either removes the key or sets it, while read() converts a stored value back
 * to the default's type. toBytes and fromBytes carry the list through a QDataStream behind a
 * leading marker and an entry count.
 */
#include "PropertyBag.h"

#include "AppError.h"

#include <QDataStream>
#include <QFont>
#include <QImage>
#include <QIODevice>
#include <QPixmap>

namespace {

bool isPicture(const QVariant &v)
{
    const int id = v.metaType().id();
    return id == QMetaType::QPixmap || id == QMetaType::QImage;
}

bool isNullPicture(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return true;
    if (v.metaType().id() == QMetaType::QPixmap)
        return v.value<QPixmap>().isNull();
    if (v.metaType().id() == QMetaType::QImage)
        return v.value<QImage>().isNull();
    return false;
}

QImage pictureImage(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QPixmap)
        return v.value<QPixmap>().toImage();
    return v.value<QImage>();
}

} // namespace

bool PropertyBag::sameValue(const QVariant &a, const QVariant &b)
{
    // Pictures compare by pixels after both are converted to ARGB32, so a QPixmap and a QImage of
    // the same picture are equal; a null picture equals only another null or an invalid value.
    if (isPicture(a) || isPicture(b)) {
        const bool an = isNullPicture(a);
        const bool bn = isNullPicture(b);
        if (an || bn)
            return an == bn;
        const QImage ia = pictureImage(a).convertToFormat(QImage::Format_ARGB32);
        const QImage ib = pictureImage(b).convertToFormat(QImage::Format_ARGB32);
        return ia == ib;
    }
    // An invalid value equals only another invalid value.
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    if (a.metaType() == b.metaType())
        return a == b;
    // A value read back from a byte form can carry a neighbouring type (int for short ...).
    QVariant c = b;
    // b is converted to a's type, so a short 5 read back from bytes equals an int 5; a failed
    // conversion counts as different.
    if (!c.convert(a.metaType()))
        return false;
    return a == c;
}

int PropertyBag::indexOf(const QString &name) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        // "Caption" and "caption" reach the same entry, which keeps the spelling of its first
        // write.
        if (m_items[i].first.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant PropertyBag::value(const QString &name) const
{
    const int i = indexOf(name);
    return i < 0 ? QVariant() : m_items[i].second;
}

QVariant PropertyBag::read(const QString &name, const QVariant &defaultValue) const
{
    const int i = indexOf(name);
    if (i < 0)
        return defaultValue;
    QVariant v = m_items[i].second;
    // An invalid default, or a stored value of the default's type, comes back unchanged.
    if (!defaultValue.isValid() || v.metaType() == defaultValue.metaType())
        return v;
    // A picture default: convert between QPixmap and QImage.
    if (isPicture(defaultValue) && isPicture(v)) {
        if (defaultValue.metaType().id() == QMetaType::QPixmap)
            return QVariant::fromValue(QPixmap::fromImage(pictureImage(v)));
        return QVariant::fromValue(pictureImage(v));
    }
    // Colour numbers written as signed decimal text (system colours are negative then).
    if (defaultValue.metaType().id() == QMetaType::UInt && v.metaType().id() == QMetaType::QString) {
        bool ok = false;
        const qlonglong n = v.toString().trimmed().toLongLong(&ok);
        // The bounds cover both signed and unsigned 32-bit text, and the cast wraps negatives:
        // "-1" becomes 4294967295. Text outside these bounds falls through to the general
        // conversion below.
        if (ok && n >= -2147483648LL && n <= 4294967295LL)
            return QVariant::fromValue(quint32(n));
    }
    // A failed conversion raises TypeMismatch through raiseError instead of answering the default.
    if (!v.convert(defaultValue.metaType()))
        raiseError(AppError::TypeMismatch, QStringLiteral("PropertyBag"));
    return v;
}

void PropertyBag::set(const QString &name, const QVariant &value)
{
    const int i = indexOf(name);
    if (i < 0)
        m_items.append({name, value});
    else
        m_items[i].second = value;
}

void PropertyBag::write(const QString &name, const QVariant &value, const QVariant &defaultValue)
{
    if (sameValue(value, defaultValue))
        remove(name);
    else
        set(name, value);
}

void PropertyBag::remove(const QString &name)
{
    const int i = indexOf(name);
    if (i >= 0)
        m_items.removeAt(i);
}

QStringList PropertyBag::keys() const
{
    QStringList out;
    out.reserve(m_items.size());
    for (const auto &item : m_items)
        out << item.first;
    return out;
}

QByteArray PropertyBag::toBytes() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    // A 32-bit marker and the entry count, then each name and QVariant in order; fromBytes checks
    // both before reading entries.
    out << quint32(0x51504231) << qint32(m_items.size());
    for (const auto &item : m_items)
        out << item.first << item.second;
    return bytes;
}

PropertyBag PropertyBag::fromBytes(const QByteArray &bytes)
{
    PropertyBag bag;
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    qint32 n = 0;
    in >> magic >> n;
    // A wrong marker or a negative count gives an empty set.
    if (magic != 0x51504231 || n < 0)
        return {};
    for (qint32 i = 0; i < n; ++i) {
        QString key;
        QVariant value;
        in >> key >> value;
        // A failure partway through drops the entries already read, so the caller never gets a
        // partial set.
        if (in.status() != QDataStream::Ok)
            return {};
        bag.m_items.append({key, value});
    }
    return bag;
}
