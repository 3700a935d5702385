#pragma once

#include <QPixmap>
#include <QString>

// The live settings the menus read from the settings window's controls, by name, at the moment
// they need them. The settings window is created on first touch; when it is not part of the
// program (or a control is missing), a box reads as clear and a caption as empty.
namespace ShellOptions {

// A check box of frmOptions is ticked.
bool ticked(const char *name);
// Ticks or clears a check box of frmOptions (its reaction runs); false when it is missing.
bool setTicked(const char *name, bool on);
// The caption of a label of frmOptions.
QString caption(const char *name);
bool setCaption(const char *name, const QString &text);
// The picture of frmOptions.imgIcon(index); null when missing.
QPixmap imgIcon(int index);

} // namespace ShellOptions
