// The browser window: controls, layout, Load, close and the menu commands.
#include "frmWeb.h"

#include "AppPaths.h"
#include "ArtPalette.h"
#include "Forms.h"
#include "ProgramLook.h"
#include "Prompts.h"
#include "ReportError.h"
#include "SharedLook.h"
#include "Twips.h"
#include "UpdateCheck.h"
#include "WebBrowser.h"
#include "frmInternetOptions.h"
#include "frmOptions.h"
#include "modOntop.h"
#include "ucSlider.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

namespace {

// Used as the caption, the accessible name, the message-box title, and the fallback caption when a
// page has no title.
const QString kTitle = QStringLiteral("Quorvane: Web");

QAction *item(QObject *owner, const char *name, const QString &caption)
{
    // The object name set below lets the action be found by its name.
    auto *a = new QAction(caption, owner);
    a->setObjectName(QLatin1String(name));
    return a;
}

// A check item whose command flips the check itself (the design's toggles): a click leaves the
// flipping to the handler, as a call from code does.
void connectToggle(QAction *a, std::function<void()> handler)
{
    a->setCheckable(true);
    QObject::connect(a, &QAction::triggered, a, [a, handler = std::move(handler)](bool) {
        // Qt has already flipped the check by the time triggered fires; flipping it back means the
        // handler sees the state from before the click, exactly as when it is called from code.
        // Example: an unchecked Address Bar is checked by Qt, reset to unchecked here, and
        // mnuAddress_Click then sees it unchecked and checks it itself.
        a->setChecked(!a->isChecked());
        handler();
    });
}

} // namespace

frmWeb::frmWeb()
{
    setObjectName(QStringLiteral("frmWeb"));
    setWindowFlag(Qt::Window);
    setWindowTitle(kTitle);
    const QString icon = AppPaths::resource(QStringLiteral("icons/web-16.png"));
    setWindowIcon(QIcon(icon));
    setAccessibleName(kTitle);

    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));

    // The menus and the client come before applyLook, which styles the widgets these two calls
    // create.
    buildMenus();
    buildClient();
    applyLook();

    // "Pop Ups" follows the settings' "Block Pop_Ups" (a grey box leaves it), from now on; the
    // item's own click changes only the item.
    followSettings();

    // The design's client size is converted from twips, and the menu bar's height is added because
    // the bar sits above the client area.
    resize(Twips::toPx(ClientWidth), Twips::toPx(ClientHeight) + menuBar->sizeHint().height());
}

frmWeb::~frmWeb() = default;

frmWeb *frmWeb::get()
{
    return Forms::get<frmWeb>(QStringLiteral("frmWeb"));
}

frmWeb *frmWeb::existing()
{
    return Forms::existing<frmWeb>(QStringLiteral("frmWeb"));
}

QUrl frmWeb::homePage()
{
    // Built from AppPaths::optIni() on every call rather than cached.
    return UpdateServer::fromOptIni(AppPaths::optIni()).gameInfoUrl();
}

QUrl frmWeb::notFoundPage()
{
    return UpdateServer::fromOptIni(AppPaths::optIni()).notFoundPageUrl();
}

// --- controls ---

