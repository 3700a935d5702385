#pragma once

#include "CommonDialog.h"
#include "CsoCommandLine.h"
#include "CsoJobs.h"
#include "ImageList.h"
#include "SkinnedForm.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

class ButtonEx;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class ucUpDownBox;
class frmCisoMnu;

// The modes of a compressor panel.
enum class CsoMode { Compress, Decompress, Estimate };

// The compressor window: the front end of ciso and cisoplus.
//
// Two panels on top of each other, Frame1 (ciso) and Frame3 (cisoplus), one shown. Each works in
// the single layout (one source file, one destination) or the multi layout, in which the window
// widens to show the folder list lstView_CSO and the panel runs a queue over its ticked rows.
//
// The window is split by concern:
//   frmCiso.cpp          controls, Load, layouts, modes, placement, popups
//   frmCiso_options.cpp  the tool options and their keys in Opt.ini
//   frmCiso_jobs.cpp     single jobs: naming, Open, Save, Execute, Cancel, Show/Hide, starts
//   frmCiso_queue.cpp    the multi-file queue
//   frmCiso_listing.cpp  the folder listing of the queue
// The command lines themselves are CsoCommandLine; running jobs are CsoJobs.
class frmCiso : public SkinnedForm
{
    Q_OBJECT
public:
    // Design sizes in twips.
    static constexpr int SingleWidth = 3555;
    static constexpr int MultiWidth = 8595;
    static constexpr int DesignHeight = 3225;
    static constexpr int QueueIntervalMs = 1000;

    frmCiso();
    ~frmCiso() override;

    // The window, created (and loaded) on first use / only when it exists.
    static frmCiso *get();
    static frmCiso *existing();

    // --- controls (by design name) ---
    QRadioButton *Option1(int index) const;        // 0, 1 (ciso); 4, 5, 6 (cisoplus)
    ButtonEx *ButtonEx3(int index) const;          // 0, 1, 2 (ciso); 6, 7, 8 (cisoplus)
    ButtonEx *ButtonEx_Multi(int index) const;     // 0 ciso, 1 cisoplus
    ButtonEx *btn_Resize(int index) const;         // 0 widen, 1 narrow
    QCheckBox *chk_M_CSOPlus(int index) const;     // multi flags: 0 ciso, 1 cisoplus
    QLabel *lblCaption = nullptr;
    QLabel *lblCheckCiso = nullptr;
    QLabel *lblCheckCplus = nullptr;
    QLabel *lblADD = nullptr;
    QGroupBox *Frame1 = nullptr;
    QGroupBox *Frame3 = nullptr;
    QLineEdit *Text1 = nullptr;
    QLineEdit *Text2 = nullptr;
    QLineEdit *Text5 = nullptr;
    QLineEdit *Text6 = nullptr;
    QLineEdit *txtT = nullptr;
    QLineEdit *txtExt = nullptr;
    ucUpDownBox *ucUpDownBox1 = nullptr;
    ucUpDownBox *ucUpDownBox3 = nullptr;
    ucUpDownBox *ucQ = nullptr;
    ButtonEx *ButtonEx4 = nullptr;   // "&File": the tool menu
    ButtonEx *ButtonEx9 = nullptr;   // "&Fav's": the favourites menu
    ButtonEx *ButtonEx5 = nullptr;   // cisoplus Cancel
    ButtonEx *ButtonEx6 = nullptr;   // ciso Cancel
    ButtonEx *ButtonEx7 = nullptr;   // ciso Show/Hide
    ButtonEx *ButtonEx8 = nullptr;   // cisoplus Show/Hide
    QTreeWidget *lstView_CSO = nullptr;
    QListWidget *lstDelete = nullptr;
    QTimer *tmr_Auto_M_Ciso = nullptr;
    QTimer *tmr_Auto_M_PCiso = nullptr;

    // The window's common file dialog; other windows borrow it.
    CommonDialog cdlg;
    // Row icons of the list: 1 compressed image, 2 plain image, 3 unknown disc, 4 folder.
    ImageList imgIconList;

    // The hidden file list that enumerates a folder for the listing.
    struct FileList
    {
        QString Path;
        QString Pattern = QStringLiteral("*.iso");
    } file_CSO;

    // --- members ---
    QString CisoFolder;
    QString CisoPlusFolder;
    QString SourceExt;
    QString ExecSourceExt;
    QString ExecTargetExt;
    QString CancelTarget;
    ToolArgs CompressArgs;
    ToolArgs DecompressArgs;
    ToolArgs EstimateArgs;
    int QueueIndex = 0;

    // The mode selected on a panel; nullopt when not exactly one mode button is set.
    std::optional<CsoMode> mode(CsoTool tool) const;
    // Whether the window shows its multi layout (btn_Resize index 1 visible).
    bool isMulti() const;
    // The layout's width and picture and the btn_Resize buttons; nothing else.
    void showLayout(bool multi);
    // The run a queue waits for (0 when none).
    quint64 queueRun(CsoTool tool) const { return panel(tool).queueRun; }
    bool queueActive(CsoTool tool) const;

