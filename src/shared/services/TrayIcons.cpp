/*
 * Keeps one slot per notification-area icon, each holding a record, an owner and a platform icon
 * created on first show. add, modify and remove first update the record and then touch the
 * platform icon only as far as the slot's shown flag allows. ensureIcon wires each platform icon's
 * activations to deliver(), which calls the owner's handler and then emits mouseMessage. The
 * global set follows the desktop's notification area through recheckTray and shows nothing more
 * after releaseIcons. The free procedures at the end send each of the design's names to one
 * instance of the global set, under the error guard.
 */
#include "TrayIcons.h"

#include "AppPaths.h"
#include "ResourceImage.h"
#include "ReportError.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QSystemTrayIcon>
#include <QWidget>

namespace {

constexpr quint32 kRecordSize = 88;
constexpr quint32 kIconId = 1;
constexpr quint32 kFlags = 7; // message + icon + tip

// The enum values 0 to 4 serve as indexes into m_slots and kIconNames.
int index(TrayInstance instance)
{
    return static_cast<int>(instance);
}

// Turns a platform activation into the window-message number the owners expect; an Unknown reason
// yields MouseMove (512), the record's callback message.
int messageOf(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return TrayMessage::LeftButtonUp;
    case QSystemTrayIcon::Context:
        return TrayMessage::RightButtonUp;
    case QSystemTrayIcon::DoubleClick:
        return TrayMessage::LeftDoubleClick;
    case QSystemTrayIcon::MiddleClick:
        return TrayMessage::MiddleButtonUp;
    case QSystemTrayIcon::Unknown:
        break;
    }
    return TrayMessage::MouseMove;
}

// Indexed by TrayInstance; gives the picture file names and the platform icons' object names, e.g.
// UsbHost gives icons/tray-usbhost-16.png and tray-usbhost.
const char *const kIconNames[kTrayInstanceCount] = {"main", "usbhost", "nethost", "ciso", "cisoplus"};

} // namespace

TrayIcons::TrayIcons(QObject *parent)
    : QObject(parent)
{
}

TrayIcons::~TrayIcons()
{
    releaseIcons();
}

// The test override shared by trayAvailable and pretendTrayForTests; while it is empty, the
// desktop is asked.
static std::optional<bool> &pretendedTray()
{
    static std::optional<bool> pretended;
    return pretended;
}

TrayIcons &TrayIcons::global()
{
    // QPointer turns null if the application deletes its child, so a later call builds a fresh set
    // instead of returning a destroyed one.
    static QPointer<TrayIcons> one;
    if (!one) {
        one = new TrayIcons(QCoreApplication::instance());
        // The first answer is stored so that recheckTray emits only when the answer changes.
        one->m_trayAvailable = trayAvailable();
        if (QCoreApplication *app = QCoreApplication::instance())
            connect(app, &QCoreApplication::aboutToQuit, one, &TrayIcons::releaseIcons);
        // The X11 platform tells when a notification area comes or goes (its tray window
        // changed): a signal of the platform's native interface, which has no public header,
        // so it is found by its signature. QPlatformNativeInterface is a plain QObject.
        if (auto *native = reinterpret_cast<QObject *>(QGuiApplication::platformNativeInterface())) {
            const QMetaObject *meta = native->metaObject();
            const int changed = meta->indexOfSignal("systemTrayWindowChanged(QScreen*)");
            const int recheck = staticMetaObject.indexOfSlot("recheckTray()");
            // The slot is connected only when both the signal and the slot are found; otherwise
            // the stored answer changes only through pretendTrayForTests.
            if (changed >= 0 && recheck >= 0)
                connect(native, meta->method(changed), one, staticMetaObject.method(recheck));
        }
    }
    return *one;
}

