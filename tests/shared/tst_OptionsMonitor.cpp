// The settings window's update page, information links, file-type buttons and drive-list auto
// refresh, driven on the real window offscreen.
#include "ButtonEx.h"
#include "CommonDialog.h"
#include "DriveAutoRefresh.h"
#include "FileTypes.h"
#include "Forms.h"
#include "MiniHttp.h"
#include "ProfileIni.h"
#include "Prompts.h"
#include "SharedForms.h"
#include "TestSupport.h"
#include "UpdateCheck.h"
#include "VbScrollBar.h"
#include "frmOptions.h"
#include "frmOptions_monitor.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Stand-ins of later windows with just what the settings window asks of them.
class DriveList : public QObject
{
    Q_OBJECT
public:
    // Counts the calls to refresh; the auto-refresh test reads it after each run of Timer1_Timer
    // calls, expecting one call per full interval.
    int refreshes = 0;
public slots:
    // A public slot on the object named "Drive1" under the frmMain widget; each call adds one to
    // refreshes.
    void refresh() { ++refreshes; }
};

class RecordsMenus : public QObject
{
    Q_OBJECT
public:
    // Counts mnuWeb_Click calls: one after the Label10 link, two after Label2, so each information
    // link shows the menu once.
    int shows = 0;
public slots:
    void mnuWeb_Click() { ++shows; }
};

class OptionsMonitorTest : public HomeTest
{
protected:
    // Order matters: the registry is reset and the shared windows registered before
    // frmOptions::instance builds the window, and the prompt and dialog records are cleared so
    // each test counts only its own boxes and pickers.
    void SetUp() override
    {
        Forms::reset();
        registerSharedForms();
        Prompts::reset();
        CommonDialog::reset();
        form = frmOptions::instance();
        ASSERT_NE(form, nullptr);
        monitor = OptionsMonitor::of(form);
        ASSERT_NE(monitor, nullptr);
        // Shown because the tests drive the window with mouse clicks.
        form->show();
    }
    // Resetting Forms drops the windows and registrations a test added (frmWeb, frmRecordsMnu,
    // frmMain), so none reach the next test.
    void TearDown() override { Forms::reset(); }

    // Selects the List1 row whose text matches exactly; with no match, value(0) gives nullptr and
    // the selection is cleared. The assert holds that lbl_Menu_Click has text exactly when a
    // non-empty page name was asked for.
    void page(const QString &name)
    {
        form->List1->setCurrentItem(form->List1->findItems(name, Qt::MatchExactly).value(0));
        ASSERT_EQ(form->lbl_Menu_Click->text().isEmpty(), name.isEmpty());
    }
    // Left click with no modifiers at the widget's centre.
    static void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    // Both helpers look under home's xdg/data, where the file-type buttons write mime packages and
    // desktop entries.
    QByteArray xdgData(const QString &relative) const { return home.read(QStringLiteral("xdg/data/") + relative); }
    bool xdgDataExists(const QString &relative) const { return QFile::exists(home.file(QStringLiteral("xdg/data/") + relative)); }

    frmOptions *form = nullptr;
    OptionsMonitor *monitor = nullptr;
};

} // namespace

