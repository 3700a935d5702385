#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

// The program's windows by their design names ("frmMain", "frmOptions", "frmCisoMnu" ...).
//
// A window is created on first use and kept: the first get() builds it hidden and then runs its
// Load (an invokable or slot named "Form_Load", when it has one); later calls return the same
// object. unload() deletes it and the next get() builds it again. A window deleted by other means
// (WA_DeleteOnClose) counts as unloaded.
//
// Each library registers the windows it owns (registerForm) when the program starts, so code of
// a lower layer (the settings loader, say) can reach a window of a higher one by name. A window
// whose library is not registered yet is simply absent: get() returns nullptr and callers skip
// the touch.
namespace Forms {

using Factory = std::function<QObject *()>;

void registerForm(const QString &name, Factory factory);
bool isRegistered(const QString &name);

// The window, created and loaded on first use; nullptr when no factory is registered.
QObject *get(const QString &name);
// The window when it is loaded, else nullptr (never creates).
QObject *existing(const QString &name);
bool isLoaded(const QString &name);
// How many windows have been created so far: a caller that waits for a window to appear (and
// asks every second) looks it up again only when this moved.
quint64 creations();
void unload(const QString &name);
// Takes a loaded window out of the loaded ones without deleting it, and hands it to the caller
// (nullptr when it is not loaded): for get() it is unloaded, and the next get() builds it anew.
QObject *release(const QString &name);
// Unloads every window and drops what waits for one (end of the program, end of a test).
void unloadAll();
// Forgets every factory and window (tests), then runs the reset hooks: what lives beside the
// windows (the settings record) starts again as in a fresh program.
void reset();
// Adds a hook that reset() runs.
void onReset(std::function<void()> hook);

// Runs `apply` on the window: at once when it is loaded, else right after its next creation and
// Load, in the order the calls were made, once each; nothing when no factory is registered. Code
// that only hands a window a value (the settings loader, the settings window's list look) uses
// this, so a hidden window is not built for it before the user first opens it: it gets every
// value, in the same order, when it is made.
void whenLoaded(const QString &name, std::function<void(QObject *)> apply);

template <class T>
T *get(const QString &name)
{
    return qobject_cast<T *>(get(name));
}

template <class T>
T *existing(const QString &name)
{
    return qobject_cast<T *>(existing(name));
}

// A control of a window by its objectName, creating the window when needed; nullptr when the
// window or the control is absent.
template <class T>
T *control(const QString &form, const QString &controlName)
{
    QObject *w = get(form);
    return w ? w->findChild<T *>(controlName) : nullptr;
}

} // namespace Forms
