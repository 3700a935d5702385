/*
 * Keeps the program's settings record: one long-lived AppSettings whose fields mirror the settings
 * window's controls, plus a table of Opt.ini keys that ties each section and key to a control, a
 * kind, a missing-value default and, where one exists, a Field. Values enter through the typed
 * setters. These store only real changes, then emit changed and run the rules that make one box
 * update another. Text comes in from Opt.ini through applyStoredText and goes back out through
 * storedText, which clamps numbers to the key's range. save() writes the window's own keys in
 * saveOrder's fixed order inside one settings transaction, and matching conversions exist for live
 * widgets that windows read and write directly.
 */
#include "AppSettings.h"

#include "AppError.h"
#include "AppPaths.h"
#include "Forms.h"
#include "ProgramIcons.h"
#include "Prompts.h"
#include "ReportError.h"
#include "SettingsStore.h"
#include "ucUpDownBox.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMetaEnum>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QWidget>

#include <cmath>
#include <limits>

namespace {

using Key = AppSettings::Key;
using Kind = AppSettings::Kind;
using Owner = AppSettings::Owner;
using Field = AppSettings::Field;
using Write = AppSettings::Write;

// Names shared by the key table: S and A are the two Opt.ini sections of the settings window's
// keys, O is its form name, and kModule is the module passed to Guarded with each click handler's
// name.
const QString S = QStringLiteral("Settings");
const QString A = QStringLiteral("ADS");
const QString O = QStringLiteral("frmOptions");
const QString kModule = QStringLiteral("Options");

// Builds a key of the settings window (form O); owner and field keep Key's defaults, and buildKeys
// fills the field in later by matching names.
Key opt(const QString &section, const QString &key, const QString &control, Kind kind,
        const QString &missing)
{
    Key k;
    k.section = section;
    k.key = key;
    k.form = O;
    k.control = control;
    k.kind = kind;
    k.missing = missing;
    return k;
}

// The missing value is the stored check state as text: "1" for a box ticked by design, else "0".
Key check(const QString &key, const QString &control, bool ticked = false)
{
    return opt(S, key, control, Kind::Check, ticked ? QStringLiteral("1") : QStringLiteral("0"));
}

// A text key whose missing value is empty text.
Key text(const QString &key, const QString &control)
{
    return opt(S, key, control, Kind::Text, QString());
}

// A spin box's field: held within `low`..`high` as its box holds it.
Key number(const QString &key, const QString &control, int low, int high, int design)
{
    // The design value becomes the missing text, so ucPort reads as "7513" when Opt.ini lacks "NET
    // Port".
    Key k = opt(S, key, control, Kind::Number, QString::number(design));
    k.low = low;
    k.high = high;
    return k;
}

// The missing text is "True" for the button selected by design and "False" for the rest of its
// group.
Key option(const QString &key, const QString &control, bool selected)
{
    return opt(S, key, control, Kind::Option, selected ? QStringLiteral("True") : QStringLiteral("False"));
}

// A text field that holds a number in `low`..`high`.
Key numberText(const QString &section, const QString &key, const QString &control, int low,
               int high, const QString &missing, const QString &fallback)
{
    // The kind stays Text: the range and fallback only shape what storedText writes, e.g. Minutes
    // "150" saves as "120" and "abc" saves as the fallback "1".
    Key k = opt(section, key, control, Kind::Text, missing);
    k.low = low;
    k.high = high;
    k.numberFallback = fallback;
    return k;
}

// A key whose value belongs to another window (OtherWindow) or that its owner reads and writes
// only in the file (FileOnly); the section defaults to Settings.
Key other(const QString &key, const QString &form, const QString &control, Kind kind,
          const QString &missing, Owner owner = Owner::OtherWindow, const QString &section = S)
{
    Key k;
    k.section = section;
    k.key = key;
    k.form = form;
    k.control = control;
    k.kind = kind;
    k.owner = owner;
    k.missing = missing;
    return k;
}

// Builds the key table in page order; keys() calls this once and the index is built from the
// result, so a key's position here is the number stored in byName and byField.
std::vector<Key> buildKeys()
{
    std::vector<Key> t;
    // Page "Settings".
    t.push_back(check(QStringLiteral("Stay Ontop"), QStringLiteral("Check4"), true));
    t.push_back(check(QStringLiteral("Auto Refresh"), QStringLiteral("chkRefresh")));
    t.push_back(numberText(S, QStringLiteral("Minutes"), QStringLiteral("txtTime"), 1, 120, QString(),
                           QStringLiteral("1")));
    t.push_back(check(QStringLiteral("Hide Explore"), QStringLiteral("chkHide_Explore"), true));
    t.push_back(check(QStringLiteral("Block Pop_Ups"), QStringLiteral("chkPop_Up"), true));
    {
        Key k = text(QStringLiteral("Pop_Up Sound Path"), QStringLiteral("txtPop_Up"));
        // Only this key's missing value is worked out at run time: missingValue returns the
        // bundled pop-up sound instead of key.missing.
        k.programFolderDefault = true;
        t.push_back(k);
    }
    t.push_back(text(QStringLiteral("Pop Dir"), QStringLiteral("lblPopFolder")));
    // Section "ADS", same page.
    t.push_back(opt(A, QStringLiteral("Large Hide"), QStringLiteral("chk_ADS_L_HIDE"), Kind::Check, QStringLiteral("0")));
    t.push_back(opt(A, QStringLiteral("Large Refresh"), QStringLiteral("chk_ADS_L_Timer"), Kind::Check, QStringLiteral("1")));
    // The two ad timers use "5" as both missing value and fallback, where Minutes has an empty
    // missing value and falls back to "1".
    t.push_back(numberText(A, QStringLiteral("Large Time"), QStringLiteral("txt_L_Time"), 1, 120, QStringLiteral("5"),
                           QStringLiteral("5")));
    t.push_back(opt(A, QStringLiteral("Small Hide"), QStringLiteral("chk_ADS_S_HIDE"), Kind::Check, QStringLiteral("0")));
    t.push_back(opt(A, QStringLiteral("Small Refresh"), QStringLiteral("chk_ADS_S_Timer"), Kind::Check, QStringLiteral("1")));
    t.push_back(numberText(A, QStringLiteral("Small Time"), QStringLiteral("txt_S_Time"), 1, 120, QStringLiteral("5"),
                           QStringLiteral("5")));
    // Page "SystemTray" (read by the main window's start-up).
    t.push_back(option(QStringLiteral("Icon Select0"), QStringLiteral("Option1(0)"), true));
    t.push_back(option(QStringLiteral("Icon Select1"), QStringLiteral("Option1(1)"), false));
    t.push_back(text(QStringLiteral("ICO Path"), QStringLiteral("lblIconPath")));
    t.push_back(text(QStringLiteral("USB_IcoPath"), QStringLiteral("lblUSBIconPath")));
    t.push_back(text(QStringLiteral("NET_IcoPath"), QStringLiteral("lblNETIconPath")));
    t.push_back(text(QStringLiteral("Ciso_IcoPath"), QStringLiteral("lblCisoIconPath")));
    t.push_back(text(QStringLiteral("CisoPlus_IcoPath"), QStringLiteral("lblCisoPlusIconPath")));
    // Page "Unload".
    t.push_back(check(QStringLiteral("Close Usb"), QStringLiteral("chkUSB")));
    t.push_back(check(QStringLiteral("Close Net"), QStringLiteral("chkNET")));
    // Page "NetHost".
    t.push_back(number(QStringLiteral("NET Port"), QStringLiteral("ucPort"), 0, 65000, 7513));
    t.push_back(check(QStringLiteral("USE Port"), QStringLiteral("chkPort")));
    t.push_back(text(QStringLiteral("NET Password"), QStringLiteral("txtPassword")));
    t.push_back(check(QStringLiteral("USE Password"), QStringLiteral("chkPassword")));
    t.push_back(number(QStringLiteral("NET MaxClient"), QStringLiteral("ucMaxClient"), 0, 20, 10));
    t.push_back(check(QStringLiteral("USE MaxClient"), QStringLiteral("chkMaxClient")));
    t.push_back(check(QStringLiteral("USE ReadOnly"), QStringLiteral("chkReadOnly")));
    t.push_back(check(QStringLiteral("Hide NetHost"), QStringLiteral("Check9")));
    t.push_back(check(QStringLiteral("Net_Systray"), QStringLiteral("chkNETSystray")));
    t.push_back(check(QStringLiteral("Check NET_Process"), QStringLiteral("chkRunNET")));
    t.push_back(text(QStringLiteral("Nethostfs"), QStringLiteral("lblNetHost")));
    // Page "UsbHost".
    t.push_back(check(QStringLiteral("verbose"), QStringLiteral("chk_V")));
    t.push_back(check(QStringLiteral("more_verbose"), QStringLiteral("chk_VV")));
    t.push_back(check(QStringLiteral("base_port"), QStringLiteral("chk_B")));
    t.push_back(number(QStringLiteral("base_port_number"), QStringLiteral("ucUpDownBase"), 1, 1000, 1000));
    t.push_back(check(QStringLiteral("global_bind"), QStringLiteral("chk_G")));
    t.push_back(check(QStringLiteral("product_id"), QStringLiteral("chk_P")));
    t.push_back(text(QStringLiteral("product_id_number"), QStringLiteral("txtID")));
    t.push_back(check(QStringLiteral("print_transfers"), QStringLiteral("chk_D")));
    t.push_back(check(QStringLiteral("drive_mapping"), QStringLiteral("chk_F")));
    t.push_back(text(QStringLiteral("drive_mapping_file"), QStringLiteral("lblMapping")));
    t.push_back(check(QStringLiteral("case_sensative"), QStringLiteral("chk_C")));
    t.push_back(check(QStringLiteral("convert_slashes"), QStringLiteral("chk_M")));
    t.push_back(check(QStringLiteral("usb_timeout"), QStringLiteral("chk_T")));
    t.push_back(number(QStringLiteral("usb_timeout_time"), QStringLiteral("ucUpDownTimeOut"), 0, 1000, 1000));
    t.push_back(check(QStringLiteral("pcterm"), QStringLiteral("chk_N")));
    t.push_back(check(QStringLiteral("disable_keyboard"), QStringLiteral("chk_K")));
    t.push_back(check(QStringLiteral("print_help"), QStringLiteral("chk_H")));
    t.push_back(check(QStringLiteral("Hide UsbHost"), QStringLiteral("Check1")));
    t.push_back(check(QStringLiteral("Usb_Systray"), QStringLiteral("chkUSBSystray")));
    t.push_back(check(QStringLiteral("Check USB_Process"), QStringLiteral("chkRunUSB")));
    t.push_back(text(QStringLiteral("USBhostfs"), QStringLiteral("lblUSBHost")));
    // Page "Load".
    t.push_back(check(QStringLiteral("Windows Boot"), QStringLiteral("chkLStartup")));
    t.push_back(check(QStringLiteral("Hide Quorvane"), QStringLiteral("Check2")));
    t.push_back(check(QStringLiteral("Auto Start"), QStringLiteral("Check3")));
    t.push_back(check(QStringLiteral("ISO Folder"), QStringLiteral("chkISO_Folder")));
    t.push_back(check(QStringLiteral("Check FreeSpace"), QStringLiteral("chkFreeSpace"), true));
    t.push_back(text(QStringLiteral("Xpsp"), QStringLiteral("lblPSP")));
    t.push_back(text(QStringLiteral("ListView Image"), QStringLiteral("lblListImage")));
    t.push_back(check(QStringLiteral("Enable Lv_Image"), QStringLiteral("chkLvImage"), true));
    t.push_back(text(QStringLiteral("Lv_ForeColor"), QStringLiteral("lblLv_Color")));
    t.push_back(text(QStringLiteral("Lv_BackColor"), QStringLiteral("lblLv_BackColor")));
    // Page "Ciso...".
    t.push_back(check(QStringLiteral("Auto Execute"), QStringLiteral("chkExecute")));
    t.push_back(check(QStringLiteral("Auto Delete CSO"), QStringLiteral("chkCSODelete")));
    t.push_back(check(QStringLiteral("Hide Ciso"), QStringLiteral("chkHideCiso")));
    t.push_back(check(QStringLiteral("Ciso Process"), QStringLiteral("chkRunCiso")));
    t.push_back(check(QStringLiteral("Ciso_Systray"), QStringLiteral("chkCisoTray")));
    t.push_back(text(QStringLiteral("Ciso Directory"), QStringLiteral("lblCiso")));
    // Page "CisoPlus".
    t.push_back(check(QStringLiteral("Auto CSOPlusExecute"), QStringLiteral("chkCSOPlusExecute")));
    t.push_back(check(QStringLiteral("Auto Delete CSOPlus"), QStringLiteral("chkDeleteCisoPlus")));
    t.push_back(check(QStringLiteral("Hide CisoPlus"), QStringLiteral("chkHideCisoPlus")));
    t.push_back(check(QStringLiteral("CisoPlus Process"), QStringLiteral("chkRunCisoPlus")));
    t.push_back(check(QStringLiteral("CisoPlus_Systray"), QStringLiteral("chkCisoPlusTray")));
    t.push_back(text(QStringLiteral("CisoPlus Directory"), QStringLiteral("lblCisoPlus")));
    // Page "Extensions".
    t.push_back(text(QStringLiteral("Custom Icon"), QStringLiteral("txtYour_Icon")));
    t.push_back(text(QStringLiteral("Custom Software"), QStringLiteral("txtYour_Software")));
    t.push_back(text(QStringLiteral("Custom Extensions"), QStringLiteral("txtExt")));
    // Page "Guide+".
    t.push_back(check(QStringLiteral("USE_PNG Default"), QStringLiteral("chkPNGDefault")));
    t.push_back(text(QStringLiteral("PNG Default"), QStringLiteral("lblPNGDefault")));
    t.push_back(number(QStringLiteral("Left Margin"), QStringLiteral("ucRTBIndent"), 0, 60, 21));
    t.push_back(check(QStringLiteral("PNG_Save Count"), QStringLiteral("chkPNGCount")));
    t.push_back(number(QStringLiteral("PNG Counter"), QStringLiteral("ucCounter"), 0, 9999, 0));
    t.push_back(option(QStringLiteral("Image Top_Left"), QStringLiteral("opt_Image(0)"), false));
    t.push_back(option(QStringLiteral("Image Top_Right"), QStringLiteral("opt_Image(1)"), true));
    t.push_back(option(QStringLiteral("Image Bottom_Left"), QStringLiteral("opt_Image(2)"), false));
    t.push_back(option(QStringLiteral("Image Bottom_Right"), QStringLiteral("opt_Image(3)"), false));
    // Page "Opacity".
    const char *windows[] = {"Main", "Explorer", "Records", "Ciso", "Guide+", "Web"};
    // Six opacity keys, "Transparent Main" to "Transparent Web", are bound to lbl_Opacity(0) to
    // (5). Each is text held in 0..255, with "255" used both when the key is missing and when the
    // text is not a number.
    for (int i = 0; i < 6; ++i) {
        t.push_back(numberText(S, QStringLiteral("Transparent ") + QLatin1String(windows[i]),
                               QStringLiteral("lbl_Opacity(%1)").arg(i), 0, 255, QStringLiteral("255"),
                               QStringLiteral("255")));
    }

    // Keys of other windows: Save leaves them to their owners.
    const QString main = QStringLiteral("frmMain");
    const QString pop = QStringLiteral("frmPOPstation");
    const QString mnu = QStringLiteral("frmGameAppMnu");
    const QString ciso = QStringLiteral("frmCiso");
    // frmMain's two stream options form their own group in kGroups, separate from the tray icon
    // options Option1(0) and (1) of the settings window even though the control names are the
    // same.
    t.push_back(other(QStringLiteral("USB Stream"), main, QStringLiteral("Option1(0)"), Kind::Option, QStringLiteral("True")));
    t.push_back(other(QStringLiteral("NET Stream"), main, QStringLiteral("Option1(1)"), Kind::Option, QStringLiteral("False")));
    t.push_back(other(QStringLiteral("Dir"), main, QStringLiteral("Text3"), Kind::Text, QString()));
    t.push_back(other(QStringLiteral("Path"), main, QStringLiteral("Text4"), Kind::Text, QString()));
    t.push_back(other(QStringLiteral("POPstation Dir"), pop, QStringLiteral("txtPopstation"), Kind::Text, QString()));
    t.push_back(other(QStringLiteral("DocMaker Exe"), pop, QStringLiteral("txtDocMaker"), Kind::Text, QString()));
    t.push_back(other(QStringLiteral("DocMaker Dir"), pop, QStringLiteral("txtDocDir"), Kind::Text, QString()));
    t.push_back(other(QStringLiteral("Media Controls"), mnu, QStringLiteral("mnuMediaCntrls"), Kind::Option, QStringLiteral("False")));
    t.push_back(other(QStringLiteral("Info"), mnu, QStringLiteral("mnuInfo"), Kind::Option, QStringLiteral("False")));
    t.push_back(other(QStringLiteral("Small Pic"), mnu, QStringLiteral("mnuSmallPic"), Kind::Option, QStringLiteral("False")));
    t.push_back(other(QStringLiteral("Large Pic"), mnu, QStringLiteral("mnuLargePic"), Kind::Option, QStringLiteral("False")));
    // FileOnly keys get no field, so storedText(Field) and applyStoredText(Field) never reach
    // them.
    t.push_back(other(QStringLiteral("Browse Dir"), QStringLiteral("frmGameApp"), QString(), Kind::Text, QString(),
                      Owner::FileOnly));
    t.push_back(other(QStringLiteral("Vid Dir"), QStringLiteral("frmMenu"), QString(), Kind::Text, QString(), Owner::FileOnly));
    // The compressor window reads and writes its own keys (Owner::FileOnly).
    const struct
    {
        const char *key, *control;
    } cisoNumbers[] = {{"Ciso Compress", "ucUpDownBox1"}, {"-ln lvl", "ucUpDownBox3"}, {"-qn lvl", "ucQ"}};
    // The three compressor spin boxes share the missing value "9" and have no range, so nothing
    // here clamps them.
    for (const auto &c : cisoNumbers)
        t.push_back(other(QLatin1String(c.key), ciso, QLatin1String(c.control), Kind::Number, QStringLiteral("9"),
                          Owner::FileOnly));
    const char *cisoChecks[][2] = {
        {"optimized compression", "chkOpt"}, {"threaded compression", "chkMT"}, {"-rm_update", "chkRm_Update"},
        {"compression level", "chkl"},       {"threshold percentage", "chkT"},  {"video files", "chkVid"},
        {"audio files", "chkAud"},           {"file extension", "chkExt"},      {"-rm_aud", "chkRm_Aud"},
        {"-rm_ext", "chkRm_Ext"},            {"-rm_vid", "chkRm_Vid"},
    };
    for (const auto &c : cisoChecks)
        t.push_back(other(QLatin1String(c[0]), ciso, QLatin1String(c[1]), Kind::Check, QStringLiteral("0"), Owner::FileOnly));
    t.push_back(other(QStringLiteral("percentages"), ciso, QStringLiteral("txtT"), Kind::Text, QString(), Owner::FileOnly));
    t.push_back(other(QStringLiteral("extensions"), ciso, QStringLiteral("txtExt"), Kind::Text, QString(), Owner::FileOnly));
    // The only key outside Settings and ADS; its name repeats the "Path" of Text4, and the index
    // keeps the two apart by section.
    t.push_back(other(QStringLiteral("Path"), main, QStringLiteral("Text1"), Kind::Text, QString(), Owner::FileOnly,
                      QStringLiteral("INI")));
    // The field of each key that has one: the control's name, an element "Name(i)" as Name_i,
    // another window's control after its window's name.
    const QMetaEnum fields = QMetaEnum::fromType<AppSettings::Field>();
    // Names are matched like this: "opt_Image(2)" becomes opt_Image_2 and frmMain's "Option1(0)"
    // becomes frmMain_Option1_0. A name with no Field value leaves the key without a field, and
    // save() then writes empty text for it.
    for (Key &k : t) {
        if (k.owner == Owner::FileOnly)
            continue;
        QString name = k.control;
        name.replace(QLatin1Char('('), QLatin1Char('_')).remove(QLatin1Char(')'));
        if (k.owner == Owner::OtherWindow)
            name = k.form + QLatin1Char('_') + name;
        bool ok = false;
        // keyToValue needs an exact Latin-1 match, so case and spelling must agree with the Field
        // enum.
        const int value = fields.keyToValue(name.toLatin1().constData(), &ok);
        if (ok)
            k.field = Field(value);
    }
    return t;
}


// Lookup tables over keys(): one by lower-cased section and key, one by Field.
struct Index
{
    QHash<QString, int> byName;   // "section\nkey", lower case
    std::array<int, AppSettings::kFieldCount> byField{};   // -1: a field without a key
};

// Lower-casing makes find() ignore case, so ("settings", "minutes") finds the Minutes key; the
// newline separator keeps section and key from running together.
QString indexKey(const QString &section, const QString &key)
{
    return section.toLower() + QLatin1Char('\n') + key.toLower();
}

const Index &index()
{
    // Built once, on the first lookup, after keys() has built the table; a section/key pair or
    // field listed twice would point to its last entry.
    static const Index idx = [] {
        Index i;
        i.byField.fill(-1);
        const auto &all = AppSettings::keys();
        for (int n = 0; n < int(all.size()); ++n) {
            i.byName.insert(indexKey(all[n].section, all[n].key), n);
            if (all[n].field)
                i.byField[std::size_t(*all[n].field)] = n;
        }
        return i;
    }();
    return idx;
}

// VB's rounding of a fraction to a whole number: halves go to the even neighbour.
std::optional<int> roundToInt(double d)
{
    // NaN and infinities have no whole number.
    if (!std::isfinite(d))
        return std::nullopt;
    const double r = std::nearbyint(d); // the default rounding mode rounds halves to even
    // 2.5 rounds to 2 and 3.5 to 4; a result beyond int's range, such as 1e12, gives nothing
    // instead of wrapping.
    if (r < double(std::numeric_limits<int>::min()) || r > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(r);
}

// The option groups: an option set True clears the others of its group.
struct Group
{
    // The group's members are the count Field values starting here, so the enum must keep each
    // group's elements adjacent and in order.
    Field first;
    int count;
};
// The tray icon choice, the overlay corner, and frmMain's USB/NET stream choice.
const Group kGroups[] = {{Field::Option1_0, 2}, {Field::opt_Image_0, 4}, {Field::frmMain_Option1_0, 2}};

// Returns the group whose run of Field values holds f, or null when f belongs to no group; e.g.
// opt_Image_2 lies within opt_Image_0 plus 0..3.
const Group *groupOf(Field f)
{
    for (const Group &g : kGroups) {
        if (int(f) >= int(g.first) && int(f) < int(g.first) + g.count)
            return &g;
    }
    return nullptr;
}

// The check state as stored: 0 unticked, 1 ticked, 2 grey.
QString checkText(int state)
{
    return QString::number(state);
}

// Options are stored as the words True and False, which booleanValue reads back in any case.
QString optionText(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The fields

int AppSettingsFields::opacity(int index) const
{
    // An out-of-range index or a text that is not a number gives full opacity. Otherwise the value
    // is clamped, so "300" gives 255, "-5" gives 0 and "127.5" rounds to 128.
    if (index < 0 || index >= int(lbl_Opacity.size()))
        return 255;
    const auto v = AppSettings::wholeNumber(lbl_Opacity[std::size_t(index)]);
    return v ? qBound(0, *v, 255) : 255;
}

int AppSettingsFields::overlayCorner() const
{
    // Returns the index 0..3 of the first selected corner, or -1 when none is selected, a state
    // setOptionButton allows.
    for (int i = 0; i < int(opt_Image.size()); ++i) {
        if (opt_Image[std::size_t(i)])
            return i;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------
// The record

AppSettings::AppSettings()
{
    setObjectName(QStringLiteral("AppSettings"));
}

AppSettings &AppSettings::record()
{
    // Never destroyed: windows that go at the end of the program may still read it.
    static AppSettings *one = [] {
        auto *r = new AppSettings;
        // On a form reset only the fields (the AppSettingsFields base) return to their defaults.
        // The QObject part and its connections stay, and no changed signal is emitted for the
        // values dropped.
        Forms::onReset([r] { static_cast<AppSettingsFields &>(*r) = AppSettingsFields(); });
        return r;
    }();
    return *one;
}

const AppSettings &AppSettings::get()
{
    // Read-only access to the same record.
    return record();
}

AppSettings::Slot AppSettings::slot(Field field)
{
    // Maps each Field to a pointer into the record; the pointer's type (Check, bool, int or
    // QString) is what kindOf and the typed setters go by.
    switch (field) {
    case Field::Check4: return &Check4;
    case Field::chkRefresh: return &chkRefresh;
    case Field::txtTime: return &txtTime;
    case Field::chkHide_Explore: return &chkHide_Explore;
    case Field::chkPop_Up: return &chkPop_Up;
    case Field::txtPop_Up: return &txtPop_Up;
    case Field::lblPopFolder: return &lblPopFolder;
    case Field::chk_ADS_L_HIDE: return &chk_ADS_L_HIDE;
    case Field::chk_ADS_L_Timer: return &chk_ADS_L_Timer;
    case Field::txt_L_Time: return &txt_L_Time;
    case Field::chk_ADS_S_HIDE: return &chk_ADS_S_HIDE;
    case Field::chk_ADS_S_Timer: return &chk_ADS_S_Timer;
    case Field::txt_S_Time: return &txt_S_Time;
    case Field::Option1_0: return &Option1[0];
    case Field::Option1_1: return &Option1[1];
    case Field::lblIconPath: return &lblIconPath;
    case Field::lblUSBIconPath: return &lblUSBIconPath;
    case Field::lblNETIconPath: return &lblNETIconPath;
    case Field::lblCisoIconPath: return &lblCisoIconPath;
    case Field::lblCisoPlusIconPath: return &lblCisoPlusIconPath;
    case Field::chkUSB: return &chkUSB;
    case Field::chkNET: return &chkNET;
    case Field::ucPort: return &ucPort;
    case Field::chkPort: return &chkPort;
    case Field::txtPassword: return &txtPassword;
    case Field::chkPassword: return &chkPassword;
    case Field::ucMaxClient: return &ucMaxClient;
    case Field::chkMaxClient: return &chkMaxClient;
    case Field::chkReadOnly: return &chkReadOnly;
    case Field::Check9: return &Check9;
    case Field::chkNETSystray: return &chkNETSystray;
    case Field::chkRunNET: return &chkRunNET;
    case Field::lblNetHost: return &lblNetHost;
    case Field::chk_V: return &chk_V;
    case Field::chk_VV: return &chk_VV;
    case Field::chk_B: return &chk_B;
    case Field::ucUpDownBase: return &ucUpDownBase;
    case Field::chk_G: return &chk_G;
    case Field::chk_P: return &chk_P;
    case Field::txtID: return &txtID;
    case Field::chk_D: return &chk_D;
    case Field::chk_F: return &chk_F;
    case Field::lblMapping: return &lblMapping;
    case Field::chk_C: return &chk_C;
    case Field::chk_M: return &chk_M;
    case Field::chk_T: return &chk_T;
    case Field::ucUpDownTimeOut: return &ucUpDownTimeOut;
    case Field::chk_N: return &chk_N;
    case Field::chk_K: return &chk_K;
    case Field::chk_H: return &chk_H;
    case Field::Check1: return &Check1;
    case Field::chkUSBSystray: return &chkUSBSystray;
    case Field::chkRunUSB: return &chkRunUSB;
    case Field::lblUSBHost: return &lblUSBHost;
    case Field::chkLStartup: return &chkLStartup;
    case Field::Check2: return &Check2;
    case Field::Check3: return &Check3;
    case Field::chkISO_Folder: return &chkISO_Folder;
    case Field::chkFreeSpace: return &chkFreeSpace;
    case Field::lblPSP: return &lblPSP;
    case Field::lblListImage: return &lblListImage;
    case Field::chkLvImage: return &chkLvImage;
    case Field::lblLv_Color: return &lblLv_Color;
    case Field::lblLv_BackColor: return &lblLv_BackColor;
    case Field::chkExecute: return &chkExecute;
    case Field::chkCSODelete: return &chkCSODelete;
    case Field::chkHideCiso: return &chkHideCiso;
    case Field::chkRunCiso: return &chkRunCiso;
    case Field::chkCisoTray: return &chkCisoTray;
    case Field::lblCiso: return &lblCiso;
    case Field::chkCSOPlusExecute: return &chkCSOPlusExecute;
    case Field::chkDeleteCisoPlus: return &chkDeleteCisoPlus;
    case Field::chkHideCisoPlus: return &chkHideCisoPlus;
    case Field::chkRunCisoPlus: return &chkRunCisoPlus;
    case Field::chkCisoPlusTray: return &chkCisoPlusTray;
    case Field::lblCisoPlus: return &lblCisoPlus;
    case Field::txtYour_Icon: return &txtYour_Icon;
    case Field::txtYour_Software: return &txtYour_Software;
    case Field::txtExt: return &txtExt;
    case Field::chkPNGDefault: return &chkPNGDefault;
    case Field::lblPNGDefault: return &lblPNGDefault;
    case Field::ucRTBIndent: return &ucRTBIndent;
    case Field::chkPNGCount: return &chkPNGCount;
    case Field::ucCounter: return &ucCounter;
    case Field::opt_Image_0: return &opt_Image[0];
    case Field::opt_Image_1: return &opt_Image[1];
    case Field::opt_Image_2: return &opt_Image[2];
    case Field::opt_Image_3: return &opt_Image[3];
    case Field::lbl_Opacity_0: return &lbl_Opacity[0];
    case Field::lbl_Opacity_1: return &lbl_Opacity[1];
    case Field::lbl_Opacity_2: return &lbl_Opacity[2];
    case Field::lbl_Opacity_3: return &lbl_Opacity[3];
    case Field::lbl_Opacity_4: return &lbl_Opacity[4];
    case Field::lbl_Opacity_5: return &lbl_Opacity[5];
    case Field::lblReadOnly: return &lblReadOnly;
    case Field::lblPort: return &lblPort;
    case Field::lblPassword: return &lblPassword;
    case Field::lblMaxClient: return &lblMaxClient;
    case Field::frmMain_Option1_0: return &frmMain.Option1[0];
    case Field::frmMain_Option1_1: return &frmMain.Option1[1];
    case Field::frmMain_Text3: return &frmMain.Text3;
    case Field::frmMain_Text4: return &frmMain.Text4;
    case Field::frmPOPstation_txtPopstation: return &frmPOPstation.txtPopstation;
    case Field::frmPOPstation_txtDocMaker: return &frmPOPstation.txtDocMaker;
    case Field::frmPOPstation_txtDocDir: return &frmPOPstation.txtDocDir;
    case Field::frmGameAppMnu_mnuMediaCntrls: return &frmGameAppMnu.mnuMediaCntrls;
    case Field::frmGameAppMnu_mnuLargePic: return &frmGameAppMnu.mnuLargePic;
    case Field::frmGameAppMnu_mnuSmallPic: return &frmGameAppMnu.mnuSmallPic;
    case Field::frmGameAppMnu_mnuInfo: return &frmGameAppMnu.mnuInfo;
    }
    // A Field value not listed above yields a null text pointer.
    return static_cast<QString *>(nullptr);
}

AppSettings::Kind AppSettings::kindOf(Field field)
{
    // Goes by the position of the alternative slot() holds: 0 is a check, 1 an option, 2 a number
    // and any other a text. This switch must therefore follow the order of Slot's alternatives.
    switch (record().slot(field).index()) {
    case 0:
        return Kind::Check;
    case 1:
        return Kind::Option;
    case 2:
        return Kind::Number;
    default:
        return Kind::Text;
    }
}

AppSettings::Value AppSettings::value(Field field)
{
    // Copies the field's current value out as the variant alternative that matches its kind.
    return std::visit([](auto *p) -> Value { return *p; }, record().slot(field));
}

void AppSettings::setValue(Field field, const Value &value)
{
    // Sends the value to the setter that matches its type; a value whose type does not fit the
    // field's slot is dropped by that setter's get_if test.
    std::visit(
        [field](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Check>)
                setCheck(field, v.state);
            else if constexpr (std::is_same_v<T, bool>)
                setOption(field, v);
            else if constexpr (std::is_same_v<T, int>)
                setNumber(field, v);
            else
                setText(field, v);
        },
        value);
}

void AppSettings::setCheck(Field field, int state)
{
    AppSettings &r = record();
    const Slot s = r.slot(field);
    auto *p = std::get_if<Check *>(&s);
    // A field of another kind, or an unchanged state, does nothing: no signal and no rule. The
    // same test in every setter is what stops the rules from looping.
    if (!p || (*p)->state == state)
        return;
    (*p)->state = state;
    r.changeDone(field);
}

void AppSettings::setNumber(Field field, int value)
{
    AppSettings &r = record();
    const Slot s = r.slot(field);
    auto *p = std::get_if<int *>(&s);
    // Same no-op rule as setCheck: a wrong kind or an equal number stores nothing and emits
    // nothing.
    if (!p || **p == value)
        return;
    **p = value;
    r.changeDone(field);
}

void AppSettings::setText(Field field, const QString &text)
{
    AppSettings &r = record();
    const Slot s = r.slot(field);
    auto *p = std::get_if<QString *>(&s);
    if (!p || **p == text)
        return;
    **p = text;
    r.changeDone(field);
}

void AppSettings::setOption(Field field, bool on)
{
    AppSettings &r = record();
    const Slot s = r.slot(field);
    auto *p = std::get_if<bool *>(&s);
    if (!p || **p == on)
        return;
    **p = on;
    // As an option button set from code: the one chosen before is cleared first.
    if (on) {
        // The others are cleared through setOption, which does nothing for buttons already False,
        // so only the previously selected member changes and emits changed, before this field
        // does.
        if (const Group *g = groupOf(field)) {
            for (int i = 0; i < g->count; ++i) {
                const Field other = element(g->first, i);
                if (other != field)
                    setOption(other, false);
            }
        }
    }
    // This field's new value was stored before the others were cleared, so listeners of their
    // signals already see the new choice.
    r.changeDone(field);
}

void AppSettings::changeDone(Field field)
{
    // Listeners hear the change before the rule runs; any field a rule changes emits its own
    // changed after this one.
    emit changed(field);
    runRule(field);
}

void AppSettings::runRule(Field field)
{
    // The reactions of the settings window's boxes that change other fields.
    switch (field) {
    // Each of these four rules builds a command-line fragment for the network host into its label,
    // e.g. chkPort ticked with ucPort 7513 gives lblPort " -p 7513", and unticking empties it.
    // Each label is rebuilt when its check box changes.
    case Field::chkReadOnly:
        Guarded(kModule, QStringLiteral("chkReadOnly_Click"), [&] {
            setText(Field::lblReadOnly, chkReadOnly.ticked() ? QStringLiteral(" -r") : QString());
        });
        break;
    case Field::chkMaxClient:
        Guarded(kModule, QStringLiteral("chkMaxClient_Click"), [&] {
            setText(Field::lblMaxClient,
                    chkMaxClient.ticked() ? QStringLiteral(" -c ") + QString::number(ucMaxClient) : QString());
        });
        break;
    case Field::chkPassword:
        // The text as typed: no quoting, blanks kept (the host server receives it as one
        // argument).
        Guarded(kModule, QStringLiteral("chkPassword_Click"), [&] {
            setText(Field::lblPassword, chkPassword.ticked() ? QStringLiteral(" -l ") + txtPassword : QString());
        });
        break;
    case Field::chkPort:
        Guarded(kModule, QStringLiteral("chkPort_Click"), [&] {
            setText(Field::lblPort, chkPort.ticked() ? QStringLiteral(" -p ") + QString::number(ucPort) : QString());
        });
        break;
    case Field::chk_F:
        mappingFileRule();
        break;
    case Field::chkExecute:
        // The two "Auto Execute" boxes: ticking one clears the other.
        if (chkExecute.ticked())
            setCheck(Field::chkCSOPlusExecute, 0);
        break;
    case Field::chkCSOPlusExecute:
        if (chkCSOPlusExecute.ticked())
            setCheck(Field::chkExecute, 0);
        break;
    default:
        break;
    }
}

void AppSettings::mappingFileRule()
{
    Guarded(kModule, QStringLiteral("chk_F_Click"), [&] {
        // -f needs a mapping file, whatever the box's new value. Clearing the box from here does
        // not come back to the message.
        if (m_mappingRuleRunning || !lblMapping.isEmpty())
            return;
        // Over the settings window when the user ticked it there.
        auto *options = qobject_cast<QWidget *>(Forms::existing(O));
        Prompts::MsgBox(QStringLiteral("You must select a file\r\n\r\nLoad the host drive mappings from a file"),
                        Prompts::Critical + Prompts::OKOnly, QStringLiteral("Quorvane: USBHostfs"),
                        options && options->isVisible() ? options : nullptr);
        // The flag makes the chk_F rule that setCheck triggers return at once; without it,
        // clearing a ticked box would run this rule again and show the message a second time.
        m_mappingRuleRunning = true;
        setCheck(Field::chk_F, 0);
        m_mappingRuleRunning = false;
    });
}

QString AppSettings::storedText(Field field)
{
    // The key supplies the range; a field without a key, such as lblReadOnly, is written
    // unclamped.
    const Key *key = keyOf(field);
    return std::visit(
        [key](auto *p) -> QString {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, Check>) {
                return checkText(p->state);
            } else if constexpr (std::is_same_v<T, bool>) {
                return optionText(*p);
            } else if constexpr (std::is_same_v<T, int>) {
                // A value typed into a box may stand outside its range: what is saved is within.
                return QString::number(key && key->low && key->high ? qBound(*key->low, *p, *key->high) : *p);
            } else {
                // Only keys given a range (the numberText keys) are parsed. Empty text stays
                // empty, and text that is not a number becomes the key's fallback, e.g. Small Time
                // "abc" saves as "5".
                if (key && key->low && key->high && !p->isEmpty()) {
                    const auto v = wholeNumber(*p);
                    return v ? QString::number(qBound(*key->low, *v, *key->high)) : key->numberFallback;
                }
                return *p;
            }
        },
        record().slot(field));
}

bool AppSettings::applyStoredText(Field field, const QString &text)
{
    // The reverse of storedText. It returns false and leaves the field as it was when the text
    // does not fit the kind, e.g. "3" for a check box or "yes" for an option.
    const Key *key = keyOf(field);
    switch (kindOf(field)) {
    case Kind::Check: {
        const auto v = wholeNumber(text);
        // A check box takes 0, 1 and 2; any other number is an invalid value and is not taken.
        if (!v || *v < 0 || *v > 2)
            return false;
        setCheck(field, *v);
        return true;
    }
    case Kind::Option: {
        // booleanValue takes True or False in any case, or a number, where nonzero means True.
        const auto v = booleanValue(text);
        if (!v)
            return false;
        setOption(field, *v);
        return true;
    }
    case Kind::Number: {
        // e.g. "70000" for ucPort is stored as 65000, and "2.5" is rounded to 2 before clamping.
        const auto v = wholeNumber(text);
        if (!v)
            return false;
        // Held within the range as its spin box holds a number set from code.
        setNumber(field, key && key->low && key->high ? qBound(*key->low, *v, *key->high) : *v);
        return true;
    }
    case Kind::Text:
        // Text is always taken as it is; a numberText key is clamped only when saved, not when
        // read.
        setText(field, text);
        return true;
    }
    return false;
}

QString AppSettings::controlName(Field field)
{
    // A field with a key is named as in the table, with the window's name in front for another
    // window's control ("frmMain.Option1(0)"); a field without a key falls back to its enum name,
    // e.g. "lblPort".
    if (const Key *k = keyOf(field))
        return k->owner == Owner::OtherWindow ? k->form + QLatin1Char('.') + k->control : k->control;
    return QLatin1String(QMetaEnum::fromType<Field>().valueToKey(int(field)));
}

bool AppSettings::writeOwnKey(const QString &section, const QString &key, const QString &value, QString *error)
{
    // For another window's key, the record's copy is updated before the file is written, so
    // readers of the record see the new value whatever WriteOpt returns; a value applyStoredText
    // rejects is still written to the file.
    if (const Key *k = find(section, key); k && k->field && k->owner == Owner::OtherWindow)
        applyStoredText(*k->field, value);
    return WriteOpt(section, key, value, error);
}

void AppSettings::loadIconSettings()
{
    // Reads straight from Opt.ini, with empty text for a missing key.
    const auto read = [](const QString &key) { return ReadOpt(S, key, QString()); };
    setText(Field::lblIconPath, read(QStringLiteral("ICO Path")));
    setText(Field::lblNETIconPath, read(QStringLiteral("NET_IcoPath")));
    setText(Field::lblUSBIconPath, read(QStringLiteral("USB_IcoPath")));
    setText(Field::lblCisoIconPath, read(QStringLiteral("Ciso_IcoPath")));
    setText(Field::lblCisoPlusIconPath, read(QStringLiteral("CisoPlus_IcoPath")));
    // Empty or invalid text leaves an option as it was. If both are "True", Icon Select0 is
    // applied first and Icon Select1 then clears it through the group, so Option1_1 wins.
    applyStoredText(Field::Option1_0, read(QStringLiteral("Icon Select0")));
    applyStoredText(Field::Option1_1, read(QStringLiteral("Icon Select1")));
    // Runs last, so the icons load from the paths and the choice just set.
    ProgramIcons::loadFromSettings();
}

namespace {

// The per-user autostart value that the Load At Startup box controls; RegWrite stores the
// program's path in it.
const QString kRunValue = QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\\Quorvane");

} // namespace

bool AppSettings::save(QString *error)
{
    QStringList problems;
    // The start-with-the-session entry follows "Load At Startup"; the grey state leaves it alone.
    const int boot = get().chkLStartup.state;
    // Both autostart failures are collected instead of returned, so the Opt.ini write below still
    // runs.
    if (boot == 1 && !RegWrite(kRunValue, QCoreApplication::applicationFilePath()))
        problems << QStringLiteral("The autostart entry %1 could not be written.")
                        .arg(QDir::toNativeSeparators(AutostartEntryPath()));
    if (boot == 0 && !RegDelete(kRunValue))
        problems << QStringLiteral("The autostart entry %1 could not be removed.")
                        .arg(QDir::toNativeSeparators(AutostartEntryPath()));

    // Every key in one replacement of Opt.ini: a kill, a full disk or a refused value leaves the
    // old file whole.
    SettingsTransaction transaction;
    // Holds the reason for the first failure, whether from WriteOpt or from commitSave.
    QString why;
    bool written = true;
    for (const Write &w : saveOrder()) {
        const Key *key = find(w.section, w.key);
        // Each value comes from the record through storedText; a saveOrder entry without a keyed
        // field is written as empty text.
        const QString value = key && key->field ? storedText(*key->field) : QString();
        // The first failed write ends the loop, and the short-circuit below then skips commitSave.
        if (!WriteOpt(w.section, w.key, value, &why)) {
            written = false;
            break;
        }
    }
    if (!written || !transaction.commitSave(&why))
        problems << QStringLiteral("The settings could not be written to %1: %2")
                        .arg(QDir::toNativeSeparators(AppPaths::optIni()), why);
    // On success *error is set to empty text.
    if (error)
        *error = problems.join(QLatin1Char(' '));
    return problems.isEmpty();
}

// ---------------------------------------------------------------------------------------------
// The key table

const std::vector<Key> &AppSettings::keys()
{
    // Built on first use and never rebuilt, so Key pointers handed out by find and keyOf stay
    // valid for the life of the program.
    static const std::vector<Key> all = buildKeys();
    return all;
}

const Key *AppSettings::find(const QString &section, const QString &key)
{
    // Ignores case through indexKey; returns null when no key has that section and name.
    const auto it = index().byName.constFind(indexKey(section, key));
    return it == index().byName.constEnd() ? nullptr : &keys()[std::size_t(*it)];
}

const Key *AppSettings::find(const QString &key)
{
    // Settings is searched before ADS, so a name found in both would resolve to Settings.
    if (const Key *k = find(S, key))
        return k;
    return find(A, key);
}

const Key *AppSettings::keyOf(Field field)
{
    // Rejects values outside the enum's range before indexing byField.
    if (int(field) < 0 || int(field) >= kFieldCount)
        return nullptr;
    const int n = index().byField[std::size_t(field)];
    return n < 0 ? nullptr : &keys()[std::size_t(n)];
}

const std::vector<Write> &AppSettings::saveOrder()
{
    // The fixed order in which save() writes the settings window's keys: the main Settings list,
    // then ADS, then the extension and opacity keys. No key of another window appears here, so
    // save() never writes one.
    static const std::vector<Write> order = [] {
        std::vector<Write> w;
        const char *first[] = {
            "Windows Boot", "Hide UsbHost", "Usb_Systray", "Hide NetHost", "Net_Systray", "Hide Quorvane",
            "Auto Start", "Stay Ontop", "Hide Explore", "Block Pop_Ups", "Pop_Up Sound Path", "ISO Folder",
            "Check USB_Process", "Check NET_Process", "Auto Refresh", "Minutes", "Check FreeSpace",
            "Icon Select0", "Icon Select1", "ICO Path", "USB_IcoPath", "NET_IcoPath", "Auto Execute",
            "Auto Delete CSO", "Hide Ciso", "Ciso Process", "Ciso_Systray", "Ciso_IcoPath",
            "Auto CSOPlusExecute", "Auto Delete CSOPlus", "Hide CisoPlus", "CisoPlus Process",
            "CisoPlus_Systray", "CisoPlus_IcoPath", "USE Port", "NET Port", "USE Password", "NET Password",
            "USE MaxClient", "NET MaxClient", "USE ReadOnly", "USBhostfs", "Nethostfs", "Close Usb",
            "Close Net", "verbose", "more_verbose", "base_port", "base_port_number", "global_bind",
            "product_id", "product_id_number", "print_transfers", "drive_mapping", "drive_mapping_file",
            "case_sensative", "convert_slashes", "usb_timeout", "usb_timeout_time", "pcterm",
            "disable_keyboard", "print_help", "Xpsp", "USE_PNG Default", "PNG Default", "Left Margin",
            "PNG_Save Count", "PNG Counter", "Image Top_Left", "Image Top_Right", "Image Bottom_Left",
            "Image Bottom_Right", "Ciso Directory", "CisoPlus Directory", "ListView Image",
            "Enable Lv_Image", "Lv_ForeColor", "Lv_BackColor", "Pop Dir",
        };
        const char *ads[] = {"Large Hide", "Large Refresh", "Small Hide", "Small Refresh", "Large Time", "Small Time"};
        const char *last[] = {
            "Custom Icon", "Custom Software", "Custom Extensions", "Transparent Main", "Transparent Explorer",
            "Transparent Records", "Transparent Ciso", "Transparent Guide+", "Transparent Web",
        };
        for (const char *k : first)
            w.push_back({S, QLatin1String(k)});
        for (const char *k : ads)
            w.push_back({A, QLatin1String(k)});
        for (const char *k : last)
            w.push_back({S, QLatin1String(k)});
        return w;
    }();
    return order;
}

QString AppSettings::defaultPopUpSound()
{
    // Beside the program as designed, for a portable copy; where the installed program's own
    // sounds are, for an installed one.
    return AppPaths::resource(QStringLiteral("wav/pop-up_block.wav"));
}

QString AppSettings::missingValue(const Key &key)
{
    // In this table only the pop-up sound path sets programFolderDefault.
    return key.programFolderDefault ? defaultPopUpSound() : key.missing;
}

std::optional<int> AppSettings::wholeNumber(const QString &text)
{
    // Blanks around the number do not count.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int i = t.toInt(&ok);
    // Integers take the exact path. Anything else that parses as a double, such as "1e3" or "2.5",
    // is rounded by roundToInt, to 1000 and 2 here.
    if (ok)
        return i;
    const double d = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return roundToInt(d);
}

std::optional<bool> AppSettings::booleanValue(const QString &text)
{
    const QString t = text.trimmed();
    // True and False match in any case. Otherwise the text must be a number, where 0 is False and
    // anything else, such as -1, is True; "" and "yes" give nothing.
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return d != 0;
}

bool AppSettings::applyStoredText(QObject *control, Kind kind, const QString &text)
{
    // The widget counterpart of applyStoredText(Field): it sets a live control from Opt.ini text
    // and returns false when the control is null or of another type, or when the text is invalid
    // for the kind.
    if (!control)
        return false;
    switch (kind) {
    case Kind::Check: {
        auto *box = qobject_cast<QCheckBox *>(control);
        const auto v = wholeNumber(text);
        // A check box takes 0, 1 and 2; any other number is an invalid value and is not taken.
        if (!box || !v || *v < 0 || *v > 2)
            return false;
        // 0, 1 and 2 map to unchecked, checked and partly checked.
        box->setCheckState(*v == 0 ? Qt::Unchecked : (*v == 1 ? Qt::Checked : Qt::PartiallyChecked));
        return true;
    }
    case Kind::Option: {
        const auto v = booleanValue(text);
        if (!v)
            return false;
        if (auto *b = qobject_cast<QRadioButton *>(control)) {
            setOptionButton(b, *v);
            return true;
        }
        // Option keys of a menu, such as frmGameAppMnu's, have a checkable QAction as their
        // control.
        if (auto *a = qobject_cast<QAction *>(control)) {
            a->setChecked(*v);
            return true;
        }
        return false;
    }
    case Kind::Number: {
        auto *box = qobject_cast<ucUpDownBox *>(control);
        const auto v = wholeNumber(text);
        if (!box || !v)
            return false;
        // No key range is applied here; the box takes the value through its own setValue.
        box->setValue(*v);
        return true;
    }
    case Kind::Text:
        if (auto *e = qobject_cast<QLineEdit *>(control)) {
            e->setText(text);
            return true;
        }
        if (auto *l = qobject_cast<QLabel *>(control)) {
            l->setText(text);
            return true;
        }
        if (auto *p = qobject_cast<QPlainTextEdit *>(control)) {
            p->setPlainText(text);
            return true;
        }
        return false;
    }
    return false;
}

void AppSettings::setOptionButton(QRadioButton *b, bool on)
{
    // Nothing to do when the button already shows the value, so no toggled signal is sent.
    if (b->isChecked() == on)
        return;
    if (on) {
        b->setChecked(true);
        return;
    }
    // An exclusive group keeps its checked button; an option button set to False is cleared
    // all the same (the group is left with none selected, as the design allows).
    const bool exclusive = b->autoExclusive();
    // Exclusivity is turned off only while the button is cleared and is then restored, so later
    // clicks keep the group exclusive.
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(exclusive);
}

QString AppSettings::storedText(const QObject *control, const Key &key)
{
    // The widget counterpart of storedText(Field); it returns empty text for a null control or one
    // whose type does not match the key's kind.
    if (!control)
        return QString();
    switch (key.kind) {
    case Kind::Check:
        if (auto *box = qobject_cast<const QCheckBox *>(control))
            return QString::number(box->checkState() == Qt::Unchecked ? 0 : (box->checkState() == Qt::Checked ? 1 : 2));
        return QString();
    case Kind::Option:
        if (auto *b = qobject_cast<const QRadioButton *>(control))
            return b->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
        if (auto *a = qobject_cast<const QAction *>(control))
            return a->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
        return QString();
    case Kind::Number:
        if (auto *box = qobject_cast<const ucUpDownBox *>(control)) {
            // While the user types, the box may hold a value its range does not allow (text that
            // is no number counts as 0): what is saved is always within the range.
            return QString::number(qBound(box->Min(), box->Value(), box->Max()));
        }
        return QString();
    case Kind::Text: {
        QString t;
        if (auto *e = qobject_cast<const QLineEdit *>(control))
            t = e->text();
        else if (auto *l = qobject_cast<const QLabel *>(control))
            t = l->text();
        else if (auto *p = qobject_cast<const QPlainTextEdit *>(control))
            t = p->toPlainText();
        // As in storedText(Field), a ranged text key saves as a clamped whole number or as its
        // fallback, e.g. an opacity label showing "999" saves as "255".
        if (key.low && key.high && !t.isEmpty()) {
            const auto v = wholeNumber(t);
            return v ? QString::number(qBound(*key.low, *v, *key.high)) : key.numberFallback;
        }
        return t;
    }
    }
    return QString();
}

const QList<AppSettings::FavoriteList> &AppSettings::favoriteLists()
{
    // Each pair names the section that holds the captions and the section that holds the links;
    // both are read with the same numbered keys.
    static const QList<FavoriteList> lists = {
        {QStringLiteral("USB_NET Favorites"), QStringLiteral("USB_NET Links")},
        {QStringLiteral("Favorites"), QStringLiteral("Links")},
        {QStringLiteral("CSO Favorites"), QStringLiteral("CSO Links")},
    };
    return lists;
}

QList<AppSettings::FavoriteFolder> AppSettings::readFavorites(const FavoriteList &list, const QString &iniFile)
{
    QList<FavoriteFolder> out;
    // Entries are read from 1 upward; reading stops at the first number whose caption is empty, so
    // nothing after a gap is read.
    for (int n = 1;; ++n) {
        const QString key = QString::number(n);
        const QString caption = ReadINI(list.favorites, key, iniFile);
        if (caption.isEmpty())
            break;
        // A placeholder entry keeps its number but is left out: with 1="A", 2 the placeholder and
        // 3="B", the result holds entries 1 and 3 with their links.
        if (caption == kEmptyFavorite)
            continue;
        out.append({n, caption, ReadINI(list.links, key, iniFile)});
    }
    return out;
}

