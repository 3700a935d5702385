#pragma once

#include <QLabel>
#include <QPalette>
#include <QString>

class QAction;
class QMenu;

// Pieces of the one look that several windows share.

// The style sheet of every popup menu: the program's palette, menu pictures on the left.
QString PopupMenuStyle();

// A popup menu of a menu form: its design name, its caption, the menus' 9 pt face and the
// popup menu style.
QMenu *PopupMenu(QWidget *owner, const QString &name, const QString &caption);
// An item at the end of a popup menu: an action with its design name and caption, owned by
// `owner` (the menu form, whose look-ups by name find it).
QAction *PopupItem(QObject *owner, QMenu *menu, const QString &name, const QString &caption);
// A separator line at the end of a popup menu, with its design name when it has one.
QAction *PopupSeparator(QObject *owner, QMenu *menu, const QString &name = QString());

// A label that shows a path too long for it with "..." in the middle; text() stays the whole
// path (owners show it as the tooltip).
class PathLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override;
};
