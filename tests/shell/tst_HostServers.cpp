#include "HostServers.h"
#include "TestSupport.h"

#include <QDir>

using namespace HostServers;

namespace {

struct ServeCase
{
    const char *drive;
    const char *folder;
    bool keepIso;
    const char *below;
    const char *target;
    const char *saved;
};

} // namespace

TEST(HostServers, ServedPathDropsOnlyWholeIsoFolders)
{
    const ServeCase cases[] = {
        // The folder ISO is served through its parent; the path remembered is the parent's.
        {"/media/E", "/media/E/PSP/ISO", false, "PSP/", "\"/media/E/PSP/\"", "PSP/"},
        {"/media/E", "/media/E/PSP/ISO", true, "PSP/ISO", "\"/media/E/PSP/ISO\"", "PSP/ISO/iso"},
        // Names that merely contain the letters stay whole.
        {"/media/E", "/media/E/Prisoner/ISO", false, "Prisoner/", "\"/media/E/Prisoner/\"", "Prisoner/"},
        {"/media/E", "/media/E/ISOgames", false, "ISOgames", "\"/media/E/ISOgames\"", "ISOgames"},
        {"/", "/srv/iso/games", false, "srv/games", "\"/srv/games\"", "srv/games"},
        {"/", "/srv/Iso", false, "srv/Iso", "\"/srv/Iso\"", "srv/Iso"},
        // The drive root.
        {"/media/E", "/media/E", false, "", "\"/media/E/\"", ""},
        {"/", "/", false, "", "\"/\"", ""},
        {"/", "/home/me/PSP Games", false, "home/me/PSP Games", "\"/home/me/PSP Games\"", "home/me/PSP Games"},
    };
    for (const ServeCase &c : cases) {
        const ServedFolder s = serve(QLatin1String(c.drive), QLatin1String(c.folder), c.keepIso, QStringLiteral("iso"));
        EXPECT_EQ(s.drive, QLatin1String(c.drive)) << c.folder;
        EXPECT_EQ(s.below, QLatin1String(c.below)) << c.folder;
        EXPECT_EQ(s.target, QLatin1String(c.target)) << c.folder;
        EXPECT_EQ(s.savedPath, QLatin1String(c.saved)) << c.folder;
        EXPECT_EQ(s.fullLength, int(qstrlen(c.folder))) << c.folder;
    }
}

TEST_F(HomeTest, RestoredFolderIsTheStoredPathWithTheIsoFolderAsFallback)
{
    QDir().mkpath(home.file(QStringLiteral("Prisoner/ISO")));
    QDir().mkpath(home.file(QStringLiteral("Games/iso")));
    const QString drive = home.path();
    // As stored (doubled separators mean nothing more).
    EXPECT_EQ(restoredFolder(drive, QStringLiteral("Prisoner//ISO"), QStringLiteral("iso")),
              home.file(QStringLiteral("Prisoner/ISO")));
    // "ISO Folder" ticked with the ISO folder itself chosen: it is stored with "/iso" appended.
    EXPECT_EQ(restoredFolder(drive, QStringLiteral("Prisoner/ISO/iso"), QStringLiteral("iso")),
              home.file(QStringLiteral("Prisoner/ISO")));
    // ... and with the parent chosen, its "iso" sub-folder is opened.
    EXPECT_EQ(restoredFolder(drive, QStringLiteral("Games/iso"), QStringLiteral("iso")),
              home.file(QStringLiteral("Games/iso")));
    // A folder that is gone stays what it was (opening it fails later).
    EXPECT_EQ(restoredFolder(drive, QStringLiteral("Gone/ISO"), QStringLiteral("iso")),
              home.file(QStringLiteral("Gone/ISO")));
    // No drive stored: nothing to open.
    EXPECT_EQ(restoredFolder(QString(), QStringLiteral("Prisoner"), QStringLiteral("iso")), QString());
}

