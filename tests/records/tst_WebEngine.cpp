// The browser window with the real web engine (Chromium, loaded from its library) against a web
// server of the test's own on 127.0.0.1: the home page, pop-ups refused and allowed, a missing
// page and a missing page-not-found page, and a refused connection.
#include "Forms.h"
#include "FormsTestSupport.h"
#include "LoopbackHttp.h"
#include "PopUpSound.h"
#include "Prompts.h"
#include "SharedForms.h"
#include "TestSupport.h"
#include "ToolProcess.h"
#include "WebBrowser.h"
#include "WebForms.h"
#include "frmOptions.h"
#include "frmWeb.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace {

// What the engine does happens in its own processes: on a busy machine a page can take seconds.
constexpr int kEngineMs = 20000;

const QByteArray kPopUpPage =
    "<html><head><title>Opens a window</title></head><body>"
    "<script>window.open('/popup.html');</script></body></html>";

class WebEngine : public HomeTest
{
protected:
    WebEngine()
    {
        resetFormsAndDialogs();
        PopUpSound::resetPlayed();
        // Nothing of the profile on disk: each test program is a fresh browser.
        WebBrowser::setStorageFolder(QString());
        home.write(QStringLiteral("Opt.ini"), QStringLiteral("[Settings]\r\nUpdate Host=127.0.0.1\r\nUpdate Port=%1\r\n")
                                                  .arg(http.port()).toUtf8());
        page("/psp/info/", 200,
                  "<html><head><title>Game Info</title></head><body style='font-family: sans-serif'>"
                  "<h2>PSP game information</h2><p>Look a game up from the records window, or pick one:</p>"
                  "<ul><li><a href='/psp/info/lumines.html'>Lumines</a></li>"
                  "<li><a href='/psp/info/patapon.html'>Patapon</a></li></ul></body></html>");
        page("/popup.html", 200, "<html><head><title>The pop-up</title></head><body>pop</body></html>");
        page("/opens.html", 200, kPopUpPage);
        page("/psp/info/404.html", 200, "<html><head><title>Not here</title></head><body>404</body></html>");
        for (const char *missing : {"/psp/info/no-such-game.html", "/psp/info/another.html"})
            page(missing, 404, "<html><body>missing</body></html>");
        http.status = 404;
        http.body = "missing";
        registerSharedForms();
        registerWebForms();
    }
    ~WebEngine() override
    {
        resetFormsAndDialogs();
    }
    // Waits until the page titled `title` has loaded: its title in the caption, "Done" in the
    // status bar. (A navigation started while a page still loads can lose the engine's report
    // of how it ended, so tests navigate from a page at rest.)
    static bool loaded(frmWeb *w, const QString &title)
    {
        return TestTool::waitFor([&] {
            return w->windowTitle() == title && w->panelText(1) == QLatin1String("Done");
        }, kEngineMs);
    }
    bool load(frmWeb *w, const QByteArray &path, const QString &title)
    {
        w->WebBrowser1->Navigate(http.url(QString::fromLatin1(path)).toString());
        return loaded(w, title);
    }
    static int popUpWindows()
    {
        int n = 0;
        for (QWidget *t : QApplication::topLevelWidgets())
            n += t->objectName() == QLatin1String("WebPopUp") && t->isVisible();
        return n;
    }

    // An HTML page at `path`.
    void page(const QByteArray &path, int status, const QByteArray &html)
    {
        http.route(path, {status, html, LoopbackHttp::Exact, 0, "text/html"});
    }

    LoopbackHttp http;
};

} // namespace

TEST_F(WebEngine, TheHomePageLoadsWhenTheWindowIsMade)
{
    EXPECT_FALSE(WebBrowser::engineLoaded());
    frmWeb *w = frmWeb::get();
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->WebBrowser1->hasEngine()) << qPrintable(w->WebBrowser1->engineProblem());
    EXPECT_TRUE(WebBrowser::engineLoaded());
    w->show();
    ASSERT_TRUE(TestTool::waitFor([&] { return w->windowTitle() == QLatin1String("Game Info"); }, kEngineMs))
        << qPrintable(w->windowTitle());
    EXPECT_EQ(http.paths().value(0), QByteArray("/psp/info/"));
    EXPECT_TRUE(TestTool::waitFor([&] { return w->panelText(1) == QLatin1String("Done"); }, kEngineMs));
    EXPECT_EQ(w->txtAdress->text(), http.url(QStringLiteral("/psp/info/")).toString());
    EXPECT_EQ(w->WebBrowser1->LocationName(), QStringLiteral("Game Info"));

    // On a real display ($QUORVANE_SHOTS under Xvfb), a picture of the screen to look at.
    const QString shots = qEnvironmentVariable("QUORVANE_SHOTS");
    if (!shots.isEmpty() && QGuiApplication::platformName() == QLatin1String("xcb")) {
        w->mnuAddress->trigger();
        w->move(40, 40);
        w->resize(640, 400);
        QTest::qWait(1500);   // the page painted by the engine's own process
        QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(shots).filePath(QStringLiteral("web-real-page.png")));
    }
}

