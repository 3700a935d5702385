#pragma once

#include "ImageList.h"
#include "SkinnedForm.h"

#include <QList>
#include <QRect>
#include <QString>

class ButtonEx;
class DirListBox;
class DriveListBox;
class FileListBox;
class OptionButton;
class QLabel;
class QLineEdit;
class QTimer;
class QTreeWidget;

// The start-up window: the served-folder picker (transport, drive and folder lists), the game
// files of the chosen folder, and the button bar that pops up the program's menus. Its Load
// runs the program's start-up; closing it ends the program.
//
// Other windows reach it by name (Forms::get("frmMain")) and call its public slots; its controls
// carry their design names (Option1(0), Drive1, Dir1, ListView1, File1, Text1 ... lblReName).
//
// Source files by concern: frmMain.cpp (controls, start-up, shut-down, drag, opacity, hide),
// frmMain_list.cpp (folder, drive and file lists), frmMain_hosts.cpp (serving a folder, the
// host servers, the transport choice).
class frmMain : public SkinnedForm
{
    Q_OBJECT
public:
    frmMain();
    ~frmMain() override;

    static constexpr const char *SkinFile = "images/background-large-main.bmp";
    // The design client area, 5655 x 3945 twips.
    static constexpr QSize DesignSize = QSize(377, 263);
    // The layout buttons' sizes (twips): expanded and collapsed height, narrow and wide width.
    static constexpr int ExpandedTwips = 3945;
    static constexpr int CollapsedTwips = 300;
    static constexpr int NarrowTwips = 2025;
    static constexpr int WideTwips = 5660;
    // The ListView1 columns.
    static const QStringList &columnTitles();
    // The file types the list shows.
    static constexpr const char *FilePattern =
        "*.iso;*.cso;*.dax;*.mp4;*.thm;*.avi;*.asf;*.m4v;*.vob;*.mpg;*.pbp";

    // --- controls (objectName = the design name) ---
    ButtonEx *ButtonEx1 = nullptr; // &Tools
    ButtonEx *ButtonEx2 = nullptr; // &Help
    ButtonEx *ButtonEx4 = nullptr; // &File
    ButtonEx *ButtonEx6 = nullptr; // &View
    ButtonEx *ButtonEx7 = nullptr; // &Favorites
    QList<ButtonEx *> btn_Resize;   // 0 expand, 1 collapse, 2 narrow, 3 widen
    QList<OptionButton *> Option1;  // 0 USB, 1 NET
    DriveListBox *Drive1 = nullptr;
    DirListBox *Dir1 = nullptr;
    QTreeWidget *ListView1 = nullptr;
    FileListBox *File1 = nullptr;
    QLineEdit *Text1 = nullptr;     // "INI" "Path" as read at start-up
    QLineEdit *Text2 = nullptr;     // the served path in double quotes
    QLineEdit *Text3 = nullptr;     // the drive root of the served folder ("Dir")
    QLineEdit *Text4 = nullptr;     // the served folder below the drive root ("Path")
    QLineEdit *Text5 = nullptr;     // the length of the folder's full path
    QLineEdit *Text7 = nullptr;     // "iso": the ISO sub-folder name
    QLabel *lblReName = nullptr;    // the full path of the row last clicked
    QLabel *picBuffer = nullptr;    // 16 x 16 drawing surface of the icon fetch
    ImageList imgIconList;          // row icons; image 1 is the closed folder ("closed")

    // The work area read at start-up (pixels).
    QRect workArea() const { return m_workArea; }

    // The list's sort state: whether sorting is on, its column (0-based) and direction.
    bool listSorted() const { return m_sorted; }
    int sortKey() const { return m_sortKey; }
    bool sortDescending() const { return m_sortDescending; }

public slots:
    // Start-up, in the design's order; ends with Hide_Form and the icon pass.
    void Form_Load();

    // Serves the folder of Dir1 over the chosen transport: builds the served path, stores it in
    // Opt.ini, stops both host servers and starts the chosen one. Errors: "Main" / "Execute".
    void Execute();
    // Starts the chosen host server for `target` (the served path in double quotes), hidden or
    // shown as the settings say, with its tray icon when hidden. Errors: "Main" / "USBhostfs Open".
    void USBhostfs_Open(const QString &target);
    // The transport choice (0 USB, 1 NET) became selected.
    void Option1_Click(int index);

    // Hides the window when its state is normal (minimised, so the tray icon brings it back);
    // without a notification area it is minimised to the task bar.
    void Command4_Click();
    // Fills the file list from Dir1's folder. Errors: "Main" / "Dir1_Change".
    void Dir1_Change();
    // Points Dir1 at Drive1's drive. Errors: "Device" / "Drive: <root>/".
    void Drive1_Change();
    // Gives every row its file-type icon. Errors: "Main" / "Check_COMPFILE_Icons".
    void Check_COMPFILE_Icons();

    // The main tray icon's mouse messages (514 left up, 517 right up ...).
    void trayMessage(int message);

    // The layout buttons: 0 expand, 1 collapse, 2 narrow, 3 widen.
    void btn_Resize_Click(int index);
    // A click on a column header, `column` counted from 1.
    void ListView1_ColumnClick(int column);
    // Puts the window back on the screen after a drag (whole screen, not the work area).
    void keepOnScreen();
    // The menu key or Shift+F10: the list's menu when the list has the focus, else the tray menu.
    void keyboardMenu();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildButtonBar();
    void buildPicker();
    void buildList();
    void buildScratch();
    // Pops up a menu of frmMenu: at the pointer, or under `under` when the keyboard asked.
    void popupMenu(const QString &menuName, ButtonEx *under = nullptr);
    // Pops up a menu of frmMenu at `global` with its first item active.
    void popupMenuAt(const QString &menuName, const QPoint &global);
    void applyOpacity();
    // The settings this window follows while it lives: its transport choice and served folder
    // (fields of its own), "Stay Ontop", the program icon, its opacity and the list look.
    void followSettings();
    void setClientSize(QSize px);
    QImage skinFor(QSize px) const;
    void ListView1_Click();
    void applySort();
    void QueryUnload();
    void Unload();
    void placeSplash();
    void loadIconSettings();
    void restoreServedFolder();

    QImage m_fullSkin;
    QRect m_workArea;
    QTimer *m_settle = nullptr; // keeps the window on screen once a drag has settled
    bool m_dragging = false;
    bool m_sorted = false;
    int m_sortKey = 0;
    bool m_sortDescending = false;
    bool m_unloading = false;
};
