#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QObject;

// The settings record: every key of Opt.ini's sections [Settings] and [ADS], the control that
// holds its live value, the kind of that value and what the field holds when there is no
// Opt.ini. The live values are the controls themselves (mostly on frmOptions; a few on other
// windows): every reader sees what the settings window shows, and nothing reaches the file before
// Save.
//
// The table below is the one list that LoadSettings and Save work from: both look a key up here
// to find its control and its kind, so a key is spelt once ("case_sensative",
// "Transparent Guide+" ... as the file has always spelt them).
namespace AppSettings {

enum class Kind {
    Check,   // check box state: "0", "1" (and "2", the grey state)
    Option,  // option button or menu tick: "True" / "False"
    Number,  // spin box value (ucUpDownBox), decimal text, held within its range
    Text,    // text box text or label caption, stored unchanged
};

// Which code reads and writes a key.
enum class Owner {
    Options,      // a control of frmOptions; read by LoadSettings (or the main window's
                  // start-up for the icon keys), written by Save
    OtherWindow,  // a control of another window; LoadSettings may read it, that window writes it
    FileOnly,     // read and written straight from the file by its window (no control here)
};

struct Key
{
    QString section;   // "Settings", "ADS" or "INI"
    QString key;       // as stored
    QString form;      // design name of the window that holds it ("frmOptions", "frmMain" ...)
    QString control;   // objectName of the control ("Check4", "Option1(0)", "lbl_Opacity(4)")
    Kind kind = Kind::Text;
    Owner owner = Owner::Options;
    // The field's value with no Opt.ini, in stored form. For a text field this is what the loader
    // leaves ("" or its filled-in default); `programFolderDefault` marks the pop-up sound path,
    // which is relative to the program folder.
    QString missing;
    bool programFolderDefault = false;
    // Text fields that hold a number (minutes, advertisement times, opacities): the range Save
    // holds them in, and what a text that is no number is saved as.
    std::optional<int> low, high;
    QString numberFallback;
};

// Every key, page by page as the settings window shows them, then the keys of other windows.
const std::vector<Key> &keys();

// The entry of a key (section and key matched without regard to case, as the file does);
// nullptr when there is none.
const Key *find(const QString &section, const QString &key);
// The entry of [Settings] `key`, or of [ADS] `key` when [Settings] has none.
const Key *find(const QString &key);

// Save's 94 writes in their order: [Settings] 79 keys, [ADS] 6 keys, [Settings] 9 keys.
struct Write
{
    QString section;
    QString key;
};
const std::vector<Write> &saveOrder();

// The no-Opt.ini value of a key as the field holds it (the pop-up sound path resolved against
// the program folder).
QString missingValue(const Key &key);

// The pop-up sound a fresh start uses: wav/pop-up_block.wav among the program's resources
// (beside a portable program, under share/quorvane for an installed one; AppPaths::resource).
QString defaultPopUpSound();

// --- values of controls ---------------------------------------------------------------------
// Puts a stored text into a control by the key's kind, as the loader does: check and number
// fields take whole numbers, option fields "True"/"False" (any case) or a number; a text that
// does not convert leaves the control as it was (false is returned). A text field takes any
// text. Setting a control runs its change reaction when its value changes.
bool applyStoredText(QObject *control, Kind kind, const QString &text);

// The text Save writes for a control: a check box's state in decimal, "True"/"False", a spin
// box's value held within its Min..Max, a text or caption unchanged (a number field of `key`
// held within its range).
QString storedText(const QObject *control, const Key &key);

// Whole-number reading of a stored text: blanks around it ignored, a decimal fraction rounded
// to even; nullopt for anything else or a value beyond 32 bits.
std::optional<int> wholeNumber(const QString &text);
// "True"/"False" (any case) or a number (0 false); nullopt for anything else.
std::optional<bool> booleanValue(const QString &text);

// --- favourites -------------------------------------------------------------------------------
// One favourite: its caption under key n of the favourites section and its folder under the same
// key of the links section.
struct FavoriteFolder
{
    int number = 0;     // the key it was read from (1, 2, ...)
    QString caption;
    QString path;
};

// The three lists: host servers (tray), explorer, compressor.
struct FavoriteList
{
    QString favorites;  // "USB_NET Favorites", "Favorites", "CSO Favorites"
    QString links;      // "USB_NET Links", "Links", "CSO Links"
};
const QList<FavoriteList> &favoriteLists();

// The caption that marks a dead slot.
inline const QString kEmptyFavorite = QStringLiteral("EMPTY");

// Reads a list from `iniFile` (Opt.ini): keys 1, 2, ... until the first empty caption; slots
// captioned "EMPTY" are skipped.
QList<FavoriteFolder> readFavorites(const FavoriteList &list, const QString &iniFile);

} // namespace AppSettings