void frmWeb::buildMenus()
{
    mnuFile = menuBar->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuMini = item(this, "mnuMini", QStringLiteral("Minimize"));
    auto *mnu0 = item(this, "mnu0", QString());
    mnu0->setSeparator(true);
    munExit = item(this, "munExit", QStringLiteral("Exit"));
    mnuFile->addActions({mnuMini, mnu0, munExit});

    mnuView = menuBar->addMenu(QStringLiteral("View"));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    mnuAddress = item(this, "mnuAddress", QStringLiteral("Address Bar"));
    mnuView->addAction(mnuAddress);

    // Dividers in the bar: they do nothing, and keyboard travel passes over them.
    mnu1 = item(this, "mnu1", QStringLiteral("|"));
    // Disabled, so the dividers cannot be triggered.
    mnu1->setEnabled(false);
    mnuBack = item(this, "mnuBack", QStringLiteral("<<<"));
    mnuForward = item(this, "mnuForward", QStringLiteral(">>>"));
    mnuStop = item(this, "mnuStop", QStringLiteral("Stop"));
    mnuRefresh = item(this, "mnuRefresh", QStringLiteral("Refresh"));
    mnuHome = item(this, "mnuHome", QStringLiteral("Home"));
    mnu2 = item(this, "mnu2", QStringLiteral("|"));
    mnu2->setEnabled(false);
    menuBar->addActions({mnu1, mnuBack, mnuForward, mnuStop, mnuRefresh, mnuHome, mnu2});
    // The bar's commands by keyboard too, as browsers have them.
    mnuBack->setShortcut(QKeySequence::Back);
    mnuForward->setShortcut(QKeySequence::Forward);
    mnuStop->setShortcut(Qt::Key_Escape);
    mnuRefresh->setShortcut(QKeySequence::Refresh);
    mnuHome->setShortcut(Qt::ALT | Qt::Key_Home);
    const struct
    {
        QAction *a;
        const char *tip;
    } tips[] = {{mnuBack, "Back"}, {mnuForward, "Forward"}, {mnuStop, "Stop loading"},
                {mnuRefresh, "Reload the page"}, {mnuHome, "Home page"}};
    for (const auto &t : tips) {
        // Each tip is its text followed by the shortcut in native form in parentheses, so the tip
        // shows the key the platform actually uses.
        t.a->setToolTip(QStringLiteral("%1 (%2)").arg(QLatin1String(t.tip), t.a->shortcut().toString(QKeySequence::NativeText)));
        // The shortcuts act only while this window is active.
        t.a->setShortcutContext(Qt::WindowShortcut);
    }

    mnuTool = menuBar->addMenu(QStringLiteral("Tools"));
    mnuTool->setObjectName(QStringLiteral("mnuTool"));
    mnuSettings = item(this, "mnuSettings", QStringLiteral("Settings"));
    mnuPopUp = item(this, "mnuPopUp", QStringLiteral("Pop Ups"));
    mnuIO = item(this, "mnuIO", QStringLiteral("Internet Options"));
    mnuTool->addActions({mnuSettings, mnuPopUp, mnuIO});

    mnuHelp = menuBar->addMenu(QStringLiteral("Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuAbout = item(this, "mnuAbout", QStringLiteral("About"));
    mnuShort_Cuts = item(this, "mnuShort_Cuts", QStringLiteral("Short Cuts"));
    mnuHelp->addActions({mnuAbout, mnuShort_Cuts});

    connectToggle(mnuAddress, [this] { mnuAddress_Click(); });
    connectToggle(mnuPopUp, [this] { mnuPopUp_Click(); });
    // Pop Ups starts checked; followSettings in the constructor may change it.
    mnuPopUp->setChecked(true);
    connect(mnuMini, &QAction::triggered, this, &frmWeb::mnuMini_Click);
    connect(munExit, &QAction::triggered, this, &frmWeb::munExit_Click);
    connect(mnuBack, &QAction::triggered, this, &frmWeb::mnuBack_Click);
    connect(mnuForward, &QAction::triggered, this, &frmWeb::mnuForward_Click);
    connect(mnuStop, &QAction::triggered, this, &frmWeb::mnuStop_Click);
    connect(mnuRefresh, &QAction::triggered, this, &frmWeb::mnuRefresh_Click);
    connect(mnuHome, &QAction::triggered, this, &frmWeb::mnuHome_Click);
    connect(mnuSettings, &QAction::triggered, this, &frmWeb::mnuSettings_Click);
    connect(mnuIO, &QAction::triggered, this, &frmWeb::mnuIO_Click);
    connect(mnuAbout, &QAction::triggered, this, &frmWeb::mnuAbout_Click);
    connect(mnuShort_Cuts, &QAction::triggered, this, &frmWeb::mnuShort_Cuts_Click);
}

void frmWeb::buildClient()
{

    txtAdress = new QLineEdit(client);
    txtAdress->setObjectName(QStringLiteral("txtAdress"));
    txtAdress->setAccessibleName(QStringLiteral("Address"));
    txtAdress->setToolTip(QStringLiteral("Address: type it and press Enter"));
    txtAdress->setGeometry(Twips::rect(0, 0, 1695, AddressRowHeight));
    // Both Enter in the address field and the Go button end in cmdGo_Click.
    connect(txtAdress, &QLineEdit::returnPressed, this, &frmWeb::cmdGo_Click);

    cmdGo = new QPushButton(QStringLiteral(">"), client);
    cmdGo->setObjectName(QStringLiteral("cmdGo"));
    cmdGo->setAccessibleName(QStringLiteral("Go"));
    cmdGo->setToolTip(QStringLiteral("Go to the address"));
    cmdGo->setGeometry(Twips::rect(1680, 0, GoWidth, AddressRowHeight));
    connect(cmdGo, &QPushButton::clicked, this, &frmWeb::cmdGo_Click);

    WebBrowser1 = new WebBrowser(client);
    // Starts at the top of the client, over the address row; layoutClient sets the real size.
    WebBrowser1->setGeometry(Twips::rect(0, 0, 1320, 1080));
    WebBrowser1->setAccessibleName(QStringLiteral("Web page"));
    connect(WebBrowser1, &WebBrowser::StatusTextChange, this, &frmWeb::WebBrowser1_StatusTextChange);
    connect(WebBrowser1, &WebBrowser::TitleChange, this, &frmWeb::WebBrowser1_TitleChange);
    connect(WebBrowser1, &WebBrowser::NewWindow2, this, &frmWeb::WebBrowser1_NewWindow2);
    connect(WebBrowser1, &WebBrowser::NavigateError, this, &frmWeb::WebBrowser1_NavigateError);

    StatusBar1 = new QStatusBar(client);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    const char *names[] = {"Panels(1)", "Panels(2)", "Panels(3)"};
    const char *spoken[] = {"Status", "Messages", "Time"};
    // The three panels are stored at indices 0 to 2 but addressed 1 to 3 by panel(), matching
    // their names.
    for (int i = 0; i < 3; ++i) {
        auto *l = new QLabel(StatusBar1);
        l->setObjectName(QLatin1String(names[i]));
        l->setAccessibleName(QLatin1String(spoken[i]));
        l->setTextFormat(Qt::PlainText);
        l->setContentsMargins(4, 0, 4, 0);
        m_panels[std::size_t(i)] = l;
    }
    m_panels[0]->setMinimumWidth(60);
    // Panel 1 takes the spare width, while panel 3 is permanent and stays at the right.
    StatusBar1->addWidget(m_panels[0], 1);
    StatusBar1->addWidget(m_panels[1]);
    StatusBar1->addPermanentWidget(m_panels[2]);

    m_clock = new QTimer(this);
    m_clock->setObjectName(QStringLiteral("tmrClock"));
    // Single shot: tickClock re-arms it for each minute, so every wait is measured from the
    // current second.
    m_clock->setSingleShot(true);
    connect(m_clock, &QTimer::timeout, this, &frmWeb::tickClock);

    // The pane starts at the top: the address row is not reserved.
    setAddressRowReachable(false);
    setTabOrder(txtAdress, cmdGo);
    setTabOrder(cmdGo, WebBrowser1);
}

void frmWeb::applyLook()
{
    setPalette(ProgramLook::palette());
    setAutoFillBackground(true);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(8.25);
    setFont(f);
    menuBar->setStyleSheet(QStringLiteral(
        "QMenuBar { background: %1; color: %2; border-bottom: 1px solid %3; }"
        "QMenuBar::item { padding: 2px 7px; background: transparent; }"
        "QMenuBar::item:selected { background: %4; }"
        "QMenuBar::item:pressed { background: %5; }"
        "QMenuBar::item:disabled { color: %6; }")
        .arg(ArtPalette::panel().name(), ArtPalette::text().name(), ArtPalette::border().name(),
             ArtPalette::accent().name(), ArtPalette::accentPressed().name(), ArtPalette::textSecondary().name()));
    for (QMenu *m : {mnuFile, mnuView, mnuTool, mnuHelp})
        m->setStyleSheet(PopupMenuStyle());
    txtAdress->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; padding: 0 2px; }"
                                            "QLineEdit:focus { border-color: %4; }")
                                 .arg(ArtPalette::panel().name(), ArtPalette::text().name(), ArtPalette::border().name(),
                                      ArtPalette::accentHover().name()));
    cmdGo->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; font-weight: bold; }"
                                        "QPushButton:hover, QPushButton:pressed { background: %4; }"
                                        "QPushButton:focus { border-color: %2; }")
                             .arg(ArtPalette::panel().name(), ArtPalette::text().name(), ArtPalette::accent().name(),
                                  ArtPalette::accentPressed().name()));
    StatusBar1->setStyleSheet(QStringLiteral("QStatusBar { background: %1; color: %2; border-top: 1px solid %3; }"
                                             "QStatusBar::item { border: none; border-left: 1px solid %3; }"
                                             "QLabel { color: %2; }")
                                  .arg(ArtPalette::panel().name(), ArtPalette::text().name(), ArtPalette::border().name()));
}

