#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <utility>

// Copying and deleting between the computer and the PSP, without widgets.
//
// A file is copied chunk by chunk into a temporary file beside its target (the program's one
// kind of temporary, FileReplace); only when the last chunk is written and flushed to the disk
// does it take its real name (replacing a file of that name at once). A cancel, a failure or a
// crash therefore never leaves a partial file under the real name, and a file it replaces stays
// whole until then; then the folder is flushed, so that the name too survives a power cut.
// Another program may change the file meanwhile: once flushed, and once named, its size is read
// from its descriptor; a file that no longer holds what was written fails the copy, which says
// so. Where two names can be swapped, the file it replaces waits under the temporary name until
// then, and gets its name back; elsewhere (FAT) it is gone once the name is given.
// The kernel moves the bytes where it can (copy_file_range), else they are read and written.
// Sizes are 64-bit. Every copy first removes the temporaries that copies, saves or downloads
// killed before it left in the folders it writes into.
//
// A folder is copied file by file through the same loop; its links are copied as links, with
// their text unchanged. A folder that is not there yet is made whole under a temporary name and
// named at the end; into one that is there, each file and link goes under a temporary name and
// is named at the end. Until the whole copy is on the disk nothing it replaces is touched; a
// failure or a cancel before that takes back everything it made, and so does a copy that finds
// something it made gone or changed (a file cut short by another program) before it names it.
// Once every name is given and on the disk, each file is found again under its name and its size
// read again (from the descriptor held on it, or, in a folder the copy made, under its name): a
// file that no longer holds what was written takes the whole copy back, as a failure while naming
// does. While the names are given, what each replaces is kept aside (swapped with the new file
// where the file system can swap two names, else moved into a held folder beside it first, as on
// FAT), so that a failure then too gives every name back what it held; a file that cannot be
// given back is kept beside its name as
// "<name> (old copy)", or where even that cannot be done, where it is, marked so that the next
// write into its folder gives it back its name or keeps it beside it, and the result says where
// each is and what its name holds. Where the target folder takes names that differ
// only in case for one, or refuses characters that names in the source hold, the copy is
// refused before anything is written.
namespace FileTransfer {

enum class Outcome {
    Done,
    Cancelled,
    DiskFull,          // no space left (or the file system's size limit reached)
    SourceUnreadable,  // the source cannot be opened or read (a damaged file or medium)
    TargetError,       // the destination cannot be written for another reason
    Refused,           // a folder into itself, or a copy onto its own source
    NamesFoldToOne,    // names in one source folder differ only in case, and the target ignores case
    NameNotAllowed,    // a name holds a character the target's file system does not allow
};

// A file a copy replaced and could not give back its name when the copy was taken back.
struct Kept
{
    enum Where : unsigned char {
        Beside,   // "<name> (old copy)" beside its name, where the user sees it
        Hidden,   // under a hidden name of the program's, marked kept: the next write into that
                  // folder gives it back its name, or keeps it beside it as "<name> (old copy)"
        Unmarked, // under a hidden name of the program's that could not be marked kept: the next
                  // write into that folder may remove it
    };
    QString name;              // the name the copy gave its file
    QString old;               // where the file it replaced is now
    Where where = Beside;
    bool nameHoldsCopy = true; // whether `name` holds the copied file (else nothing)
};

struct Result
{
    Result(Outcome o = Outcome::Done, QString p = {}, QString m = {}, int e = 0, QStringList n = {}, QList<Kept> k = {})
        : outcome(o), path(std::move(p)), message(std::move(m)), error(e), names(std::move(n)), kept(std::move(k))
    {
    }
    Outcome outcome = Outcome::Done;
    QString path;      // the file the failure concerns
    QString message;   // the system's words for it
    int error = 0;     // the system's error number, 0 when none
    // NamesFoldToOne: the source paths whose names fold to one (each group together);
    // NameNotAllowed: the source paths whose names the target cannot hold.
    QStringList names;
    // Files the copy replaced and could not give back their names when it was taken back, and
    // where each is kept now.
    QList<Kept> kept;
    bool ok() const { return outcome == Outcome::Done; }
};

// Called after every chunk with the bytes copied so far and the whole count (of the file, or of
// the folder for a folder copy); returning false cancels before the next chunk.
using Progress = std::function<bool(std::int64_t done, std::int64_t total)>;
// Called before each file of a folder copy with its path.
using FileStarted = std::function<void(const QString &source, const QString &target)>;

// The size of one chunk (1 MiB unless a test sets another).
std::int64_t chunkSize();
void setChunkSize(std::int64_t bytes);

// Copies the file `source` to the file `target` (which it replaces).
Result copyFile(const QString &source, const QString &target, const Progress &progress);

// Copies the folder `source` with everything in it into `target` (created when missing; files
// of the same names there are replaced, others stay).
Result copyFolder(const QString &source, const QString &target, const Progress &progress,
                  const FileStarted &fileStarted = {});

// The bytes of all files below `folder` (links are not followed); `cancelled` may stop the walk
// early (the result is then what was counted).
std::int64_t treeSize(const QString &folder, const std::function<bool()> &cancelled = {});

// Deletes a file, a link or a folder with everything in it, read-only entries included.
// False with `error` set when something stays.
bool removeItem(const QString &path, QString *error = nullptr);

// Whether `path` is one that is never deleted: "/", the user's home folder itself, or `paneRoot`
// (the root of the pane it is shown in).
bool isProtected(const QString &path, const QString &paneRoot);

// How a folder copy puts its files on the disk before it names them: through the file system of
// the destination folder, or, when that folder cannot be opened (`folderFd` < 0: no read right,
// no descriptor left), every file system. 0 when done, -1 with errno set when the flush failed;
// `way` gets which was used.
enum class Flush { FolderFileSystem, Everything };
int flushToDisk(int folderFd, Flush *way = nullptr);

} // namespace FileTransfer
