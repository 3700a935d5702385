// The PS1 conversion wizard's window: design state, pages and game-ID fields, the nineteen
// buttons with real tool processes (the recorder as popstation, docmaker and wine) and real files,
// the preview, and Exit.
#include "AppSettings.h"
#include "ButtonEx.h"
#include "CommonDialog.h"
#include "CsoForms.h"
#include "FileListBox.h"
#include "FormsTestSupport.h"
#include "LoadSettings.h"
#include "Forms.h"
#include "POPstationForms.h"
#include "Prompts.h"
#include "SettingsStore.h"
#include "SharedForms.h"
#include "ToolProcess.h"
#include "ToolTestSupport.h"
#include "frmCiso.h"
#include "frmImage.h"
#include "frmOptions.h"
#include "frmPOPstation.h"
#include "frmPOPstationMnu.h"
#include "ucUpDownBox.h"

#include <QAction>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <functional>

namespace {

// The main menu form, as far as the wizard calls it.
class MenuStandIn : public QObject
{
    Q_OBJECT
public:
    // Counts calls to mnuMOptions_Click. Q_INVOKABLE makes the method callable by name through
    // Qt's meta-object system. The empty-pop-folder case in the Create test expects exactly one
    // call.
    int optionsToggles = 0;
    Q_INVOKABLE void mnuMOptions_Click() { ++optionsToggles; }
};

class Wizard : public FormsToolTest
{
protected:
    void SetUp() override
    {
        // The base setup runs first, because everything below uses home and the recorder log it
        // prepares.
        FormsToolTest::SetUp();
        registerSharedForms();
        registerCsoForms();
        registerPOPstationForms();
        Forms::registerForm(QStringLiteral("frmMenu"), [this] { return menu = new MenuStandIn; });
        work = home.file(QStringLiteral("pop"));
        QDir().mkpath(work);
        // The wizard takes its work folder from this label. Clearing it, as the Create test does,
        // makes button 3 report a missing folder.
        frmOptions::instance()->lblPopFolder->setText(work);
        tools = home.file(QStringLiteral("tools"));
        // install returns the path of the recorder copy. Each start of that copy adds an entry
        // with its name, arguments and working folder to log, which runs() reads back.
        popstation = TestTool::install(tools, QStringLiteral("popstation"));
        docmaker = TestTool::install(tools, QStringLiteral("docmaker"));
    }
    // get() makes the window on its first call and returns that same window afterwards. After
    // Forms::unload or Exit, the next call makes a new one in its design state.
    frmPOPstation *w() { return frmPOPstation::get(); }
    // Calls the window's click handler with the button index instead of sending a mouse click, so
    // the window need not be shown.
    void click(int index) { w()->ButtonEx3_Click(index); }
    // Waits until the log holds at least expected entries, then reads it again. The wait's result
    // is ignored, so on timeout the caller's size assertion reports the shortfall. If the log
    // already holds that many entries it returns at once, so runs(1) after one start cannot catch
    // a second one that comes late.
    std::vector<TestTool::Run> runs(int expected)
    {
        TestTool::waitFor([&] { return int(TestTool::readLog(log).size()) >= expected; });
        return TestTool::readLog(log);
    }
    // An empty string when nothing has been shown, so tests can compare without checking the list
    // first.
    QString lastPrompt() const { return Prompts::shown().isEmpty() ? QString() : Prompts::shown().last().prompt; }
    bool enabled(int index) { return w()->ButtonEx3(index)->isEnabled(); }

    MenuStandIn *menu = nullptr;
    QString work, tools, popstation, docmaker;
};

} // namespace

