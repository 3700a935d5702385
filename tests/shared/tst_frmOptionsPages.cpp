// The settings window's own behaviour on real widgets: keep on screen, opacity and stay on top,
// the interval bar, the pickers and switches, the icon choice, the list look and the guide
// defaults.
#include "AppSettings.h"
#include "ButtonEx.h"
#include "CommonDialog.h"
#include "DevEject.h"
#include "ListLook.h"
#include "LoadSettings.h"
#include "OptionsFixture.h"
#include "Prompts.h"
#include "SettingsStore.h"
#include "TrayIcons.h"
#include "VbScrollBar.h"
#include "modOntop.h"
#include "ucSlider.h"
#include "ucUpDownBox.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QSystemTrayIcon>
#include <QTimer>

#include <functional>

using namespace OptionsFixture;

namespace {

class Pages : public OptionsTest
{
protected:
    void SetUp() override
    {
        OptionsTest::SetUp();
        Prompts::reset();
        CommonDialog::reset();
    }
    void TearDown() override
    {
        CommonDialog::reset();
        Prompts::reset();
        OptionsTest::TearDown();
    }

    // A picture file (any name: pictures are known by their contents).
    QString picture(const QString &name, QColor colour = Qt::red)
    {
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(colour);
        const QString path = home.file(name);
        EXPECT_TRUE(img.save(path, "PNG"));
        return path;
    }
};

QRect screenRect()
{
    return QGuiApplication::primaryScreen()->geometry();
}

} // namespace

TEST_F(Pages, KeepOnScreenCorrections)
{
    frmOptions *f = options();
    const QRect s = screenRect();
    const int w = f->width();
    const int h = f->height();
    const struct
    {
        QPoint at, expected;
    } cases[] = {
        {{-30, 40}, {0, 40}},
        {{50, -12}, {50, 0}},
        {{-5, -5}, {0, 0}},
        {{s.width() - w + 40, 60}, {s.width() - w, 60}},
        {{60, s.height() - h + 25}, {60, s.height() - h}},
        {{s.width(), s.height()}, {s.width() - w, s.height() - h}},
        {{20, 30}, {20, 30}},
    };
    f->show();
    for (const auto &c : cases) {
        f->move(c.at);
        f->keepOnScreen();
        EXPECT_EQ(f->pos(), c.expected) << c.at.x() << "," << c.at.y();
    }
    // A window larger than the screen ends flush with the right and bottom edges.
    f->setDesignSize(QSize(s.width() + 40, s.height() + 30));
    f->move(10, 10);
    f->keepOnScreen();
    EXPECT_EQ(f->pos(), QPoint(-40, -30));
}

