#include "AppSettings.h"

#include "AppPaths.h"
#include "SettingsStore.h"
#include "ucUpDownBox.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <cmath>
#include <limits>

namespace AppSettings {

namespace {

const QString S = QStringLiteral("Settings");
const QString A = QStringLiteral("ADS");
const QString O = QStringLiteral("frmOptions");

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

Key check(const QString &key, const QString &control, bool ticked = false)
{
    return opt(S, key, control, Kind::Check, ticked ? QStringLiteral("1") : QStringLiteral("0"));
}

Key text(const QString &key, const QString &control)
{
    return opt(S, key, control, Kind::Text, QString());
}

Key number(const QString &key, const QString &control, int design)
{
    return opt(S, key, control, Kind::Number, QString::number(design));
}

Key option(const QString &key, const QString &control, bool selected)
{
    return opt(S, key, control, Kind::Option, selected ? QStringLiteral("True") : QStringLiteral("False"));
}

// A text field that holds a number in `low`..`high`.
Key numberText(const QString &section, const QString &key, const QString &control, int low,
               int high, const QString &missing, const QString &fallback)
{
    Key k = opt(section, key, control, Kind::Text, missing);
    k.low = low;
    k.high = high;
    k.numberFallback = fallback;
    return k;
}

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
        k.programFolderDefault = true;
        t.push_back(k);
    }
    t.push_back(text(QStringLiteral("Pop Dir"), QStringLiteral("lblPopFolder")));
    // Section "ADS", same page.
    t.push_back(opt(A, QStringLiteral("Large Hide"), QStringLiteral("chk_ADS_L_HIDE"), Kind::Check, QStringLiteral("0")));
    t.push_back(opt(A, QStringLiteral("Large Refresh"), QStringLiteral("chk_ADS_L_Timer"), Kind::Check, QStringLiteral("1")));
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
    t.push_back(number(QStringLiteral("NET Port"), QStringLiteral("ucPort"), 7513));
    t.push_back(check(QStringLiteral("USE Port"), QStringLiteral("chkPort")));
    t.push_back(text(QStringLiteral("NET Password"), QStringLiteral("txtPassword")));
    t.push_back(check(QStringLiteral("USE Password"), QStringLiteral("chkPassword")));
    t.push_back(number(QStringLiteral("NET MaxClient"), QStringLiteral("ucMaxClient"), 10));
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
    t.push_back(number(QStringLiteral("base_port_number"), QStringLiteral("ucUpDownBase"), 1000));
    t.push_back(check(QStringLiteral("global_bind"), QStringLiteral("chk_G")));
    t.push_back(check(QStringLiteral("product_id"), QStringLiteral("chk_P")));
    t.push_back(text(QStringLiteral("product_id_number"), QStringLiteral("txtID")));
    t.push_back(check(QStringLiteral("print_transfers"), QStringLiteral("chk_D")));
    t.push_back(check(QStringLiteral("drive_mapping"), QStringLiteral("chk_F")));
    t.push_back(text(QStringLiteral("drive_mapping_file"), QStringLiteral("lblMapping")));
    t.push_back(check(QStringLiteral("case_sensative"), QStringLiteral("chk_C")));
    t.push_back(check(QStringLiteral("convert_slashes"), QStringLiteral("chk_M")));
    t.push_back(check(QStringLiteral("usb_timeout"), QStringLiteral("chk_T")));
    t.push_back(number(QStringLiteral("usb_timeout_time"), QStringLiteral("ucUpDownTimeOut"), 1000));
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
    t.push_back(number(QStringLiteral("Left Margin"), QStringLiteral("ucRTBIndent"), 21));
    t.push_back(check(QStringLiteral("PNG_Save Count"), QStringLiteral("chkPNGCount")));
    t.push_back(number(QStringLiteral("PNG Counter"), QStringLiteral("ucCounter"), 0));
    t.push_back(option(QStringLiteral("Image Top_Left"), QStringLiteral("opt_Image(0)"), false));
    t.push_back(option(QStringLiteral("Image Top_Right"), QStringLiteral("opt_Image(1)"), true));
    t.push_back(option(QStringLiteral("Image Bottom_Left"), QStringLiteral("opt_Image(2)"), false));
    t.push_back(option(QStringLiteral("Image Bottom_Right"), QStringLiteral("opt_Image(3)"), false));
    // Page "Opacity".
    const char *windows[] = {"Main", "Explorer", "Records", "Ciso", "Guide+", "Web"};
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
    t.push_back(other(QStringLiteral("Browse Dir"), QStringLiteral("frmGameApp"), QString(), Kind::Text, QString(), Owner::FileOnly));
    t.push_back(other(QStringLiteral("Vid Dir"), QStringLiteral("frmMenu"), QString(), Kind::Text, QString(), Owner::FileOnly));
    t.push_back(other(QStringLiteral("Ciso Compress"), ciso, QStringLiteral("ucUpDownBox1"), Kind::Number, QStringLiteral("9")));
    t.push_back(other(QStringLiteral("-ln lvl"), ciso, QStringLiteral("ucUpDownBox3"), Kind::Number, QStringLiteral("9")));
    t.push_back(other(QStringLiteral("-qn lvl"), ciso, QStringLiteral("ucQ"), Kind::Number, QStringLiteral("9")));
    const char *cisoChecks[][2] = {
        {"optimized compression", "chkOpt"}, {"threaded compression", "chkMT"}, {"-rm_update", "chkRm_Update"},
        {"compression level", "chkl"},       {"threshold percentage", "chkT"},  {"video files", "chkVid"},
        {"audio files", "chkAud"},           {"file extension", "chkExt"},      {"-rm_aud", "chkRm_Aud"},
        {"-rm_ext", "chkRm_Ext"},            {"-rm_vid", "chkRm_Vid"},
    };
    for (const auto &c : cisoChecks)
        t.push_back(other(QLatin1String(c[0]), ciso, QLatin1String(c[1]), Kind::Check, QStringLiteral("0")));
    t.push_back(other(QStringLiteral("percentages"), ciso, QStringLiteral("txtT"), Kind::Text, QString()));
    t.push_back(other(QStringLiteral("extensions"), ciso, QStringLiteral("txtExt"), Kind::Text, QString()));
    t.push_back(other(QStringLiteral("Path"), main, QStringLiteral("Text1"), Kind::Text, QString(),
                      Owner::OtherWindow, QStringLiteral("INI")));
    return t;
}

