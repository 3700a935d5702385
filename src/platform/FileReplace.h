#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

// Replaces a file the user keeps (settings, lists, projects) with new content in one step, so
// that a crash, a kill or a full disk at any moment leaves the old file or the new one, whole.
//
// The content goes to an unnamed file in the same folder (nothing is left if the program dies
// while writing), is flushed to disk, gets its name and is renamed over the file; then the
// folder is flushed so the rename itself survives a power cut. Only between naming and renaming
// does the temporary have a name: ".<name>.qvtmp-<pid>-<n>". Should the program die right there,
// the next replacement of that file removes it (a temporary of a process that no longer runs).
// Where the file system has no unnamed files the named temporary is used from the start.
//
// A symbolic link is followed: its target is replaced and the link stays. A read-only folder is
// never worked around by writing in place.
namespace FileReplace {

// `mode`: the new file's permissions; nullopt keeps those of the file it replaces (a new file
// then gets rw-r--r--). The mode is set before the file gets its name, so a file holding a
// secret is never readable by others, not for a moment. False (and *error) when the file could
// not be replaced; it is then as it was.
bool write(const QString &path, const QByteArray &bytes,
           std::optional<QFileDevice::Permissions> mode = std::nullopt, QString *error = nullptr);

// The temporaries of `path` that are left by processes that no longer run (or by this one).
QStringList staleTemporaries(const QString &path);

} // namespace FileReplace