TEST_F(Pages, PressesOnTheBackgroundCorrectThePlaceButOnAPageDoNothing)
{
    frmOptions *f = options();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    // A right press does not move the window, but the corrections run.
    f->move(-30, -20);
    QTest::mousePress(f, Qt::RightButton, Qt::NoModifier, QPoint(300, 12));
    EXPECT_EQ(f->pos(), QPoint(0, 0));
    QTest::mouseRelease(f, Qt::RightButton, Qt::NoModifier, QPoint(300, 12));
    // A press on a page is the page's own.
    f->List1->setCurrentRow(6);
    f->move(-30, 15);
    QTest::mousePress(f->Frame[11], Qt::RightButton, Qt::NoModifier, QPoint(120, 200));
    EXPECT_EQ(f->pos(), QPoint(-30, 15));
    QTest::mouseRelease(f->Frame[11], Qt::RightButton, Qt::NoModifier, QPoint(120, 200));
    // The title drags: once the button is up, the window is back on the screen.
    QTest::mousePress(f->Label1, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(f->Label1, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(QTest::qWaitFor([&] { return f->pos() == QPoint(0, 15); }));
}

TEST_F(Pages, OpacityOfRealWindows)
{
    frmOptions *f = options();
    QWidget w;
    w.show();
    f->Opacity(128, &w);
    EXPECT_NEAR(w.windowOpacity(), 128 / 255.0, 0.01);
    f->Opacity(0, &w);
    EXPECT_NEAR(w.windowOpacity(), 0.0, 0.01);
    EXPECT_TRUE(w.isVisible());
    f->Opacity(300, &w);
    EXPECT_NEAR(w.windowOpacity(), 1.0, 0.01);
    // No window: the error box, nothing else.
    f->Opacity(10, nullptr);
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_TRUE(Prompts::shown()[0].prompt.contains(QLatin1String("Opacity")));

    // A slider changes its label and its field at once, and its window while that window is
    // shown (a hidden one takes it at its next resize); no window is made for it.
    registerStandIns();
    QWidget guide, web;
    frmOptions::followOpacity(&guide, 4);
    frmOptions::followOpacity(&web, 5);
    guide.show();
    f->ucSlider1[4]->setValue(100);
    EXPECT_NEAR(guide.windowOpacity(), 100 / 255.0, 0.01);
    EXPECT_EQ(f->lbl_Opacity[4]->text(), QStringLiteral("100"));
    f->ucSlider1[5]->setValue(60);
    EXPECT_NEAR(web.windowOpacity(), 1.0, 0.01);
    EXPECT_EQ(f->lbl_Opacity[5]->text(), QStringLiteral("60"));
    EXPECT_EQ(AppSettings::get().opacity(5), 60);
    f->ucSlider1[4]->setValue(255);
    EXPECT_NEAR(guide.windowOpacity(), 1.0, 0.01);
    EXPECT_TRUE(created().isEmpty());
}

TEST_F(Pages, StayOnTopKeepsTheWindowShownAndInPlace)
{
    QWidget w;
    w.move(40, 50);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QPoint place = w.pos();
    PutON(&w);
    EXPECT_TRUE(IsOnTop(&w));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.pos(), place);
    TakeOFF(&w);
    EXPECT_FALSE(IsOnTop(&w));
    EXPECT_TRUE(w.isVisible());

}

TEST_F(Pages, IntervalBarStartsFromItsDesignValueAndStopsTheRefresh)
{
    home.write(QStringLiteral("Opt.ini"), "[Settings]\r\nMinutes=30\r\nAuto Refresh=1\r\n");
    LoadSettings();
    frmOptions *f = options();
    ASSERT_TRUE(f->Timer1->isActive());
    f->List1->setCurrentRow(7);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    VbScrollBar *bar = f->VScroll1;
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = Qt::Vertical;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.upsideDown = true;
    opt.subControls = QStyle::SC_All;
    const QRect up = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSubLine, bar);
    const QRect down = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarAddLine, bar);

    // At the bottom end (1) the down arrow changes nothing.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, down.center());
    EXPECT_EQ(f->txtTime->text(), QStringLiteral("30"));
    EXPECT_TRUE(f->Timer1->isActive());
    // The first up click after the start: 1 plus one step, not 31; the refresh is off.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, up.center());
    EXPECT_EQ(f->txtTime->text(), QStringLiteral("2"));
    EXPECT_FALSE(f->Timer1->isActive());
    EXPECT_EQ(f->chkRefresh->checkState(), Qt::Unchecked);
    // The keys and the other two bars likewise raise upwards.
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_Up);
    EXPECT_EQ(f->txtTime->text(), QStringLiteral("3"));
    f->VScroll3->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(f->txt_S_Time->text(), QStringLiteral("6"));
    f->VScroll4->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(f->txt_L_Time->text(), QStringLiteral("4"));
}

