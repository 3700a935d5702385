#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The PS1 conversion wizard's work without its window: the converter's and the document maker's
// argument lists, the game-ID cleaning, and the file steps that build a game folder inside the
// POPstation work folder. The file steps raise AppException (number and description) when they
// fail; a step that fails leaves what was done before it.
namespace PopstationSteps {

// The design's placeholder texts.
inline constexpr const char *kIsoPlaceholder = "Select your PS1 IMG";
inline constexpr const char *kFolderPlaceholder = "PSxPSP FOLDER";
inline constexpr const char *kTitlePlaceholder = "GAME TITLE HERE";
inline constexpr const char *kGameIdPlaceholder = "SLUS12345";

// popstation TITLE GAMEID LEVEL IMAGE, each field one argument as it stands, the image as its
// absolute path for a tool started in `toolFolder` ("" for the program's own folder), so that a
// name beginning with "-" is never read as an option.
QStringList popstationArguments(const QString &title, const QString &gameId, int level, const QString &image,
                                const QString &toolFolder = QString());
// docmaker GAMEID FOLDER, the folder as its absolute path likewise.
QStringList docmakerArguments(const QString &gameId, const QString &pageFolder, const QString &toolFolder = QString());
// The command-line text the design shows for a run: the program, then each argument between
// double quotes (only kept with the run and shown; the tool gets the argument list).
QString commandLine(const QString &program, const QStringList &arguments);

// A game ID without its ".", "_" and "-" (SLUS-123.45 -> SLUS12345).
QString cleanGameId(const QString &text);
// How many of the first `position` characters of `text` cleaning removes (the caret moves back
// by as many).
int removedBefore(const QString &text, int position);

// How a picked tool is started: itself, or a Windows program through wine (which is handed the
// tool's absolute path).
struct Launch
{
    QString program;
    QStringList arguments;
};
// `problem` gets the message for a Windows program when there is no wine; nothing is started
// then. `wine`: the wine program, "" to look for it on PATH.
std::optional<Launch> launch(const QString &tool, const QStringList &arguments, QString *problem,
                             const QString &wine = QString());
// Whether the file is a Windows program (an "MZ" executable).
bool isWindowsProgram(const QString &path);

// --- file steps; `work` is the POPstation work folder ---

// The folder `name` in `work` (a single level: `work` must exist). 76 when it cannot be made.
void createFolder(const QString &work, const QString &name);
// Copies a file over whatever is at `to`; the old file stays whole until the new one is
// complete. 53 when `from` is missing, 76 when the target's folder is.
void copyFileOver(const QString &from, const QString &to);
// Moves a file into a folder; 58 when the folder already has a file of that name in any letter
// case (both stay),
// 53 when the file is missing, 76 when the folder is.
void moveFileInto(const QString &file, const QString &folder);
// Deletes a file, read-only or not; 53 when there is none.
void deleteFile(const QString &path);
// Deletes the folder `name` of `work` with everything in it, read-only items too. Only that
// folder: links inside are removed, never followed, and a link in its place is removed alone.
// 76 when there is no such folder; 5 when `name` is not a folder name.
void deleteGameFolder(const QString &work, const QString &name);
// Copies the folder `from` with everything in it to `to` (made when missing), replacing files of
// the same name. 76 when `from` is missing; 5 when `to` is `from` or lies inside it.
void copyFolderOver(const QString &from, const QString &to);
// The picked path of the finished folder with its own name in upper case (the folders above it
// as they are).
QString withUpperCaseName(const QString &picked);

} // namespace PopstationSteps
