// Every window that takes settings when it is made takes them as they are at that moment, each
// time it is made: changed while it is gone, a setting shows in the window made again.
#include "ProgramTest.h"

#include "AppSettings.h"
#include "CommonDialog.h"
#include "ListLook.h"
#include "frmCiso.h"
#include "frmFavDel.h"
#include "frmGDIMenu.h"
#include "frmGDIPlus.h"
#include "frmGameApp.h"
#include "frmGameAppMnu.h"
#include "frmPOPstation.h"
#include "frmRecords.h"
#include "frmWeb.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <functional>

namespace {

using Field = AppSettings::Field;
using Value = AppSettings::Value;

// Each test runs on a started program: the base SetUp comes first, then start().
class ProgramSettings : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        start();
    }
};

// Gives the list's back colour in the "#rrggbb" form, so a Windows colour of 255 reads "#ff0000"
// and compares as text with the table's expected values.
QString listBack(QTreeWidget *list)
{
    return ListLook::backColor(list).name();
}

// Turns a menu check into "ticked" or "clear", so checked actions compare as text like every other
// case.
QString ticked(const QAction *a)
{
    return a->isChecked() ? QStringLiteral("ticked") : QStringLiteral("clear");
}

} // namespace

// For each window, the test sets the first value, makes the window and checks it, unloads it, sets
// the second value, then makes it again and checks that it shows the new value.
TEST_F(ProgramSettings, EveryWindowMadeAgainShowsTheSettingsAsTheyAreNow)
{
    const QString docMaker = home.write(QStringLiteral("tools/DocMaker.exe"), "x");
    const QString otherDocMaker = home.write(QStringLiteral("tools/other/DocMaker.exe"), "x");
    // Windows colours: 255 is red, 16711680 blue.
    const Value red = QStringLiteral("255"), blue = QStringLiteral("16711680");
    const struct
    {
        const char *window;
        Field field;
        Value first, second;
        QString shownFirst, shownSecond;
        // Casts the made object to its window class and reads the one control that shows the
        // setting.
        std::function<QString(QObject *)> shown;
    } cases[] = {
        {"frmGameApp", Field::lblLv_BackColor, red, blue, "#ff0000", "#0000ff",
         [](QObject *w) { return listBack(static_cast<frmGameApp *>(w)->ListView1); }},
        {"frmGameAppMnu", Field::frmGameAppMnu_mnuInfo, true, false, "ticked", "clear",
         [](QObject *w) { return ticked(static_cast<frmGameAppMnu *>(w)->mnuInfo); }},
        {"frmRecords", Field::lblLv_BackColor, blue, red, "#0000ff", "#ff0000",
         [](QObject *w) { return listBack(static_cast<frmRecords *>(w)->ListView1); }},
        {"frmPOPstation", Field::frmPOPstation_txtDocMaker, docMaker, otherDocMaker, docMaker, otherDocMaker,
         [](QObject *w) { return static_cast<frmPOPstation *>(w)->txtDocMaker->text(); }},
        {"frmFavDel", Field::lblLv_BackColor, red, blue, "#ff0000", "#0000ff",
         [](QObject *w) { return listBack(static_cast<frmFavDel *>(w)->ListView1); }},
        {"frmGDIPlus", Field::ucCounter, 8, 12, "8", "12",
         [](QObject *w) { return static_cast<frmGDIPlus *>(w)->lblPNGCount->text(); }},
        {"frmWeb", Field::chkPop_Up, AppSettings::Check{0}, AppSettings::Check{1}, "clear", "ticked",
         [](QObject *w) { return ticked(static_cast<frmWeb *>(w)->mnuPopUp); }},
        {"frmCiso", Field::lblLv_BackColor, blue, red, "#0000ff", "#ff0000",
         [](QObject *w) { return listBack(static_cast<frmCiso *>(w)->lstView_CSO); }},
    };
    for (const auto &c : cases) {
        const QString name = QLatin1String(c.window);
        // Unloading first means the window is made after the first value is set, even if an
        // earlier test or case left it loaded.
        Forms::unload(name);
        AppSettings::setValue(c.field, c.first);
        QObject *w = Forms::get(name);
        ASSERT_NE(w, nullptr) << c.window;
        EXPECT_EQ(c.shown(w), c.shownFirst) << c.window << " made";
        Forms::unload(name);
        // Proves the next get makes a new window rather than handing back the old one, so the
        // second check reads the setting as it is when the window is made.
        ASSERT_FALSE(Forms::isLoaded(name)) << c.window;
        AppSettings::setValue(c.field, c.second);
        w = Forms::get(name);
        ASSERT_NE(w, nullptr) << c.window;
        EXPECT_EQ(c.shown(w), c.shownSecond) << c.window << " made again";
        // Leaves no window of this case loaded for the next case.
        Forms::unload(name);
    }
}

// The counter is 3 when the editor is first made and 8 when it is made again, so a proposed name
// of 0008 shows that the second making read the setting.
TEST_F(ProgramSettings, PngSnapOfAGuideEditorMadeAgainProposesTheCounterOfTheSettings)
{
    AppSettings::setCheck(Field::chkPNGCount, 1);
    AppSettings::setNumber(Field::ucCounter, 3);
    ASSERT_NE(frmGDIPlus::get(), nullptr);
    Forms::unload(QStringLiteral("frmGDIPlus"));
    AppSettings::setNumber(Field::ucCounter, 8);
    ASSERT_NE(frmGDIPlus::get(), nullptr);
    frmGDIMenu *menus = Forms::get<frmGDIMenu>(QStringLiteral("frmGDIMenu"));
    ASSERT_NE(menus, nullptr);
    CommonDialog::reset();
    const QString page = home.file(QStringLiteral("pages/0008.png"));
    // Makes the page's folder so that the queued name points into an existing folder and the snap
    // can write there.
    QDir().mkpath(QFileInfo(page).path());
    CommonDialog::queueFileName(page);
    menus->mnuPNGSnap_Click();
    ASSERT_FALSE(CommonDialog::shown().isEmpty());
    // The proposed name is the counter 8, padded to four digits and given without its extension.
    EXPECT_EQ(CommonDialog::shown().constLast().fileName, QStringLiteral("0008"));
    // The page is written and the counter moves on, in the settings and on the page.
    EXPECT_TRUE(QFileInfo(page).isFile());
    EXPECT_EQ(AppSettings::get().ucCounter, 9);
    EXPECT_EQ(frmGDIPlus::get()->lblPNGCount->text(), QStringLiteral("9"));
}
