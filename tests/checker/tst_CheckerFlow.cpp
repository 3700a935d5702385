// The Checker's whole flow, from Check to the result page.
#include "CheckerFixture.h"
#include "CTooltip.h"
#include "UrlCatcher.h"
#include "XP_ProgressBar.h"
#include "ucFirefoxWait.h"

#include <QAccessible>
#include <QDesktopServices>
#include <QFrame>
#include <QScopeGuard>

using namespace Checker;

namespace {

// The objects whose accessible description changed, as a screen reader is told.
QList<QObject *> g_described;
// Installed as Qt's accessibility update handler. It keeps only DescriptionChanged events and
// records their objects, so a test can count how often one label was announced.
void noteDescription(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::DescriptionChanged)
        g_described << event->object();
}

} // namespace

TEST_F(CheckerTest, LoadShowsTheCheckPageAndEightRowsWithTheirIcons)
{
    frmMain &w = open();
    EXPECT_EQ(w.windowTitle(), "DLL OCX Checker.");
    EXPECT_EQ(w.size(), QSize(237, 192));
    EXPECT_EQ(w.SystemFolder, home.file("sys") + "/");
    EXPECT_EQ(w.lblSystemDir->text(), w.SystemFolder);
    ASSERT_EQ(w.rowCount(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(w.rowText(i, frmMain::ColFileName), allFiles()[i]);
        EXPECT_EQ(w.rowText(i, frmMain::ColFilePath), w.SystemFolder);
        // Before any check every row shows the "lt" icon and is unticked.
        EXPECT_EQ(w.rowIcon(i), frmMain::IconLt);
        EXPECT_FALSE(w.isTicked(i));
    }
    // Icon constants are 1-based, while the key list is indexed from 0: the key for an icon is at
    // its constant minus one. The image list holds one pixmap for each of the 24 keys.
    EXPECT_EQ(frmMain::iconKeys().size(), 24);
    EXPECT_EQ(frmMain::iconKeys()[frmMain::IconUp - 1], "up");
    EXPECT_EQ(frmMain::iconKeys()[frmMain::IconArrow - 1], "arrow");
    EXPECT_EQ(frmMain::iconKeys()[frmMain::IconLt - 1], "lt");
    EXPECT_EQ(w.ILFiles.count(), 24);
    EXPECT_FALSE(w.ILFiles.pixmap(frmMain::IconUp).isNull());
    EXPECT_EQ(w.pbLoad->Color(), 2871848u);
    EXPECT_EQ(w.pbUpdate->Color(), 2871848u);
    EXPECT_EQ(w.pbLoad->Scrolling(), 2);
    EXPECT_EQ(w.pbUpdate->Scrolling(), 4);
    EXPECT_TRUE(w.picLoading->isVisibleTo(&w));
    EXPECT_FALSE(w.lvData->isVisibleTo(&w));
    EXPECT_FALSE(w.cmdNext[1]->Enabled());
    EXPECT_FALSE(w.cmdNext[0]->isVisibleTo(&w));
    EXPECT_EQ(w.lblInfo[1]->text(), "Check for DLL OCX files!.....");
    // Loading alone starts no timer; the flow runs only once Check is clicked.
    EXPECT_TRUE(activeTimers().isEmpty()) << activeTimers().join(',').toStdString();
}

TEST_F(CheckerTest, AllPresentEndsAtOnceAndViewShowsTheList)
{
    present(allFiles());
    frmMain &w = open();
    // Clicking Check starts the searching bar and arms the five-second tmrCheck, and shows the
    // spinner; the test then calls tmrCheck_Timer itself.
    w.cmdCheck_Click();
    EXPECT_TRUE(w.tmrSearchPBAR->isActive());
    EXPECT_EQ(w.tmrCheck->interval(), 5000);
    EXPECT_EQ(w.lblInfo[1]->text(), "Checking for missing files\nPlease wait!");
    EXPECT_TRUE(w.ucFfWait->IsPlaying());
    // The searching bar moves one step a tick and wraps after its maximum.
    w.SearchPosition = 100;
    w.tmrSearchPBAR_Timer();
    EXPECT_EQ(w.pbLoad->Value(), 0);
    w.tmrSearchPBAR_Timer();
    EXPECT_EQ(w.pbLoad->Value(), 1);
    // With all eight files present, the check ends at once in state 3, the result page, with
    // nothing to download.
    w.tmrCheck_Timer();

    EXPECT_EQ(w.CheckState, 3);
    EXPECT_TRUE(w.picFinished->isVisibleTo(&w));
    EXPECT_EQ(w.lblUpdateMessage[0]->text(), "Quorvane OCX DLL checker found 0 files!");
    EXPECT_EQ(w.lblUpdateMessage[1]->text(), " Thank You,  Vintrel ");
    EXPECT_EQ(w.cmdNext[0]->Caption(), "Finished!");
    EXPECT_TRUE(w.cmdNext[0]->Enabled());
    EXPECT_FALSE(w.cmdCancel->Enabled());
    EXPECT_EQ(w.cmdCheck->Caption(), "View");
    EXPECT_EQ(w.cmdCheck->accessibleName(), "View");
    EXPECT_EQ(w.cmdNext[0]->accessibleName(), "Finished!");
    // Finishing stops every timer of the window and its controls, spinner and bars included.
    EXPECT_TRUE(activeTimers().isEmpty()) << activeTimers().join(',').toStdString();

    // On the result page Check reads "View" and brings back the list; each row is unticked, shows
    // the up icon and reads "Present".
    w.cmdCheck_Click();
    EXPECT_TRUE(w.lvData->isVisibleTo(&w));
    EXPECT_FALSE(w.picFinished->isVisibleTo(&w));
    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(w.isTicked(i));
        EXPECT_EQ(w.rowIcon(i), frmMain::IconUp);
        EXPECT_EQ(w.rowResult(i), "Present");
    }
    w.show();
    // Next 0, captioned "Finished!" here, hides the window.
    w.cmdNext_Click(0);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(CheckerTest, ThreeMissingAreDownloadedInstalledAndRegistered)
{
    const QStringList missing{"MSCOMCTL.OCX", "msinet.ocx", "COMDLG32.DLL"};
    QStringList others = allFiles();
    for (const QString &m : missing) {
        others.removeAll(m);
        // Each missing file is served with its checksum in the list; the other five are written as
        // present.
        serveGood(m);
    }
    present(others);
    frmMain &w = open();
    QStringList texts;
    // Records lblInfo[2] at every Progress signal of the downloader, so the per-file headings and
    // the final byte count can be checked after the run.
    QObject::connect(w.DL1, &DL::Progress, &w, [&] { texts << w.lblInfo[2]->text(); });
    check();
    EXPECT_EQ(w.lblCount->text(), "3");
    EXPECT_EQ(w.lblInfo[1]->text(), "Quorvane DLL OCX Checker\nfound: 3 Missing files needed!\n\n\nPlease click next!");
    EXPECT_TRUE(w.cmdNext[1]->Enabled());
    EXPECT_FALSE(w.cmdCheck->Enabled());
    for (int i = 0; i < 8; ++i) {
        const bool isMissing = missing.contains(allFiles()[i]);
        // Missing rows come ticked with the arrow icon; present rows stay unticked with the up
        // icon.
        EXPECT_EQ(w.isTicked(i), isMissing) << i;
        EXPECT_EQ(w.rowIcon(i), isMissing ? frmMain::IconArrow : frmMain::IconUp) << i;
    }
    EXPECT_TRUE(activeTimers().isEmpty()) << activeTimers().join(',').toStdString();

    // Next 1 leads from the count page to the list; Next 0 then becomes the download button.
    w.cmdNext_Click(1);
    EXPECT_TRUE(w.lvData->isVisibleTo(&w));
    EXPECT_TRUE(w.cmdNext[0]->Enabled());
    download();

    // TotalCount is the number of ticked files and CurrentNumber ends on the last one, so both
    // read 3.
    EXPECT_EQ(w.TotalCount, 3);
    EXPECT_EQ(w.CurrentNumber, 3);
    for (int n = 1; n <= 3; ++n) {
        // Each heading from "1 of 3" to "3 of 3" must appear in at least one recorded text.
        const QString head = QStringLiteral("Downloading Updates... %1 of 3 files.\nDownloaded: ").arg(n);
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString &t) { return t.startsWith(head); }))
            << n << ": " << texts.join('|').toStdString();
    }
    const QString last = texts.last();
    const qsizetype size = contents("COMDLG32.DLL").size();
    // The last text shows the last file complete. Its size is 13 bytes of "MZ binary of ", 12 of
    // its name and 3000 fill bytes, so 3025, and the line ends "Downloaded: 3025 of 3025.".
    EXPECT_TRUE(last.endsWith(QStringLiteral("Downloaded: %1 of %1.").arg(size))) << last.toStdString();
    EXPECT_EQ(w.pbUpdate->Value(), 100);
    QList<QStringList> expected;
    for (const QString &m : {QString("MSCOMCTL.OCX"), QString("msinet.ocx"), QString("COMDLG32.DLL")}) {
        EXPECT_EQ(home.read("sys/" + m), contents(m));
        EXPECT_EQ(w.rowResult(rowOf(m)), "Installed and registered");
        // Registrations are expected in row order, MSCOMCTL.OCX, msinet.ocx, then COMDLG32.DLL,
        // each as regsvr32 with the installed file's full path.
        expected << QStringList{"regsvr32", home.file("sys/" + m)};
    }
    EXPECT_EQ(registrations(), expected);
    // Eight files: the five present and the three installed. A leftover .dat copy or a partial
    // file would make the count larger.
    EXPECT_EQ(QDir(home.file("sys")).entryList(QDir::Files | QDir::Hidden).size(), 8) << "no .dat or part file left";
    EXPECT_EQ(w.lblUpdateMessage[0]->text(), "The dll/ocx's you selected were successfully Downloaded.\n");
    EXPECT_FALSE(w.lstFile->isVisibleTo(&w));
    EXPECT_TRUE(w.picFinished->isVisibleTo(&w));
    EXPECT_EQ(w.cmdNext[0]->Caption(), "Finished!");
    EXPECT_EQ(w.cmdNext[0]->accessibleName(), "Finished!");
    EXPECT_EQ(w.cmdCheck->accessibleName(), "View");
    EXPECT_FALSE(w.cmdCancel->Enabled());
    // A run with no failure shows no box at all.
    EXPECT_TRUE(Prompts::shown().isEmpty());
    EXPECT_TRUE(activeTimers().isEmpty()) << activeTimers().join(',').toStdString();
}

