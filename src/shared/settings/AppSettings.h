#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QRadioButton;

#include <array>
#include <optional>
#include <variant>
#include <vector>

// The fields of the settings record (AppSettings), with the values their controls have when they
// are made.
struct AppSettingsFields
{
    // A check box's state: 0 clear, 1 ticked, 2 grey (only a hand-edited "2" gives it).
    struct Check
    {
        int state = 0;
        bool ticked() const { return state == 1; }
        bool clear() const { return state == 0; }
        bool operator==(const Check &) const = default;
    };

    // Page "Settings".
    Check Check4{1};               // "Stay Ontop"
    Check chkRefresh;              // "Auto Refresh"
    QString txtTime = QStringLiteral("1");  // "Minutes", 1 to 120
    Check chkHide_Explore{1};
    Check chkPop_Up{1};            // "Block Pop_Ups"
    QString txtPop_Up;             // "Pop_Up Sound Path"
    QString lblPopFolder = QStringLiteral("X:\\POPSTATION");
    Check chk_ADS_L_HIDE;
    Check chk_ADS_L_Timer{1};
    QString txt_L_Time = QStringLiteral("5");
    Check chk_ADS_S_HIDE;
    Check chk_ADS_S_Timer{1};
    QString txt_S_Time = QStringLiteral("5");
    // Page "SystemTray": the program icon (0 built in, 1 personal) and the icon files.
    std::array<bool, 2> Option1{true, false};
    QString lblIconPath, lblUSBIconPath, lblNETIconPath, lblCisoIconPath, lblCisoPlusIconPath;
    // Page "Unload".
    Check chkUSB, chkNET;
    // Page "NetHost".
    int ucPort = 7513;
    Check chkPort;
    QString txtPassword;
    Check chkPassword;
    int ucMaxClient = 10;
    Check chkMaxClient, chkReadOnly, Check9, chkNETSystray, chkRunNET;
    QString lblNetHost;
    // Page "UsbHost".
    Check chk_V, chk_VV, chk_B;
    int ucUpDownBase = 1000;
    Check chk_G, chk_P;
    QString txtID;
    Check chk_D, chk_F;
    QString lblMapping;
    Check chk_C, chk_M, chk_T;
    int ucUpDownTimeOut = 1000;
    Check chk_N, chk_K, chk_H, Check1, chkUSBSystray, chkRunUSB;
    QString lblUSBHost;
    // Page "Load".
    Check chkLStartup, Check2, Check3, chkISO_Folder;
    Check chkFreeSpace{1};
    QString lblPSP = QStringLiteral("X:\\");
    QString lblListImage;
    Check chkLvImage{1};
    // The lists' colours as colour numbers in decimal text; empty, the lists keep their own.
    QString lblLv_Color;
    QString lblLv_BackColor;
    // Pages "Ciso..." and "CisoPlus".
    Check chkExecute, chkCSODelete, chkHideCiso, chkRunCiso, chkCisoTray;
    QString lblCiso;
    Check chkCSOPlusExecute, chkDeleteCisoPlus, chkHideCisoPlus, chkRunCisoPlus, chkCisoPlusTray;
    QString lblCisoPlus;
    // Page "Extensions".
    QString txtYour_Icon = QStringLiteral("Path to the Icon");
    QString txtYour_Software = QStringLiteral("Path to the Software");
    QString txtExt = QStringLiteral("Type Extensions Here. Seperate with \":\"");
    // Page "Guide+".
    Check chkPNGDefault;
    QString lblPNGDefault = QStringLiteral("X:\\Default.*");
    int ucRTBIndent = 21;
    Check chkPNGCount;
    int ucCounter = 0;
    std::array<bool, 4> opt_Image{false, true, false, false};  // the overlay's corner
    // Page "Opacity": main window, explorer, records, compressor, guide editor, browser.
    std::array<QString, 6> lbl_Opacity{QStringLiteral("255"), QStringLiteral("255"), QStringLiteral("255"),
                                       QStringLiteral("255"), QStringLiteral("255"), QStringLiteral("255")};
    // Hidden fields.
    QString lblReadOnly, lblPort, lblPassword, lblMaxClient;
    // Fields of other windows.
    struct MainFields
    {
        std::array<bool, 2> Option1{true, false};  // "USB Stream", "NET Stream"
        QString Text3;                             // "Dir"
        QString Text4;                             // "Path"
    } frmMain;
    struct PopstationFields
    {
        QString txtPopstation, txtDocMaker, txtDocDir;
    } frmPOPstation;
    struct ExplorerMenuFields
    {
        bool mnuMediaCntrls = false, mnuLargePic = false, mnuSmallPic = false, mnuInfo = false;
    } frmGameAppMnu;

