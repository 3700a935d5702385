#pragma once

#include <QColor>

// The one palette of both programs' windows and pictures.
namespace ArtPalette {

inline QColor body() { return QColor(0x1F, 0x2A, 0x36); }        // window body, gradient top
inline QColor bodyBottom() { return QColor(0x18, 0x21, 0x2B); }  // window body, gradient bottom
inline QColor panel() { return QColor(0x2A, 0x37, 0x46); }       // panels, frames, lists
inline QColor border() { return QColor(0x3B, 0x4C, 0x5F); }      // panel border and window rim
inline QColor accent() { return QColor(0x2F, 0x7B, 0xD8); }      // title strip, focus, progress
inline QColor accentHover() { return QColor(0x4A, 0x93, 0xEA); }
inline QColor accentPressed() { return QColor(0x25, 0x66, 0xB5); }
inline QColor text() { return QColor(0xE8, 0xEE, 0xF5); }
inline QColor textSecondary() { return QColor(0xA9, 0xB7, 0xC6); }
inline QColor textDisabled() { return QColor(0x6B, 0x7A, 0x8A); }
inline QColor key() { return QColor(0xFF, 0x00, 0xFF); }         // cut away, never visible

} // namespace ArtPalette
