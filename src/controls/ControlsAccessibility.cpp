#include "ControlsAccessibility.h"

#include "ButtonEx.h"
#include "OptionButton.h"
#include "ucFirefoxWait.h"
#include "ucSlider.h"
#include "ucUpDownBox.h"

#include <QAccessible>
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessibleWidget>
#include <QKeySequence>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QLineEdit>

#include <algorithm>

namespace ControlsAccessibility {

QString stripAmpersands(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // "&x" is the access key x; "&&" a plain "&"; a lone "&" at the end is dropped.
        if (text.at(i) == QLatin1Char('&')) {
            if (++i >= text.size())
                break;
        }
        out += text.at(i);
    }
    return out;
}

namespace {

// The text of a label that names `w` (its buddy), looked for among w's siblings. Unlike Qt's own
// rule, a group box's title is never taken: it names the group, not the control.
QString buddyText(const QWidget *w)
{
    const QWidget *parent = w ? w->parentWidget() : nullptr;
    if (!parent)
        return QString();
    for (QObject *o : parent->children()) {
        auto *label = qobject_cast<QLabel *>(o);
        if (label && label->buddy() == w)
            return stripAmpersands(label->text()).trimmed();
    }
    return QString();
}

// The name of a control that has no caption of its own: its accessible name, its label, its
// tooltip.
QString ownName(const QWidget *w)
{
    QString name = w->accessibleName();
    if (name.isEmpty())
        name = buddyText(w);
    if (name.isEmpty())
        name = w->toolTip();
    return name;
}

QString ownDescription(const QWidget *w)
{
    QString d = w->accessibleDescription();
    if (d.isEmpty())
        d = w->toolTip();
    return d;
}

// A control named by its caption (or, without one, as a captionless control is) that acts on
// Press while enabled.
class CaptionedCommand : public QAccessibleWidget
{
public:
    using QAccessibleWidget::QAccessibleWidget;

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: {
            QString name = widget()->accessibleName();
            if (name.isEmpty())
                name = stripAmpersands(caption()).trimmed();
            return name.isEmpty() ? ownName(widget()) : name;
        }
        case QAccessible::Description:
            return ownDescription(widget());
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled())
            names << pressAction();
        return names + QAccessibleWidget::actionNames();
    }

protected:
    virtual QString caption() const = 0;
};

// A skinned button.
class ButtonExAccessible : public CaptionedCommand
{
public:
    explicit ButtonExAccessible(QWidget *w) : CaptionedCommand(w, QAccessible::Button) {}

    ButtonEx *button() const { return static_cast<ButtonEx *>(widget()); }

    QAccessible::Role role() const override
    {
        return button()->Style() == 1 ? QAccessible::CheckBox : QAccessible::Button;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Accelerator)
            return CaptionedCommand::text(t);
        if (!button()->AccessKey().isEmpty())
            return QKeySequence(QStringLiteral("Alt+") + button()->AccessKey().toUpper())
                .toString(QKeySequence::NativeText);
        return QString();
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (button()->Style() == 1) {
            s.checkable = true;
            s.checked = button()->Value() == 0;
        } else {
            s.pressed = button()->State() == ButtonEx::Down;
        }
        return s;
    }

    // Answers at once and clicks from the event loop right after, as Qt's own push buttons do:
    // a click that opens a modal box or runs a copy would otherwise keep the screen reader
    // waiting for the answer until it gives up. A button deleted meanwhile is not clicked.
    void doAction(const QString &name) override
    {
        if (name == pressAction() || name == toggleAction())
            QMetaObject::invokeMethod(button(), &ButtonEx::click, Qt::QueuedConnection);
        else
            QAccessibleWidget::doAction(name);
    }

    QStringList keyBindingsForAction(const QString &name) const override
    {
        if (name == pressAction())
            return {QKeySequence(Qt::Key_Space).toString(QKeySequence::NativeText)};
        return QAccessibleWidget::keyBindingsForAction(name);
    }

protected:
    QString caption() const override { return button()->Caption(); }
};

