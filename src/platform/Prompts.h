#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// Message and input boxes with the design's button, icon and result numbers.
//
// Test seam: in test mode no box is ever shown. Each call is recorded (see shown()) and answered
// by the next queued answer, or, with none queued, by the box's default button (the first one,
// or the second with DefaultButton2); an input box then answers Cancel (empty text).
namespace Prompts {

// Buttons, icons and defaults; add them together as the design does (Critical + OKOnly ...).
enum Style : int {
    OKOnly = 0,
    OKCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
    DefaultButton1 = 0,
    DefaultButton2 = 256,
    DefaultButton3 = 512,
    SystemModal = 4096,
};

// What the user chose.
enum Result : int {
    OK = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7,
};

// The program's own title, used where the design leaves the caption to the platform.
QString appTitle();

// A modal message box. Returns the button chosen (closing the box counts as Cancel, or as the
// only button for OKOnly, No for YesNo). `captions`, when given, name the buttons of `style` in
// their order ("&Save", "Save &As...", "Cancel" for Yes, No and Cancel); the results stay those
// of the buttons named.
int MsgBox(const QString &prompt, int style = OKOnly, const QString &title = QString(),
           QWidget *parent = nullptr, const QStringList &captions = {});

// A modal input box with OK and Cancel. Cancel gives the empty text and sets *cancelled.
QString InputBox(const QString &prompt, const QString &title = QString(),
                 const QString &defaultText = QString(), bool *cancelled = nullptr,
                 QWidget *parent = nullptr);

// --- test seam ---
struct Shown
{
    enum Kind { Message, Input } kind = Message;
    QString prompt;
    int style = 0;
    QString title;
    QString defaultText;
    QStringList captions;
};

void setTestMode(bool on);
bool testMode();
// The next message box returns `result`.
void queueAnswer(int result);
// The next input box returns `text` (nullopt: Cancel).
void queueInput(std::optional<QString> text);
// Every box asked for since the last clearShown(), in order.
const QList<Shown> &shown();
void clearShown();
// Drops queued answers and the record of shown boxes.
void reset();
// Notified (in test mode too) whenever a box is asked for; lets tests react to a box.
void setObserver(void (*observer)(const Shown &));

} // namespace Prompts
