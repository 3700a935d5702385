// The progress bar's drawing, pixel by pixel, its value and its accessibility.
#include "CheckerAccessible.h"
#include "TestSupport.h"
#include "XP_ProgressBar.h"

#include <QAccessible>
#include <QAccessibleValueInterface>

using namespace Checker;

namespace {

constexpr quint32 Green = 2871848; // &H002BD228, the Checker's bars
constexpr quint32 White = 0xFFFFFF;

quint32 px(const XP_ProgressBar &bar, int x, int y)
{
    const QRgb c = bar.backBuffer().pixel(x, y);
    return quint32(qRed(c)) | quint32(qGreen(c)) << 8 | quint32(qBlue(c)) << 16;
}

quint32 L(int a)
{
    return XP_ProgressBar::LightenColor(Green, a);
}

struct Bar
{
    explicit Bar(int style, int value = 0, QSize size = QSize(212, 17))
    {
        bar.resize(size);
        bar.setHdc(0);
        bar.setColor(Green);
        bar.setScrolling(style);
        bar.setValue(value);
    }
    XP_ProgressBar bar;
};

} // namespace

TEST(XP_ProgressBar, ColourProcedures)
{
    EXPECT_EQ(L(150), 0xA7ECA6u); // (166, 236, 167): each channel a + (255 - a) * c \ 255
    EXPECT_EQ(L(0), Green);
    EXPECT_EQ(L(255), White);
    EXPECT_EQ(XP_ProgressBar::BlendColors(Green, 0, 255), Green);
    EXPECT_EQ(XP_ProgressBar::BlendColors(Green, 0, 0), 0u);
    // per channel 128 * c / 255: red 20.08, green 105.41, blue 21.58
    EXPECT_EQ(XP_ProgressBar::BlendColors(Green, 0, 128), 0x166914u);
    EXPECT_EQ(XP_ProgressBar::TranslateColor(0x123456), 0x123456u);
}

TEST(XP_ProgressBar, Style0AtHalfOnTheDesignSize)
{
    Bar b(0, 50);
    const XP_ProgressBar &bar = b.bar;
    // Blocks of 6 from x = 4 with white gaps of 2; the fill stops at 107 = 3 + 13 steps of 8.
    for (int x = 4; x <= 105; ++x) {
        const bool gap = (x - 4) % 8 >= 6;
        EXPECT_EQ(px(bar, x, 8) == White, gap) << "x = " << x;
    }
    for (int x : {3, 106, 107, 108, 150, 208})
        EXPECT_EQ(px(bar, x, 8), White) << "x = " << x;
    // The fill's top and bottom rows run from the lighter colour to the bar colour and back.
    EXPECT_EQ(px(bar, 4, 3), L(150));
    EXPECT_EQ(px(bar, 4, 13), L(150));
    EXPECT_EQ(px(bar, 4, 7), Green);

    // The frame and its 24 corner pixels.
    const int W = 212, H = 17;
    const struct
    {
        int x, y;
        quint32 c;
    } frame[] = {
        {0, 0, 0xFFFFFF}, {0, 1, 0xA6ABAC}, {0, 2, 0x7D7E7F}, {1, 0, 0xA7ABAC}, {1, 1, 0x777777}, {2, 0, 0x7D7E7F},
        {2, 2, 0xBEBEBE}, {0, H - 1, 0xFFFFFF}, {1, H - 1, 0xA6ABAC}, {2, H - 1, 0x7D7E7F}, {0, H - 3, 0x7D7E7F},
        {0, H - 2, 0xA7ABAC}, {1, H - 2, 0x777777}, {W - 1, 0, 0xFFFFFF}, {W - 1, 1, 0xBEBEBE},
        {W - 1, 2, 0x7D7E7F}, {W - 2, 2, 0xBEBEBE}, {W - 2, 1, 0x686868}, {W - 1, H - 1, 0xFFFFFF},
        {W - 1, H - 2, 0xBEBEBE}, {W - 1, H - 3, 0x7D7E7F}, {W - 2, H - 2, 0x777777}, {W - 2, H - 1, 0xBEBEBE},
        {W - 3, H - 1, 0x7D7E7F},
        // the rim: outer frame, the grey line inside it and the light line inside that
        {100, 0, 0x686868}, {100, H - 1, 0x686868}, {0, 8, 0x686868}, {W - 1, 8, 0x686868},
        {100, 1, 0xBEBEBE}, {1, 8, 0xBEBEBE}, {100, 2, 0xEFEFEF}, {2, 8, 0xEFEFEF}, {W - 2, 8, 0xEFEFEF},
        {100, H - 2, 0xEFEFEF},
    };
    for (const auto &f : frame)
        EXPECT_EQ(px(bar, f.x, f.y), f.c) << f.x << "," << f.y;
}

