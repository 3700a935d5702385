#pragma once

#include <QColor>
#include <QPalette>

#include <cstdint>

// Colour numbers as the design stores them: 32-bit values with red in the low byte, then green,
// then blue ("16777215" is white). A value with the top bit set names a system colour by index
// (&H80000005 window background, &H80000008 window text, ...), resolved through the palette.
namespace WinColor {

constexpr std::uint32_t SystemFlag = 0x80000000u;

constexpr std::uint32_t rgb(int r, int g, int b)
{
    return std::uint32_t(r & 0xFF) | (std::uint32_t(g & 0xFF) << 8) | (std::uint32_t(b & 0xFF) << 16);
}

constexpr std::uint32_t Magenta = rgb(255, 0, 255); // 16711935, the cut-away key
constexpr std::uint32_t White = rgb(255, 255, 255);
constexpr std::uint32_t Black = 0;

// Common system colour numbers.
constexpr std::uint32_t ScrollBars = 0x80000000u;
constexpr std::uint32_t Desktop = 0x80000001u;
constexpr std::uint32_t ActiveTitleBar = 0x80000002u;
constexpr std::uint32_t MenuBar = 0x80000004u;
constexpr std::uint32_t WindowBackground = 0x80000005u;
constexpr std::uint32_t WindowFrame = 0x80000006u;
constexpr std::uint32_t MenuText = 0x80000007u;
constexpr std::uint32_t WindowText = 0x80000008u;
constexpr std::uint32_t TitleBarText = 0x80000009u;
constexpr std::uint32_t Highlight = 0x8000000Du;
constexpr std::uint32_t HighlightText = 0x8000000Eu;
constexpr std::uint32_t ButtonFace = 0x8000000Fu;
constexpr std::uint32_t ButtonShadow = 0x80000010u;
constexpr std::uint32_t GrayText = 0x80000011u;
constexpr std::uint32_t ButtonText = 0x80000012u;
constexpr std::uint32_t ButtonHighlight = 0x80000014u;
constexpr std::uint32_t ButtonDarkShadow = 0x80000015u;
constexpr std::uint32_t ButtonLight = 0x80000016u;
constexpr std::uint32_t InfoText = 0x80000017u;
constexpr std::uint32_t InfoBackground = 0x80000018u;

constexpr bool isSystem(std::uint32_t value) { return (value & SystemFlag) != 0; }

// The colour a value stands for; system colours come from `palette` (the application's
// palette when none is given).
QColor toQColor(std::uint32_t value);
QColor toQColor(std::uint32_t value, const QPalette &palette);
// The plain colour number of a colour (alpha ignored).
std::uint32_t fromQColor(const QColor &color);

// Stored decimal text <-> colour number. Negative decimal text (a signed 32-bit write of a
// system colour) is accepted; text that is not a number gives `fallback`.
std::uint32_t fromText(const QString &text, std::uint32_t fallback = 0);
QString toText(std::uint32_t value);

} // namespace WinColor
