#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class ImageList;
class QWidget;

// File, folder and shell helpers used by every window: pick a folder, show a file's
// properties, describe a file (attributes, extension, date), test for and read a file, and
// fetch a file's icon into an image list.
//
// Attribute numbers follow the program's table: 1 read-only, 2 hidden, 16 directory, 32 archive.
// On this system a name starting with '.' is hidden, a file nobody may write (or whose owner
// write bit is clear) is read-only, and every regular file carries the archive bit.

// The folder picker; the chosen folder, or "" when cancelled. Errors: "BrowseFolder".
QString SelectFolder(QWidget *owner, const QString &prompt, const QString &startFolder = QString());

// Opens the file manager's properties sheet of `path` (org.freedesktop.FileManager1 over
// D-Bus), or, when no file manager answers, the program's own small properties window.
// Does not wait. Errors: "Properties" / "ShowProperties".
void ShowProperties(const QString &path, QWidget *owner = nullptr);

// The attribute number of `path` (see above). Throws AppException: 53 when the path does not
// exist, 70 when it may not be looked at, 5 for an empty or invalid path.
long FileAttributes(const QString &path);

// The attribute text of `path` by the program's table ("Normal", "ReadOnly", "Hidden",
// "Directory", "Read-only", "Read-only, Hidden" ...; other numbers in decimal). A path that no
// longer exists asks "Would you like to run Refresh?" and on Yes reloads both explorer panes;
// then, as for every error, the result is "".
QString GetAttrib(const QString &path);

// The size, date and attribute texts of `path` as FileSize, FileDate and GetAttrib give them,
// from one look at the file (a folder listing asks for all three of every file). A path gone
// meanwhile gives what they give, GetAttrib's question included.
struct FileTexts
{
    QString size;
    QString date;
    QString attributes;
};
FileTexts DescribeFile(const QString &path);

// The explorer registers the reloads of its two panes here (computer pane, then PSP pane).
void SetExplorerRefresh(std::function<void()> compRefresh, std::function<void()> pspRefresh);

// The extension without its dot, found by position among the last five characters (one to four
// characters after the last dot there), in its own case; "Unknown" when there is none.
QString FileExtension(const QString &path);

// The file's last-modified date and time in the locale's short date and time with seconds;
// "" when the file cannot be read.
QString FileDate(const QString &path);
// A time format without its zone ("t"), with the blanks around it, at its end or its start.
QString TimeFormatWithoutZone(QString format);

// True when `path` names an existing file that is not a folder. A missing path shows the
// "Invalid file!" message and gives false.
bool FileExists(const QString &path);

// The largest file FileText reads.
constexpr std::int64_t FileTextLimit = 32LL * 1024 * 1024;

// The whole file as text (UTF-8, else Windows-1252). A file that is missing, hidden or not a
// regular file shows the "Invalid file!" message; a file larger than FileTextLimit shows an
// "Invalid file!" message saying it is too large and is not read. Both give "".
QString FileText(const QString &path);

// Appends the file's icon, `size` pixels square (16 for small icons), to `images`; returns its
// 1-based index, or 0 when there is no icon. Every call appends a new image.
int ExtractIcon(const QString &path, ImageList &images, int size);

// True when `name` can name an entry of a folder and nothing else: it is not empty, not "." or
// "..", and holds no "/", "\" or NUL. Blanks, dots inside and any letters are fine; a name too
// long for the file system is left to the file system to refuse.
bool isSingleName(const QString &name);

// The entry `name` of `folder` found as the design's file system finds it, without regard to
// letter case: the path of the entry spelled exactly so when there is one, else of the first
// (by name) that differs only in case, else `folder`/`name` as given (nothing there).
QString findIgnoringCase(const QString &folder, const QString &name);

// True when `path` is found by a directory search for normal files: an existing regular file
// (or a link to one) whose name does not start with '.'.
bool isNormalFile(const QString &path);
