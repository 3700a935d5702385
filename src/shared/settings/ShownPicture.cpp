/*
 * Defers reading the label's picture until it is first shown or asked for, and fills the label
 * only while it is still empty.
 */
#include "ShownPicture.h"

#include "ResourceImage.h"

#include <utility>

ShownPicture::ShownPicture(QWidget *parent, const QStringList &resources)
    : ShownPicture(parent, [resources] {
        // The first resource yielding a non-null pixmap wins; if none does, the null pixmap leaves
        // the label empty.
        for (const QString &resource : resources) {
            const QPixmap p = ResourceImage::pixmap(resource);
            if (!p.isNull())
                return p;
        }
        return QPixmap();
    })
{
}

ShownPicture::ShownPicture(QWidget *parent, std::function<QPixmap()> source)
    : QLabel(parent), m_source(std::move(source))
{
}

QPixmap ShownPicture::picture()
{
    readPicture();
    return pixmap();
}

void ShownPicture::setUserPicture(const QPixmap &picture)
{
    m_source = nullptr;
    setPixmap(picture);
}

void ShownPicture::showEvent(QShowEvent *event)
{
    readPicture();
    QLabel::showEvent(event);
}

void ShownPicture::readPicture()
{
    if (!m_source)
        return;
    // Taking the source out first means it runs at most once.
    const auto source = std::exchange(m_source, nullptr);
    if (!pixmap().isNull())
        return;
    const QPixmap p = source();
    if (!p.isNull())
        setPixmap(p);
}