TEST_F(OptionsMonitorTest, UpdateCheckAsksTheServerOfTheSettings)
{
    // The update host and port go into the options ini, so the check asks this local server and
    // its status and body can be set per case.
    MiniHttp http;
    const QString settings = QStringLiteral("Settings");
    ProfileIni::write(home.optIni(), settings, QStringLiteral("Update Host"), QStringLiteral("127.0.0.1"));
    ProfileIni::write(home.optIni(), settings, QStringLiteral("Update Port"), QString::number(http.server().port));
    page(QStringLiteral("Update"));
    ASSERT_EQ(form->lblstat->text(), QStringLiteral("Check Update"));
    // The check compares with the version the page shows.
    form->Label12->setText(QStringLiteral("1.9.0"));

    // status and body are the server's answer; result, label7 and label13 are the texts expected
    // in lblstat, Label7 and Label13 (the HTTP status as text); boxes is the number of error
    // prompts expected.
    struct Case
    {
        int status;
        const char *body, *result, *label7, *label13;
        int boxes;
    };
    // "1.10.0" against the shown "1.9.0" must give "Update Available", which plain string order
    // would not: "1.1" sorts before "1.9", so the versions are compared by their numbers.
    const Case cases[] = {
        {200, "1.10.0", "Update Available", "1.10.0", "200", 0},
        {200, "1.9.0\r\n", "No Update", "1.9.0", "200", 0}, // the version alone, on one line
        // An error page is a failed check, never "No Update", and the earlier answer is gone.
        {404, "<html>gone</html>", "Check Failed", "", "404", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body);
        // Cleared per case, so boxes counts only this case's prompts.
        Prompts::reset();
        http.status = c.status;
        http.body = c.body;
        // The spy is made before the click so a finish during the click is not missed.
        QSignalSpy done(&monitor->update(), &UpdateChecker::finished);
        click(form->lblstat);
        // "Checking" is set at the click, before any reply arrives.
        EXPECT_EQ(form->lblstat->text(), QStringLiteral("Checking"));
        ASSERT_TRUE(done.wait(5000));
        EXPECT_EQ(form->lblstat->text(), QLatin1String(c.result));
        EXPECT_EQ(form->Label7->text(), QLatin1String(c.label7));
        EXPECT_EQ(form->Label13->text(), QLatin1String(c.label13));
        ASSERT_EQ(Prompts::shown().size(), c.boxes);
        if (c.boxes) {
            EXPECT_TRUE(Prompts::shown().first().prompt.contains(QStringLiteral("Function: lblstat_Click")));
        }
    }
    // One request per case, each for the same version file.
    ASSERT_EQ(http.requests.size(), 3);
    EXPECT_TRUE(http.requests.first().startsWith("GET /quorvane/txt/version.txt HTTP/1.1\r\n"));
}

TEST_F(OptionsMonitorTest, InformationPagesAndTheDonationLink)
{
    UrlCatcher catcher;
    // Both schemes go to the catcher, so an opened link is recorded instead of starting a browser;
    // they are removed at the end of the test.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
    page(QStringLiteral("Update"));

    // No browser window yet: the links do nothing, and nothing goes to the default browser.
    click(form->Label10);
    EXPECT_TRUE(catcher.urls.isEmpty());
    EXPECT_TRUE(Prompts::shown().isEmpty());

    QObject *browser = nullptr;
    // The factory makes a child named WebBrowser1; a link click sets its "url" property, which the
    // test reads.
    Forms::registerForm(QStringLiteral("frmWeb"), [&browser] {
        auto *w = new QWidget;
        browser = new QObject(w);
        browser->setObjectName(QStringLiteral("WebBrowser1"));
        return w;
    });
    RecordsMenus *menus = nullptr;
    Forms::registerForm(QStringLiteral("frmRecordsMnu"), [&menus] { return menus = new RecordsMenus; });
    // With frmWeb now registered, the same click builds it and loads the info page into
    // WebBrowser1.
    click(form->Label10);
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->property("url").toUrl(), QUrl(QStringLiteral("http://www.quorvane.org/quorvane/txt/info.txt")));
    EXPECT_EQ(menus->shows, 1);
    click(form->Label2);
    EXPECT_EQ(browser->property("url").toUrl(),
              QUrl(QStringLiteral("http://www.quorvane.org/forum/viewtopic.php?t=186")));
    EXPECT_EQ(menus->shows, 2);

    // The donation picture opens Label3's address in the default browser.
    EXPECT_EQ(form->Label3->text(), QLatin1String(kDonationAddress));
    // The picture button opens Label3's text through QDesktopServices, which lands in the catcher.
    click(form->ButtonEx10);
    EXPECT_EQ(catcher.urls, QList<QUrl>{QUrl(QLatin1String(kDonationAddress))});
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
}

