// The settings window as other windows see it: every control by its design name and type, the
// design values, the frame's places, Load, and the page switch.
#include "ButtonEx.h"
#include "Forms.h"
#include "SharedForms.h"
#include "TestSupport.h"
#include "UpdateCheck.h"
#include "Twips.h"
#include "VbScrollBar.h"
#include "ToolWatch.h"
#include "frmOptions.h"
#include "ucSlider.h"
#include "ucUpDownBox.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Fixture that gives each test a fresh settings window: the form registry is emptied before and
// after every test, so no window state carries from one test into the next.
class OptionsWindow : public HomeTest
{
protected:
    // The registry is reset before the shared forms are registered so that instance() hands back a
    // window made for this test; the ASSERT stops the test at once if none comes back, since every
    // test dereferences form.
    void SetUp() override
    {
        Forms::reset();
        registerSharedForms();
        form = frmOptions::instance();
        ASSERT_NE(form, nullptr);
    }
    // Resetting again here lets the next SetUp start from an empty registry.
    void TearDown() override { Forms::reset(); }

    // Looks a control up by its design name through the Forms registry under the "frmOptions" form
    // name; the tests read a null result as "no control of that name and type".
    template <class T>
    T *find(const QString &name)
    {
        // The template argument is the type the caller expects, so one helper serves every check
        // in the type-by-type loops below.
        return Forms::control<T>(QStringLiteral("frmOptions"), name);
    }

    // Selects a row of the page list as a click does.
    void choose(int row) { form->List1->setCurrentRow(row); }

    // Set in SetUp for each test; the fixture does not own the window, and the registry reset in
    // TearDown ends it.
    frmOptions *form = nullptr;
};

// Builds names with an index in parentheses, for example indexedNames("imgIcon", 3) gives
// imgIcon(0), imgIcon(1) and imgIcon(2); a count of 0 gives an empty list.
QStringList indexedNames(const char *name, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
    return out;
}

} // namespace