// Value, range and steps shared by the slider and the spin box.
class RangeAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    RangeAccessible(QWidget *w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    virtual int value() const = 0;
    virtual int minimum() const = 0;
    virtual int maximum() const = 0;
    virtual void setValue(int v) = 0;
    virtual void stepBy(int steps) = 0;

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return ownName(widget());
        case QAccessible::Description:
            return ownDescription(widget());
        case QAccessible::Value:
            return QString::number(value());
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QVariant currentValue() const override { return value(); }
    void setCurrentValue(const QVariant &v) override
    {
        setValue(int(std::clamp<qint64>(v.toLongLong(), qMin(minimum(), maximum()), qMax(minimum(), maximum()))));
    }
    QVariant maximumValue() const override { return maximum(); }
    QVariant minimumValue() const override { return minimum(); }
    QVariant minimumStepSize() const override { return 1; }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled())
            names << increaseAction() << decreaseAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &name) override
    {
        if (name == increaseAction())
            stepBy(1);
        else if (name == decreaseAction())
            stepBy(-1);
        else
            QAccessibleWidget::doAction(name);
    }
};

// The range of a control with Value, Min, Max and setValue, stepped by `Step`.
template <class Control, QAccessible::Role R, void (Control::*Step)(int)>
class ControlRange : public RangeAccessible
{
public:
    explicit ControlRange(QWidget *w) : RangeAccessible(w, R) {}
    Control *control() const { return static_cast<Control *>(widget()); }
    int value() const override { return control()->Value(); }
    int minimum() const override { return control()->Min(); }
    int maximum() const override { return control()->Max(); }
    void setValue(int v) override { control()->setValue(v); }
    void stepBy(int steps) override { (control()->*Step)(steps); }
};
using SliderAccessible = ControlRange<ucSlider, QAccessible::Slider, &ucSlider::stepBy>;
using UpDownAccessible = ControlRange<ucUpDownBox, QAccessible::SpinBox, &ucUpDownBox::step>;

// The spin box's step bar: its two arrows are its actions.
class StepBarAccessible : public QAccessibleWidget
{
public:
    explicit StepBarAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::ScrollBar) {}
    ucUpDownBox *box() const { return qobject_cast<ucUpDownBox *>(widget()->parentWidget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return QStringLiteral("Up and down");
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        if (!widget()->isEnabled() || !box())
            return {};
        return {increaseAction(), decreaseAction()};
    }

    void doAction(const QString &name) override
    {
        if (ucUpDownBox *b = box()) {
            if (name == increaseAction())
                b->step(1);
            else if (name == decreaseAction())
                b->step(-1);
        }
    }
};

class WaitAccessible : public QAccessibleWidget
{
public:
    explicit WaitAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::ProgressBar) {}
    ucFirefoxWait *spinner() const { return static_cast<ucFirefoxWait *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: {
            const QString name = ownName(widget());
            return name.isEmpty() ? QStringLiteral("Busy indicator") : name;
        }
        case QAccessible::Description:
            return ownDescription(widget());
        case QAccessible::Value:
            return spinner()->IsPlaying() ? QStringLiteral("Working") : QStringLiteral("Idle");
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.busy = spinner()->IsPlaying();
        return s;
    }
};

class OptionAccessible : public CaptionedCommand
{
public:
    explicit OptionAccessible(QWidget *w) : CaptionedCommand(w, QAccessible::RadioButton) {}
    OptionButton *option() const { return static_cast<OptionButton *>(widget()); }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = option()->isChecked();
        return s;
    }

    void doAction(const QString &name) override
    {
        if (name == pressAction())
            option()->click();
        else
            QAccessibleWidget::doAction(name);
    }

protected:
    QString caption() const override { return option()->text(); }
};

