#pragma once

#include "AppSettings.h"
#include "CommonDialog.h"
#include "ImageList.h"
#include "SharedLook.h"
#include "ShownPicture.h"
#include "SkinnedForm.h"

#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QString>

#include <array>
#include <optional>

class ButtonEx;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class UpdateChecker;
class QPushButton;
class QRadioButton;
class QTimer;
class QTreeWidget;
class VbScrollBar;
class ucSlider;
class ucUpDownBox;

// A label of the settings window that shows a field of the settings record: setText() changes
// the field (and so every reader sees it at once); the record's changes show here. Unbound, it is
// a plain label. In path mode a path too long for it shows with "..." in the middle.
class FieldLabel : public PathLabel
{
public:
    FieldLabel(QWidget *parent, bool path) : PathLabel(parent), m_path(path) {}

    void bind(AppSettings::Field field) { m_field = field; }
    std::optional<AppSettings::Field> field() const { return m_field; }
    // Changes the field it shows (its text follows), or, unbound, the text.
    void setText(const QString &text);
    void clear() { setText(QString()); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_path;
    std::optional<AppSettings::Field> m_field;
};

// The settings window: an editor of the settings record (AppSettings). Its controls show the
// record's fields and write to them as the user changes them, so a change takes effect for every
// reader at once; Save writes the record to Opt.ini. Close only hides it.
//
// It is made the first time it is shown (the window registry creates it hidden and runs its Load
// on first use); other windows read settings from the record, never from its controls. What runs
// from start-up (the tool check, the auto refresh) is ToolWatch's; the window shows it. The
// shared common dialog, CDialog1, and Opacity are borrowed by other windows:
//     frmOptions::instance()->CDialog1.ShowOpen();
//     frmOptions::instance()->Opacity(alpha, window);
// Every control carries its design name as objectName; control arrays are one object per
// element named "Name(index)" ("ucSlider1(3)", "lblUSB_NET_ON(2)").
//
// Pages: List1's rows pick one of twelve frames (Frame0..Frame11), all in one place; blank rows
// show none. The window is dragged by its background and its title (Label1) and kept on the
// screen after a drag (and, in the program, once it rests after any move).
class frmOptions : public SkinnedForm
{
    Q_OBJECT
public:
    frmOptions();
    ~frmOptions() override;

    // The window, created hidden and loaded on first use (nullptr when it is not registered).
    static frmOptions *instance();
    // The window when it exists, else nullptr.
    static frmOptions *existing();

    // Load: version label, the program's own paths, the extension rows, the skin and its shape.
    Q_INVOKABLE void Form_Load();

    // A control of this window by its objectName ("Check4", "Option1(1)"); nullptr when unknown.
    QObject *control(const QString &name) const;
    template <class T>
    T *control(const QString &name) const
    {
        return qobject_cast<T *>(control(name));
    }

    // --- the window (design size 4890 x 3945 twips) ---
    static constexpr int DesignWidthTwips = 4890;
    static constexpr int DesignHeightTwips = 3945;

    // The page switch: shows the page of List1's chosen row ("Settings", "Ciso...", "" hides all).
    void List1_Click();
    // The same for the page named `text`, leaving List1's row as it is (the guide editor's
    // "Options" opens "Guide+" this way).
    void showPage(const QString &text);
    // The same with List1's row following quietly, so the window shows which page this is (the
    // browser's "Settings" item).
    void showPageAndRow(const QString &text);
    // The four corrections that keep the window on the primary screen (after a drag).
    void keepOnScreen();
    // Command4: hides the window.
    void Command4_Click();
    // The interval bars.
    void VScroll1_Change();
    void VScroll3_Change();
    void VScroll4_Change();

    // --- Save (ButtonEx3): start-with-the-session entry, then the 94 keys ---
    // The click: captions "Saving", "Finished", "Save" with a pause between; a save that fails
    // shows the error box and never "Finished".
    void ButtonEx3_Click();
    // The writes alone (what the window shows, see AppSettings::save); false (with `error`
    // describing it) when Opt.ini or the autostart entry could not be written.
    bool Save(QString *error = nullptr);

    // --- opacity and stay on top ---
    // Makes `window` translucent: alpha 0 (invisible) to 255 (opaque), held within that range.
    // The windows follow their opacity field and call this themselves; no settings window is
    // needed for it.
    static void Opacity(int alpha, QWidget *window);
    // The windows of the six opacity sliders, by index ("frmMain", "frmGameApp", ...).
    static QString opacityWindow(int index);
    // Gives `window` its opacity of the settings (index as opacityWindow) ...
    static void applyOpacity(QWidget *window, int index);
    // ... and, while it lives, each new one while it is visible (a hidden window takes it at its
    // next resize).
    static void followOpacity(QWidget *window, int index);