// The names are grouped by the type each must have, so a control that exists with the wrong type
// fails just like a missing one; each failure message names the control.
TEST_F(OptionsWindow, EveryControlOfTheDesignIsThereByNameAndType)
{
    const QStringList checks = {
        "Check4", "chkRefresh", "chkHide_Explore", "chkPop_Up", "chk_ADS_L_HIDE", "chk_ADS_L_Timer",
        "chk_ADS_S_HIDE", "chk_ADS_S_Timer", "chkUSB", "chkNET", "chkPort", "chkPassword", "chkMaxClient",
        "chkReadOnly", "Check9", "chkNETSystray", "chkRunNET", "chk_V", "chk_VV", "chk_B", "chk_G", "chk_P",
        "chk_D", "chk_H", "chk_K", "chk_F", "chk_C", "chk_M", "chk_T", "chk_N", "Check1", "chkUSBSystray",
        "chkRunUSB", "chkLStartup", "Check2", "Check3", "chkISO_Folder", "chkFreeSpace", "chkLvImage",
        "chkExecute", "chkCSODelete", "chkHideCiso", "chkCisoTray", "chkRunCiso", "chkCSOPlusExecute",
        "chkDeleteCisoPlus", "chkHideCisoPlus", "chkCisoPlusTray", "chkRunCisoPlus", "chkPNGCount",
        "chkPNGDefault"};
    QStringList labels = {
        "Label1", "lbl_Menu_Click", "Label21", "lblIconPath", "lblUSBIconPath", "lblNETIconPath",
        "lblCisoIconPath", "lblCisoPlusIconPath", "lblReadOnly", "lblPort", "lblPassword", "lblMaxClient",
        "lblMinutes", "lblPopFolder", "Label27", "Label23", "Label24", "Label25", "Label26", "lblNetHost",
        "Label19", "lblMapping", "lblUSBHost", "Label18", "Label20", "Label12", "Label6", "Label7", "lblstat",
        "Label13", "Label10", "Label2", "Label11", "lblPSP", "Image1", "Image3", "lblLv_Color",
        "lblLv_BackColor", "lblListImage", "Label15", "lblCiso_ON", "lblCiso", "Label22", "lblCPlus_ON",
        "lblCisoPlus", "Label17", "Label16", "imgCustom_Icon", "lblIcon_Path", "lblSoftware_Path",
        "lblPNGDefault", "lblRTBIndent"};
    // The indexed groups add 2 + 6 + 3 + 6 + 6 + 4 = 27 label names to the plain ones listed
    // above.
    labels << indexedNames("lblEntervals", 2) << indexedNames("imgIcon", 6) << indexedNames("lblUSB_NET_ON", 3)
           << indexedNames("Label4", 6) << indexedNames("lbl_Opacity", 6) << indexedNames("Label14", 4);
    const QStringList edits = {"txtTime", "txtPop_Up", "txt_L_Time", "txt_S_Time", "txtPassword", "txtID",
                               "txtYour_Icon", "txtYour_Software", "txtExt"};
    QStringList options = indexedNames("optEntervals", 2);
    options << indexedNames("Option1", 2) << indexedNames("opt_Image", 4);
    QStringList buttons = {"ButtonEx10", "ButtonEx3", "ButtonEx21", "ButtonEx4", "ButtonEx1", "ButtonEx18",
                           "ButtonEx19", "ButtonEx7", "ButtonEx17", "ButtonEx8", "ButtonEx2", "ButtonEx9",
                           "ButtonEx11", "ButtonEx5", "ButtonEx6", "ButtonEx12", "ButtonEx15", "ButtonEx13",
                           "ButtonEx14", "ButtonEx16", "btnPNGDefault"};
    buttons << indexedNames("ButtonEx20", 2);
    const QStringList spins = {"ucPort", "ucMaxClient", "ucUpDownBase", "ucUpDownTimeOut", "ucCounter", "ucRTBIndent"};
    QStringList frames;
    // Twelve frames, Frame0 to Frame11, the same count the page tests loop over.
    for (int i = 0; i < 12; ++i)
        frames << QStringLiteral("Frame%1").arg(i);

    for (const QString &n : checks)
        EXPECT_NE(find<QCheckBox>(n), nullptr) << qPrintable(n);
    for (const QString &n : labels)
        EXPECT_NE(find<QLabel>(n), nullptr) << qPrintable(n);
    for (const QString &n : edits)
        EXPECT_NE(find<QLineEdit>(n), nullptr) << qPrintable(n);
    for (const QString &n : options)
        EXPECT_NE(find<QRadioButton>(n), nullptr) << qPrintable(n);
    for (const QString &n : buttons)
        EXPECT_NE(find<ButtonEx>(n), nullptr) << qPrintable(n);
    for (const QString &n : spins)
        EXPECT_NE(find<ucUpDownBox>(n), nullptr) << qPrintable(n);
    for (const QString &n : indexedNames("ucSlider1", 6))
        EXPECT_NE(find<ucSlider>(n), nullptr) << qPrintable(n);
    for (const QString &n : frames)
        EXPECT_NE(find<QGroupBox>(n), nullptr) << qPrintable(n);
    // The three scroll bars are looked up by the base type QScrollBar.
    for (const char *n : {"VScroll1", "VScroll3", "VScroll4"})
        EXPECT_NE(find<QScrollBar>(QLatin1String(n)), nullptr) << n;
    EXPECT_NE(find<QListWidget>(QStringLiteral("List1")), nullptr);
    EXPECT_NE(find<QTreeWidget>(QStringLiteral("ListView1")), nullptr);
    EXPECT_NE(find<QPushButton>(QStringLiteral("Command4")), nullptr);
    EXPECT_NE(find<UpdateChecker>(QStringLiteral("Inet1")), nullptr);

    // The timers are the program's (they run without the window): the process check runs from
    // start-up, the auto refresh does not.
    ToolWatch *watch = ToolWatch::existing();
    // ASSERT rather than EXPECT, because the lines below call through watch.
    ASSERT_NE(watch, nullptr);
    QTimer *tmrAuto = form->tmrAuto;
    QTimer *timer1 = form->Timer1;
    // The window's timer members must be the very objects the watch holds, not copies of their
    // own.
    EXPECT_EQ(tmrAuto, watch->tmrAuto());
    EXPECT_EQ(timer1, watch->Timer1());
    // A name look-up in the window does not find tmrAuto, so it is not one of the window's named
    // controls.
    EXPECT_EQ(find<QTimer>(QStringLiteral("tmrAuto")), nullptr);
    EXPECT_EQ(tmrAuto->interval(), 1000);
    EXPECT_TRUE(tmrAuto->isActive());
    EXPECT_EQ(timer1->interval(), 1000);
    EXPECT_FALSE(timer1->isActive());

    // The window's own names are unique: a look-up by name finds one control.
    QSet<QString> seen;
    // Every descendant is visited, and the children of group boxes count as well, so a name used
    // once on the window and again inside a frame is reported too.
    for (QObject *o : form->findChildren<QObject *>()) {
        // Only direct children of the window or of a group box count; the inner widgets of
        // composite controls sit deeper and may repeat names among themselves.
        const bool own = o->parent() == form || qobject_cast<QGroupBox *>(o->parent());
        // Unnamed objects and the "qt_"-prefixed names the toolkit gives its own helpers are
        // skipped, because they are not design names.
        if (!own || o->objectName().isEmpty() || o->objectName().startsWith(QLatin1String("qt_")))
            continue;
        EXPECT_FALSE(seen.contains(o->objectName())) << qPrintable(o->objectName());
        seen.insert(o->objectName());
    }
}