// Sends what a left click on `w` sends: a press and a release in its middle.
void clickLabel(QWidget *w)
{
    const QPointF at = QRectF(w->rect()).center();
    const QPointF global = w->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

const char *kLabelCommand = "quorvaneLabelCommand";

// A label that acts on a click (a link, a colour swatch): a link or a button with Press.
class LabelCommandAccessible : public CaptionedCommand
{
public:
    explicit LabelCommandAccessible(QWidget *w)
        : CaptionedCommand(w, static_cast<QLabel *>(w)->text().isEmpty() ? QAccessible::Button : QAccessible::Link)
    {
    }

    void doAction(const QString &name) override
    {
        if (name == pressAction() && widget()->isEnabled())
            clickLabel(widget());
        else
            QAccessibleWidget::doAction(name);
    }

protected:
    QString caption() const override { return static_cast<QLabel *>(widget())->text(); }
};

// Space and Return on a focused command label click it; a frame in the text's colour shows the
// focus.
class LabelCommandKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *label = static_cast<QLabel *>(watched);
        if (event->type() == QEvent::FocusIn) {
            m_frame = label->frameStyle();
            label->setFrameStyle(QFrame::Box | QFrame::Plain);
        } else if (event->type() == QEvent::FocusOut) {
            label->setFrameStyle(m_frame);
        } else if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            const bool press = key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            if (press && !key->isAutoRepeat() && key->modifiers() == Qt::NoModifier) {
                clickLabel(label);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int m_frame = 0;
};

const char *kNamedValue = "quorvaneNamedValue";

// A label that shows a value (a counter): named by what it shows followed by the value it shows
// now, which is also its Value. The label announces each new text as a change of its name.
class NamedValueAccessible : public QAccessibleWidget
{
public:
    explicit NamedValueAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        const QString value = static_cast<QLabel *>(widget())->text();
        if (t == QAccessible::Name)
            return widget()->property(kNamedValue).toString() + QStringLiteral(": ") + value;
        if (t == QAccessible::Value)
            return value;
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    auto *w = qobject_cast<QWidget *>(object);
    if (!w)
        return nullptr;
    if (className == QLatin1String("ButtonEx"))
        return new ButtonExAccessible(w);
    if (className == QLatin1String("ucSlider"))
        return new SliderAccessible(w);
    if (className == QLatin1String("ucUpDownBox"))
        return new UpDownAccessible(w);
    if (className == QLatin1String("ucFirefoxWait"))
        return new WaitAccessible(w);
    if (className == QLatin1String("OptionButton"))
        return new OptionAccessible(w);
    if (className == QLatin1String("QLabel") && w->property(kLabelCommand).toBool())
        return new LabelCommandAccessible(w);
    if (className == QLatin1String("QLabel") && w->property(kNamedValue).isValid())
        return new NamedValueAccessible(w);
    // A window built on a plain widget (every skinned window): a frame, or a dialog when it says
    // so, named by its title.
    if (className == QLatin1String("QWidget") && w->objectName() == QLatin1String("ucBar")
        && qobject_cast<ucUpDownBox *>(w->parentWidget()))
        return new StepBarAccessible(w);
    if (className == QLatin1String("QWidget") && w->isWindow()) {
        const bool dialog = w->property("accessibleRole").toString() == QLatin1String("dialog");
        return new QAccessibleWidget(w, dialog ? QAccessible::Dialog : QAccessible::Window);
    }
    return nullptr;
}

} // namespace

void install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(factory);
}

