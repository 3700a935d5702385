#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class ButtonEx;
class QComboBox;
class QLabel;
class QProgressBar;
class QTreeWidget;
class QWidget;

// The explorer's controls in the program's look, at design positions in pixels. The generic
// pieces (fonts, labels, the list palette) are the compressor window's, so both look alike.
namespace ExplorerUi {

QFont uiFont(double pointSize = 8.0, bool bold = false);
// "Small Fonts" of the design.
QFont smallFont();

QLabel *label(QWidget *parent, const char *name, const QRect &r, const QString &text,
              const QColor &colour = QColor(0xE8, 0xEE, 0xF5));
void setColours(QWidget *w, const QColor &text, const QColor &back);

// A button of the top bar (opens a menu).
ButtonEx *topButton(QWidget *parent, const char *name, const QRect &r, const QString &caption);
// A command button of the middle column with its tooltip.
ButtonEx *middleButton(QWidget *parent, const char *name, const QRect &r, const QString &caption,
                       const QString &tip);
// A pane: a two-column list with check boxes; the second column (the extension) is not shown.
QTreeWidget *paneList(QWidget *parent, const char *name, const QRect &r, const QString &title);
// A drop-down list of folders (pick only), light text on black.
QComboBox *folderCombo(QWidget *parent, const char *name, const QRect &r, const QString &accessibleName);
QProgressBar *spaceBar(QWidget *parent, const char *name, const QRect &r);

} // namespace ExplorerUi
