/*
 * Tests ejecting the device behind a PSP folder, using a fake mount table and /sys tree in a
 * temporary home. The fixture points DevEject at both, puts a recording udisksctl first on PATH
 * and names its log, so each run's arguments can be read back by calls(). Mounts on the USB disk
 * and on the card reader are unmounted and then powered off by their partition device; the fixed
 * disk, tmpfs and unknown or relative paths are refused with a reason. A failing tool stops the
 * eject after the unmount, EjectAndTell reports each outcome in a box, and the destructor restores
 * PATH and resets DevEject.
 */
#include "DevEject.h"
#include "Prompts.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

namespace {

// A mount table, a /sys tree with one USB disk (sdx), one fixed disk (sda) and one removable
// card (mmcblk0) whose partition is not itself marked, and a recording udisksctl first on PATH.
class EjectTest : public HomeTest
{
protected:
    // PATH is saved before it is changed, so the destructor can restore it.
    EjectTest()
        : m_oldPath(qgetenv("PATH"))
    {
        Prompts::reset();
        // The space in the mount point is written as \040, the way mount tables escape it, so the
        // tests' "PSP Drive" only matches if the entry is unescaped.
        home.write(QStringLiteral("mounts"),
                   "/dev/sda2 / ext4 rw 0 0\n"
                   "tmpfs /run tmpfs rw 0 0\n"
                   "/dev/sdx1 /media/me/PSP\\040Drive vfat rw 0 0\n"
                   "/dev/mmcblk0p1 /media/me/card vfat rw 0 0\n");
        // The USB disk's own flag says 0, and the card's partition carries no flag while its disk
        // says 1.
        sysDisk(QStringLiteral("devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/host6/target6:0:0/6:0:0:0/block/sdx"),
                QStringLiteral("sdx1"), "0");
        sysDisk(QStringLiteral("devices/pci0000:00/ata1/host0/target0:0:0/0:0:0:0/block/sda"), QStringLiteral("sda2"), "0");
        sysDisk(QStringLiteral("devices/platform/mmc_host/mmc0/mmc0:0001/block/mmcblk0"), QStringLiteral("mmcblk0p1"), "1");
        DevEject::setMountTable(home.file(QStringLiteral("mounts")));
        DevEject::setSysRoot(home.file(QStringLiteral("sys")));
        TestTool::install(home.file(QStringLiteral("bin")), QStringLiteral("udisksctl"));
        // Prepended, so the recording udisksctl is found before any real one.
        qputenv("PATH", home.file(QStringLiteral("bin")).toLocal8Bit() + ':' + m_oldPath);
        qputenv("QUORVANE_TOOL_LOG", log().toLocal8Bit());
    }
    ~EjectTest() override
    {
        qputenv("PATH", m_oldPath);
        qunsetenv("QUORVANE_TOOL_LOG");
        // Cleared even when a test set it, so a failing tool cannot leak into the next test.
        qunsetenv("QUORVANE_TOOL_EXIT");
        DevEject::resetForTests();
    }
    QString log() const { return home.file(QStringLiteral("udisksctl.log")); }
    QList<QStringList> calls() const
    {
        QList<QStringList> out;
        for (const TestTool::Run &r : TestTool::readLog(log()))
            out.append(r.args);
        return out;
    }
    // A disk folder with its `removable` flag, a partition below it and its class/block link.
    void sysDisk(const QString &diskPath, const QString &partition, const QByteArray &removable)
    {
        const QString disk = home.file(QStringLiteral("sys/") + diskPath);
        QDir().mkpath(disk + QLatin1Char('/') + partition);
        home.write(QStringLiteral("sys/") + diskPath + QStringLiteral("/removable"), removable);
        QDir().mkpath(home.file(QStringLiteral("sys/class/block")));
        // The class/block entry is a link into the device tree, as in sysfs, so the partition's
        // name leads to its disk folder.
        QFile::link(disk + QLatin1Char('/') + partition, home.file(QStringLiteral("sys/class/block/") + partition));
    }

private:
    QByteArray m_oldPath;
};

} // namespace

TEST_F(EjectTest, UnmountsAndPowersOffTheDeviceBehindThePspRoot)
{
    // The mount point, the same with a trailing slash and a folder below it all resolve to
    // /dev/sdx1.
    for (const char *root : {"/media/me/PSP Drive", "/media/me/PSP Drive/", "/media/me/PSP Drive/PSP/GAME"}) {
        SCOPED_TRACE(root);
        // The log is removed so each pass compares only its own calls.
        QFile::remove(log());
        QString detail;
        EXPECT_TRUE(EjectDevice(QLatin1String(root), &detail)) << qPrintable(detail);
        const QList<QStringList> expected{
            {QStringLiteral("unmount"), QStringLiteral("-b"), QStringLiteral("/dev/sdx1")},
            {QStringLiteral("power-off"), QStringLiteral("-b"), QStringLiteral("/dev/sdx1")}};
        EXPECT_EQ(calls(), expected);
    }
    // A card reader whose disk says it is removable.
    EXPECT_TRUE(EjectDevice(QStringLiteral("/media/me/card")));
}

TEST_F(EjectTest, NothingHappensForFixedDisksOrOtherMounts)
{
    // The system root, a path on no listed mount, a tmpfs folder, an empty path and a relative one
    // are each refused with a reason.
    for (const char *root : {"/", "/home/me/PSP", "/run/media", "", "relative/PSP"}) {
        SCOPED_TRACE(root);
        QString detail;
        EXPECT_FALSE(EjectDevice(QLatin1String(root), &detail));
        EXPECT_FALSE(detail.isEmpty());
    }
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

TEST_F(EjectTest, AFailedUnmountStopsThereAndTheMenuSaysSo)
{
    // An exit code of 1 makes the fake tool fail, and exactly one logged call shows the power-off
    // was never tried.
    qputenv("QUORVANE_TOOL_EXIT", "1");
    EXPECT_FALSE(EjectAndTell(QStringLiteral("/media/me/PSP Drive")));
    EXPECT_EQ(calls().size(), 1);
    qunsetenv("QUORVANE_TOOL_EXIT");
    EXPECT_TRUE(EjectAndTell(QStringLiteral("/media/me/PSP Drive")));

    ASSERT_EQ(Prompts::shown().size(), 2);
    EXPECT_EQ(Prompts::shown().at(0).prompt, QStringLiteral("Could not eject /media/me/PSP Drive!"));
    EXPECT_EQ(Prompts::shown().at(0).style, int(Prompts::Exclamation));
    EXPECT_EQ(Prompts::shown().at(1).prompt, QStringLiteral("Successfully ejected the device from the system!"));
    EXPECT_EQ(Prompts::shown().at(1).style, int(Prompts::Information));

    // Without udisksctl on the machine the answer is False, not an error.
    qputenv("PATH", home.file(QStringLiteral("empty")).toLocal8Bit());
    QString detail;
    EXPECT_FALSE(EjectDevice(QStringLiteral("/media/me/PSP Drive"), &detail));
    EXPECT_EQ(detail, QStringLiteral("udisksctl is not installed."));
}