    // --- tool paths and host-server switches ---
    void ButtonEx5_Click();   // ciso
    void ButtonEx6_Click();   // cisoplus
    void ButtonEx7_Click();   // nethostfs
    void ButtonEx8_Click();   // usbhostfs / usbhostfs_pc
    void ButtonEx17_Click();  // drive-mapping file
    void ButtonEx2_Click();   // PSP drive
    void ButtonEx4_Click();   // PopStation work folder

    // --- program and tray icons ---
    void ButtonEx1_Click();
    void ButtonEx18_Click();
    void ButtonEx19_Click();
    void ButtonEx20_Click(int index);
    // The seven icon keys as the main window's start-up reads them (AppSettings::loadIconSettings).
    static void LoadIconSettings();
    // The picture of imgIcon(index) as an icon (ProgramIcons::icon).
    static QIcon iconOf(int index);

    // --- list-view look ---
    void Image3_Click();      // background colour
    void Image1_Click();      // text colour
    void ButtonEx9_Click();   // background picture
    void ButtonEx11_Click();  // Reset
    void ListView1_Click();

    // --- guide page and pop-up sound ---
    void btnPNGDefault_Click();
    void ButtonEx21_Click();

    // The shared common dialog of the pickers; the menus and the guide editor borrow it too.
    CommonDialog CDialog1;

    // --- controls (design names) ---
    // Window frame.
    QLabel *Label1 = nullptr;
    QLabel *lbl_Menu_Click = nullptr;
    QListWidget *List1 = nullptr;
    std::array<QGroupBox *, 12> Frame{};
    ButtonEx *ButtonEx10 = nullptr;
    QLabel *Label21 = nullptr;
    ButtonEx *ButtonEx3 = nullptr;
    QPushButton *Command4 = nullptr;
    UpdateChecker *Inet1 = nullptr; // the update check's transfer
    QTimer *tmrAuto = nullptr;   // the program's tool check and auto refresh (ToolWatch's), which
    QTimer *Timer1 = nullptr;    // run from start-up without this window
    // Hidden fields below the client area.
    FieldLabel *lblIconPath = nullptr;
    FieldLabel *lblUSBIconPath = nullptr;
    FieldLabel *lblNETIconPath = nullptr;
    FieldLabel *lblCisoIconPath = nullptr;
    FieldLabel *lblCisoPlusIconPath = nullptr;
    FieldLabel *lblReadOnly = nullptr;
    FieldLabel *lblPort = nullptr;
    FieldLabel *lblPassword = nullptr;
    FieldLabel *lblMaxClient = nullptr;
    QLabel *Label3 = nullptr;

    // Page "Settings" (Frame1).
    QCheckBox *Check4 = nullptr;
    QCheckBox *chkRefresh = nullptr;
    QLabel *lblMinutes = nullptr;
    QLineEdit *txtTime = nullptr;
    VbScrollBar *VScroll1 = nullptr;
    std::array<QRadioButton *, 2> optEntervals{};
    std::array<QLabel *, 2> lblEntervals{};
    QCheckBox *chkHide_Explore = nullptr;
    QCheckBox *chkPop_Up = nullptr;
    QLineEdit *txtPop_Up = nullptr;
    ButtonEx *ButtonEx21 = nullptr;
    ButtonEx *ButtonEx4 = nullptr;
    FieldLabel *lblPopFolder = nullptr;
    QLabel *Label27 = nullptr;
    QCheckBox *chk_ADS_L_HIDE = nullptr;
    QCheckBox *chk_ADS_L_Timer = nullptr;
    QLineEdit *txt_L_Time = nullptr;
    VbScrollBar *VScroll4 = nullptr;
    QCheckBox *chk_ADS_S_HIDE = nullptr;
    QCheckBox *chk_ADS_S_Timer = nullptr;
    QLineEdit *txt_S_Time = nullptr;
    VbScrollBar *VScroll3 = nullptr;

    // Page "SystemTray" (Frame2).
    std::array<QRadioButton *, 2> Option1{};
    ButtonEx *ButtonEx1 = nullptr;
    QLabel *Label23 = nullptr;
    ButtonEx *ButtonEx18 = nullptr;
    QLabel *Label24 = nullptr;
    ButtonEx *ButtonEx19 = nullptr;
    QLabel *Label25 = nullptr;
    QLabel *Label26 = nullptr;
    std::array<ButtonEx *, 2> ButtonEx20{};
    std::array<ShownPicture *, 6> imgIcon{};