TEST(XP_ProgressBar, XPBarIsFullFrom98Percent)
{
    Bar a(0, 98), b(0, 100), c(0, 97);
    EXPECT_EQ(a.bar.backBuffer(), b.bar.backBuffer());
    EXPECT_NE(a.bar.backBuffer(), c.bar.backBuffer());
    // Style 1 has no gaps.
    Bar d(1, 50);
    for (int x = 4; x < 107; ++x)
        EXPECT_NE(px(d.bar, x, 8), White) << x;
}

TEST(XP_ProgressBar, FillWidthsScaleBy100Or101)
{
    // Style 3: fill (1, 1) to round(p / 100 * W); style 5: its end line at round(p / 101 * W).
    Bar s3(3, 50);
    EXPECT_EQ(px(s3.bar, 105, 8), L(180));
    EXPECT_EQ(px(s3.bar, 106, 8), White);
    EXPECT_EQ(px(s3.bar, 0, 8), L(100));
    Bar s5(5, 50);
    EXPECT_EQ(px(s5.bar, 105, 8), L(25)); // round(104.95)
    EXPECT_EQ(px(s5.bar, 3, 3), L(250));
    // Style 7: hatch fill to round(p / 101 * W) = 105, on L140.
    Bar s7(7, 50);
    s7.bar.setBrushStyle(1);
    s7.bar.DrawProgressBar();
    EXPECT_EQ(px(s7.bar, 12, 8), Green); // the vertical hatch's column 4
    EXPECT_EQ(px(s7.bar, 13, 8), L(140));
    EXPECT_EQ(px(s7.bar, 104, 8), L(140));
    EXPECT_EQ(px(s7.bar, 105, 8), White);
    // Style 4: lines from x = 2, count round(p / 100 * (W - 4)) = 104, L140 to L200.
    Bar s4(4, 50);
    EXPECT_EQ(px(s4.bar, 2, 8), L(140));
    EXPECT_EQ(px(s4.bar, 106, 8), L(200));
    EXPECT_EQ(px(s4.bar, 107, 8), White);
}

TEST(XP_ProgressBar, PercentAboveAHundredAndBelowZero)
{
    Bar over(4, 150);
    EXPECT_EQ(over.bar.Percent(), 100);
    EXPECT_EQ(over.bar.Value(), 100);
    Bar full(4, 100);
    EXPECT_EQ(over.bar.backBuffer(), full.bar.backBuffer());
    // No fill for a negative percentage; 0 draws its single first line.
    Bar negative(4, -1), zero(4, 0);
    EXPECT_EQ(px(negative.bar, 2, 8), White);
    EXPECT_EQ(px(zero.bar, 2, 8), L(140));
    EXPECT_EQ(px(zero.bar, 3, 8), White);
}

TEST(XP_ProgressBar, SearchingBlocksEnterAndLeave)
{
    // At 50: the bar's end is 109; blocks at round(86.5), round(98.5), round(110.5): halves to even.
    Bar half(2, 50);
    const auto &bar = half.bar;
    for (int k = 0; k < 3; ++k) {
        const int x = 86 + 12 * k;
        EXPECT_EQ(px(bar, x, 8), L(220 - 40 * k)) << k;
        EXPECT_EQ(px(bar, x + 9, 8), L(200 - 40 * k)) << k;
        EXPECT_EQ(px(bar, x + 10, 8), White) << k;
    }
    EXPECT_EQ(px(bar, 85, 8), White);
    EXPECT_EQ(px(bar, 86, 3), L(220));
    EXPECT_EQ(px(bar, 86, 15), 0xEFEFEFu) << "the frame's inner line covers the last row";
    // At 0 the blocks stand at -33, -21 and -9, at 100 at 215, 227 and 239: none inside the bar.
    for (int value : {0, 100}) {
        Bar b(2, value);
        for (int x = 3; x < 210; ++x)
            ASSERT_EQ(px(b.bar, x, 8), White) << value << " x = " << x;
    }
}

TEST(XP_ProgressBar, GradientLines)
{
    XP_ProgressBar bar;
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    quint32 end = 0x0000FF, start = 0xFF0000;
    bool vertical = true;
    // Count 0: exactly one line, in the end colour (the end point is not drawn).
    bar.DrawGradient(end, start, 5, 5, 0, 10, img, vertical);
    EXPECT_EQ(img.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(5, 9), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(5, 10), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(6, 5), qRgb(255, 255, 255));
    // Count 4 horizontally: five lines from red to blue, halves to even per channel.
    bool horizontal = false;
    bar.DrawGradient(end, start, 0, 12, 3, 4, img, horizontal);
    EXPECT_EQ(img.pixel(0, 12), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(2, 14), qRgb(128, 0, 128)); // 255 - 63.75 * 2 = 127.5 -> 128
    EXPECT_EQ(img.pixel(0, 16), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(3, 16), qRgb(255, 255, 255));
    // A negative count draws nothing.
    QImage before = img;
    bar.DrawGradient(end, start, 10, 0, -1, 5, img, vertical);
    EXPECT_EQ(img, before);
}

