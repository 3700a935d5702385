#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

// The open, save, colour and font dialogs, with sticky properties: a window owns one
// CommonDialog and every picker that borrows it sets only what it needs; whatever it does not
// set keeps the value the previous user left (title, folder, filter, flags...).
//
//   dlg.DialogTitle = "Select Ciso";
//   dlg.Filter = "Ciso (ciso.exe)|ciso.exe";
//   dlg.CancelError = false;
//   dlg.ShowOpen();
//   if (!dlg.FileName.isEmpty()) ...
//
// Filter: "Description|pattern|Description|pattern...", patterns of one entry separated by ';'.
// Patterns match without regard to letter case, as they did on Windows. A pattern naming an
// ".exe" also matches the same name without ".exe" (programs on this system have no ending),
// and such a filter gets an extra last entry "All files", so a renamed tool can still be picked.
//
// Cancel: with CancelError set, a Show call raises AppException 32755 "Cancel was selected.";
// without it, a cancelled file dialog leaves FileName and FileTitle empty, and a cancelled
// colour or font dialog changes nothing.
//
// The font dialog has no colour, and it shows what it is given as near as it can (sizes in
// whole points, the nearest face and style of the family). OK writes back only the fields the
// user changed in it (FontChanged says which); the others keep their values exactly.
//
// The file dialogs give a full path in the folder they show, also for a name that Qt would
// take for one of its resources (":x.rtf").
//
// Test seam: while Prompts::testMode() is on, no dialog is ever shown. Each Show call (and each
// browseForFolder) is recorded (shown()) and answered by the next queued answer; with none
// queued it is cancelled. A font answer is given to the real font dialog, unshown, and read back
// from it, so it carries only what that dialog can hold.
class CommonDialog
{
public:
    // Flags of the file dialogs.
    enum FileFlags : int {
        OFNReadOnly = 0x1,
        OFNOverwritePrompt = 0x2,   // the save dialog asks before replacing a file
        OFNHideReadOnly = 0x4,
        OFNNoChangeDir = 0x8,
        OFNAllowMultiselect = 0x200,
        OFNPathMustExist = 0x800,
        OFNFileMustExist = 0x1000,
        OFNExplorer = 0x80000,
    };
    // Flags of the colour dialog.
    enum ColorFlags : int {
        CCRGBInit = 0x1,
        CCFullOpen = 0x2,           // the custom-colour part is shown
    };
    // Flags of the font dialog.
    enum FontFlags : int {
        CFScreenFonts = 0x1,
        CFPrinterFonts = 0x2,
        CFBoth = 0x3,
        CFEffects = 0x100,          // strikeout, underline and colour
    };

    static constexpr long CancelErrorNumber = 32755;

    explicit CommonDialog(QWidget *owner = nullptr) : m_owner(owner) {}

    // --- sticky properties ---
    QString DialogTitle;
    QString Filter;
    int FilterIndex = 1;        // 1-based entry of Filter, in and out
    QString FileName;           // in: the pre-filled name; out: the full path chosen
    QString FileTitle;          // out: the chosen file's name without its folder
    QString InitDir;
    QString DefaultExt;         // added to a name typed without an ending (save dialog)
    int Flags = 0;
    bool CancelError = false;
    std::uint32_t Color = 0;    // colour number, red in the low byte
    QString FontName = QStringLiteral("DejaVu Sans");
    double FontSize = 8.25;     // points
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikethru = false;
    // Out: the font fields the user changed in the last font dialog.
    enum FontField : int {
        FontFieldName = 0x1,
        FontFieldSize = 0x2,
        FontFieldBold = 0x4,
        FontFieldItalic = 0x8,
        FontFieldUnderline = 0x10,
        FontFieldStrikethru = 0x20,
    };
    int FontChanged = 0;

    void ShowOpen();
    void ShowSave();
    void ShowColor();
    void ShowFont();

    QWidget *owner() const { return m_owner; }
    void setOwner(QWidget *owner) { m_owner = owner; }

    // Where a folder dialog opens: `given` when it is a folder, else the folder chosen last,
    // else the home folder.
    static QString folderToStart(const QString &given);
    // The folder picker, over `owner` (else the active window) at folderToStart(startFolder):
    // the chosen folder's path, or the empty text when cancelled.
    static QString browseForFolder(QWidget *owner, const QString &prompt,
                                   const QString &startFolder = QString());

    // The Qt name filters for a design filter (an "All files" entry is added for ".exe" names).
    static QStringList qtFilters(const QString &filter);

    // --- test seam ---
    enum class Kind { Open, Save, Color, Font, Folder };
    struct Shown
    {
        Kind kind = Kind::Open;
        QString title;          // DialogTitle, or the folder picker's prompt
        QString filter;         // the design filter as set
        QStringList qtFilters;  // what the file dialog offers
        int filterIndex = 1;
        QString fileName;       // pre-filled name
        QString initDir;        // initial folder (the folder picker's start folder)
        int flags = 0;
        bool cancelError = false;
        std::uint32_t color = 0;
        QFont font;
    };
    struct Answer
    {
        bool cancel = true;
        QString fileName;               // file dialogs, folder picker
        std::optional<int> filterIndex; // file dialogs: the entry the user chose
        std::optional<std::uint32_t> color;  // colour dialog
        // Font dialog: what the user changes in the font it shows (none: OK as it opened).
        std::function<void(QFont &)> fontChange;
    };
    // The next dialog picks `path` (file dialogs and folder picker).
    static void queueFileName(const QString &path, std::optional<int> filterIndex = std::nullopt);
    static void queueFolder(const QString &path) { queueFileName(path); }
    static void queueColor(std::uint32_t color);
    // The next font dialog: the user picks `font` (face, size, effects) and presses OK.
    static void queueFont(const QFont &font);
    // The next font dialog: the user changes what it shows as `change` does, and presses OK.
    static void queueFontChange(const std::function<void(QFont &)> &change);
    // The next font dialog is closed with OK, nothing changed.
    static void queueFontUnchanged() { queueFontChange({}); }
    static void queueCancel();
    static void queueAnswer(const Answer &answer);
    static const QList<Shown> &shown();
    // Drops queued answers and the record of shown dialogs.
    static void reset();

private:
    void showFile(Kind kind);
    QFont currentFont() const;
    [[noreturn]] static void raiseCancel();

    static QString &lastFolder();
    QWidget *m_owner = nullptr;
};
