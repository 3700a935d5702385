#pragma once

#include <QPixmap>
#include <QString>

// The live settings the shell reads from the settings window's controls, by their names, at the
// moment it needs them. The settings window is created on first touch; when it is not part of
// the program (or a control is missing), a box reads as clear and a text as empty.
namespace OptionsAccess {

// A check box of frmOptions is ticked (value 1).
bool ticked(const char *name);
// The caption of a check box of frmOptions (the USB switches' captions are the switches).
QString checkCaption(const char *name);
// Sets a check box of frmOptions (its reaction runs); false when it is missing.
bool setTicked(const char *name, bool on);
// The caption of a label of frmOptions.
QString caption(const char *name);
bool setCaption(const char *name, const QString &text);
// The text of a text box of frmOptions.
QString text(const char *name);
// The value of a number box (ucUpDownBox) of frmOptions; 0 when missing.
int number(const char *name);
// The value of a slider (ucSlider) of frmOptions; nullopt-like -1 when missing.
int sliderValue(const char *name);
// An option button of frmOptions: selected?; set it (its reaction runs).
bool selected(const char *name);
bool setSelected(const char *name, bool on);
// The picture of frmOptions.imgIcon(index); null when missing.
QPixmap imgIcon(int index);
bool setImgIcon(int index, const QPixmap &picture);

} // namespace OptionsAccess