void nameWithValue(QLabel *label, const QString &name)
{
    install();
    // No accessible name of its own: with one, the label would not announce its new texts.
    label->setAccessibleName(QString());
    label->setProperty(kNamedValue, name);
    // An interface made before (for its first text, while assistive technology listened) is
    // made anew.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(label);
    if (iface && !dynamic_cast<NamedValueAccessible *>(iface))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

QString nameOf(const QWidget *control)
{
    return control ? ownName(control) : QString();
}

namespace {

bool focusable(const QWidget *w)
{
    return (w->focusPolicy() & Qt::TabFocus) || w->focusProxy();
}

// A control that shows no caption of its own.
bool captionless(const QWidget *w)
{
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text().trimmed().isEmpty();
    if (auto *b = qobject_cast<const ButtonEx *>(w))
        return stripAmpersands(b->Caption()).trimmed().isEmpty();
    return true;
}

void nameFromTooltips(QWidget *window)
{
    const QList<QWidget *> all = window->findChildren<QWidget *>();
    for (QWidget *w : all) {
        if (!(w->focusPolicy() & Qt::TabFocus) && !qobject_cast<ucUpDownBox *>(w))
            continue;
        if (!w->accessibleName().isEmpty() || !captionless(w) || !buddyText(w).isEmpty())
            continue;
        const QString tip = stripAmpersands(w->toolTip()).trimmed();
        if (!tip.isEmpty() && !Qt::mightBeRichText(tip))
            setName(w, tip);
    }
}

bool containsFocusable(const QWidget *w)
{
    const QList<QWidget *> all = w->findChildren<QWidget *>();
    return std::any_of(all.begin(), all.end(), [](const QWidget *c) { return focusable(c); });
}

void emitUnit(QWidget *w, QList<QWidget *> &chain);

// Orders `units` as the eye reads them by cutting them into bands along gaps: rows from top to
// bottom, then columns from left to right inside a row, and so on (a column of controls beside a
// tall list is read whole before the list). Controls overlapping by a pixel or two count as apart.
void xyCut(QList<QWidget *> units, bool rows, bool triedOther, QList<QWidget *> &chain)
{
    if (units.size() <= 1) {
        for (QWidget *w : std::as_const(units))
            emitUnit(w, chain);
        return;
    }
    auto start = [rows](const QWidget *w) { return rows ? w->y() : w->x(); };
    auto end = [rows](const QWidget *w) { return rows ? w->y() + w->height() : w->x() + w->width(); };
    std::stable_sort(units.begin(), units.end(), [&](QWidget *a, QWidget *b) { return start(a) < start(b); });
    QList<QList<QWidget *>> bands;
    int reach = 0;
    for (QWidget *w : std::as_const(units)) {
        if (bands.isEmpty() || start(w) >= reach - 2) {
            bands.append(QList<QWidget *>());
            reach = end(w);
        } else {
            reach = std::max(reach, end(w));
        }
        bands.last() << w;
    }
    if (bands.size() > 1) {
        for (const QList<QWidget *> &band : std::as_const(bands))
            xyCut(band, !rows, false, chain);
        return;
    }
    if (!triedOther) {
        xyCut(units, !rows, true, chain);
        return;
    }
    // Stacked in one place (pages of one window): in the order they were made.
    std::stable_sort(units.begin(), units.end(), [](QWidget *a, QWidget *b) {
        const QObject *parent = a->parent();
        return parent && parent->children().indexOf(a) < parent->children().indexOf(b);
    });
    for (QWidget *w : std::as_const(units))
        emitUnit(w, chain);
}

// The controls of `container` in the order the eye reads them. A control hidden for good (a
// scratch field) keeps its place; hidden pages are ordered, as they show one at a time.
void visualOrder(QWidget *container, QList<QWidget *> &chain)
{
    QList<QWidget *> units;
    for (QObject *o : container->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->isWindow())
            continue;
        if (focusable(w)) {
            if (!w->isHidden())
                units << w;
        } else if (containsFocusable(w)) {
            units << w;
        }
    }
    xyCut(units, true, false, chain);
}

void emitUnit(QWidget *w, QList<QWidget *> &chain)
{
    const bool composite = qobject_cast<QAbstractScrollArea *>(w) || qobject_cast<ucUpDownBox *>(w);
    if (focusable(w) || composite)
        chain << w;
    else
        visualOrder(w, chain);
}

} // namespace

namespace {

// A label that shows the hand pointer acts on a click: the keyboard reaches it too, and a
// screen reader hears a link (or a button, for a picture) it can press.
void labelsAsCommands(QWidget *window)
{
    const QList<QLabel *> labels = window->findChildren<QLabel *>();
    for (QLabel *l : labels) {
        const bool hand = l->testAttribute(Qt::WA_SetCursor) && l->cursor().shape() == Qt::PointingHandCursor;
        if (!hand || l->property(kLabelCommand).toBool())
            continue;
        l->setProperty(kLabelCommand, true);
        // An interface made before (a text change announced) is made anew as a command's.
        if (QAccessibleInterface *old = QAccessible::queryAccessibleInterface(l))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
        if (!(l->focusPolicy() & Qt::TabFocus))
            l->setFocusPolicy(Qt::StrongFocus);
        l->installEventFilter(new LabelCommandKeys(l));
    }
}

} // namespace

void prepareWindow(QWidget *window)
{
    if (!window)
        return;
    labelsAsCommands(window);
    nameFromTooltips(window);
    QList<QWidget *> chain;
    visualOrder(window, chain);
    for (qsizetype i = 0; i + 1 < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i), chain.at(i + 1));
}

void setName(QWidget *control, const QString &name)
{
    if (!control)
        return;
    control->setAccessibleName(name);
    if (auto *box = qobject_cast<ucUpDownBox *>(control))
        box->textBox()->setAccessibleName(name);
}

void popupFromKeyboard(QMenu *menu, const QPoint &global)
{
    if (!menu)
        return;
    menu->popup(global);
    for (QAction *a : menu->actions()) {
        if (a->isVisible() && a->isEnabled() && !a->isSeparator()) {
            menu->setActiveAction(a);
            break;
        }
    }
}

} // namespace ControlsAccessibility