// Table-driven checks of the design captions, tick states, number ranges and start values.
TEST_F(OptionsWindow, DesignValuesCaptionsAndRanges)
{
    // One check box: its design name, its exact caption (leading spaces count, as in " Lv Img")
    // and whether it starts ticked.
    struct CheckCase
    {
        const char *name, *caption;
        bool ticked;
    };
    const CheckCase checks[] = {
        {"Check4", "Stay Ontop", true},          {"chkHide_Explore", "Hide Explore", true},
        {"chkPop_Up", "Pop-Up Snds", true},      {"chkFreeSpace", "FreeSpace", true},
        {"chkLvImage", " Lv Img", true},         {"chk_ADS_L_Timer", "Refresh", true},
        {"chk_ADS_S_Timer", "Refresh", true},    {"chkRefresh", "Auto Refresh", false},
        {"chkPort", "-p Port:", false},          {"chkPassword", "-l Password", false},
        {"chkMaxClient", "-c Max Clients", false}, {"chkReadOnly", "-r ReadOnly", false},
        {"chk_VV", "-vv", false},                {"chk_F", "-f", false},
        {"chkLStartup", "Load At Startup", false}, {"Check2", "Auto Start/Execute", false},
        {"chkCSODelete", "Multi Auto Delete", false}, {"chkRunCisoPlus", "Check CisoPlus Process", false},
    };
    // ASSERT stops at a missing box before it is dereferenced; the name goes into every failure
    // message.
    for (const auto &c : checks) {
        auto *box = find<QCheckBox>(QLatin1String(c.name));
        ASSERT_NE(box, nullptr) << c.name;
        EXPECT_EQ(box->text(), QLatin1String(c.caption)) << c.name;
        EXPECT_EQ(box->isChecked(), c.ticked) << c.name;
    }
    struct SpinCase
    {
        const char *name;
        int min, max, value;
    };
    // Each row is min, max and start value; for example ucPort runs from 0 to 65000 and starts at
    // 7513.
    const SpinCase spins[] = {
        {"ucPort", 0, 65000, 7513}, {"ucMaxClient", 0, 20, 10},     {"ucUpDownBase", 1, 1000, 1000},
        {"ucUpDownTimeOut", 0, 1000, 1000}, {"ucCounter", 0, 9999, 0}, {"ucRTBIndent", 0, 60, 21},
    };
    for (const auto &s : spins) {
        auto *box = find<ucUpDownBox>(QLatin1String(s.name));
        ASSERT_NE(box, nullptr) << s.name;
        EXPECT_EQ(box->Min(), s.min) << s.name;
        EXPECT_EQ(box->Max(), s.max) << s.name;
        EXPECT_EQ(box->Value(), s.value) << s.name;
    }
    // All six opacity sliders run from 0 to 255 and start at the top, and each number label starts
    // with the same "255".
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(form->ucSlider1[i]->Min(), 0);
        EXPECT_EQ(form->ucSlider1[i]->Max(), 255);
        EXPECT_EQ(form->ucSlider1[i]->Value(), 255);
        EXPECT_EQ(form->ucSlider1[i]->Orientation(), ucSlider::Horizontal);
        EXPECT_EQ(form->ucSlider1[i]->RailStyle(), 2);
        EXPECT_EQ(form->lbl_Opacity[i]->text(), QStringLiteral("255"));
    }
    EXPECT_EQ(form->Label4[4]->text(), QStringLiteral("Guide+"));
    EXPECT_TRUE(form->Option1[0]->isChecked());
    EXPECT_TRUE(form->opt_Image[1]->isChecked());
    EXPECT_EQ(form->opt_Image[3]->toolTip(), QStringLiteral("Bottom Right"));
    EXPECT_TRUE(form->optEntervals[0]->isChecked());
    EXPECT_EQ(form->txtTime->text(), QStringLiteral("1"));
    EXPECT_EQ(form->VScroll1->value(), 1);
    EXPECT_EQ(form->VScroll3->value(), 5);
    EXPECT_EQ(form->lblMinutes->text(), QStringLiteral("00:00"));
    for (QLabel *flag : {form->lblUSB_NET_ON[0], form->lblUSB_NET_ON[1], form->lblUSB_NET_ON[2], form->lblCiso_ON,
                         form->lblCPlus_ON}) {
        EXPECT_EQ(flag->text(), QStringLiteral("Idle"));
        // The colour is read from the label's palette at its foreground role, which is the colour
        // the text is drawn in.
        EXPECT_EQ(flag->palette().color(flag->foregroundRole()), QColor(255, 255, 0));
    }
    EXPECT_EQ(form->ButtonEx3->Caption(), QStringLiteral("Save"));
    EXPECT_EQ(form->ButtonEx3->ToolTipText(), QStringLiteral("Save Settings Made"));
    EXPECT_EQ(form->Command4->text(), QStringLiteral("Close"));
    EXPECT_EQ(form->ButtonEx12->Caption(), QStringLiteral("&Apply Ico"));
    EXPECT_EQ(form->chk_T->toolTip(), QStringLiteral("Specify the USB timeout (default 1000)"));
    // The password box shows dots and has no built-in password.
    EXPECT_EQ(form->txtPassword->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(form->txtPassword->text().isEmpty());
    EXPECT_TRUE(form->txtPassword->toolTip().isEmpty());
    // The hidden fields are never shown.
    for (QLabel *l : {form->lblIconPath, form->lblPassword, form->lblPort, form->lblReadOnly, form->lblMaxClient,
                      form->lblIcon_Path, form->lblSoftware_Path})
        EXPECT_TRUE(l->isHidden());
}