    // Page "Unload" (Frame3).
    QCheckBox *chkUSB = nullptr;
    QCheckBox *chkNET = nullptr;

    // Page "NetHost" (Frame4).
    QCheckBox *chkPort = nullptr;
    ucUpDownBox *ucPort = nullptr;
    QCheckBox *chkPassword = nullptr;
    QLineEdit *txtPassword = nullptr;
    QCheckBox *chkMaxClient = nullptr;
    ucUpDownBox *ucMaxClient = nullptr;
    QCheckBox *chkReadOnly = nullptr;
    ButtonEx *ButtonEx7 = nullptr;
    FieldLabel *lblNetHost = nullptr;
    QCheckBox *Check9 = nullptr;
    QCheckBox *chkNETSystray = nullptr;
    QCheckBox *chkRunNET = nullptr;
    QLabel *Label19 = nullptr;
    // Status flags: (0) usbhostfs and (1) usbhostfs_pc on "UsbHost", (2) nethostfs on "NetHost".
    std::array<QLabel *, 3> lblUSB_NET_ON{};

    // Page "Opacity" (Frame11).
    std::array<QLabel *, 6> Label4{};
    std::array<ucSlider *, 6> ucSlider1{};
    std::array<FieldLabel *, 6> lbl_Opacity{};

    // Page "UsbHost" (Frame8).
    QCheckBox *chk_V = nullptr;
    QCheckBox *chk_VV = nullptr;
    QCheckBox *chk_B = nullptr;
    ucUpDownBox *ucUpDownBase = nullptr;
    QCheckBox *chk_G = nullptr;
    QCheckBox *chk_P = nullptr;
    QLineEdit *txtID = nullptr;
    QCheckBox *chk_D = nullptr;
    QCheckBox *chk_H = nullptr;
    QCheckBox *chk_K = nullptr;
    QCheckBox *chk_F = nullptr;
    ButtonEx *ButtonEx17 = nullptr;
    FieldLabel *lblMapping = nullptr;
    QCheckBox *chk_C = nullptr;
    QCheckBox *chk_M = nullptr;
    QCheckBox *chk_T = nullptr;
    ucUpDownBox *ucUpDownTimeOut = nullptr;
    QCheckBox *chk_N = nullptr;
    ButtonEx *ButtonEx8 = nullptr;
    FieldLabel *lblUSBHost = nullptr;
    QCheckBox *Check1 = nullptr;
    QCheckBox *chkUSBSystray = nullptr;
    QCheckBox *chkRunUSB = nullptr;
    QLabel *Label18 = nullptr;
    QLabel *Label20 = nullptr;

    // Page "Update" (Frame9).
    QLabel *Label12 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *lblstat = nullptr;
    QLabel *Label13 = nullptr;
    QLabel *Label10 = nullptr;
    QLabel *Label2 = nullptr;

    // Page "Load" (Frame0).
    QCheckBox *chkLStartup = nullptr;
    QCheckBox *Check2 = nullptr;
    QCheckBox *Check3 = nullptr;
    QCheckBox *chkISO_Folder = nullptr;
    QCheckBox *chkFreeSpace = nullptr;
    QLabel *Label11 = nullptr;
    FieldLabel *lblPSP = nullptr;
    ButtonEx *ButtonEx2 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Image3 = nullptr;
    FieldLabel *lblLv_Color = nullptr;
    FieldLabel *lblLv_BackColor = nullptr;
    QCheckBox *chkLvImage = nullptr;
    ButtonEx *ButtonEx9 = nullptr;
    FieldLabel *lblListImage = nullptr;
    ButtonEx *ButtonEx11 = nullptr;

    // Page "Ciso..." (Frame5).
    QCheckBox *chkExecute = nullptr;
    QCheckBox *chkCSODelete = nullptr;
    QCheckBox *chkHideCiso = nullptr;
    QCheckBox *chkCisoTray = nullptr;
    QCheckBox *chkRunCiso = nullptr;
    QLabel *Label15 = nullptr;
    QLabel *lblCiso_ON = nullptr;
    ButtonEx *ButtonEx5 = nullptr;
    FieldLabel *lblCiso = nullptr;

