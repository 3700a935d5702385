#include "SkinnedForm.h"

#include "AppPaths.h"
#include "ArtPalette.h"
#include "ControlsAccessibility.h"
#include "FormDrag.h"
#include "ResourceImage.h"
#include "WinColor.h"

#include <QMouseEvent>
#include <QPainter>

#include <utility>

SkinnedForm::SkinnedForm(const QString &skinResource, QSize designSize, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_designSize(designSize)
{
    // The picture (or the plain body) covers every pixel: nothing to erase before painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSkin(skinResource);
}

void SkinnedForm::showEvent(QShowEvent *event)
{
    // Its controls are built by now: names for picture-only controls, Tab in visual order.
    if (!m_prepared) {
        m_prepared = true;
        ControlsAccessibility::prepareWindow(this);
    }
    if (!m_skinWhenShown.isEmpty())
        setSkin(std::exchange(m_skinWhenShown, QString()));
    QWidget::showEvent(event);
}

void SkinnedForm::setSkin(const QString &skinResource)
{
    m_skinWhenShown.clear();
    m_resource = skinResource;
    setSkinImage(skinResource.isEmpty() ? QImage() : ResourceImage::load(skinResource));
}

void SkinnedForm::setSkinWhenShown(const QString &skinResource)
{
    if (isVisible() || !m_designSize.isValid()) {
        setSkin(skinResource);
        return;
    }
    m_skinWhenShown = skinResource;
}

void SkinnedForm::setSkinImage(const QImage &picture)
{
    // RGB32 keeps the key colour exact and paints fast.
    m_skin = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
    applySize();
    reshape();
    update();
}

void SkinnedForm::setDesignSize(QSize size)
{
    m_designSize = size;
    applySize();
    reshape();
    update();
}

void SkinnedForm::applySize()
{
    QSize size = m_designSize;
    if (!size.isValid() || size.isEmpty())
        size = hasSkin() ? m_skin.size() : FallbackSize;
    setFixedSize(size);
}

void SkinnedForm::reshape()
{
    TransForm.ShapeMe(WinColor::Magenta, true, this);
}

void SkinnedForm::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    if (hasSkin()) {
        // One picture pixel per window pixel: scaling would blur the key colour into the rim.
        // Only what needs painting is copied, in bands of a few rows: the paint engine shares a
        // larger copy out among a pool of threads, which for a copy of this size cost more to
        // start (and to keep for their idle half minute) than they save.
        const int band = qBound(1, 0xFFFF / qMax(1, m_skin.width()), 63);
        for (const QRect &r : event->region()) {
            const QRect part = r & m_skin.rect();
            for (int y = part.top(); y <= part.bottom(); y += band) {
                const QRect strip(part.left(), y, part.width(), qMin(band, part.bottom() + 1 - y));
                p.drawImage(strip.topLeft(), m_skin, strip);
            }
        }
        const QRect pictureRect(QPoint(0, 0), m_skin.size());
        if (!pictureRect.contains(rect())) {
            const QRegion rest = QRegion(rect()).subtracted(pictureRect);
            for (const QRect &r : rest)
                p.fillRect(r, ArtPalette::body());
        }
        return;
    }
    p.fillRect(rect(), ArtPalette::body());
    p.setPen(ArtPalette::border());
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void SkinnedForm::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        FormDrag(this, event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}
