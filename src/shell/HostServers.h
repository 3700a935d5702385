#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// How a folder is served to the PSP and how the host servers' command lines are made: the logic
// of the main window's Execute and USBhostfs_Open, without any window.
//
// Paths are native. A "drive" is a mount point ("/", "/media/user/PSP"); the served path is the
// folder's absolute path, built by the same steps as on the platform the program came from (the
// drive root in place of "/cygdrive/<letter>"), and carried in double quotes.
namespace HostServers {

// Execute's scratch values, as the main window's hidden boxes hold them.
struct ServedFolder
{
    QString drive;      // Text3: the drive root
    QString below;      // Text4: the folder below the drive root, "/"-separated, ISO parts dropped
    int fullLength = 0; // Text5: the length of the folder's full path
    QString target;     // Text2: the served path in double quotes
    QString savedPath;  // "Settings" "Path": `below`, plus "/" and the ISO sub-folder name
};

// Whether `path` is `root` or lies below it.
bool isBelow(const QString &path, const QString &root);
// `path` without the root and the separator after it ("" for the root itself).
QString belowRoot(const QString &root, const QString &path);

// Drops the path components that are exactly "ISO" or "iso"; other names stay whole, mixed case
// ("Iso") stays. A folder ending in a dropped component keeps its trailing "/" ("PSP/ISO" ->
// "PSP/"), so it is served through its parent as before.
QString dropIsoFolders(const QString &below);

// The served path of `below` on `drive`, in double quotes ("/media/PSP" + "ISO/" ->
// "\"/media/PSP/ISO/\""; the root "/" adds nothing before the "/").
QString servedPath(const QString &drive, const QString &below);

// Execute's steps 1 to 11 for `folder` on `drive`: with `keepIso` ("ISO Folder" ticked) nothing
// is dropped and the saved path gets "/" + `isoName` appended.
ServedFolder serve(const QString &drive, const QString &folder, bool keepIso, const QString &isoName);

// The folder the start-up restores from "Settings" "Dir" and "Path", taken as stored: the drive
// root joined with the path. When that folder does not exist and the path ends in the ISO
// sub-folder that Execute appends, its parent is taken (the ISO folder itself was chosen).
// "" when there is no drive.
QString restoredFolder(const QString &drive, const QString &savedPath, const QString &isoName);

// A tool start: the program, its arguments, and the command-line text the design shows.
struct ToolCommand
{
    QString program;
    QStringList arguments;
    QString commandLine;
};

// One ticked USB switch: its caption ("-b") and, for the switches that take one, its value.
struct UsbSwitch
{
    QString caption;
    bool hasValue = false;
    QString value;
    bool valueIsPath = false; // the mapping file of "-f"
};

// The served path without its enclosing pair of double quotes.
QString unquoted(const QString &target);

// usbhostfs_pc: program, then each ticked switch and its value, then the served folder. The text
// is the program, a blank, "<switch> [<value> ]" per switch, and the quoted target. Files and
// folders are handed over as absolute paths (never read as an option); the text shows them as
// they are.
ToolCommand usbCommand(const QString &program, const QList<UsbSwitch> &switches,
                       const QString &target);

// One of nethostfs's ready switch texts (" -p 7513", " -l the password", " -r") as arguments:
// the switch, then everything after the blank that follows it as one value.
QStringList switchArguments(const QString &switchText);

// nethostfs: program, the switch texts (read-only, max clients, password, port) and the served
// folder (as an absolute path). The text is the program, a blank, the switch texts joined, a blank,
// the quoted target.
ToolCommand netCommand(const QString &program, const QStringList &switchTexts, const QString &target);

// A host server started without a folder ("Open USBhostfs"): the program alone; its text is the
// program and a blank.
ToolCommand bareCommand(const QString &program);

} // namespace HostServers
