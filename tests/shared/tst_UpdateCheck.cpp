/*
 * Tests UpdateChecker against a local MiniHttp server whose status, body and hold flag each test
 * sets. It also tests the free functions for state texts, version comparison, server settings and
 * the donation page. A check sets lblstat to "Checking" and fetches the version text. It then
 * writes the result, the text and the HTTP status (or "Error") into the three bound labels and
 * emits finished. A failed check raises one error box through Prompts, which the constructor
 * resets so each test counts only its own boxes.
 */
#include "UpdateCheck.h"
#include "HttpPlugin.h"
#include "LoopbackHttp.h"
#include "ProfileIni.h"
#include "MiniHttp.h"
#include "Prompts.h"
#include "TestSupport.h"

#include <QDesktopServices>
#include <QLabel>
#include <QSignalSpy>

namespace {

class UpdateCheckTest : public ::testing::Test
{
protected:
    // The checker is pointed at the local server and bound to the three labels before any test
    // body runs.
    UpdateCheckTest()
    {
        Prompts::reset();
        checker.setServer(http.server());
        checker.bindLabels(&lblstat, &label7, &label13);
    }
    // Runs one check to its end.
    void run()
    {
        // The spy is created before check so a finished signal emitted during the call is not
        // missed. The label is checked right after check returns, before any answer has arrived.
        QSignalSpy done(&checker, &UpdateChecker::finished);
        checker.check();
        EXPECT_EQ(lblstat.text(), QStringLiteral("Checking"));
        ASSERT_TRUE(done.wait(5000));
    }
    MiniHttp http;
    UpdateChecker checker;
    QLabel lblstat, label7, label13;
};

} // namespace

TEST_F(UpdateCheckTest, ComparesVersionsNumberByNumber)
{
    struct Case
    {
        const char *server, *program, *result;
    };
    // Versions compare number by number, not as text: 1.10.0 is newer than 1.9.0, missing parts
    // count as zero so 1.6.0 equals 1.6, and a trailing line break in the answer is ignored.
    const Case cases[] = {
        {"1.7", "1.6.4021", "Update Available"},
        {"2.0", "1.6.4021", "Update Available"},
        {"1.10.0", "1.9.0", "Update Available"},
        {"1.6.4021", "1.6.4021", "No Update"},
        {"1.6.4021\r\n", "1.6.4021", "No Update"},
        {"1.6", "1.6.4021", "No Update"},
        {"1.6.0", "1.6", "No Update"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.server);
        http.body = c.server;
        checker.setProgramVersion(QLatin1String(c.program));
        run();
        EXPECT_EQ(lblstat.text(), QLatin1String(c.result));
        EXPECT_EQ(label7.text(), QString::fromLatin1(c.server).trimmed()); // the whole version, one line
        EXPECT_EQ(label13.text(), QStringLiteral("200"));
    }
    // The server's answer is shown as it came, never as markup.
    for (const QLabel *l : {&lblstat, &label7, &label13})
        EXPECT_EQ(l->textFormat(), Qt::PlainText);
    // A body that is not a version is still shown whole in label7 as plain text.
    http.body = "<html>Not here</html>";
    Prompts::reset();
    run();
    EXPECT_EQ(label7.text(), QStringLiteral("<html>Not here</html>"));
    Prompts::reset();
    EXPECT_TRUE(Prompts::shown().isEmpty());
    // The first request asks for the version text's path over HTTP/1.1.
    EXPECT_TRUE(http.requests.first().startsWith("GET /quorvane/txt/version.txt HTTP/1.1\r\n"));
}

