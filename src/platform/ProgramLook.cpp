#include "ProgramLook.h"

#include "ArtPalette.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOption>

namespace ProgramLook {

QPalette palette()
{
    QPalette pal;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Window, ArtPalette::body());
        pal.setColor(group, QPalette::WindowText, ArtPalette::text());
        pal.setColor(group, QPalette::Base, ArtPalette::panel());
        pal.setColor(group, QPalette::AlternateBase, ArtPalette::body());
        pal.setColor(group, QPalette::Text, ArtPalette::text());
        pal.setColor(group, QPalette::Button, ArtPalette::panel());
        pal.setColor(group, QPalette::ButtonText, ArtPalette::text());
        pal.setColor(group, QPalette::BrightText, ArtPalette::text());
        pal.setColor(group, QPalette::Highlight, ArtPalette::accentPressed());
        pal.setColor(group, QPalette::HighlightedText, ArtPalette::text());
        pal.setColor(group, QPalette::ToolTipBase, ArtPalette::panel());
        pal.setColor(group, QPalette::ToolTipText, ArtPalette::text());
        pal.setColor(group, QPalette::PlaceholderText, ArtPalette::textSecondary());
        pal.setColor(group, QPalette::Link, ArtPalette::accentHover());
        pal.setColor(group, QPalette::Light, ArtPalette::border().lighter(130));
        pal.setColor(group, QPalette::Midlight, ArtPalette::border());
        pal.setColor(group, QPalette::Mid, ArtPalette::border());
        pal.setColor(group, QPalette::Dark, ArtPalette::bodyBottom());
        pal.setColor(group, QPalette::Shadow, QColor(0x10, 0x16, 0x1D));
    }
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, ArtPalette::textDisabled());
    return pal;
}

void install()
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    if (!qobject_cast<ProgramStyle *>(QApplication::style()))
        QApplication::setStyle(new ProgramStyle);
    QApplication::setPalette(palette());
}

void prepareDialog(QDialog *dialog, QWidget *owner)
{
    if (!dialog)
        return;
    dialog->setPalette(palette());
    dialog->ensurePolished();
    dialog->adjustSize();
    placeOver(dialog, owner);
}

void placeOver(QWidget *w, QWidget *owner, QPoint offset)
{
    if (!w)
        return;
    QWidget *over = owner ? owner->window() : QApplication::activeWindow();
    if (over == w || (over && !over->isVisible()))
        over = nullptr;
    QScreen *screen = over ? over->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The frame's size where the window has one already (move() places the frame).
    const QSize outer = w->frameGeometry().size().expandedTo(w->size());
    QRect r(QPoint(), outer.boundedTo(area.size()));
    r.moveCenter(over ? over->frameGeometry().center() : area.center());
    r.translate(offset);
    // Kept whole on that screen.
    r.moveLeft(std::clamp(r.left(), area.left(), std::max(area.left(), area.right() - r.width() + 1)));
    r.moveTop(std::clamp(r.top(), area.top(), std::max(area.top(), area.bottom() - r.height() + 1)));
    w->move(r.topLeft());
}

} // namespace ProgramLook

ProgramStyle::ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void ProgramStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    // Tool tips are labels too (QToolTip shows them in one): both are polished before they show.
    if (auto *label = qobject_cast<QLabel *>(widget); label && label->textFormat() == Qt::AutoText)
        label->setTextFormat(Qt::PlainText);
}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget) const
{
    const bool check = element == PE_IndicatorCheckBox;
    const bool radio = element == PE_IndicatorRadioButton;
    if (!check && !radio) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const bool enabled = option->state & State_Enabled;
    const bool on = option->state & State_On;
    const bool partial = option->state & State_NoChange;
    const bool hover = enabled && (option->state & State_MouseOver);
    const bool focus = option->state & State_HasFocus;

    QColor rim = enabled ? ArtPalette::textSecondary() : ArtPalette::textDisabled();
    if (hover || focus)
        rim = ArtPalette::accentHover();
    QColor face = enabled ? ArtPalette::bodyBottom() : ArtPalette::panel();
    const QColor mark = enabled ? ArtPalette::text() : ArtPalette::textDisabled();
    if (enabled && (on || partial))
        face = ArtPalette::accentPressed();

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, radio);
    QRect r = option->rect.adjusted(0, 0, -1, -1);
    const int side = std::min(r.width(), r.height());
    r = QRect(r.x() + (r.width() - side) / 2, r.y() + (r.height() - side) / 2, side, side);
    painter->setPen(QPen(rim, 1));
    painter->setBrush(face);
    if (radio) {
        painter->drawEllipse(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
        if (on) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(mark);
            const qreal d = side * 0.42;
            painter->drawEllipse(QRectF(QRectF(r).center() - QPointF(d / 2, d / 2), QSizeF(d, d)));
        }
    } else {
        painter->drawRect(r);
        if (partial) {
            painter->fillRect(QRect(r.x() + 3, r.center().y() - 1, r.width() - 5, 2), mark);
        } else if (on) {
            painter->setRenderHint(QPainter::Antialiasing, true);
            painter->setPen(QPen(mark, std::max(1.5, side / 7.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const QRectF m = QRectF(r).adjusted(side * 0.22, side * 0.25, -side * 0.2, -side * 0.25);
            QPainterPath tick;
            tick.moveTo(m.left(), m.center().y());
            tick.lineTo(m.left() + m.width() * 0.38, m.bottom());
            tick.lineTo(m.right(), m.top());
            painter->setBrush(Qt::NoBrush);
            painter->drawPath(tick);
        }
    }
    painter->restore();
}
