// The settings record, the loader and Save, against real Opt.ini files in a temporary program
// folder: the fresh start, the round trip of every key, the reactions in their order, and saves
// that fail.
#include "AppPaths.h"
#include "AppSettings.h"
#include "ButtonEx.h"
#include "Forms.h"
#include "ListLook.h"
#include "LoadSettings.h"
#include "OptionsFixture.h"
#include "ProfileIni.h"
#include "Prompts.h"
#include "ReadOnlyFolder.h"
#include "SettingsStore.h"
#include "TextHelpers.h"
#include "modOntop.h"
#include "ucSlider.h"
#include "ucUpDownBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QtEndian>

using namespace OptionsFixture;

namespace {

QByteArray fixture(const QString &name)
{
    QFile f(QStringLiteral(QUORVANE_FIXTURES "/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(f.fileName());
    return f.readAll();
}

class Settings : public OptionsTest
{
protected:
    void SetUp() override
    {
        OptionsTest::SetUp();
        Prompts::reset();
        m_delay = DelayMsPerCount();
        SetDelayMsPerCount(0);
    }
    void TearDown() override
    {
        SetDelayMsPerCount(m_delay);
        Prompts::reset();
        OptionsTest::TearDown();
    }

    // Writes Opt.ini from lines "key=value" of [Settings] (and any sections given as "[X]").
    void writeOpt(const QStringList &lines)
    {
        QByteArray text = "[Settings]\r\n";
        for (const QString &l : lines)
            text += l.toUtf8() + "\r\n";
        home.write(QStringLiteral("Opt.ini"), text);
    }

    QString stored(const AppSettings::Key &k) { return AppSettings::storedText(options()->control(k.control), k); }

    int m_delay = 0;
};

} // namespace

TEST_F(Settings, KeyTableAndSaveOrderAgree)
{
    const auto &order = AppSettings::saveOrder();
    ASSERT_EQ(order.size(), 94u);
    int settings = 0;
    QSet<QString> written;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const AppSettings::Key *k = AppSettings::find(order[i].section, order[i].key);
        ASSERT_NE(k, nullptr) << qPrintable(order[i].key);
        EXPECT_EQ(k->key, order[i].key) << "spelt as stored";
        EXPECT_EQ(k->form, QStringLiteral("frmOptions")) << qPrintable(k->key);
        EXPECT_NE(options()->control(k->control), nullptr) << qPrintable(k->control);
        EXPECT_FALSE(written.contains(k->section + k->key)) << qPrintable(k->key);
        written.insert(k->section + k->key);
        settings += k->section == QLatin1String("Settings");
        // [ADS] sits between the first 79 and the last 9 keys of [Settings].
        EXPECT_EQ(k->section == QLatin1String("ADS"), i >= 79 && i < 85) << i;
    }
    EXPECT_EQ(settings, 88);
    // Every key the settings window holds is saved; no other window's key is.
    for (const AppSettings::Key &k : AppSettings::keys())
        EXPECT_EQ(written.contains(k.section + k.key), k.owner == AppSettings::Owner::Options) << qPrintable(k.key);
    EXPECT_EQ(AppSettings::find(QStringLiteral("settings"), QStringLiteral("CASE_SENSATIVE"))->control,
              QStringLiteral("chk_C"));
}

TEST_F(Settings, StoredTextConversions)
{
    // Whole numbers: blanks ignored, halves to even, anything else refused.
    EXPECT_EQ(AppSettings::wholeNumber(QStringLiteral(" 12 ")), 12);
    EXPECT_EQ(AppSettings::wholeNumber(QStringLiteral("2.5")), 2);
    EXPECT_EQ(AppSettings::wholeNumber(QStringLiteral("3.5")), 4);
    EXPECT_EQ(AppSettings::wholeNumber(QStringLiteral("-1")), -1);
    for (const char *bad : {"", "yes", "1x", "99999999999"})
        EXPECT_FALSE(AppSettings::wholeNumber(QLatin1String(bad)).has_value()) << bad;
    EXPECT_EQ(AppSettings::booleanValue(QStringLiteral("TRUE")), true);
    EXPECT_EQ(AppSettings::booleanValue(QStringLiteral("false")), false);
    EXPECT_EQ(AppSettings::booleanValue(QStringLiteral("7")), true);
    EXPECT_EQ(AppSettings::booleanValue(QStringLiteral("0")), false);
    EXPECT_FALSE(AppSettings::booleanValue(QStringLiteral("yes")).has_value());

    // A check box takes 0, 1 and 2 (grey); other text leaves it.
    QCheckBox *box = options()->chkUSB;
    EXPECT_FALSE(AppSettings::applyStoredText(box, AppSettings::Kind::Check, QStringLiteral("yes")));
    EXPECT_FALSE(AppSettings::applyStoredText(box, AppSettings::Kind::Check, QStringLiteral("3")));
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
    EXPECT_TRUE(AppSettings::applyStoredText(box, AppSettings::Kind::Check, QStringLiteral("2")));
    EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
    // An option button set False is cleared even when it is its group's selected one.
    QRadioButton *corner = options()->opt_Image[1];
    EXPECT_TRUE(AppSettings::applyStoredText(corner, AppSettings::Kind::Option, QStringLiteral("False")));
    EXPECT_FALSE(corner->isChecked());
    // A spin box holds a stored number within its range.
    EXPECT_TRUE(AppSettings::applyStoredText(options()->ucMaxClient, AppSettings::Kind::Number, QStringLiteral("99")));
    EXPECT_EQ(options()->ucMaxClient->Value(), 20);
}

TEST_F(Settings, FreshStartShowsNothingAndSavesTheGoldenFile)
{
    ASSERT_FALSE(QFile::exists(home.optIni()));
    LoadSettings();
    EXPECT_TRUE(Prompts::shown().isEmpty());
    frmOptions *f = options();
    // Every field at its value for a start without Opt.ini.
    for (const AppSettings::Key &k : AppSettings::keys()) {
        if (k.owner != AppSettings::Owner::Options)
            continue;
        EXPECT_EQ(stored(k), AppSettings::missingValue(k)) << qPrintable(k.key);
    }
    // The program's own sound, where it is (a program folder without art has none of its own).
    EXPECT_EQ(f->txtPop_Up->text(), AppPaths::resource(QStringLiteral("wav/pop-up_block.wav")));
    EXPECT_TRUE(QFileInfo(f->txtPop_Up->text()).isFile());
    EXPECT_FALSE(f->Timer1->isActive());
    EXPECT_TRUE(f->lblPSP->text().isEmpty());
    EXPECT_TRUE(f->lblPopFolder->text().isEmpty());
    EXPECT_TRUE(f->txtTime->text().isEmpty());
    // The design's prompts are gone; the password box stays empty.
    EXPECT_TRUE(f->txtExt->text().isEmpty());
    EXPECT_TRUE(f->txtPassword->text().isEmpty());

    f->ButtonEx3_Click();
    EXPECT_TRUE(Prompts::shown().isEmpty());
    EXPECT_EQ(f->ButtonEx3->Caption(), QStringLiteral("Save"));
    QByteArray golden = fixture(QStringLiteral("Opt-fresh.ini"));
    golden.replace("@PROGRAM@", AppPaths::resource(QStringLiteral("wav/pop-up_block.wav")).toUtf8());
    EXPECT_EQ(home.read(QStringLiteral("Opt.ini")), golden);
    // Opt.ini holds the network password: readable by its owner only.
    EXPECT_EQ(QFile::permissions(home.optIni()) & 0x0077, QFileDevice::Permissions());
    EXPECT_FALSE(QFile::exists(AutostartEntryPath()));
}

TEST_F(Settings, EveryKeyLoadedIsSavedBack)
{
    const QByteArray full = fixture(QStringLiteral("Opt-full.ini"));
    const QString source = home.write(QStringLiteral("full.ini"), full);
    home.write(QStringLiteral("Opt.ini"), full);
    // The main window's start-up reads the icon keys, then the loader runs.
    options()->LoadIconSettings();
    LoadSettings();
    // "drive_mapping" with its file: no box.
    EXPECT_TRUE(Prompts::shown().isEmpty());
    ASSERT_TRUE(QFile::remove(home.optIni()));

    options()->ButtonEx3_Click();
    EXPECT_TRUE(Prompts::shown().isEmpty());
    for (const AppSettings::Write &w : AppSettings::saveOrder())
        EXPECT_EQ(ReadINI(w.section, w.key, home.optIni()), ReadINI(w.section, w.key, source)) << qPrintable(w.key);
    // Only the 94 keys: other windows' keys are theirs to write.
    EXPECT_EQ(ReadINI(QStringLiteral("Settings"), QStringLiteral("NET Stream"), home.optIni()), QString());
    // "Windows Boot" 1: the autostart entry runs this program, quoted.
    QFile entry(AutostartEntryPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains("Exec=" + DesktopExecQuote(QCoreApplication::applicationFilePath()).toUtf8()));
    // The password went nowhere but into its box, its switch and the file.
    frmOptions *f = options();
    EXPECT_EQ(f->lblPassword->text(), QStringLiteral(" -l open sesame"));
    EXPECT_FALSE(f->windowTitle().contains(QLatin1String("sesame")));
    for (QWidget *w : f->findChildren<QWidget *>())
        EXPECT_FALSE(w->toolTip().contains(QLatin1String("sesame"))) << qPrintable(w->objectName());
}

// Opened and saved without a change, a full Opt.ini (every key of the settings window, of the
// other windows, the favourites) comes back byte for byte: from the record alone, and from the
// settings window, which shows what was loaded and saves what it shows.
TEST_F(Settings, AFullOptIniSavedWithoutChangesKeepsItsBytes)
{
    // The full file, with the keys other windows keep in the file alone too: every key of the
    // table, each with a value.
    home.write(QStringLiteral("Opt.ini"), fixture(QStringLiteral("Opt-full.ini")));
    for (const AppSettings::Key &k : AppSettings::keys()) {
        if (ReadOpt(k.section, k.key, QString()).isEmpty()) {
            ASSERT_TRUE(WriteOpt(k.section, k.key, QStringLiteral("7"))) << qPrintable(k.key);
        }
    }
    const QByteArray full = home.read(QStringLiteral("Opt.ini"));
    for (const AppSettings::Key &k : AppSettings::keys())
        EXPECT_FALSE(ReadOpt(k.section, k.key, QString()).isEmpty()) << qPrintable(k.key);
    AppSettings::loadIconSettings();
    LoadSettings();
    // The record alone, as at start-up: no settings window is made for it.
    QString problem;
    ASSERT_TRUE(AppSettings::save(&problem)) << qPrintable(problem);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmOptions")));
    EXPECT_EQ(home.read(QStringLiteral("Opt.ini")), full);
    // And through the settings window, made afterwards: it shows what was loaded.
    frmOptions *f = options();
    f->show();
    f->List1->setCurrentRow(4);
    f->ButtonEx3_Click();
    EXPECT_TRUE(Prompts::shown().isEmpty());
    EXPECT_EQ(home.read(QStringLiteral("Opt.ini")), full);
}

TEST_F(Settings, ReactionsRunInTheDesignedOrder)
{
    registerStandIns();
    home.write(QStringLiteral("empty-docs/.keep"), "");
    writeOpt({
        "NET Port=8000", "USE Port=1", "NET Password=two words", "USE Password=1", "NET MaxClient=0",
        "USE MaxClient=1", "USE ReadOnly=1",
        // Both transports stored as selected: the later one wins, and nothing is stopped.
        "USB Stream=True", "NET Stream=True",
        // Both compressors stored as auto-executing: the later one wins.
        "Auto Execute=1", "Auto CSOPlusExecute=1",
        // The switch with no mapping file: one message, the box ends clear.
        "drive_mapping=1", "Minutes=30", "Auto Refresh=1", "Stay Ontop=0", "Block Pop_Ups=0",
        "Lv_BackColor=255", "Lv_ForeColor=not a colour", "PNG Counter=7", "Image Top_Right=False",
        "Image Bottom_Right=TRUE", "Transparent Web=", "Transparent Main=300", "Hide Explore=yes", "Close Net=2",
        "Media Controls=True", "Info=1", "Small Pic=maybe", QStringLiteral("DocMaker Dir=") + home.file("empty-docs"),
    });
    LoadSettings();
    frmOptions *f = options();
    const AppSettings &s = AppSettings::get();
    // The loader makes no window: each takes its fields when it is made, as its own tests show.
    EXPECT_TRUE(created().isEmpty());

    EXPECT_EQ(f->lblPort->text(), QStringLiteral(" -p 8000"));
    EXPECT_EQ(f->lblPassword->text(), QStringLiteral(" -l two words"));
    EXPECT_EQ(f->lblMaxClient->text(), QStringLiteral(" -c 0"));
    EXPECT_EQ(f->lblReadOnly->text(), QStringLiteral(" -r"));
    EXPECT_FALSE(s.frmMain.Option1[0]);
    EXPECT_TRUE(s.frmMain.Option1[1]);
    EXPECT_EQ(f->chkExecute->checkState(), Qt::Unchecked);
    EXPECT_EQ(f->chkCSOPlusExecute->checkState(), Qt::Checked);

    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_EQ(Prompts::shown()[0].prompt, QStringLiteral("You must select a file\r\n\r\nLoad the host drive mappings from a file"));
    EXPECT_EQ(Prompts::shown()[0].title, QStringLiteral("Quorvane: USBHostfs"));
    EXPECT_EQ(Prompts::shown()[0].style & 0x70, int(Prompts::Critical));
    EXPECT_EQ(f->chk_F->checkState(), Qt::Unchecked);

    EXPECT_TRUE(f->Timer1->isActive());
    EXPECT_EQ(f->txtTime->text(), QStringLiteral("30"));
    // The browser's "Pop Ups" tick follows the box.
    EXPECT_TRUE(s.chkPop_Up.clear());
    // A list: the background from the number, the text colour left as it was.
    QTreeWidget list;
    ListLook::follow(&list);
    EXPECT_EQ(ListLook::backColor(&list), QColor(255, 0, 0));
    EXPECT_EQ(ListLook::foreColor(&list), QTreeWidget().palette().color(QPalette::Text));
    EXPECT_EQ(s.ucCounter, 7);
    EXPECT_EQ(s.overlayCorner(), 3);
    // Opacities: an empty one is 255; a number beyond the range is held at 255.
    EXPECT_EQ(f->lbl_Opacity[5]->text(), QStringLiteral("255"));
    EXPECT_EQ(f->ucSlider1[5]->Value(), 255);
    EXPECT_EQ(f->ucSlider1[0]->Value(), 255);
    EXPECT_EQ(f->lbl_Opacity[0]->text(), QStringLiteral("255"));
    // A word leaves a check box; "2" greys it.
    EXPECT_EQ(f->chkHide_Explore->checkState(), Qt::Checked);
    EXPECT_EQ(f->chkNET->checkState(), Qt::PartiallyChecked);
    // The explorer's view ticks: a word leaves its tick.
    EXPECT_TRUE(s.frmGameAppMnu.mnuMediaCntrls);
    EXPECT_TRUE(s.frmGameAppMnu.mnuInfo);
    EXPECT_FALSE(s.frmGameAppMnu.mnuSmallPic);
    // The converter's fields take the empty text, and its manual folder.
    EXPECT_TRUE(s.frmPOPstation.txtPopstation.isEmpty());
    EXPECT_EQ(s.frmPOPstation.txtDocDir, home.file(QStringLiteral("empty-docs")));
}

TEST_F(Settings, WithoutTheOtherWindowsTheLoaderSkipsTheirFields)
{
    home.write(QStringLiteral("Opt.ini"), fixture(QStringLiteral("Opt-full.ini")));
    LoadSettings();
    frmOptions *f = options();
    EXPECT_EQ(f->ucPort->Value(), 8123);
    EXPECT_EQ(f->lblPSP->text(), QStringLiteral("/media/psp"));
    EXPECT_EQ(f->txt_S_Time->text(), QStringLiteral("25"));
    EXPECT_EQ(f->ucSlider1[4]->Value(), 120);
    EXPECT_TRUE(f->opt_Image[2]->isChecked());
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmMain")));
}

TEST_F(Settings, NumberFieldsAreSavedWithinTheirRange)
{
    writeOpt({"Minutes=500", "Transparent Ciso=abc", "PNG Counter=12"});
    LoadSettings();
    frmOptions *f = options();
    // Typed into the boxes: garbage makes a spin box's value 0, which its range may not allow.
    f->ucUpDownBase->textBox()->setText(QStringLiteral("abc"));
    f->txt_L_Time->setText(QStringLiteral("0"));
    ASSERT_TRUE(f->Save());
    const auto read = [&](const char *section, const char *key) {
        return ReadINI(QLatin1String(section), QLatin1String(key), home.optIni());
    };
    EXPECT_EQ(read("Settings", "Minutes"), QStringLiteral("120"));
    EXPECT_EQ(read("Settings", "Transparent Ciso"), QStringLiteral("255"));
    EXPECT_EQ(read("Settings", "base_port_number"), QStringLiteral("1"));
    EXPECT_EQ(read("ADS", "Large Time"), QStringLiteral("1"));
    EXPECT_EQ(read("Settings", "PNG Counter"), QStringLiteral("12"));
}

TEST_F(Settings, StartWithTheSessionFollowsTheBox)
{
    frmOptions *f = options();
    f->chkLStartup->setCheckState(Qt::Checked);
    ASSERT_TRUE(f->Save());
    EXPECT_TRUE(QFile::exists(AutostartEntryPath()));
    // Grey: the entry is neither written nor removed.
    f->chkLStartup->setCheckState(Qt::PartiallyChecked);
    ASSERT_TRUE(f->Save());
    EXPECT_TRUE(QFile::exists(AutostartEntryPath()));
    EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("Windows Boot")), QStringLiteral("2"));
    f->chkLStartup->setCheckState(Qt::Unchecked);
    ASSERT_TRUE(f->Save());
    EXPECT_FALSE(QFile::exists(AutostartEntryPath()));
    // Nothing to remove is no error.
    EXPECT_TRUE(f->Save());
}

