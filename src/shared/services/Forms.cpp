/*
 * Keeps one process-wide registry of window factories and loaded windows, with every table keyed
 * by the lower-cased name. get() builds a window from its factory, stores it as loaded, runs its
 * Form_Load and then replays the callbacks that whenLoaded queued for that name. existing() and
 * isLoaded() only read the loaded table. release, unload, unloadAll and reset take entries out;
 * reset also runs the stored hooks.
 */
#include "Forms.h"

#include <QHash>
#include <QList>
#include <QMetaMethod>
#include <QMetaObject>

namespace Forms {

namespace {

struct Registry
{
    QHash<QString, Factory> factories;
    // QPointer becomes null when the window is deleted elsewhere, so existing() then returns
    // nullptr although the key is still stored.
    QHash<QString, QPointer<QObject>> loaded;
    // What waits for a window that is not loaded (whenLoaded).
    QHash<QString, QList<std::function<void(QObject *)>>> waiting;
    quint64 creations = 0;
    QList<std::function<void()>> resetHooks;
};

Registry &registry()
{
    static Registry r;
    return r;
}

// Lower-casing makes "frmMain" and "FRMMAIN" the same entry in every table.
QString key(const QString &name)
{
    return name.toLower();
}

} // namespace

void registerForm(const QString &name, Factory factory)
{
    registry().factories.insert(key(name), std::move(factory));
}

bool isRegistered(const QString &name)
{
    return registry().factories.contains(key(name));
}

QObject *existing(const QString &name)
{
    const auto it = registry().loaded.constFind(key(name));
    return it == registry().loaded.constEnd() ? nullptr : it->data();
}

bool isLoaded(const QString &name)
{
    return existing(name) != nullptr;
}

quint64 creations()
{
    return registry().creations;
}

QObject *get(const QString &name)
{
    if (QObject *w = existing(name))
        return w;
    const auto it = registry().factories.constFind(key(name));
    if (it == registry().factories.constEnd())
        return nullptr;
    QObject *w = (*it)();
    // A factory that returns nullptr is not counted or stored, so the next get() calls it again.
    if (!w)
        return nullptr;
    ++registry().creations;
    if (w->objectName().isEmpty())
        w->setObjectName(name);
    // Registered before Load runs, so a Load that touches its own window finds it.
    registry().loaded.insert(key(name), w);
    // Looked up by signature, so only a Form_Load taking no arguments runs; a window without one
    // is kept as built.
    const int index = w->metaObject()->indexOfMethod("Form_Load()");
    if (index >= 0)
        w->metaObject()->method(index).invoke(w, Qt::DirectConnection);
    // Taken out of the table before running, so each queued callback runs once.
    const auto pending = registry().waiting.take(key(name));
    for (const auto &apply : pending) {
        // A Load or an earlier value may have unloaded it again.
        if (QObject *loaded = existing(name))
            apply(loaded);
    }
    // Read again rather than returning w, so a window unloaded by Load or a callback gives
    // nullptr.
    return existing(name);
}

void whenLoaded(const QString &name, std::function<void(QObject *)> apply)
{
    if (QObject *w = existing(name)) {
        apply(w);
        return;
    }
    // For an unregistered name the callback is dropped, not kept for a later registration.
    if (isRegistered(name))
        registry().waiting[key(name)].append(std::move(apply));
}

QObject *release(const QString &name)
{
    const auto it = registry().loaded.find(key(name));
    if (it == registry().loaded.end())
        return nullptr;
    QPointer<QObject> w = *it;
    registry().loaded.erase(it);
    return w.data();
}

void unload(const QString &name)
{
    delete release(name);
}

void unloadAll()
{
    // Keys are copied first because unload erases from the loaded table during the loop.
    const auto names = registry().loaded.keys();
    for (const QString &n : names)
        unload(n);
    registry().waiting.clear();
}

void reset()
{
    unloadAll();
    registry().factories.clear();
    // Hooks are kept, so every later reset runs them again.
    for (const auto &hook : registry().resetHooks)
        hook();
}

void onReset(std::function<void()> hook)
{
    registry().resetHooks.append(std::move(hook));
}

} // namespace Forms
