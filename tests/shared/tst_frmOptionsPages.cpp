// The settings window's own behaviour on real widgets: keep on screen, opacity and stay on top,
// the interval bar, the pickers and switches, the icon choice, the list look and the guide
// defaults.
#include "ButtonEx.h"
#include "CommonDialog.h"
#include "DevEject.h"
#include "ListLook.h"
#include "LoadSettings.h"
#include "OptionsFixture.h"
#include "Prompts.h"
#include "TrayIcons.h"
#include "VbScrollBar.h"
#include "modOntop.h"
#include "ucSlider.h"
#include "ucUpDownBox.h"

#include <QCheckBox>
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

    // A slider changes its window only while that window is shown; its label always.
    registerStandIns();
    auto *guide = Forms::get<QWidget>(QStringLiteral("frmGDIPlus"));
    auto *web = Forms::get<QWidget>(QStringLiteral("frmWeb"));
    guide->show();
    f->ucSlider1[4]->setValue(100);
    EXPECT_NEAR(guide->windowOpacity(), 100 / 255.0, 0.01);
    EXPECT_EQ(f->lbl_Opacity[4]->text(), QStringLiteral("100"));
    f->ucSlider1[5]->setValue(60);
    EXPECT_NEAR(web->windowOpacity(), 1.0, 0.01);
    EXPECT_EQ(f->lbl_Opacity[5]->text(), QStringLiteral("60"));
    f->ucSlider1[4]->setValue(255);
    EXPECT_NEAR(guide->windowOpacity(), 1.0, 0.01);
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

    // "Stay Ontop" acts on the main window at once, and only on it.
    registerStandIns();
    frmOptions *f = options();
    auto *main = Forms::get<QWidget>(QStringLiteral("frmMain"));
    auto *explorer = Forms::get<QWidget>(QStringLiteral("frmGameApp"));
    PutON(explorer);
    f->Check4->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(IsOnTop(main));
    EXPECT_TRUE(IsOnTop(explorer));
    f->Check4->setCheckState(Qt::Checked);
    EXPECT_TRUE(IsOnTop(main));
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
    } pickers[] = {
        {f->ButtonEx5, f->lblCiso, "Ciso (ciso.exe)|ciso.exe"},
        {f->ButtonEx6, f->lblCisoPlus, "Ciso (cisoplus.exe)|cisoplus.exe"},
        {f->ButtonEx7, f->lblNetHost, "Nethostfs (nethostfs.exe)|nethostfs.exe"},
        {f->ButtonEx8, f->lblUSBHost,
         "USBhostfs (usbhostfs.exe)|usbhostfs.exe| USBHostfs_pc (usbhostfs_pc.exe)|usbhostfs_pc.exe"},
        {f->ButtonEx17, f->lblMapping, "Mapping (*.*)|*.*"},
    };
    for (const auto &p : pickers) {
        const QString chosen = QStringLiteral("/opt/tools/") + p.target->objectName();
        CommonDialog::reset();
        CommonDialog::queueFileName(chosen);
        emit p.button->Click();
        EXPECT_EQ(p.target->text(), chosen);
        ASSERT_EQ(CommonDialog::shown().size(), 1);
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

    // The personal icon once a file is chosen; then back to the default.
    const QString mine = picture(QStringLiteral("mine.ico"), Qt::blue);
    CommonDialog::queueFileName(mine);
    emit f->ButtonEx1->Click();
    EXPECT_EQ(tip(TrayInstance::Main), QStringLiteral("Quorvane"));
    EXPECT_EQ(main->windowIcon().pixmap(8, 8).toImage().pixelColor(1, 1), QColor(Qt::blue));
    f->Option1[0]->setChecked(true);
    EXPECT_NE(main->windowIcon().pixmap(8, 8).toImage().pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_EQ(tip(TrayInstance::Main), QStringLiteral("Quorvane"));
}

TEST_F(Pages, ListLookPictureColoursAndReset)
{
    registerStandIns();
    frmOptions *f = options();
    const QString tile = picture(QStringLiteral("tile.png"));
    f->chkLvImage->setCheckState(Qt::Unchecked);

    // The list of target n, its window made now if the settings have not met it yet.
    const auto list = [](int n) {
        Forms::get(ListLook::targets()[n - 1].first);
        return ListLook::target(n);
    };

    // Picking a picture ticks the box and gives all six lists the picture: the windows that are
    // not made yet are not made for it, and have it when they are.
    Forms::get(QStringLiteral("frmMain"));
    CommonDialog::queueFileName(tile);
    emit f->ButtonEx9->Click();
    EXPECT_EQ(f->chkLvImage->checkState(), Qt::Checked);
    EXPECT_EQ(f->lblListImage->text(), tile);
    EXPECT_EQ(created(), QStringList{"frmMain"});
    for (int n = 1; n <= 5; ++n)
        EXPECT_FALSE(ListLook::picture(list(n)).isNull()) << n;
    // Unticking removes it from five; the compressor's list takes the look itself (its window,
    // made only now, gets the picture it was given).
    f->chkLvImage->setCheckState(Qt::Unchecked);
    for (int n = 1; n <= 5; ++n)
        EXPECT_TRUE(ListLook::picture(ListLook::target(n)).isNull()) << n;
    EXPECT_FALSE(ListLook::picture(list(6)).isNull());
    // Ticking with a path whose file is gone changes nothing.
    QFile::remove(tile);
    f->chkLvImage->setCheckState(Qt::Checked);
    EXPECT_TRUE(ListLook::picture(ListLook::target(1)).isNull());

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
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(ListLook::backColor(ListLook::target(n)), QColor(0, 255, 0)) << n;
    CommonDialog::queueColor(0x0000FF);
    f->Image1_Click();
    EXPECT_EQ(ListLook::foreColor(ListLook::target(6)), QColor(255, 0, 0));

    emit f->ButtonEx11->Click();
    EXPECT_TRUE(f->lblListImage->text().isEmpty());
    EXPECT_EQ(f->lblLv_BackColor->text(), QStringLiteral("16777215"));
    EXPECT_EQ(f->lblLv_Color->text(), QStringLiteral("0"));
    EXPECT_EQ(f->chkLvImage->checkState(), Qt::Unchecked);
    for (int n = 1; n <= 6; ++n) {
        EXPECT_TRUE(ListLook::picture(ListLook::target(n)).isNull()) << n;
        EXPECT_EQ(ListLook::backColor(ListLook::target(n)), QColor(Qt::white)) << n;
        EXPECT_EQ(ListLook::foreColor(ListLook::target(n)), QColor(Qt::black)) << n;
    }

    // The extension list never keeps a highlighted row.
    f->ListView1->topLevelItem(0)->setSelected(true);
    EXPECT_TRUE(f->ListView1->selectedItems().isEmpty());
}

TEST_F(Pages, GuideDefaultsAndThePopUpTick)
{
    registerStandIns();
    frmOptions *f = options();
    const QString back = picture(QStringLiteral("back.png"), Qt::yellow);
    CommonDialog::queueFileName(back);
    emit f->btnPNGDefault->Click();
    EXPECT_EQ(f->lblPNGDefault->text(), back);
    auto *page = standIn<QLabel>(QStringLiteral("frmGDIPlus"), QStringLiteral("picDisplay(0)"));
    EXPECT_EQ(page->pixmap().toImage().pixelColor(0, 0), QColor(Qt::yellow));

    const QPoint corners[] = {{0, 0}, {255, 0}, {0, 96}, {255, 96}};
    auto *overlay = standIn<QWidget>(QStringLiteral("frmGDIPlus"), QStringLiteral("imgTop_Corner"));
    for (int i : {3, 0, 2, 1}) {
        f->opt_Image[i]->setChecked(true);
        EXPECT_EQ(overlay->pos(), corners[i]) << i;
    }
    f->ucCounter->setValue(7);
    EXPECT_EQ(standIn<QLabel>(QStringLiteral("frmGDIPlus"), QStringLiteral("lblPNGCount"))->text(), QStringLiteral("7"));

    CommonDialog::queueFileName(QStringLiteral("/opt/sounds/pop.wav"));
    emit f->ButtonEx21->Click();
    EXPECT_EQ(f->txtPop_Up->text(), QStringLiteral("/opt/sounds/pop.wav"));
    EXPECT_EQ(CommonDialog::shown().last().title, QStringLiteral("Sound File"));
    CommonDialog::queueCancel();
    emit f->ButtonEx21->Click();
    EXPECT_EQ(f->txtPop_Up->text(), QStringLiteral("/opt/sounds/pop.wav"));

    // No browser window is made for the tick: the next one made takes it.
    f->chkPop_Up->setCheckState(Qt::Checked);
    f->chkPop_Up->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmWeb")));
    EXPECT_EQ(frmOptions::takeBrowserPopUpTick(), std::optional<bool>(false));
    EXPECT_EQ(frmOptions::takeBrowserPopUpTick(), std::nullopt);
    f->chkPop_Up->setCheckState(Qt::Checked);
    EXPECT_EQ(frmOptions::takeBrowserPopUpTick(), std::optional<bool>(true));

    auto *popUps = standIn<QAction>(QStringLiteral("frmWeb"), QStringLiteral("mnuPopUp"));
    f->chkPop_Up->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(popUps->isChecked());
    popUps->setChecked(true); // the browser's own item does not change the box
    EXPECT_EQ(f->chkPop_Up->checkState(), Qt::Unchecked);
    f->chkPop_Up->setCheckState(Qt::PartiallyChecked);
    EXPECT_TRUE(popUps->isChecked());
    f->chkPop_Up->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(popUps->isChecked());
}