// A served folder or mapping file named like an option ("-x") reaches the server as a whole path;
// the text shows it as it is.
TEST(HostServers, NamesReachTheServersAsAbsolutePaths)
{
    const QString cwd = QDir::currentPath();
    const QString prog = QStringLiteral("/opt/psp/usbhostfs_pc");
    UsbSwitch mapping{QStringLiteral("-f"), true, QStringLiteral("-h.map")};
    mapping.valueIsPath = true;
    const UsbSwitch id{QStringLiteral("-p"), true, QStringLiteral("-h")};
    ToolCommand c = usbCommand(prog, {mapping, id}, QStringLiteral("\"-x/\""));
    EXPECT_EQ(c.arguments, (QStringList{"-f", cwd + QStringLiteral("/-h.map"), "-p", "-h", cwd + QStringLiteral("/-x/")}));
    EXPECT_EQ(c.commandLine, prog + QStringLiteral(" -f -h.map -p -h \"-x/\""));
    c = netCommand(prog, {QStringLiteral(" -p 7513")}, QStringLiteral("\"-x/\""));
    EXPECT_EQ(c.arguments, (QStringList{"-p", "7513", cwd + QStringLiteral("/-x/")}));
    EXPECT_EQ(c.commandLine, prog + QStringLiteral("  -p 7513 \"-x/\""));
}

TEST(HostServers, UsbCommandKeepsEachValueOneArgument)
{
    const QString prog = QStringLiteral("/opt/psp/usbhostfs_pc");
    const QString target = QStringLiteral("\"/media/E/PSP/\"");

    ToolCommand c = usbCommand(prog, {}, target);
    EXPECT_EQ(c.program, prog);
    EXPECT_EQ(c.arguments, QStringList{QStringLiteral("/media/E/PSP/")});
    EXPECT_EQ(c.commandLine, QStringLiteral("/opt/psp/usbhostfs_pc \"/media/E/PSP/\""));

    c = usbCommand(prog, {{QStringLiteral("-v"), false, {}}, {QStringLiteral("-b"), true, QStringLiteral("10000")}}, target);
    EXPECT_EQ(c.arguments, (QStringList{"-v", "-b", "10000", "/media/E/PSP/"}));
    EXPECT_EQ(c.commandLine, QStringLiteral("/opt/psp/usbhostfs_pc -v -b 10000 \"/media/E/PSP/\""));

    // A product id or mapping file with blanks and quotes is one argument, whatever it holds.
    const QString id = QStringLiteral("0x1C9 \"-f\" /etc/passwd");
    const QString map = QStringLiteral("/home/me/my maps/drive map.txt");
    c = usbCommand(prog, {{QStringLiteral("-p"), true, id}, {QStringLiteral("-f"), true, map}, {QStringLiteral("-p"), true, QString()}}, target);
    EXPECT_EQ(c.arguments, (QStringList{"-p", id, "-f", map, "-p", "", "/media/E/PSP/"}));
    EXPECT_EQ(c.commandLine, QStringLiteral("/opt/psp/usbhostfs_pc -p ") + id + QStringLiteral(" -f ") + map
                                 + QStringLiteral(" -p  \"/media/E/PSP/\""));
}

TEST(HostServers, NetCommandSplitsTheReadySwitchTexts)
{
    const QString prog = QStringLiteral("/opt/psp/nethostfs");
    const QString target = QStringLiteral("\"/srv/games/\"");
    // Only the port: program, blank, the port switch, blank, the quoted folder.
    ToolCommand c = netCommand(prog, {QString(), QString(), QString(), QStringLiteral(" -p 7513")}, target);
    EXPECT_EQ(c.commandLine, QStringLiteral("/opt/psp/nethostfs  -p 7513 \"/srv/games/\""));
    EXPECT_EQ(c.arguments, (QStringList{"-p", "7513", "/srv/games/"}));

    // A password with blanks, quotes and what looks like a switch stays one argument.
    const QString password = QStringLiteral("open \"sesame\" -r -c 99");
    c = netCommand(prog, {QStringLiteral(" -r"), QStringLiteral(" -c 10"), QStringLiteral(" -l ") + password,
                          QStringLiteral(" -p 7513")}, target);
    EXPECT_EQ(c.arguments, (QStringList{"-r", "-c", "10", "-l", password, "-p", "7513", "/srv/games/"}));
    EXPECT_EQ(c.commandLine, QStringLiteral("/opt/psp/nethostfs  -r -c 10 -l ") + password
                                 + QStringLiteral(" -p 7513 \"/srv/games/\""));

    EXPECT_EQ(switchArguments(QString()), QStringList());
    EXPECT_EQ(switchArguments(QStringLiteral(" -l  two blanks ")), (QStringList{"-l", " two blanks "}));

    const ToolCommand bare = bareCommand(prog);
    EXPECT_TRUE(bare.arguments.isEmpty());
    EXPECT_EQ(bare.commandLine, prog + QLatin1Char(' '));
}
