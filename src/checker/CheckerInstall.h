#pragma once

#include <QString>

namespace Checker {

class ChecksumManifest;

// True when a file exists at `path` (the presence test: no version is looked at).
bool CheckFileExists(const QString &path);

// The file in `folder` called `fileName` without regard to letter case, as Windows and Wine find
// it, under the name it has there: the exact name when that exists, else the first match in name
// order. Empty when there is none.
QString FindFile(const QString &folder, const QString &fileName);

// Flushes the folder of `path`, so that a file just named or renamed there keeps that name
// after a power cut.
void SyncFolderOf(const QString &path);

// What became of a downloaded file.
struct InstallResult
{
    enum Outcome {
        Installed,        // verified and in place
        NotDownloaded,    // no downloaded copy exists
        NotListed,        // the manifest does not list the file: the copy is deleted
        ChecksumMismatch, // the copy is not the listed file: it is deleted
        AccessDenied,     // the target may not be replaced: the verified copy stays
        Failed,           // any other failure: the verified copy stays
    };
    Outcome outcome = Failed;
    QString detail; // the system's reason, for AccessDenied and Failed
};

// Installs the downloaded copy `downloaded` as `target` when its SHA-256 is the one the manifest
// lists for the target's file name. The target is replaced in one step (a rename within its
// folder), so it is always either the old file or the new one, never half written, and the
// folder is flushed so that the new name survives a power cut; the installed file is readable by
// everyone.
InstallResult InstallVerified(const QString &downloaded, const QString &target,
                              const ChecksumManifest &manifest);

} // namespace Checker
