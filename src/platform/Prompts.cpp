#include "Prompts.h"

#include "ProgramLook.h"
#include "QuitOnSignals.h"

#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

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

// The start of `text` that a message box shows whole inside `room`, the work area: a longer
// text (a file's contents) is cut and the box says so. Without this a box grows with its text,
// past the screen and its buttons with it, and laying out megabytes takes many seconds.
QString fitToScreen(const QString &text, const QFont &font, const QSize &room)
{
    // The box wraps its text at about half the screen's width (at most 500 pixels) and past
    // that breaks long words anywhere; the title, the buttons and the margins take the rest.
    constexpr int kMostChars = 8000;
    constexpr int kFrame = 160;
    const QString cut = QStringLiteral("\n\n[The text is cut here: the rest does not fit on the screen.]");
    const QFontMetrics metrics(font);
    const int width = qMax(100, qMin(room.width() / 2, 500) - 20);
    const int height = room.height() - kFrame;
    const auto fits = [&](const QString &t) {
        const QRect bounds(0, 0, width, 1 << 24);
        const int words = metrics.boundingRect(bounds, Qt::TextWordWrap, t).height();
        const int anywhere = metrics.boundingRect(bounds, Qt::TextWrapAnywhere, t).height();
        return qMax(words, anywhere) <= height;
    };
    if (text.size() <= kMostChars && fits(text))
        return text;
    // A long run without a space (a binary file's bytes) gets a place to wrap now and then, so
    // that the box keeps to its usual width.
    QString start;
    start.reserve(kMostChars + kMostChars / 32);
    int run = 0;
    for (const QChar ch : QStringView(text).left(kMostChars)) {
        run = ch.isSpace() ? 0 : run + 1;
        if (run > 40) {
            start += QChar(0x200B);
            run = 1;
        }
        start += ch;
    }
    // The longest start that fits with the words that say it is cut.
    int lo = 0;
    int hi = start.size();
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (fits(start.left(mid) + cut))
            lo = mid;
        else
            hi = mid - 1;
    }
    return start.left(lo) + cut;
}

} // namespace

namespace {

// A message box takes its final size only as it shows (a long text makes it taller): placed over
// its owner then, before it is on the screen, so that the window manager maps it where it goes
// and never sees a second move racing the first.
class PlacedMessageBox : public QMessageBox
{
public:
    PlacedMessageBox(QWidget *parent, QWidget *owner) : QMessageBox(parent), m_owner(owner) {}

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        ProgramLook::placeOver(this, m_owner);
    }

private:
    QPointer<QWidget> m_owner;
};

} // namespace

QString appTitle()
{
    return QStringLiteral("Quorvane");
}

int MsgBox(const QString &prompt, int style, const QString &title, QWidget *parent, const QStringList &captions)
{
    record(Shown{Shown::Message, prompt, style, title, QString(), captions});
    if (seam().testMode) {
        if (!seam().answers.empty()) {
            const int r = seam().answers.front();
            seam().answers.pop_front();
            return r;
        }
        return defaultResult(style);
    }

    const QList<int> buttons = buttonsOf(style);
    // What Escape means for this box: the answer to a box closed without a button.
    const auto escaped = [&buttons] { return buttons.contains(Cancel) ? Cancel : buttons.size() == 1 ? buttons.front() : No; };
    // The program is told to end before its main loop runs: nothing more is asked.
    if (QuitSignalled())
        return escaped();

    // Owned by the window in use when the caller names none (taken now, before the box itself
    // is the active window).
    QWidget *owner = parent ? parent : ProgramLook::windowInUse();
    PlacedMessageBox box(parent, owner);
    box.setWindowTitle(title.isEmpty() ? appTitle() : title);
    // Messages carry file names and answers from outside: shown as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    const QScreen *screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    const QString text = lines(prompt);
    box.setText(screen ? fitToScreen(text, box.font(), screen->availableGeometry().size()) : text);
    switch (style & 0x70) {
    case Critical: box.setIcon(QMessageBox::Critical); break;
    case Question: box.setIcon(QMessageBox::Question); break;
    case Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Information: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        QPushButton *button = box.addButton(toStandard(buttons.at(i)));
        if (i < captions.size())
            button->setText(captions.at(i));
    }
    box.setDefaultButton(toStandard(defaultResult(style)));
    if (style & SystemModal)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    ProgramLook::prepareDialog(&box, owner, false);
    const int clicked = box.exec();
    for (int b : buttons) {
        if (clicked == toStandard(b))
            return b;
    }
    return escaped();
}

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText,
                 bool *cancelled, QWidget *parent)
{
    record(Shown{Shown::Input, prompt, OKCancel, title, defaultText, {}});
    std::optional<QString> answer;
    if (seam().testMode) {
        if (!seam().inputs.empty()) {
            answer = seam().inputs.front();
            seam().inputs.pop_front();
        }
    } else if (!QuitSignalled()) {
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