TEST_F(Pages, ToolPickersTakeAChosenFileAndIgnoreACancel)
{
    frmOptions *f = options();
    const struct
    {
        ButtonEx *button;
        QLabel *target;
        const char *filter;
        const char *title;
    } pickers[] = {
        {f->ButtonEx5, f->lblCiso, "Ciso (ciso.exe)|ciso.exe", "Select Ciso.exe File"},
        {f->ButtonEx6, f->lblCisoPlus, "Ciso (cisoplus.exe)|cisoplus.exe", "Select CisoPlus.exe File"},
        {f->ButtonEx7, f->lblNetHost, "Nethostfs (nethostfs.exe)|nethostfs.exe", "Select Nethostfs.exe File"},
        {f->ButtonEx8, f->lblUSBHost,
         "USBhostfs (usbhostfs.exe)|usbhostfs.exe| USBHostfs_pc (usbhostfs_pc.exe)|usbhostfs_pc.exe",
         "Select USBHostfs File"},
        {f->ButtonEx17, f->lblMapping, "Mapping (*.*)|*.*", "Select Drive Mapping File"},
    };
    for (const auto &p : pickers) {
        const QString chosen = QStringLiteral("/opt/tools/") + p.target->objectName();
        CommonDialog::reset();
        CommonDialog::queueFileName(chosen);
        // The dialog is shared: the guide editor leaves its own title in it.
        f->CDialog1.DialogTitle = QStringLiteral("Save Project As");
        emit p.button->Click();
        EXPECT_EQ(p.target->text(), chosen);
        ASSERT_EQ(CommonDialog::shown().size(), 1);
        EXPECT_EQ(CommonDialog::shown()[0].title, QLatin1String(p.title));
        EXPECT_EQ(CommonDialog::shown()[0].filter, QLatin1String(p.filter));
        EXPECT_EQ(CommonDialog::shown()[0].kind, CommonDialog::Kind::Open);
        EXPECT_FALSE(CommonDialog::shown()[0].cancelError);
        // The next picker starts with an empty file name, and a cancel keeps the path.
        EXPECT_TRUE(CommonDialog::shown()[0].fileName.isEmpty());
        CommonDialog::queueCancel();
        emit p.button->Click();
        EXPECT_EQ(p.target->text(), chosen);
    }
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

TEST_F(Pages, PictureAndColourPickersHaveTheirOwnTitles)
{
    frmOptions *f = options();
    const struct
    {
        std::function<void()> pick;
        const char *title;
    } pickers[] = {
        {[&] { emit f->ButtonEx9->Click(); }, "Select ListView BackGrounds - Tiled(Recommend Small Images)"},
        {[&] { emit f->btnPNGDefault->Click(); }, "Select Default PNG Imager Background"},
        {[&] { f->Image3_Click(); }, "Set Lv BackColor - BackGround"},
        {[&] { f->Image1_Click(); }, "Set Lv ForeColor - Text"},
    };
    for (const auto &p : pickers) {
        f->CDialog1.DialogTitle = QStringLiteral("Save Project As");
        p.pick(); // cancelled
        EXPECT_EQ(CommonDialog::shown().last().title, QLatin1String(p.title));
    }
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

TEST_F(Pages, FolderPickersKeepTheDriveRootAndTheWholeFolder)
{
    // A memory stick: /dev/sdx1 on a USB disk, mounted at <home>/stick; the rest on a fixed disk.
    const QString stick = home.file(QStringLiteral("stick"));
    home.write(QStringLiteral("mounts"), "/dev/sda2 / ext4 rw 0 0\n/dev/sdx1 " + stick.toUtf8() + " vfat rw 0 0\n");
    const QString disk = home.file(QStringLiteral("sys/devices/pci0/usb1/1-2/host6/block/sdx"));
    QDir().mkpath(disk + QStringLiteral("/sdx1"));
    QDir().mkpath(home.file(QStringLiteral("sys/class/block")));
    QFile::link(disk + QStringLiteral("/sdx1"), home.file(QStringLiteral("sys/class/block/sdx1")));
    DevEject::setMountTable(home.file(QStringLiteral("mounts")));
    DevEject::setSysRoot(home.file(QStringLiteral("sys")));
    const auto restore = qScopeGuard([] { DevEject::resetForTests(); });

    frmOptions *f = options();
    // A folder on the stick gives the stick's root.
    QDir().mkpath(stick + QStringLiteral("/PSP/GAME"));
    CommonDialog::queueFolder(stick + QStringLiteral("/PSP/GAME"));
    emit f->ButtonEx2->Click();
    EXPECT_EQ(f->lblPSP->text(), stick);
    EXPECT_EQ(CommonDialog::shown().last().title, QStringLiteral("Select PSP Drive"));
    // A folder on the computer's own disk stands in for the stick as it is, never as "/".
    const QString deep = home.file(QStringLiteral("PSP/GAME"));
    QDir().mkpath(deep);
    CommonDialog::queueFolder(deep);
    emit f->ButtonEx2->Click();
    EXPECT_EQ(f->lblPSP->text(), deep);
    const QString root = f->lblPSP->text();
    CommonDialog::queueCancel();
    emit f->ButtonEx2->Click();
    EXPECT_EQ(f->lblPSP->text(), root);
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_EQ(Prompts::shown()[0].prompt, QStringLiteral("No Drive selected"));
    EXPECT_EQ(Prompts::shown()[0].style, int(Prompts::OKOnly));

    CommonDialog::queueFolder(deep);
    emit f->ButtonEx4->Click();
    EXPECT_EQ(f->lblPopFolder->text(), deep);
    CommonDialog::queueCancel();
    emit f->ButtonEx4->Click();
    EXPECT_EQ(f->lblPopFolder->text(), deep);
    EXPECT_EQ(Prompts::shown().last().prompt, QStringLiteral("No Folder selected"));
}

TEST_F(Pages, SwitchesAndTheMappingFileRule)
{
    frmOptions *f = options();
    // -f without a mapping file: the message once, the box cleared.
    f->chk_F->setCheckState(Qt::Checked);
    EXPECT_EQ(Prompts::shown().size(), 1);
    EXPECT_EQ(f->chk_F->checkState(), Qt::Unchecked);
    f->lblMapping->setText(QStringLiteral("/etc/psp.map"));
    f->chk_F->setCheckState(Qt::Checked);
    EXPECT_EQ(f->chk_F->checkState(), Qt::Checked);
    EXPECT_EQ(Prompts::shown().size(), 1);

    // The companion value is taken when the box is ticked.
    f->chkPort->setCheckState(Qt::Checked);
    EXPECT_EQ(f->lblPort->text(), QStringLiteral(" -p 7513"));
    f->ucPort->setValue(8000);
    EXPECT_EQ(f->lblPort->text(), QStringLiteral(" -p 7513"));
    f->chkPort->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(f->lblPort->text().isEmpty());
    f->txtPassword->setText(QStringLiteral(" a b "));
    f->chkPassword->setCheckState(Qt::Checked);
    EXPECT_EQ(f->lblPassword->text(), QStringLiteral(" -l  a b "));

    // A path label's tooltip is its whole text when the mouse comes over it.
    f->lblCiso->setText(QStringLiteral("/a/very/long/path/to/the/compressor/ciso"));
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(f->lblCiso, &enter);
    EXPECT_EQ(f->lblCiso->toolTip(), f->lblCiso->text());
    f->lblCiso->setText(QString());
    QCoreApplication::sendEvent(f->lblCiso, &enter);
    EXPECT_TRUE(f->lblCiso->toolTip().isEmpty());
}

TEST_F(Pages, IconChoiceChangesTheWindowsAndTheTrayIcons)
{
    registerStandIns();
    TrayIcons &tray = TrayIcons::global();
    auto tip = [&](TrayInstance i) { return tray.record(i).tip; };
    frmOptions *f = options();
    auto *main = Forms::get<QWidget>(QStringLiteral("frmMain"));
    const QString mainTip = tip(TrayInstance::Main);

    // With the default icon chosen, the personal picker opens nothing.
    emit f->ButtonEx1->Click();
    EXPECT_TRUE(CommonDialog::shown().isEmpty());
    // The personal icon without a file: nothing changes.
    f->Option1[1]->setChecked(true);
    EXPECT_EQ(tip(TrayInstance::Main), mainTip);
    EXPECT_TRUE(main->windowIcon().isNull());

    // A shown USB host icon takes the new picture and the tip with the served folder.
    tray.add(TrayInstance::UsbHost, QIcon(), QStringLiteral("USBHostfs /old"));
    const QString usb = picture(QStringLiteral("usb.ico"), Qt::green);
    CommonDialog::queueFileName(usb);
    emit f->ButtonEx18->Click();
    EXPECT_EQ(f->lblUSBIconPath->text(), usb);
    EXPECT_EQ(f->imgIcon[2]->pixmap().toImage().pixelColor(1, 1), QColor(Qt::green));
    EXPECT_FALSE(Forms::get<QWidget>(QStringLiteral("frmZUsbtray"))->windowIcon().isNull());
    EXPECT_EQ(CommonDialog::shown().last().title, QStringLiteral("Set USBSystray Icon "));
    EXPECT_EQ(CommonDialog::shown().last().filter, QStringLiteral("Icon (*.ico)| *.ico"));
    EXPECT_EQ(tray.shownTip(TrayInstance::UsbHost), QStringLiteral("Quorvane: USBHostfs /srv/games"));
    EXPECT_EQ(tray.systemTrayIcon(TrayInstance::UsbHost)->icon().pixmap(8, 8).toImage().pixelColor(1, 1),
              QColor(Qt::green));
    tray.remove(TrayInstance::UsbHost);

    // The compressors' pickers change no tray icon.
    const QString cisoPlusTip = tip(TrayInstance::CisoPlus);
    CommonDialog::queueFileName(usb);
    emit f->ButtonEx20[1]->Click();
    EXPECT_EQ(f->lblCisoPlusIconPath->text(), usb);
    EXPECT_EQ(tip(TrayInstance::CisoPlus), cisoPlusTip);

    // A file that is no picture: the path is taken, the picture stays, the error box names the
    // picker, the tray is not touched.
    const QString netTip = tip(TrayInstance::NetHost);
    const QString bad = home.write(QStringLiteral("bad.ico"), "not a picture");
    CommonDialog::queueFileName(bad);
    emit f->ButtonEx19->Click();
    EXPECT_EQ(f->lblNETIconPath->text(), bad);
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_TRUE(Prompts::shown()[0].prompt.contains(QLatin1String("ButtonEx19_Click")));
    EXPECT_EQ(tip(TrayInstance::NetHost), netTip);

    // The personal icon once a file is chosen; then back to the default (the main window
    // follows the choice: its own tests).
    const QString mine = picture(QStringLiteral("mine.ico"), Qt::blue);
    CommonDialog::queueFileName(mine);
    emit f->ButtonEx1->Click();
    EXPECT_EQ(tip(TrayInstance::Main), QStringLiteral("Quorvane"));
    EXPECT_EQ(main->windowIcon().pixmap(8, 8).toImage().pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_EQ(AppSettings::get().lblIconPath, mine);
    f->Option1[0]->setChecked(true);
    EXPECT_TRUE(AppSettings::get().Option1[0]);
    EXPECT_FALSE(AppSettings::get().Option1[1]);
}

TEST_F(Pages, ListLookPictureColoursAndReset)
{
    frmOptions *f = options();
    const QString tile = picture(QStringLiteral("tile.png"));
    f->chkLvImage->setCheckState(Qt::Unchecked);

    // Five lists that follow the settings' look, and the compressor's, which the box does not
    // change once it has its look.
    std::array<QTreeWidget, 6> lists;
    for (int n = 0; n < 6; ++n)
        ListLook::follow(&lists[std::size_t(n)], n < 5);

    // Picking a picture ticks the box and gives every list the picture.
    CommonDialog::queueFileName(tile);
    emit f->ButtonEx9->Click();
    EXPECT_EQ(f->chkLvImage->checkState(), Qt::Checked);
    EXPECT_EQ(f->lblListImage->text(), tile);
    for (int n = 0; n < 6; ++n)
        EXPECT_FALSE(ListLook::picture(&lists[std::size_t(n)]).isNull()) << n;
    // Unticking removes it from five; the compressor's list keeps it.
    f->chkLvImage->setCheckState(Qt::Unchecked);
    for (int n = 0; n < 5; ++n)
        EXPECT_TRUE(ListLook::picture(&lists[std::size_t(n)]).isNull()) << n;
    EXPECT_FALSE(ListLook::picture(&lists[5]).isNull());
    // Ticking with a path whose file is gone changes nothing.
    QFile::remove(tile);
    f->chkLvImage->setCheckState(Qt::Checked);
    EXPECT_TRUE(ListLook::picture(&lists[0]).isNull());

    // A cancelled colour dialog changes nothing; a chosen one every list.
    f->lblLv_BackColor->setText(QStringLiteral("255"));
    CommonDialog::queueCancel();
    f->Image3_Click();
    EXPECT_EQ(f->lblLv_BackColor->text(), QStringLiteral("255"));
    EXPECT_EQ(CommonDialog::shown().last().color, 255u);
    EXPECT_EQ(CommonDialog::shown().last().flags, 3);
    CommonDialog::queueColor(0x00FF00);
    f->Image3_Click();
    EXPECT_EQ(f->lblLv_BackColor->text(), QString::number(0x00FF00));
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(ListLook::backColor(&lists[std::size_t(n)]), QColor(0, 255, 0)) << n;
    CommonDialog::queueColor(0x0000FF);
    f->Image1_Click();
    EXPECT_EQ(ListLook::foreColor(&lists[5]), QColor(255, 0, 0));

    emit f->ButtonEx11->Click();
    EXPECT_TRUE(f->lblListImage->text().isEmpty());
    EXPECT_EQ(f->lblLv_BackColor->text(), QStringLiteral("16777215"));
    EXPECT_EQ(f->lblLv_Color->text(), QStringLiteral("0"));
    EXPECT_EQ(f->chkLvImage->checkState(), Qt::Unchecked);
    for (int n = 0; n < 6; ++n) {
        EXPECT_TRUE(ListLook::picture(&lists[std::size_t(n)]).isNull()) << n;
        EXPECT_EQ(ListLook::backColor(&lists[std::size_t(n)]), QColor(Qt::white)) << n;
        EXPECT_EQ(ListLook::foreColor(&lists[std::size_t(n)]), QColor(Qt::black)) << n;
    }

    // A list made now takes the look as it is.
    QTreeWidget later;
    ListLook::follow(&later);
    EXPECT_EQ(ListLook::backColor(&later), QColor(Qt::white));

    // The extension list never keeps a highlighted row.
    f->ListView1->topLevelItem(0)->setSelected(true);
    EXPECT_TRUE(f->ListView1->selectedItems().isEmpty());
}

TEST_F(Pages, GuideDefaultsAndThePopUpSound)
{
    // The guide editor and the browser follow these fields (their own tests): here, what the
    // window writes into them.
    frmOptions *f = options();
    const AppSettings &s = AppSettings::get();
    const QString back = picture(QStringLiteral("back.png"), Qt::yellow);
    CommonDialog::queueFileName(back);
    emit f->btnPNGDefault->Click();
    EXPECT_EQ(f->lblPNGDefault->text(), back);
    EXPECT_EQ(s.lblPNGDefault, back);
    // A file that is no picture changes nothing and names the picker.
    CommonDialog::queueFileName(home.write(QStringLiteral("bad.png"), "no picture"));
    emit f->btnPNGDefault->Click();
    EXPECT_EQ(s.lblPNGDefault, back);
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_TRUE(Prompts::shown()[0].prompt.contains(QLatin1String("btnPNGDefault_Click")));

    for (int i : {3, 0, 2, 1}) {
        f->opt_Image[i]->setChecked(true);
        EXPECT_EQ(s.overlayCorner(), i) << i;
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(s.opt_Image[std::size_t(j)], i == j) << i << j;
    }
    f->ucCounter->setValue(7);
    EXPECT_EQ(s.ucCounter, 7);

    CommonDialog::queueFileName(QStringLiteral("/opt/sounds/pop.wav"));
    emit f->ButtonEx21->Click();
    EXPECT_EQ(f->txtPop_Up->text(), QStringLiteral("/opt/sounds/pop.wav"));
    EXPECT_EQ(s.txtPop_Up, QStringLiteral("/opt/sounds/pop.wav"));
    EXPECT_EQ(CommonDialog::shown().last().title, QStringLiteral("Sound File"));
    CommonDialog::queueCancel();
    emit f->ButtonEx21->Click();
    EXPECT_EQ(f->txtPop_Up->text(), QStringLiteral("/opt/sounds/pop.wav"));

    for (const Qt::CheckState state : {Qt::Unchecked, Qt::PartiallyChecked, Qt::Checked}) {
        f->chkPop_Up->setCheckState(state);
        EXPECT_EQ(s.chkPop_Up.state, state == Qt::Unchecked ? 0 : (state == Qt::Checked ? 1 : 2));
    }
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmWeb")));
}

// Every control of a field shows the record, follows its changes from anywhere, and writes the
// user's changes into it; the grey state and typing into a number box included.
TEST_F(Pages, EveryControlEditsItsFieldAndShowsTheRecordsChanges)
{
    using Field = AppSettings::Field;
    using Kind = AppSettings::Kind;
    frmOptions *f = options();
    // -f with its mapping file, so its rule leaves the box as set.
    AppSettings::setText(Field::lblMapping, QStringLiteral("/etc/psp.map"));
    int bound = 0;
    for (int n = 0; n < AppSettings::kFieldCount; ++n) {
        const Field field = Field(n);
        const AppSettings::Key *key = AppSettings::keyOf(field);
        if (key && key->owner != AppSettings::Owner::Options)
            continue;
        QObject *c = f->control(AppSettings::controlName(field));
        ASSERT_NE(c, nullptr) << qPrintable(AppSettings::controlName(field));
        SCOPED_TRACE(qPrintable(AppSettings::controlName(field)));
        ++bound;
        switch (AppSettings::kindOf(field)) {
        case Kind::Check: {
            auto *box = qobject_cast<QCheckBox *>(c);
            ASSERT_NE(box, nullptr);
            AppSettings::setCheck(field, 2);
            EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
            AppSettings::setCheck(field, 1);
            EXPECT_EQ(box->checkState(), Qt::Checked);
            box->setCheckState(Qt::Unchecked);
            // The mapping-file rule has the last word on -f: it is clear either way.
            EXPECT_TRUE(std::get<AppSettings::Check>(AppSettings::value(field)).clear());
            break;
        }
        case Kind::Option: {
            auto *button = qobject_cast<QRadioButton *>(c);
            ASSERT_NE(button, nullptr);
            AppSettings::setOption(field, true);
            EXPECT_TRUE(button->isChecked());
            AppSettings::setOption(field, false);
            EXPECT_FALSE(button->isChecked());
            button->setChecked(true);
            EXPECT_TRUE(std::get<bool>(AppSettings::value(field)));
            break;
        }
        case Kind::Number: {
            auto *box = qobject_cast<ucUpDownBox *>(c);
            ASSERT_NE(box, nullptr);
            AppSettings::setNumber(field, box->Min() + 1);
            EXPECT_EQ(box->Value(), box->Min() + 1);
            box->setValue(box->Min());
            EXPECT_EQ(std::get<int>(AppSettings::value(field)), box->Min());
            // Typing that is no number: the box holds 0 and keeps the text as typed; Save holds
            // it within the range.
            box->textBox()->setText(QStringLiteral("x"));
            EXPECT_EQ(std::get<int>(AppSettings::value(field)), 0);
            EXPECT_EQ(box->textBox()->text(), QStringLiteral("x"));
            EXPECT_EQ(AppSettings::storedText(field), QString::number(qMax(0, box->Min())));
            break;
        }
        case Kind::Text: {
            const QString text = QStringLiteral("/from/the/record");
            AppSettings::setText(field, text);
            if (auto *edit = qobject_cast<QLineEdit *>(c)) {
                EXPECT_EQ(edit->text(), text);
                edit->setText(QStringLiteral("typed"));
                EXPECT_EQ(std::get<QString>(AppSettings::value(field)), QStringLiteral("typed"));
            } else {
                auto *label = dynamic_cast<FieldLabel *>(c);
                ASSERT_NE(label, nullptr);
                EXPECT_EQ(label->text(), text);
                label->setText(QStringLiteral("set"));
                EXPECT_EQ(std::get<QString>(AppSettings::value(field)), QStringLiteral("set"));
            }
            break;
        }
        }
    }
    EXPECT_EQ(bound, int(AppSettings::saveOrder().size()) + 4) << "the 94 keys and the four switch texts";
    // An opacity's slider shows its number and writes it.
    AppSettings::setText(Field::lbl_Opacity_2, QStringLiteral("80"));
    EXPECT_EQ(f->ucSlider1[2]->Value(), 80);
    f->ucSlider1[2]->setValue(90);
    EXPECT_EQ(AppSettings::get().lbl_Opacity[2], QStringLiteral("90"));
    // Set past the window (QLabel::setText), a label is saved as it shows.
    static_cast<QLabel *>(f->lblCiso)->setText(QStringLiteral("/shown/ciso"));
    ASSERT_TRUE(f->Save());
    EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("Ciso Directory")), QStringLiteral("/shown/ciso"));
}
