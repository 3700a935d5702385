/*
 * Reads and writes a few of the settings window's controls by name through Forms::control on
 * "frmOptions"; a missing control reads as clear or empty, and setters then return false.
 */
#include "ShellOptions.h"

#include "Forms.h"

#include <QCheckBox>
#include <QLabel>

namespace ShellOptions {

namespace {

template <class T>
T *control(const QString &name)
{
    return Forms::control<T>(QStringLiteral("frmOptions"), name);
}

} // namespace

bool ticked(const char *name)
{
    const QCheckBox *box = control<QCheckBox>(QLatin1String(name));
    // A partly checked box reads as clear.
    return box && box->checkState() == Qt::Checked;
}

bool setTicked(const char *name, bool on)
{
    QCheckBox *box = control<QCheckBox>(QLatin1String(name));
    if (!box)
        return false;
    // setChecked(true) leaves the box fully checked, which ticked reads as ticked.
    box->setChecked(on);
    return true;
}

QString caption(const char *name)
{
    const QLabel *label = control<QLabel>(QLatin1String(name));
    return label ? label->text() : QString();
}

bool setCaption(const char *name, const QString &text)
{
    QLabel *label = control<QLabel>(QLatin1String(name));
    if (!label)
        return false;
    label->setText(text);
    return true;
}

QPixmap imgIcon(int index)
{
    // Index 2 looks for the label named "imgIcon(2)".
    const QLabel *image = control<QLabel>(QStringLiteral("imgIcon(%1)").arg(index));
    return image ? image->pixmap() : QPixmap();
}

} // namespace ShellOptions