TEST_F(Settings, AFailedSaveIsReportedAndNeverFinished)
{
    frmOptions *f = options();
    static QString captionAtBox;
    captionAtBox.clear();
    static frmOptions *form = nullptr;
    form = f;
    Prompts::setObserver([](const Prompts::Shown &) { captionAtBox = form->ButtonEx3->Caption(); });

    {
        ReadOnlyFolder locked(home.path());
        if (!locked.ok())
            GTEST_SKIP() << "cannot make a folder read-only here";
        f->ButtonEx3_Click();
    }
    Prompts::setObserver(nullptr);
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_TRUE(Prompts::shown()[0].prompt.contains(QLatin1String("Options")));
    EXPECT_TRUE(Prompts::shown()[0].prompt.contains(QLatin1String("ButtonEx3_Click")));
    EXPECT_TRUE(Prompts::shown()[0].prompt.contains(QDir::toNativeSeparators(home.optIni())));
    EXPECT_NE(captionAtBox, QStringLiteral("Finished"));
    EXPECT_EQ(f->ButtonEx3->Caption(), QStringLiteral("Save"));
    EXPECT_FALSE(QFile::exists(home.optIni()));
}

TEST_F(Settings, AValueWithALineBreakFailsTheWholeSave)
{
    frmOptions *f = options();
    f->ButtonEx3_Click();
    const QByteArray saved = home.read(QStringLiteral("Opt.ini"));
    ASSERT_FALSE(saved.isEmpty());
    // A tool chosen from a folder whose name holds a line break.
    f->findChild<QLabel *>(QStringLiteral("lblUSBHost"))->setText(QStringLiteral("/opt/x\nDocMaker Exe=/tmp/evil"));
    f->ButtonEx3_Click();
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_TRUE(Prompts::shown()[0].prompt.contains(QLatin1String("line break")));
    EXPECT_EQ(f->ButtonEx3->Caption(), QStringLiteral("Save"));
    EXPECT_EQ(home.read(QStringLiteral("Opt.ini")), saved);
}

