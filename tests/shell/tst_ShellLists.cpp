/*
 * Tests the shell's three list widgets against folders made under a temporary home. FileListBox
 * takes a ';'-separated pattern and a folder; it lists the matching normal files sorted without
 * regard to case, and it keeps its earlier listing and path when a folder is missing. DirListBox
 * shows the chain of ancestors from "/" followed by the sub-folders, and emits Change only when
 * the folder really changes. DriveListBox reads volumes through a static source that these tests
 * replace and must reset afterwards; isUserVolume decides which mounts count as drives.
 */
#include "AppError.h"
#include "DirListBox.h"
#include "DriveListBox.h"
#include "FileListBox.h"
#include "TestSupport.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

namespace {

class ShellLists : public HomeTest
{
protected:
    // Makes the folder and any missing parents under the temporary home, then returns its full
    // path; an existing folder is left as it is, so the call also serves as a plain lookup.
    QString dir(const QString &relative)
    {
        QDir().mkpath(home.file(relative));
        return home.file(relative);
    }
};

} // namespace

TEST_F(ShellLists, FileListShowsMatchingNormalFilesSortedWithoutCase)
{
    // Only the first three names can be listed: notes.txt fits neither pattern, .hidden.iso is
    // hidden and game.iso.part ends in ".part". That "c.Cso" fits "*.cso" shows matching ignores
    // case, and so does the expected order A, b, c.
    for (const char *name : {"b.iso", "A.ISO", "c.Cso", "notes.txt", ".hidden.iso", "game.iso.part"})
        home.write(QStringLiteral("g/") + QLatin1String(name), "x");
    // The folder's name fits "*.iso", yet the list must not show it because it lists files only.
    dir(QStringLiteral("g/sub.iso"));
    FileListBox list;
    list.setPattern(QStringLiteral("*.iso;*.cso"));
    list.setPath(home.file(QStringLiteral("g")));
    QStringList shown;
    for (int i = 0; i < list.listCount(); ++i)
        shown << list.list(i);
    EXPECT_EQ(shown, (QStringList{"A.ISO", "b.iso", "c.Cso"}));

    // A folder that is not there: error 76, the list stays.
    EXPECT_EQ(errorNumberOf([&] { list.setPath(home.file(QStringLiteral("none"))); }), AppError::PathNotFound);
    // A missing folder leaves both the three names and the earlier path in place.
    EXPECT_EQ(list.listCount(), 3);
    EXPECT_EQ(list.path(), home.file(QStringLiteral("g")));

    // An empty folder lists nothing.
    list.setPath(dir(QStringLiteral("empty")));
    EXPECT_EQ(list.listCount(), 0);
}

// Lists of "*.ext" patterns are matched by the list itself; every pattern must list what QDir's
// name filters list.
TEST_F(ShellLists, FileListMatchesAsQDirNameFiltersDo)
{
    // The names cover mixed case, a non-ASCII ß, a space, a name that is only an extension, a
    // hidden ".iso", no extension, two dots and a double extension.
    for (const char *name : {"b.iso", "A.ISO", "c.Cso", "game.iso.part", "x.PBP", "noext", "two.dots.mp4",
                             "iso", ".iso", "ma\u00dfe.ISO", "Game 1.iso", "g1.iso"})
        home.write(QStringLiteral("g/") + QString::fromUtf8(name), "x");
    dir(QStringLiteral("g/sub.iso"));
    const QString folder = home.file(QStringLiteral("g"));
    for (const char *pattern : {"*.iso;*.cso", "*.ISO", "*", "*.*", "", " *.pbp ; *.mp4 ", "*iso",
                                "g?.iso", "*.iso;[ab]*", "*.i*o"}) {
        SCOPED_TRACE(pattern);
        FileListBox list;
        list.setPattern(QLatin1String(pattern));
        list.setPath(folder);
        QStringList shown;
        for (int i = 0; i < list.listCount(); ++i)
            shown << list.list(i);
        QStringList filters;
        for (const QString &p : QString::fromLatin1(pattern).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            filters << (p.trimmed() == QLatin1String("*.*") ? QStringLiteral("*") : p.trimmed());
        EXPECT_EQ(shown, QDir(folder).entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase));
        // Each pattern fits at least one file, so the test cannot pass just because both sides
        // came out empty.
        EXPECT_FALSE(shown.isEmpty());
    }
}