struct Index
{
    QHash<QString, int> byName; // "section\nkey", lower case
};

QString indexKey(const QString &section, const QString &key)
{
    return section.toLower() + QLatin1Char('\n') + key.toLower();
}

const Index &index()
{
    static const Index idx = [] {
        Index i;
        const auto &all = keys();
        for (int n = 0; n < int(all.size()); ++n)
            i.byName.insert(indexKey(all[n].section, all[n].key), n);
        return i;
    }();
    return idx;
}

// VB's rounding of a fraction to a whole number: halves go to the even neighbour.
std::optional<int> roundToInt(double d)
{
    if (!std::isfinite(d))
        return std::nullopt;
    const double r = std::nearbyint(d); // the default rounding mode rounds halves to even
    if (r < double(std::numeric_limits<int>::min()) || r > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(r);
}

void setOptionButton(QRadioButton *b, bool on)
{
    if (b->isChecked() == on)
        return;
    if (on) {
        b->setChecked(true);
        return;
    }
    // An exclusive group keeps its checked button; an option button set to False is cleared
    // all the same (the group is left with none selected, as the design allows).
    const bool exclusive = b->autoExclusive();
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(exclusive);
}

} // namespace

const std::vector<Key> &keys()
{
    static const std::vector<Key> all = buildKeys();
    return all;
}

const Key *find(const QString &section, const QString &key)
{
    const auto it = index().byName.constFind(indexKey(section, key));
    return it == index().byName.constEnd() ? nullptr : &keys()[std::size_t(*it)];
}

const Key *find(const QString &key)
{
    if (const Key *k = find(S, key))
        return k;
    return find(A, key);
}

const std::vector<Write> &saveOrder()
{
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

QString defaultPopUpSound()
{
    // Beside the program as designed, for a portable copy; where the installed program's own
    // sounds are, for an installed one.
    return AppPaths::resource(QStringLiteral("wav/pop-up_block.wav"));
}

QString missingValue(const Key &key)
{
    return key.programFolderDefault ? defaultPopUpSound() : key.missing;
}

std::optional<int> wholeNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int i = t.toInt(&ok);
    if (ok)
        return i;
    const double d = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return roundToInt(d);
}

std::optional<bool> booleanValue(const QString &text)
{
    const QString t = text.trimmed();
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

bool applyStoredText(QObject *control, Kind kind, const QString &text)
{
    if (!control)
        return false;
    switch (kind) {
    case Kind::Check: {
        auto *box = qobject_cast<QCheckBox *>(control);
        const auto v = wholeNumber(text);
        // A check box takes 0, 1 and 2; any other number is an invalid value and is not taken.
        if (!box || !v || *v < 0 || *v > 2)
            return false;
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

QString storedText(const QObject *control, const Key &key)
{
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
        if (key.low && key.high && !t.isEmpty()) {
            const auto v = wholeNumber(t);
            return v ? QString::number(qBound(*key.low, *v, *key.high)) : key.numberFallback;
        }
        return t;
    }
    }
    return QString();
}

const QList<FavoriteList> &favoriteLists()
{
    static const QList<FavoriteList> lists = {
        {QStringLiteral("USB_NET Favorites"), QStringLiteral("USB_NET Links")},
        {QStringLiteral("Favorites"), QStringLiteral("Links")},
        {QStringLiteral("CSO Favorites"), QStringLiteral("CSO Links")},
    };
    return lists;
}

QList<FavoriteFolder> readFavorites(const FavoriteList &list, const QString &iniFile)
{
    QList<FavoriteFolder> out;
    for (int n = 1;; ++n) {
        const QString key = QString::number(n);
        const QString caption = ReadINI(list.favorites, key, iniFile);
        if (caption.isEmpty())
            break;
        if (caption == kEmptyFavorite)
            continue;
        out.append({n, caption, ReadINI(list.links, key, iniFile)});
    }
    return out;
}

} // namespace AppSettings
