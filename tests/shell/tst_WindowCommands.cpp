// The window commands (toggle, place, topmost), the tray icons' callbacks and Exit, on real
// windows offscreen.
#include "MenuFixture.h"

#include "AuditShots.h"
#include "CisoToolIndex.h"
#include "CsoForms.h"
#include "FileOpen.h"
#include "SettingsStore.h"
#include "Forms.h"
#include "Prompts.h"
#include "ShellStartup.h"
#include "ShellTray.h"
#include "ShellWindows.h"
#include "modOntop.h"
#include "ToolProcess.h"
#include "ToolWindows.h"
#include "TrayIcons.h"
#include "frmMain.h"
#include "frmMenu.h"
#include "frmOptions.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

// Fixture that loads the tool windows and the compressor forms, gives both compressor paths an
// existing file, loads the compressor entries and shows the main window at a known place; the
// helpers read window state and check the placement rules.
class WindowCommandsTest : public MenuTest
{
protected:
    // The order matters: the base fixture first, then the windows, then the compressor forms and
    // both labels, all before Ciso_Load runs.
    void SetUp() override
    {
        MenuTest::SetUp();
        // The four tool windows the commands below toggle, added with addWindow's defaults, unlike
        // frmWeb below.
        for (const char *name : {"frmGameApp", "frmRecords", "frmGDIPlus", "frmPOPstation"})
            addWindow(name);
        registerCsoForms();
        // The web viewer gets an explicit 500 x 400 framed window, so its corner placement is
        // checked on a real frame.
        addWindow("frmWeb", QSize(500, 400), /*framed=*/true);
        // home.write creates the file and its returned path becomes the label text; only the
        // file's existence is needed, not its content.
        label("lblCiso")->setText(home.write(QStringLiteral("tools/ciso"), "x"));
        label("lblCisoPlus")->setText(home.write(QStringLiteral("tools/cisoplus"), "x"));
        // After this the compressor entries such as mnuMCiso(2), mnuTCiso and mnuTCisoPlus exist
        // for the tests.
        menus()->Ciso_Load();
        // At the work area's left, so that the windows fit beside it (the small offscreen screen
        // would otherwise send them to its other side).
        mainWindow()->move(area().x() + 10, area().y() + 300);
        // Shown, so the commands place their windows beside it and not in a corner.
        mainWindow()->show();
    }
    // The same rectangle the placement code uses, so the corner checks compare like with like.
    QRect area() const { return ShellWindows::workArea(); }
    bool shows(const char *name) { return window(name)->isVisible(); }
    QString caption(const char *name)
    {
        // The caption shown inside the window by its lblCaption label, not the window title.
        return window(name)->findChild<QLabel *>(QStringLiteral("lblCaption"))->text();
    }
    bool page(const char *window, const char *frame)
    {
        // isVisibleTo(window) tests the group box's own shown state inside its window, so the
        // answer holds even while the window itself is hidden.
        return this->window(window)->findChild<QGroupBox *>(QLatin1String(frame))->isVisibleTo(this->window(window));
    }
    bool marked(int index)
    {
        // Check mark of compressor entry mnuCiso(index) in frmCisoMnu; the tests pair index 0 with
        // the Ciso caption and 2 with CisoPlus.
        return Forms::get(QStringLiteral("frmCisoMnu"))->findChild<QAction *>(QStringLiteral("mnuCiso(%1)").arg(index))->isChecked();
    }
    void expectBesideMain(const QWidget *w)
    {
        // frameGeometry includes the frame, so the rule is checked on outer edges.
        const QRect m = mainWindow()->frameGeometry();
        // m.x() + m.width() is one past the main frame's right edge, so the +1 leaves one empty
        // pixel between the two frames, the gap the message calls 20 twips; the tops line up.
        EXPECT_EQ(w->frameGeometry().topLeft(), QPoint(m.x() + m.width() + 1, m.y())) << "20 twips to the right";
    }
    void expectBottomRight(const QWidget *w)
    {
        // Flush in the work area's bottom-right corner.
        EXPECT_EQ(w->frameGeometry().bottomRight(), area().bottomRight()) << w->objectName().toStdString();
    }
};

