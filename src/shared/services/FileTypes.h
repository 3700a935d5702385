#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// File-type registration: .iso, .cso and custom extensions open in a program from the desktop's
// file manager.
//
// The program keeps its registrations as the classes-root entries the program has always written
// (".ISO" -> "ISOfile", "ISOfile\Shell\Open\command" -> "\"prog\" \"%1\"" ...) in a small store,
// $XDG_DATA_HOME/quorvane/file-types.json (key and value names without regard to case), and turns
// the whole store into the desktop's files after each AddExt / AddMenu:
// - a user MIME package $XDG_DATA_HOME/mime/packages/quorvane.xml with one type per class,
//   "application/x-quorvane-isofile", described by the class's description, with the class's
//   extensions as globs (weight 90) and a sub-class of the extension's real content type
//   (application/x-cd-image for .iso, application/x-compressed-iso for .cso), so other programs
//   for disc images still offer to open it;
// - the type's icon in $XDG_DATA_HOME/icons/hicolor/{16x16,32x32,48x48}/mimetypes/;
// - one desktop file per class, $XDG_DATA_HOME/applications/quorvane-isofile.desktop, whose Exec
//   starts the program with the file (quoted argument by argument, never through a shell), with
//   MimeType= and one desktop action per extra verb;
// - the default application of the type in $XDG_CONFIG_HOME/mimeapps.list (other lines kept);
// - update-mime-database and update-desktop-database when they are installed.
// Registering again rewrites the same entries; nothing accumulates. Registration is never undone.
//
// An extension is letters, digits, '_', '+', '-' and '~' once its dots are removed (".iso" and
// "iso" are the same); anything else (blanks, separators, ':', an empty text) registers nothing.
// A program path that is empty or holds a double quote or a line break registers nothing.
//
// Wiring (frmOptions, "Extensions" page):
//   Load:  lblIcon_Path = TypeIconFolder(); lblSoftware_Path = ProgramPath(); ListView1 rows from
//          BuiltInFileTypes() (row, iconKey, description, verb; ImageList1 16 px pictures from
//          TypeIconFile(row, 16)).
//   ButtonEx12_Click: RegisterBuiltInTypes(ticked row texts, lblIcon_Path, lblSoftware_Path)
//   ButtonEx15_Click: AddBuiltInVerbs(ticked row texts, lblSoftware_Path)
//   ButtonEx16_Click: RegisterCustomExtensions(txtExt, txtYour_Icon, txtYour_Software)
//   ButtonEx13/14 (pickers) stay in the window: CDialog1 titles "Set Icon " / "Set Software Path ".

// One row of the built-in types list.
struct BuiltInFileType
{
    QString row;           // "ISO"
    QString iconKey;       // "iso"
    QString description;   // "Standard ISO Image file"
    QString verb;          // "Compress ISO Image"
    QString contentType;   // "application/x-cd-image"
};
const QList<BuiltInFileType> &BuiltInFileTypes();

// The folder of the type icons (the program's "images" folder) and the icon of a built-in row:
// images/ISO.png, images/CSO.png (64 px), images/ISO-16.png, images/CSO-16.png.
QString TypeIconFolder();
QString TypeIconFile(const QString &row, int size = 64);
// The program's own path (what the Open command starts).
QString ProgramPath();

// The extension as the registration uses it: dots removed; nothing when malformed.
std::optional<QString> ExtensionKey(const QString &ext);
// The real content type of an extension: the built-in rows' types, else the system's type for
// "*.ext", else application/octet-stream. Never text/plain for a disc image.
QString ContentTypeOf(const QString &extensionKey);

// The design's three procedures. WriteExt writes one value into the store; AddExt and AddMenu
// write their entries and then update the desktop's files. They report run-time errors with
// "Module 1" and their names; they return whether anything was registered.
bool WriteExt(const QString &key, const QString &valueName, const QString &data);
bool AddExt(const QString &ext, const QString &description, const QString &iconPath,
            const QString &exePath);
bool AddMenu(const QString &ext, const QString &exePath, const QString &verb,
             const QString &switches);

// A value of the store (nothing when missing).
std::optional<QString> ReadExt(const QString &key, const QString &valueName);
// Writes the desktop's files from the store (AddExt and AddMenu call it).
void UpdateDesktopFileTypes();

// ButtonEx12: AddExt for each ticked row, last row first, with the icon file of the row in
// `iconFolder` (row + ".png").
void RegisterBuiltInTypes(const QStringList &tickedRows, const QString &iconFolder,
                          const QString &programPath);
// ButtonEx15: AddMenu with each ticked row's verb, last row first, no switches.
void AddBuiltInVerbs(const QStringList &tickedRows, const QString &programPath);

// ButtonEx16: registers each colon-separated piece of `extensions` (blanks around a piece are
// dropped) as "Open With" with `iconPath` and `programPath`. Pieces that are not extensions are
// skipped and named in one message box; so is a missing program. Returns the registered keys.
QStringList RegisterCustomExtensions(const QString &extensions, const QString &iconPath,
                                     const QString &programPath);

// Test seam: where the tools update-mime-database / update-desktop-database are looked for
// (empty: PATH).
void SetDesktopToolsPath(const QString &path);