TEST(XP_ProgressBar, TextInEachStyle)
{
    Bar searching(2, 30);
    searching.bar.setShowText(true);
    EXPECT_EQ(searching.bar.text(), "Searching..");
    Bar plain(4, 37);
    plain.bar.setShowText(true);
    EXPECT_EQ(plain.bar.text(), "37 %");

    // Style 6: silver on the black part, the lighter fill colour where the fill has reached.
    Bar dark(6, 50);
    QFont f = dark.bar.font();
    f.setStyleStrategy(QFont::NoAntialias);
    dark.bar.setFont(f);
    dark.bar.setShowText(true);
    const WinRect r = dark.bar.textRect();
    EXPECT_EQ(r.right, 106) << "clipped at the end of the fill";
    bool silverRight = false, lightLeft = false;
    for (int y = 0; y < 17; ++y) {
        for (int x = 0; x < 212; ++x) {
            const quint32 c = px(dark.bar, x, y);
            silverRight |= x >= 106 && c == 0xC0C0C0;
            lightLeft |= x < 106 && c == L(80);
            EXPECT_FALSE(x < 106 && c == 0xC0C0C0) << x << "," << y;
        }
    }
    EXPECT_TRUE(silverRight);
    EXPECT_TRUE(lightLeft);
}

TEST(XP_ProgressBar, ValueMinMaxAndBuffer)
{
    XP_ProgressBar bar;
    bar.setMin(10);
    bar.setMax(110);
    bar.setValue(60);
    EXPECT_EQ(bar.Percent(), 50);
    EXPECT_EQ(bar.Value(), 60);
    bar.setMax(10); // no span: no division by zero
    bar.setValue(5);
    EXPECT_EQ(bar.Percent(), 0);

    bar.resize(100, 20);
    bar.setHdc(0); // as a resize does on screen
    EXPECT_EQ(bar.backBuffer().size(), QSize(212, 20)) << "the buffer only grows";
    bar.resize(300, 10);
    bar.setHdc(0);
    EXPECT_EQ(bar.backBuffer().size(), QSize(300, 20));
}

TEST(XP_ProgressBar, PropertiesRoundTripWithTheirDefaults)
{
    XP_ProgressBar a;
    PropertyBag empty;
    a.readProperties(empty);
    EXPECT_EQ(a.Max(), 100);
    EXPECT_EQ(a.Scrolling(), 0);
    EXPECT_FALSE(a.propertiesChanged());
    a.setScrolling(6);
    a.setShowText(true);
    a.setColor(Green);
    a.setValue(42);
    a.setBrushStyle(2);
    EXPECT_TRUE(a.propertiesChanged());
    PropertyBag bag;
    a.writeProperties(bag);
    EXPECT_EQ(bag.read<int>("Value", 0), 42);
    EXPECT_EQ(bag.read<int>("BrushStyle", 4), 2);
    XP_ProgressBar b;
    b.resize(a.size());
    b.readProperties(bag);
    EXPECT_EQ(b.Scrolling(), 6);
    EXPECT_TRUE(b.ShowText());
    EXPECT_EQ(b.Color(), Green);
    EXPECT_EQ(b.Value(), 42);
}

TEST(XP_ProgressBar, AccessibleAsAProgressBarWithItsValue)
{
    installCheckerAccessibility();
    XP_ProgressBar bar;
    bar.setAccessibleName("Download progress");
    bar.setScrolling(4);
    bar.setValue(37);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&bar);
    ASSERT_TRUE(iface);
    EXPECT_EQ(iface->role(), QAccessible::ProgressBar);
    EXPECT_EQ(iface->text(QAccessible::Name), "Download progress");
    EXPECT_EQ(iface->text(QAccessible::Value), "37 %");
    QAccessibleValueInterface *value = iface->valueInterface();
    ASSERT_TRUE(value);
    EXPECT_EQ(value->currentValue().toInt(), 37);
    EXPECT_EQ(value->maximumValue().toInt(), 100);
    EXPECT_EQ(value->minimumValue().toInt(), 0);
    EXPECT_FALSE(iface->state().busy);
    bar.setScrolling(2);
    EXPECT_TRUE(iface->state().busy);
}