    // Page "CisoPlus" (Frame7).
    QCheckBox *chkCSOPlusExecute = nullptr;
    QCheckBox *chkDeleteCisoPlus = nullptr;
    QCheckBox *chkHideCisoPlus = nullptr;
    QCheckBox *chkCisoPlusTray = nullptr;
    QCheckBox *chkRunCisoPlus = nullptr;
    QLabel *Label22 = nullptr;
    QLabel *lblCPlus_ON = nullptr;
    ButtonEx *ButtonEx6 = nullptr;
    FieldLabel *lblCisoPlus = nullptr;

    // Page "Extensions" (Frame10).
    QTreeWidget *ListView1 = nullptr;
    ImageList ImageList1;
    ButtonEx *ButtonEx12 = nullptr;
    ButtonEx *ButtonEx15 = nullptr;
    QLabel *Label17 = nullptr;
    QLineEdit *txtYour_Icon = nullptr;
    ButtonEx *ButtonEx13 = nullptr;
    QLineEdit *txtYour_Software = nullptr;
    ButtonEx *ButtonEx14 = nullptr;
    QLineEdit *txtExt = nullptr;
    QLabel *Label16 = nullptr;
    ButtonEx *ButtonEx16 = nullptr;
    QLabel *imgCustom_Icon = nullptr;
    FieldLabel *lblIcon_Path = nullptr;
    FieldLabel *lblSoftware_Path = nullptr;

    // Page "Guide+" (Frame6).
    QCheckBox *chkPNGCount = nullptr;
    ucUpDownBox *ucCounter = nullptr;
    QCheckBox *chkPNGDefault = nullptr;
    ButtonEx *btnPNGDefault = nullptr;
    FieldLabel *lblPNGDefault = nullptr;
    QLabel *lblRTBIndent = nullptr;
    ucUpDownBox *ucRTBIndent = nullptr;
    std::array<QRadioButton *, 4> opt_Image{};
    std::array<QLabel *, 4> Label14{};

    // Page names in the order the switch compares them, with their frame index and title.
    struct Page
    {
        QString name;
        int frame;      // -1: none
        QString title;
    };
    static const std::array<Page, 13> &pages();

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Building (frmOptions_layout.cpp).
    void buildFrame();
    void buildSettingsPage(QGroupBox *f);
    void buildIconPage(QGroupBox *f);
    void buildUnloadPage(QGroupBox *f);
    void buildNetHostPage(QGroupBox *f);
    void buildOpacityPage(QGroupBox *f);
    void buildUsbHostPage(QGroupBox *f);
    void buildUpdatePage(QGroupBox *f);
    void buildLoadPage(QGroupBox *f);
    void buildCisoPages(QGroupBox *ciso, QGroupBox *cisoPlus);
    void buildExtensionsPage(QGroupBox *f);
    void buildGuidePage(QGroupBox *f);
    void buildHiddenFields();
    // What only a shown window needs (the window is made hidden at every start): the Close
    // button's style sheet and the title's width in its bold type.
    void finishLook();
    void indexControls();
    void connectReactions();
    void connectPickers();
    // The editor (frmOptions_fields.cpp): every field's control shows the record and writes to
    // it as the user changes it; the record's changes show in the controls.
    void bindFields();
    void showField(AppSettings::Field field);
    void takeControl(AppSettings::Field field);
    // Fields whose labels were changed by code that went round them (QLabel::setText): taken
    // before Save, which saves what the window shows.
    void takeLabels();

    // The shared dialog as an Open dialog titled `title` with `filter`, a cancel being no error
    // (the file name is then empty). Every picker gives its own title: the dialog keeps the last
    // one set, which may be another window's. Returns the name chosen.
    QString openFile(const QString &title, const QString &filter);
    // A file picker of the tool paths: title, filter, no cancel error, Open; a chosen name goes
    // to `target`.
    void pickToolPath(const QString &procedure, const QString &title, const QString &filter, AppSettings::Field target);
    // One of the five icon pickers.
    void pickIcon(const QString &procedure, const QString &title, AppSettings::Field pathField, int image,
                  const QString &holder, int trayUpdate);
    // The colour pick of the list look (background or text colour).
    void pickListColour(AppSettings::Field field);
    void startDrag(QMouseEvent *event);

    QHash<QString, QObject *> m_controls;
    // Each field's control (nullptr: none here), and the field of each bound control.
    std::array<QObject *, AppSettings::kFieldCount> m_fieldControls{};
    QHash<const QObject *, AppSettings::Field> m_controlFields;
    bool m_showingRecord = false;   // the record's values are being shown: not written back
    bool m_dragWatching = false;
    bool m_lookFinished = false;
};