TEST_F(CheckerTest, FailuresAreNamedAndNothingUnverifiedIsInstalled)
{
    // Missing: msdxm (404), msinet (wrong checksum), RICHTX32 (body cut short), comctl32 (no
    // size announced, good), COMDLG32.DLL (not in the list), mscomct2 (good, a stale copy lies
    // beside it from an earlier run).
    present({"comdlg32.ocx", "MSCOMCTL.OCX"});
    http.route("/files/ocx-dll/msdxm.ocx", {404, "Not Found"});
    list("msdxm.ocx", contents("msdxm.ocx"));
    http.route("/files/ocx-dll/msinet.ocx", {200, "something else"});
    list("msinet.ocx", contents("msinet.ocx"));
    http.route("/files/ocx-dll/RICHTX32.OCX", {200, contents("RICHTX32.OCX"), LoopbackHttp::Short});
    list("RICHTX32.OCX", contents("RICHTX32.OCX"));
    // Served without a size announced, but with the right bytes and checksum, so it installs.
    serveGood("comctl32.ocx", LoopbackHttp::None);
    // Served, but never passed to list, so its name is absent from the checksum list.
    http.route("/files/ocx-dll/COMDLG32.DLL", {200, contents("COMDLG32.DLL")});
    serveGood("mscomct2.ocx");
    // The stale copy uses the same .dat name the download is written under; the checks below
    // expect it gone after the run.
    home.write("sys/mscomct2.ocx.dat", "a stale copy from last time");

    frmMain &w = open();
    QStringList texts;
    QObject::connect(w.DL1, &DL::Progress, &w, [&] { texts << w.lblInfo[2]->text(); });
    QList<int> styles;
    // Records the update bar's scrolling style at each Progress signal, to see the no-size
    // transfer switch the bar to style 2.
    QObject::connect(w.DL1, &DL::Progress, &w, [&] { styles << w.pbUpdate->Scrolling(); });
    check();
    download();

    EXPECT_EQ(home.read("sys/mscomct2.ocx"), contents("mscomct2.ocx"));
    EXPECT_EQ(home.read("sys/comctl32.ocx"), contents("comctl32.ocx"));
    for (const char *absent : {"msdxm.ocx", "msinet.ocx", "RICHTX32.OCX", "COMDLG32.DLL", "msdxm.ocx.dat",
                               "msinet.ocx.dat", "RICHTX32.OCX.dat", "COMDLG32.DLL.dat", "mscomct2.ocx.dat"})
        EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("sys/") + absent))) << absent;
    // Four files remain: the two present ones and the two good downloads. No .dat is left for any
    // file, verified or not.
    EXPECT_EQ(QDir(home.file("sys")).entryList(QDir::Hidden | QDir::Files).size(), 4);
    // The checksum list is consulted before fetching, so a file missing from it is never
    // requested.
    EXPECT_FALSE(http.paths().contains("/files/ocx-dll/COMDLG32.DLL")) << "an unlisted file is not even fetched";
    EXPECT_EQ(registrations(), (QList<QStringList>{{"regsvr32", home.file("sys/mscomct2.ocx")},
                                                   {"regsvr32", home.file("sys/comctl32.ocx")}}));

    // The attention list holds the four failures in row order.
    EXPECT_EQ(lstFileNames(), QStringList({"msdxm.ocx", "msinet.ocx", "RICHTX32.OCX", "COMDLG32.DLL"}));
    EXPECT_TRUE(w.lstFile->isVisibleTo(&w));
    EXPECT_EQ(w.lblUpdateMessage[1]->text(), "How ever, there seems to be some Missing files on the server and need "
                                             "your attantion! Select a file below");
    const QString result = w.lblUpdateMessage[0]->text();
    EXPECT_FALSE(result.contains("successfully")) << result.toStdString();
    // Six ticked files were missing (mscomct2, msdxm, msinet, RICHTX32, comctl32 and COMDLG32.DLL)
    // and four of them failed, hence "4 of the 6".
    EXPECT_EQ(result, "4 of the 6 dll/ocx's you selected could not be installed.");
    EXPECT_EQ(w.lstFile->item(1)->text(), "msinet.ocx - checksum differs");
    EXPECT_TRUE(w.rowResult(rowOf("msinet.ocx")).contains("checksum")) << w.rowResult(rowOf("msinet.ocx")).toStdString();
    EXPECT_TRUE(w.rowResult(rowOf("COMDLG32.DLL")).contains("not in the checksum list"));
    EXPECT_TRUE(w.rowResult(rowOf("RICHTX32.OCX")).startsWith("Not downloaded: The connection ended"));
    EXPECT_TRUE(w.rowResult(rowOf("msdxm.ocx")).contains("404"));

    // The boxes: the design's for a file missing on the server, the reason for a cut transfer.
    ASSERT_EQ(Prompts::shown().size(), 2);
    EXPECT_EQ(Prompts::shown()[0].prompt, "DLL OCX Checker Could not Download the selected file\n"
                                          "The file doesn't exsist on the server.\n\nPlease manually update this file.");
    EXPECT_EQ(Prompts::shown()[0].title, "DLL OCX Checker");
    EXPECT_EQ(Prompts::shown()[0].style, Prompts::Exclamation + Prompts::SystemModal);
    EXPECT_TRUE(Prompts::shown()[1].prompt.contains("The connection ended before the whole file arrived."));

    // No size from the server: the searching blocks and the byte count, never a division by zero.
    EXPECT_TRUE(styles.contains(2));
    // With no size announced the line gives only the count, 3025 bytes for comctl32.ocx, rather
    // than "N of M".
    const QString bytes = QStringLiteral("Downloaded: %1 bytes.").arg(contents("comctl32.ocx").size());
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString &t) { return t.endsWith(bytes); }))
        << texts.join('|').toStdString();

    // A name in the list opens the DLL information page for it.
    UrlCatcher catcher;
    // http addresses are routed to the catcher's open slot instead of a browser; the handler is
    // removed at once so later tests open nothing.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
    w.lstFile_Click(w.lstFile->item(0));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    ASSERT_EQ(catcher.urls.size(), 1);
    // The address is built from Opt.ini's Info Host and the clicked file's name.
    EXPECT_EQ(catcher.urls[0].toString(), "http://info.example:8080/support/new/support_dll.phtml?dllname=msdxm.ocx");

    // The list shows what became of each file.
    w.cmdCheck_Click();
    EXPECT_TRUE(w.lvData->isVisibleTo(&w));
}

