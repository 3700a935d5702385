// Renders every control in every state into one picture, for looking at them:
//   QUORVANE_SHOT_DIR=/some/folder build/tests/bin/test_controls --gtest_filter=ControlsGallery.*
// Without QUORVANE_SHOT_DIR the test is skipped.
#include "ArtPalette.h"
#include "ButtonEx.h"
#include "ControlPaint.h"
#include "ucFirefoxWait.h"
#include "ucSlider.h"
#include "ucUpDownBox.h"
#include "WinColor.h"

#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One control in a small window painted in the program's body colour (or `back`), driven into
// a state, then the window grabbed.
QImage shot(const std::function<QWidget *(QWidget *)> &make,
            const std::function<void(QWidget *)> &drive = {}, QColor back = ArtPalette::body())
{
    // The window lives on the stack, so the control built by make is destroyed with it when shot
    // returns and only the grabbed image is kept.
    QWidget window;
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, back);
    window.setPalette(pal);
    // Without auto-fill the palette's Window colour would not be painted behind the control.
    window.setAutoFillBackground(true);
    // The windows' type: "MS Sans Serif" 8.25 becomes the platform's sans at 8 pt.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(8);
    window.setFont(font);
    QWidget *w = make(&window);
    // There is a 6-pixel margin on every side, so the window is the control's size plus 12 each
    // way.
    w->move(6, 6);
    window.resize(w->width() + 12, w->height() + 12);
    auto *sink = new QLineEdit(&window); // somewhere to put the focus
    // The sink is placed off-screen so it never shows in the picture, yet it holds the focus, so
    // the control starts unfocused unless drive focuses it.
    sink->setGeometry(-100, -100, 10, 10);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    sink->setFocus();
    if (drive)
        drive(w);
    // The window is sized again because drive may have resized the control.
    window.resize(w->width() + 12, w->height() + 12);
    const QImage image = window.grab().toImage();
    // A drive such as press leaves the left button down; it is released after the grab so later
    // shots do not start with the button held.
    if (QGuiApplication::mouseButtons() & Qt::LeftButton)
        QTest::mouseRelease(w, Qt::LeftButton);
    return image;
}

// The pointer moves twice, one pixel apart, so the control gets a move inside itself and not only
// the entry.
void hover(QWidget *w)
{
    QTest::mouseMove(w, QPoint(w->width() / 2, w->height() / 2));
    QTest::mouseMove(w, QPoint(w->width() / 2 + 1, w->height() / 2));
}

// The pointer hovers before the press so the pressed picture follows the hover state as a real
// press would. The button stays down, and shot releases it after the grab.
void press(QWidget *w)
{
    hover(w);
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(w->width() / 2, w->height() / 2));
}

// One gallery line: a text label and the control pictures drawn beside it.
struct Row
{
    QString label;
    QList<QImage> cells;
};

// Each row is a 150-pixel label column plus every cell's scaled width and a 10-pixel gap, and is
// as tall as its tallest scaled cell plus 10, under an 8-pixel top margin. For example, two 80x24
// cells at scale 2 give a row width of 150+170+170=490 and a height of 8+48+10=66, so the image is
// 498 by 66.
QImage compose(const QList<Row> &rows, int scale)
{
    int width = 0;
    int height = 8;
    for (const Row &r : rows) {
        int w = 150;
        int h = 0;
        for (const QImage &c : r.cells) {
            w += c.width() * scale + 10;
            h = std::max(h, c.height() * scale);
        }
        width = std::max(width, w);
        height += h + 10;
    }
    // The 8 extra pixels form the right margin.
    QImage out(width + 8, height, QImage::Format_RGB32);
    out.fill(QColor(0x30, 0x30, 0x30));
    QPainter p(&out);
    p.setPen(Qt::white);
    int y = 8;
    // This second pass repeats the first pass's size arithmetic so each cell lands where the image
    // size allowed for it.
    for (const Row &r : rows) {
        int h = 0;
        for (const QImage &c : r.cells)
            h = std::max(h, c.height() * scale);
        p.drawText(QRect(8, y, 140, h), Qt::AlignVCenter, r.label);
        int x = 150;
        for (const QImage &c : r.cells) {
            p.drawImage(QRect(x, y, c.width() * scale, c.height() * scale), c);
            x += c.width() * scale + 10;
        }
        y += h + 10;
    }
    return out;
}

// Five pictures are taken in a fixed order: normal, hovered, pressed, focused and disabled. mk
// only turns the ButtonEx factory into the QWidget factory that shot takes.
QList<QImage> buttonStates(const std::function<ButtonEx *(QWidget *)> &make)
{
    auto mk = [make](QWidget *p) -> QWidget * { return make(p); };
    return {
        shot(mk),
        shot(mk, hover),
        shot(mk, press),
        shot(mk, [](QWidget *w) { w->setFocus(); }),
        shot(mk, [](QWidget *w) { static_cast<ButtonEx *>(w)->setEnabled(false); }),
    };
}

} // namespace

