#pragma once

#include <QLabel>
#include <QPalette>
#include <QString>

class QMenu;

// Pieces of the one look that several windows share.

// The palette of a skinned window's controls: the program's palette (ProgramLook) with the
// brighter selection of these windows, white text on the accent.
QPalette DarkPalette();

// The style sheet of every popup menu: the program's palette, menu pictures on the left.
QString PopupMenuStyle();

// A popup menu of a menu form: its design name, its caption, the menus' 9 pt face and the
// popup menu style.
QMenu *PopupMenu(QWidget *owner, const QString &name, const QString &caption);

// A label that shows a path too long for it with "..." in the middle; text() stays the whole
// path (owners show it as the tooltip).
class PathLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override;
};
