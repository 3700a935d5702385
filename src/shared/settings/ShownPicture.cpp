#include "ShownPicture.h"

#include "ResourceImage.h"

#include <utility>

ShownPicture::ShownPicture(QWidget *parent, const QStringList &resources)
    : QLabel(parent), m_resources(resources)
{
}

QPixmap ShownPicture::picture()
{
    readPicture();
    return pixmap();
}

void ShownPicture::setUserPicture(const QPixmap &picture)
{
    m_resources.clear();
    setPixmap(picture);
}

void ShownPicture::showEvent(QShowEvent *event)
{
    readPicture();
    QLabel::showEvent(event);
}

void ShownPicture::readPicture()
{
    if (m_resources.isEmpty())
        return;
    const QStringList resources = std::exchange(m_resources, QStringList());
    if (!pixmap().isNull())
        return;
    for (const QString &resource : resources) {
        const QPixmap p = ResourceImage::pixmap(resource);
        if (!p.isNull()) {
            setPixmap(p);
            return;
        }
    }
}