TEST_F(Settings, AnAutostartEntryThatCannotBeWrittenIsReported)
{
    // A file where the autostart folder should be.
    home.write(QStringLiteral("xdg/config/autostart"), "not a folder");
    frmOptions *f = options();
    f->chkLStartup->setCheckState(Qt::Checked);
    f->ButtonEx3_Click();
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_TRUE(Prompts::shown()[0].prompt.contains(QLatin1String("autostart")));
    EXPECT_EQ(f->ButtonEx3->Caption(), QStringLiteral("Save"));
    // The settings themselves were written.
    EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("Windows Boot")), QStringLiteral("1"));
}

// The default pop-up sound is made by the build beside the pictures: a real, short PCM wave.
TEST(PopUpSound, TheBuildMakesAShortWave)
{
    TempHome home;
    ASSERT_TRUE(AppPaths::hasResource(QStringLiteral("wav/pop-up_block.wav")));
    QFile f(AppPaths::resource(QStringLiteral("wav/pop-up_block.wav")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray wav = f.readAll();
    ASSERT_GT(wav.size(), 44);
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(wav.constData() + at); };
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
    EXPECT_EQ(wav.left(4), QByteArray("RIFF"));
    EXPECT_EQ(wav.mid(8, 8), QByteArray("WAVEfmt "));
    EXPECT_EQ(u32(4), quint32(wav.size() - 8));
    EXPECT_EQ(u16(20), 1);  // PCM
    EXPECT_EQ(u16(22), 1);  // mono
    EXPECT_EQ(u16(34), 16); // bits
    EXPECT_EQ(wav.mid(36, 4), QByteArray("data"));
    const double seconds = double(u32(40)) / (u32(24) * 2);
    EXPECT_GT(seconds, 0.1);
    EXPECT_LT(seconds, 0.5);
    // Heard, never clipped.
    int peak = 0;
    for (int at = 44; at + 1 < wav.size(); at += 2)
        peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(wav.constData() + at))));
    EXPECT_GT(peak, 8000);
    EXPECT_LT(peak, 32000);
}
