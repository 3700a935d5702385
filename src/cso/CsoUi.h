#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>


class ButtonEx;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;
class QWidget;
class ucUpDownBox;

// The building blocks of the compressor window: its controls in the program's look, at design
// positions given in pixels.
namespace CsoUi {

// The window pictures of the two layouts.
inline constexpr const char *kSingleSkin = "images/background-large-cso.bmp";
inline constexpr const char *kMultiSkin = "images/background-large-cso-multi.bmp";

// Label colours of the design: white text, blue mode labels, green "Multi" labels.
inline const QColor White(255, 255, 255);
inline const QColor Blue(0x6F, 0xB1, 0xFF);
inline const QColor Green(0x5C, 0xE0, 0x7A);

QFont uiFont(double pointSize = 8.0, bool bold = false);
QFont captionFont();

QLabel *label(QWidget *parent, const char *name, const QRect &r, const QString &text,
              const QColor &colour = White);
// The same look for a label of another kind, made by the caller.
void styleLabel(QLabel *l, const char *name, const QRect &r, const QColor &colour = White);
// A status flag: "Idle" in yellow.
QLabel *statusLabel(QWidget *parent, const char *name, const QRect &r);
ButtonEx *button(QWidget *parent, const char *name, const QRect &r, const QString &caption,
                 bool enabled = true);
QGroupBox *frame(QWidget *parent, const char *name, const QRect &r);
QRadioButton *radio(QWidget *parent, const char *name, const QRect &r, const QString &tip);
QCheckBox *check(QWidget *parent, const char *name, const QRect &r, const QString &tip);
// White on black, no frame.
QLineEdit *textBox(QWidget *parent, const char *name, const QRect &r, const QString &text);
// 1 to 9, value 9, white on black without border.
ucUpDownBox *spin(QWidget *parent, const char *name, const QRect &r);

void styleList(QTreeWidget *list);
// "Select File", "Select Folder", "Save File", "Save Folder": the boxes' placeholders.
bool isPlaceholder(const QString &text);

// A picture beside the program ("" when it is missing).
QString picturePath(const char *relative);

} // namespace CsoUi