TEST_F(UpdateCheckTest, AFailedCheckSaysSoAndUsesNoEarlierAnswer)
{
    // A first check succeeds, so the later failures can be seen not to fall back on its answer.
    http.body = "9.9.9";
    run();
    ASSERT_EQ(lblstat.text(), QStringLiteral("Update Available"));

    // An error page, a text that is not a version, a closed port: each says the check failed.
    http.status = 404;
    http.body = "<html>Not Found</html>";
    run();
    EXPECT_EQ(lblstat.text(), QStringLiteral("Check Failed"));
    EXPECT_EQ(label7.text(), QString());
    EXPECT_EQ(label13.text(), QStringLiteral("404"));

    // With status 200 the body is still the HTML page, which is not a version, so the check fails.
    http.status = 200;
    run();
    EXPECT_EQ(lblstat.text(), QStringLiteral("Check Failed"));

    // With the port refused, no HTTP status exists, so label13 reads "Error" instead of a number.
    const RefusingPort refusing;
    UpdateServer closed = http.server();
    closed.port = refusing.port();
    checker.setServer(closed);
    run();
    EXPECT_EQ(lblstat.text(), QStringLiteral("Check Failed"));
    EXPECT_EQ(label7.text(), QString());
    EXPECT_EQ(label13.text(), QStringLiteral("Error"));

    // The three failures raise exactly three boxes, each naming lblstat_Click.
    ASSERT_EQ(Prompts::shown().size(), 3);
    for (const Prompts::Shown &box : Prompts::shown())
        EXPECT_TRUE(box.prompt.contains(QStringLiteral("Function: lblstat_Click")));
}

TEST_F(UpdateCheckTest, ANewCheckDropsTheRunningOneAndATimeOutFails)
{
    // With hold set, the server leaves requests unanswered. A second check starts before release,
    // and only one finished signal arrives, carrying the second answer, "0.1".
    http.hold = true;
    http.body = "9.0";
    QSignalSpy done(&checker, &UpdateChecker::finished);
    checker.check();
    ASSERT_TRUE(TestTool::waitFor([&] { return http.requests.size() == 1; }));
    http.body = "0.1";
    checker.check();
    ASSERT_TRUE(TestTool::waitFor([&] { return http.requests.size() == 2; }));
    http.release();
    ASSERT_TRUE(done.wait(5000));
    EXPECT_EQ(done.size(), 1);
    EXPECT_EQ(lblstat.text(), QStringLiteral("No Update"));
    EXPECT_EQ(label7.text(), QStringLiteral("0.1"));

    http.hold = true;
    // A 200 ms timeout against a held request fails the check with one error box. Releasing
    // afterwards lets the held server finish.
    checker.setTimeout(200);
    run();
    EXPECT_EQ(lblstat.text(), QStringLiteral("Check Failed"));
    EXPECT_EQ(Prompts::shown().size(), 1);
    http.release();
}

// The fetch comes from the web fetch library, loaded on the first check: without it a check fails
// as a failed fetch does, saying what is missing, and asks nothing of the network.
TEST_F(UpdateCheckTest, WithoutTheWebFetchLibraryACheckFailsSayingSo)
{
    // The library name is changed just before the check and restored right after it. The labels
    // are already set and isRunning is false when check returns, so the failure comes within the
    // call and no request reaches the server.
    HttpPlugin::setLibraryNameForTests(QStringLiteral("quorvane_no_such_library.so"));
    http.body = "9.9.9";
    checker.check();
    HttpPlugin::setLibraryNameForTests(QString());
    EXPECT_EQ(lblstat.text(), QStringLiteral("Check Failed"));
    EXPECT_EQ(label13.text(), QStringLiteral("Error"));
    EXPECT_FALSE(checker.isRunning());
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_TRUE(Prompts::shown().first().prompt.contains(QStringLiteral("(quorvane_no_such_library.so) is not installed")))
        << qPrintable(Prompts::shown().first().prompt);
    EXPECT_TRUE(http.requests.isEmpty());

    // With the library back the next check goes through.
    Prompts::reset();
    // With the real library name restored, this check loads the library and reaches the server.
    run();
    EXPECT_EQ(lblstat.text(), QStringLiteral("Update Available"));
}