TEST_F(Wizard, ComesUpInItsDesignState)
{
    frmPOPstation *f = w();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->size(), QSize(237, 192));
    EXPECT_EQ(f->currentPage(), 1);
    EXPECT_EQ(f->lblCaption->text(), QStringLiteral("POPstation v2"));
    EXPECT_EQ(f->txtPopstation->text(), QStringLiteral("Select POPstation"));
    EXPECT_TRUE(f->txtPopstation->isReadOnly());
    EXPECT_EQ(f->txtTitle->text(), QStringLiteral("GAME TITLE HERE"));
    EXPECT_EQ(f->txtISO->text(), QStringLiteral("Select your PS1 IMG"));
    EXPECT_EQ(f->ucUpDnCompress->Value(), 9);
    EXPECT_EQ(f->ucUpDnCompress->Min(), 0);
    EXPECT_EQ(f->ucUpDnCompress->Max(), 9);
    EXPECT_EQ(f->txtDocMaker->text(), QStringLiteral("Select Document Maker"));
    EXPECT_EQ(f->txtDocDir->text(), QStringLiteral("Select Doc IMG PATH"));
    EXPECT_EQ(f->Text1->text(), QStringLiteral("PSxPSP FOLDER"));
    EXPECT_EQ(f->Text4->text(), QStringLiteral("DOCUMENT.DAT"));
    EXPECT_EQ(f->lblADD->text(), QStringLiteral("\""));
    // Buttons 0, 7, 8, 10, 12, 13 and 17 start disabled. Button 0 is enabled once an image is
    // picked. The other six are enabled once the game folder is created.
    for (int i = 0; i < frmPOPstation::Buttons; ++i) {
        const bool off = i == 0 || i == 7 || i == 8 || i == 10 || i == 12 || i == 13 || i == 17;
        EXPECT_EQ(enabled(i), !off) << i;
    }
    EXPECT_EQ(f->ButtonEx3(17)->ToolTipText(), QStringLiteral("Copy Finished folder to PSP"));
    EXPECT_EQ(f->ButtonEx3(3)->geometry(), QRect(116, 8, 60, 16));
    EXPECT_EQ(f->File1->pattern(), QStringLiteral("*.png"));
    // frmCiso is made only when a picker borrows its dialog. The titles test relies on that dialog
    // being shared.
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmCiso"))) << "its dialog is borrowed only when a picker runs";
}

TEST_F(Wizard, GameIdFieldsCleanAndCopyAndPlaceholdersClearOnClick)
{
    frmPOPstation *f = w();
    f->show();
    // The first click clears all three placeholder fields at once: the ID, txtSlu and the folder
    // name.
    QTest::mouseClick(f->txtGameID, Qt::LeftButton);
    EXPECT_EQ(f->txtGameID->text(), QString());
    EXPECT_EQ(f->txtSlu->text(), QString());
    EXPECT_EQ(f->Text1->text(), QString());
    // Typing "SLUS-123.45" drops the '-' and the '.', giving "SLUS12345". The result is copied to
    // txtSlu and Text1.
    QTest::keyClicks(f->txtGameID, QStringLiteral("SLUS-123.45"));
    EXPECT_EQ(f->txtGameID->text(), QStringLiteral("SLUS12345"));
    EXPECT_EQ(f->txtSlu->text(), QStringLiteral("SLUS12345"));
    EXPECT_EQ(f->Text1->text(), QStringLiteral("SLUS12345"));
    // The caret stays where the typing goes on.
    f->txtGameID->setCursorPosition(4);
    // With the caret after "SLUS", typing "_X" keeps only the X. The text becomes "SLUSX12345" and
    // the caret sits at 5, just after the X.
    QTest::keyClicks(f->txtGameID, QStringLiteral("_X"));
    EXPECT_EQ(f->txtGameID->text(), QStringLiteral("SLUSX12345"));
    EXPECT_EQ(f->txtGameID->cursorPosition(), 5);
    // A second click changes nothing; the placeholder only clears itself.
    QTest::mouseClick(f->txtGameID, Qt::LeftButton);
    EXPECT_EQ(f->txtGameID->text(), QStringLiteral("SLUSX12345"));
    // Cleaning also applies to text set in code, not only to typing: '-', '_' and '.' are removed
    // from "SC-ES_1.0".
    f->txtSlu->setText(QStringLiteral("SC-ES_1.0"));
    EXPECT_EQ(f->txtSlu->text(), QStringLiteral("SCES10"));
    EXPECT_EQ(f->Text1->text(), QStringLiteral("SLUSX12345")) << "txtSlu copies to nothing";
    f->Text1->setText(QStringLiteral("MY-GAME"));
    EXPECT_EQ(f->Text1->text(), QStringLiteral("MY-GAME")) << "the folder name is not cleaned";

    QTest::mouseClick(f->txtTitle, Qt::LeftButton);
    EXPECT_EQ(f->txtTitle->text(), QString());
    f->txtTitle->setText(QStringLiteral("Crash"));
    QTest::mouseClick(f->txtTitle, Qt::LeftButton);
    EXPECT_EQ(f->txtTitle->text(), QStringLiteral("Crash"));
}

