// The custom controls' pictures: button skins, the track bar's thumb and rails, the spinner strip.
#include "ArtKit.h"
#include "ControlArt.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const QRgb kKey = qRgb(255, 0, 255);

bool isKey(const QImage &img, int x, int y)
{
    return x < 0 || y < 0 || x >= img.width() || y >= img.height()
        || (img.pixel(x, y) & 0xFFFFFFu) == (kKey & 0xFFFFFFu);
}

// Every visible pixel that touches the key or the picture's edge takes `color`.
void rim(QImage &img, const QColor &color)
{
    const QImage src = img.copy();
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (isKey(src, x, y))
                continue;
            if (isKey(src, x - 1, y) || isKey(src, x + 1, y) || isKey(src, x, y - 1) || isKey(src, x, y + 1))
                img.setPixel(x, y, color.rgb());
        }
    }
}

// The first visible pixel below the rim in each column takes `color` (a top highlight or shadow).
void innerTopLine(QImage &img, const QColor &color, const QColor &rimColor)
{
    for (int x = 0; x < img.width(); ++x) {
        for (int y = 0; y < img.height(); ++y) {
            if (isKey(img, x, y) || img.pixel(x, y) == rimColor.rgb())
                continue;
            if (!isKey(img, x - 1, y) && !isKey(img, x + 1, y) && img.pixel(x - 1, y) != rimColor.rgb()
                && img.pixel(x + 1, y) != rimColor.rgb())
                img.setPixel(x, y, color.rgb());
            break;
        }
    }
}

struct Look
{
    QColor faceTop, faceBottom, rim, line;
    bool highlight = true;
};

Look lookFor(ControlArt::ButtonState state)
{
    using S = ControlArt::ButtonState;
    switch (state) {
    case S::Over:
        // Over: the pressed accent under the caption (over 4.5:1), the hover blue on the rim.
        return {ArtPalette::accentPressed(), ArtPalette::accentPressed().darker(110), ArtPalette::accentHover(),
                QColor(0x4A, 0x86, 0xCF), true};
    case S::Down:
        return {ArtPalette::accentPressed().darker(118), ArtPalette::accentPressed(),
                ArtPalette::accentPressed().darker(135), ArtPalette::accentPressed().darker(150), true};
    case S::Disabled:
        return {QColor(0x25, 0x30, 0x3D), QColor(0x22, 0x2C, 0x38), QColor(0x30, 0x3E, 0x4F), QColor(), false};
    case S::Focus:
        return {QColor(0x36, 0x48, 0x5D), ArtPalette::panel(), ArtPalette::accent(), QColor(0x4C, 0x62, 0x7B), true};
    case S::Up:
    default:
        return {QColor(0x36, 0x48, 0x5D), ArtPalette::panel(), ArtPalette::border(), QColor(0x4C, 0x62, 0x7B), true};
    }
}

} // namespace

namespace ControlArt {

QImage buttonSkin(QSize size, ButtonState state)
{
    const Look look = lookFor(state);
    QImage img(size, QImage::Format_RGB32);
    {
        QPainter p(&img);
        QLinearGradient g(0, 0, 0, size.height());
        g.setColorAt(0, look.faceTop);
        g.setColorAt(1, look.faceBottom);
        p.fillRect(img.rect(), g);
    }
    const int radius = std::clamp(std::min(size.width(), size.height()) / 5, 2, 5);
    ArtKit::cutCorners(img, radius);
    rim(img, look.rim);
    if (look.highlight)
        innerTopLine(img, look.line, look.rim);
    if (state == ButtonState::Focus) {
        // A second accent ring inside the rim marks the focus.
        QImage inner = img.copy();
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                if (isKey(img, x, y) || img.pixel(x, y) == look.rim.rgb())
                    continue;
                const bool nextToRim = img.pixel(std::max(0, x - 1), y) == look.rim.rgb()
                    || img.pixel(std::min(img.width() - 1, x + 1), y) == look.rim.rgb()
                    || img.pixel(x, std::max(0, y - 1)) == look.rim.rgb()
                    || img.pixel(x, std::min(img.height() - 1, y + 1)) == look.rim.rgb();
                if (nextToRim)
                    inner.setPixel(x, y, QColor(0x2F, 0x6C, 0xBE).rgb());
            }
        }
        img = inner;
    }
    return img;
}

