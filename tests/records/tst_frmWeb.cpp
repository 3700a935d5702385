// The browser window with a stand-in web engine: layout, commands, status bar, the pop-up decision
// and the navigation errors, its lifecycle and the settings it follows. No Chromium is loaded here.
#include "AppPaths.h"
#include "AppSettings.h"
#include "Forms.h"
#include "FormsTestSupport.h"
#include "NavigateErrors.h"
#include "PopUpSound.h"
#include "Prompts.h"
#include "SettingsStore.h"
#include "SharedForms.h"
#include "TestSupport.h"
#include "WebBrowser.h"
#include "WebForms.h"
#include "WebTestSupport.h"
#include "frmInternetOptions.h"
#include "frmOptions.h"
#include "frmWeb.h"
#include "frmOptions_monitor.h"
#include "ucSlider.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

using WebEngineBackend::ErrorDomain;

namespace {

// A short, valid wave file.
QByteArray waveFile()
{
    QByteArray samples(1600, '\0');
    QByteArray w("RIFF");
    auto u32 = [&w](quint32 v) { for (int i = 0; i < 4; ++i) w.append(char((v >> (8 * i)) & 0xFF)); };
    auto u16 = [&w](quint16 v) { w.append(char(v & 0xFF)); w.append(char(v >> 8)); };
    u32(36 + quint32(samples.size()));
    w.append("WAVEfmt ");
    u32(16); u16(1); u16(1); u32(8000); u32(16000); u16(2); u16(16);
    w.append("data");
    u32(quint32(samples.size()));
    return w + samples;
}

class WebWindow : public HomeTest
{
protected:
    WebWindow()
    {
        resetFormsAndDialogs();
        PopUpSound::resetPlayed();
        frmWeb::setCtrlKeyProbe([this] { return ctrl; });
        WebBrowser::setEngineForTests(&engine);
        home.write(QStringLiteral("Opt.ini"), "[Settings]\r\nUpdate Host=info.example\r\nUpdate Port=8080\r\n");
        registerSharedForms();
        registerWebForms();
    }
    ~WebWindow() override
    {
        resetFormsAndDialogs();
        frmWeb::setCtrlKeyProbe(nullptr);
        WebBrowser::setEngineForTests(nullptr);
    }
    frmWeb *web() { return frmWeb::get(); }
    FakeView *view() { return engine.view(); }
    frmOptions *options() { return frmOptions::instance(); }

    FakeEngine engine;
    bool ctrl = false;
};

const QString kHome = QStringLiteral("http://info.example:8080/psp/info/");
const QString kNotFound = QStringLiteral("http://info.example:8080/psp/info/404.html");

} // namespace

TEST_F(WebWindow, LoadLaysOutThePaneOverTheAddressRowAndRequestsTheHomePage)
{
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmWeb")));
    frmWeb *w = web();
    ASSERT_TRUE(w);
    ASSERT_TRUE(view());
    EXPECT_EQ(view()->navigations, QStringList{kHome});
    EXPECT_EQ(engine.storage, QString()) << "the test engine is not handed the profile folder";
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Quorvane: Web"));
    EXPECT_FALSE(w->isVisible());
    // The contract other windows use: WebBrowser1 with an invokable Navigate.
    QObject *browser = w->findChild<QObject *>(QStringLiteral("WebBrowser1"));
    ASSERT_TRUE(browser);
    EXPECT_TRUE(QMetaObject::invokeMethod(browser, "Navigate", Q_ARG(QString, QStringLiteral("http://a.example/"))));
    EXPECT_EQ(view()->navigations.last(), QStringLiteral("http://a.example/"));

    // Design client area 509 x 254 px; the pane from the top to the status bar; Go at the right.
    EXPECT_EQ(w->client->size(), QSize(509, 254));
    EXPECT_EQ(w->WebBrowser1->geometry(), QRect(0, 0, 509, 254 - 17));
    EXPECT_EQ(w->StatusBar1->geometry(), QRect(0, 254 - 17, 509, 17));
    EXPECT_EQ(w->cmdGo->geometry(), QRect(490, 0, 19, 19));
    EXPECT_EQ(w->txtAdress->geometry(), QRect(0, 0, 490, 19));
    EXPECT_FALSE(w->mnuAddress->isChecked());
    EXPECT_TRUE(w->mnuPopUp->isChecked());
    // Hidden under the pane, the address row is out of the keyboard's way.
    EXPECT_EQ(w->txtAdress->focusPolicy(), Qt::NoFocus);

    // A resize lays it out again.
    w->show();
    w->resize(800, w->height() + 100);
    QApplication::processEvents();
    EXPECT_EQ(w->WebBrowser1->geometry(), QRect(0, 0, 800, 354 - 17));
    EXPECT_EQ(w->cmdGo->x(), 781);
    EXPECT_EQ(w->txtAdress->width(), 781);
}

