#pragma once

#include <QFont>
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

// A one-line label for a text that may outgrow it (a line of counts). It is shown in the label's
// font while it fits, else in the condensed cut of that face, then in that cut a point smaller
// (no smaller than 7 pt), else with "..." in place of whole parts from its middle (the parts
// between its separators, else its words), so that its start and its end (a total) stay
// readable. text() stays whole: assistive technology reads the whole line, and so does the
// tooltip while the line is shortened. What is shown can be read back (the properties shownText
// and shownFont).
class FittedLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString shownText READ shownText)
    Q_PROPERTY(QFont shownFont READ shownFont)
public:
    using QLabel::QLabel;

    // What separates the parts of the text that may go (" " when not set: words).
    void setPartSeparator(const QString &separator)
    {
        m_separator = separator;
        update();
    }
    QString shownText() const { return shown().text; }
    QFont shownFont() const { return shown().font; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct Shown
    {
        QFont font;
        QString text;
    };
    Shown shown() const;
    // The room the text has, in pixels.
    QRect textRect() const;

    QString m_separator = QStringLiteral(" ");
};
