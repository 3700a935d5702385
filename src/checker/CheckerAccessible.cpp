/*
 * Installs a QAccessible factory that matches the Checker's progress bar and tip window by class
 * name and wraps each in an interface reporting its value or texts; other classes get nullptr and
 * keep Qt's default handling.
 */
#include "CheckerAccessible.h"

#include "CTooltip.h"
#include "XP_ProgressBar.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

namespace Checker {

namespace {

class ProgressBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit ProgressBarAccessible(XP_ProgressBar *bar) : QAccessibleWidget(bar, QAccessible::ProgressBar) {}

    XP_ProgressBar *bar() const { return static_cast<XP_ProgressBar *>(widget()); }

    // Hands out the value interface so assistive tools can read Value, Min and Max; other
    // interface types go to the base class.
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return bar()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // The value cannot be changed through this interface; setCurrentValue does nothing.
        s.readOnly = true;
        // The searching style shows work going on, not an amount.
        s.busy = bar()->Scrolling() == 2;
        return s;
    }

    QVariant currentValue() const override { return bar()->Value(); }
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override { return bar()->Max(); }
    QVariant minimumValue() const override { return bar()->Min(); }
    QVariant minimumStepSize() const override { return 0; }
};

class TipAccessible : public QAccessibleWidget
{
public:
    explicit TipAccessible(TipWindow *tip) : QAccessibleWidget(tip, QAccessible::ToolTip) {}

    QString text(QAccessible::Text t) const override
    {
        const auto *tip = static_cast<const TipWindow *>(widget());
        switch (t) {
        case QAccessible::Name:
            // Without a title the name is the accessible name that relayout set, which is the
            // text's first line.
            return tip->title().isEmpty() ? tip->accessibleName() : tip->title();
        case QAccessible::Description:
            return tip->text();
        default:
            return QAccessibleWidget::text(t);
        }
    }
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    // className is the meta-object class name with its namespace, so these strings must match the
    // classes' qualified names.
    if (className == QLatin1String("Checker::XP_ProgressBar"))
        return new ProgressBarAccessible(static_cast<XP_ProgressBar *>(object));
    if (className == QLatin1String("Checker::TipWindow"))
        return new TipAccessible(static_cast<TipWindow *>(object));
    return nullptr;
}

} // namespace

void installCheckerAccessibility()
{
    // The flag keeps a second call from installing the factory again.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(factory);
}

} // namespace Checker