TEST_F(WebWindow, AddressBarToggleReservesTheRowAboveThePane)
{
    frmWeb *w = web();
    w->show();
    w->mnuAddress->trigger();
    EXPECT_TRUE(w->mnuAddress->isChecked());
    EXPECT_EQ(w->WebBrowser1->geometry(), QRect(0, 19, 509, 254 - 17 - 19));
    EXPECT_EQ(w->txtAdress->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(w->txtAdress->geometry(), QRect(0, 0, 490, 19)) << "the row itself never moves";
    // The layout keeps the reserved row.
    w->resize(600, w->height());
    QApplication::processEvents();
    EXPECT_EQ(w->WebBrowser1->geometry(), QRect(0, 19, 600, 254 - 17 - 19));
    w->mnuAddress->trigger();
    EXPECT_FALSE(w->mnuAddress->isChecked());
    EXPECT_EQ(w->WebBrowser1->geometry(), QRect(0, 0, 600, 254 - 17));
}

TEST_F(WebWindow, StatusTitleAndTheNavigationCommands)
{
    frmWeb *w = web();
    w->mnuAddress->trigger();
    view()->url = QStringLiteral("http://info.example:8080/psp/info/game.html");
    w->txtAdress->setText(QStringLiteral("typed"));
    w->setPanelText(2, QStringLiteral("old message"));
    view()->status(QStringLiteral("Done"));
    EXPECT_EQ(w->panelText(1), QStringLiteral("Done"));
    EXPECT_EQ(w->panelText(2), QString());
    EXPECT_EQ(w->txtAdress->text(), view()->url) << "the next status text shows the page's address";
    view()->titled(QStringLiteral("Game page"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Game page"));

    // Go and Enter load the text as typed.
    w->txtAdress->setText(QStringLiteral(" example.org/a b "));
    w->cmdGo->click();
    w->txtAdress->setFocus();
    QTest::keyClick(w->txtAdress, Qt::Key_Return);
    EXPECT_EQ(view()->navigations.mid(1), (QStringList{QStringLiteral(" example.org/a b "), QStringLiteral(" example.org/a b ")}));
    EXPECT_EQ(w->txtAdress->text(), QStringLiteral(" example.org/a b ")) << "Enter types nothing";

    w->mnuBack->trigger();
    w->mnuForward->trigger();
    w->mnuRefresh->trigger();
    view()->title = QStringLiteral("Stopped page");
    w->mnuStop->trigger();
    EXPECT_EQ(view()->calls, (QStringList{QStringLiteral("back"), QStringLiteral("forward"), QStringLiteral("reload"),
                                          QStringLiteral("stop")}));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Stopped page"));
    w->mnuHome->trigger();
    EXPECT_EQ(view()->navigations.last(), kHome);
    // The dividers do nothing.
    EXPECT_FALSE(w->mnu1->isEnabled());
    EXPECT_FALSE(w->mnu2->isEnabled());
}

TEST_F(WebWindow, PopUpsAreRefusedWithTheSoundWhileTickedUnlessCtrlIsHeld)
{
    const QString wav = home.write(QStringLiteral("sounds/pop.wav"), waveFile());
    options()->txtPop_Up->setText(wav);
    web();
    const struct
    {
        bool ticked, ctrl, refused;
    } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
    for (const auto &c : cases) {
        PopUpSound::resetPlayed();
        web()->mnuPopUp->setChecked(c.ticked);
        ctrl = c.ctrl;
        EXPECT_EQ(view()->askNewWindow(), c.refused) << c.ticked << c.ctrl;
        EXPECT_EQ(PopUpSound::played(), c.refused ? QStringList{wav} : QStringList{}) << c.ticked << c.ctrl;
    }
    // Every refused window plays once; nothing is written or counted.
    PopUpSound::resetPlayed();
    web()->mnuPopUp->setChecked(true);
    ctrl = false;
    view()->askNewWindow();
    view()->askNewWindow();
    EXPECT_EQ(PopUpSound::played().size(), 2);
    EXPECT_EQ(web()->panelText(1), QString());

    // The default sound: the program folder's, else the one installed with the program.
    PopUpSound::resetPlayed();
    options()->txtPop_Up->setText(AppSettings::defaultPopUpSound());
    EXPECT_TRUE(view()->askNewWindow());
    ASSERT_EQ(PopUpSound::played().size(), 1);
    EXPECT_EQ(PopUpSound::played()[0], AppPaths::resource(QStringLiteral("wav/pop-up_block.wav")));
    EXPECT_TRUE(QFileInfo(PopUpSound::played()[0]).isFile());

    // A missing sound file: refused all the same, silently, no box.
    PopUpSound::resetPlayed();
    options()->txtPop_Up->setText(home.file(QStringLiteral("sounds/none.wav")));
    EXPECT_TRUE(view()->askNewWindow());
    EXPECT_TRUE(PopUpSound::played().isEmpty());
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

TEST_F(WebWindow, ThePopUpsItemTogglesItselfOnlyAndEveryWindowFollowsTheSetting)
{
    // Before the window exists the settings' box is not lost, and does not make it.
    options()->chkPop_Up->setCheckState(Qt::Checked);
    options()->chkPop_Up->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmWeb")));
    EXPECT_FALSE(web()->mnuPopUp->isChecked());
    // The item flips itself; the settings' box stays.
    web()->mnuPopUp->trigger();
    EXPECT_TRUE(web()->mnuPopUp->isChecked());
    EXPECT_EQ(options()->chkPop_Up->checkState(), Qt::Unchecked);
    // With the window there, the box sets the tick at once.
    options()->chkPop_Up->setCheckState(Qt::Checked);
    options()->chkPop_Up->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(web()->mnuPopUp->isChecked());
    // A window made anew after the close box takes "Block Pop_Ups" as it is now (clear), not the
    // item's own last click; and made again with the box ticked, it blocks.
    web()->mnuPopUp->trigger();
    ASSERT_TRUE(web()->mnuPopUp->isChecked());
    web()->close();
    ASSERT_TRUE(TestTool::waitFor([] { return !Forms::isLoaded(QStringLiteral("frmWeb")); }));
    EXPECT_FALSE(web()->mnuPopUp->isChecked());
    options()->chkPop_Up->setCheckState(Qt::Checked);
    web()->close();
    ASSERT_TRUE(TestTool::waitFor([] { return !Forms::isLoaded(QStringLiteral("frmWeb")); }));
    EXPECT_TRUE(web()->mnuPopUp->isChecked());
}

TEST_F(WebWindow, NavigationErrorsWriteTheirTextAnd404LoadsTheNotFoundPageOnce)
{
    frmWeb *w = web();
    const struct
    {
        std::uint32_t code;
        int panel;
        const char *text;
    } rows[] = {
        {0x800C0002, 1, "URL string is not valid"},
        {0x800C0004, 1, "Unable to connect to server"},
        {0x800C000E, 1, "Navigation request has encountered a security issue"},
        {0x800C0100, 1, "Permission to download is declined"},
        {0x800C0300, 1, "Cannot replace a protected System File Protection (SFP) file"},
        {404, 2, "404 - Requested Data Is Not available"},
    };
    for (const auto &r : rows) {
        w->setPanelText(1, QString());
        w->setPanelText(2, QString());
        emit w->WebBrowser1->NavigateError(QStringLiteral("http://a.example/x"), int(r.code));
        EXPECT_EQ(w->panelText(r.panel), QLatin1String(r.text)) << std::hex << r.code;
        EXPECT_EQ(w->panelText(3 - r.panel), QString()) << std::hex << r.code;
    }
    // The 404 above sent the browser to the page-not-found page, once.
    EXPECT_EQ(view()->navigations.count(kNotFound), 1);
    // A 404 of that page itself ends there.
    emit w->WebBrowser1->NavigateError(kNotFound, 404);
    EXPECT_EQ(view()->navigations.count(kNotFound), 1);
    // Unknown codes write nothing and go nowhere.
    w->setPanelText(1, QStringLiteral("kept"));
    const int before = int(view()->navigations.size());
    emit w->WebBrowser1->NavigateError(QStringLiteral("http://a.example/x"), 500);
    EXPECT_EQ(w->panelText(1), QStringLiteral("kept"));
    EXPECT_EQ(view()->navigations.size(), before);
    // The next status text empties the message panel.
    view()->status(QStringLiteral("Done"));
    EXPECT_EQ(w->panelText(2), QString());
}

TEST(NavigateErrors, EngineErrorsMapToTheStatusCodes)
{
    using NavigateErrors::statusCode;
    auto inet = [](std::uint32_t hex) { return std::optional<int>(int(std::int32_t(hex))); };
    EXPECT_EQ(statusCode(ErrorDomain::Connection, -102), inet(0x800C0004));   // refused
    EXPECT_EQ(statusCode(ErrorDomain::Connection, -105), inet(0x800C0005));   // no such host
    EXPECT_EQ(statusCode(ErrorDomain::Connection, -118), inet(0x800C000B));   // timed out
    EXPECT_EQ(statusCode(ErrorDomain::Http, -312), inet(0x800C000C));         // unsafe port
    EXPECT_EQ(statusCode(ErrorDomain::Http, -310), inet(0x800C0014));         // too many redirects
    EXPECT_EQ(statusCode(ErrorDomain::Connection, -302), inet(0x800C000D));   // unknown scheme
    EXPECT_EQ(statusCode(ErrorDomain::Certificate, -202), inet(0x800C000E));
    EXPECT_EQ(statusCode(ErrorDomain::Connection, -20), inet(0x800C0100));    // blocked
    EXPECT_EQ(statusCode(ErrorDomain::Dns, -9999), inet(0x800C0005));         // by domain
    EXPECT_EQ(statusCode(ErrorDomain::HttpStatus, 404), std::optional<int>(404));
    EXPECT_EQ(statusCode(ErrorDomain::HttpStatus, 500), std::optional<int>(500));
    EXPECT_EQ(statusCode(ErrorDomain::Connection, -3), std::nullopt);         // stopped: no error
    EXPECT_FALSE(NavigateErrors::textOf(500));
    EXPECT_FALSE(NavigateErrors::textOf(int(std::int32_t(0x800C0011))));
}

TEST_F(WebWindow, ExitHidesAndKeepsTheCloseBoxDestroysAndTheNextUseStartsAgain)
{
    frmWeb *w = web();
    w->show();
    w->mnuAddress->trigger();
    w->txtAdress->setText(QStringLiteral("kept"));
    w->munExit->trigger();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(web(), w);
    EXPECT_TRUE(w->mnuAddress->isChecked());

    QPointer<frmWeb> old = w;
    w->show();
    w->close();
    EXPECT_FALSE(w->isVisible());
    ASSERT_TRUE(TestTool::waitFor([&] { return old.isNull(); }));
    frmWeb *again = web();
    EXPECT_FALSE(again->mnuAddress->isChecked());
    EXPECT_EQ(view()->navigations, QStringList{kHome});

    again->show();
    again->mnuMini->trigger();
    EXPECT_TRUE(again->isMinimized());
}

TEST_F(WebWindow, SettingsShowsTheSettingsPageAtTheBrowsersCorner)
{
    frmWeb *w = web();
    w->move(140, 90);
    w->show();
    frmOptions *f = options();
    f->hide();
    w->mnuSettings->trigger();
    EXPECT_EQ(f->lbl_Menu_Click->text(), QStringLiteral("Settings"));
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(f->Frame[std::size_t(i)]->isVisibleTo(f), i == 1) << i;
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->pos(), w->frameGeometry().topLeft());
    EXPECT_EQ(f->List1->currentItem()->text(), QStringLiteral("Settings"));

    // Shown elsewhere already: only the page changes.
    f->move(400, 300);
    f->Frame[1]->hide();
    f->Frame[4]->show();
    w->mnuSettings->trigger();
    EXPECT_EQ(f->pos(), QPoint(400, 300));
    EXPECT_TRUE(f->Frame[1]->isVisibleTo(f));
    EXPECT_FALSE(f->Frame[4]->isVisibleTo(f));
}

TEST_F(WebWindow, HelpBoxesInternetOptionsOpacityAndTheClock)
{
    frmWeb *w = web();
    w->mnuAbout->trigger();
    w->mnuShort_Cuts->trigger();
    ASSERT_EQ(Prompts::shown().size(), 2);
    EXPECT_EQ(Prompts::shown()[0].prompt, QStringLiteral("Quorvane: Web v1.1"));
    EXPECT_EQ(Prompts::shown()[0].style, Prompts::OKOnly + Prompts::Information);
    EXPECT_EQ(Prompts::shown()[0].title, QStringLiteral("Quorvane: Web"));
    EXPECT_EQ(Prompts::shown()[1].prompt, QStringLiteral("Short Cuts\rHold CTRL Temp. Disables Pop-Up Blocker"));
    EXPECT_EQ(Prompts::shown()[1].style, Prompts::OKOnly + Prompts::Question);

    w->mnuIO->trigger();
    auto *io = w->findChild<frmInternetOptions *>(QStringLiteral("frmInternetOptions"));
    ASSERT_TRUE(io);
    EXPECT_TRUE(io->isVisible());
    EXPECT_EQ(io->lblEngine->text(), QStringLiteral("Test engine 1.0"));
    io->cmdCache->click();
    io->cmdCookies->click();
    EXPECT_EQ(engine.calls, (QStringList{QStringLiteral("clearCache"), QStringLiteral("deleteCookies")}));
    EXPECT_EQ(io->lblDone->text(), QStringLiteral("The cookies are deleted."));
    io->cmdClose->click();
    EXPECT_FALSE(io->isVisible());

    // Slider 5 of the settings: a hidden window takes it when it is next laid out (shown);
    // a shown one at once.
    options()->ucSlider1[5]->setValue(128);
    EXPECT_NEAR(w->windowOpacity(), 1.0, 0.01) << "hidden: not yet";
    w->show();
    EXPECT_NEAR(w->windowOpacity(), 128 / 255.0, 0.01);
    options()->ucSlider1[5]->setValue(200);
    EXPECT_NEAR(w->windowOpacity(), 200 / 255.0, 0.01);
    w->hide();

    // The clock shows the time and runs only while the window shows.
    EXPECT_FALSE(w->findChild<QTimer *>(QStringLiteral("tmrClock"))->isActive());
    w->show();
    EXPECT_TRUE(w->findChild<QTimer *>(QStringLiteral("tmrClock"))->isActive());
    EXPECT_FALSE(w->panelText(3).isEmpty());
    w->hide();
    EXPECT_FALSE(w->findChild<QTimer *>(QStringLiteral("tmrClock"))->isActive());
}

// The program starts and idles without the web engine: it neither links it nor loads it until a
// browser window is made.
TEST_F(WebWindow, TheProgramStartsWithoutTheWebEngine)
{
    QProcess program;
    program.setProgram(QStringLiteral(QUORVANE_PROGRAM));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORVANE_STARTUP_PROBE"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start();
    ASSERT_TRUE(program.waitForStarted());
    QByteArray err;
    const bool started = TestTool::waitFor([&] {
        err += program.readAllStandardError();
        return err.contains("quorvane-started");
    }, 30000);
    QFile maps(QStringLiteral("/proc/%1/maps").arg(program.processId()));
    const QByteArray mapped = maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
    program.kill();
    program.waitForFinished();
    ASSERT_TRUE(started) << err.constData();
    ASSERT_FALSE(mapped.isEmpty());
    EXPECT_TRUE(mapped.contains("libQt6Widgets"));
    EXPECT_FALSE(mapped.contains("WebEngine")) << "the web engine is loaded at start-up";
    EXPECT_FALSE(mapped.contains("quorvane_webengine"));
}

// The settings window's information pages and the look-ups reach the browser by name.
TEST_F(WebWindow, TheSettingsWindowsPagesOpenInTheBrowser)
{
    EXPECT_TRUE(OptionsMonitor::showInBrowser(QUrl(QStringLiteral("http://info.example:8080/quorvane/txt/info.txt"))));
    frmWeb *w = frmWeb::existing();
    ASSERT_TRUE(w);
    EXPECT_EQ(view()->navigations, (QStringList{kHome, QStringLiteral("http://info.example:8080/quorvane/txt/info.txt")}));
    EXPECT_TRUE(w->isVisible());
}
