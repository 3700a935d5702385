#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class DriveAutoRefresh;
class ProcessStatus;
class QLabel;
class UpdateChecker;
class frmOptions;
struct ProcessCheckSettings;

// The settings window's watching and desktop reactions, built once with the window (its
// constructor creates one, a child of the window):
// - tmrAuto: the once-a-second check of the outside tools with the eight boxes of the "UsbHost",
//   "NetHost", "Ciso..." and "CisoPlus" pages; the status flags lblUSB_NET_ON(0..2), lblCiso_ON
//   and lblCPlus_ON (and the compressor window's lblCheckCiso / lblCheckCplus while it exists);
//   the tools' tray icons with the pictures of imgIcon(2..5) and the main window's folder.
//   chkRunCiso / chkRunCisoPlus cleared: both flags of that compressor read "Idle". The host
//   boxes have no reaction: their flags keep the last result.
// - Timer1, chkRefresh, txtTime, optEntervals, lblMinutes: the drive-list auto refresh (the main
//   window's Drive1 re-reads its drives once per interval). VScroll1's own change stops Timer1,
//   clears chkRefresh and writes txtTime; a new interval starts the count again.
// - "Update" page: lblstat checks the version on the maker's server (Label7 its text, Label13
//   the transfer); Label10 and Label2 open the information and forum pages in the browser
//   window; ButtonEx10 opens the donation page (Label3) in the default browser.
// - "Extensions" page: ButtonEx12 registers the ticked rows of ListView1 as file types,
//   ButtonEx15 adds their extra verbs, ButtonEx13 / ButtonEx14 pick the custom icon and program
//   through CDialog1, ButtonEx16 registers the custom extensions of txtExt.
class OptionsMonitor : public QObject
{
    Q_OBJECT
public:
    explicit OptionsMonitor(frmOptions *form);
    ~OptionsMonitor() override;

    // The window's one instance (nullptr when `form` is null).
    static OptionsMonitor *of(const frmOptions *form);

    ProcessStatus &status() { return *m_status; }
    DriveAutoRefresh &refresh() { return *m_refresh; }
    UpdateChecker &update() { return *m_update; }

    // The eight process-check boxes as the tick reads them (a box counts when it is ticked).
    ProcessCheckSettings readChecks() const;

    // The handlers, by their design names.
    void tmrAuto_Timer();
    void Timer1_Timer();
    void chkRefresh_Click();
    void optEntervals_Click(int index);
    void chkRunCiso_Click();
    void chkRunCisoPlus_Click();
    void lblstat_Click();
    void Label10_Click();
    void Label2_Click();
    void ButtonEx10_Click();
    void ButtonEx12_Click();
    void ButtonEx13_Click();
    void ButtonEx14_Click();
    void ButtonEx15_Click();
    void ButtonEx16_Click();

    // The texts of the ticked rows of ListView1, top to bottom.
    QStringList tickedFileTypes() const;

    // The main window, reached by name and never created here: the folder of its Dir1 (empty
    // when there is none), and a new reading of Drive1's drives (false when it cannot be asked).
    static QString mainFolder();
    static bool refreshMainDrives();
    // The browser window shows `url` (frmWeb's WebBrowser1, then frmRecordsMnu.mnuWeb_Click);
    // false when there is no browser window.
    static bool showInBrowser(const QUrl &url);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectReactions();
    void bindCompressorFlags();
    void pickCustom(const QString &procedure, const QString &title, const QString &filter, bool icon);

    class TickProbe;
    std::unique_ptr<TickProbe> m_probe; // QUORVANE_TICK_PROBE=1 only

    frmOptions *m_form;
    ProcessStatus *m_status;
    DriveAutoRefresh *m_refresh;
    UpdateChecker *m_update;
    QPointer<QLabel> m_cisoFlag;       // frmCiso.lblCheckCiso, once bound
    QPointer<QLabel> m_cisoPlusFlag;   // frmCiso.lblCheckCplus, once bound
    quint64 m_creationsSeen = ~quint64(0); // Forms::creations() at the last look for frmCiso
};
