/*
 * Reads and writes the settings window's controls by name through Forms::control. Getters give a
 * neutral value when the control is not found (false, empty text, 0, -1 or a null picture), and
 * setters return false. The picture functions search the form's children for the label themselves.
 */
#include "OptionsAccess.h"

#include "Forms.h"
#include "ucSlider.h"
#include "ucUpDownBox.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace OptionsAccess {

namespace {

const QString kForm = QStringLiteral("frmOptions");

template <class T>
T *control(const char *name)
{
    // Every lookup names the form kForm and the control; a control of another type than T is
    // looked up by the same name.
    return Forms::control<T>(kForm, QLatin1String(name));
}

QString imgIconName(int index)
{
    // Index 3 gives "imgIcon(3)", the name searched for.
    return QStringLiteral("imgIcon(%1)").arg(index);
}

} // namespace

bool ticked(const char *name)
{
    const QCheckBox *c = control<QCheckBox>(name);
    // Only Qt::Checked counts; a partly checked box reads as clear.
    return c && c->checkState() == Qt::Checked;
}

QString checkCaption(const char *name)
{
    const QCheckBox *c = control<QCheckBox>(name);
    return c ? c->text() : QString();
}

bool setTicked(const char *name, bool on)
{
    QCheckBox *c = control<QCheckBox>(name);
    if (!c)
        return false;
    c->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    return true;
}

QString caption(const char *name)
{
    const QLabel *l = control<QLabel>(name);
    return l ? l->text() : QString();
}

bool setCaption(const char *name, const QString &text)
{
    QLabel *l = control<QLabel>(name);
    if (!l)
        return false;
    l->setText(text);
    return true;
}

QString text(const char *name)
{
    const QLineEdit *e = control<QLineEdit>(name);
    return e ? e->text() : QString();
}

int number(const char *name)
{
    const ucUpDownBox *b = control<ucUpDownBox>(name);
    // A missing box reads 0, which a box really holding 0 also gives; the slider uses -1 instead.
    return b ? b->Value() : 0;
}

int sliderValue(const char *name)
{
    const ucSlider *s = control<ucSlider>(name);
    return s ? s->Value() : -1;
}

bool selected(const char *name)
{
    // Any checkable button kind matches, since the cast is to QAbstractButton.
    const QAbstractButton *b = control<QAbstractButton>(name);
    return b && b->isChecked();
}

bool setSelected(const char *name, bool on)
{
    QAbstractButton *b = control<QAbstractButton>(name);
    if (!b)
        return false;
    b->setChecked(on);
    return true;
}

QPixmap imgIcon(int index)
{
    QObject *form = Forms::get(kForm);
    const QLabel *l = form ? form->findChild<QLabel *>(imgIconName(index)) : nullptr;
    // A label without a picture gives a null pixmap, as a missing one does.
    return l ? l->pixmap() : QPixmap();
}

bool setImgIcon(int index, const QPixmap &picture)
{
    QObject *form = Forms::get(kForm);
    QLabel *l = form ? form->findChild<QLabel *>(imgIconName(index)) : nullptr;
    if (!l)
        return false;
    l->setPixmap(picture);
    return true;
}

} // namespace OptionsAccess
