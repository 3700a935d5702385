/*
 * Holds six icon pictures in one never-destroyed object. For each index, picture() reads the
 * program's own resource picture lazily, once. setPicture() replaces the picture, cancels that
 * pending read and emits pictureChanged. icon() caches a QIcon keyed on the pixmap's cacheKey. A
 * form reset clears every entry, so the own pictures are read again on the next request.
 */
#include "ProgramIcons.h"

#include "AppSettings.h"
#include "Forms.h"
#include "ResourceImage.h"

#include <QStringList>

namespace {

// The program's own pictures of each icon, the first that can be read.
QStringList ownPictures(int index)
{
    static const char *tray[] = {"icons/tray-usbhost-32.png", "icons/tray-nethost-32.png", "icons/tray-ciso-32.png",
                                 "icons/tray-cisoplus-32.png"};
    QStringList pictures;
    // Indices 0 and 1 try only the generic program pictures; 2..5 try their tray picture first,
    // e.g. index 3 tries tray-nethost-32.png, then the two generic ones.
    if (index >= 2 && index < ProgramIcons::kCount)
        pictures << QLatin1String(tray[index - 2]);
    pictures << QStringLiteral("icons/quorvane-32.png") << QStringLiteral("icons/quorvane.png");
    return pictures;
}

} // namespace

ProgramIcons &ProgramIcons::instance()
{
    // Never destroyed, as the settings record it belongs with.
    static ProgramIcons *one = [] {
        auto *icons = new ProgramIcons;
        icons->setObjectName(QStringLiteral("ProgramIcons"));
        // Resetting restores default entries, which sets ownPending again and clears every
        // picture.
        Forms::onReset([icons] { icons->m_entries = {}; });
        return icons;
    }();
    return *one;
}

void ProgramIcons::readOwn(int index)
{
    Entry &e = m_entries[std::size_t(index)];
    if (!e.ownPending)
        return;
    // The flag is cleared before trying, so a failed read is not retried until the next reset and
    // the picture stays null.
    e.ownPending = false;
    for (const QString &resource : ownPictures(index)) {
        const QPixmap p = ResourceImage::pixmap(resource);
        if (!p.isNull()) {
            e.picture = p;
            emit pictureChanged(index);
            return;
        }
    }
}

QPixmap ProgramIcons::picture(int index)
{
    if (index < 0 || index >= kCount)
        return QPixmap();
    ProgramIcons &icons = instance();
    icons.readOwn(index);
    return icons.m_entries[std::size_t(index)].picture;
}

QIcon ProgramIcons::icon(int index)
{
    if (index < 0 || index >= kCount)
        return QIcon();
    const QPixmap p = picture(index);
    Entry &e = instance().m_entries[std::size_t(index)];
    // A null picture has cache key 0, matching the initial iconKey, so the icon stays null; any
    // new pixmap changes the key and rebuilds the icon.
    if (e.iconKey != p.cacheKey() || e.icon.isNull() != p.isNull()) {
        e.iconKey = p.cacheKey();
        e.icon = QIcon(p);
    }
    return e.icon;
}

void ProgramIcons::setPicture(int index, const QPixmap &picture)
{
    if (index < 0 || index >= kCount)
        return;
    ProgramIcons &icons = instance();
    Entry &e = icons.m_entries[std::size_t(index)];
    // Cancelling the pending read keeps a later picture() from overwriting the user's choice with
    // the program's own picture.
    e.ownPending = false;
    e.picture = picture;
    emit icons.pictureChanged(index);
}

void ProgramIcons::loadFromSettings()
{
    const AppSettings &s = AppSettings::get();
    if (s.lblIconPath.isEmpty()) {
        // An empty path sets index 1 to a null picture and cancels its own-picture read, so
        // picture(1) then returns null.
        setPicture(1, QPixmap());
    } else if (const QPixmap p(s.lblIconPath); !p.isNull()) {
        setPicture(1, p);
    }
    const QString paths[] = {s.lblUSBIconPath, s.lblNETIconPath, s.lblCisoIconPath, s.lblCisoPlusIconPath};
    for (int i = 0; i < 4; ++i) {
        // An empty tray path is skipped, leaving that icon's own picture to be read when first
        // asked for.
        if (paths[i].isEmpty())
            continue;
        if (const QPixmap p(paths[i]); !p.isNull())
            setPicture(i + 2, p);
    }
}