TEST_F(Wizard, PagesSwitchByTheirButtonsAndTheMenu)
{
    frmPOPstation *f = w();
    frmPOPstationMnu *m = frmPOPstationMnu::get();
    const struct
    {
        int button, page;
        const char *title;
    } steps[] = {{11, 2, "DocMaker v1"}, {14, 3, "Create Copy"}, {16, 2, "DocMaker v1"}, {15, 1, "POPstation v2"}};
    for (const auto &s : steps) {
        click(s.button);
        EXPECT_EQ(f->currentPage(), s.page) << s.button;
        EXPECT_EQ(f->lblCaption->text(), QLatin1String(s.title)) << s.button;
    }
    // This puts the wizard on page 3 so the menu's Docmaker item has a page to leave.
    click(11);
    click(14);
    m->mnuDocmaker->trigger();
    EXPECT_EQ(f->currentPage(), 2);
    EXPECT_EQ(f->lblCaption->text(), QStringLiteral("DocMaker v1"));
    // The caption is changed by hand so the check can see whether choosing the current page again
    // redoes the switch.
    f->lblCaption->setText(QStringLiteral("changed"));
    m->mnuDocmaker->trigger();
    EXPECT_EQ(f->lblCaption->text(), QStringLiteral("changed")) << "already on that page: nothing";
    m->mnuPostation->trigger();
    EXPECT_EQ(f->currentPage(), 1);
    EXPECT_EQ(f->lblCaption->text(), QStringLiteral("POPstation v2"));
    // The empty entry is the menu's separator, whose action text is empty.
    const QStringList items{QStringLiteral("Popstation"), QStringLiteral("DocMaker"), QString(), QStringLiteral("Exit")};
    QStringList shown;
    for (QAction *a : m->mnuMenu->actions())
        shown << a->text();
    EXPECT_EQ(shown, items);
    EXPECT_EQ(m->mnuFile->actions().value(0)->text(), QStringLiteral("Refresh"));
}

TEST_F(Wizard, ExecuteStartsPopstationWithOneArgumentPerFieldInTheWorkFolder)
{
    frmPOPstation *f = w();
    // queueFileName answers the next file dialog. Picking the tool shows it in txtPopstation and
    // stores it under "POPstation Dir" in Opt.ini.
    CommonDialog::queueFileName(popstation);
    click(1);
    EXPECT_EQ(f->txtPopstation->text(), popstation);
    EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("POPstation Dir")), popstation);
    EXPECT_EQ(CommonDialog::shown().last().filter, QStringLiteral("PS1 to PSP Converter (popstation.exe)|popstation.exe"));
    EXPECT_EQ(CommonDialog::shown().last().fileName, QString());

    EXPECT_FALSE(enabled(0));
    // The blank in the image's name checks that the path reaches the tool as one argument.
    const QString image = home.write(QStringLiteral("images/my game.img"), "disc");
    CommonDialog::queueFileName(image);
    click(2);
    EXPECT_EQ(f->txtISO->text(), image);
    EXPECT_TRUE(enabled(0));

    // The quotes and the option-like "-x" in the title must pass through unchanged. The ID
    // "-SCUS-949.00" is cleaned to "SCUS94900" and copied to txtSlu and Text1.
    f->txtTitle->setText(QStringLiteral("Crash \"2\" -x"));
    f->txtGameID->setText(QStringLiteral("-SCUS-949.00"));
    f->ucUpDnCompress->setValue(0);
    click(0);
    const auto r = runs(1);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].name, QStringLiteral("popstation"));
    // The argument order is title, game ID, compression level (0 here, from the up-down box) and
    // image path. The tool runs in the work folder.
    EXPECT_EQ(r[0].args, (QStringList{"Crash \"2\" -x", "SCUS94900", "0", image}));
    EXPECT_EQ(r[0].cwd, QFileInfo(work).canonicalFilePath());
    EXPECT_EQ(f->txtSlu->text(), QStringLiteral("SCUS94900"));
    EXPECT_EQ(f->Text1->text(), QStringLiteral("SCUS94900"));
    // ToolProcess records the start with a normal window and a command line that wraps each
    // argument in double quotes as it stands, including the title's own quotes.
    const auto started = ToolProcess::instance().runs(popstation);
    ASSERT_FALSE(started.isEmpty());
    EXPECT_EQ(started.last().window, ToolProcess::Window::Normal);
    EXPECT_EQ(started.last().commandLine,
              popstation + QStringLiteral(" \"Crash \"2\" -x\" \"SCUS94900\" \"0\" \"") + image + QStringLiteral("\""));

    // The image typed back to its placeholder: a message, nothing started.
    f->txtISO->setText(QStringLiteral("Select your PS1 IMG"));
    // With the image back at its placeholder, Execute shows a message with an empty title and
    // starts nothing. runs(1) returns at once with the one earlier entry.
    click(0);
    EXPECT_EQ(lastPrompt(), QStringLiteral("You must select your PS1 IMG file"));
    EXPECT_EQ(Prompts::shown().last().title, QString());
    EXPECT_EQ(runs(1).size(), 1u);

    // Cancelled pickers change nothing and remember nothing.
    CommonDialog::queueCancel();
    // With the dialog cancelled, "DocMaker Exe" stays absent from Opt.ini, so ReadOpt returns the
    // "none" default.
    click(5);
    EXPECT_EQ(f->txtDocMaker->text(), QStringLiteral("Select Document Maker"));
    EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("DocMaker Exe"), QStringLiteral("none")), QStringLiteral("none"));
}

