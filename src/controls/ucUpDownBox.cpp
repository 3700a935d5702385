#include "ucUpDownBox.h"

#include "AppError.h"
#include "ArtPalette.h"
#include "ControlsAccessibility.h"
#include "VbInput.h"
#include "WinColor.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QTimer>

#include <cmath>
#include <limits>

namespace {

// The number a text stands for, as the locale reads it (pasted decimals included).
bool parseNumber(const QString &text, double *out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    double d = QLocale().toDouble(t, &ok);
    if (!ok)
        d = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(d))
        return false;
    *out = d;
    return true;
}

QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() * (1 - t) + b.redF() * t),
                            float(a.greenF() * (1 - t) + b.greenF() * t),
                            float(a.blueF() * (1 - t) + b.blueF() * t));
}

} // namespace

namespace ucUpDownBoxParts {

// The text box: filters keys, steps on Up and Down, selects all on focus, and fixes up its text
// when editing ends.
class ValueText : public QLineEdit
{
public:
    explicit ValueText(ucUpDownBox *box) : QLineEdit(box), m_box(box)
    {
        setObjectName(QStringLiteral("txtValue"));
        setFrame(false);
        setText(QStringLiteral("0"));
    }

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_Up) {
            m_box->step(1);
            return;
        }
        if (e->key() == Qt::Key_Down) {
            m_box->step(-1);
            return;
        }
        const int ch = VbInput::charCode(e);
        // Only digits, backspace and the minus sign are typed; every other character, control
        // characters included, is dropped. Keys that type nothing (arrows, Delete) pass.
        if (ch >= 0 && e->key() != Qt::Key_Delete) {
            const bool allowed = (ch >= '0' && ch <= '9') || ch == 8 || ch == '-';
            if (!allowed) {
                e->accept();
                return;
            }
        }
        QLineEdit::keyPressEvent(e);
    }

    void focusInEvent(QFocusEvent *e) override
    {
        QLineEdit::focusInEvent(e);
        selectAll();
    }

    void focusOutEvent(QFocusEvent *e) override
    {
        QLineEdit::focusOutEvent(e);
        // A context menu (Paste ...) opened over the box does not end the editing.
        if (e->reason() != Qt::PopupFocusReason)
            m_box->editingEnded();
    }

private:
    ucUpDownBox *m_box;
};

// The step bar: the upper half steps up, the lower half down; a held arrow repeats.
class StepBar : public QWidget
{
public:
    explicit StepBar(ucUpDownBox *box) : QWidget(box), m_box(box)
    {
        setObjectName(QStringLiteral("ucBar"));
        setFocusPolicy(Qt::NoFocus);
        m_repeat.setObjectName(QStringLiteral("tmrRepeat"));
        m_repeat.setParent(this);
        QObject::connect(&m_repeat, &QTimer::timeout, this, [this] { repeat(); });
    }

    int pressed() const { return m_pressed; }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        m_pressed = e->position().y() < height() / 2.0 ? 1 : -1;
        update();
        m_repeat.start(400); // first repeat after a pause, then every 50 ms
        m_box->step(m_pressed);
    }

    void mouseReleaseEvent(QMouseEvent *) override
    {
        m_pressed = 0;
        m_repeat.stop();
        update();
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QColor back = WinColor::toQColor(m_box->BackColor(), m_box->palette());
        const QColor fore = WinColor::toQColor(m_box->ForeColor(), m_box->palette());
        const QColor face = mix(back, fore, 0.12);
        const QColor arrow = isEnabled() ? fore : mix(back, fore, 0.4);
        const int w = width();
        const int h = height();
        const int mid = h / 2;
        p.fillRect(rect(), face);
        if (m_pressed == 1)
            p.fillRect(QRect(0, 0, w, mid), ArtPalette::accent());
        if (m_pressed == -1)
            p.fillRect(QRect(0, mid, w, h - mid), ArtPalette::accent());
        p.fillRect(QRect(0, 0, 1, h), ArtPalette::border());
        p.fillRect(QRect(1, mid, w - 1, 1), mix(face, fore, 0.25));
        // Two small solid triangles, hard-edged.
        auto triangle = [&](int cy, bool up, const QColor &c) {
            const int cx = 1 + (w - 1) / 2;
            for (int i = 0; i < 3; ++i) {
                const int y = up ? cy - 1 + i : cy + 1 - i;
                p.fillRect(QRect(cx - i, y, 2 * i + 1, 1), c);
            }
        };
        triangle(mid / 2, true, m_pressed == 1 ? ArtPalette::text() : arrow);
        triangle(mid + (h - mid) / 2, false, m_pressed == -1 ? ArtPalette::text() : arrow);
    }