TEST_F(OptionsMonitorTest, BuiltInTypesRegisterTheTickedRows)
{
    page(QStringLiteral("Extensions"));
    const QString package = QStringLiteral("mime/packages/quorvane.xml");
    // No row ticked: nothing is written.
    click(form->ButtonEx12);
    click(form->ButtonEx15);
    EXPECT_FALSE(xdgDataExists(package));

    form->ListView1->topLevelItem(0)->setCheckState(0, Qt::Checked); // ISO only
    click(form->ButtonEx12);
    const QString mime = QString::fromUtf8(xdgData(package));
    EXPECT_TRUE(mime.contains(QStringLiteral("application/x-quorvane-isofile")));
    EXPECT_FALSE(mime.contains(QStringLiteral("csofile")));
    // The registered icon is ISO.png in the folder lblIcon_Path shows.
    EXPECT_EQ(ReadExt(QStringLiteral("ISOfile\\DefaultIcon"), QString()),
              QDir(form->lblIcon_Path->text()).filePath(QStringLiteral("ISO.png")));
    const QString desktop = QString::fromUtf8(xdgData(QStringLiteral("applications/quorvane-isofile.desktop")));
    EXPECT_TRUE(desktop.contains(QStringLiteral("\nExec=")) && desktop.contains(form->lblSoftware_Path->text()))
        << qPrintable(desktop);
    // The compress action is absent until ButtonEx15 adds it to the same desktop entry.
    EXPECT_FALSE(desktop.contains(QStringLiteral("Compress ISO Image")));

    click(form->ButtonEx15);
    EXPECT_TRUE(QString::fromUtf8(xdgData(QStringLiteral("applications/quorvane-isofile.desktop")))
                    .contains(QStringLiteral("Name=Compress ISO Image")));
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

TEST_F(OptionsMonitorTest, CustomExtensionsWithPickedIconAndProgram)
{
    page(QStringLiteral("Extensions"));
    const QString icon = home.file(QStringLiteral("mine.ico"));
    // A real 32 x 32 ICO, so the picked icon loads and imgCustom_Icon gets a picture.
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(icon, "ICO"));
    const QString program = TestTool::install(home.file(QStringLiteral("bin")), QStringLiteral("opener"));

    // A cancelled picker changes nothing.
    const QString before = form->txtYour_Icon->text();
    // No file name is queued, so the picker comes back empty; this is the first of the three
    // dialogs counted below.
    click(form->ButtonEx13);
    EXPECT_EQ(form->txtYour_Icon->text(), before);

    CommonDialog::queueFileName(icon);
    click(form->ButtonEx13);
    CommonDialog::queueFileName(program);
    click(form->ButtonEx14);
    // Three pickers: the cancelled one, the icon and the program.
    ASSERT_EQ(CommonDialog::shown().size(), 3);
    EXPECT_EQ(CommonDialog::shown().at(1).title, QStringLiteral("Set Icon "));
    EXPECT_EQ(CommonDialog::shown().at(1).filter, QStringLiteral("Icon (*.ico)| *.ico"));
    EXPECT_EQ(CommonDialog::shown().at(2).title, QStringLiteral("Set Software Path "));
    EXPECT_EQ(form->txtYour_Icon->text(), icon);
    EXPECT_EQ(form->txtYour_Software->text(), program);
    EXPECT_FALSE(form->imgCustom_Icon->pixmap().isNull());
    // The dialog's FileName is emptied after each pick.
    EXPECT_TRUE(form->CDialog1.FileName.isEmpty());

    // Two extensions register; a malformed piece is named in one message and registers nothing.
    form->txtExt->setText(QStringLiteral("bin:.img:a b"));
    click(form->ButtonEx16);
    const QString mime = QString::fromUtf8(xdgData(QStringLiteral("mime/packages/quorvane.xml")));
    EXPECT_TRUE(mime.contains(QStringLiteral("<glob pattern=\"*.bin\" weight=\"90\"/>")));
    EXPECT_TRUE(mime.contains(QStringLiteral("<glob pattern=\"*.img\" weight=\"90\"/>")));
    EXPECT_EQ(ReadExt(QStringLiteral("binfile"), QString()), QStringLiteral("Open With"));
    EXPECT_EQ(ReadExt(QStringLiteral("imgfile\\DefaultIcon"), QString()), icon);
    EXPECT_FALSE(ReadExt(QStringLiteral("a bfile"), QString()));
    // One message for the one bad piece, quoted by name.
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_TRUE(Prompts::shown().first().prompt.contains(QStringLiteral("\"a b\"")));

    // A file that is no picture: the path is taken, then the error box (481) comes up.
    Prompts::reset();
    const QString broken = home.write(QStringLiteral("broken.ico"), "not a picture");
    CommonDialog::queueFileName(broken);
    click(form->ButtonEx13);
    // The path is stored before the picture load fails.
    EXPECT_EQ(form->txtYour_Icon->text(), broken);
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_TRUE(Prompts::shown().first().prompt.contains(QStringLiteral("Function: ButtonEx13_Click")));
    EXPECT_TRUE(Prompts::shown().first().prompt.contains(QStringLiteral("Number: 481")));
    EXPECT_TRUE(form->CDialog1.FileName.isEmpty());
}