// A typed image or page folder named like an option reaches the tool as a path in its work folder.
TEST_F(Wizard, TypedNamesReachTheToolsAsPathsInTheWorkFolder)
{
    frmPOPstation *f = w();
    f->txtPopstation->setText(popstation);
    f->txtDocMaker->setText(docmaker);
    // Relative names typed into the fields are placed under the work folder. "-x.img" reaches the
    // tool as work + "/-x.img", so it cannot be read as an option.
    f->txtISO->setText(QStringLiteral("-x.img"));
    // Typing an image does not enable Execute by itself; it starts disabled, so it is enabled by
    // hand here.
    f->ButtonEx3(0)->setEnabled(true);
    click(0);
    ASSERT_EQ(runs(1).size(), 1u);
    f->txtDocDir->setText(QStringLiteral("-pages"));
    click(4);
    const auto r = runs(2);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].args.last(), work + QStringLiteral("/-x.img"));
    EXPECT_EQ(r[1].args.last(), work + QStringLiteral("/-pages"));
}

TEST_F(Wizard, DocMakerRunsWithTheIdAndThePageFolder)
{
    frmPOPstation *f = w();
    // No tool picked: the error report names the button.
    click(4);
    // Without a DocMaker picked, one error report is shown. It names the module, the handler with
    // index 4, and error number 53.
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_TRUE(lastPrompt().contains(QLatin1String("Module: POPStation")));
    EXPECT_TRUE(lastPrompt().contains(QLatin1String("Function: Button3 4")));
    EXPECT_TRUE(lastPrompt().contains(QLatin1String("Number: 53")));

    CommonDialog::queueFileName(docmaker);
    click(5);
    EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("DocMaker Exe")), docmaker);
    const QString pages = home.file(QStringLiteral("doc pages"));
    // Only the two pictures are listed: the page filter is "*.png" and also matches "0001.PNG".
    // notes.txt is left out, so the count is 2.
    home.write(QStringLiteral("doc pages/0001.PNG"), "png");
    home.write(QStringLiteral("doc pages/0002.png"), "png");
    home.write(QStringLiteral("doc pages/notes.txt"), "txt");
    CommonDialog::queueFolder(pages);
    click(6);
    EXPECT_EQ(f->txtDocDir->text(), pages);
    EXPECT_EQ(f->File1->count(), 2);
    EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("DocMaker Dir")), pages);
    EXPECT_EQ(CommonDialog::shown().last().title, QStringLiteral("Select PNG folder: (i.e. *:PSP\\0000.PNG *:GAMES\\0000.PNG)"));

    // A blank is not among the characters removed from txtSlu, so "SLES 123" reaches DocMaker as
    // one argument, followed by the page folder.
    f->txtSlu->setText(QStringLiteral("SLES 123"));
    click(4);
    const auto r = runs(1);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].name, QStringLiteral("docmaker"));
    EXPECT_EQ(r[0].args, (QStringList{"SLES 123", pages}));
    EXPECT_EQ(r[0].cwd, QFileInfo(work).canonicalFilePath());

    // A new page appears on Refresh; a cancelled folder pick says so and keeps the folder.
    home.write(QStringLiteral("doc pages/0003.png"), "png");
    // Refresh reads the page folder again, so the newly written 0003.png raises the count to 3.
    frmPOPstationMnu::get()->mnuRefresh->trigger();
    EXPECT_EQ(f->File1->count(), 3);
    CommonDialog::queueCancel();
    click(6);
    EXPECT_EQ(lastPrompt(), QStringLiteral("No folder selected"));
    EXPECT_EQ(f->txtDocDir->text(), pages);
}

TEST_F(Wizard, AWindowsToolRunsThroughWineOrSaysWhyNot)
{
    // The file named popstation.exe is taken as a Windows program, which the message checked below
    // confirms.
    const QString exe = home.write(QStringLiteral("win/popstation.exe"), QByteArray("MZ\x90\0", 4));
    frmPOPstation *f = w();
    f->txtPopstation->setText(exe);
    f->txtISO->setText(QStringLiteral("/games/a.bin"));
    const QString oldPath = qEnvironmentVariable("PATH");
    // PATH holds only the tools folder, which has no wine yet. The wizard reports the Windows
    // program and starts nothing.
    env.set("PATH", tools.toLocal8Bit());
    click(0);
    ASSERT_EQ(Prompts::shown().size(), 1) << "no wine: told, nothing started";
    EXPECT_TRUE(Prompts::shown()[0].prompt.contains(QLatin1String("popstation.exe is a Windows program")));
    EXPECT_TRUE(TestTool::readLog(log).empty());

    // Once a wine recorder is on PATH, wine runs with the exe first, then the usual four
    // arguments. The title, ID and level 9 are still the design values.
    TestTool::install(tools, QStringLiteral("wine"));
    click(0);
    const auto r = runs(1);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].name, QStringLiteral("wine"));
    EXPECT_EQ(r[0].args, (QStringList{exe, "GAME TITLE HERE", "SLUS12345", "9", "/games/a.bin"}));
    env.set("PATH", oldPath.toLocal8Bit());
}

