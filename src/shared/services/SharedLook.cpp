#include "SharedLook.h"

#include "ArtPalette.h"

#include <QAction>
#include <QFont>
#include <QMenu>
#include <QPainter>

QString PopupMenuStyle()
{
    return QStringLiteral(
               "QMenu { background: %1; color: %2; border: 1px solid %3; padding: 3px 0px; }"
               "QMenu::item { padding: 3px 22px 3px 8px; border: 1px solid transparent; }"
               "QMenu::item:selected { background: %4; color: %2; }"
               "QMenu::item:disabled { color: %5; }"
               "QMenu::icon { padding-left: 6px; }"
               "QMenu::separator { height: 1px; background: %3; margin: 3px 8px; }"
               "QMenu::right-arrow { width: 8px; height: 8px; }")
        .arg(ArtPalette::panel().name(), ArtPalette::text().name(), ArtPalette::border().name(),
             ArtPalette::accent().name(), ArtPalette::textDisabled().name());
}

QMenu *PopupMenu(QWidget *owner, const QString &name, const QString &caption)
{
    auto *m = new QMenu(caption, owner);
    m->setObjectName(name);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(9.0);
    m->setFont(f);
    m->setStyleSheet(PopupMenuStyle());
    return m;
}

QAction *PopupItem(QObject *owner, QMenu *menu, const QString &name, const QString &caption)
{
    auto *a = new QAction(caption, owner);
    a->setObjectName(name);
    menu->addAction(a);
    return a;
}

QAction *PopupSeparator(QObject *owner, QMenu *menu, const QString &name)
{
    auto *a = new QAction(owner);
    a->setObjectName(name);
    a->setSeparator(true);
    menu->addAction(a);
    return a;
}

void PathLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, r.width());
    p.setFont(font());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(r, int(alignment()), shown);
}
