#include "VbScrollBar.h"

#include <QWheelEvent>

VbScrollBar::VbScrollBar(int top, int bottom, QWidget *parent)
    : QScrollBar(Qt::Vertical, parent)
{
    setRange(qMin(top, bottom), qMax(top, bottom));
    // The highest value is drawn at the top.
    setInvertedAppearance(true);
    // Qt moves the position before it takes the value: the arrows, the track and the keys step
    // towards the top by raising the value instead of lowering it.
    connect(this, &QAbstractSlider::actionTriggered, this, &VbScrollBar::flipStep);
}

void VbScrollBar::flipStep(int action)
{
    const int v = value();
    switch (action) {
    case SliderSingleStepAdd:
        setSliderPosition(v - singleStep());
        break;
    case SliderSingleStepSub:
        setSliderPosition(v + singleStep());
        break;
    case SliderPageStepAdd:
        setSliderPosition(v - pageStep());
        break;
    case SliderPageStepSub:
        setSliderPosition(v + pageStep());
        break;
    default:
        break;
    }
}

void VbScrollBar::wheelEvent(QWheelEvent *event)
{
    // A wheel turned away from the user moves towards the top: a higher value.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0) {
        event->ignore();
        return;
    }
    setValue(value() + steps * singleStep());
    event->accept();
}