TEST_F(CheckerTest, AServerThatStallsOrSendsHeadersWithoutEndIsSaidSo)
{
    present({"mscomct2.ocx", "comdlg32.ocx", "MSCOMCTL.OCX", "RICHTX32.OCX", "comctl32.ocx", "COMDLG32.DLL"});
    http.route("/files/ocx-dll/msdxm.ocx",
               {200, contents("msdxm.ocx"), LoopbackHttp::Exact, 0, {}, LoopbackHttp::Stalls});
    list("msdxm.ocx", contents("msdxm.ocx"));
    http.route("/files/ocx-dll/msinet.ocx", {200, {}, LoopbackHttp::Exact, 0, {}, LoopbackHttp::EndlessHeaders});
    list("msinet.ocx", contents("msinet.ocx"));

    frmMain &w = open();
    // A one-second limit makes the stall and the endless headers time out quickly; the limit
    // appears in both messages as "1 s".
    w.DL1->setTimeLimitMs(1000);
    check();
    download();

    EXPECT_EQ(w.rowResult(rowOf("msdxm.ocx")), "Not downloaded: The server sent no data for 1 s.");
    EXPECT_EQ(w.rowResult(rowOf("msinet.ocx")), "Not downloaded: The server's reply headers did not end within 1 s.");
    ASSERT_EQ(Prompts::shown().size(), 2);
    EXPECT_EQ(Prompts::shown()[0].prompt, "DLL OCX Checker Could not Download the selected file\n"
                                          "The server sent no data for 1 s.\n\nPlease manually update this file.");
    EXPECT_EQ(Prompts::shown()[1].prompt, "DLL OCX Checker Could not Download the selected file\n"
                                          "The server's reply headers did not end within 1 s.\n\n"
                                          "Please manually update this file.");
    // Both failures are listed, and the six present files are the only files in the folder.
    EXPECT_EQ(lstFileNames(), QStringList({"msdxm.ocx", "msinet.ocx"}));
    EXPECT_EQ(w.lblUpdateMessage[0]->text(), "2 of the 2 dll/ocx's you selected could not be installed.");
    EXPECT_TRUE(registrations().isEmpty());
    EXPECT_EQ(QDir(home.file("sys")).entryList(QDir::Hidden | QDir::Files).size(), 6);
}

