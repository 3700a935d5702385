#pragma once

#include <QScrollBar>

// A vertical scroll bar whose highest value stands at the top, as the settings window's interval
// bars are designed (Min 120 at the top end, Max 1 at the bottom end): the up arrow, a click in
// the track above the thumb, the Up and Page Up keys and the wheel turned away from the user raise
// the value; their counterparts lower it. value() is the design value (1..120), so readers and
// the change reaction see the number the box shows.
class VbScrollBar : public QScrollBar
{
    Q_OBJECT
public:
    // `top` is the value at the top end, `bottom` the value at the bottom end (top > bottom).
    VbScrollBar(int top, int bottom, QWidget *parent = nullptr);

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    void flipStep(int action);
};