TEST_F(ShellLists, FolderListShowsAncestorsAndSubfoldersAndReportsChanges)
{
    const QString base = dir(QStringLiteral("Games"));
    dir(QStringLiteral("Games/ISO"));
    dir(QStringLiteral("Games/apps"));
    dir(QStringLiteral("Games/.cache"));
    DirListBox list;
    QSignalSpy changes(&list, &DirListBox::Change);
    list.setPath(base);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(list.path(), base);
    // The hidden ".cache" is left out, and "apps" comes before "ISO" because case is ignored.
    EXPECT_EQ(list.listCount(), 2);
    EXPECT_EQ(list.list(0), base + QStringLiteral("/apps"));
    EXPECT_EQ(list.list(1), base + QStringLiteral("/ISO"));
    // The chain from "/" down to the folder, then the two sub-folders.
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("/"));
    // For example, a base of "/tmp/x/Games" has three slashes, which gives four chain rows ("/"
    // down to Games), plus the two sub-folders.
    EXPECT_EQ(list.count(), base.count(QLatin1Char('/')) + 1 + 2);
    EXPECT_EQ(list.currentItem(), list.itemOf(base));

    // The same folder again: no change. A relative path goes down from the current folder.
    list.setPath(base + QStringLiteral("/"));
    EXPECT_EQ(changes.count(), 1);
    list.setPath(QStringLiteral("ISO"));
    EXPECT_EQ(list.path(), base + QStringLiteral("/ISO"));
    EXPECT_EQ(changes.count(), 2);

    // A double click on an ancestor goes up.
    QListWidgetItem *up = list.itemOf(base);
    ASSERT_NE(up, nullptr);
    // Emitting the signal directly stands in for a user's double click.
    emit list.itemDoubleClicked(up);
    EXPECT_EQ(list.path(), base);
    EXPECT_EQ(changes.count(), 3);

    // A folder that is not there: error 76, nothing changes.
    EXPECT_EQ(errorNumberOf([&] { list.setPath(home.file(QStringLiteral("none"))); }), AppError::PathNotFound);
    // An empty path is refused in the same way as a missing folder.
    EXPECT_EQ(errorNumberOf([&] { list.setPath(QString()); }), AppError::PathNotFound);
    EXPECT_EQ(list.path(), base);
    EXPECT_EQ(changes.count(), 3);
}

// A folder set while the list is hidden is in view once the list shows; so is one set while it
// shows.
TEST_F(ShellLists, FolderListShowsTheCurrentFolderInView)
{
    // The folder is 25 levels deep and has 25 sub-folders, inside a 200 × 90 list, so there are
    // far more rows than fit. The current row can only be in view if the list scrolls to it, both
    // before the first show and while shown.
    QString deep = QStringLiteral("top");
    for (int i = 0; i < 25; ++i)
        deep += QStringLiteral("/level%1").arg(i);
    const QString folder = dir(deep);
    for (int i = 0; i < 25; ++i)
        dir(deep + QStringLiteral("/sub%1").arg(i, 2, 10, QLatin1Char('0')));
    DirListBox list;
    list.resize(200, 90);
    list.setPath(folder);
    auto inView = [&](const QString &path) {
        QListWidgetItem *item = list.itemOf(path);
        // The whole row must lie inside the viewport; a row that is only partly visible fails.
        return item && list.viewport()->rect().contains(list.visualItemRect(item));
    };
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    EXPECT_EQ(list.currentItem(), list.itemOf(folder));
    EXPECT_TRUE(inView(folder));

    // Up to the top folder while shown, then down again to the deepest.
    list.setPath(home.file(QStringLiteral("top")));
    EXPECT_TRUE(inView(home.file(QStringLiteral("top"))));
    list.setPath(folder);
    EXPECT_TRUE(inView(folder));
}

