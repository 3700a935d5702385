#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QSize>

// The image list of a list view: small pictures of one size, addressed by 1-based index, that
// list rows show as their icons (item->setIcon(0, images.icon(n))). Images are only appended.
class ImageList
{
public:
    explicit ImageList(QSize imageSize = QSize(16, 16)) : m_size(imageSize) {}

    QSize imageSize() const { return m_size; }
    int count() const { return int(m_images.size()); }

    // Appends `pixmap`, scaled to the list's size when it differs; returns its 1-based index.
    int add(const QPixmap &pixmap);
    // The image at 1-based `index`; a null pixmap / icon when out of range.
    QPixmap pixmap(int index) const;
    QIcon icon(int index) const;
    void clear() { m_images.clear(); }

private:
    QSize m_size;
    QList<QPixmap> m_images;
};