TEST_F(WindowCommandsTest, TheSettingsWindowMovedOffTheScreenComesBackOnceItRests)
{
    QWidget *options = window("frmOptions");
    // The correction timer the settings window owns; the test needs it by name.
    auto *rest = options->findChild<QTimer *>(QStringLiteral("tmrOnScreen"));
    ASSERT_TRUE(rest);
    options->show();
    const QRect screen = options->screen()->geometry();
    options->move(screen.right() + 40, screen.y() - 30);
    // Moving starts the timer: the window is only corrected once it rests.
    ASSERT_TRUE(rest->isActive());
    EXPECT_EQ(options->pos(), QPoint(screen.right() + 40, screen.y() - 30)) << "not while it moves";
    // Emits timeout at once instead of waiting for the interval.
    QMetaObject::invokeMethod(rest, "timeout");
    // Moved past the right edge and above the top, it comes back with both axes clamped, into the
    // top-right corner.
    EXPECT_EQ(options->frameGeometry().topRight(), screen.topRight());
}

TEST_F(WindowCommandsTest, MainMenuTogglesBesideTheMainWindow)
{
    QWidget *options = window("frmOptions");
    // The first trigger shows it beside the main window and topmost; the second hides it.
    action("mnuMOptions")->trigger();
    EXPECT_TRUE(options->isVisible());
    expectBesideMain(options);
    EXPECT_TRUE(IsOnTop(options));
    action("mnuMOptions")->trigger();
    EXPECT_FALSE(options->isVisible());

    // Next time beside the main window where it is now, even when that is hidden.
    mainWindow()->move(40, 120);
    mainWindow()->hide();
    // Invoked by slot name while the main window is hidden; the placement still uses its frame at
    // the new place.
    QMetaObject::invokeMethod(menus(), "mnuMOptions_Click");
    EXPECT_TRUE(options->isVisible());
    expectBesideMain(options);

    // The explorer follows the same beside-the-main-window rule.
    action("mnuPSPExplore")->trigger();
    expectBesideMain(window("frmGameApp"));
    EXPECT_TRUE(shows("frmGameApp"));
}

// A window that does not fit beside the main window is never put off the screen: it goes to the
// main window's other side, else it stays inside the work area.
TEST_F(WindowCommandsTest, AWindowThatDoesNotFitBesideTheMainWindowStaysOnTheScreen)
{
    const QRect a = area();
    QWidget *main = mainWindow();
    QWidget *explorer = window("frmGameApp"); // 300 x 200
    // At the right edge: 20 twips to the main window's left.
    main->move(a.x() + a.width() - main->frameGeometry().width(), a.y() + 100);
    action("mnuPSPExplore")->trigger();
    const QRect m = main->frameGeometry();
    EXPECT_EQ(explorer->frameGeometry().topLeft(), QPoint(m.x() - 1 - explorer->width(), m.y()));
    // Hides it again, so the next trigger shows and places it afresh.
    action("mnuPSPExplore")->trigger();

    // In the middle, too wide for either side, and low: inside the work area, at its right and
    // bottom edges.
    main->move(a.x() + (a.width() - main->frameGeometry().width()) / 2, a.y() + a.height() - 120);
    // Each side of the centred main window is narrower than half the area, so half plus 10 fits on
    // neither; 300 tall from 120 above the bottom also overflows, so both axes get clamped.
    explorer->setFixedSize(a.width() / 2 + 10, 300);
    action("mnuPSPExplore")->trigger();
    EXPECT_TRUE(a.contains(explorer->frameGeometry())) << explorer->frameGeometry().x() << "," << explorer->frameGeometry().y();
    // Clamping to the right and bottom edges puts it exactly in the corner.
    EXPECT_EQ(explorer->frameGeometry().bottomRight(), a.bottomRight());
}

