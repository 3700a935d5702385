#pragma once

#include "PropertyBag.h"

#include <QPixmap>
#include <QPointF>
#include <QRect>
#include <QWidget>

// The track bar: a rail and a draggable thumb picture holding an integer `Value` from `Min`
// (left, or bottom when vertical) to `Max`.
//
// The user drags the thumb or clicks the rail (the thumb's centre jumps to the pointer); code
// sets `Value`. Setting a value that differs from the last one reported moves the thumb and
// raises `change`, then `ArrivedLast` at `Max` and `ArrivedFirst` at `Min`. `Value` is not held
// within `Min`..`Max`: a value outside is stored and the thumb placed beyond the track's end.
// `RailStyle` 0 to 4 draw an edge around `RailRect()` (sunken, raised, thin sunken, thin raised,
// none); 99 shows `RailPicture`. The thumb is `SliderIcon` (a built-in 16 x 16 picture for a new
// control). A horizontal control is as high as its thumb, a vertical one as wide.
// From the keyboard: the arrows step by one (Right and Up towards `Max`), Page Up / Page Down by
// a tenth of the range, Home and End go to `Min` and `Max`.
class ucSlider : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(int MousePointer READ MousePointer WRITE setMousePointer)
    Q_PROPERTY(QPixmap MouseIcon READ MouseIcon WRITE setMouseIcon)
    Q_PROPERTY(int Max READ Max WRITE setMax)
    Q_PROPERTY(int Min READ Min WRITE setMin)
    Q_PROPERTY(int Value READ Value WRITE setValue NOTIFY change)
    Q_PROPERTY(int Orientation READ Orientation WRITE setOrientation)
    Q_PROPERTY(int RailStyle READ RailStyle WRITE setRailStyle)
    Q_PROPERTY(QPixmap SliderIcon READ SliderIcon WRITE setSliderIcon)
    Q_PROPERTY(QPixmap RailPicture READ RailPicture WRITE setRailPicture)
    Q_PROPERTY(bool ShowValueTip READ ShowValueTip WRITE setShowValueTip)

public:
    enum { Horizontal = 0, Vertical = 1 };
    enum { RailPictureStyle = 99 };

    explicit ucSlider(QWidget *parent = nullptr);
    ~ucSlider() override;

    // Read by the pointer handlers only: a disabled slider ignores the pointer and still looks
    // the same; code can still set `Value`.
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool v) { m_enabled = v; }
    quint32 BackColor() const { return m_backColor; }
    void setBackColor(quint32 v);
    int MousePointer() const { return m_mousePointer; }
    // Raises AppException 6 (overflow) outside 16 bits.
    void setMousePointer(int v);
    QPixmap MouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(const QPixmap &v);
    int Max() const { return m_max; }
    // Keeps `Value` and the thumb where they are.
    void setMax(int v);
    int Min() const { return m_min; }
    // Also sets `Value` to the new `Min`.
    void setMin(int v);
    int Value() const { return m_value; }
    void setValue(int v);
    // 0 horizontal, 1 vertical; changing it sends the thumb to the Min end, then lays out.
    int Orientation() const { return m_orientation; }
    void setOrientation(int v);
    int RailStyle() const { return m_railStyle; }
    void setRailStyle(int v);
    QPixmap SliderIcon() const { return m_sliderIcon; }
    void setSliderIcon(const QPixmap &v);
    QPixmap RailPicture() const { return m_railPicture; }
    void setRailPicture(const QPixmap &v);
    bool ShowValueTip() const { return m_showValueTip; }
    void setShowValueTip(bool v) { m_showValueTip = v; }

    // Moves `Value` by `steps`, held within `Min`..`Max` (the keyboard and the accessibility
    // Increase / Decrease actions).
    void stepBy(int steps);

    // The thumb's place (left, top; not rounded to whole pixels) and size.
    QPointF thumbPos() const { return m_thumb; }
    QSize thumbSize() const { return m_thumbSize; }
    // The rectangle around which the edge rails are drawn (right and bottom exclusive).
    QRect RailRect() const { return m_railRect; }

    // The built-in thumb: a 16 x 16 raised button square.
    static QPixmap builtInThumb();

    void readProperties(const PropertyBag &bag);
    void writeProperties(PropertyBag &bag) const;

    QSize sizeHint() const override;

signals:
    void Click();
    void ArrivedFirst();
    void ArrivedLast();
    void change();
    void MouseDown(short shift);
    void MouseUp(short shift);
    void Scroll();

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void layoutControl();
    void ResetThumb();
    void placeThumb();
    void dragTo(const QPointF &pos);
    int ThumbToValue();
    bool railPictureInUse() const;

    bool m_dragging = false;
    bool m_showFocus = false;
    double m_grabX = 0;
    double m_grabY = 0;
    QRect m_railRect;
    qint64 m_range = 10;
    int m_lastValue = 0;

    bool m_enabled = true;
    quint32 m_backColor = 0x8000000Fu;
    int m_mousePointer = 0;
    QPixmap m_mouseIcon;
    int m_orientation = Vertical;
    int m_railStyle = 0;
    bool m_showValueTip = true;
    int m_min = 0;
    int m_max = 10;
    int m_value = 0;
    QPixmap m_sliderIcon;
    QPixmap m_railPicture;
    QPointF m_thumb;
    QSize m_thumbSize{16, 16};
};