TEST(UpdateCheck, StateTextsKeepTheirSpelling)
{
    // The state texts are compared exactly as they are spelled. Both 13 and -1 fall outside the
    // named states and give "Unrecognised response".
    EXPECT_EQ(DefineState(0), QStringLiteral("Idle"));
    EXPECT_EQ(DefineState(1), QStringLiteral("Checking Address"));
    EXPECT_EQ(DefineState(8), QStringLiteral("Response Recieved"));
    EXPECT_EQ(DefineState(11), QStringLiteral("Error"));
    EXPECT_EQ(DefineState(12), QStringLiteral("Responce Completed"));
    EXPECT_EQ(DefineState(13), QStringLiteral("Unrecognised response"));
    EXPECT_EQ(DefineState(-1), QStringLiteral("Unrecognised response"));

    // CompareVersions returns 1 when the first version is newer and 0 when both are equal after
    // spaces are trimmed. Empty text, an empty part, letters, a suffix and an eleven-digit part
    // each give a false result.
    EXPECT_EQ(CompareVersions(QStringLiteral("1.10"), QStringLiteral("1.9.9")), 1);
    EXPECT_EQ(CompareVersions(QStringLiteral(" 2 "), QStringLiteral("2.0.0")), 0);
    for (const char *bad : {"", "1..2", "v1.2", "1.2-beta", "1.2.3.x", "99999999999"})
        EXPECT_FALSE(CompareVersions(QLatin1String(bad), QStringLiteral("1.0"))) << bad;
    EXPECT_EQ(ProgramVersion(), QStringLiteral("1.0.0"));
}

TEST(UpdateCheck, ServerAddressesComeFromTheSettings)
{
    TempHome home;
    // With no settings written, the server uses kDefaultHost, and its version address is built on
    // that host.
    UpdateServer fallback = UpdateServer::fromOptIni(home.optIni());
    EXPECT_EQ(fallback.host, QLatin1String(UpdateServer::kDefaultHost));
    EXPECT_EQ(fallback.versionUrl().toString(),
              QStringLiteral("http://www.quorvane.org/quorvane/txt/version.txt"));

    // The host and port written to the Settings section of the opt ini go into every address built
    // from the server.
    ProfileIni::write(home.optIni(), QStringLiteral("Settings"), QStringLiteral("Update Host"), QStringLiteral("mirror.example"));
    ProfileIni::write(home.optIni(), QStringLiteral("Settings"), QStringLiteral("Update Port"), QStringLiteral("8080"));
    const UpdateServer s = UpdateServer::fromOptIni(home.optIni());
    EXPECT_EQ(s.infoPageUrl().toString(), QStringLiteral("http://mirror.example:8080/quorvane/txt/info.txt"));
    EXPECT_EQ(s.forumPageUrl().toString(), QStringLiteral("http://mirror.example:8080/forum/viewtopic.php?t=186"));

    // Values that are no host or port keep the defaults.
    ProfileIni::write(home.optIni(), QStringLiteral("Settings"), QStringLiteral("Update Host"), QStringLiteral("evil/x?y"));
    ProfileIni::write(home.optIni(), QStringLiteral("Settings"), QStringLiteral("Update Port"), QStringLiteral("70000"));
    const UpdateServer bad = UpdateServer::fromOptIni(home.optIni());
    EXPECT_EQ(bad.host, QLatin1String(UpdateServer::kDefaultHost));
    EXPECT_EQ(bad.port, 80);
}

TEST(UpdateCheck, DonationPageOpensOnlyWebAddresses)
{
    // All four schemes are routed to the catcher so no real browser opens. Each handler is unset
    // at the end because QDesktopServices keeps these handlers for the whole process.
    UrlCatcher catcher;
    for (const char *scheme : {"http", "https", "file", "javascript"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &catcher, "open");
    // With no argument, OpenDonationPage opens kDonationAddress. The file, javascript and empty
    // addresses are refused before they reach any handler, so the catcher sees only that one
    // address.
    EXPECT_TRUE(OpenDonationPage());
    EXPECT_FALSE(OpenDonationPage(QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(OpenDonationPage(QStringLiteral("javascript:alert(1)")));
    EXPECT_FALSE(OpenDonationPage(QString()));
    EXPECT_EQ(catcher.urls, QList<QUrl>{QUrl(QLatin1String(kDonationAddress))});
    for (const char *scheme : {"http", "https", "file", "javascript"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
}