// The engine runs without its sandbox as root, but that switch is the engine's alone: the program
// keeps the environment it was given, and so does every tool it starts after the browser.
TEST_F(WebEngine, ToolsStartedAfterTheBrowserGetTheProgramsEnvironment)
{
    const char *const sandbox = "QTWEBENGINE_DISABLE_SANDBOX";
    const bool given = qEnvironmentVariableIsSet(sandbox);
    frmWeb *w = frmWeb::get();
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->WebBrowser1->hasEngine()) << qPrintable(w->WebBrowser1->engineProblem());
    w->show();
    ASSERT_TRUE(loaded(w, QStringLiteral("Game Info"))) << qPrintable(w->windowTitle());
    EXPECT_EQ(qEnvironmentVariableIsSet(sandbox), given);

    // The engine goes on working with the switch gone from the environment.
    ASSERT_TRUE(load(w, "/popup.html", QStringLiteral("The pop-up")));

    const QString env = QStandardPaths::findExecutable(QStringLiteral("env"));
    ASSERT_FALSE(env.isEmpty());
    const quint64 id = ToolProcess::instance().start(env, {}, ToolProcess::Window::Hidden);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(TestTool::waitFor([&] { return !ToolProcess::instance().isRunning(id); }, kEngineMs));
    const auto run = ToolProcess::instance().run(id);
    ASSERT_TRUE(run);
    QFile log(run->logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray seen = log.readAll();
    EXPECT_TRUE(seen.contains("PATH=")) << seen.constData();
    EXPECT_EQ(seen.contains(QByteArray("\n") + sandbox + '=') || seen.startsWith(QByteArray(sandbox) + '='), given);
}

TEST_F(WebEngine, PopUpsAreRefusedUnlessCtrlIsHeldOrTheBlockerIsOff)
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        GTEST_SKIP() << "CTRL is held through Qt's own key state, which only the offscreen platform reports";
    const QString wav = home.write(QStringLiteral("pop.wav"), "RIFF");
    frmOptions::instance()->txtPop_Up->setText(wav);
    frmWeb *w = frmWeb::get();
    w->show();
    ASSERT_TRUE(loaded(w, QStringLiteral("Game Info")));
    int asked = 0;
    QObject::connect(w->WebBrowser1, &WebBrowser::NewWindow2, w, [&asked](bool &) { ++asked; });

    ASSERT_TRUE(load(w, "/opens.html", QStringLiteral("Opens a window")));
    ASSERT_TRUE(TestTool::waitFor([&] { return asked == 1; }, kEngineMs));
    EXPECT_EQ(PopUpSound::played(), QStringList{wav});
    EXPECT_EQ(popUpWindows(), 0);
    EXPECT_FALSE(http.paths().contains("/popup.html"));

    // CTRL held while the page asks: the window opens and shows its page; no sound.
    QTest::keyPress(w, Qt::Key_Control, Qt::ControlModifier);
    ASSERT_TRUE(w->CtrlKey());
    w->mnuRefresh->trigger();
    ASSERT_TRUE(TestTool::waitFor([&] { return asked == 2; }, kEngineMs));
    QTest::keyRelease(w, Qt::Key_Control);
    EXPECT_FALSE(w->CtrlKey());
    EXPECT_EQ(PopUpSound::played().size(), 1);
    EXPECT_EQ(popUpWindows(), 1);
    EXPECT_TRUE(TestTool::waitFor([&] { return http.paths().contains("/popup.html"); }, kEngineMs));

    // The blocker off: opens, no sound.
    w->mnuPopUp->trigger();
    EXPECT_FALSE(w->mnuPopUp->isChecked());
    w->mnuRefresh->trigger();
    ASSERT_TRUE(TestTool::waitFor([&] { return asked == 3; }, kEngineMs));
    EXPECT_EQ(PopUpSound::played().size(), 1);
    EXPECT_EQ(popUpWindows(), 2);
}

TEST_F(WebEngine, AMissingPageLoadsTheNotFoundPageAndAMissingNotFoundPageEndsThere)
{
    frmWeb *w = frmWeb::get();
    w->show();
    ASSERT_TRUE(loaded(w, QStringLiteral("Game Info")));
    QSignalSpy errors(w->WebBrowser1, &WebBrowser::NavigateError);
    ASSERT_TRUE(load(w, "/psp/info/no-such-game.html", QStringLiteral("Not here")))
        << qPrintable(w->windowTitle()) << " " << http.paths().join(' ').constData() << " errors " << errors.count();
    ASSERT_GE(errors.count(), 1);
    EXPECT_EQ(errors[0][1].toInt(), 404);
    EXPECT_EQ(http.paths().count("/psp/info/404.html"), 1);

    // Without a page-not-found page: it is asked for once, and the 404 text stays.
    page("/psp/info/404.html", 404, "<html><body>gone too</body></html>");
    errors.clear();
    w->WebBrowser1->Navigate(http.url(QStringLiteral("/psp/info/another.html")).toString());
    ASSERT_TRUE(TestTool::waitFor([&] { return errors.count() == 2; }, kEngineMs));
    EXPECT_EQ(w->panelText(2), QStringLiteral("404 - Requested Data Is Not available"));
    // A repeat would be asked for while the second error is handled (pinned with a recording
    // view in the window's own tests); here, a page loaded after it shows that the engine told
    // nothing more of those two loads.
    ASSERT_TRUE(load(w, "/psp/info/", QStringLiteral("Game Info")));
    EXPECT_EQ(errors.count(), 2);
    EXPECT_EQ(http.paths().count("/psp/info/404.html"), 2);
}

TEST_F(WebEngine, ARefusedConnectionSaysSoInTheStatusBar)
{
    frmWeb *w = frmWeb::get();
    w->show();
    const RefusingPort refusing;
    w->WebBrowser1->Navigate(QStringLiteral("http://127.0.0.1:%1/").arg(refusing.port()));
    EXPECT_TRUE(TestTool::waitFor([&] { return w->panelText(1) == QLatin1String("Unable to connect to server"); }, kEngineMs))
        << qPrintable(w->panelText(1));
}
