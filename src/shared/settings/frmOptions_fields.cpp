// The settings window as an editor of the settings record: each field's control shows the
// record's value and writes to it as the user changes it; the record's changes, made here or
// anywhere else, show in the controls.
#include "frmOptions.h"

#include "ProgramIcons.h"
#include "ucSlider.h"
#include "ucUpDownBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <utility>

namespace {

using Field = AppSettings::Field;
using Kind = AppSettings::Kind;

Qt::CheckState checkStateOf(int state)
{
    return state == 0 ? Qt::Unchecked : (state == 1 ? Qt::Checked : Qt::PartiallyChecked);
}

int stateOf(Qt::CheckState state)
{
    return state == Qt::Unchecked ? 0 : (state == Qt::Checked ? 1 : 2);
}

bool isOpacity(Field f)
{
    return int(f) >= int(Field::lbl_Opacity_0) && int(f) <= int(Field::lbl_Opacity_5);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// FieldLabel

void FieldLabel::setText(const QString &text)
{
    if (m_field)
        AppSettings::setText(*m_field, text);
    // Shown at once, also when the field held the text already.
    QLabel::setText(m_field ? std::get<QString>(AppSettings::value(*m_field)) : text);
}

void FieldLabel::paintEvent(QPaintEvent *event)
{
    if (m_path)
        PathLabel::paintEvent(event);
    else
        QLabel::paintEvent(event);
}

// ---------------------------------------------------------------------------------------------
// The binding

void frmOptions::bindFields()
{
    for (int n = 0; n < AppSettings::kFieldCount; ++n) {
        const Field f = Field(n);
        // The fields of other windows are theirs to show.
        if (const AppSettings::Key *key = AppSettings::keyOf(f); key && key->owner != AppSettings::Owner::Options)
            continue;
        QObject *c = control(AppSettings::controlName(f));
        if (!c)
            continue;
        m_fieldControls[std::size_t(n)] = c;
        m_controlFields.insert(c, f);
        if (auto *box = qobject_cast<QCheckBox *>(c)) {
            connect(box, &QCheckBox::stateChanged, this, [this, f] { takeControl(f); });
        } else if (auto *option = qobject_cast<QRadioButton *>(c)) {
            connect(option, &QRadioButton::toggled, this, [this, f] { takeControl(f); });
        } else if (auto *spin = qobject_cast<ucUpDownBox *>(c)) {
            // Every keystroke: text that is no number makes the value 0 without a change.
            connect(spin, &ucUpDownBox::change, this, [this, f] { takeControl(f); });
            connect(spin->textBox(), &QLineEdit::textChanged, this, [this, f] { takeControl(f); });
        } else if (auto *edit = qobject_cast<QLineEdit *>(c)) {
            connect(edit, &QLineEdit::textChanged, this, [this, f] { takeControl(f); });
        } else if (auto *label = dynamic_cast<FieldLabel *>(c)) {
            label->bind(f);
        }
        showField(f);
    }
    // An opacity's slider edits it too.
    for (int i = 0; i < int(ucSlider1.size()); ++i) {
        const Field f = AppSettings::element(Field::lbl_Opacity_0, i);
        connect(ucSlider1[std::size_t(i)], &ucSlider::change, this, [this, f, i] {
            if (!m_showingRecord)
                AppSettings::setText(f, QString::number(ucSlider1[std::size_t(i)]->Value()));
        });
        showField(f);
    }
    connect(&AppSettings::get(), &AppSettings::changed, this, &frmOptions::showField);

    // The icon pictures (read when their page first shows) follow the program icons.
    connect(&ProgramIcons::instance(), &ProgramIcons::pictureChanged, this, [this](int index) {
        if (index >= 0 && index < int(imgIcon.size()))
            imgIcon[std::size_t(index)]->setUserPicture(ProgramIcons::picture(index));
    });
}

void frmOptions::showField(Field field)
{
    QObject *c = m_fieldControls[std::size_t(field)];
    if (!c)
        return;
    const bool was = std::exchange(m_showingRecord, true);
    const AppSettings::Value v = AppSettings::value(field);
    if (auto *box = qobject_cast<QCheckBox *>(c)) {
        const Qt::CheckState state = checkStateOf(std::get<AppSettings::Check>(v).state);
        if (box->checkState() != state)
            box->setCheckState(state);
    } else if (auto *option = qobject_cast<QRadioButton *>(c)) {
        AppSettings::setOptionButton(option, std::get<bool>(v));
    } else if (auto *spin = qobject_cast<ucUpDownBox *>(c)) {
        // A box that holds what the user types keeps it.
        if (spin->Value() != std::get<int>(v))
            spin->setValue(std::get<int>(v));
    } else if (auto *edit = qobject_cast<QLineEdit *>(c)) {
        if (edit->text() != std::get<QString>(v))
            edit->setText(std::get<QString>(v));
    } else if (auto *label = qobject_cast<QLabel *>(c)) {
        if (label->text() != std::get<QString>(v))
            label->QLabel::setText(std::get<QString>(v));
    }
    if (isOpacity(field)) {
        // The slider takes the number; a text that is no number leaves it.
        const int i = int(field) - int(Field::lbl_Opacity_0);
        if (const auto n = AppSettings::wholeNumber(std::get<QString>(v)))
            ucSlider1[std::size_t(i)]->setValue(qBound(0, *n, 255));
    }
    m_showingRecord = was;
}

void frmOptions::takeControl(Field field)
{
    if (m_showingRecord)
        return;
    QObject *c = m_fieldControls[std::size_t(field)];
    if (auto *box = qobject_cast<QCheckBox *>(c))
        AppSettings::setCheck(field, stateOf(box->checkState()));
    else if (auto *option = qobject_cast<QRadioButton *>(c))
        AppSettings::setOption(field, option->isChecked());
    else if (auto *spin = qobject_cast<ucUpDownBox *>(c))
        AppSettings::setNumber(field, spin->Value());
    else if (auto *edit = qobject_cast<QLineEdit *>(c))
        AppSettings::setText(field, edit->text());
}

void frmOptions::takeLabels()
{
    for (int n = 0; n < AppSettings::kFieldCount; ++n) {
        auto *label = dynamic_cast<FieldLabel *>(m_fieldControls[std::size_t(n)]);
        if (label && label->QLabel::text() != std::get<QString>(AppSettings::value(Field(n))))
            AppSettings::setText(Field(n), label->QLabel::text());
    }
}
