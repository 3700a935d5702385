/*
 * Fills a combo box with mounted volumes, and each entry's data holds its normalized root.
 * volumes() takes them from the test source when one is set; otherwise it reads QStorageInfo and
 * filters with isUserVolume. It then drops duplicate roots and sorts case-insensitively. fill
 * repopulates the box with m_filling set, so the combo's own index signals are ignored. m_current
 * holds the drive last reported, and Change is emitted only when drive() moves away from it.
 */
#include "DriveListBox.h"

#include "AppError.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace {

// This function-local static is the one source shared by every DriveListBox, and it stays empty
// until setVolumeSource sets it.
std::function<QList<DriveListBox::Volume>()> &volumeSource()
{
    static std::function<QList<DriveListBox::Volume>()> source;
    return source;
}

QString normalRoot(const QString &root)
{
    if (root.isEmpty())
        return root;
    QString r = QDir::cleanPath(root);
    // Trailing slashes go, but a lone "/" stays: "/media/x/" becomes "/media/x".
    while (r.size() > 1 && r.endsWith(QLatin1Char('/')))
        r.chop(1);
    return r;
}

bool under(const QString &path, const QString &prefix)
{
    // Matches whole path components: "/run" covers "/run/media" but not "/runner".
    return path == prefix || path.startsWith(prefix + QLatin1Char('/'));
}

} // namespace

DriveListBox::DriveListBox(QWidget *parent)
    : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, [this](int) {
        // Index changes made by fill are not picks; refresh decides afterwards whether to report
        // them.
        if (m_filling)
            return;
        const QString now = drive();
        if (now == m_current)
            return;
        m_current = now;
        emit Change();
    });
    fill(volumes());
    // Set after fill, so the first selection is never reported as a change.
    m_current = drive();
}

QString DriveListBox::drive() const
{
    return currentIndex() < 0 ? QString() : itemData(currentIndex()).toString();
}

void DriveListBox::setDrive(const QString &root)
{
    const QString wanted = normalRoot(root);
    // An empty root never matches, even if some entry held empty data.
    const int at = wanted.isEmpty() ? -1 : findData(wanted);
    if (at < 0)
        throw AppException(AppError::fromNumber(68, QStringLiteral("Drive1")));
    setCurrentIndex(at);
}

QString DriveListBox::driveText(const Volume &volume)
{
    if (volume.label.isEmpty() || volume.label == volume.root)
        return volume.root;
    return QStringLiteral("%1 [%2]").arg(volume.root, volume.label);
}

void DriveListBox::refresh()
{
    fill(volumes());
    if (drive() != m_current) {
        m_current = drive();
        emit Change();
    }
}

void DriveListBox::fill(const QList<Volume> &list)
{
    // Prefers the last reported drive and falls back to the current entry when m_current is empty,
    // for example before the constructor has set it.
    const QString keep = m_current.isEmpty() ? drive() : m_current;
    m_filling = true;
    clear();
    for (const Volume &v : list)
        addItem(driveText(v), v.root);
    int at = findData(keep);
    // A lost drive falls to the first entry, which after sorting is "/" whenever "/" is listed,
    // because a prefix sorts first. An empty list selects nothing (-1).
    if (at < 0)
        at = count() > 0 ? 0 : -1;
    setCurrentIndex(at);
    m_filling = false;
}

bool DriveListBox::isUserVolume(const Volume &volume)
{
    const QString &root = volume.root;
    if (root.isEmpty() || !root.startsWith(QLatin1Char('/')))
        return false;
    if (root == QLatin1String("/"))
        return true;
    for (const char *system : {"/proc", "/sys", "/dev", "/snap", "/boot/efi"})
        if (under(root, QLatin1String(system)))
            return false;
    if (under(root, QStringLiteral("/run")) && !under(root, QStringLiteral("/run/media")))
        return false;
    static const QStringList memoryTypes = {QStringLiteral("tmpfs"), QStringLiteral("ramfs"),
                                            QStringLiteral("squashfs"), QStringLiteral("devtmpfs")};
    // Memory file systems are dropped, except at "/tmp". A tmpfs at /dev/shm was already dropped
    // under /dev, while a tmpfs at /tmp stays.
    return !memoryTypes.contains(volume.type) || root == QLatin1String("/tmp");
}

QList<DriveListBox::Volume> DriveListBox::volumes()
{
    QList<Volume> raw;
    if (volumeSource()) {
        raw = volumeSource()();
    } else {
        const QList<QStorageInfo> mounted = QStorageInfo::mountedVolumes();
        for (const QStorageInfo &s : mounted) {
            if (!s.isValid())
                continue;
            raw.append({normalRoot(s.rootPath()), s.name(), QString::fromLatin1(s.fileSystemType())});
        }
    }
    QList<Volume> out;
    for (Volume v : raw) {
        v.root = normalRoot(v.root);
        // A file mounted over another (a container's /etc/hosts) is no drive either.
        if (!volumeSource() && (!isUserVolume(v) || !QFileInfo(v.root).isDir()))
            continue;
        bool seen = false;
        // Of duplicate roots, the first one seen is kept, together with its label and type.
        for (const Volume &o : out)
            seen = seen || o.root == v.root;
        if (!seen)
            out.append(v);
    }
    std::sort(out.begin(), out.end(), [](const Volume &a, const Volume &b) {
        return a.root.compare(b.root, Qt::CaseInsensitive) < 0;
    });
    return out;
}

QString DriveListBox::driveFor(const QString &path) const
{
    const QString clean = normalRoot(path);
    QString best;
    for (int i = 0; i < count(); ++i) {
        const QString r = itemData(i).toString();
        // "/" needs its own test because under would look for "//". The longest matching root
        // wins, so for "/media/u/PSP/GAME", with "/" and "/media/u/PSP" listed, the result is
        // "/media/u/PSP".
        if ((r == QLatin1String("/") || under(clean, r)) && r.size() > best.size())
            best = r;
    }
    return best;
}

void DriveListBox::setVolumeSource(std::function<QList<Volume>()> source)
{
    volumeSource() = std::move(source);
}