TEST_F(Wizard, CreateMakesTheUpperCaseFolderOnceAndOnlyAsOneName)
{
    frmPOPstation *f = w();
    // Text1 still shows its placeholder "PSxPSP FOLDER", so Create does nothing and shows nothing.
    click(3);
    EXPECT_TRUE(Prompts::shown().isEmpty()) << "the placeholder name: nothing";

    f->Text1->setText(QStringLiteral("slus12345"));
    frmOptions::instance()->lblPopFolder->setText(QString());
    // With no pop folder set, Create shows a message and calls the menu's options handler once.
    // The name is left lower case because no folder was made.
    click(3);
    EXPECT_EQ(lastPrompt(), QStringLiteral("No PopStation folder Set in Options - Settings"));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->optionsToggles, 1);
    EXPECT_EQ(f->Text1->text(), QStringLiteral("slus12345"));

    frmOptions::instance()->lblPopFolder->setText(work);
    // A NUL would end the name on its way to the file system: "A" would be made for "A\0B".
    const QString withNul = QStringLiteral("A") + QChar(0) + QStringLiteral("B");
    // A parent reference, a separator, ".." and an embedded NUL are each refused as not a single
    // folder name. Button 7 stays disabled and no folder appears, as the two checks after the loop
    // show.
    for (const QString &bad : {QStringLiteral("../ESCAPE"), QStringLiteral("A/B"), QStringLiteral(".."), withNul}) {
        Prompts::clearShown();
        f->Text1->setText(bad);
        click(3);
        EXPECT_TRUE(lastPrompt().contains(QLatin1String("single folder name"))) << bad.toStdString();
        EXPECT_FALSE(enabled(7)) << bad.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("ESCAPE"))));
    EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("/A")));

    Prompts::clearShown();
    f->Text1->setText(QStringLiteral("slus12345"));
    // A valid name is upper-cased in Text1, made as a folder under the work folder, and enables
    // the six folder-step buttons.
    click(3);
    EXPECT_TRUE(Prompts::shown().isEmpty());
    EXPECT_EQ(f->Text1->text(), QStringLiteral("SLUS12345"));
    EXPECT_TRUE(QFileInfo(work + QStringLiteral("/SLUS12345")).isDir());
    for (int i : {7, 8, 10, 12, 13, 17})
        EXPECT_TRUE(enabled(i)) << i;

    // Again: it exists. A new window shows that without enabling anything.
    Forms::unload(QStringLiteral("frmPOPstation"));
    // In a fresh window, creating an existing folder shows a critical OK-only message titled
    // "Quorvane" and enables nothing.
    w()->Text1->setText(QStringLiteral("SLUS12345"));
    click(3);
    EXPECT_EQ(lastPrompt(), QStringLiteral("Folder already Exist!"));
    EXPECT_EQ(Prompts::shown().last().style, Prompts::OKOnly + Prompts::Critical);
    EXPECT_EQ(Prompts::shown().last().title, QStringLiteral("Quorvane"));
    EXPECT_FALSE(enabled(7));
}

