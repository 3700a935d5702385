// The shell's pictures: the main window and the splash/progress window skins, the main window's
// layout arrows, the progress window's Cancel button, and the folder icons of the folder list.
#include "ArtKit.h"
#include "ControlArt.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {


// The main window: a body with an accent bar along the top (the button bar, where users drag),
// the program's name at its right, and a panel behind the transport choice.
QImage mainSkin()
{
    const int w = 377, h = 263, bar = 20;
    QImage img = ArtKit::windowSkin(w, h, QString(), bar, 10);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(ArtKit::captionFont(8, true));
    p.setPen(ArtPalette::text());
    p.drawText(QRect(240, 0, 114, bar), Qt::AlignCenter, QStringLiteral("PSP Quorvane"));
    p.end();
    // The transport choice (USB / NET) sits on a panel of its own.
    ArtKit::panel(img, 3, 23, 128, 18);
    return img;
}

// A UMD-like disc: the emblem of the splash.
void disc(QImage &img, QPointF c, double r)
{
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ArtPalette::border());
    p.drawEllipse(c, r + 2, r + 2);
    QRadialGradient g(c - QPointF(r / 3, r / 3), r * 1.4);
    g.setColorAt(0, ArtPalette::accentHover());
    g.setColorAt(1, ArtPalette::accentPressed());
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    p.setBrush(QColor(0x7D, 0xB3, 0xF2));
    p.drawEllipse(c, r * 0.42, r * 0.42);
    p.setBrush(ArtPalette::bodyBottom());
    p.drawEllipse(c, r * 0.18, r * 0.18);
    // A highlight arc.
    p.setPen(QPen(QColor(255, 255, 255, 110), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(c.x() - r * 0.72, c.y() - r * 0.72, r * 1.44, r * 1.44), 100 * 16, 60 * 16);
}

QImage progressSkin()
{
    const int w = 250, h = 108;
    QImage img = ArtKit::windowSkin(w, h, QString(), 0, 10);
    // A thin accent line along the top edge, inside the rim.
    {
        QPainter p(&img);
        p.setPen(ArtPalette::accent());
        p.drawLine(12, 2, w - 13, 2);
    }
    ArtKit::panel(img, 6, 8, 44, 92);
    disc(img, QPointF(28, 54), 15);
    return img;
}

// A layout arrow: a small triangle pointing `dir` ('d', 'u', 'l', 'r') away from the centre of
// the four (a pad of arrows), on the title strip's colour, so the whole picture takes clicks.
QImage arrow(QSize size, char dir, ControlArt::ButtonState state)
{
    using S = ControlArt::ButtonState;
    QColor fill = ArtPalette::text();
    if (state == S::Over || state == S::Focus)
        fill = QColor(0xFF, 0xFF, 0xFF);
    else if (state == S::Down)
        fill = ArtPalette::bodyBottom();
    else if (state == S::Disabled)
        fill = ArtPalette::textDisabled();
    QImage img(size, QImage::Format_RGB32);
    img.fill(state == S::Over ? ArtPalette::accent() : ArtPalette::accentPressed());
    const bool horizontal = dir == 'u' || dir == 'd';
    // The triangle's box inside the picture: 6 x 3 (or 3 x 6), centred.
    const int bw = horizontal ? 6 : 3, bh = horizontal ? 3 : 6;
    const int ox = (size.width() - bw) / 2, oy = (size.height() - bh) / 2;
    for (int y = 0; y < bh; ++y) {
        for (int x = 0; x < bw; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            bool inside = false;
            switch (dir) {
            case 'u': // apex at the top
                inside = std::abs(px - bw / 2.0) <= py * (bw / 2.0) / bh + 0.01;
                break;
            case 'd':
                inside = std::abs(px - bw / 2.0) <= (bh - py) * (bw / 2.0) / bh + 0.01;
                break;
            case 'l':
                inside = std::abs(py - bh / 2.0) <= px * (bh / 2.0) / bw + 0.01;
                break;
            case 'r':
                inside = std::abs(py - bh / 2.0) <= (bw - px) * (bh / 2.0) / bw + 0.01;
                break;
            }
            if (inside)
                img.setPixel(ox + x, oy + y, fill.rgb());
        }
    }
    return img;
}