QLabel *frmWeb::panel(int index) const
{
    // Indices are 1-based, like the panel names; anything outside 1 to 3 gives nullptr, which
    // panelText turns into an empty string and setPanelText into a no-op.
    return index >= 1 && index <= 3 ? m_panels[std::size_t(index - 1)] : nullptr;
}

QString frmWeb::panelText(int index) const
{
    QLabel *l = panel(index);
    return l ? l->text() : QString();
}

void frmWeb::setPanelText(int index, const QString &text)
{
    if (QLabel *l = panel(index)) {
        l->setText(text);
        // The tooltip mirrors the text, so a truncated panel can still be read in full.
        l->setToolTip(text);
    }
}

// --- layout ---

void frmWeb::layoutClient()
{
    // The menu bar along the top; the client area below it. Sizes come from the window itself,
    // so a hidden window (Load) is laid out too.
    const int barHeight = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, width(), barHeight);
    // qMax keeps the client height at zero or more when the window is shorter than the bar.
    client->setGeometry(0, barHeight, width(), qMax(0, height() - barHeight));
    const int W = client->width();
    const int H = client->height();
    const int goWidth = cmdGo->width();
    const int statusHeight = Twips::toPx(StatusBarHeight);
    // The status bar is docked along the bottom edge.
    StatusBar1->setGeometry(0, H - statusHeight, W, statusHeight);
    // The Go button is pinned to the right edge at its current height.
    SkipOnError([&] { cmdGo->move(W - goWidth, cmdGo->y()); });
    SkipOnError([&] {
        // Skipped when the client is narrower than the button, so the address field never gets a
        // negative width.
        if (W - goWidth >= 0)
            txtAdress->resize(W - goWidth, txtAdress->height());
    });
    SkipOnError([&] { WebBrowser1->resize(W, WebBrowser1->height()); });
    SkipOnError([&] {
        // The browser's y tells which layout is current. At 0 the address row is hidden and the
        // page fills down to the status bar; otherwise the page sits below the row. Example: with
        // H 400, a 20 px status bar and a 25 px row, the result is 380 or 355.
        const int h = WebBrowser1->y() == 0 ? H - statusHeight
                                            : H - StatusBar1->height() - Twips::toPx(AddressRowHeight);
        if (h >= 0)
            WebBrowser1->resize(WebBrowser1->width(), h);
    });
    // Opacity is reapplied on every layout pass.
    SkipOnError([&] { frmOptions::applyOpacity(this, 5); });
}

