#include "Prompts.h"

#include "ProgramLook.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <deque>

namespace Prompts {

namespace {

struct SeamState
{
    bool testMode = false;
    std::deque<int> answers;
    std::deque<std::optional<QString>> inputs;
    QList<Shown> shown;
    void (*observer)(const Shown &) = nullptr;
};

SeamState &seam()
{
    static SeamState s;
    return s;
}

QList<int> buttonsOf(int style)
{
    switch (style & 0xF) {
    case OKCancel: return {OK, Cancel};
    case AbortRetryIgnore: return {Abort, Retry, Ignore};
    case YesNoCancel: return {Yes, No, Cancel};
    case YesNo: return {Yes, No};
    case RetryCancel: return {Retry, Cancel};
    default: return {OK};
    }
}

int defaultResult(int style)
{
    const QList<int> b = buttonsOf(style);
    const int index = (style & DefaultButton3) ? 2 : (style & DefaultButton2) ? 1 : 0;
    return b.value(index, b.front());
}

QMessageBox::StandardButton toStandard(int r)
{
    switch (r) {
    case OK: return QMessageBox::Ok;
    case Cancel: return QMessageBox::Cancel;
    case Abort: return QMessageBox::Abort;
    case Retry: return QMessageBox::Retry;
    case Ignore: return QMessageBox::Ignore;
    case Yes: return QMessageBox::Yes;
    case No: return QMessageBox::No;
    default: return QMessageBox::NoButton;
    }
}

void record(const Shown &s)
{
    seam().shown.append(s);
    if (seam().observer)
        seam().observer(s);
}

// The design's texts use CR, LF and CR LF as line breaks.
QString lines(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

QString appTitle()
{
    return QStringLiteral("Quorvane");
}

int MsgBox(const QString &prompt, int style, const QString &title, QWidget *parent)
{
    record(Shown{Shown::Message, prompt, style, title, QString()});
    if (seam().testMode) {
        if (!seam().answers.empty()) {
            const int r = seam().answers.front();
            seam().answers.pop_front();
            return r;
        }
        return defaultResult(style);
    }

    QMessageBox box(parent);
    box.setWindowTitle(title.isEmpty() ? appTitle() : title);
    // Messages carry file names and answers from outside: shown as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(lines(prompt));
    switch (style & 0x70) {
    case Critical: box.setIcon(QMessageBox::Critical); break;
    case Question: box.setIcon(QMessageBox::Question); break;
    case Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Information: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    const QList<int> buttons = buttonsOf(style);
    for (int b : buttons)
        box.addButton(toStandard(b));
    box.setDefaultButton(toStandard(defaultResult(style)));
    if (style & SystemModal)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    ProgramLook::prepareDialog(&box, parent);
    const int clicked = box.exec();
    for (int b : buttons) {
        if (clicked == toStandard(b))
            return b;
    }
    // Closed without a button: what Escape means for this box.
    if (buttons.contains(Cancel))
        return Cancel;
    if (buttons.size() == 1)
        return buttons.front();
    return No;
}

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText,
                 bool *cancelled, QWidget *parent)
{
    record(Shown{Shown::Input, prompt, OKCancel, title, defaultText});
    std::optional<QString> answer;
    if (seam().testMode) {
        if (!seam().inputs.empty()) {
            answer = seam().inputs.front();
            seam().inputs.pop_front();
        }
    } else {
        QInputDialog dlg(parent);
        dlg.setWindowTitle(title.isEmpty() ? appTitle() : title);
        dlg.setLabelText(lines(prompt));
        for (QLabel *label : dlg.findChildren<QLabel *>())
            label->setTextFormat(Qt::PlainText);
        dlg.setTextValue(defaultText);
        ProgramLook::prepareDialog(&dlg, parent);
        if (dlg.exec() == QDialog::Accepted)
            answer = dlg.textValue();
    }
    if (cancelled)
        *cancelled = !answer.has_value();
    return answer.value_or(QString());
}

void setTestMode(bool on)
{
    seam().testMode = on;
}

bool testMode()
{
    return seam().testMode;
}

void queueAnswer(int result)
{
    seam().answers.push_back(result);
}

void queueInput(std::optional<QString> text)
{
    seam().inputs.push_back(std::move(text));
}

const QList<Shown> &shown()
{
    return seam().shown;
}

void clearShown()
{
    seam().shown.clear();
}

void reset()
{
    seam().answers.clear();
    seam().inputs.clear();
    seam().shown.clear();
}

void setObserver(void (*observer)(const Shown &))
{
    seam().observer = observer;
}

} // namespace Prompts