    // --- derived readings ---
    // The opacity of window `index` (0 main ... 5 browser): its text as a whole number held in
    // 0..255; 255 when it is no number.
    int opacity(int index) const;
    // The corner of the guide editor's small overlay: the first of opt_Image chosen; -1 none.
    int overlayCorner() const;
};

// The settings record: the program's options as typed fields, named after the control that
// edits each one (most on the settings window frmOptions; a few on frmMain, frmPOPstation and the
// explorer's menu form frmGameAppMnu). It lives from start-up to exit, with or without a settings
// window: LoadSettings fills it once from Opt.ini, the settings window shows it and writes to it
// as the user changes a control, every other window reads the fields it needs when it is made
// and follows changed() while it lives, and Save writes it to Opt.ini in one settings
// transaction. A change takes effect for every reader at once; it reaches the file only by Save
// (or, for the keys of other windows, when their owner writes them).
//
//     const AppSettings &settings = AppSettings::get();
//     if (settings.chkHide_Explore.ticked()) ...
//     connect(&AppSettings::get(), &AppSettings::changed, this, [this](AppSettings::Field f) {
//         if (f == AppSettings::Field::chkPop_Up) ...
//     });
//     AppSettings::setCheck(AppSettings::Field::chkISO_Folder, 1);
//
// The key table below is the one list of Opt.ini's keys: section, key, kind, the field that holds
// it and what the field holds when there is no Opt.ini. LoadSettings and Save work from it, so a
// key is spelt once ("case_sensative", "Transparent Guide+" ... as the file has always spelt
// them).
class AppSettings : public QObject, public AppSettingsFields
{
    Q_OBJECT
public:
    enum class Kind {
        Check,   // check box state: "0", "1" (and "2", the grey state)
        Option,  // option button or menu tick: "True" / "False"
        Number,  // spin box value (ucUpDownBox), decimal text, held within its range
        Text,    // text box text or label caption, stored unchanged
    };

    // Which code reads and writes a key.
    enum class Owner {
        Options,      // a field the settings window edits; read by LoadSettings (or the main
                      // window's start-up for the icon keys), written by Save
        OtherWindow,  // a field of another window; LoadSettings reads it, that window writes it
        FileOnly,     // read and written straight from the file by its window (no field)
    };