private:
    void repeat()
    {
        if (m_pressed == 0 || !isEnabled() || !(QApplication::mouseButtons() & Qt::LeftButton)) {
            // The release went elsewhere (a box opened by a change handler took the pointer).
            m_pressed = 0;
            m_repeat.stop();
            update();
            return;
        }
        m_repeat.setInterval(50);
        const QPoint at = mapFromGlobal(QCursor::pos());
        const int half = at.y() < height() / 2 ? 1 : -1;
        if (rect().contains(at) && half == m_pressed)
            m_box->step(m_pressed);
    }

    ucUpDownBox *m_box;
    QTimer m_repeat;
    int m_pressed = 0;
};

} // namespace ucUpDownBoxParts

using ucUpDownBoxParts::StepBar;
using ucUpDownBoxParts::ValueText;

ucUpDownBox::ucUpDownBox(QWidget *parent) : QWidget(parent)
{
    ControlsAccessibility::install();
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_text = new ValueText(this);
    m_bar = new StepBar(this);
    setFocusProxy(m_text);
    connect(m_text, &QLineEdit::textChanged, this, [this] { textChanged(); });
    applyColors();
    resize(91, 19);
    layoutParts();
}

ucUpDownBox::~ucUpDownBox() = default;

QLineEdit *ucUpDownBox::textBox() const
{
    return m_text;
}

bool ucUpDownBox::event(QEvent *e)
{
    // The text box takes the focus, so it is what a screen reader announces: it carries the
    // box's name (its accessible name or its label) unless it was given one of its own.
    if (e->type() == QEvent::Show || e->type() == QEvent::Polish) {
        const QString name = ControlsAccessibility::nameOf(this);
        if (!name.isEmpty() && (m_text->accessibleName().isEmpty() || m_text->accessibleName() == m_syncedName)) {
            m_text->setAccessibleName(name);
            m_syncedName = name;
        }
    }
    return QWidget::event(e);
}

int ucUpDownBox::barWidth() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

void ucUpDownBox::setAlignment(int v)
{
    if (v < 0 || v > 2)
        raiseError(380, QStringLiteral("ucUpDownBox"), QStringLiteral("Invalid property value"));
    m_alignment = v;
    const Qt::Alignment h = v == 1 ? Qt::AlignRight : v == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    m_text->setAlignment(h | Qt::AlignVCenter);
}

void ucUpDownBox::setBackColor(quint32 v)
{
    m_backColor = v;
    applyColors();
}

void ucUpDownBox::setForeColor(quint32 v)
{
    m_foreColor = v;
    applyColors();
}

void ucUpDownBox::setBorderStyle(int v)
{
    if (v < 0 || v > 1)
        raiseError(380, QStringLiteral("ucUpDownBox"), QStringLiteral("Invalid property value"));
    m_borderStyle = v;
    layoutParts();
    update();
}

void ucUpDownBox::applyColors()
{
    const QColor back = WinColor::toQColor(m_backColor, palette());
    const QColor fore = WinColor::toQColor(m_foreColor, palette());
    QPalette pal = m_text->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Base, back);
        pal.setColor(group, QPalette::Text, fore);
    }
    pal.setColor(QPalette::Disabled, QPalette::Base, back);
    pal.setColor(QPalette::Disabled, QPalette::Text, mix(back, fore, 0.45));
    m_text->setPalette(pal);
    update();
    m_bar->update();
}

void ucUpDownBox::showNumber(int v)
{
    const QString text = QString::number(v);
    if (m_text->text() == text)
        textChanged(); // the same text: store it all the same
    else
        m_text->setText(text);
}

void ucUpDownBox::setValue(int v)
{
    if (v < m_min)
        v = m_min;
    if (v > m_max)
        v = m_max;
    showNumber(v);
}

void ucUpDownBox::textChanged()
{
    const int before = m_value;
    double d = 0;
    if (!parseNumber(m_text->text(), &d)) {
        m_value = 0; // not a number: zero, silently
        return;
    }
    if (d >= m_min && d <= m_max)
        m_value = VbInput::round(d);
    if (m_value != before)
        emit change();
}