TEST_F(WindowCommandsTest, TrayCommandsUseTheCornerWhileTheMainWindowIsHidden)
{
    // Tray entries and the window each one shows.
    const struct
    {
        const char *item, *window;
    } commands[] = {
        {"mnuTOptions", "frmOptions"},   {"mnuTExplore", "frmGameApp"},     {"mnuTPOPstation", "frmPOPstation"},
        {"mnuTPNGImager", "frmGDIPlus"}, {"mnuTCiso", "frmCiso"},
    };
    // Hidden main window: each tray command puts its window in the work area's bottom-right
    // corner.
    mainWindow()->hide();
    for (const auto &c : commands) {
        action(c.item)->trigger();
        EXPECT_TRUE(shows(c.window)) << c.item;
        expectBottomRight(window(c.window));
    }
    // With the main window showing, or only minimised, they go beside it.
    for (const auto &c : commands)
        window(c.window)->hide();
    mainWindow()->show();
    // Minimised still counts as showing, so the windows go beside its frame.
    mainWindow()->setWindowState(Qt::WindowMinimized);
    for (const auto &c : commands) {
        action(c.item)->trigger();
        expectBesideMain(window(c.window));
    }
    // A second tray command hides the toggled windows (the compressor stays).
    action("mnuTOptions")->trigger();
    action("mnuTExplore")->trigger();
    action("mnuTCiso")->trigger();
    EXPECT_FALSE(shows("frmOptions"));
    EXPECT_FALSE(shows("frmGameApp"));
    EXPECT_TRUE(shows("frmCiso"));
}

TEST_F(WindowCommandsTest, RecordsOpenInTheBottomLeftCornerAndTheWebViewerOnlyWhenNeeded)
{
    // The tray entry puts the records window bottom left and topmost; the main-menu entry then
    // toggles it off.
    action("mnuTGRecords")->trigger();
    QWidget *records = window("frmRecords");
    EXPECT_TRUE(records->isVisible());
    EXPECT_EQ(records->frameGeometry().bottomLeft(), area().bottomLeft());
    EXPECT_TRUE(IsOnTop(records));
    action("mnuMVGRecords")->trigger();
    EXPECT_FALSE(records->isVisible());

    // First show of the web viewer: bottom left of the work area.
    action("mnuWeb")->trigger();
    QWidget *web = window("frmWeb");
    EXPECT_EQ(web->frameGeometry().bottomLeft(), area().bottomLeft());
    // Shown and normal: nothing at all, it is not even moved back.
    web->move(200, 50);
    // Shown and normal: neither moved nor hidden.
    action("mnuWeb")->trigger();
    EXPECT_EQ(web->pos(), QPoint(200, 50));
    EXPECT_TRUE(web->isVisible());
    web->setWindowState(Qt::WindowMinimized);
    // Minimised: restored, still visible.
    action("mnuWeb")->trigger();
    EXPECT_FALSE(web->isMinimized());
    EXPECT_TRUE(web->isVisible());
}

TEST_F(WindowCommandsTest, CompressorCommandsSwitchPanelTitleAndToolMark)
{
    // Main-menu entry 2 shows frmCiso beside the main window with the CisoPlus caption and page
    // Frame3, moves the mark to entry 2 and sets the tool index to 2.
    action("mnuMCiso(2)")->trigger();
    QWidget *ciso = window("frmCiso");
    EXPECT_TRUE(ciso->isVisible());
    expectBesideMain(ciso);
    EXPECT_EQ(caption("frmCiso"), QStringLiteral("Quorvane: CisoPlus"));
    EXPECT_FALSE(page("frmCiso", "Frame1"));
    EXPECT_TRUE(page("frmCiso", "Frame3"));
    EXPECT_FALSE(marked(0));
    EXPECT_TRUE(marked(2));
    EXPECT_EQ(CisoToolIndex(), 2);

    // On the visible window: front, switched, never moved.
    ciso->move(10, 10);
    // Index 2 is set first so the tray's Ciso command has something to switch back from.
    setCisoToolIndex(2);
    action("mnuTCiso")->trigger();
    EXPECT_EQ(ciso->pos(), QPoint(10, 10));
    EXPECT_EQ(caption("frmCiso"), QStringLiteral("Quorvane: Ciso"));
    EXPECT_TRUE(page("frmCiso", "Frame1"));
    EXPECT_FALSE(page("frmCiso", "Frame3"));
    EXPECT_TRUE(marked(0));
    EXPECT_FALSE(marked(2));

    // The tool already current keeps its mark; the tray spells "Ciso Plus".
    action("mnuTCiso")->trigger();
    EXPECT_TRUE(marked(0));
    // The tray entry's caption spells the tool with a space, unlike the main menu.
    action("mnuTCisoPlus")->trigger();
    EXPECT_EQ(caption("frmCiso"), QStringLiteral("Quorvane: Ciso Plus"));
}

