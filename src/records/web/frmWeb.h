#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

#include <array>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;
class QTimer;
class WebBrowser;

// The program's own small web browser, "Quorvane: Web": a menu bar, an address row (txtAdress and
// the Go button cmdGo), the browser pane WebBrowser1 and the status bar StatusBar1 (status text,
// messages, the time of day). It shows the maker's game information pages: other windows call
// WebBrowser1's Navigate and then frmRecordsMnu.mnuWeb_Click, which places and shows it.
//
// Lifecycle: created on first use (the first navigation or show, or the settings window touching
// the "Pop Ups" tick); its Load lays it out and loads the home page. "Exit" only hides it, so it
// keeps its page and history; the close box destroys it, and the next use creates it afresh.
//
// Pop-ups: while "Pop Ups" (mnuPopUp) is ticked, a page's new windows are refused with the
// pop-up sound, unless CTRL is held. Failed navigations write their text into the status bar;
// a 404 answer then loads the maker's page-not-found page (once: a missing page-not-found page
// ends there).
//
// The window is split by concern:
//   frmWeb.cpp         controls, layout, Load, close and the menu commands
//   frmWeb_events.cpp  the browser's events: status, title, pop-ups and navigation errors
class frmWeb : public QWidget
{
    Q_OBJECT
public:
    // Design sizes in twips.
    static constexpr int ClientWidth = 7635;
    static constexpr int ClientHeight = 3810;
    static constexpr int AddressRowHeight = 285;   // txtAdress, cmdGo; the pane's top when reserved
    static constexpr int GoWidth = 285;
    static constexpr int StatusBarHeight = 255;

    frmWeb();
    ~frmWeb() override;

    // The window, created (and loaded) on first use / only when it exists.
    static frmWeb *get();
    static frmWeb *existing();

    // The info-page base (the home page) and the page-not-found page on the maker's server.
    static QUrl homePage();
    static QUrl notFoundPage();

    // --- controls (design names) ---
    QMenuBar *menuBar = nullptr;
    QWidget *client = nullptr;          // the client area below the menu bar
    QLineEdit *txtAdress = nullptr;
    QPushButton *cmdGo = nullptr;
    WebBrowser *WebBrowser1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QMenu *mnuFile = nullptr;
    QMenu *mnuView = nullptr;
    QMenu *mnuTool = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuMini = nullptr;
    QAction *munExit = nullptr;
    QAction *mnuAddress = nullptr;
    QAction *mnu1 = nullptr;
    QAction *mnuBack = nullptr;
    QAction *mnuForward = nullptr;
    QAction *mnuStop = nullptr;
    QAction *mnuRefresh = nullptr;
    QAction *mnuHome = nullptr;
    QAction *mnu2 = nullptr;
    QAction *mnuSettings = nullptr;
    QAction *mnuPopUp = nullptr;
    QAction *mnuIO = nullptr;
    QAction *mnuAbout = nullptr;
    QAction *mnuShort_Cuts = nullptr;

    // Status bar panels 1 (status text), 2 (messages) and 3 (time of day).
    QString panelText(int panel) const;
    void setPanelText(int panel, const QString &text);
    QLabel *panel(int panel) const;

    // True while the CTRL key is down (asked of the platform at that moment).
    Q_INVOKABLE bool CtrlKey() const;
    // Test seam: how CtrlKey asks (nullptr: the platform).
    static void setCtrlKeyProbe(std::function<bool()> probe);

    // The layout of the client area (Load and Resize): address row, pane, opacity.
    void layoutClient();

public slots:
    Q_INVOKABLE void Form_Load();

    // Menu commands.
    void mnuMini_Click();
    void munExit_Click();
    void mnuAddress_Click();
    void mnuBack_Click();
    void mnuForward_Click();
    void mnuStop_Click();
    void mnuRefresh_Click();
    void mnuHome_Click();
    void mnuSettings_Click();
    void mnuPopUp_Click();
    void mnuIO_Click();
    void mnuAbout_Click();
    void mnuShort_Cuts_Click();
    void cmdGo_Click();

    // The browser's events.
    void WebBrowser1_StatusTextChange(const QString &text);
    void WebBrowser1_TitleChange(const QString &text);
    void WebBrowser1_NewWindow2(bool &Cancel);
    void WebBrowser1_NavigateError(const QString &url, int statusCode);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildMenus();
    void buildClient();
    void applyLook();
    // The settings this window follows: the pop-up tick and its opacity.
    void followSettings();
    void setAddressRowReachable(bool reachable);
    void tickClock();

    std::array<QLabel *, 3> m_panels{};
    QTimer *m_clock = nullptr;
};