TEST_F(CheckerTest, ARedirectAwayFromTheWebIsSaidWithItsAddress)
{
    present({"mscomct2.ocx", "comdlg32.ocx", "MSCOMCTL.OCX", "RICHTX32.OCX", "comctl32.ocx", "COMDLG32.DLL", "msinet.ocx"});
    // A 302 whose Location header points to a file: address; the download is refused without
    // writing anything.
    http.route("/files/ocx-dll/msdxm.ocx",
               {302, {}, LoopbackHttp::Exact, 0, {}, LoopbackHttp::Whole, "Location: file:///C:/Windows/msdxm.ocx\r\n"});
    list("msdxm.ocx", contents("msdxm.ocx"));

    frmMain &w = open();
    check();
    download();

    const QString why = QStringLiteral("The server redirected the download to \"file:///C:/Windows/msdxm.ocx\", an address "
                                       "that is not http or https.");
    EXPECT_EQ(w.rowResult(rowOf("msdxm.ocx")), QStringLiteral("Not downloaded: ") + why);
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_EQ(Prompts::shown()[0].prompt, QStringLiteral("DLL OCX Checker Could not Download the selected file\n%1\n\n"
                                                         "Please manually update this file.")
                                              .arg(why));
    EXPECT_EQ(lstFileNames(), QStringList({"msdxm.ocx"}));
    EXPECT_TRUE(registrations().isEmpty());
    // Seven present files and nothing more: no partial or .dat file for msdxm.ocx.
    EXPECT_EQ(QDir(home.file("sys")).entryList(QDir::Hidden | QDir::Files).size(), 7) << "nothing written";
}