TEST(ControlsGallery, RenderEveryState)
{
    // The gallery renders only when the variable is set, and the folder is created if it is
    // missing.
    const QString dir = qEnvironmentVariable("QUORVANE_SHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set QUORVANE_SHOT_DIR to render the gallery";
    QDir().mkpath(dir);

    QList<Row> rows;
    const QStringList captions = {QStringLiteral("&Save"), QStringLiteral("Execute"),
                                  QStringLiteral("&File"), QStringLiteral("..."),
                                  QStringLiteral("&Show"), QStringLiteral("&Fav's")};
    // Sizes and captions are paired by index, so the loop bound of 6 has to match both lists. Each
    // size picks its skin set through skinSetName.
    const QSize sizes[] = {{80, 24}, {60, 16}, {30, 14}, {13, 13}, {40, 16}, {50, 14}};
    for (int i = 0; i < 6; ++i) {
        const QSize s = sizes[i];
        const QString cap = captions[i];
        rows << Row{QStringLiteral("skin %1x%2").arg(s.width()).arg(s.height()), buttonStates([=](QWidget *p) {
                        auto *b = new ButtonEx(p);
                        b->applySkin(ButtonEx::skinSetName(s));
                        b->setCaption(cap);
                        return b;
                    })};
    }
    rows << Row{QStringLiteral("3D, light window"), buttonStates([](QWidget *p) {
                    auto *b = new ButtonEx(p);
                    b->setCaption(QStringLiteral("&Open"));
                    return b;
                })};
    rows << Row{QStringLiteral("flat + icon"), buttonStates([](QWidget *p) {
                    auto *b = new ButtonEx(p);
                    b->setAppearance(0);
                    b->setCaption(QStringLiteral("&Refresh"));
                    b->setTransparentColor(WinColor::Magenta);
                    b->setPicture(ControlPaint::loadPicture(QStringLiteral("images/slider-thumb.bmp")));
                    b->resize(100, 28);
                    return b;
                })};

    // This returns a factory for a spin box with the given colours and border. Its range is 1 to 9
    // and it starts at 9, its maximum.
    auto box = [](quint32 back, quint32 fore, int border) {
        return [=](QWidget *p) -> QWidget * {
            auto *u = new ucUpDownBox(p);
            u->setBackColor(back);
            u->setForeColor(fore);
            u->setBorderStyle(border);
            u->setMin(1);
            u->setMax(9);
            u->setValue(9);
            u->resize(48, 17);
            return u;
        };
    };
    // The press lands two pixels above the bar's bottom edge and is left held for the grab; shot
    // releases it afterwards.
    auto barPress = [](QWidget *w) {
        QWidget *bar = w->findChild<QWidget *>(QStringLiteral("ucBar"));
        QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 2, bar->height() - 2));
    };
    // The first two boxes are shown on a light grey background rather than the body colour.
    rows << Row{QStringLiteral("spin box"),
                {shot(box(WinColor::WindowBackground, WinColor::WindowText, 1), {}, QColor(240, 240, 240)),
                 shot(box(WinColor::WindowBackground, WinColor::WindowText, 1), barPress, QColor(240, 240, 240)),
                 shot(box(WinColor::Black, WinColor::White, 0)),
                 shot(box(WinColor::fromQColor(ArtPalette::panel()), WinColor::fromQColor(ArtPalette::text()), 1),
                      [](QWidget *w) { w->setFocus(); }),
                 shot(box(WinColor::fromQColor(ArtPalette::panel()), WinColor::fromQColor(ArtPalette::text()), 1),
                      [](QWidget *w) { w->setEnabled(false); })}};

    // With art set, the thumb picture and the body colour replace the black back. Style 99 also
    // loads a rail picture before the style is applied.
    auto slider = [](int style, bool art) {
        return [=](QWidget *p) -> QWidget * {
            auto *s = new ucSlider(p);
            s->setOrientation(ucSlider::Horizontal);
            s->setBackColor(WinColor::Black);
            s->setMax(255);
            if (art) {
                s->setSliderIcon(ControlPaint::loadPicture(QStringLiteral("images/slider-thumb.bmp"), true));
                s->setBackColor(WinColor::fromQColor(ArtPalette::body()));
            }
            if (style == 99)
                s->setRailPicture(ControlPaint::loadPicture(QStringLiteral("images/slider-rail.bmp"), true));
            s->setRailStyle(style);
            s->resize(120, 16);
            s->setValue(170);
            return s;
        };
    };
    rows << Row{QStringLiteral("slider"),
                {shot(slider(0, false)), shot(slider(2, false)), shot(slider(2, true)), shot(slider(99, true)),
                 shot([](QWidget *p) -> QWidget * {
                     auto *s = new ucSlider(p);
                     s->resize(16, 80);
                     s->setValue(3);
                     return s;
                 })}};

    // For i from 0 to 7 the spinner plays and its timer handler is called i+1 times directly,
    // which gives eight distinct frames with no real waiting. i=8 never plays, and a tenth picture
    // shows it idle on light grey.
    QList<QImage> frames;
    for (int i = 0; i < 9; ++i) {
        frames << shot([i](QWidget *p) -> QWidget * {
            auto *s = new ucFirefoxWait(p);
            s->setBackColor(WinColor::fromQColor(ArtPalette::body()));
            if (i < 8) {
                s->PlayWait();
                for (int k = 0; k <= i; ++k)
                    s->tmrPlay_Timer();
            }
            return s;
        });
    }
    frames << shot([](QWidget *p) -> QWidget * { return new ucFirefoxWait(p); }, {}, QColor(240, 240, 240));
    rows << Row{QStringLiteral("spinner"), frames};

    // The gallery is saved at double and at single scale, and a failed save fails the test.
    const QImage gallery = compose(rows, 2);
    ASSERT_TRUE(gallery.save(QDir(dir).filePath(QStringLiteral("controls-gallery.png"))));
    ASSERT_TRUE(compose(rows, 1).save(QDir(dir).filePath(QStringLiteral("controls-gallery-1x.png"))));
}