// The five states of a skin set and their file-name endings.
struct StateFile
{
    ControlArt::ButtonState state;
    const char *suffix;
};
const StateFile kStates[] = {{ControlArt::ButtonState::Up, "up"},
                             {ControlArt::ButtonState::Over, "over"},
                             {ControlArt::ButtonState::Down, "down"},
                             {ControlArt::ButtonState::Disabled, "disabled"},
                             {ControlArt::ButtonState::Focus, "focus"}};

void saveArrowSet(const QString &set, QSize size, char dir)
{
    for (const auto &s : kStates)
        ArtKit::save(arrow(size, dir, s.state), QStringLiteral("images/%1-%2.bmp").arg(set, QLatin1String(s.suffix)));
}

// The Cancel button: a small button skin with a cross.
void saveCancelSet()
{
    using S = ControlArt::ButtonState;
    for (const auto &s : kStates) {
        QImage img = ControlArt::buttonSkin(QSize(15, 15), s.state);
        const QColor cross = s.state == S::Disabled ? ArtPalette::textDisabled() : ArtPalette::text();
        for (int i = 4; i <= 10; ++i) {
            img.setPixel(i, i, cross.rgb());
            img.setPixel(14 - i, i, cross.rgb());
            if (s.state != S::Disabled) { // a bolder cross where it can be clicked
                img.setPixel(i + 1 <= 10 ? i + 1 : i, i, cross.rgb());
                img.setPixel(14 - i - 1 >= 4 ? 14 - i - 1 : 14 - i, i, cross.rgb());
            }
        }
        ArtKit::save(img, QStringLiteral("images/cancel-15x15-%1.bmp").arg(QLatin1String(s.suffix)));
    }
}

// A flat two-tone folder, 16 px: closed, or open with its front flap tilted.
QImage folderIcon(bool open)
{
    QImage img = ArtKit::clearImage(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor back = ArtPalette::accentPressed();
    const QColor front = open ? ArtPalette::accentHover() : ArtPalette::accent();
    // Back with its tab.
    QPainterPath tab;
    tab.moveTo(1, 4);
    tab.lineTo(6, 4);
    tab.lineTo(7.5, 5.5);
    tab.lineTo(15, 5.5);
    tab.lineTo(15, 14);
    tab.lineTo(1, 14);
    tab.closeSubpath();
    p.fillPath(tab, back);
    if (open) {
        p.setBrush(QColor(0xE8, 0xEE, 0xF5));
        p.drawRect(QRectF(3, 6.5, 10, 5));
        QPainterPath flap;
        flap.moveTo(3, 8.5);
        flap.lineTo(16, 8.5);
        flap.lineTo(14, 14);
        flap.lineTo(1, 14);
        flap.closeSubpath();
        p.fillPath(flap, front);
    } else {
        p.setBrush(front);
        p.drawRoundedRect(QRectF(1, 7, 14, 7), 1, 1);
    }
    return img;
}

} // namespace

ARTKIT_DRAWING(shell_main)
{
    ArtKit::save(mainSkin(), QStringLiteral("images/background-large-main.bmp"));
    ArtKit::save(progressSkin(), QStringLiteral("images/background-progress.bmp"));
    // The four layout buttons tile a 16 x 16 pad without overlapping, clear of the window's corner: expand above, collapse
    // below, widen to the left and narrow to the right of the middle row, each pointing outwards.
    saveArrowSet(QStringLiteral("resize-expand"), QSize(12, 5), 'u');
    saveArrowSet(QStringLiteral("resize-collapse"), QSize(12, 5), 'd');
    saveArrowSet(QStringLiteral("resize-narrow"), QSize(8, 6), 'r');
    saveArrowSet(QStringLiteral("resize-widen"), QSize(8, 6), 'l');
    saveCancelSet();
    ArtKit::save(folderIcon(false), QStringLiteral("icons/folder-closed-16.png"));
    ArtKit::save(folderIcon(true), QStringLiteral("icons/folder-open-16.png"));
}