// Sizes and places are compared in pixels; the design places are given in twips and converted
// through the Twips helpers.
TEST_F(OptionsWindow, WindowFrameStandsWhereTheDesignPutsIt)
{
    // The window's pixel size is checked directly, while the child places below go through the
    // conversion.
    EXPECT_EQ(form->size(), QSize(326, 263));
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form->List1->geometry(), Twips::rect(50, 360, 1080, 2955));
    EXPECT_EQ(form->Frame[1]->geometry(), Twips::rect(1265, 360, 3570, 3180));
    EXPECT_EQ(form->Frame[3]->height(), Twips::toPx(660));
    EXPECT_EQ(form->Frame[6]->height(), Twips::toPx(2625));
    EXPECT_EQ(form->Frame[9]->height(), Twips::toPx(1860));
    EXPECT_EQ(form->ButtonEx3->geometry(), Twips::rect(3000, 3655, 900, 240));
    EXPECT_EQ(form->Command4->geometry(), Twips::rect(3930, 3655, 900, 240));
    EXPECT_EQ(form->ButtonEx10->geometry(), Twips::rect(50, 3460, 1080, 435));
    EXPECT_EQ(form->Label1->text(), QStringLiteral("Quorvane:"));
    EXPECT_EQ(form->Label1->pos(), Twips::toPx(QPoint(60, 60)));
    // Every page control lies inside its frame.
    for (QGroupBox *frame : form->Frame) {
        // Only direct children are checked, and hidden ones are skipped, such as the hidden path
        // and switch labels.
        for (QWidget *w : frame->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (w->isHidden())
                continue;
            // frame->rect() is in the frame's own coordinates, the same ones child geometry uses,
            // so containment can be tested without any mapping.
            EXPECT_TRUE(frame->rect().contains(w->geometry()))
                << qPrintable(frame->objectName() + QLatin1Char('/') + w->objectName());
        }
    }
}

