#pragma once

#include <QString>

class QLabel;
class QMenu;
class QPoint;
class QWidget;

// What assistive technology (screen readers, the AT-SPI bus) sees of the program's own controls
// and windows. Both programs link this library, so both get it.
//
// install() registers one QAccessible factory that gives:
//   ButtonEx       push button (check box when it toggles, Style 1); name: the caption without
//                  "&", else its tooltip; description: the tooltip; states pressed, checked,
//                  disabled, focused; actions Press (clicks it) and SetFocus; caption changes
//                  are announced as name changes.
//   ucSlider       slider with the Value interface (Value, Min, Max, step 1) and the actions
//                  Increase / Decrease.
//   ucUpDownBox    spin box with the same, its text box named after it and its step bar's
//                  arrows as Increase / Decrease.
//   ucFirefoxWait  progress bar, busy while it plays.
//   OptionButton   radio button.
//   value labels   a label given nameWithValue(): static text named by what it shows and its
//                  value, with that value as its Value.
//   windows        a top-level plain widget (every skinned window) is a frame with its title,
//                  or a dialog when it has the "accessibleRole" property set to "dialog".
// Every control constructor calls install(), so it is in force before anything is asked; the
// programs also call it first thing.
namespace ControlsAccessibility {

void install();

// The text without access-key marks: "&Save" -> "Save", "R&&D" -> "R&D".
QString stripAmpersands(const QString &text);

// The name of a control without a caption of its own: its accessible name, else the text of the
// label whose buddy it is, else its tooltip ("" when none). Never the title of its group box.
QString nameOf(const QWidget *control);

// Readies a window for the keyboard and assistive technology, once its controls are built:
// - a focusable control with no name of its own (no caption, no label, no accessible name) is
//   named by its tooltip;
// - the Tab order follows the visual order: rows from top to bottom, left to right within a row,
//   a group's controls together where the group stands.
// Skinned windows do this when first shown; other windows call it themselves.
void prepareWindow(QWidget *window);

// Makes `label`, which shows a value (a counter), speak as "`name`: value", the value being its
// text at the moment it is asked; a change of its text is announced as a change of its name.
void nameWithValue(QLabel *label, const QString &name);

// Gives `control` (and, for a spin box, its text box) the name a screen reader speaks.
void setName(QWidget *control, const QString &name);

// Opens `menu` at `global` as a menu opened from the keyboard: its first item that can be
// chosen is active, so the arrow keys and Return work at once.
void popupFromKeyboard(QMenu *menu, const QPoint &global);

} // namespace ControlsAccessibility
