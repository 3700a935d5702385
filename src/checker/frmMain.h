#pragma once

#include "CTooltip.h"
#include "CheckerSettings.h"
#include "ChecksumManifest.h"
#include "ImageList.h"
#include "SkinnedForm.h"

#include <QList>
#include <QString>

class ButtonEx;
class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class ucFirefoxWait;

namespace Checker {

class DL;
class XP_ProgressBar;

// The Checker's one window, "DLL OCX Checker.": a wizard of three pages lying on top of each
// other, the check page (picLoading), the download page (picUpdate) and the result page
// (picFinished), with the file list (lvData) in the same place.
//
// Check looks, after five seconds of the searching bar, for the eight files in the system
// folder; Next shows the list, where the user keeps ticked the missing files to get; Next again
// downloads them one after another (DL1), installs each one whose checksum the manifest vouches
// for, registers it, and ends on the result page, which says what succeeded and what did not.
// The flow runs as one-shot timer steps on the window's thread; no timer runs while the window
// waits for the user.
class frmMain : public SkinnedForm
{
    Q_OBJECT
public:
    frmMain();
    ~frmMain() override;

    static constexpr const char *SkinFile = "images/background-checker.bmp";
    static constexpr const char *IconsFile = "images/checker-files.png";
    // 3555 x 2880 twips.
    static constexpr QSize DesignSize = QSize(237, 192);

    // The list's columns; "Result" is ours and shows second.
    enum Column { ColName = 0, ColDescription = 1, ColFilePath = 2, ColFileName = 3, ColResult = 4 };
    // Keys of the image list ILFiles, 1-based as the list uses them.
    enum Icon { IconDll = 6, IconNotes = 13, IconArrow = 21, IconUp = 22, IconLt = 24 };
    static const QStringList &iconKeys();

    // --- controls ---
    ButtonEx *cmdCheck = nullptr;
    QList<ButtonEx *> cmdNext;          // 0 starts the downloads / ends; 1 shows the list
    ButtonEx *cmdCancel = nullptr;
    QTreeWidget *lvData = nullptr;
    QFrame *picFinished = nullptr;
    QFrame *picLoading = nullptr;
    QFrame *picUpdate = nullptr;
    QList<QLabel *> lblInfo;            // 1 check page, 2 download page, 3 result page title
    QList<QLabel *> lblUpdateMessage;   // 0 and 1, on the result page
    QListWidget *lstFile = nullptr;
    ucFirefoxWait *ucFfWait = nullptr;
    ucFirefoxWait *ucFfUpdate = nullptr;
    XP_ProgressBar *pbLoad = nullptr;
    XP_ProgressBar *pbUpdate = nullptr;
    QLabel *lblCount = nullptr;
    QLabel *lblName = nullptr;
    QLabel *lblSystemDir = nullptr;
    QTimer *tmrCheck = nullptr;
    QTimer *tmrSearchPBAR = nullptr;
    QTimer *tmrCopyFileandResume = nullptr;
    QTimer *tmrNextUpdate = nullptr;
    QTimer *tmrRegister = nullptr;      // ends a registration that never finishes
    DL *DL1 = nullptr;
    ImageList ILFiles{QSize(16, 16)};

    // --- state ---
    QString SystemFolder;   // ends with "/"
    int CheckState = 0;     // 0 before the check, 1 missing files found, 2 downloading, 3 finished
    int TotalCount = 0;
    int CurrentNumber = 0;
    int RemainingCount = 0;
    bool Busy = false;
    QString TargetPath;
    int SearchPosition = 0;
    int HotRow = 0;
    CTooltip RowTip;
    CheckerSettings Settings;
    ChecksumManifest Manifest;

    // How long a registration may take before it counts as failed.
    int RegisterTimeoutMs = 120000;

    // The row of `index` (0-based) and its texts.
    QTreeWidgetItem *row(int index) const;
    int rowCount() const;
    bool isTicked(int index) const;
    void setTicked(int index, bool ticked);
    QString rowText(int index, Column column) const; // the design text (Description keeps CR LF)
    int rowIcon(int index) const;                    // the ILFiles index of the row's small icon
    QString rowResult(int index) const;

    // --- events ---
    void Form_Load();
    void Form_Unload();
    void cmdCheck_Click();
    void cmdCancel_Click();
    void cmdNext_Click(int Index);
    void lstFile_Click(QListWidgetItem *item);
    // `pos`: pixels in the list's viewport.
    void lvData_MouseMove(QPoint pos);
    void tmrSearchPBAR_Timer();
    void tmrCheck_Timer();
    void tmrCopyFileandResume_Timer();
    void tmrNextUpdate_Timer();
    void DL1_Progress(qint32 DownLoadedBytes, qint32 TotalBytes, const QString &sID);
    void DL1_Completed(qint32 Bytes, const QString &sID);
    void tmrRegister_Timer();

    // Starts the next download (at most one per call).
    void DownloadUpdates();

    // Files of this run that did not end installed and registered, in order.
    const QStringList &failedFiles() const { return m_failed; }

protected:
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildList();
    void applyTabOrder();
    void addRow(const QString &name, const QString &description, const QString &fileName);
    void setRowIcon(int index, int icon);
    void setRowResult(int index, const QString &text);
    int rowOfFile(const QString &fileName) const;
    // How a file of the run did not end installed and registered.
    enum Failure { NotInstalled, MissingOnServer, NotRegistered };
    void markFailed(const QString &fileName, const QString &result, const QString &listReason,
                    Failure how = NotInstalled);
    QString currentFile() const;
    void Finishing();
    void ShowResultPage();
    // Registers the file just installed at TargetPath.
    void Register();
    void onRegistered(quint64 runId);
    void resume();
    void setInfoText(QLabel *label, const QString &text);
    void layoutResultPage();

    QStringList m_failed;
    QStringList m_notRegistered;  // of m_failed: installed, not registered
    bool m_missingOnServer = false;
    int m_currentRow = -1;        // the row whose file is being downloaded or registered
    quint64 m_registerRun = 0;    // the registration being waited for
    int m_updateSearch = 0;       // searching position of pbUpdate while no size is known
    bool m_finished = false;
    bool m_toldUnread = false; // Opt.ini could not be read, and the user was told
};

} // namespace Checker