bool TrayIcons::trayAvailable()
{
    if (pretendedTray())
        return *pretendedTray();
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcons::pretendTrayForTests(std::optional<bool> available)
{
    pretendedTray() = available;
    // Rechecking at once makes the global set emit trayAvailabilityChanged when the pretended
    // answer differs from the stored one.
    global().recheckTray();
}

void TrayIcons::recheckTray()
{
    const bool now = trayAvailable();
    if (now == m_trayAvailable)
        return;
    m_trayAvailable = now;
    emit trayAvailabilityChanged(now);
}

void HideToTray(QWidget *window)
{
    if (!window)
        return;
    // With a notification area, the window is hidden and also marked minimised; without one, it is
    // shown minimised on the task bar with its maximised state dropped.
    if (TrayIcons::trayAvailable()) {
        window->hide();
        window->setWindowState(window->windowState() | Qt::WindowMinimized);
    } else {
        window->setWindowState((window->windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized);
        window->show();
    }
}

void TrayIcons::releaseIcons()
{
    // Once this flag is set, add no longer shows anything, while the records keep being written; a
    // slot whose icon was never created deletes null, which does nothing.
    m_released = true;
    for (Slot &slot : m_slots) {
        slot.shown = false;
        delete slot.icon;
    }
}

void TrayIcons::setOwner(TrayInstance instance, TrayOwner owner)
{
    m_slots[index(instance)].owner = std::move(owner);
}

QIcon TrayIcons::builtInIcon(TrayInstance instance)
{
    QIcon icon;
    // E.g. Main tries icons/tray-main-16.png and icons/tray-main-32.png; only the files present as
    // resources are added, so the result can be a null icon.
    const QString base = QStringLiteral("icons/tray-%1-").arg(QLatin1String(kIconNames[index(instance)]));
    for (const char *size : {"16", "32"}) {
        const QString file = base + QLatin1String(size) + QStringLiteral(".png");
        if (AppPaths::hasResource(file))
            icon.addPixmap(ResourceImage::pixmap(file));
    }
    return icon;
}

QString TrayIcons::recordTip(const QString &tip)
{
    // E.g. a 100-character tip keeps its first 63 characters.
    return tip.left(TrayIconRecord::kTipChars);
}

void TrayIcons::write(TrayInstance instance, const QIcon &icon, const QString &tip)
{
    // Every field is rewritten on each call, so the record reflects only the last add or modify;
    // the owner callback is asked for its window now, and hasOwner records whether it returned
    // one.
    Slot &slot = m_slots[index(instance)];
    TrayIconRecord &r = slot.record;
    r.size = kRecordSize;
    r.owner = slot.owner.window ? slot.owner.window() : nullptr;
    r.hasOwner = !r.owner.isNull();
    r.id = kIconId;
    r.flags = kFlags;
    r.callbackMessage = TrayMessage::MouseMove;
    r.icon = icon.isNull() ? builtInIcon(instance) : icon;
    r.tip = recordTip(tip);
}

QSystemTrayIcon *TrayIcons::ensureIcon(TrayInstance instance)
{
    // Each platform icon is created once per slot, with this set as parent, and reused by later
    // adds; the lambda captures the instance, so each icon reports to its own slot.
    Slot &slot = m_slots[index(instance)];
    if (!slot.icon) {
        slot.icon = new QSystemTrayIcon(this);
        slot.icon->setObjectName(QStringLiteral("tray-") + QLatin1String(kIconNames[index(instance)]));
        connect(slot.icon, &QSystemTrayIcon::activated, this,
                [this, instance](QSystemTrayIcon::ActivationReason reason) {
                    deliver(instance, messageOf(reason));
                });
    }
    return slot.icon;
}

void TrayIcons::add(TrayInstance instance, const QIcon &icon, const QString &tip)
{
    // The record is rewritten even when the icon is already shown, e.g. a second add with a new
    // tip changes record().tip but not the shown tip.
    write(instance, icon, tip);
    Slot &slot = m_slots[index(instance)];
    if (slot.shown || m_released)
        return; // the shell refuses a second add of the same icon; the shown one stays
    QSystemTrayIcon *tray = ensureIcon(instance);
    tray->setIcon(slot.record.icon);
    tray->setToolTip(slot.record.tip);
    tray->show();
    slot.shown = true;
}

void TrayIcons::modify(TrayInstance instance, const QIcon &icon, const QString &tip)
{
    write(instance, icon, tip);
    Slot &slot = m_slots[index(instance)];
    if (!slot.shown)
        return;
    // slot.icon is set here, because add sets shown only after ensureIcon has created the icon.
    slot.icon->setIcon(slot.record.icon);
    slot.icon->setToolTip(slot.record.tip);
}

void TrayIcons::remove(TrayInstance instance)
{
    Slot &slot = m_slots[index(instance)];
    // Only the id is set, so a record left by add or modify keeps its owner, icon and tip, and a
    // record never written keeps size 0 and no owner.
    slot.record.id = kIconId;
    // A second remove, or a remove of an icon never shown, ends here.
    if (!slot.shown)
        return;
    slot.shown = false;
    if (slot.icon)
        slot.icon->hide();
}

const TrayIconRecord &TrayIcons::record(TrayInstance instance) const
{
    return m_slots[index(instance)].record;
}

bool TrayIcons::isShown(TrayInstance instance) const
{
    return m_slots[index(instance)].shown;
}

QString TrayIcons::shownTip(TrayInstance instance) const
{
    const Slot &slot = m_slots[index(instance)];
    // Reads the tip back from the platform icon, so the result is what is actually set, not the
    // record's text.
    return slot.shown && slot.icon ? slot.icon->toolTip() : QString();
}

QSystemTrayIcon *TrayIcons::systemTrayIcon(TrayInstance instance) const
{
    return m_slots[index(instance)].icon;
}

void TrayIcons::deliver(TrayInstance instance, int message)
{
    Slot &slot = m_slots[index(instance)];
    // Messages of a hidden icon are dropped, both for the owner and for the signal.
    if (!slot.shown)
        return;
    // The message goes to the window the icon was added with, while it lives.
    if (slot.record.owner && slot.owner.mouse)
        slot.owner.mouse(message);
    emit mouseMessage(instance, message);
}

// --- the design's procedures ---

namespace {

const QString kModule = QStringLiteral("Module 1");

// Each wrapper passes the procedure's name, so an error report names the procedure the design
// called.
void addIcon(const char *name, TrayInstance instance, const QIcon &icon, const QString &tip)
{
    Guarded(kModule, QLatin1String(name), [&] { TrayIcons::global().add(instance, icon, tip); });
}

void modifyIcon(const char *name, TrayInstance instance, const QIcon &icon, const QString &tip)
{
    Guarded(kModule, QLatin1String(name), [&] { TrayIcons::global().modify(instance, icon, tip); });
}

void removeIcon(const char *name, TrayInstance instance)
{
    Guarded(kModule, QLatin1String(name), [&] { TrayIcons::global().remove(instance); });
}

} // namespace

// Main, UsbHost and NetHost have add, modify and remove; Ciso and CisoPlus have only add and
// remove.
void AddTrayIcon(const QIcon &icon, const QString &tip) { addIcon("AddTrayIcon", TrayInstance::Main, icon, tip); }
void IconTip(const QIcon &icon, const QString &tip) { modifyIcon("IconTip", TrayInstance::Main, icon, tip); }
void DelTrayIcon() { removeIcon("DelTrayIcon", TrayInstance::Main); }
void USBHostfs_Icon(const QIcon &icon, const QString &tip) { addIcon("USBHostfs_Icon", TrayInstance::UsbHost, icon, tip); }
void IconUSBTip(const QIcon &icon, const QString &tip) { modifyIcon("IconUSBTip", TrayInstance::UsbHost, icon, tip); }
void DelTray1() { removeIcon("DelTray1", TrayInstance::UsbHost); }
void NETHostfs_Icon(const QIcon &icon, const QString &tip) { addIcon("NETHostfs_Icon", TrayInstance::NetHost, icon, tip); }
void IconNETTip(const QIcon &icon, const QString &tip) { modifyIcon("IconNETTip", TrayInstance::NetHost, icon, tip); }
void DelTray2() { removeIcon("DelTray2", TrayInstance::NetHost); }
void CISO_Icon(const QIcon &icon, const QString &tip) { addIcon("CISO_Icon", TrayInstance::Ciso, icon, tip); }
void DelTray3() { removeIcon("DelTray3", TrayInstance::Ciso); }
void CISOPlus_Icon(const QIcon &icon, const QString &tip) { addIcon("CISOPlus_Icon", TrayInstance::CisoPlus, icon, tip); }
void DelTray4() { removeIcon("DelTray4", TrayInstance::CisoPlus); }