void frmWeb::followSettings()
{
    const auto popUps = [this] {
        const AppSettings::Check box = AppSettings::get().chkPop_Up;
        // A box that is neither ticked nor clear leaves the item as it is.
        if (box.ticked() || box.clear())
            mnuPopUp->setChecked(box.ticked());
    };
    popUps();
    // The lambda runs now and again only when the chkPop_Up field changes; changes to any other
    // field are ignored.
    connect(&AppSettings::get(), &AppSettings::changed, this, [popUps](AppSettings::Field field) {
        if (field == AppSettings::Field::chkPop_Up)
            popUps();
    });
    frmOptions::followOpacity(this, 5);
}

void frmWeb::setAddressRowReachable(bool reachable)
{
    // While the pane covers the address row, the row stays where it is but is out of sight and
    // out of the keyboard's way.
    if (reachable) {
        txtAdress->raise();
        cmdGo->raise();
    } else {
        // Raising the browser puts it over the address row, which stays in place underneath.
        WebBrowser1->raise();
    }
    // The row's controls take no focus while covered, so Tab never lands on hidden widgets.
    txtAdress->setFocusPolicy(reachable ? Qt::StrongFocus : Qt::NoFocus);
    cmdGo->setFocusPolicy(reachable ? Qt::StrongFocus : Qt::NoFocus);
}

void frmWeb::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Every resize, including one made while the window is hidden, goes through layoutClient.
    layoutClient();
}

// --- Load, show, close ---

void frmWeb::Form_Load()
{
    // Lays out first so the page has its size, then opens the home page; each step is wrapped on
    // its own.
    SkipOnError([&] { layoutClient(); });
    SkipOnError([&] { WebBrowser1->Navigate(homePage().toString()); });
}

void frmWeb::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Each show updates the time at once and starts the per-minute cycle.
    tickClock();
}

void frmWeb::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // The clock only runs while it can be seen.
    if (!isVisible())
        m_clock->stop();
}

void frmWeb::tickClock()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Panel 3 gets the local short time on every tick, even when the window is hidden; only
    // re-arming the timer stops.
    setPanelText(3, QLocale().toString(now.time(), QLocale::ShortFormat));
    if (!isVisible())
        return;
    // Next at the turn of the minute.
    const int msLeft = 60000 - (now.time().second() * 1000 + now.time().msec());
    m_clock->start(msLeft + 50);
}

