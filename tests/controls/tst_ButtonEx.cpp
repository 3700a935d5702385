#include "ButtonEx.h"

#include "AppError.h"
#include "ArtPalette.h"
#include "ControlPaint.h"
#include "Prompts.h"
#include "WinColor.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Every event the button raises, with its arguments, in order.
struct EventLog
{
    explicit EventLog(ButtonEx *b)
    {
        auto add = [this](const QString &s) { events << s; };
        auto xy = [](short bt, short sh, float x, float y) {
            return QStringLiteral("(%1,%2,%3,%4)").arg(bt).arg(sh).arg(double(x)).arg(double(y));
        };
        QObject::connect(b, &ButtonEx::Click, b, [=] { add(QStringLiteral("Click")); });
        QObject::connect(b, &ButtonEx::KeyDown, b, [=](short k, short s) { add(QStringLiteral("KeyDown(%1,%2)").arg(k).arg(s)); });
        QObject::connect(b, &ButtonEx::KeyPress, b, [=](short k) { add(QStringLiteral("KeyPress(%1)").arg(k)); });
        QObject::connect(b, &ButtonEx::KeyUp, b, [=](short k, short s) { add(QStringLiteral("KeyUp(%1,%2)").arg(k).arg(s)); });
        QObject::connect(b, &ButtonEx::MouseDown, b, [=](short bt, short s, float x, float y) { add(QStringLiteral("MouseDown") + xy(bt, s, x, y)); });
        QObject::connect(b, &ButtonEx::MouseUp, b, [=](short bt, short s, float x, float y) { add(QStringLiteral("MouseUp") + xy(bt, s, x, y)); });
        QObject::connect(b, &ButtonEx::MouseMove, b, [=](short, short, float, float) { add(QStringLiteral("MouseMove")); });
        QObject::connect(b, &ButtonEx::MouseEnter, b, [=] { add(QStringLiteral("MouseEnter")); });
        QObject::connect(b, &ButtonEx::MouseExit, b, [=] { add(QStringLiteral("MouseExit")); });
    }
    QStringList take()
    {
        QStringList out = events;
        events.clear();
        return out;
    }
    QStringList events;
};

// A window with one button at (20, 20).
struct Host
{
    Host()
    {
        window.resize(200, 100);
        button = new ButtonEx(&window);
        button->move(20, 20);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The button, captioned, has the keyboard focus in the active window; false when the window
    // could not be made active.
    bool focusWith(const QString &caption)
    {
        button->setCaption(caption);
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        button->setFocus();
        return true;
    }
    QWidget window;
    ButtonEx *button;
};

QImage skin(QColor face)
{
    QImage img(80, 24, QImage::Format_RGB32);
    img.fill(face);
    // Cut-away corners in the key colour.
    for (int i = 0; i < 3; ++i) {
        img.setPixel(i, 0, qRgb(255, 0, 255));
        img.setPixel(79 - i, 23, qRgb(255, 0, 255));
    }
    return img;
}

// The bounding box of the pixels of `image` that differ from `background`, away from the edges.
QRect inkBox(const QImage &image, QRgb background)
{
    QRect box;
    for (int y = 2; y < image.height() - 2; ++y)
        for (int x = 3; x < image.width() - 3; ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF))
                box |= QRect(x, y, 1, 1);
    return box;
}

bool hasColour(const QImage &image, QColor c)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (c.rgb() & 0xFFFFFF))
                return true;
    return false;
}

} // namespace

TEST(ButtonEx, NewInstanceAndWhatSavingStores)
{
    ButtonEx b;
    EXPECT_EQ(b.size(), QSize(80, 24)); // 1200 x 360 twips
    EXPECT_EQ(b.Caption(), QStringLiteral("ButtonEx1"));
    EXPECT_EQ(b.Appearance(), 1);
    EXPECT_EQ(b.BackColor(), WinColor::ButtonFace);
    EXPECT_EQ(b.ForeColor(), WinColor::ButtonText);
    EXPECT_EQ(b.TransparentColor(), 0xFF0000u);
    EXPECT_EQ(b.Value(), 1);
    EXPECT_EQ(b.State(), ButtonEx::Up);

    PropertyBag bag;
    b.writeProperties(bag);
    EXPECT_TRUE(bag.isEmpty()) << bag.keys().join(QLatin1Char(',')).toStdString();

    b.setCaption(QStringLiteral("&Save"));
    b.writeProperties(bag);
    EXPECT_EQ(bag.keys(), QStringList{QStringLiteral("Caption")});
}

