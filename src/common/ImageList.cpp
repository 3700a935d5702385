/*
 * Stores pixmaps appended one by one, scaled to the list's size when their device-independent size
 * differs, and returns them by 1-based index, null when out of range.
 */
#include "ImageList.h"

int ImageList::add(const QPixmap &pixmap)
{
    QPixmap p = pixmap;
    if (!p.isNull() && p.deviceIndependentSize().toSize() != m_size)
        p = p.scaled(m_size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_images.append(p);
    return count();
}

QPixmap ImageList::pixmap(int index) const
{
    if (index < 1 || index > count())
        return QPixmap();
    return m_images.at(index - 1);
}

QIcon ImageList::icon(int index) const
{
    const QPixmap p = pixmap(index);
    return p.isNull() ? QIcon() : QIcon(p);
}
