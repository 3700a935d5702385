/*
 * Finds the block device behind a path by scanning the mount table, checks under /sys that its
 * disk is removable or sits below a usb node, then unmounts and powers it off through udisksctl.
 * mountOf feeds deviceOfPath and removableRootOf; EjectDevice chains deviceOfPath, isRemovable and
 * two runUdisks calls, stops at the first failure and leaves that failure's reason in detail. The
 * mount table path, the /sys root and the per-call timeout are file-level globals that the setters
 * replace and resetForTests restores. EjectAndTell wraps EjectDevice with a message box.
 */
#include "DevEject.h"

#include "Prompts.h"
#include "ReportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// These defaults must match resetForTests, which writes the same three values back.
QString g_mountTable = QStringLiteral("/proc/self/mounts");
QString g_sysRoot = QStringLiteral("/sys");
int g_timeoutMs = 60000;

// Mount table fields escape blanks, tabs, line ends and backslashes as \ooo.
QString unescapeMountField(const QByteArray &field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // The test needs three characters after the backslash, e.g. "My\040Disk" (backslash at 2,
        // 2+3=5<10) decodes 040 octal, 32, to a blank and gives "My Disk".
        if (field.at(i) == '\\' && i + 3 < field.size()) {
            const QByteArray oct = field.mid(i + 1, 3);
            bool ok = false;
            const int c = oct.toInt(&ok, 8);
            // Anything that is not valid octal, such as \abc, falls through and the backslash is
            // copied literally.
            if (ok && oct.size() == 3) {
                out.append(char(c));
                i += 3;
                continue;
            }
        }
        out.append(field.at(i));
    }
    // The decoded bytes go through the local 8-bit codec, so non-ASCII names depend on the locale.
    return QString::fromLocal8Bit(out);
}

QString cleanPath(const QString &path)
{
    const QFileInfo fi(path);
    const QString canonical = fi.canonicalFilePath();
    // A path that does not exist has no canonical form; the cleaned absolute path is used instead
    // so mountOf can still match it by prefix.
    return canonical.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : canonical;
}

bool underMount(const QString &path, const QString &mountPoint)
{
    // The root mount holds every absolute path; without this case "/" plus "/" would give "//" and
    // match nothing.
    if (mountPoint == QLatin1String("/"))
        return true;
    // Appending '/' keeps the mount point /media/disk from matching /media/disk2.
    return path == mountPoint || path.startsWith(mountPoint + QLatin1Char('/'));
}

bool runUdisks(const QStringList &args, QString *detail)
{
    // Searched on PATH; an empty result means the tool is missing and no process is started.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("udisksctl"));
    if (program.isEmpty()) {
        if (detail)
            *detail = QStringLiteral("udisksctl is not installed.");
        return false;
    }
    QProcess p;
    p.setProgram(program);
    p.setArguments(args);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start();
    // There are two limits: 5 seconds to start, then g_timeoutMs for the command to finish.
    if (!p.waitForStarted(5000)) {
        if (detail)
            *detail = p.errorString();
        return false;
    }
    if (!p.waitForFinished(g_timeoutMs)) {
        // A command that overran is killed and given 2 seconds to end before the call fails.
        p.kill();
        p.waitForFinished(2000);
        if (detail)
            *detail = QStringLiteral("udisksctl did not answer in time.");
        return false;
    }
    // A crash or a nonzero exit counts as failure; detail gets the trimmed standard error, which
    // may be empty.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (detail)
            *detail = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        return false;
    }
    return true;
}

} // namespace

namespace DevEject {

namespace {

// An empty device and point mean that no mount was found.
struct Mount
{
    QString device;
    QString point;
};

// The mount that holds `path`: the longest matching mount point of the table.
Mount mountOf(const QString &path)
{
    if (path.trimmed().isEmpty())
        return {};
    QFile f(g_mountTable);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString wanted = cleanPath(path.trimmed());
    Mount found;
    // Starting at -1 lets the first match win; for /media/x/GAME, "/" (size 1) then loses to
    // "/media/x" (size 8).
    qsizetype best = -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        // simplified collapses runs of whitespace so split(' ') yields device and mount point
        // first; blanks inside names stay escaped as \040 and do not split.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2)
            continue;
        const QString dev = unescapeMountField(fields.at(0));
        const QString mountPoint = unescapeMountField(fields.at(1));
        // ">=": of stacked mounts on one point, the last one is what the path shows.
        if (underMount(wanted, mountPoint) && mountPoint.size() >= best) {
            best = mountPoint.size();
            found = {dev, mountPoint};
        }
    }
    return found;
}

} // namespace

