#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class DriveAutoRefresh;
class ProcessStatus;
class ToolWatch;
class QLabel;
class UpdateChecker;
class frmOptions;

// The settings window's reactions, built once with the window (its constructor creates one, a
// child of the window):
// - the status flags lblUSB_NET_ON(0..2), lblCiso_ON and lblCPlus_ON and the minute count
//   lblMinutes show the tool check and the drive-list auto refresh, which run from start-up
//   without the window (ToolWatch) and follow the settings the boxes write. optEntervals sets
//   VScroll1's step.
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

    // The program's tool check and auto refresh (ToolWatch's).
    ProcessStatus &status();
    DriveAutoRefresh &refresh();
    UpdateChecker &update() { return *m_update; }

    // The handlers, by their design names.
    void tmrAuto_Timer();
    void Timer1_Timer();
    void optEntervals_Click(int index);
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

    // The browser window shows `url` (frmWeb's WebBrowser1, then frmRecordsMnu.mnuWeb_Click);
    // false when there is no browser window.
    static bool showInBrowser(const QUrl &url);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectReactions();
    void pickCustom(const QString &procedure, const QString &title, const QString &filter, bool icon);

    frmOptions *m_form;
    ToolWatch *m_watch;
    UpdateChecker *m_update;
};