void frmWeb::closeEvent(QCloseEvent *event)
{
    // The close box unloads the window: hidden now, destroyed once the event is done. The next
    // use creates a new one.
    hide();
    event->accept();
    // Deferred until the close event is done. If the registry still holds this window, it unloads
    // it through the registry; otherwise the window only deletes itself.
    QTimer::singleShot(0, this, [this] {
        if (Forms::existing(QStringLiteral("frmWeb")) == this)
            Forms::unload(QStringLiteral("frmWeb"));
        else
            deleteLater();
    });
}

// --- menu commands ---

void frmWeb::mnuMini_Click()
{
    if (!isMinimized())
        showMinimized();
}

void frmWeb::munExit_Click()
{
    // Exit only hides the window; it stays loaded, unlike with the close box.
    hide();
}

void frmWeb::mnuAddress_Click()
{
    // Called with the check state from before the click (see connectToggle), and sets the new
    // state itself.
    const int H = client->height();
    if (mnuAddress->isChecked()) {
        mnuAddress->setChecked(false);
        // Hiding the row: the page moves to the top and fills down to the status bar.
        WebBrowser1->move(WebBrowser1->x(), 0);
        // qMax stops a window shorter than the status bar from giving the page a negative height.
        WebBrowser1->resize(WebBrowser1->width(), qMax(0, H - Twips::toPx(StatusBarHeight)));
        setAddressRowReachable(false);
    } else {
        // layoutClient runs first so widths are current, then the page moves below the row and is
        // resized to fit.
        layoutClient();
        mnuAddress->setChecked(true);
        WebBrowser1->move(WebBrowser1->x(), Twips::toPx(AddressRowHeight));
        WebBrowser1->resize(WebBrowser1->width(), qMax(0, H - StatusBar1->height() - Twips::toPx(AddressRowHeight)));
        setAddressRowReachable(true);
    }
}

void frmWeb::cmdGo_Click()
{
    SkipOnError([&] { WebBrowser1->Navigate(txtAdress->text()); });
}

void frmWeb::mnuBack_Click()
{
    SkipOnError([&] { WebBrowser1->GoBack(); });
}

void frmWeb::mnuForward_Click()
{
    SkipOnError([&] { WebBrowser1->GoForward(); });
}

void frmWeb::mnuStop_Click()
{
    SkipOnError([&] { WebBrowser1->Stop(); });
    SkipOnError([&] {
        // A page without a title leaves the window's own caption.
        const QString name = WebBrowser1->LocationName();
        // Stop is followed by a fresh caption from the current page.
        setWindowTitle(name.isEmpty() ? kTitle : name);
    });
}

void frmWeb::mnuRefresh_Click()
{
    SkipOnError([&] { WebBrowser1->Refresh(); });
}

void frmWeb::mnuHome_Click()
{
    SkipOnError([&] { WebBrowser1->Navigate(homePage().toString()); });
}

void frmWeb::mnuSettings_Click()
{
    frmOptions *options = frmOptions::instance();
    // With no options window there is nothing to show.
    if (!options)
        return;
    // The "Settings" page, the page list following so the window shows which page this is.
    options->showPageAndRow(QStringLiteral("Settings"));
    if (!options->isVisible()) {
        // Only an options window being newly shown is placed at this window's top-left; one
        // already visible keeps its place.
        options->move(frameGeometry().topLeft());
        options->show();
        if (AppSettings::get().Check4.ticked())
            PutON(options);
    }
}

void frmWeb::mnuPopUp_Click()
{
    // connectToggle has already undone Qt's own flip, so this is the only change to the check; no
    // setting is touched.
    mnuPopUp->setChecked(!mnuPopUp->isChecked());
}

void frmWeb::mnuIO_Click()
{
    // Reuses a dialog already made as this window's child, found by its object name, so repeated
    // clicks bring up the same dialog.
    auto *dialog = findChild<frmInternetOptions *>(QStringLiteral("frmInternetOptions"));
    if (!dialog) {
        // The dialog is parented to this window and is destroyed with it.
        dialog = new frmInternetOptions(this);
        ProgramLook::prepareDialog(dialog, this);
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void frmWeb::mnuAbout_Click()
{
    Prompts::MsgBox(QStringLiteral("Quorvane: Web v1.1"), Prompts::OKOnly + Prompts::Information, kTitle, this);
}

void frmWeb::mnuShort_Cuts_Click()
{
    Prompts::MsgBox(QStringLiteral("Short Cuts\rHold CTRL Temp. Disables Pop-Up Blocker"),
                    Prompts::OKOnly + Prompts::Question, kTitle, this);
}