QString deviceOfPath(const QString &path)
{
    const QString device = mountOf(path).device;
    // Mounts such as proc or tmpfs name no /dev node and yield an empty string.
    return device.startsWith(QLatin1String("/dev/")) ? device : QString();
}

QString removableRootOf(const QString &path)
{
    const Mount m = mountOf(path);
    // Both the /dev test and isRemovable must pass; the mount point, not the device, is returned.
    return m.device.startsWith(QLatin1String("/dev/")) && isRemovable(m.device) ? m.point : QString();
}

bool isRemovable(const QString &device)
{
    // Only the last component is used, e.g. /dev/sdb1 gives sdb1, looked up as class/block/sdb1
    // under the /sys root.
    const QString name = QFileInfo(cleanPath(device)).fileName();
    if (name.isEmpty())
        return false;
    const QString root = QFileInfo(g_sysRoot).canonicalFilePath();
    const QString node = QFileInfo(QDir(g_sysRoot).filePath(QStringLiteral("class/block/") + name)).canonicalFilePath();
    // The canonical node must lie inside the /sys root, so a link leading elsewhere is refused.
    if (root.isEmpty() || node.isEmpty() || !node.startsWith(root + QLatin1Char('/')))
        return false;
    // Climb from the partition to the root of the device tree: a disk that says it is removable,
    // or a USB bus on the way, makes it ejectable.
    QDir dir(node);
    // Each level is checked before climbing; the loop ends once cdUp reaches the /sys root, so the
    // root's own files are never read.
    do {
        QFile removable(dir.filePath(QStringLiteral("removable")));
        if (removable.open(QIODevice::ReadOnly) && removable.readAll().trimmed() == "1")
            return true;
        if (dir.dirName().startsWith(QLatin1String("usb")))
            return true;
    } while (dir.cdUp() && dir.absolutePath().size() > root.size());
    return false;
}

void setMountTable(const QString &path) { g_mountTable = path; }
void setSysRoot(const QString &path) { g_sysRoot = path; }
void setTimeoutMs(int ms) { g_timeoutMs = ms; }

// Restores the defaults so one test's seams do not carry into the next.
void resetForTests()
{
    g_mountTable = QStringLiteral("/proc/self/mounts");
    g_sysRoot = QStringLiteral("/sys");
    g_timeoutMs = 60000;
}

} // namespace DevEject

bool EjectDevice(const QString &drive, QString *detail)
{
    // Stays false on each early return and unless both udisksctl steps succeed.
    bool ejected = false;
    Guarded(QStringLiteral("DevEject"), QStringLiteral("EjectDevice"), [&] {
        const QString device = DevEject::deviceOfPath(drive);
        if (device.isEmpty()) {
            if (detail)
                *detail = QStringLiteral("%1 is not a mounted drive.").arg(drive);
            return;
        }
        if (!DevEject::isRemovable(device)) {
            if (detail)
                *detail = QStringLiteral("%1 is not a removable drive.").arg(device);
            return;
        }
        // The && runs power-off only after a successful unmount; a failed unmount keeps its own
        // detail.
        ejected = runUdisks({QStringLiteral("unmount"), QStringLiteral("-b"), device}, detail)
            && runUdisks({QStringLiteral("power-off"), QStringLiteral("-b"), device}, detail);
    });
    return ejected;
}

bool EjectAndTell(const QString &drive)
{
    // No detail is asked for, so the failure message names the drive but not the reason.
    const bool ok = EjectDevice(drive);
    if (ok)
        Prompts::MsgBox(QStringLiteral("Successfully ejected the device from the system!"), Prompts::Information);
    else
        Prompts::MsgBox(QStringLiteral("Could not eject ") + drive + QStringLiteral("!"), Prompts::Exclamation);
    return ok;
}
