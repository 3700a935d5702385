#pragma once

#include "PropertyBag.h"

#include <QFont>
#include <QWidget>

class QLineEdit;
class QTimer;

namespace ucUpDownBoxParts {
class ValueText;
class StepBar;
} // namespace ucUpDownBoxParts

// The numeric spin box: a one-line text box `txtValue` with a narrow step bar `ucBar` beside it.
//
// `Value` is an integer between `Min` and `Max`. Only digits, the minus sign and backspace can be
// typed; Up and Down (and the bar's arrows) step by one; the whole text is selected on focus and
// after every step; the control is always one text line plus 4 pixels high inside its border.
// While the user types, a number within `Min`..`Max` becomes `Value`, text that is not a number
// makes `Value` 0, and a number outside the range is shown but not taken. When editing ends (the
// box loses the focus), the text is set to the clamped `Value`, so what the box shows is what
// `Value` holds. `change` is raised whenever `Value` changes, and after every step.
class ucUpDownBox : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(QFont Font READ font WRITE setFont)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(int Max READ Max WRITE setMax)
    Q_PROPERTY(int Min READ Min WRITE setMin)
    Q_PROPERTY(int Value READ Value WRITE setValue NOTIFY change)

public:
    explicit ucUpDownBox(QWidget *parent = nullptr);
    ~ucUpDownBox() override;

    // 0 left, 1 right, 2 centre; another value raises AppException 380.
    int Alignment() const { return m_alignment; }
    void setAlignment(int v);
    quint32 BackColor() const { return m_backColor; }
    void setBackColor(quint32 v);
    // 0 none, 1 fixed single (one pixel); another value raises AppException 380.
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int v);
    quint32 ForeColor() const { return m_foreColor; }
    void setForeColor(quint32 v);
    // Changing the range corrects neither `Value` nor the text shown.
    int Max() const { return m_max; }
    void setMax(int v) { m_max = v; }
    int Min() const { return m_min; }
    void setMin(int v) { m_min = v; }
    int Value() const { return m_value; }
    // Shows `v` raised to `Min` and then lowered to `Max`; the text change stores it.
    void setValue(int v);

    // The width of the step bar in pixels (the platform's vertical scroll-bar width).
    int barWidth() const;
    QLineEdit *textBox() const;

    // One step up (`direction` > 0) or down, as the Up and Down keys and the bar's arrows do.
    void step(int direction);

    void readProperties(const PropertyBag &bag);
    void writeProperties(PropertyBag &bag) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void change();

protected:
    bool event(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    friend class ucUpDownBoxParts::ValueText;
    friend class ucUpDownBoxParts::StepBar;

    void layoutParts();
    void applyColors();
    void textChanged();
    void editingEnded();
    void showNumber(int v);

    ucUpDownBoxParts::ValueText *m_text = nullptr;
    ucUpDownBoxParts::StepBar *m_bar = nullptr;
    int m_alignment = 0;
    quint32 m_backColor = 0x80000005u;
    quint32 m_foreColor = 0x80000008u;
    int m_borderStyle = 1;
    int m_min = 0;
    int m_max = 100;
    int m_value = 0;
    QString m_syncedName; // the name last handed to the text box
};