TEST_F(OptionsWindow, NoPageTextIsClippedAndNoControlsOverlap)
{
    // Overlap is only tested among the visible children of one frame, since geometries from
    // different frames are in different coordinates.
    for (QGroupBox *frame : form->Frame) {
        QList<QWidget *> shown;
        for (QWidget *w : frame->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!w->isHidden())
                shown << w;
        }
        for (QWidget *w : shown) {
            const QString where = frame->objectName() + QLatin1Char('/') + w->objectName();
            // Captions show whole (path labels shorten long paths on purpose).
            const auto *l = qobject_cast<QLabel *>(w);
            // A caption is any button, or a non-empty label whose "pathTip" property is not set.
            const bool caption = qobject_cast<QAbstractButton *>(w) || (l && !l->text().isEmpty() && !l->property("pathTip").toBool());
            if (caption) {
                // A caption fits when its preferred width is no larger than the width it was
                // given.
                EXPECT_LE(w->sizeHint().width(), w->width()) << qPrintable(where);
            }
            // Each pair is visited in both orders, so one overlap reports two failures, one from
            // each side.
            for (QWidget *other : shown) {
                if (other != w && w->geometry().intersects(other->geometry()))
                    ADD_FAILURE() << qPrintable(where) << " overlaps " << qPrintable(other->objectName());
            }
        }
    }
}

// Load has already run when the window is made; these checks read what it filled in, while the
// window has not yet been shown.
TEST_F(OptionsWindow, LoadFillsVersionPathsAndTheExtensionRows)
{
    EXPECT_FALSE(form->isVisible());
    // Requires exactly three dot-separated numbers: "1.2.3" matches, while "1.2" and "1.2.3-beta"
    // do not.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(form->Label12->text()).hasMatch())
        << qPrintable(form->Label12->text());
    // The software path is the running program's own file path.
    EXPECT_EQ(form->lblSoftware_Path->text(), QCoreApplication::applicationFilePath());
    EXPECT_TRUE(form->lblIcon_Path->text().endsWith(QLatin1String("images")));
    // ASSERT because items 0 and 1 are dereferenced just below.
    ASSERT_EQ(form->ListView1->topLevelItemCount(), 2);
    const QTreeWidgetItem *iso = form->ListView1->topLevelItem(0);
    const QTreeWidgetItem *cso = form->ListView1->topLevelItem(1);
    EXPECT_EQ(iso->text(0), QStringLiteral("ISO"));
    EXPECT_EQ(iso->text(1), QStringLiteral("Standard ISO Image file"));
    EXPECT_EQ(iso->text(2), QStringLiteral("Compress ISO Image"));
    EXPECT_EQ(cso->text(0), QStringLiteral("CSO"));
    EXPECT_EQ(cso->text(1), QStringLiteral("Compressed ISO Image file"));
    EXPECT_EQ(cso->text(2), QStringLiteral("De-Compress Image file"));
    // Load neither selects a page nor shows one.
    EXPECT_EQ(form->List1->currentRow(), -1);
    EXPECT_TRUE(form->lbl_Menu_Click->text().isEmpty());
    for (QGroupBox *frame : form->Frame)
        EXPECT_TRUE(frame->isHidden());
    // Other windows borrow the window's one common dialog.
    EXPECT_EQ(frmOptions::instance()->CDialog1.owner(), form);

    // The skin from the program's pictures, taken when the window is first shown (it is made
    // hidden at start-up); the window is cut to it, at its design size either way.
    EXPECT_FALSE(form->hasSkin());
    // Before the first show the window already has its design size, so the skin does not set it.
    EXPECT_EQ(form->size(), QSize(326, 263));
    // Showing the window is what loads the skin.
    form->show();
    EXPECT_TRUE(form->hasSkin());
    EXPECT_EQ(form->skinResource(), QStringLiteral("images/background-large-options.bmp"));
    // A non-empty mask means the window is cut to the shape of its picture.
    EXPECT_FALSE(form->mask().isEmpty());
    EXPECT_EQ(form->size(), QSize(326, 263));
    // Hidden again so that the next show loads the new skin path set below.
    form->hide();

    // Without its picture the window stays whole and can be seen: plain, at its size, unshaped.
    form->setSkin(QStringLiteral("images/no-such-skin.bmp"));
    // The missing picture file is met on this show.
    form->show();
    EXPECT_FALSE(form->hasSkin());
    EXPECT_TRUE(form->mask().isEmpty());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->size(), QSize(326, 263));
}

