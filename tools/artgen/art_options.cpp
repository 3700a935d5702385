// The settings window: its skin, the "..." picker buttons, the donation button and the colour
// picker picture of the list look.
#include "ArtKit.h"
#include "ControlArt.h"

#include <QPainter>

namespace {

// The window is 4890 x 3945 twips: 326 x 263 pixels.
constexpr int kWidth = 326;
constexpr int kHeight = 263;
constexpr int kStrip = 22;

QImage optionsSkin()
{
    QImage img = ArtKit::windowSkin(kWidth, kHeight, QString(), kStrip, 10);
    // The page list and the page area (frames stand on it), then a thin separator above the
    // bottom row of buttons.
    ArtKit::panel(img, 2, 23, 74, 199);
    ArtKit::panel(img, 83, 23, 240, 214);
    {
        QPainter p(&img);
        p.setPen(ArtPalette::border());
        p.drawLine(84, 240, 321, 240);
    }
    ArtKit::cutCorners(img, 10);
    return img;
}

// A flat two-tone picture of a colour wheel's quarters, for the two colour pickers.
QImage colourPicker()
{
    QImage img = ArtKit::clearImage(16, 16);
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    const QColor quarters[] = {QColor(0xE0, 0x4B, 0x4B), QColor(0x4B, 0xC0, 0x5A), QColor(0x2F, 0x7B, 0xD8),
                               QColor(0xF0, 0xC8, 0x3C)};
    for (int i = 0; i < 4; ++i) {
        p.setBrush(quarters[i]);
        p.drawRect(QRect(1 + (i % 2) * 7, 1 + (i / 2) * 7, 7, 7));
    }
    p.setPen(ArtPalette::text());
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(0, 0, 15, 15));
    return img;
}

// The donation button: the handheld blue with a heart, in five states.
QImage donateSkin(ControlArt::ButtonState state)
{
    QImage img = ControlArt::buttonSkin(QSize(72, 29), state);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor heart = state == ControlArt::ButtonState::Disabled ? ArtPalette::textDisabled()
                                                                     : QColor(0xE8, 0x5A, 0x6E);
    // A heart from two discs and a triangle, without anti-aliasing (the skin is keyed).
    const int cx = 16;
    const int cy = 14;
    p.setPen(Qt::NoPen);
    p.setBrush(heart);
    p.drawEllipse(QPoint(cx - 3, cy - 2), 4, 4);
    p.drawEllipse(QPoint(cx + 3, cy - 2), 4, 4);
    const QPoint tri[] = {QPoint(cx - 7, cy - 1), QPoint(cx + 7, cy - 1), QPoint(cx, cy + 7)};
    p.drawPolygon(tri, 3);
    p.setPen(state == ControlArt::ButtonState::Disabled ? ArtPalette::textDisabled() : ArtPalette::text());
    p.setFont(ArtKit::captionFont(8, true));
    p.drawText(QRect(26, 0, 44, 29), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Donate"));
    return img;
}

} // namespace

ARTKIT_DRAWING(options)
{
    ArtKit::save(optionsSkin(), QStringLiteral("images/background-large-options.bmp"));
    ControlArt::saveButtonSkins(QStringLiteral("button-20x16"), QSize(20, 16));
    const struct
    {
        ControlArt::ButtonState state;
        const char *suffix;
    } states[] = {
        {ControlArt::ButtonState::Up, "up"},         {ControlArt::ButtonState::Over, "over"},
        {ControlArt::ButtonState::Down, "down"},     {ControlArt::ButtonState::Disabled, "disabled"},
        {ControlArt::ButtonState::Focus, "focus"},
    };
    for (const auto &s : states)
        ArtKit::save(donateSkin(s.state), QStringLiteral("images/donate-%1.bmp").arg(QLatin1String(s.suffix)));
    ArtKit::save(colourPicker(), QStringLiteral("images/color-picker.png"));
}