TEST_F(CheckerTest, FilesAreFoundAndReplacedWhateverTheirLetterCase)
{
    // A Wine prefix keeps the names in its own letter case.
    const QStringList wineNames{"mscomct2.ocx", "comdlg32.ocx", "mscomctl.ocx", "msdxm.ocx",
                                "msinet.ocx",   "richtx32.ocx", "Comctl32.OCX", "comdlg32.dll"};
    present(wineNames);
    frmMain &w = open();
    check();
    // The files are matched whatever their case, so all eight count as present although none is
    // written in the list's case.
    EXPECT_EQ(w.lblCount->text(), "0");
    EXPECT_EQ(w.lblUpdateMessage[0]->text(), "Quorvane OCX DLL checker found 0 files!");
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(w.rowIcon(i), frmMain::IconUp) << i;

    // One file missing; the user ticks a present one as well: it is replaced under the name it has.
    QFile::remove(home.file("sys/msinet.ocx"));
    serveGood("msinet.ocx");
    serveGood("MSCOMCTL.OCX");
    // open() replaces the first window, and the new one reads the folder afresh, where msinet.ocx
    // is now missing.
    frmMain &again = open();
    check();
    EXPECT_EQ(again.lblCount->text(), "1");
    again.cmdNext_Click(1);
    // Ticking a present file puts it into the download as well.
    again.setTicked(rowOf("MSCOMCTL.OCX"), true);
    again.cmdNext_Click(0);
    waitFinished();
    // Written under the name already on disk, mscomctl.ocx, and not under the list's MSCOMCTL.OCX.
    EXPECT_EQ(home.read("sys/mscomctl.ocx"), contents("MSCOMCTL.OCX"));
    EXPECT_EQ(home.read("sys/msinet.ocx"), contents("msinet.ocx"));
    QStringList expected = wineNames;
    std::sort(expected.begin(), expected.end());
    // The sorted listing is exactly the eight names as first written: no second copy in the list's
    // case, and no .dat.
    EXPECT_EQ(QDir(home.file("sys")).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected)
        << "no second copy, nothing left beside";
    EXPECT_EQ(registrations(), (QList<QStringList>{{"regsvr32", home.file("sys/mscomctl.ocx")},
                                                   {"regsvr32", home.file("sys/msinet.ocx")}}));
    EXPECT_EQ(again.rowResult(rowOf("MSCOMCTL.OCX")), "Installed and registered");
    EXPECT_EQ(again.lblUpdateMessage[0]->text(), "The dll/ocx's you selected were successfully Downloaded.\n");
}

TEST_F(CheckerTest, UntickingEveryRowGoesStraightToTheResult)
{
    present({"msinet.ocx"});
    frmMain &w = open();
    check();
    w.cmdNext_Click(1);
    for (int i = 0; i < 8; ++i)
        w.setTicked(i, false);
    // With every row unticked, Next 0 goes straight to state 3 without a request or a
    // registration.
    w.cmdNext_Click(0);
    EXPECT_EQ(w.CheckState, 3);
    EXPECT_TRUE(w.picFinished->isVisibleTo(&w));
    EXPECT_TRUE(http.requests.isEmpty());
    EXPECT_TRUE(registrations().isEmpty());
}

TEST_F(CheckerTest, RegistrationProblemsAreSaidAndTheFlowGoesOn)
{
    QStringList others = allFiles();
    others.removeAll("msinet.ocx");
    others.removeAll("msdxm.ocx");
    present(others);
    serveGood("msinet.ocx");
    serveGood("msdxm.ocx");
    // A registration command that does not exist.
    writeOptIni(home.file("nowhere/wine") + " regsvr32");
    frmMain &w = open();
    check();
    download();
    EXPECT_EQ(home.read("sys/msinet.ocx"), contents("msinet.ocx"));
    // The file is still installed; its row says that it was not registered and that the command
    // was not found. Both files reach the attention list, and no box is shown.
    EXPECT_TRUE(w.rowResult(rowOf("msinet.ocx")).contains("not registered")) << w.rowResult(rowOf("msinet.ocx")).toStdString();
    EXPECT_TRUE(w.rowResult(rowOf("msinet.ocx")).contains("was not found"));
    EXPECT_EQ(lstFileNames(), QStringList({"msdxm.ocx", "msinet.ocx"}));
    EXPECT_TRUE(Prompts::shown().isEmpty());

    // One that fails: its exit code is named.
    QFile::remove(home.file("sys/msinet.ocx"));
    QFile::remove(home.file("sys/msdxm.ocx"));
    // writeOptIni with no argument restores the default registration command.
    writeOptIni();
    // The recorded registration tool exits with this code, which the row result names.
    env.set("QUORVANE_TOOL_EXIT", "3");
    frmMain &again = open();
    check();
    download();
    EXPECT_EQ(again.rowResult(rowOf("msinet.ocx")), "Installed; not registered: it ended with code 3");
    EXPECT_FALSE(again.lblUpdateMessage[0]->text().contains("successfully"));
}

TEST_F(CheckerTest, FilesInstalledButNotRegisteredAreSaidSo)
{
    // The register command exits 1 for every file. What the result page says, by what else went
    // wrong in the same run.
    const struct
    {
        QStringList good;     // served and listed
        QStringList notFound; // 404
        QStringList mismatch; // served, another checksum listed
        // The expected headline counts the files not installed and those installed but not
        // registered, using "was" for one and "were" for more.
        QString result;
        // The attention line depends on what else failed: registration alone, a checksum mismatch
        // among the failures, or a 404, which gives the server wording as in the third case.
        QString attention;
    } cases[] = {
        {allFiles(), {}, {},
         "8 of the 8 dll/ocx's you selected were installed but could not be registered.",
         "These files were installed but not registered and need your attention! Select a file below"},
        {{"msinet.ocx", "msdxm.ocx"}, {}, {"comctl32.ocx"},
         "1 of the 3 dll/ocx's you selected could not be installed; 2 were installed but could not be registered.",
         "These files need your attention! Select a file below"},
        {{"msinet.ocx"}, {"msdxm.ocx"}, {},
         "1 of the 2 dll/ocx's you selected could not be installed; 1 was installed but could not be registered.",
         "How ever, there seems to be some Missing files on the server and need your attantion! Select a file below"},
    };
    // Every registration run in every case exits with code 1.
    env.set("QUORVANE_TOOL_EXIT", "1");
    for (const auto &c : cases) {
        // The folder is rebuilt for each case, so files installed in an earlier case do not count
        // as present.
        QDir(home.file("sys")).removeRecursively();
        QDir().mkpath(home.file("sys"));
        QStringList others = allFiles();
        for (const QString &f : c.good + c.notFound + c.mismatch)
            others.removeAll(f);
        present(others);
        for (const QString &f : c.good)
            serveGood(f);
        for (const QString &f : c.notFound)
            http.route("/files/ocx-dll/" + f.toUtf8(), {404, "Not Found"});
        for (const QString &f : c.mismatch) {
            http.route("/files/ocx-dll/" + f.toUtf8(), {200, "something else"});
            list(f, contents(f));
        }
        Prompts::reset();
        frmMain &w = open();
        check();
        download();
        const std::string label = c.result.toStdString();
        EXPECT_EQ(w.lblUpdateMessage[0]->text(), c.result);
        EXPECT_EQ(w.lblUpdateMessage[1]->text(), c.attention) << label;
        EXPECT_TRUE(w.lstFile->isVisibleTo(&w)) << label;
        for (const QString &f : c.good) {
            EXPECT_EQ(home.read("sys/" + f), contents(f)) << label << " " << f.toStdString();
            EXPECT_EQ(w.rowResult(rowOf(f)), "Installed; not registered: it ended with code 1") << label;
        }
        QStringList listed = lstFileNames();
        std::sort(listed.begin(), listed.end());
        QStringList all = c.good + c.notFound + c.mismatch;
        std::sort(all.begin(), all.end());
        EXPECT_EQ(listed, all) << label;
    }
}