    // The status reaction of a panel, run whenever its status label changes. The panel's Cancel
    // and Show/Hide also follow the window's own jobs of the tool: they are offered while one
    // runs, whatever the label says (a tool started through a wrapper runs under a name the
    // process check does not know).
    void statusChanged(CsoTool tool);

    // The tool options as CsoCommandLine takes them.
    CsoCommandLine::PlusOptions plusOptions() const;
    CsoCommandLine::Switches switches() const;

public slots:
    Q_INVOKABLE void Form_Load();

    // Public procedures of the window.
    void cso_window();
    void Auto_Execute();
    void Auto_M_Execute();
    void Auto_ExecutePlus();
    void Auto_M_ExecutePlus();
    void lstView_Remove();
    void lstView_Cso_Delete();
    void lstView_CsoPlus_Delete();
    void FileInst(const QString &folder);
    void CSO_FileInst(const QString &folder);
    void CSO_Icons();
    void ISO_Icons();

    // Event handlers.
    void btn_Resize_Click(int index);
    void chk_M_CSOPlus_Click(int index);
    void Option1_Click(int index);
    void ButtonEx3_Click(int index);
    void ButtonEx5_Click();
    void ButtonEx6_Click();
    void ButtonEx7_Click();
    void ButtonEx8_Click();
    void ButtonEx_Multi_Click(int index);
    void tmr_Auto_M_Ciso_Timer();
    void tmr_Auto_M_PCiso_Timer();
    void Text1_Change();
    void Text6_Change();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // What the two panels have alike.
    struct Panel
    {
        CsoTool tool = CsoTool::Ciso;
        QGroupBox *frame = nullptr;
        QLineEdit *source = nullptr;
        QLineEdit *destination = nullptr;
        ButtonEx *open = nullptr;
        ButtonEx *save = nullptr;
        ButtonEx *execute = nullptr;
        ButtonEx *multiExecute = nullptr;
        ButtonEx *cancel = nullptr;
        ButtonEx *showHide = nullptr;
        QLabel *status = nullptr;
        QCheckBox *multi = nullptr;
        QTimer *timer = nullptr;
        QString lastStatus;          // the caption the status reaction last saw
        quint64 queueRun = 0;        // the run the queue started last
        bool inTick = false;
    };
    Panel &panel(CsoTool tool) { return m_panels[size_t(tool)]; }
    const Panel &panel(CsoTool tool) const { return m_panels[size_t(tool)]; }
    static CsoTool other(CsoTool tool) { return tool == CsoTool::Ciso ? CsoTool::CisoPlus : CsoTool::Ciso; }

    // frmCiso.cpp
    struct JobControls
    {
        const char *source, *destination, *status, *showHide, *cancel;
        int execute, open, save;                                  // ButtonEx3 indices
        int sourceTop, openTop, destinationTop, saveTop, boxWidth;  // twips
    };
    void buildJobControls(Panel &p, const JobControls &d);
    void buildWindow();
    void buildCisoPanel();
    void buildCisoPlusPanel();
    void applyListLook();
    void applyOpacity();
    void watchStatusFlags();
    void pollStatusLabels();
    std::optional<CsoTool> checkedTool() const;
    frmCisoMnu *menus() const;

    // frmCiso_options.cpp
    void buildOptionColumn();
    void loadOptions();
    void connectOptions();

    // frmCiso_jobs.cpp
    void autoNaming(CsoTool tool);
    void openClick(CsoTool tool);
    void saveClick(CsoTool tool);
    void executeClick(CsoTool tool);
    void cancelClick(CsoTool tool);
    void showHideClick(CsoTool tool);
    void offerJobButtons(Panel &p, CsoTool tool);
    void withdrawJobButtons(Panel &p);
    void ownJobChanged(quint64 run);
    void buildCisoArgs(const QString &source, const QString &destination);
    void buildPlusArgs(const QString &source, const QString &destination);
    // Starts the tool with the arguments of the panel's mode. Returns the run (0: nothing
    // started; *error / *conflict tell why when something was tried).
    quint64 startTool(CsoTool tool, const QString &source, const QString &destination,
                      AppError *error, QString *conflict, bool *modeValid = nullptr);

    // frmCiso_queue.cpp
    void startQueue(CsoTool tool);
    void queueTick(CsoTool tool);
    void queueJobEnded(quint64 run);
    void queueStep(CsoTool tool);
    void endQueue(CsoTool tool);
    void stopQueue(CsoTool tool);
    void deleteStartedSources(CsoTool tool);

    // frmCiso_listing.cpp
    void listFolder(CsoTool tool, const QString &folder);
    void setRowIcons(bool isoSources);
    // What the source box of the multi layout shows: the folder the list holds, "Select Folder"
    // while nothing has been listed. A listing puts its folder in the box of a panel in that
    // layout.
    QString multiSourceText() const;

    std::array<Panel, 2> m_panels;
    QList<QRadioButton *> m_option1;          // by design index (2, 3 absent)
    QList<ButtonEx *> m_buttonEx3;            // by design index (3 to 5 absent)
    std::array<ButtonEx *, 2> m_multi{};
    std::array<ButtonEx *, 2> m_resize{};
    std::array<QCheckBox *, 2> m_multiFlag{};
    QTimer *m_placeCheck = nullptr;
    QString m_listedFolder;                   // the folder the list was last filled from
};