// A 32 by 32 pixmap of one colour; its cacheKey identifies it later, so the test can tell whether
// the window kept it or put another picture in its place.
QPixmap solidPicture(QColor c)
{
    QPixmap p(32, 32);
    p.fill(c);
    return p;
}

// The window is made hidden at every start: it reads no button face until shown, and a page's
// buttons are drawn with their faces once the page shows.
TEST_F(OptionsWindow, HiddenWindowReadsItsPicturesWhenShown)
{
    // Every ButtonEx anywhere in the window; the design has 23, and at least 20 must be found.
    const QList<ButtonEx *> buttons = form->findChildren<ButtonEx *>();
    ASSERT_GE(buttons.size(), 20);
    for (const ButtonEx *b : buttons)
        EXPECT_FALSE(b->skinUpLoaded()) << qPrintable(b->objectName());
    EXPECT_EQ(form->ButtonEx3->size(), QSize(60, 16));
    EXPECT_EQ(form->ButtonEx10->size(), QSize(72, 29));
    // Nor the colour pickers' and tray icons' pictures, nor the Close button's style sheet.
    EXPECT_TRUE(form->Image3->pixmap().isNull());
    // Indices 2 to 5 hold the tray icons' pictures, still empty before the window is shown.
    for (std::size_t i = 2; i < 6; ++i)
        EXPECT_TRUE(form->imgIcon[i]->pixmap().isNull()) << i;
    // A tray icon made from one reads it.
    EXPECT_FALSE(form->iconOf(3).isNull());
    EXPECT_EQ(form->imgIcon[3]->pixmap().size(), QSize(32, 32));
    EXPECT_TRUE(form->Command4->styleSheet().isEmpty());

    form->show();
    // Waits until the window is on screen, so whatever loading happens on showing has run before
    // the checks.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    for (const ButtonEx *b : {form->ButtonEx3, form->ButtonEx10})
        EXPECT_TRUE(b->skinUpLoaded()) << qPrintable(b->objectName());
    EXPECT_FALSE(form->ButtonEx2->skinUpLoaded()); // its page is not shown
    EXPECT_FALSE(form->Command4->styleSheet().isEmpty());
    // The title is as wide as its bold text.
    EXPECT_EQ(form->Label1->width(), form->Label1->sizeHint().width());
    // Row 4 maps to Frame0, the page that holds ButtonEx2, ButtonEx9 and ButtonEx11.
    choose(4); // "Load"
    for (const ButtonEx *b : {form->ButtonEx2, form->ButtonEx9, form->ButtonEx11}) {
        EXPECT_TRUE(b->skinUpLoaded()) << qPrintable(b->objectName());
        // A non-empty mask shows that each button is cut to its face.
        EXPECT_FALSE(b->mask().isEmpty()) << qPrintable(b->objectName());
    }
    for (const QLabel *l : {form->Image3, form->Image1})
        EXPECT_EQ(l->pixmap().size(), QSize(16, 16)) << qPrintable(l->objectName());
    // A picture the settings gave before the page shows stays.
    const QPixmap mine = solidPicture(Qt::green);
    // Set before row 8 shows the page that holds imgIcon(4).
    form->imgIcon[4]->setPixmap(mine);
    choose(8); // "SystemTray"
    // The same cacheKey means the page kept this pixmap and did not load its own in its place.
    EXPECT_EQ(form->imgIcon[4]->pixmap().cacheKey(), mine.cacheKey());
    // The other tray icons on the page are filled with their 32 by 32 pictures.
    for (std::size_t i : {2, 3, 5})
        EXPECT_EQ(form->imgIcon[i]->pixmap().size(), QSize(32, 32)) << i;
}