TEST(ButtonEx, PropertiesSurviveARoundTripThroughTheStoredSet)
{
    QImage icon(8, 8, QImage::Format_RGB32);
    icon.fill(Qt::blue);
    ButtonEx a;
    a.setCaption(QStringLiteral("&Hide"));
    a.setAppearance(0);
    a.setBackColor(WinColor::rgb(1, 2, 3));
    a.setCaptionOffsetX(2);
    a.setCaptionOffsetY(-1);
    a.setForeColor(WinColor::White);
    a.setHighlightColor(WinColor::rgb(200, 100, 0));
    a.setHighlightPicture(true);
    a.setPicture(QPixmap::fromImage(icon));
    a.setPictureOffsetX(3);
    a.setStyle(1);
    a.setToolTipText(QStringLiteral("Save Settings Made"));
    a.setTransparentColor(WinColor::Magenta);
    a.setSkinOver(QPixmap::fromImage(skin(Qt::red)));
    a.setMousePointer(11);
    a.setWhatsThisHelpID(7);
    a.setValue(0);
    QFont f = a.font();
    f.setPointSize(f.pointSize() + 3);
    a.setFont(f);

    PropertyBag bag;
    a.writeProperties(bag);
    const PropertyBag stored = PropertyBag::fromBytes(bag.toBytes());

    ButtonEx b;
    b.readProperties(stored);
    PropertyBag again;
    b.writeProperties(again);
    EXPECT_EQ(again.keys(), bag.keys());
    EXPECT_EQ(b.Caption(), QStringLiteral("&Hide"));
    EXPECT_EQ(b.AccessKey(), QStringLiteral("H"));
    EXPECT_EQ(b.Appearance(), 0);
    EXPECT_EQ(b.BackColor(), WinColor::rgb(1, 2, 3));
    EXPECT_EQ(b.CaptionOffsetY(), -1);
    EXPECT_EQ(b.HighlightColor(), WinColor::rgb(200, 100, 0));
    EXPECT_EQ(b.Picture().toImage().convertToFormat(QImage::Format_RGB32), icon);
    EXPECT_EQ(b.ToolTipText(), QStringLiteral("Save Settings Made"));
    EXPECT_EQ(b.toolTip(), QStringLiteral("Save Settings Made"));
    EXPECT_EQ(b.MousePointer(), 11);
    EXPECT_EQ(b.cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(b.font(), f);
    // Stored toggle down: drawn down.
    EXPECT_EQ(b.Value(), 0);
    EXPECT_EQ(b.State(), ButtonEx::Down);
    // Nothing stored as "SkinUp": no skin, so the stored set leaves it out again.
    EXPECT_FALSE(b.hasSkinUp());
}

TEST(ButtonEx, LoadingDrawsTheStateValueAsks)
{
    ButtonEx b;
    PropertyBag bag;
    bag.set(QStringLiteral("style"), 1);
    bag.set(QStringLiteral("VALUE"), 0);
    b.readProperties(bag);
    EXPECT_EQ(b.State(), ButtonEx::Down);

    ButtonEx c;
    c.readProperties(PropertyBag());
    EXPECT_EQ(c.State(), ButtonEx::Up);
}

TEST(ButtonEx, AccessKeyFromTheCaption)
{
    struct Case
    {
        const char *caption;
        const char *key; // the key in force afterwards
    };
    // Each caption follows the one before it on the same button.
    const Case cases[] = {
        {"&Open", "O"},
        {"Fish && Chips", "O"},      // only a doubled pair: the earlier key stays
        {"A && B &Copy", "C"},       // a pair, then the marking ampersand
        {"Stop&", ""},               // an ampersand at the very end: no key
        {"&Hide", "H"},
        {"&Show", "S"},
    };
    ButtonEx b;
    for (const Case &c : cases) {
        b.setCaption(QString::fromLatin1(c.caption));
        EXPECT_EQ(b.AccessKey(), QString::fromLatin1(c.key)) << c.caption;
        EXPECT_EQ(b.Caption(), QString::fromLatin1(c.caption)); // stored unchanged
    }
    EXPECT_EQ(ControlPaint::displayText(QStringLiteral("A && B &Copy")), QStringLiteral("A & B Copy"));
}

TEST(ButtonEx, LeftClickRaisesItsEventsInTwips)
{
    Host h;
    EventLog log(h.button);
    QTest::mousePress(h.button, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 4));
    EXPECT_EQ(h.button->State(), ButtonEx::Down);
    QTest::mouseRelease(h.button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 4));
    EXPECT_EQ(h.button->State(), ButtonEx::Up);
    const QStringList ev = log.take();
    EXPECT_EQ(ev.first(), QStringLiteral("MouseDown(1,1,150,60)"));
    EXPECT_TRUE(ev.contains(QStringLiteral("MouseUp(1,0,150,60)")));
    EXPECT_EQ(ev.last(), QStringLiteral("Click"));
    EXPECT_GT(ev.indexOf(QStringLiteral("Click")), ev.indexOf(QStringLiteral("MouseUp(1,0,150,60)")));

    // A right press: its events, no change of Value or look, no Click.
    const int value = h.button->Value();
    QTest::mousePress(h.button, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(h.button->State(), ButtonEx::Up);
    QTest::mouseRelease(h.button, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(h.button->Value(), value);
    EXPECT_EQ(log.take().filter(QStringLiteral("Mouse")),
              (QStringList{QStringLiteral("MouseDown(2,0,75,75)"), QStringLiteral("MouseUp(2,0,75,75)")}));
}

TEST(ButtonEx, HoverEnterAndExitAlternateOncePerCrossing)
{
    Host h;
    EventLog log(h.button);
    QTest::mouseMove(&h.window, QPoint(5, 5)); // outside
    QTest::mouseMove(h.button, QPoint(10, 10));
    // The first move in only starts following the pointer; the over look from the second on.
    EXPECT_EQ(h.button->State(), ButtonEx::Up);
    QTest::mouseMove(h.button, QPoint(12, 10));
    EXPECT_EQ(h.button->State(), ButtonEx::Over);
    QTest::mouseMove(h.button, QPoint(14, 10));
    EXPECT_EQ(log.take(), (QStringList{QStringLiteral("MouseEnter"), QStringLiteral("MouseMove"),
                                       QStringLiteral("MouseMove"), QStringLiteral("MouseMove")}));

    QTest::mouseMove(&h.window, QPoint(150, 80)); // off the button
    EXPECT_EQ(log.take(), QStringList{QStringLiteral("MouseExit")});
    EXPECT_EQ(h.button->State(), ButtonEx::Up);
    QTest::mouseMove(&h.window, QPoint(160, 80));
    EXPECT_TRUE(log.take().isEmpty());

    QTest::mouseMove(h.button, QPoint(3, 3));
    EXPECT_EQ(log.take(), (QStringList{QStringLiteral("MouseEnter"), QStringLiteral("MouseMove")}));
}

TEST(ButtonEx, DraggingOffWithTheButtonHeld)
{
    Host h;
    h.button->setForeColor(WinColor::rgb(0, 0, 0));
    h.button->setHighlightColor(WinColor::rgb(255, 0, 0));
    EventLog log(h.button);
    QTest::mouseMove(h.button, QPoint(10, 10));
    QTest::mouseMove(h.button, QPoint(11, 10));
    QTest::mousePress(h.button, Qt::LeftButton, Qt::NoModifier, QPoint(11, 10));
    // Pressed with the pointer on it: the caption in the highlight colour.
    EXPECT_TRUE(hasColour(h.button->grab().toImage(), Qt::red));
    log.take();

    // x equal to the inner width still counts as inside.
    QTest::mouseMove(h.button, QPoint(80, 10));
    EXPECT_EQ(log.take(), QStringList{QStringLiteral("MouseMove")});
    QTest::mouseMove(h.button, QPoint(95, 10));
    QTest::mouseMove(h.button, QPoint(100, 10));
    EXPECT_EQ(log.take(), QStringList{QStringLiteral("MouseExit")});
    // Still held, off the control: drawn down, the caption in the plain fore colour.
    EXPECT_EQ(h.button->State(), ButtonEx::Down);
    const QImage off = h.button->grab().toImage();
    EXPECT_FALSE(hasColour(off, Qt::red));
    EXPECT_TRUE(hasColour(off, Qt::black));

    QTest::mouseRelease(h.button, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
    EXPECT_EQ(log.take(), QStringList{QStringLiteral("MouseUp(1,0,1500,150)")}); // no Click
    EXPECT_EQ(h.button->State(), ButtonEx::Up);
}

TEST(ButtonEx, SpaceReturnAndTheAccessKeyClick)
{
    Host h;
    ASSERT_TRUE(h.focusWith(QStringLiteral("&Hide")));
    EventLog log(h.button);
    // Space shows the button down until it is released, then clicks; Return clicks at once.
    QTest::keyPress(h.button, Qt::Key_Space);
    EXPECT_EQ(h.button->State(), ButtonEx::Down);
    QTest::keyRelease(h.button, Qt::Key_Space);
    QTest::keyClick(h.button, Qt::Key_Return);
    EXPECT_EQ(log.take(), (QStringList{QStringLiteral("KeyDown(32,0)"), QStringLiteral("KeyPress(32)"),
                                       QStringLiteral("KeyUp(32,0)"), QStringLiteral("Click"),
                                       QStringLiteral("KeyDown(13,0)"), QStringLiteral("KeyPress(13)"),
                                       QStringLiteral("Click"), QStringLiteral("KeyUp(13,0)")}));
    EXPECT_EQ(h.button->State(), ButtonEx::Up);
    // Other keys and a disabled button click nothing.
    QTest::keyClick(h.button, Qt::Key_A);
    EXPECT_FALSE(log.take().contains(QStringLiteral("Click")));

    QTest::keyClick(&h.window, Qt::Key_H, Qt::AltModifier);
    EXPECT_TRUE(log.take().contains(QStringLiteral("Click")));
    EXPECT_EQ(h.button->State(), ButtonEx::Up);

    // The caption swap moves the access key; a disabled button ignores it.
    h.button->setCaption(QStringLiteral("&Show"));
    QTest::keyClick(&h.window, Qt::Key_H, Qt::AltModifier);
    EXPECT_FALSE(log.take().contains(QStringLiteral("Click")));
    h.button->setEnabled(false);
    QTest::keyClick(&h.window, Qt::Key_S, Qt::AltModifier);
    EXPECT_FALSE(log.take().contains(QStringLiteral("Click")));
    h.button->setEnabled(true);
    QTest::keyClick(&h.window, Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(log.take().contains(QStringLiteral("Click")));
}

TEST(ButtonEx, ClickSaysWhetherTheMouseMadeIt)
{
    Host h;
    ASSERT_TRUE(h.focusWith(QStringLiteral("&Hide")));
    QList<bool> fromMouse;
    QObject::connect(h.button, &ButtonEx::Click, h.button, [&] { fromMouse.append(h.button->clickFromMouse()); });

    QTest::mouseClick(h.button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 4));
    EXPECT_FALSE(h.button->clickFromMouse()); // only while Click is raised
    QTest::keyClick(h.button, Qt::Key_Space);
    QTest::keyClick(h.button, Qt::Key_Return);
    QTest::keyClick(&h.window, Qt::Key_H, Qt::AltModifier);
    h.button->click(); // the accessibility Press action
    // The keyboard right after the mouse is still the keyboard.
    EXPECT_EQ(fromMouse, (QList<bool>{true, false, false, false, false}));
}

TEST(ButtonEx, ToggleStaysDownUntilPressedAgain)
{
    Host h;
    h.button->setStyle(1);
    QTest::mouseClick(h.button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(h.button->Value(), 0);
    EXPECT_EQ(h.button->State(), ButtonEx::Down);
    // Down even with the pointer over it.
    QTest::mouseMove(h.button, QPoint(12, 10));
    QTest::mouseMove(h.button, QPoint(13, 10));
    EXPECT_EQ(h.button->State(), ButtonEx::Down);
    QTest::mousePress(h.button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(h.button->Value(), 1);
    EXPECT_EQ(h.button->State(), ButtonEx::Up); // up at once
    QTest::mouseRelease(h.button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(h.button->State(), ButtonEx::Up);
}

TEST(ButtonEx, EnablingRedrawsUp)
{
    Host h;
    QTest::mousePress(h.button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    ASSERT_EQ(h.button->State(), ButtonEx::Down);
    h.button->setEnabled(true);
    EXPECT_EQ(h.button->State(), ButtonEx::Up);
    QTest::mouseRelease(h.button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
}

TEST(ButtonEx, ErrorsShowTheControlsOwnBoxOrReachTheChecker)
{
    Prompts::reset();
    ButtonEx b;
    b.setMousePointer(70000);
    EXPECT_EQ(b.MousePointer(), 70000); // the 32-bit value is kept
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_EQ(Prompts::shown()[0].prompt,
              QStringLiteral("Error occured:\r\nModule: ButtonEx\r\nFunction: MousePointer\r\nNumber: 6\r\n"
                             "Description: Overflow"));
    EXPECT_EQ(Prompts::shown()[0].style, Prompts::OKOnly);
    EXPECT_TRUE(Prompts::shown()[0].title.isEmpty());

    PropertyBag bad;
    bad.set(QStringLiteral("Caption"), QStringLiteral("&Go"));
    bad.set(QStringLiteral("CaptionOffsetX"), QStringLiteral("far"));
    b.readProperties(bad);
    ASSERT_EQ(Prompts::shown().size(), 2);
    EXPECT_TRUE(Prompts::shown()[1].prompt.contains(QStringLiteral("Function: UserControl_ReadProperties")));
    EXPECT_EQ(b.Caption(), QStringLiteral("&Go")); // what was read before the error stands

    ButtonEx checker;
    checker.setTrapErrors(false);
    EXPECT_THROW(checker.setMousePointer(-40000), AppException);
    EXPECT_EQ(Prompts::shown().size(), 2);
    Prompts::reset();
}

TEST(ButtonEx, SkinSizeArithmetic)
{
    const QSizeF t = ButtonEx::skinSizeTwips(QSize(80, 24));
    EXPECT_NEAR(t.width(), 1202.84, 0.01);
    EXPECT_NEAR(t.height(), 360.80, 0.01);
    EXPECT_NEAR(ButtonEx::skinSizeTwips(QSize(454, 24)).width(), 6825.0, 0.01);

    ButtonEx b;
    QImage wide(454, 20, QImage::Format_RGB32);
    wide.fill(Qt::gray);
    b.setSkinUp(QPixmap::fromImage(wide));
    b.setAppearance(2);
    EXPECT_EQ(b.size(), QSize(455, 20)); // a little larger than the picture (HIMETRIC / 1.76)
}

TEST(ButtonEx, SkinChosenPerState)
{
    Host h;
    ButtonEx *b = h.button;
    b->setTransparentColor(WinColor::Magenta);
    b->setCaption(QString());
    b->setSkinUp(QPixmap::fromImage(skin(QColor(10, 10, 200))));
    b->setSkinOver(QPixmap::fromImage(skin(QColor(10, 200, 10))));
    b->setSkinDown(QPixmap::fromImage(skin(QColor(200, 10, 10))));
    b->setSkinFocus(QPixmap::fromImage(skin(QColor(200, 200, 10))));
    b->setAppearance(2);
    auto face = [&] { return b->grab().toImage().pixelColor(40, 12); };
    b->clearFocus();
    EXPECT_EQ(face(), QColor(10, 10, 200));
    // The key-coloured corner is cut away: not part of the control.
    EXPECT_FALSE(b->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(b->mask().contains(QPoint(40, 12)));

    QTest::mouseMove(b, QPoint(40, 12));
    QTest::mouseMove(b, QPoint(41, 12));
    EXPECT_EQ(face(), QColor(10, 200, 10));
    QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, QPoint(41, 12));
    EXPECT_EQ(face(), QColor(200, 10, 10));
    QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, QPoint(41, 12));
    QTest::mouseMove(&h.window, QPoint(180, 90));
    h.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&h.window));
    b->setFocus();
    EXPECT_EQ(face(), QColor(200, 200, 10));
    b->clearFocus();
    EXPECT_EQ(face(), QColor(10, 10, 200));

    // Disabled without SkinDisabled: the up skin, state 3.
    b->setEnabled(false);
    EXPECT_EQ(b->State(), ButtonEx::Disabled);
    EXPECT_EQ(face(), QColor(10, 10, 200));
    b->setSkinDisabled(QPixmap::fromImage(skin(QColor(90, 90, 90))));
    EXPECT_EQ(face(), QColor(90, 90, 90));
}

TEST(ButtonEx, EmptyAndMissingSkins)
{
    ButtonEx b;
    b.resize(100, 30);
    b.setBackColor(WinColor::rgb(0, 128, 0));
    b.setCaption(QString());
    b.setAppearance(2);
    // No SkinUp at all: the standard drawing, with no edge at rest.
    EXPECT_FALSE(b.hasSkinUp());
    EXPECT_EQ(b.grab().toImage().pixelColor(0, 0), QColor(0, 128, 0));
    // An empty SkinUp: the skinned path, see-through, the size kept.
    b.setSkinUp(QPixmap());
    EXPECT_EQ(b.size(), QSize(100, 30));
    QImage shot(100, 30, QImage::Format_ARGB32);
    shot.fill(Qt::transparent);
    b.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(qAlpha(shot.pixel(50, 15)), 0);
}

TEST(ButtonEx, StandardLookEdgesPerAppearance)
{
    Host h;
    ButtonEx *b = h.button;
    b->setCaption(QString());
    b->clearFocus(); // the window gave it the focus when it was shown
    const QColor face = WinColor::toQColor(WinColor::ButtonFace, b->palette());
    const QColor light = WinColor::toQColor(WinColor::ButtonLight, b->palette());
    // Three-dimensional: raised at rest.
    EXPECT_EQ(b->grab().toImage().pixel(0, 0), light.rgb());
    // Flat: nothing at rest, even focused; raised while over.
    b->setAppearance(0);
    h.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&h.window));
    b->setFocus();
    EXPECT_EQ(b->grab().toImage().pixel(0, 0), face.rgb());
    EXPECT_EQ(b->grab().toImage().pixel(4, 4), face.rgb()); // no focus rectangle either
    QTest::mouseMove(b, QPoint(10, 10));
    QTest::mouseMove(b, QPoint(11, 10));
    const QImage over = b->grab().toImage();
    EXPECT_EQ(over.pixel(0, 0), WinColor::toQColor(WinColor::WindowFrame, b->palette()).rgb()); // focus frame
    EXPECT_EQ(over.pixelColor(4, 4), QColor(Qt::black));                                        // focus rectangle
}

TEST(ButtonEx, PressedCaptionMovesOnePixelAndDisabledCaptionIsEmbossed)
{
    Host h;
    ButtonEx *b = h.button;
    const QImage face = skin(QColor(40, 60, 90));
    b->setTransparentColor(WinColor::Magenta);
    b->setSkinUp(QPixmap::fromImage(face));
    b->setSkinDown(QPixmap::fromImage(face));
    b->setAppearance(2);
    b->setForeColor(WinColor::White);
    b->setHighlightColor(WinColor::White);
    b->setCaption(QStringLiteral("&Save"));

    const QRect up = inkBox(b->grab().toImage(), face.pixel(40, 12));
    QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    const QRect down = inkBox(b->grab().toImage(), face.pixel(40, 12));
    QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    ASSERT_TRUE(up.isValid());
    EXPECT_EQ(down, up.translated(1, 1));
    EXPECT_NEAR(up.center().x(), 40, 2); // centred

    b->setEnabled(false);
    const QImage off = b->grab().toImage();
    EXPECT_FALSE(hasColour(off, Qt::white));
    EXPECT_TRUE(hasColour(off, ArtPalette::textDisabled()));
}

TEST(ButtonEx, ApplySkinTakesTheArtsSkinSet)
{
    ButtonEx b;
    b.applySkin(ButtonEx::skinSetName(QSize(60, 16)));
    EXPECT_TRUE(b.hasSkinUp());
    EXPECT_FALSE(b.SkinOver().isNull());
    EXPECT_FALSE(b.SkinDisabled().isNull());
    EXPECT_EQ(b.size(), QSize(60, 16));
    EXPECT_EQ(b.TransparentColor(), WinColor::Magenta);
}

// A hidden button (a window built hidden) takes the set's size at once but reads its pictures
// when first drawn; shown, it looks as one skinned while visible.
TEST(ButtonEx, HiddenButtonReadsItsSkinWhenFirstDrawn)
{
    const QString set = ButtonEx::skinSetName(QSize(60, 16));
    Host h;
    ButtonEx *eager = h.button;
    eager->applySkin(set);
    eager->setCaption(QStringLiteral("Save"));
    EXPECT_TRUE(eager->skinSetLoaded());

    auto *lazy = new ButtonEx(&h.window);
    lazy->setGeometry(20, 50, 33, 9);
    lazy->applySkin(set);
    lazy->setCaption(QStringLiteral("Save"));
    EXPECT_FALSE(lazy->skinSetLoaded());
    EXPECT_TRUE(lazy->hasSkinUp());
    EXPECT_EQ(lazy->size(), QSize(60, 16));
    EXPECT_EQ(lazy->State(), ButtonEx::Up);
    lazy->show();
    eager->clearFocus(); // the window gave it the focus
    EXPECT_TRUE(lazy->skinUpLoaded());
    EXPECT_EQ(lazy->size(), QSize(60, 16));
    EXPECT_EQ(lazy->mask(), eager->mask());
    EXPECT_EQ(lazy->grab().toImage(), eager->grab().toImage());
    // Drawn up, it read the up picture only: each other state's picture comes with its first
    // drawing, and that drawing looks as the eager button's in the same state.
    EXPECT_FALSE(lazy->skinSetLoaded());
    for (ButtonEx *b : {eager, lazy})
        b->setEnabled(false);
    EXPECT_EQ(lazy->grab().toImage(), eager->grab().toImage());
    for (ButtonEx *b : {eager, lazy}) {
        b->setEnabled(true);
        b->setStyle(1); // a toggle, down while its Value is 0
        b->setValue(0);
    }
    EXPECT_EQ(lazy->State(), ButtonEx::Down);
    EXPECT_EQ(lazy->grab().toImage(), eager->grab().toImage());

    // Asking for a picture reads the set; a picture set before that is not replaced by the set's.
    ButtonEx asked;
    asked.applySkin(set);
    EXPECT_FALSE(asked.SkinOver().isNull());
    EXPECT_TRUE(asked.skinSetLoaded());
    ButtonEx overridden;
    overridden.applySkin(set);
    overridden.setSkinOver(QPixmap::fromImage(skin(QColor(1, 2, 3))));
    overridden.setEnabled(false);
    EXPECT_EQ(overridden.State(), ButtonEx::Disabled);
    overridden.show();
    EXPECT_EQ(overridden.SkinOver().toImage().pixelColor(40, 12), QColor(1, 2, 3));
    EXPECT_FALSE(overridden.SkinDisabled().isNull());

    // A set that is not there: no skin, at once, as before.
    ButtonEx missing;
    missing.applySkin(QStringLiteral("no-such-set"));
    EXPECT_TRUE(missing.skinSetLoaded());
    EXPECT_FALSE(missing.hasSkinUp());
}

TEST(ButtonEx, IconPlacementSilhouetteAndLateIcons)
{
    Host h;
    ButtonEx *b = h.button;
    b->clearFocus();
    b->setCaption(QString());
    b->setTransparentColor(WinColor::Magenta);
    QImage icon(10, 10, QImage::Format_RGB32);
    icon.fill(QColor(255, 0, 255)); // background in the key colour
    icon.setPixel(5, 5, qRgb(0, 0, 255));
    b->setPicture(QPixmap::fromImage(icon));
    // 6 pixels from the left, centred from top but at least 6 down: (6, 7) on a 24 px high button.
    const QPoint dot(6 + 5, 7 + 5);
    EXPECT_EQ(b->grab().toImage().pixelColor(dot), QColor(0, 0, 255));
    EXPECT_EQ(b->grab().toImage().pixelColor(dot + QPoint(1, 0)),
              WinColor::toQColor(WinColor::ButtonFace, b->palette())); // the key is see-through

    // A per-state icon shows from the next redraw on, not before.
    QImage over = icon;
    over.setPixel(5, 5, qRgb(0, 160, 0));
    b->setPictureOver(QPixmap::fromImage(over));
    EXPECT_EQ(b->grab().toImage().pixelColor(dot), QColor(0, 0, 255));
    QTest::mouseMove(b, QPoint(40, 12));
    QTest::mouseMove(b, QPoint(41, 12));
    EXPECT_EQ(b->grab().toImage().pixelColor(dot), QColor(0, 160, 0));

    // With HighlightPicture, over draws the icon as a silhouette in the highlight colour.
    b->setHighlightColor(WinColor::rgb(255, 128, 0));
    b->setHighlightPicture(true);
    EXPECT_EQ(b->grab().toImage().pixelColor(dot), QColor(255, 128, 0));
}