void saveButtonSkins(const QString &set, QSize size)
{
    const struct
    {
        ButtonState state;
        const char *suffix;
    } states[] = {
        {ButtonState::Up, "up"},
        {ButtonState::Over, "over"},
        {ButtonState::Down, "down"},
        {ButtonState::Disabled, "disabled"},
        {ButtonState::Focus, "focus"},
    };
    for (const auto &s : states) {
        ArtKit::save(buttonSkin(size, s.state),
                     QStringLiteral("images/%1-%2.bmp").arg(set, QLatin1String(s.suffix)));
    }
}

} // namespace ControlArt

namespace {

// A round dot or knob without anti-aliasing: the pixels whose centres lie within `r` of (cx, cy).
void disc(QImage &img, double cx, double cy, double r, const QColor &c)
{
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const double dx = x + 0.5 - cx;
            const double dy = y + 0.5 - cy;
            if (dx * dx + dy * dy <= r * r)
                img.setPixel(x, y, c.rgb());
        }
    }
}

QImage sliderThumb()
{
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(kKey);
    disc(img, 8, 8, 7.6, ArtPalette::accentPressed().darker(125)); // rim
    disc(img, 8, 8, 6.6, ArtPalette::accent());
    disc(img, 8, 7.4, 5.0, ArtPalette::accentHover());
    disc(img, 8, 8, 1.6, ArtPalette::text());
    return img;
}

QImage sliderRail(int length, bool vertical)
{
    const int w = vertical ? 6 : length;
    const int h = vertical ? length : 6;
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(ArtPalette::bodyBottom());
    {
        QPainter p(&img);
        // A groove: darker top/left inner line, panel face.
        p.fillRect(QRect(1, 1, w - 2, h - 2), ArtPalette::panel());
        if (vertical)
            p.fillRect(QRect(1, 1, 1, h - 2), QColor(0x14, 0x1B, 0x23));
        else
            p.fillRect(QRect(1, 1, w - 2, 1), QColor(0x14, 0x1B, 0x23));
    }
    ArtKit::cutCorners(img, 2);
    rim(img, ArtPalette::border());
    return img;
}

// Eight dots on a ring; the darkest at position `lead` (0 top, clockwise), the others lighter
// step by step behind it. `idle` draws them all in the idle grey.
void spinnerCell(QImage &strip, int cell, int lead, bool idle)
{
    const QColor dark(65, 76, 88);
    const QColor light(154, 165, 177);
    const double ox = cell * 16;
    for (int pos = 0; pos < 8; ++pos) {
        const double a = pos * M_PI / 4.0;
        const double cx = ox + 8 + 5.5 * std::sin(a);
        const double cy = 8 - 5.5 * std::cos(a);
        QColor c(178, 178, 178);
        if (!idle) {
            const int behind = (lead - pos + 8) % 8;
            const double t = behind / 7.0;
            c = QColor(int(std::lround(dark.red() + (light.red() - dark.red()) * t)),
                       int(std::lround(dark.green() + (light.green() - dark.green()) * t)),
                       int(std::lround(dark.blue() + (light.blue() - dark.blue()) * t)));
        }
        // A 3 x 3 dot: at this size it reads round and leaves a pixel between neighbours.
        const int left = int(std::floor(cx - 1.5 + 0.5));
        const int top = int(std::floor(cy - 1.5 + 0.5));
        for (int y = top; y < top + 3; ++y) {
            for (int x = left; x < left + 3; ++x)
                strip.setPixel(x, y, c.rgb());
        }
    }
}

} // namespace

ARTKIT_DRAWING(controls)
{
    // Button skins for the sizes the windows' buttons have.
    const QSize sizes[] = {{80, 24}, {60, 16}, {40, 16}, {30, 14}, {50, 14}, {13, 13}};
    for (const QSize &s : sizes)
        ControlArt::saveButtonSkins(QStringLiteral("button-%1x%2").arg(s.width()).arg(s.height()), s);

    ArtKit::save(sliderThumb(), QStringLiteral("images/slider-thumb.bmp"));
    ArtKit::save(sliderRail(120, false), QStringLiteral("images/slider-rail.bmp"));
    ArtKit::save(sliderRail(120, true), QStringLiteral("images/slider-rail-v.bmp"));

    QImage strip(144, 16, QImage::Format_RGB32);
    strip.fill(kKey);
    for (int cell = 0; cell < 8; ++cell)
        spinnerCell(strip, cell, cell, false);
    spinnerCell(strip, 8, 0, true);
    ArtKit::save(strip, QStringLiteral("images/spinner-strip.bmp"));
}