    // The fields, in the order of the settings window's pages, then the hidden fields and the
    // fields of other windows. An element of a control array is Name_index.
    enum class Field {
        // Page "Settings".
        Check4, chkRefresh, txtTime, chkHide_Explore, chkPop_Up, txtPop_Up, lblPopFolder,
        // Section "ADS", same page.
        chk_ADS_L_HIDE, chk_ADS_L_Timer, txt_L_Time, chk_ADS_S_HIDE, chk_ADS_S_Timer, txt_S_Time,
        // Page "SystemTray".
        Option1_0, Option1_1, lblIconPath, lblUSBIconPath, lblNETIconPath, lblCisoIconPath, lblCisoPlusIconPath,
        // Page "Unload".
        chkUSB, chkNET,
        // Page "NetHost".
        ucPort, chkPort, txtPassword, chkPassword, ucMaxClient, chkMaxClient, chkReadOnly, Check9, chkNETSystray,
        chkRunNET, lblNetHost,
        // Page "UsbHost".
        chk_V, chk_VV, chk_B, ucUpDownBase, chk_G, chk_P, txtID, chk_D, chk_F, lblMapping, chk_C, chk_M, chk_T,
        ucUpDownTimeOut, chk_N, chk_K, chk_H, Check1, chkUSBSystray, chkRunUSB, lblUSBHost,
        // Page "Load".
        chkLStartup, Check2, Check3, chkISO_Folder, chkFreeSpace, lblPSP, lblListImage, chkLvImage, lblLv_Color,
        lblLv_BackColor,
        // Pages "Ciso..." and "CisoPlus".
        chkExecute, chkCSODelete, chkHideCiso, chkRunCiso, chkCisoTray, lblCiso,
        chkCSOPlusExecute, chkDeleteCisoPlus, chkHideCisoPlus, chkRunCisoPlus, chkCisoPlusTray, lblCisoPlus,
        // Page "Extensions".
        txtYour_Icon, txtYour_Software, txtExt,
        // Page "Guide+".
        chkPNGDefault, lblPNGDefault, ucRTBIndent, chkPNGCount, ucCounter, opt_Image_0, opt_Image_1, opt_Image_2,
        opt_Image_3,
        // Page "Opacity".
        lbl_Opacity_0, lbl_Opacity_1, lbl_Opacity_2, lbl_Opacity_3, lbl_Opacity_4, lbl_Opacity_5,
        // Hidden fields without a key: the network host's ready-made switches, rebuilt when their
        // box changes.
        lblReadOnly, lblPort, lblPassword, lblMaxClient,
        // Fields of other windows.
        frmMain_Option1_0, frmMain_Option1_1, frmMain_Text3, frmMain_Text4,
        frmPOPstation_txtPopstation, frmPOPstation_txtDocMaker, frmPOPstation_txtDocDir,
        frmGameAppMnu_mnuMediaCntrls, frmGameAppMnu_mnuLargePic, frmGameAppMnu_mnuSmallPic, frmGameAppMnu_mnuInfo,
    };
    Q_ENUM(Field)
    static constexpr int kFieldCount = int(Field::frmGameAppMnu_mnuInfo) + 1;

    // Element `index` of a control array given by its first element:
    // element(Field::lbl_Opacity_0, 4) is Field::lbl_Opacity_4.
    static constexpr Field element(Field first, int index) { return Field(int(first) + index); }

    // --- the record ---
    // The one record, made on first use with the values its controls have when they are made.
    // Forms::reset() (a test's fresh program) puts every field back to them.
    static const AppSettings &get();

    // Change a field (nothing happens when it holds the value already): emits changed(field),
    // then runs the field's own rule (the switch texts, the mapping-file rule, the two "Auto
    // Execute" boxes; an option set True clears the others of its group).
    static void setCheck(Field field, int state);
    static void setOption(Field field, bool on);
    static void setNumber(Field field, int value);
    static void setText(Field field, const QString &text);

    using Value = std::variant<Check, bool, int, QString>;
    static Kind kindOf(Field field);
    static Value value(Field field);
    static void setValue(Field field, const Value &value);

    // The field's value in stored form (as Save writes it) and a stored text put into the field
    // as the loader does (false, and the field unchanged, when the text does not convert).
    static QString storedText(Field field);
    static bool applyStoredText(Field field, const QString &text);

    // The design name of a field's editing control ("Check4", "Option1(1)", "lbl_Opacity(4)",
    // "frmMain.Text3").
    static QString controlName(Field field);

    // A key of another window (Owner::OtherWindow), written by that window: into Opt.ini (false
    // and `error` when the write is refused or fails) and into its field, so the window made
    // again shows it.
    static bool writeOwnKey(const QString &section, const QString &key, const QString &value, QString *error = nullptr);

    // The seven icon keys, as the main window's start-up reads them before LoadSettings: the five
    // paths, then the two option buttons; the program icons' pictures follow (ProgramIcons).
    static void loadIconSettings();

