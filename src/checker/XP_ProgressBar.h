#pragma once

#include "PropertyBag.h"

#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cstdint>

namespace Checker {

// A rectangle as the drawing routines keep it: right and bottom are just outside it.
struct WinRect
{
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const WinRect &, const WinRect &) = default;
};

// The Checker's owner-drawn progress bar: a percentage in one of ten drawing styles
// (`Scrolling` 0-9) with gradients, hatch or picture patterns, an optional centred text and a
// frame with shaded corners, painted line by line into an off-screen buffer and shown in one
// copy, so a 10 ms timer can drive it without flicker.
//
//   0 XP blocks of 6 px with gaps of 2     5 framed track with a lighter fill and an end line
//   1 XP bar without gaps                  6 black bar, a fill rising out of black
//   2 three moving blocks ("searching")    7 bump edge, hatch fill (`BrushStyle`)
//   3 flat fill in a light frame           8 sunken edge, picture fill (`Image`)
//   4 etched edge, vertical gradient fill  9 glass bar: two-tone track and fill
//
// Colours are colour numbers (WinColor, red in the low byte; a system colour is resolved when
// set). `Value` runs from `Min` to `Max` and is kept as `Percent`; a percentage above 100 is
// drawn, and kept, as 100; a negative one draws no fill in the styles that scale by it.
// Drawing is pixel-exact: tests read backBuffer().
class XP_ProgressBar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(quint32 Color READ Color WRITE setColor)
    Q_PROPERTY(int Max READ Max WRITE setMax)
    Q_PROPERTY(int Min READ Min WRITE setMin)
    Q_PROPERTY(int Orientation READ Orientation WRITE setOrientation)
    Q_PROPERTY(int Scrolling READ Scrolling WRITE setScrolling)
    Q_PROPERTY(bool ShowText READ ShowText WRITE setShowText)
    Q_PROPERTY(int Value READ Value WRITE setValue)

public:
    explicit XP_ProgressBar(QWidget *parent = nullptr);
    ~XP_ProgressBar() override;

    // --- properties ---
    // Hatch style of style 7: 0 horizontal, 1 vertical, 2 "\", 3 "/", 4 cross, 5 diagonal cross.
    void setBrushStyle(int v);
    quint32 Color() const { return m_color; }
    void setColor(quint32 v);
    QPixmap Image() const { return m_image; }
    void setImage(const QPixmap &v);
    int Max() const { return m_max; }
    void setMax(int v);
    int Min() const { return m_min; }
    void setMin(int v);
    int Orientation() const { return m_orientation; }
    void setOrientation(int v);
    int Scrolling() const { return m_scrolling; }
    void setScrolling(int v);
    bool ShowText() const { return m_showText; }
    void setShowText(bool v);
    int Value() const;
    void setValue(int v);
    // Any written value makes the control check its buffer against its size.
    void setHdc(qint32 value);

    int Percent() const { return m_percent; }
    // True when a property was set that the host must save (reset by writeProperties).
    bool propertiesChanged() const { return m_changed; }

    // --- drawing ---
    // Paints the whole bar into the buffer and shows it.
    void DrawProgressBar();
    // A 1-pixel line from (x, y) to (Width, Height), end point excluded.
    void DrawLine(int x, int y, int Width, int Height, QImage &cHdc, quint32 Color);
    // Lines i = 0 to count, blending per channel from lEndColor (i = 0) to lStartcolor (i =
    // count): with bH vertical lines from (x + i, y) to (x + i, Y2), count X2; else horizontal
    // lines from (x, y + i) to (X2, y + i), count Y2. Both colours come back resolved.
    void DrawGradient(quint32 &lEndColor, quint32 &lStartcolor, int x, int y, int X2, int Y2,
                      QImage &hdc, bool &bH);
    // Copies the buffer to `hdc`; a width or height of 0 or less takes the buffer's.
    void pDraw(QImage &hdc, int xSrc, int ySrc, int WidthSrc, int HeightSrc, int xDst, int yDst) const;

    // What the last DrawProgressBar painted: the buffer (which only grows) or, without one, the
    // surface it drew on straight; the bar is its top-left W x H.
    const QImage &backBuffer() const { return m_buffer.isNull() ? m_direct : m_buffer; }
    bool hasBuffer() const { return !m_buffer.isNull(); }
    WinRect textRect() const { return m_textRect; }
    // The text shown when `ShowText` is set ("Searching.." or "37 %").
    QString text() const;

    // --- colour procedures (all answer colour numbers) ---
    static quint32 TranslateColor(quint32 c);
    static quint32 LightenColor(quint32 c, int a);
    static quint32 BlendColors(quint32 c1, quint32 c2, int a);

    // --- persisted set ---
    void readProperties(const PropertyBag &bag);
    void writeProperties(PropertyBag &bag);

    QSize sizeHint() const override { return QSize(212, 17); }

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void paintStyle(QImage &dc, int W, int H);
    void paintXP(QImage &dc, int W, int H);
    void DrawXPFrame(QImage &dc, int W, int H);
    void DrawPercentText(QImage &dc, int W, int H);
    void FillRectColor(QImage &dc, const WinRect &r, quint32 c);
    void DrawFrameRect(QImage &dc, const WinRect &r, quint32 c);
    void drawEdge(QImage &dc, const WinRect &r, int edge);
    void fillHatch(QImage &dc, const WinRect &r, int style, quint32 fore, quint32 back);
    void fillPattern(QImage &dc, const WinRect &r, const QImage &pattern);
    void repaintBar();

    quint32 m_color = 0;
    int m_brushStyle = 0;
    QPixmap m_image;
    int m_max = 100;
    int m_min = 0;
    int m_orientation = 0;
    int m_scrolling = 0;
    bool m_showText = false;
    int m_percent = 0;
    bool m_changed = false;

    WinRect m_clientRect, m_barRect, m_textRect;
    int m_blockWidth = 0;
    int m_blockGap = 2;
    QImage m_buffer;  // the back buffer
    QImage m_direct;  // drawn on straight when there is no buffer
};

} // namespace Checker