TEST_F(CheckerTest, RegistrationThatNeverEndsIsClosed)
{
    QStringList others = allFiles();
    others.removeAll("msinet.ocx");
    present(others);
    serveGood("msinet.ocx");
    // The tool is told to stay running; the test later needs it terminated.
    env.set("QUORVANE_TOOL_STAY_MS", "-1");
    frmMain &w = open();
    check();
    w.cmdNext_Click(1);
    w.cmdNext_Click(0);
    ASSERT_TRUE(TestTool::waitFor([&] { return w.tmrRegister->isActive(); }));
    // The registration is given 120000 ms, two minutes, to end.
    EXPECT_EQ(w.tmrRegister->interval(), 120000);
    // A child process to start and to end: as long as the flow itself may take on a busy machine.
    ASSERT_TRUE(TestTool::waitFor([&] { return registrations().size() == 1; }, 30000));
    // Calling the timer slot acts as the two minutes running out. The flow then finishes with "did
    // not finish", and the recorded run ends terminated.
    w.tmrRegister_Timer();
    waitFinished();
    EXPECT_EQ(w.rowResult(rowOf("msinet.ocx")), "Installed; not registered: the registration did not finish");
    ASSERT_TRUE(TestTool::waitFor([&] { return runsNamed(log, "wine").front().terminated; }, 30000));
}

