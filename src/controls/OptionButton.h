#pragma once

#include <QList>
#include <QRadioButton>

// An option button as the program's windows use them: selecting one clears the others of its
// group, a click never clears the selected one, and code may clear every one of them (setting
// the selected button's value to false leaves none selected).
class OptionButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit OptionButton(const QString &text, QWidget *parent = nullptr);

    // Makes the buttons one group.
    static void group(const QList<OptionButton *> &buttons);

protected:
    void nextCheckState() override;

private:
    QList<OptionButton *> m_group;
};