TEST_F(ShellLists, DriveListSelectsMountedDrivesOnly)
{
    QList<DriveListBox::Volume> mounted = {{QStringLiteral("/"), QString(), QStringLiteral("ext4")},
                                           {QStringLiteral("/media/me/PSP"), QStringLiteral("PSP"), QStringLiteral("vfat")}};
    // The source captures `mounted` by reference, so appending or removing entries takes effect at
    // the next refresh. The source is static, which is why the test resets it to nullptr at its
    // end.
    DriveListBox::setVolumeSource([&] { return mounted; });
    DriveListBox drives;
    QSignalSpy changes(&drives, &DriveListBox::Change);
    EXPECT_EQ(drives.count(), 2);
    EXPECT_EQ(drives.drive(), QStringLiteral("/"));
    EXPECT_EQ(drives.itemText(1), QStringLiteral("/media/me/PSP [PSP]"));
    // The root must match whole path parts: "/media/me/PSPX" is not under "/media/me/PSP", so it
    // falls back to "/".
    EXPECT_EQ(drives.driveFor(QStringLiteral("/media/me/PSP/ISO")), QStringLiteral("/media/me/PSP"));
    EXPECT_EQ(drives.driveFor(QStringLiteral("/media/me/PSPX")), QStringLiteral("/"));

    drives.setDrive(QStringLiteral("/media/me/PSP/"));
    EXPECT_EQ(drives.drive(), QStringLiteral("/media/me/PSP"));
    EXPECT_EQ(changes.count(), 1);
    drives.setDrive(QStringLiteral("/media/me/PSP"));
    EXPECT_EQ(changes.count(), 1);
    // Error 68 is raised both for a path that is not mounted and for an empty one.
    EXPECT_EQ(errorNumberOf([&] { drives.setDrive(QStringLiteral("/media/other")); }), 68);
    EXPECT_EQ(errorNumberOf([&] { drives.setDrive(QString()); }), 68);

    // The user's choice is a change too.
    drives.setCurrentIndex(0);
    EXPECT_EQ(changes.count(), 2);

    // Refresh keeps a drive that is still there, and moves off one that is gone.
    drives.setCurrentIndex(1);
    mounted.append({QStringLiteral("/mnt/usb"), QString(), QStringLiteral("vfat")});
    drives.refresh();
    EXPECT_EQ(drives.count(), 3);
    EXPECT_EQ(drives.drive(), QStringLiteral("/media/me/PSP"));
    EXPECT_EQ(changes.count(), 3);
    mounted.removeAt(1);
    drives.refresh();
    EXPECT_EQ(drives.drive(), QStringLiteral("/"));
    EXPECT_EQ(changes.count(), 4);
    DriveListBox::setVolumeSource(nullptr);
}

TEST(DriveList, SystemMountsAreNotDrives)
{
    const struct
    {
        const char *root;
        const char *type;
        bool listed;
    } cases[] = {
        {"/", "ext4", true},          {"/tmp", "tmpfs", true},         {"/run/media/me/PSP", "vfat", true},
        {"/proc", "proc", false},      {"/sys/fs/cgroup", "cgroup", false}, {"/dev/shm", "tmpfs", false},
        {"/run/user/1000", "tmpfs", false}, {"/snap/core/1", "squashfs", false}, {"/mnt/ram", "tmpfs", false},
        {"relative", "ext4", false},
    };
    // These cases pin what isUserVolume decides: tmpfs counts as a drive at "/tmp" but not at
    // "/dev/shm", "/run/user/…" or "/mnt/ram"; kernel and snap mounts are not drives, and neither
    // is a relative root.
    for (const auto &c : cases)
        EXPECT_EQ(DriveListBox::isUserVolume({QLatin1String(c.root), QString(), QLatin1String(c.type)}), c.listed) << c.root;
}