TEST_F(CheckerTest, AccessErrorIsNotReportedAsInUse)
{
    // The user ticks a present file that may not be replaced.
    present(allFiles());
    serveGood("msinet.ocx");
    frmMain &w = open();
    check();
    const QString target = home.file("sys/msinet.ocx");
    // The file is made immutable through the filesystem flags. The comma expression adds
    // FS_IMMUTABLE_FL to the flags it read and then applies them; this may be refused without
    // privilege, hence the skip.
    const int fd = ::open(QFile::encodeName(target).constData(), O_RDONLY);
    int flags = 0;
    const bool immutable = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0
        && (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (!immutable) {
        if (fd >= 0)
            ::close(fd);
        GTEST_SKIP() << "cannot protect a file here";
    }
    // Nothing is missing, so the list page is reached by setting state 1 and ticking the present
    // file by hand.
    w.CheckState = 1;
    w.setTicked(rowOf("msinet.ocx"), true);
    download();
    // The flag is cleared before any ASSERT can return early, so the fixture can still delete the
    // folder.
    flags &= ~FS_IMMUTABLE_FL;
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    ::close(fd);
    ASSERT_EQ(Prompts::shown().size(), 1);
    const QString text = Prompts::shown()[0].prompt;
    EXPECT_FALSE(text.contains("in use")) << text.toStdString();
    EXPECT_TRUE(text.contains("may not be written")) << text.toStdString();
    // The verified copy stays beside the original under the .dat name, and the box names that
    // path. The original is unchanged and nothing is registered.
    EXPECT_TRUE(text.contains(target + ".dat"));
    EXPECT_EQ(home.read("sys/msinet.ocx"), "installed long ago");
    EXPECT_EQ(home.read("sys/msinet.ocx.dat"), contents("msinet.ocx")) << "the verified copy stays";
    EXPECT_TRUE(registrations().isEmpty());
    EXPECT_EQ(lstFileNames(), QStringList({"msinet.ocx"}));
}

TEST_F(CheckerTest, CancelAsksFirstAndAbandonsTheDownload)
{
    QStringList others = allFiles();
    others.removeAll("msinet.ocx");
    present(others);
    serveGood("msinet.ocx");
    frmMain &w = open();
    w.show();
    // On the check page: the question, No by default.
    w.cmdCancel_Click();
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_EQ(Prompts::shown()[0].title, "Abort Checker?");
    EXPECT_EQ(Prompts::shown()[0].style,
              Prompts::YesNo + Prompts::Question + Prompts::DefaultButton2 + Prompts::SystemModal);
    EXPECT_EQ(Prompts::shown()[0].prompt, "Are you sure you want to cancel the dll ocx checker?\n"
                                          "You can download the dll and ocx files at a later time.");
    EXPECT_TRUE(w.isVisible());

    check();
    // The server holds its reply, so the cancel comes while the request is still open.
    http.hold = true;
    w.cmdNext_Click(1);
    w.cmdNext_Click(0);
    ASSERT_TRUE(TestTool::waitFor([&] { return http.requests.size() == 1; }));
    // Yes is queued for the next question, so the cancel goes through.
    Prompts::queueAnswer(Prompts::Yes);
    w.cmdCancel_Click();
    // During a download the question warns of corruption and uses the exclamation style.
    EXPECT_EQ(Prompts::shown()[1].style,
              Prompts::YesNo + Prompts::Exclamation + Prompts::DefaultButton2 + Prompts::SystemModal);
    EXPECT_EQ(Prompts::shown()[1].prompt, "Are you sure you want to cancel the dll ocx checker?\n"
                                          "If you exit, this may cause data corruption with the files you are updating!");
    EXPECT_FALSE(w.isVisible());
    // The held reply is let go only after the window is hidden; processing events lets it arrive.
    // The folder still has its seven files, and no timer runs.
    http.release();
    QCoreApplication::processEvents();
    EXPECT_EQ(QDir(home.file("sys")).entryList(QDir::Hidden | QDir::Files).size(), 7) << "nothing half done is left";
    EXPECT_TRUE(activeTimers().isEmpty()) << activeTimers().join(',').toStdString();
}

TEST_F(CheckerTest, MissingSystemFolderIsSaidBeforeAnythingStarts)
{
    // Without the system folder, Check shows one box naming the folder (with its trailing slash)
    // and the setting, and starts neither timer.
    QDir(home.file("sys")).removeRecursively();
    frmMain &w = open();
    w.cmdCheck_Click();
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_TRUE(Prompts::shown()[0].prompt.contains(home.file("sys") + "/"));
    EXPECT_TRUE(Prompts::shown()[0].prompt.contains("System Folder"));
    EXPECT_FALSE(w.tmrCheck->isActive());
    EXPECT_FALSE(w.tmrSearchPBAR->isActive());
}

// Opt.ini in UTF-16 without a byte-order mark is read as the program reads it, whatever its first
// line; one whose encoding cannot be told (UTF-16 that lost a byte midway, so that its halves
// stand in both byte orders) is said once, and the Checker goes on with its defaults (here a
// system folder that is not there).
TEST_F(CheckerTest, AnOptIniInUtf16IsReadAndOneThatCannotBeReadIsSaid)
{
    // The settings begin with a comment line, so reading them must not depend on the first line
    // being a section.
    const QString settings = QStringLiteral("; Quorvane\r\n[Checker]\r\nSystem Folder=%1\r\n").arg(home.file("sys"));
    // Little-endian, no mark.
    const QByteArray utf16(reinterpret_cast<const char *>(settings.utf16()), settings.size() * 2);
    for (const bool damaged : {false, true}) {
        Prompts::reset();
        // The damaged file is the whole text followed by itself less its first byte, so the second
        // half's two-byte units are shifted by one byte.
        home.write("Opt.ini", damaged ? utf16 + utf16.mid(1) : utf16);
        // WINEPREFIX points to a folder that does not exist, so the default system folder is
        // missing too.
        env.set("WINEPREFIX", home.file("no-prefix").toLocal8Bit());
        frmMain &w = open();
        w.cmdCheck_Click();
        if (!damaged) {
            EXPECT_EQ(w.SystemFolder, home.file("sys") + "/");
            EXPECT_TRUE(Prompts::shown().isEmpty());
            EXPECT_TRUE(w.tmrCheck->isActive());
            continue;
        }
        EXPECT_NE(w.SystemFolder, home.file("sys") + "/");
        // The second click adds only another folder box, giving three boxes in all.
        w.cmdCheck_Click();
        // Said once, before the missing default folder is.
        ASSERT_EQ(Prompts::shown().size(), 3);
        EXPECT_TRUE(Prompts::shown()[0].prompt.contains(home.optIni())) << Prompts::shown()[0].prompt.toStdString();
        EXPECT_TRUE(Prompts::shown()[0].prompt.contains("NUL bytes"));
        EXPECT_TRUE(Prompts::shown()[0].prompt.contains("default settings"));
        EXPECT_TRUE(Prompts::shown()[1].prompt.contains("System Folder"));
        EXPECT_TRUE(Prompts::shown()[2].prompt.contains("System Folder"));
        EXPECT_FALSE(w.tmrCheck->isActive());
    }
}

TEST_F(CheckerTest, HoveredRowGetsItsOwnBalloon)
{
    frmMain &w = open();
    w.show();
    w.picLoading->hide();
    w.lvData->show();
    // Rows 0 and 3 are located through their drawn rectangles.
    const QRect r0 = w.lvData->visualItemRect(w.row(0));
    const QRect r3 = w.lvData->visualItemRect(w.row(3));
    w.lvData_MouseMove(r0.center());
    // HotRow is 1-based: row 0 gives 1 and row 3 gives 4, while 0 means no row.
    EXPECT_EQ(w.HotRow, 1);
    ASSERT_TRUE(w.RowTip.window());
    // The title is the file name without its extension, in the list's case, so "mscomct2" here and
    // "MSDXM" for row 3.
    EXPECT_EQ(w.RowTip.window()->title(), "mscomct2");
    EXPECT_EQ(w.RowTip.window()->icon(), 1);
    EXPECT_TRUE(w.RowTip.window()->isBalloon());
    // The tip text is the row's description, a CRLF, then the file's full path in the system
    // folder.
    EXPECT_EQ(w.RowTip.TipText(), w.rowText(0, frmMain::ColDescription) + "\r\n" + w.SystemFolder + "mscomct2.ocx");
    const TipWindow *first = w.RowTip.window();
    // A move of 3 px inside the same row keeps the same window, not a rebuilt one.
    w.lvData_MouseMove(r0.center() + QPoint(3, 0));
    EXPECT_EQ(w.RowTip.window(), first) << "the same row keeps its balloon";
    w.lvData_MouseMove(r3.center());
    EXPECT_EQ(w.HotRow, 4);
    EXPECT_EQ(w.RowTip.window()->title(), "MSDXM");
    // A point off the rows clears HotRow and destroys the tip.
    w.lvData_MouseMove(QPoint(-1, -1)); // off the rows
    EXPECT_EQ(w.HotRow, 0);
    EXPECT_EQ(w.RowTip.window(), nullptr);
}

TEST_F(CheckerTest, KeyboardAndAssistiveTechnologyReachEveryControl)
{
    frmMain &w = open();
    w.show();
    // What Tab visits, from the first button on: the controls shown and enabled, in order.
    const auto tabChain = [&] {
        QList<QWidget *> chain;
        QWidget *c = w.cmdCheck;
        // The focus chain is circular, so the walk stops after 64 steps and adds each qualifying
        // control once; only buttons and the two lists count.
        for (int i = 0; i < 64; ++i, c = c->nextInFocusChain())
            if (c->isVisible() && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus) && !chain.contains(c)
                && c->window() == &w && (c == w.lvData || c == w.lstFile || qobject_cast<ButtonEx *>(c)))
                chain << c;
        return chain;
    };
    // Before a check only Check and Cancel are enabled and shown.
    EXPECT_EQ(tabChain(), (QList<QWidget *>{w.cmdCheck, w.cmdCancel}));
    for (QWidget *c : {static_cast<QWidget *>(w.cmdCheck), static_cast<QWidget *>(w.cmdNext[0]),
                       static_cast<QWidget *>(w.cmdNext[1]), static_cast<QWidget *>(w.cmdCancel),
                       static_cast<QWidget *>(w.lvData), static_cast<QWidget *>(w.lstFile)})
        EXPECT_FALSE(c->accessibleName().isEmpty()) << c->objectName().toStdString();
    // A row's description is one line in the list and for a screen reader; the tip keeps its breaks.
    const QTreeWidgetItem *mscomctl = w.row(rowOf("MSCOMCTL.OCX"));
    // The stored description holds CRLF breaks; the shown text is a single line, and the
    // accessible description repeats it.
    ASSERT_TRUE(w.rowText(rowOf("MSCOMCTL.OCX"), frmMain::ColDescription).contains("\r\n"));
    EXPECT_FALSE(mscomctl->text(frmMain::ColDescription).contains('\n'));
    EXPECT_TRUE(mscomctl->text(frmMain::ColDescription).contains("ImageCombo, ImageList"));
    EXPECT_EQ(mscomctl->data(frmMain::ColName, Qt::AccessibleDescriptionRole).toString(),
              mscomctl->text(frmMain::ColDescription));
    // Return on the focused button clicks it.
    present({"msinet.ocx"});
    w.cmdCheck->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return on the focused Check button starts the check, just as a click does.
    QApplication::sendEvent(w.cmdCheck, &enter);
    EXPECT_TRUE(w.tmrCheck->isActive());
    w.tmrCheck_Timer();
    w.cmdNext_Click(1);
    // On the list page Tab reaches Next 0, Cancel and the list; Check is disabled.
    EXPECT_EQ(tabChain(), (QList<QWidget *>{w.cmdNext[0], w.cmdCancel, w.lvData}));
    // The rows tick and untick with Space, as the mouse does.
    w.lvData->setCurrentItem(w.row(0));
    const bool before = w.isTicked(0);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    // A Space press followed by its release flips the current row's tick.
    QApplication::sendEvent(w.lvData, &space);
    QKeyEvent spaceUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(w.lvData, &spaceUp);
    EXPECT_NE(w.isTicked(0), before);
}