TEST_F(WindowCommandsTest, GuideEditorIsUnloadedWhenVisibleAndTheTrayAppliesNoTopmost)
{
    // Opened from the tray, the guide editor is not made topmost.
    action("mnuTPNGImager")->trigger();
    QPointer<QWidget> first = window("frmGDIPlus");
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(IsOnTop(first));
    // The main-menu entry on the visible window unloads it: the QPointer goes null because the
    // widget is deleted.
    action("mnuPNGImager")->trigger();
    EXPECT_TRUE(first.isNull());
    // A new trigger creates a fresh window, and this one is topmost.
    action("mnuPNGImager")->trigger();
    QWidget *second = window("frmGDIPlus");
    EXPECT_TRUE(second->isVisible());
    EXPECT_TRUE(IsOnTop(second));
}

TEST_F(WindowCommandsTest, ConverterPages)
{
    QWidget *pop = window("frmPOPstation");
    // Frame3 is shown first to prove the command hides every other page.
    pop->findChild<QGroupBox *>(QStringLiteral("Frame3"))->show();
    action("mnuTPOPstation")->trigger();
    EXPECT_TRUE(page("frmPOPstation", "Frame1"));
    EXPECT_FALSE(page("frmPOPstation", "Frame2"));
    EXPECT_FALSE(page("frmPOPstation", "Frame3")) << "one page at a time";
    EXPECT_EQ(caption("frmPOPstation"), QStringLiteral("POPstation v2"));
    // DocMaker on the visible converter hides it, whatever page it shows.
    action("mnuTDocMaker")->trigger();
    EXPECT_FALSE(pop->isVisible());

    // The GUI entry switches to page Frame2 and the DocMaker caption.
    action("mnuMPOPstationGUI")->trigger();
    EXPECT_FALSE(page("frmPOPstation", "Frame1"));
    EXPECT_TRUE(page("frmPOPstation", "Frame2"));
    EXPECT_FALSE(page("frmPOPstation", "Frame3"));
    EXPECT_EQ(caption("frmPOPstation"), QStringLiteral("DocMaker v1"));
    // Two triggers of the plain entry end on page Frame1 with its caption back.
    action("mnuMPOPstation")->trigger();
    action("mnuMPOPstation")->trigger();
    EXPECT_TRUE(page("frmPOPstation", "Frame1"));
    EXPECT_FALSE(page("frmPOPstation", "Frame2"));
    EXPECT_EQ(caption("frmPOPstation"), QStringLiteral("POPstation v2"));
}

TEST_F(WindowCommandsTest, StayOntopOffAddsNoTopmostAndRemovesNone)
{
    // frmGameApp is topmost beforehand; with Check4 off the commands neither make options topmost
    // nor take the explorer's topmost away.
    PutON(window("frmGameApp"));
    check("Check4")->setChecked(false);
    action("mnuMOptions")->trigger();
    action("mnuPSPExplore")->trigger();
    EXPECT_FALSE(IsOnTop(window("frmOptions")));
    EXPECT_TRUE(IsOnTop(window("frmGameApp")));
    EXPECT_TRUE(window("frmGameApp")->isVisible());
}