TEST_F(Wizard, FolderStepsBuildTheGameFolderAndDeleteOnlyAfterAsking)
{
    frmPOPstation *f = w();
    f->Text1->setText(QStringLiteral("SCUS94900"));
    click(3);
    const QString game = work + QStringLiteral("/SCUS94900");
    // Two KEYS.BIN files are set up: the one in the work folder and a stale one already in the
    // game folder. The first must replace the second.
    home.write(QStringLiteral("pop/KEYS.BIN"), "keys");
    home.write(QStringLiteral("pop/SCUS94900/KEYS.BIN"), "stale keys");
    home.write(QStringLiteral("pop/EBOOT.PBP"), "eboot");
    home.write(QStringLiteral("pop/DOCUMENT.DAT"), "doc");

    // After these three steps the game folder holds all three files. KEYS.BIN is still in the work
    // folder afterwards, while EBOOT.PBP has left it.
    click(7);
    click(8);
    click(12);
    EXPECT_TRUE(Prompts::shown().isEmpty()) << qPrintable(lastPrompt());
    EXPECT_EQ(home.read(QStringLiteral("pop/SCUS94900/KEYS.BIN")), QByteArray("keys"));
    EXPECT_EQ(home.read(QStringLiteral("pop/SCUS94900/EBOOT.PBP")), QByteArray("eboot"));
    EXPECT_EQ(home.read(QStringLiteral("pop/SCUS94900/DOCUMENT.DAT")), QByteArray("doc"));
    EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("/EBOOT.PBP")));

    // A second game file cannot replace the moved one: reported, both kept.
    home.write(QStringLiteral("pop/EBOOT.PBP"), "second");
    // A second EBOOT.PBP cannot overwrite the moved one. Button 8 reports error 58 and both files
    // keep their contents.
    click(8);
    EXPECT_TRUE(lastPrompt().contains(QLatin1String("Function: Button3 8")));
    EXPECT_TRUE(lastPrompt().contains(QLatin1String("Number: 58")));
    EXPECT_EQ(home.read(QStringLiteral("pop/EBOOT.PBP")), QByteArray("second"));
    EXPECT_EQ(home.read(QStringLiteral("pop/SCUS94900/EBOOT.PBP")), QByteArray("eboot"));

    Prompts::clearShown();
    // Buttons 10 and 13 together remove EBOOT.PBP and DOCUMENT.DAT from the game folder, without
    // any prompt.
    click(10);
    click(13);
    EXPECT_TRUE(Prompts::shown().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(game + QStringLiteral("/EBOOT.PBP")));
    EXPECT_FALSE(QFileInfo::exists(game + QStringLiteral("/DOCUMENT.DAT")));

    // Delete asks first, naming the folder; No keeps it.
    Prompts::queueAnswer(Prompts::No);
    // Delete asks a Yes/No question whose default is the second button, so pressing Enter keeps
    // the folder.
    click(9);
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_EQ(lastPrompt(), QStringLiteral("Delete the folder \"%1\" and everything in it?").arg(game));
    EXPECT_EQ(Prompts::shown().last().style, Prompts::YesNo + Prompts::Question + Prompts::DefaultButton2);
    EXPECT_TRUE(QFileInfo(game).isDir());
    Prompts::queueAnswer(Prompts::Yes);
    // Yes removes only the game folder. The work folder and its KEYS.BIN stay.
    click(9);
    EXPECT_FALSE(QFileInfo::exists(game));
    EXPECT_TRUE(QFileInfo(work).isDir());
    EXPECT_EQ(home.read(QStringLiteral("pop/KEYS.BIN")), QByteArray("keys"));
    // Nothing left to delete: reported without a question.
    Prompts::clearShown();
    // With the game folder gone, button 9 reports error 76 instead of asking.
    click(9);
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_TRUE(lastPrompt().contains(QLatin1String("Number: 76")));
}

TEST_F(Wizard, TheFixedFileNamesAreFoundInAnyLetterCase)
{
    frmPOPstation *f = w();
    f->Text1->setText(QStringLiteral("SCUS94900"));
    click(3);
    const QString game = work + QStringLiteral("/SCUS94900");
    home.write(QStringLiteral("pop/keys.bin"), "keys");
    home.write(QStringLiteral("pop/Eboot.pbp"), "eboot");
    home.write(QStringLiteral("pop/document.DAT"), "doc");
    // The key file already in the game folder, in other letters, is replaced, not doubled.
    home.write(QStringLiteral("pop/SCUS94900/Keys.Bin"), "stale keys");

    // The moved files keep the letters they had in the work folder. The stale "Keys.Bin" keeps its
    // name but gets the new contents, so no second key file appears.
    click(7);
    click(8);
    click(12);
    EXPECT_TRUE(Prompts::shown().isEmpty()) << qPrintable(lastPrompt());
    // QDir::Name sorts by case here, so "Eboot.pbp" and "Keys.Bin" come before "document.DAT".
    EXPECT_EQ(QDir(game).entryList(QDir::Files, QDir::Name),
              (QStringList{"Eboot.pbp", "Keys.Bin", "document.DAT"}));
    EXPECT_EQ(home.read(QStringLiteral("pop/SCUS94900/Keys.Bin")), QByteArray("keys"));

    // A second game file cannot replace the moved one, whatever its letters.
    home.write(QStringLiteral("pop/EBOOT.PBP"), "second");
    // An upper-case "EBOOT.PBP" still counts as the same file as the moved "Eboot.pbp", so error
    // 58 is reported.
    click(8);
    EXPECT_TRUE(lastPrompt().contains(QLatin1String("Number: 58"))) << qPrintable(lastPrompt());
    EXPECT_EQ(home.read(QStringLiteral("pop/SCUS94900/Eboot.pbp")), QByteArray("eboot"));

    Prompts::clearShown();
    click(10);
    click(13);
    EXPECT_TRUE(Prompts::shown().isEmpty()) << qPrintable(lastPrompt());
    EXPECT_EQ(QDir(game).entryList(QDir::Files), QStringList{"Keys.Bin"});

    // A file that is missing is named in the message.
    QFile::remove(work + QStringLiteral("/keys.bin"));
    // With the key file removed, button 7 reports error 53, and the message names the file in
    // upper case.
    click(7);
    EXPECT_TRUE(lastPrompt().contains(QLatin1String("Number: 53"))) << qPrintable(lastPrompt());
    EXPECT_TRUE(lastPrompt().contains(QLatin1String("KEYS.BIN"))) << qPrintable(lastPrompt());
}

