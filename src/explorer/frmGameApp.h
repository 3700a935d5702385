#pragma once

#include "ExplorerPane.h"
#include "FileTransfer.h"
#include "ImageList.h"
#include "ItemInfo.h"
#include "SkinnedForm.h"

#include <QHash>
#include <QPointer>

#include <cstdint>
#include <optional>

class ButtonEx;
class FolderSizer;
class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QRadioButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class frmGameAppMnu;
class frmProgress;

// The explorer: the computer (left, ListView1 with its folder chooser Combo2) and the PSP's
// memory stick (right, ListView2 with Combo1) side by side, with the transfer buttons, the
// preview and information area, the PSP's space and its status lamp between them, and a bar of
// menu buttons and the media title strip across the top.
//
// The PSP is a folder: the memory stick's mount point, or any folder standing in for it (the
// "Xpsp" setting). It counts as present while that folder exists; its space is that of the file
// system holding it.
//
// The window is split by concern:
//   frmGameApp.cpp        controls, Load, Resize, dragging, combo picks, space labels, popups
//   frmGameApp_panes.cpp  listing, navigation, PSP presence
//   frmGameApp_copy.cpp   copy, cancel, select all, delete
//   frmGameApp_info.cpp   item information, previews, hover, the list menu's preparation
class frmGameApp : public SkinnedForm
{
    Q_OBJECT
public:
    static constexpr const char *SkinFile = "images/background-explore.bmp";
    // The design client area, 7050 x 3945 twips.
    static constexpr QSize DesignSize = QSize(470, 263);
    static constexpr int SpaceCheckMs = 1000;

    enum class Lamp { Green, Yellow, Red };

    frmGameApp();
    ~frmGameApp() override;

    static frmGameApp *get();
    static frmGameApp *existing();

    // --- controls (design names) ---
    ButtonEx *btnFile = nullptr;     // "&File"
    ButtonEx *ButtonEx7 = nullptr;   // "&View"
    ButtonEx *ButtonEx5 = nullptr;   // "&Favorites"
    ButtonEx *ButtonEx10 = nullptr;  // "&Tools"
    ButtonEx *ButtonEx6 = nullptr;   // "&Help"
    QLabel *Image2 = nullptr;        // the status lamp
    QWidget *Picture1 = nullptr;     // the media title strip
    QLabel *lblMarquee = nullptr;
    QTreeWidget *ListView1 = nullptr;
    QTreeWidget *ListView2 = nullptr;
    QComboBox *Combo2 = nullptr;
    QComboBox *Combo1 = nullptr;
    ButtonEx *ButtonEx3 = nullptr;   // Select All (computer)
    ButtonEx *ButtonEx8 = nullptr;   // Select All (PSP)
    ButtonEx *ButtonEx2 = nullptr;   // Copy >>>
    ButtonEx *ButtonEx1 = nullptr;   // <<< Copy
    ButtonEx *ButtonEx11 = nullptr;  // Cancel
    ButtonEx *ButtonEx4 = nullptr;   // Delete (computer)
    ButtonEx *ButtonEx9 = nullptr;   // Delete (PSP)
    QLabel *Image1 = nullptr;        // the small preview
    QLabel *lbl_Info = nullptr;
    QLabel *lblSize = nullptr;
    QLabel *lblEnough = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *lbl_TotalPSP = nullptr;
    QLabel *lbl_FreePSP = nullptr;
    QLabel *lbl_UsedPSP = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *lblTotalPSP = nullptr;   // raw byte counts ("#,##0")
    QLabel *lblFreePSP = nullptr;
    QLabel *lblUsedPSP = nullptr;
    QLabel *lblUsedDir = nullptr;
    QLabel *lblDest = nullptr;
    QRadioButton *Option1(int index) const;  // 0 computer pane used last, 1 PSP pane
    QTimer *Timer1 = nullptr;        // PSP space and presence
    QTimer *tmrDetect_PSP = nullptr; // waits for the PSP to come back

    ImageList imgIconList;

    // --- pane state ---
    PaneHistory Comp;   // CompRoot, CompPath, CompHistory, CompLevel
    PaneHistory Psp;    // PSPRoot, PSPPath, PSPHistory, PSPLevel
    const QString &CompPath() const { return Comp.path; }
    const QString &PSPPath() const { return Psp.path; }
    QString FolderSizeText;

    // --- copy state ---
    bool CancelCopy = false;
    QString CopySource;
    QString CopyTarget;
    std::int64_t CopyLength = 0;
    std::int64_t CopyDone = 0;

    // --- item state ---
    QString ItemPath, ItemName, ItemExt, ItemSize, ItemDate, ItemAttrib;
    std::int64_t ItemLength = 0;
    int PicWidth = 0;
    int PicHeight = 0;
    int HoverIndex = 0;

    Lamp lamp() const { return m_lamp; }
    // A copy or delete runs (a second one waits for it to end).
    bool isBusy() const { return m_busy; }
    // The folder size measurer of the hover (tests wait on it).
    FolderSizer *folderSizer() const { return m_sizer; }

    // The raw space labels with their change reactions: byte counts as "#,##0" text.
    void setRawCount(QLabel *raw, const QString &text);
    // A byte count in the "#,##0" format of the user's locale.
    static QString countText(std::int64_t bytes);
    // The number a raw label holds; nullopt when it holds none.
    static std::optional<std::int64_t> rawCount(const QLabel *raw);

public slots:
    void Form_Load();