    // Save's writes (the 94 keys of the settings window in their order, in one replacement of
    // Opt.ini) and the start-with-the-session entry; false (with `error` saying why) when the
    // file or the entry could not be written.
    static bool save(QString *error = nullptr);

signals:
    void changed(AppSettings::Field field);

public:
    // --- the key table ---
    struct Key
    {
        QString section;   // "Settings", "ADS" or "INI"
        QString key;       // as stored
        QString form;      // design name of the window that holds it ("frmOptions", "frmMain" ...)
        QString control;   // objectName of the control ("Check4", "Option1(0)", "lbl_Opacity(4)")
        Kind kind = Kind::Text;
        Owner owner = Owner::Options;
        std::optional<Field> field;  // none for the keys its window keeps in the file alone
        // The field's value with no Opt.ini, in stored form. For a text field this is what the
        // loader leaves ("" or its filled-in default); `programFolderDefault` marks the pop-up
        // sound path, which is relative to the program folder.
        QString missing;
        bool programFolderDefault = false;
        // Number fields, and text fields that hold a number (minutes, advertisement times,
        // opacities): the range Save holds them in; for a text field, what a text that is no
        // number is saved as.
        std::optional<int> low, high;
        QString numberFallback;
    };

    // Every key, page by page as the settings window shows them, then the keys of other windows.
    static const std::vector<Key> &keys();

    // The entry of a key (section and key matched without regard to case, as the file does);
    // nullptr when there is none.
    static const Key *find(const QString &section, const QString &key);
    // The entry of [Settings] `key`, or of [ADS] `key` when [Settings] has none.
    static const Key *find(const QString &key);
    // The entry that holds `field`; nullptr for a field without a key.
    static const Key *keyOf(Field field);

    // Save's 94 writes in their order: [Settings] 79 keys, [ADS] 6 keys, [Settings] 9 keys.
    struct Write
    {
        QString section;
        QString key;
    };
    static const std::vector<Write> &saveOrder();

    // The no-Opt.ini value of a key as the field holds it (the pop-up sound path resolved against
    // the program folder).
    static QString missingValue(const Key &key);

    // The pop-up sound a fresh start uses: wav/pop-up_block.wav among the program's resources
    // (beside a portable program, under share/quorvane for an installed one; AppPaths::resource).
    static QString defaultPopUpSound();

    // --- values of controls ---
    // Puts a stored text into a control by the key's kind, as the loader does: check and number
    // fields take whole numbers, option fields "True"/"False" (any case) or a number; a text that
    // does not convert leaves the control as it was (false is returned). A text field takes any
    // text. Setting a control runs its change reaction when its value changes.
    static bool applyStoredText(QObject *control, Kind kind, const QString &text);
    // An option button set from code: False clears it even when it is its group's chosen one
    // (the group is then left with none, as the design allows).
    static void setOptionButton(QRadioButton *button, bool on);

    // The text Save writes for a control: a check box's state in decimal, "True"/"False", a spin
    // box's value held within its Min..Max, a text or caption unchanged (a number field of `key`
    // held within its range).
    static QString storedText(const QObject *control, const Key &key);

    // Whole-number reading of a stored text: blanks around it ignored, a decimal fraction rounded
    // to even; nullopt for anything else or a value beyond 32 bits.
    static std::optional<int> wholeNumber(const QString &text);
    // "True"/"False" (any case) or a number (0 false); nullopt for anything else.
    static std::optional<bool> booleanValue(const QString &text);

    // --- favourites ---
    // One favourite: its caption under key n of the favourites section and its folder under the
    // same key of the links section.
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
    static const QList<FavoriteList> &favoriteLists();

    // The caption that marks a dead slot.
    static inline const QString kEmptyFavorite = QStringLiteral("EMPTY");

    // Reads a list from `iniFile` (Opt.ini): keys 1, 2, ... until the first empty caption; slots
    // captioned "EMPTY" are skipped.
    static QList<FavoriteFolder> readFavorites(const FavoriteList &list, const QString &iniFile);

private:
    AppSettings();
    static AppSettings &record();
    using Slot = std::variant<Check *, bool *, int *, QString *>;
    Slot slot(Field field);
    void changeDone(Field field);
    void runRule(Field field);
    void mappingFileRule();

    bool m_mappingRuleRunning = false;
};