TEST_F(OptionsMonitorTest, AutoRefreshCountsOnTheProgramsTimer)
{
    DriveList *drives = nullptr;
    Forms::registerForm(QStringLiteral("frmMain"), [&drives] {
        auto *w = new QWidget;
        drives = new DriveList;
        drives->setParent(w);
        drives->setObjectName(QStringLiteral("Drive1"));
        return w;
    });
    // frmMain is built first so Drive1 exists when the interval ends.
    ASSERT_NE(Forms::get(QStringLiteral("frmMain")), nullptr);
    page(QStringLiteral("Settings"));
    // One Timer1: the program's, which the window's interval bar stops too.
    EXPECT_EQ(monitor->refresh().timer(), form->Timer1);

    // Each Timer1_Timer call counts one second shown as mm:ss in lblMinutes; with a 1-minute
    // interval, 59 calls give 00:59 and no refresh, the 60th refreshes once and resets to 00:00.
    form->txtTime->setText(QStringLiteral("1"));
    // Timer1 runs only while chkRefresh is ticked.
    EXPECT_FALSE(form->Timer1->isActive());
    form->chkRefresh->setChecked(true);
    EXPECT_TRUE(form->Timer1->isActive());
    for (int i = 0; i < 59; ++i)
        monitor->Timer1_Timer();
    EXPECT_EQ(form->lblMinutes->text(), QStringLiteral("00:59"));
    EXPECT_EQ(drives->refreshes, 0);
    monitor->Timer1_Timer();
    EXPECT_EQ(drives->refreshes, 1);
    EXPECT_EQ(form->lblMinutes->text(), QStringLiteral("00:00"));

    // Off and on again continues the count.
    form->txtTime->setText(QStringLiteral("5"));
    // 150 seconds show as 02:30; unticking stops Timer1 but keeps the count, so the next tick
    // shows 02:31.
    for (int i = 0; i < 150; ++i)
        monitor->Timer1_Timer();
    EXPECT_EQ(form->lblMinutes->text(), QStringLiteral("02:30"));
    form->chkRefresh->setChecked(false);
    EXPECT_FALSE(form->Timer1->isActive());
    form->chkRefresh->setChecked(true);
    monitor->Timer1_Timer();
    EXPECT_EQ(form->lblMinutes->text(), QStringLiteral("02:31"));

    // The step choice sets the bar's steps only.
    form->optEntervals[1]->setChecked(true);
    EXPECT_EQ(form->VScroll1->singleStep(), 10);
    EXPECT_EQ(form->VScroll1->pageStep(), 10);
    EXPECT_EQ(form->txtTime->text(), QStringLiteral("5"));

    // Moving the bar switches the refresh off, writes the interval and starts the count again.
    form->VScroll1->setValue(form->VScroll1->value() + form->VScroll1->singleStep());
    EXPECT_EQ(form->txtTime->text(), QStringLiteral("11"));
    EXPECT_FALSE(form->chkRefresh->isChecked());
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_EQ(form->lblMinutes->text(), QStringLiteral("00:00"));

    // A bad interval is reported once, not at every minute.
    form->txtTime->setText(QStringLiteral("abc"));
    form->chkRefresh->setChecked(true);
    for (int i = 0; i < 180; ++i)
        monitor->Timer1_Timer();
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_TRUE(Prompts::shown().first().prompt.contains(QStringLiteral("Function: Timer1_Timer")));
    EXPECT_EQ(drives->refreshes, 1);
    EXPECT_EQ(form->lblMinutes->text(), QStringLiteral("03:00"));
}

#include "tst_OptionsMonitor.moc"