    // Panes (frmGameApp_panes.cpp).
    void comp_refresh();
    void psp_refresh();
    void comp_Fav_refresh();
    void Check_Comp_Icons();
    void Check_PSP_Icons();
    void PSPFree_Space();
    void ListView1_ColumnClick();
    void ListView2_ColumnClick();
    void ListView1_DblClick();
    void ListView2_DblClick();
    void tmrDetect_PSP_Timer();
    void Combo1_Click();
    void Combo2_Click();

    // Transfers (frmGameApp_copy.cpp).
    void ButtonEx1_Click();
    void ButtonEx2_Click();
    void ButtonEx3_Click();
    void ButtonEx8_Click();
    void ButtonEx4_Click();
    void ButtonEx9_Click();
    void ButtonEx11_Click();

    // Item information (frmGameApp_info.cpp).
    void ListView1_Click();
    void ListView2_Click();

public:
    // Listing (frmGameApp_panes.cpp).
    void getCOMPfolders(const QString &root);
    void getPSPfolders(const QString &root);
    void getGAMEfolders(const QString &folder);
    void getPSPGAMEfolders(const QString &folder);

    // Hover and mouse-up of a pane (frmGameApp_info.cpp); `row` is the 0-based row under the
    // pointer, -1 for none.
    void hoverRow(bool pspPane, int row);
    void listMouseUp(bool pspPane, Qt::MouseButton button, const QPoint &globalPos);

    // Sets the lamp's picture.
    void setLamp(Lamp lamp);

    // Whether `folder` is one a command may read and write in: an absolute path of an existing
    // folder. requireFolder() says so in a message when it is not (`pspPane`: whose folder).
    static bool hasFolder(const QString &folder);
    bool requireFolder(bool pspPane, const QString &folder);

    // What each pane says while it has no folder of its own (hidden otherwise).
    QLabel *lblCompNotice = nullptr;
    QLabel *lblPSPNotice = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTopBar();
    void buildPanes();
    void buildMiddle();
    void buildHidden();
    void applyOpacity();
    void pressOnSurface(QMouseEvent *event);
    void popupTopMenu(ButtonEx *button, QMenu *menu);
    frmGameAppMnu *menus() const;

    // Panes.
    void fillPane(bool pspPane, const QString &folder);
    void setPspButtons(bool enabled);
    void paneIcons(QTreeWidget *list, const QString &folder);
    void enterFolder(bool pspPane);
    void backOneLevel(bool pspPane);
    void pickTopFolder(bool pspPane);
    void showFolderNotice(bool pspPane);
    // Shown, the pane's note takes the foot of the pane's room and the list the rest; hidden,
    // the list has it all.
    void placeNotice(bool pspPane, bool shown);

    // Transfers.
    enum class CopyStep { Next, Stop };
    // A ticked row as it was when the command started.
    struct Ticked
    {
        QString name;
        bool folder = false;
    };
    // What a copy works on from start to end: both folders and the ticked rows as they were
    // when it started.
    struct CopyJob
    {
        bool toPsp = false;
        QString from;
        QString to;
        QList<Ticked> rows;
    };
    static QList<Ticked> tickedRows(const QTreeWidget *list);
    // Unticks the row `name` where the pane still shows `folder`.
    void untick(bool pspPane, const QString &folder, const QString &name);
    void copyChecked(bool toPsp);
    CopyStep copyFolderRow(const CopyJob &job, const QString &name, frmProgress *progress);
    CopyStep copyFileRow(const CopyJob &job, const QString &name, frmProgress *progress);
    bool chunkDone(frmProgress *progress, std::int64_t done, std::int64_t total);
    // Re-lists both panes (the PSP's first or last), unloads the progress window, shows the
    // window with its lists enabled; `refresh` then runs the menus' Refresh.
    void endCopy(bool pspFirst, bool refresh);
    // A row's copy ended early: its tick goes, the command ends (endCopy) and Stop is returned.
    CopyStep copyCancelled(const CopyJob &job, const QString &name);
    CopyStep copyFailed(const CopyJob &job, const QString &name, const FileTransfer::Result &result, bool folder);
    void selectAll(QTreeWidget *list, const QString &procedure);
    void deleteChecked(bool pspPane);
    std::int64_t pspFreeBytes(const QString &target) const;

    // Item information.
    void itemClick(bool pspPane);
    void readItemFields(bool pspPane, const QString &text, bool hover);
    void enoughTest();
    void showInfo(bool withFolder, const std::optional<QSize> &dimensions = std::nullopt);
    QTreeWidget *pane(bool pspPane) const { return pspPane ? ListView2 : ListView1; }

    QList<QRadioButton *> m_option1;
    Lamp m_lamp = Lamp::Yellow;
    bool m_busy = false;
    bool m_listing = false;
    bool m_dragging = false;
    FolderSizer *m_sizer = nullptr;
    QString m_compRootMissing;        // the computer's start folder, while it is missing
    bool m_compRootUnset = false;     // no start folder is set: the home folder stands in
    QRect m_paneRoom[2];              // each pane's list and note together (computer, PSP)
    QString m_hoverFolder;            // the folder whose size the hover waits for
    QHash<QString, int> m_iconIndex;  // image of each kind of row in imgIconList
};
