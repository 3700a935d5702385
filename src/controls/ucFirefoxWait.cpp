#include "ucFirefoxWait.h"

#include "AppPaths.h"
#include "ControlsAccessibility.h"
#include "ResourceImage.h"
#include "WinColor.h"

#include <QAccessible>
#include <QApplication>
#include <QPainter>
#include <QTimer>

ucFirefoxWait::ucFirefoxWait(QWidget *parent) : QWidget(parent)
{
    ControlsAccessibility::install();
    // Whatever size the host asks for, the control is 16 x 16 pixels (240 x 240 twips).
    setFixedSize(16, 16);
    m_tmrPlay = new QTimer(this);
    m_tmrPlay->setObjectName(QStringLiteral("tmrPlay"));
    m_tmrPlay->setInterval(100);
    connect(m_tmrPlay, &QTimer::timeout, this, &ucFirefoxWait::tmrPlay_Timer);

    m_sampledColor = WinColor::fromQColor(WinColor::toQColor(WinColor::ButtonFace, QApplication::palette()));
    if (AppPaths::hasResource(QLatin1String(StripFile)))
        m_original = ResourceImage::load(QLatin1String(StripFile)).convertToFormat(QImage::Format_RGB32);
    if (m_original.isNull()) {
        // Without the strip the spinner shows its back colour alone.
        m_original = QImage(144, 16, QImage::Format_RGB32);
        m_original.fill(QColor(255, 0, 255));
    }
    m_display = QImage(16, 16, QImage::Format_RGB32);

    // A new instance: 100 ms per frame, not playing, on the button face.
    m_animationSpeed = 100;
    m_isPlaying = false;
    m_backColor = m_sampledColor;
    PrepareStrip();
    ShowIdle();
}

ucFirefoxWait::~ucFirefoxWait()
{
    m_tmrPlay->stop();
}

void ucFirefoxWait::PlayWait()
{
    if (m_isPlaying)
        return;
    setIsPlaying(true);
    m_tmrPlay->setInterval(std::max(0, m_animationSpeed));
    if (m_animationSpeed > 0)
        m_tmrPlay->start();
    announceBusy();
}

void ucFirefoxWait::announceBusy()
{
    QAccessible::State changed;
    changed.busy = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void ucFirefoxWait::StopWait()
{
    if (!m_isPlaying)
        return;
    setIsPlaying(false);
    m_tmrPlay->stop();
    m_frameIndex = 0;
    ShowIdle();
    announceBusy();
}

void ucFirefoxWait::setAnimationSpeed(int v)
{
    m_animationSpeed = v;
    if (v > 0) {
        m_tmrPlay->setInterval(v);
    } else {
        // A timer of no interval runs no frames (it would spin without pause).
        m_tmrPlay->stop();
    }
}

void ucFirefoxWait::setBackColor(quint32 v)
{
    m_backColor = WinColor::isSystem(v) ? m_sampledColor : v;
    PrepareStrip();
    ShowIdle();
}

void ucFirefoxWait::tmrPlay_Timer()
{
    NextFrame();
}

void ucFirefoxWait::NextFrame()
{
    m_frameIndex = (m_frameIndex + 1) % 8;
    showCell(m_frameIndex * 16);
}

void ucFirefoxWait::ShowIdle()
{
    showCell(128);
}

void ucFirefoxWait::showCell(int x)
{
    m_display.fill(WinColor::toQColor(m_backColor));
    QPainter p(&m_display);
    p.drawImage(QPoint(0, 0), m_source, QRect(x, 0, 16, 16));
    p.end();
    update();
}

void ucFirefoxWait::PrepareStrip()
{
    // Every pixel of exactly the key colour takes the back colour; every other pixel stays.
    m_source = m_original.convertToFormat(QImage::Format_RGB32);
    const QRgb key = qRgb(255, 0, 255);
    const QRgb back = WinColor::toQColor(m_backColor).rgb();
    for (int y = 0; y < m_source.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(m_source.scanLine(y));
        for (int x = 0; x < m_source.width(); ++x) {
            if (line[x] == key)
                line[x] = back;
        }
    }
}

void ucFirefoxWait::showEvent(QShowEvent *e)
{
    PrepareStrip();
    if (!m_tmrPlay->isActive())
        ShowIdle();
    QWidget::showEvent(e);
}

void ucFirefoxWait::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, m_display);
}

void ucFirefoxWait::readProperties(const PropertyBag &bag)
{
    // Straight into the fields: the timer keeps its interval until PlayWait, and a stored
    // "IsPlaying" True does not start it.
    try {
        m_animationSpeed = bag.read(QStringLiteral("AnimationSpeed"), 100);
        m_backColor = bag.read<quint32>(QStringLiteral("BackColor"), m_sampledColor);
        m_isPlaying = bag.read(QStringLiteral("IsPlaying"), false);
    } catch (...) {
        // A value that cannot be read leaves its field as it was.
    }
    PrepareStrip();
    ShowIdle();
}

void ucFirefoxWait::writeProperties(PropertyBag &bag) const
{
    bag.write(QStringLiteral("AnimationSpeed"), m_animationSpeed, 100);
    bag.write<quint32>(QStringLiteral("BackColor"), m_backColor, m_sampledColor);
    bag.write(QStringLiteral("IsPlaying"), m_isPlaying, false);
}
