/*
 * Converts 32-bit color values to and from QColor and decimal text. Values that isSystem accepts
 * are looked up by their low byte in a palette. All others hold red in the low byte, then green,
 * then blue. fromText is the reverse of toText, and it also accepts negative signed 32-bit
 * numbers.
 */
#include "WinColor.h"

#include <QGuiApplication>

namespace WinColor {

namespace {

// Only the low byte picks the role. Any index above 0x18 falls back to the window color.
QColor systemColor(std::uint32_t value, const QPalette &pal)
{
    switch (value & 0xFFu) {
    case 0x00: return pal.color(QPalette::Button);          // scroll bars
    case 0x01: return pal.color(QPalette::Dark);            // desktop
    case 0x02: return pal.color(QPalette::Highlight);       // active title bar
    case 0x03: return pal.color(QPalette::Mid);             // inactive title bar
    case 0x04: return pal.color(QPalette::Window);          // menu bar
    case 0x05: return pal.color(QPalette::Base);            // window background
    case 0x06: return pal.color(QPalette::Shadow);          // window frame
    case 0x07: return pal.color(QPalette::WindowText);      // menu text
    case 0x08: return pal.color(QPalette::Text);            // window text
    case 0x09: return pal.color(QPalette::HighlightedText); // title bar text
    case 0x0A: return pal.color(QPalette::Midlight);        // active border
    case 0x0B: return pal.color(QPalette::Mid);             // inactive border
    case 0x0C: return pal.color(QPalette::Dark);            // application workspace
    case 0x0D: return pal.color(QPalette::Highlight);
    case 0x0E: return pal.color(QPalette::HighlightedText);
    case 0x0F: return pal.color(QPalette::Button);
    case 0x10: return pal.color(QPalette::Dark);
    case 0x11: return pal.color(QPalette::Disabled, QPalette::Text);
    case 0x12: return pal.color(QPalette::ButtonText);
    case 0x13: return pal.color(QPalette::Disabled, QPalette::WindowText);
    case 0x14: return pal.color(QPalette::Light);
    case 0x15: return pal.color(QPalette::Shadow);
    case 0x16: return pal.color(QPalette::Midlight);
    case 0x17: return pal.color(QPalette::ToolTipText);
    case 0x18: return pal.color(QPalette::ToolTipBase);
    default: return pal.color(QPalette::Window);
    }
}

} // namespace

QColor toQColor(std::uint32_t value, const QPalette &palette)
{
    if (isSystem(value))
        return systemColor(value, palette);
    // Example: 0x00336699 gives red 0x99, green 0x66 and blue 0x33. QColor leaves alpha opaque.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QColor toQColor(std::uint32_t value)
{
    // Without a QGuiApplication (no application, or a core-only one), qobject_cast yields null and
    // a default palette is used instead of the application palette.
    if (isSystem(value))
        return systemColor(value, qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                                      ? QGuiApplication::palette()
                                      : QPalette());
    // Not a system value, so the palette plays no part.
    return toQColor(value, QPalette());
}

std::uint32_t fromQColor(const QColor &color)
{
    // Alpha is dropped; only red, green and blue reach rgb.
    return rgb(color.red(), color.green(), color.blue());
}

std::uint32_t fromText(const QString &text, std::uint32_t fallback)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    // Accepts both the signed and the unsigned 32-bit range, so "-1" casts to 0xFFFFFFFF.
    // Non-numeric or out-of-range text yields the fallback.
    if (!ok || v < -2147483648LL || v > 4294967295LL)
        return fallback;
    return static_cast<std::uint32_t>(v);
}

QString toText(std::uint32_t value)
{
    // Always unsigned, so a value read from "-1" is written back as "4294967295".
    return QString::number(value);
}

} // namespace WinColor