TEST_F(Wizard, EachPickerAndTheCompressorsDialogsHaveTheirOwnTitles)
{
    // The compressor's dialog is shared: Save List leaves its own title in it.
    frmPOPstation *f = w();
    f->Text1->setText(QStringLiteral("slus00001"));
    // Creating the folder enables button 17, which is one of the pickers in the table.
    click(3);
    const struct
    {
        std::function<void()> pick;
        const char *title;
    } pickers[] = {
        {[&] { click(1); }, "Select PopStation.exe"},
        {[&] { click(2); }, "Select Game Image"},
        {[&] { click(5); }, "Select DocMaker.exe"},
        {[&] { click(17); }, "Copy Finished folder to PSP"},
        {[&] { frmCiso::get()->ButtonEx3_Click(1); }, "Open Image"},
        {[&] { frmCiso::get()->ButtonEx3_Click(2); }, "Save Image As"},
    };
    for (const auto &p : pickers) {
        // The shared dialog gets Save List's title before each pick. Each picker must then set its
        // own title instead of showing the one left behind.
        frmCiso::get()->cdlg.DialogTitle = QStringLiteral("Save Game Record <> *.lst");
        p.pick(); // cancelled
        EXPECT_EQ(CommonDialog::shown().last().title, QLatin1String(p.title));
    }
}

TEST_F(Wizard, CopyPutsTheFinishedFolderWhereTheUserPicksUnderItsUpperCaseName)
{
    frmPOPstation *f = w();
    f->Text1->setText(QStringLiteral("slus00001"));
    click(3);
    home.write(QStringLiteral("pop/SLUS00001/EBOOT.PBP"), "eboot");
    const QString psp = home.file(QStringLiteral("psp/PSP/game"));
    QDir().mkpath(psp);

    CommonDialog::queueCancel();
    // The cancelled copy opens a save dialog that suggests the upper-case folder name, with flags
    // 2. Nothing is copied.
    click(17);
    EXPECT_EQ(CommonDialog::shown().last().kind, CommonDialog::Kind::Save);
    EXPECT_EQ(CommonDialog::shown().last().fileName, QStringLiteral("SLUS00001"));
    EXPECT_EQ(CommonDialog::shown().last().flags, 2);
    EXPECT_TRUE(QDir(psp).isEmpty());

    // Only the picked last name is upper-cased: "slus00001 copy" becomes "SLUS00001 COPY", while
    // psp/PSP/game keeps its letters.
    CommonDialog::queueFileName(psp + QStringLiteral("/slus00001 copy"));
    click(17);
    EXPECT_TRUE(Prompts::shown().isEmpty()) << qPrintable(lastPrompt());
    EXPECT_EQ(home.read(QStringLiteral("psp/PSP/game/SLUS00001 COPY/EBOOT.PBP")), QByteArray("eboot"));
    EXPECT_TRUE(QFileInfo(psp).isDir()) << "the picked folders keep their case";
}

TEST_F(Wizard, PreviewShowsThePicturesThatArePresentInThePictureWindow)
{
    // Without the explorer's picture window there is no preview, and no error.
    click(18);
    // With frmImage not registered, preview does nothing and shows no message.
    EXPECT_TRUE(Prompts::shown().isEmpty());

    Forms::registerForm(QStringLiteral("frmImage"), [] { return new frmImage; });
    QImage icon(144, 80, QImage::Format_RGB32);
    icon.fill(Qt::red);
    // The pictures' names are found in any letter case.
    icon.save(work + QStringLiteral("/icon0.png"), "PNG");
    // icon0.png is written in lower case and Pic1.PNG in mixed case. Preview still finds both
    // pictures.
    QImage background(480, 272, QImage::Format_RGB32);
    background.fill(Qt::blue);
    background.save(work + QStringLiteral("/Pic1.PNG"), "PNG");
    click(18);
    auto *image = Forms::existing<QWidget>(QStringLiteral("frmImage"));
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->isVisible());
    auto picture = [image](const char *name) { return image->findChild<QLabel *>(QLatin1String(name)); };
    // Image2 and Image3 are shown, and Image2 and Image1 get pictures. Image3 stays empty because
    // no PIC0.PNG exists.
    EXPECT_TRUE(picture("Image2")->isVisibleTo(image));
    EXPECT_TRUE(picture("Image3")->isVisibleTo(image));
    EXPECT_FALSE(picture("Image2")->pixmap().isNull());
    EXPECT_FALSE(picture("Image1")->pixmap().isNull());
    EXPECT_TRUE(picture("Image3")->pixmap().isNull()) << "PIC0.PNG is missing: its area stays empty";

    // Preview again while it shows: a new picture window.
    QPointer<QWidget> first = image;
    // Previewing again while the window is shown replaces it. The QPointer goes null when the
    // first window is deleted.
    click(18);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(Forms::existing<QWidget>(QStringLiteral("frmImage"))->isVisible());

    // Exit closes it with the wizard.
    frmPOPstationMnu::get()->mnuExit->trigger();
    // Exit unloads both the picture window and the wizard.
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmImage")));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmPOPstation")));
}

