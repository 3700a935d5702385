#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

// The persisted property set of a control: what its host window stores with its layout and hands
// back when the window is loaded.
//
// One key per property, named exactly as the property. Keys are compared without regard to case.
// Every read and write names a default: a read of an absent key answers that default, and a write
// of a value equal to its default leaves the key out (an earlier value under it is removed), so a
// stored set holds only what differs from the defaults. Values keep the order of their first write.
//
// Pictures are QPixmap or QImage values; a null picture stands for "no picture" and equals a null
// default. Colours are colour numbers (quint32, WinColor).
class PropertyBag
{
public:
    // The stored value converted to the default's type, or `defaultValue` when the key is absent.
    // A stored value that cannot be converted raises AppException 13 (type mismatch). With an
    // invalid default the stored value is returned as it is.
    QVariant read(const QString &name, const QVariant &defaultValue) const;
    template <class T>
    T read(const QString &name, const T &defaultValue) const
    {
        return read(name, QVariant::fromValue(defaultValue)).template value<T>();
    }

    // Stores `value` under `name`, or removes the key when the value equals `defaultValue`.
    void write(const QString &name, const QVariant &value, const QVariant &defaultValue);
    template <class T>
    void write(const QString &name, const T &value, const T &defaultValue)
    {
        write(name, QVariant::fromValue(value), QVariant::fromValue(defaultValue));
    }

    // Stores a value without comparing it with a default (a set built by hand or by a test).
    void set(const QString &name, const QVariant &value);

    bool contains(const QString &name) const { return indexOf(name) >= 0; }
    // The stored value as it is (invalid when absent).
    QVariant value(const QString &name) const;
    void remove(const QString &name);
    void clear() { m_items.clear(); }
    // The stored keys, in order.
    QStringList keys() const;
    int count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }

    // A byte form of the set (QDataStream), for a host that keeps it in a file; fromBytes() of
    // damaged bytes gives an empty set.
    QByteArray toBytes() const;
    static PropertyBag fromBytes(const QByteArray &bytes);

    // True when two values count as the same for the omission rule (pictures by their pixels,
    // null pictures equal to an invalid or null default).
    static bool sameValue(const QVariant &a, const QVariant &b);

private:
    int indexOf(const QString &name) const;
    QList<QPair<QString, QVariant>> m_items;
};