TEST_F(OptionsWindow, PageSwitchByRowText)
{
    // One row of the page list: its index, its expected text, the header title, the frame that
    // must show (-1 for none) and that frame's own title.
    struct Row
    {
        int row;
        const char *text, *title;
        int frame;
        const char *caption;
    };
    // Rows 11 and 12 are blank and expect every frame hidden and an empty header; row 14 is
    // checked between them, so a blank row after a page is seen to hide it.
    const Row rows[] = {
        {0, "Ciso...", "Ciso Options", 5, "Ciso Options"},
        {1, "CisoPlus", "CisoPlus Options", 7, "CisoPlus Options"},
        {2, "Extensions", "Extension Settings", 10, "Extension Settings"},
        {3, "Guide+", "Guide+", 6, "Guide+"},
        {4, "Load", "Load Options", 0, "Load Options"},
        {5, "NetHost", "NetHost", 4, "NEThost"},
        {6, "Opacity", "Opacity", 11, "Opex"},
        {7, "Settings", "Settings", 1, "Settings"},
        {8, "SystemTray", "Icon Settings", 2, "Icon Settings"},
        {9, "Unload", "Unload", 3, "Unload"},
        {10, "UsbHost", "UsbHost", 8, "USBhost"},
        {11, "", "", -1, ""},
        {14, "Update", "Update", 9, "Update"},
        {12, "", "", -1, ""},
    };
    // Fifteen rows: eleven pages, three blank rows (11 to 13) and Update at 14.
    ASSERT_EQ(form->List1->count(), 15);
    for (const Row &r : rows) {
        choose(r.row);
        EXPECT_EQ(form->List1->item(r.row)->text(), QLatin1String(r.text));
        EXPECT_EQ(form->lbl_Menu_Click->text(), QLatin1String(r.title)) << r.text;
        // Exactly one frame shows, the row's own, or none when the row has no frame.
        for (int f = 0; f < 12; ++f)
            EXPECT_EQ(!form->Frame[f]->isHidden(), f == r.frame) << r.text << " frame " << f;
        if (r.frame >= 0) {
            EXPECT_EQ(form->Frame[r.frame]->title(), QLatin1String(r.caption));
        }
    }
    // The switch goes by the row's text, not its place.
    form->List1->item(13)->setText(QStringLiteral("Opacity"));
    // Row 13 was blank; with the text "Opacity" it now shows Frame11, as row 6 does.
    choose(13);
    EXPECT_FALSE(form->Frame[11]->isHidden());
    EXPECT_EQ(form->lbl_Menu_Click->text(), QStringLiteral("Opacity"));
    // A text that matches no page (case matters) leaves the page shown.
    form->List1->item(12)->setText(QStringLiteral("opacity"));
    // Lower-case "opacity" matches no page, so Frame11 from the last choice stays shown; unlike a
    // blank row, it does not hide the page.
    choose(12);
    EXPECT_FALSE(form->Frame[11]->isHidden());

    // Close hides the window; the page stays chosen.
    form->show();
    // Close is clicked while the window is shown.
    form->Command4->click();
    EXPECT_FALSE(form->isVisible());
    // Row 12 is still current from the last choose above.
    EXPECT_EQ(form->List1->currentRow(), 12);
}

// Renders every page, for looking at them:
//   QUORVANE_SHOT_DIR=/some/folder build/tests/bin/test_shared_options --gtest_filter=*Shots*
// Without QUORVANE_SHOT_DIR the test is skipped.
TEST_F(OptionsWindow, ShotsOfEveryPage)
{
    // An empty or unset variable skips the whole test.
    const QString dir = qEnvironmentVariable("QUORVANE_SHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "QUORVANE_SHOT_DIR not set";
    // Creates the folder along with any missing parents.
    QDir().mkpath(dir);
    // Placed at (40, 40) so the screen grab from (30, 30), 20 pixels larger than the window,
    // leaves a 10-pixel margin on each side.
    form->move(40, 40);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    for (int row = 0; row < form->List1->count(); ++row) {
        choose(row);
        QString name = form->List1->item(row)->text();
        // Blank rows have no text, so they are saved under the name "blank".
        if (name.isEmpty())
            name = QStringLiteral("blank");
        // Dots are removed and "+" becomes "plus": "Ciso..." is saved as options-Ciso.png and
        // "Guide+" as options-Guideplus.png.
        name.remove(QLatin1Char('.')).replace(QLatin1Char('+'), QLatin1String("plus"));
        EXPECT_TRUE(form->grab().save(QDir(dir).filePath(QStringLiteral("options-%1.png").arg(name))));
        // On a real display, also the screen around the window: the cut-out shape as users see it.
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            // Gives the window 50 ms to repaint the new page before the screen is read.
            QTest::qWait(50);
            const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0, 30, 30, form->width() + 20,
                                                                               form->height() + 20);
            EXPECT_TRUE(screen.save(QDir(dir).filePath(QStringLiteral("screen-%1.png").arg(name))));
        }
    }
}