TEST_F(CheckerTest, TheDownloadLineIsAnnouncedWhenItsTextChangesNotOnEveryChunk)
{
    frmMain &w = open();
    // The download state and counters are set directly, so DL1_Progress can build the line without
    // a transfer.
    w.CheckState = 2;
    w.TotalCount = 3;
    w.CurrentNumber = 1;
    // Qt tells only a listening screen reader: run_a11y_xvfb.sh runs this test with one (the
    // offscreen run has none).
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "no accessibility bus offscreen; run through run_a11y_xvfb.sh";
    ASSERT_TRUE(TestTool::waitFor([] { return QAccessible::isActive(); }, 20000)) << "the accessibility bus did not answer";
    g_described.clear();
    const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(noteDescription);
    const auto restore = qScopeGuard([&] { QAccessible::installUpdateHandler(before); });
    const auto descriptions = [&] { return g_described.count(w.lblInfo[2]); };

    // Chunks that leave the line as it was (no size: the bar moves, the count does not).
    for (int i = 0; i < 5; ++i)
        w.DL1_Progress(4096, 0, QString());
    // Five chunks of 4096 bytes with no total give the same text each time, so it is announced
    // only once.
    EXPECT_EQ(descriptions(), 1);
    EXPECT_EQ(w.lblInfo[2]->accessibleDescription(), w.lblInfo[2]->text());
    // A new count is news.
    w.DL1_Progress(8192, 0, QString());
    EXPECT_EQ(descriptions(), 2);
    EXPECT_TRUE(w.lblInfo[2]->accessibleDescription().endsWith(QLatin1String("Downloaded: 8192 bytes.")));
}