TEST_F(MenuTest, WindowsOfLaterIssuesAreSkippedQuietly)
{
    // Plain MenuTest has none of these windows registered: each click slot must still run, which
    // invokeMethod reports with true.
    for (const char *command : {"mnuPSPExplore_Click", "mnuTExplore_Click", "mnuMVGRecords_Click", "mnuTGRecords_Click",
                                "mnuWeb_Click", "mnuPNGImager_Click", "mnuTPNGImager_Click", "mnuMPOPstation_Click",
                                "mnuMPOPstationGUI_Click", "mnuTPOPstation_Click", "mnuTDocMaker_Click"})
        EXPECT_TRUE(QMetaObject::invokeMethod(menus(), command)) << command;
    // And none of them shows a prompt.
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

// --- the tray icons ---

class TrayTest : public MenuTest
{
protected:
    void SetUp() override
    {
        // All five icons are added so each test can deliver messages to any of them.
        MenuTest::SetUp();
        for (TrayInstance i : {TrayInstance::Main, TrayInstance::UsbHost, TrayInstance::NetHost, TrayInstance::Ciso,
                               TrayInstance::CisoPlus})
            TrayIcons::global().add(i, QIcon(), QStringLiteral("tip"));
    }
    void TearDown() override
    {
        // Popped-up menus are hidden so none stays open into the next test.
        for (QMenu *m : menus()->findChildren<QMenu *>())
            m->hide();
        MenuTest::TearDown();
    }
    // Delivers a notification-area message to icon i as if the user clicked it.
    void send(TrayInstance i, int message) { TrayIcons::global().deliver(i, message); }
    // Object names of the visible menus under the menu form, to tell which popup opened.
    QStringList openMenus()
    {
        QStringList out;
        for (const QMenu *m : menus()->findChildren<QMenu *>()) {
            if (m->isVisible())
                out << m->objectName();
        }
        return out;
    }
};

TEST_F(TrayTest, MainIconShowsAndHidesTheMainWindowAndPopsUpTheTrayMenu)
{
    frmMain *main = mainWindow();
    ASSERT_TRUE(main->isVisible());
    // Left button up hides the main window to the tray, minimised; a double click leaves it
    // hidden; the next left button up brings it back normal and topmost.
    send(TrayInstance::Main, TrayMessage::LeftButtonUp);
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(main->windowState() & Qt::WindowMinimized);
    send(TrayInstance::Main, TrayMessage::LeftDoubleClick);
    EXPECT_FALSE(main->isVisible());
    send(TrayInstance::Main, TrayMessage::LeftButtonUp);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(main->windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(IsOnTop(main));

    // The right button refreshes the compressor entries, then pops up the tray menu.
    menus();
    // A new file is put in lblCiso after the entries were loaded, so mnuTCiso is disabled until
    // the right click refreshes them.
    label("lblCiso")->setText(home.write(QStringLiteral("ciso"), "x"));
    EXPECT_FALSE(action("mnuTCiso")->isEnabled());
    send(TrayInstance::Main, TrayMessage::RightButtonUp);
    EXPECT_TRUE(action("mnuTCiso")->isEnabled());
    EXPECT_EQ(openMenus(), QStringList({"mnuTray"}));
}

TEST_F(TrayTest, HostIconsPopUpFavouritesAndTheirCloseMenus)
{
    // Icon, message and the menus expected open afterwards; an empty list means nothing pops up.
    const struct
    {
        TrayInstance icon;
        int message;
        QStringList menus;
    } cases[] = {
        {TrayInstance::UsbHost, TrayMessage::LeftButtonUp, {"mnuTFavs"}},
        {TrayInstance::UsbHost, TrayMessage::RightButtonUp, {"mnuSystrayUSB"}},
        {TrayInstance::NetHost, TrayMessage::LeftButtonUp, {"mnuTFavs"}},
        {TrayInstance::NetHost, TrayMessage::RightButtonUp, {"mnuSystrayNET"}},
        {TrayInstance::UsbHost, TrayMessage::LeftDoubleClick, {}},
        {TrayInstance::Ciso, TrayMessage::LeftButtonUp, {}},
        {TrayInstance::Ciso, TrayMessage::RightButtonUp, {}},
        {TrayInstance::CisoPlus, TrayMessage::RightButtonUp, {}},
    };
    for (const auto &c : cases) {
        send(c.icon, c.message);
        EXPECT_EQ(openMenus(), c.menus) << int(c.icon) << " " << c.message;
        // Each case starts with no menu open.
        for (QMenu *m : menus()->findChildren<QMenu *>())
            m->hide();
    }
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

TEST_F(TrayTest, AHolderWindowClosedBySessionRemovesItsIcon)
{
    const struct
    {
        const char *holder;
        TrayInstance icon;
    } holders[] = {{"frmZUsbtray", TrayInstance::UsbHost},
                   {"frmZNettray", TrayInstance::NetHost},
                   {"frmZCiso", TrayInstance::Ciso},
                   {"frmZCisoPlus", TrayInstance::CisoPlus}};
    for (const auto &h : holders) {
        // Each holder is hidden, owns its icon, accepts close at once, and its icon goes while the
        // main icon stays.
        QWidget *holder = window(h.holder);
        ASSERT_NE(holder, nullptr) << h.holder;
        EXPECT_FALSE(holder->isVisible());
        EXPECT_EQ(TrayIcons::global().record(h.icon).owner, holder) << "the icon belongs to its holder";
        EXPECT_TRUE(holder->close()) << "never refused";
        EXPECT_FALSE(TrayIcons::global().isShown(h.icon)) << h.holder;
    }
    EXPECT_TRUE(TrayIcons::global().isShown(TrayInstance::Main));
}

// Stock GNOME has no notification area: every road that would hide the main window in the tray
// minimises it to the task bar instead, and a notification area that goes while the window is in
// it gives the window back, minimised. With one, the roads hide it as designed.
TEST_F(TrayTest, WithoutANotificationAreaTheMainWindowGoesToTheTaskBar)
{
    // Needed for the file-manager road, which opens the compressor; it is hidden again after each
    // road.
    registerCsoForms();
    const QString image = file(QStringLiteral("Game.iso"));
    const struct
    {
        const char *what;
        std::function<void()> road;
    } roads[] = {
        {"Minimize", [&] { action("mnuMinimize")->trigger(); }},
        {"the main icon's left click", [&] { send(TrayInstance::Main, TrayMessage::LeftButtonUp); }},
        {"an image opened from the file manager", [&] { File_Open(image); }},
        {"Auto Hide at start-up", [&] {
             // Auto Start on, main window unloaded and started again; reset to 0 so later
             // start-ups do not auto hide.
             WriteOpt(QStringLiteral("Settings"), QStringLiteral("Auto Start"), QStringLiteral("1"));
             Forms::unload(QStringLiteral("frmMain"));
             start();
             WriteOpt(QStringLiteral("Settings"), QStringLiteral("Auto Start"), QStringLiteral("0"));
         }},
    };
    for (const bool tray : {false, true}) {
        // Without a tray every road must leave the window minimised and visible; with one,
        // minimised and hidden.
        TrayIcons::pretendTrayForTests(tray);
        for (const auto &r : roads) {
            frmMain *main = mainWindow();
            main->setWindowState(Qt::WindowNoState);
            main->show();
            r.road();
            // Fetched again because the start-up road replaces the main window.
            main = mainWindow();
            EXPECT_TRUE(main->windowState() & Qt::WindowMinimized) << r.what << " tray " << tray;
            EXPECT_EQ(main->isVisible(), !tray) << r.what << " tray " << tray;
            // The compressor the image road opened is hidden so it does not carry into the next
            // road.
            if (QWidget *compressor = qobject_cast<QWidget *>(Forms::existing(QStringLiteral("frmCiso"))))
                compressor->hide();
        }
    }

    // In the tray when the notification area goes: back on the task bar.
    frmMain *main = mainWindow();
    // The last road ran with a tray, so the window is in it now.
    ASSERT_FALSE(main->isVisible());
    TrayIcons::pretendTrayForTests(false);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->windowState() & Qt::WindowMinimized);

    // The settings window says why, on the page of "Auto Hide", for as long as there is none.
    QLabel *why = options()->findChild<QLabel *>(QStringLiteral("lblNoTray"));
    ASSERT_NE(why, nullptr);
    QWidget *page = why->parentWidget();
    // Checked relative to its page, so it holds while the settings window is hidden.
    EXPECT_TRUE(why->isVisibleTo(page));
    EXPECT_TRUE(why->text().contains(QStringLiteral("Auto Hide")));
    options()->show();
    options()->List1->setCurrentRow(4); // "Load"
    ASSERT_TRUE(why->isVisible());
    // Saves a picture of the page for the audit while the label shows.
    auditWindow(options(), QStringLiteral("options-load-without-notification-area"));
    options()->hide();
    TrayIcons::pretendTrayForTests(true);
    // With a tray back, the label is hidden again.
    EXPECT_FALSE(why->isVisibleTo(page));
}

TEST_F(TrayTest, EveryRoadOutRunsTheMainWindowsShutDownRemovesAllFiveIconsAndEnds)
{
    // The shut-down closes the USB server's console as "Close Usb" says; the network server,
    // whose "Close Net" is clear, runs on with its console showing.
    env.set("QUORVANE_TOOL_STAY_MS", "-1");
    const QString program = tool(QStringLiteral("hostfs_exit"));
    const QString other = tool(QStringLiteral("nethostfs_exit"));
    // Sends the Quit event straight to the application object, as those senders do.
    const auto quitEvent = [] {
        // What SIGTERM, SIGHUP and SIGINT (QuitOnSignals) and the session manager's end of the
        // session deliver.
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    };
    // Each way out, whether the main window is hidden first, and how often programEnds must count.
    const struct
    {
        const char *what;
        bool mainHidden;
        std::function<void()> road;
        int programEnds;
    } roads[] = {
        {"tray Exit, main hidden", true, [&] { action("mnuTExit")->trigger(); }, 1},
        {"main menu Exit", false, [&] { action("mnuMExit")->trigger(); }, 1},
        {"quit request, main hidden in the tray", true, quitEvent, 1},
        {"quit request, main shown", false, quitEvent, 1},
        {"event loop ended otherwise", true, [] { shutDownShell(); }, 0},
    };
    for (const auto &r : roads) {
        // A fresh start for each road, since the previous road unloaded the main window.
        start(); // the start-up loads the settings again
        setCaption("lblUSBHost", program);
        setCaption("lblNetHost", other);
        tick("Check1");
        tick("chkUSB");
        // Icons are added again because the previous shut-down removed them all.
        for (TrayInstance i : {TrayInstance::Main, TrayInstance::UsbHost, TrayInstance::NetHost, TrayInstance::Ciso,
                               TrayInstance::CisoPlus})
            TrayIcons::global().add(i, QIcon(), QStringLiteral("tip"));
        action("mnuUsbHostfs")->trigger();
        action("mnuNetHostfs")->trigger();
        // Exactly one copy of each server runs before the road.
        ASSERT_EQ(ToolProcess::instance().runningPids(program).size(), 1) << r.what;
        ASSERT_EQ(ToolProcess::instance().runningPids(other).size(), 1) << r.what;
        if (r.mainHidden)
            mainWindow()->hide();
        // Reset so each road's count stands alone.
        programEnds = 0;
        r.road();
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmMain"))) << r.what;
        for (TrayInstance i : {TrayInstance::Main, TrayInstance::UsbHost, TrayInstance::NetHost, TrayInstance::Ciso,
                               TrayInstance::CisoPlus})
            EXPECT_FALSE(TrayIcons::global().isShown(i)) << r.what << " " << int(i);
        // The process ends asynchronously, so the test waits for it.
        EXPECT_TRUE(TestTool::waitFor([&] { return ToolProcess::instance().runningPids(program).isEmpty(); })) << r.what;
        EXPECT_EQ(ToolProcess::instance().runningPids(other).size(), 1) << r.what;
        EXPECT_EQ(programEnds, r.programEnds) << r.what;
        // The network server is closed by the test so the next road starts with no copy running.
        CloseApplication(other);
        EXPECT_TRUE(TestTool::waitFor([&] { return ToolProcess::instance().runningPids(other).isEmpty(); })) << r.what;
    }
}