TEST_F(Wizard, AfterExitTheNewWindowShowsTheRememberedToolsAndDesignState)
{
    // Remembered as the wizard remembers them: in Opt.ini and in the settings.
    AppSettings::writeOwnKey(QStringLiteral("Settings"), QStringLiteral("POPstation Dir"), popstation);
    // Each tool and the page folder is written as an own key, the way the wizard stores them.
    AppSettings::writeOwnKey(QStringLiteral("Settings"), QStringLiteral("DocMaker Exe"), docmaker);
    const QString pages = home.file(QStringLiteral("pages"));
    home.write(QStringLiteral("pages/0001.png"), "png");
    AppSettings::writeOwnKey(QStringLiteral("Settings"), QStringLiteral("DocMaker Dir"), pages);

    frmPOPstation *f = w();
    // These changes and the move to page 2 must all be lost on Exit. The new window keeps only the
    // three remembered values.
    f->txtISO->setText(QStringLiteral("/x.img"));
    f->ButtonEx3(0)->setEnabled(true);
    f->txtTitle->setText(QStringLiteral("Changed"));
    click(11);
    frmPOPstationMnu::get()->mnuExit->trigger();
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmPOPstation")));

    f = w();
    EXPECT_EQ(f->txtPopstation->text(), popstation);
    EXPECT_EQ(f->txtDocMaker->text(), docmaker);
    EXPECT_EQ(f->txtDocDir->text(), pages);
    // The remembered page folder is read when the window is made, so its one png is listed.
    EXPECT_EQ(f->File1->count(), 1);
    EXPECT_EQ(f->txtTitle->text(), QStringLiteral("GAME TITLE HERE"));
    EXPECT_EQ(f->txtISO->text(), QStringLiteral("Select your PS1 IMG"));
    EXPECT_FALSE(enabled(0));
    EXPECT_EQ(f->currentPage(), 1);
}

TEST_F(Wizard, TheSettingsLoaderFillsTheToolFieldsAndThePageList)
{
    const QString pages = home.file(QStringLiteral("pages"));
    home.write(QStringLiteral("pages/0001.png"), "png");
    home.write(QStringLiteral("Opt.ini"), QStringLiteral("[Settings]\r\nPOPstation Dir=%1\r\nDocMaker Exe=%2\r\n"
                                                       "DocMaker Dir=%3\r\nPop Dir=%4\r\n")
                                              .arg(popstation, docmaker, pages, work).toUtf8());
    // LoadSettings reads the four keys but does not make the wizard.
    LoadSettings();
    EXPECT_FALSE(frmPOPstation::existing()) << "made when first used, not by the loader";
    // The settings change before the wizard is first made: it still gets what the loader read.
    WriteOpt(QStringLiteral("Settings"), QStringLiteral("DocMaker Exe"), QStringLiteral("/elsewhere/docmaker"));
    // The changed "DocMaker Exe" written after loading does not reach the window. The wizard is
    // filled from the values the loader held, not from Opt.ini as it is when the window is made.
    frmPOPstation *f = frmPOPstation::get();
    ASSERT_TRUE(f);
    // The window is made hidden. Its list shows the loaded page folder, and popFolder() returns
    // "Pop Dir".
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->txtPopstation->text(), popstation);
    EXPECT_EQ(f->txtDocMaker->text(), docmaker);
    EXPECT_EQ(f->txtDocDir->text(), pages);
    EXPECT_EQ(f->File1->path(), pages);
    EXPECT_EQ(frmPOPstation::popFolder(), work);
    // Loading the wizard's settings does not make the browser window.
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmWeb")));
}

#include "tst_frmPOPstation.moc"