void ucUpDownBox::step(int direction)
{
    if (direction > 0) {
        if (m_value < m_max)
            ++m_value;
    } else if (direction < 0) {
        if (m_value > m_min)
            --m_value;
    }
    QPointer<ucUpDownBox> self(this);
    m_text->setText(QString::number(m_value));
    if (!self)
        return;
    m_text->selectAll();
    QAccessibleValueChangeEvent valueEvent(this, m_value);
    QAccessible::updateAccessibility(&valueEvent);
    emit change(); // also at a bound, with the value unchanged
}

void ucUpDownBox::editingEnded()
{
    // What the box shows is what Value is: a number outside the range or text that is not a
    // number gives way to the clamped value.
    double d = 0;
    qint64 target = 0;
    if (parseNumber(m_text->text(), &d)) {
        d = std::clamp(d, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max()));
        target = VbInput::round(d);
    } else {
        target = m_value;
    }
    if (target < m_min)
        target = m_min;
    if (target > m_max)
        target = m_max;
    if (m_text->text() != QString::number(target) || m_value != target)
        showNumber(int(target));
}

void ucUpDownBox::layoutParts()
{
    const int b = m_borderStyle == 1 ? 1 : 0;
    const int w = barWidth();
    int width = this->width();
    if (2 * w > width - 2 * b)
        width = 2 * b + 2 * w; // room for two bar widths inside the border
    const int height = 2 * b + QFontMetrics(font()).height() + 4;
    if (QSize(width, height) != size()) {
        resize(width, height); // its resize event lays the parts out
        if (!isVisible())
            layoutParts();
        return;
    }
    const int innerW = width - 2 * b;
    const int innerH = height - 2 * b;
    // The text box starts one pixel in; its last row would lie below the inner area.
    m_text->setGeometry(b + 1, b + 1, innerW - w - 1, innerH - 1);
    m_bar->setGeometry(b + innerW - w, b, w, innerH);
}

void ucUpDownBox::resizeEvent(QResizeEvent *)
{
    layoutParts();
}

void ucUpDownBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), WinColor::toQColor(m_backColor, palette()));
    if (m_borderStyle == 1) {
        p.setPen(ArtPalette::border());
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void ucUpDownBox::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::FontChange)
        layoutParts();
    else if (e->type() == QEvent::PaletteChange)
        applyColors();
    QWidget::changeEvent(e);
}

QSize ucUpDownBox::sizeHint() const
{
    const int b = m_borderStyle == 1 ? 1 : 0;
    return QSize(std::max(width(), 2 * b + 2 * barWidth()), 2 * b + QFontMetrics(font()).height() + 4);
}

QSize ucUpDownBox::minimumSizeHint() const
{
    const int b = m_borderStyle == 1 ? 1 : 0;
    return QSize(2 * b + 2 * barWidth(), 2 * b + QFontMetrics(font()).height() + 4);
}

void ucUpDownBox::readProperties(const PropertyBag &bag)
{
    const QFont ambient = parentWidget() ? parentWidget()->font() : QApplication::font();
    setBackColor(bag.read<quint32>(QStringLiteral("BackColor"), 0x80000005u));
    setBorderStyle(bag.read<short>(QStringLiteral("BorderStyle"), 1));
    setEnabled(bag.read(QStringLiteral("Enabled"), true));
    const QFont f = bag.read(QStringLiteral("Font"), ambient);
    setFont(f == ambient ? QFont() : f);
    setAlignment(bag.read<short>(QStringLiteral("Alignment"), 0));
    setForeColor(bag.read<quint32>(QStringLiteral("ForeColor"), 0x80000008u));
    m_min = bag.read(QStringLiteral("Min"), 0);
    m_max = bag.read(QStringLiteral("Max"), 100);
    // Shown as stored, not clamped: the text change judges it against the loaded range.
    showNumber(bag.read(QStringLiteral("Value"), 0));
}

void ucUpDownBox::writeProperties(PropertyBag &bag) const
{
    const QFont ambient = parentWidget() ? parentWidget()->font() : QApplication::font();
    bag.write<short>(QStringLiteral("Alignment"), short(m_alignment), 0);
    bag.write<quint32>(QStringLiteral("BackColor"), m_backColor, 0x80000005u);
    bag.write<short>(QStringLiteral("BorderStyle"), short(m_borderStyle), 1);
    bag.write<quint32>(QStringLiteral("ForeColor"), m_foreColor, 0x80000008u);
    bag.write(QStringLiteral("Enabled"), isEnabled(), true);
    bag.write(QStringLiteral("Font"), font(), ambient);
    bag.write(QStringLiteral("Min"), m_min, 0);
    bag.write(QStringLiteral("Max"), m_max, 100);
    bag.write(QStringLiteral("Value"), m_value, 0);
}
