/*
 * Option buttons that do their own grouping: Qt's auto-exclusion is off, and a button that turns
 * on unchecks every other member of the list it shares with them.
 */
#include "OptionButton.h"

#include "ControlsAccessibility.h"

OptionButton::OptionButton(const QString &text, QWidget *parent)
    : QRadioButton(text, parent)
{
    ControlsAccessibility::install();
    // Turned off so that code can clear every button; the toggled handler below does the exclusion
    // in its place.
    setAutoExclusive(false);
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        for (OptionButton *other : std::as_const(m_group))
            if (other != this)
                other->setChecked(false);
    });
}

void OptionButton::group(const QList<OptionButton *> &buttons)
{
    for (OptionButton *b : buttons)
        b->m_group = buttons;
}

void OptionButton::nextCheckState()
{
    if (!isChecked())
        setChecked(true);
}
