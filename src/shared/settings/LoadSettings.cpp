#include "LoadSettings.h"

#include "AppSettings.h"
#include "Forms.h"
#include "ReportError.h"
#include "SettingsStore.h"
#include "StartSteps.h"

#include <QCoreApplication>
#include <QWidget>

// Each statement of the loader is a step of the start (StartSteps): a failure skips it and nothing
// is reported, and none runs once the program is told to end.
namespace {

using Field = AppSettings::Field;

// Reads keys into their fields, in the order given.
void load(std::initializer_list<const char *> keys, const QString &section = QStringLiteral("Settings"))
{
    for (const char *name : keys) {
        StartSteps::run(name, [&] {
            const AppSettings::Key *k = AppSettings::find(section, QLatin1String(name));
            if (!k || !k->field)
                return;
            AppSettings::applyStoredText(*k->field, ReadOpt(k->section, k->key, QString()));
        });
    }
}

// The default of the setting read from `key`, when it was empty.
void fillWhenEmpty(const char *key, Field field, const QString &text)
{
    StartSteps::run(key, [&] {
        if (std::get<QString>(AppSettings::value(field)).isEmpty())
            AppSettings::setText(field, text);
    });
}

} // namespace

void LoadSettings()
{
    const AppSettings &s = AppSettings::get();

    // 1. Let the splash window paint and pending events run.
    StartSteps::run("events", [] { QCoreApplication::processEvents(); });
    // An Opt.ini too large to be a settings file, or whose encoding cannot be told, is left
    // alone: the user hears so, over the splash (the window in use), before every setting takes
    // its default.
    StartSteps::run("unreadable settings box", [] {
        auto *splash = qobject_cast<QWidget *>(Forms::existing(QStringLiteral("frmProgress")));
        ReportRefusedSettings(splash && splash->isVisible() ? splash : nullptr);
    });
    // 2.
    load({"Windows Boot"});
    // 3. Of two stored true values, the later one wins.
    load({"USB Stream", "NET Stream"});
    // 4.
    load({"Hide UsbHost", "Hide NetHost", "ISO Folder", "Usb_Systray", "Net_Systray", "Ciso_Systray", "CisoPlus_Systray"});
    // 5. Each value before its switch box, whose rule builds the switch text from it.
    load({"NET Port", "USE Port", "NET Password", "USE Password", "NET MaxClient", "USE MaxClient", "USE ReadOnly"});
    // 6.
    load({"Hide Quorvane", "Auto Start", "Stay Ontop", "Hide Explore"});
    // 7. The browser's "Pop Ups" tick follows the box: the browser takes it when it is made.
    load({"Block Pop_Ups"});
    // 8.
    load({"Pop_Up Sound Path"});
    fillWhenEmpty("Pop_Up Sound Path", Field::txtPop_Up, AppSettings::defaultPopUpSound());
    // 9.
    load({"Check USB_Process", "Check NET_Process"});
    // 10. The interval before the box; a ticked box runs the auto refresh, which follows it.
    load({"Minutes", "Auto Refresh"});
    // 11.
    load({"Check FreeSpace"});
    // 12.
    load({"Dir", "Path"});
    // 13. Of the two "Auto Execute" boxes the later one wins.
    load({"Auto Execute", "Auto Delete CSO", "Hide Ciso", "Ciso Process", "Auto CSOPlusExecute", "Auto Delete CSOPlus",
          "Hide CisoPlus", "CisoPlus Process"});
    // 14. The lists' look (15: each list takes its colours from these fields when its window is
    // made, and follows them).
    load({"Xpsp", "ListView Image", "Enable Lv_Image", "Lv_ForeColor", "Lv_BackColor"});
    // 16.
    load({"USE_PNG Default", "PNG Default", "Left Margin", "PNG_Save Count", "PNG Counter", "Image Top_Left",
          "Image Top_Right", "Image Bottom_Left", "Image Bottom_Right"});
    // 17.
    load({"USBhostfs", "Nethostfs", "Ciso Directory", "CisoPlus Directory", "POPstation Dir"});
    // 18.
    load({"Close Usb", "Close Net"});
    // 19. The mapping file before its switch box, whose rule checks it.
    load({"verbose", "more_verbose", "base_port", "base_port_number", "global_bind", "product_id", "product_id_number",
          "print_transfers", "drive_mapping_file", "drive_mapping", "case_sensative", "convert_slashes", "usb_timeout",
          "usb_timeout_time", "pcterm", "disable_keyboard", "print_help"});
    // 20. The converter's manual folder (its file list goes there when the converter is made).
    load({"DocMaker Dir", "DocMaker Exe"});
    // 21.
    load({"Pop Dir"});
    // 22. The explorer's view: all four read first, then the menu ticks set in order (a text
    // that is no boolean leaves its tick).
    StartSteps::run("explorer view", [] {
        const char *keys[] = {"Media Controls", "Large Pic", "Small Pic", "Info"};
        QString texts[4];
        for (int i = 0; i < 4; ++i)
            texts[i] = ReadOpt(QStringLiteral("Settings"), QLatin1String(keys[i]), QString());
        for (int i = 0; i < 4; ++i) {
            SkipOnError([&] {
                if (const AppSettings::Key *k = AppSettings::find(QLatin1String(keys[i])); k && k->field)
                    AppSettings::applyStoredText(*k->field, texts[i]);
            });
        }
    });
    // 23. The custom extension settings (the settings window shows the icon when it is made).
    load({"Custom Icon", "Custom Software", "Custom Extensions"});
    // 24. The advertisement panels' options. The panels themselves are an outside component that
    // this program does not have: their calls are skipped.
    load({"Large Hide", "Large Refresh", "Small Hide", "Small Refresh", "Large Time", "Small Time"},
         QStringLiteral("ADS"));
    fillWhenEmpty("Large Time", Field::txt_L_Time, QStringLiteral("5"));
    fillWhenEmpty("Small Time", Field::txt_S_Time, QStringLiteral("5"));
    // 25. The opacities: each text, "255" when empty; then each slider takes its number, and
    // the text shows the slider's value when that moved it from 255 (an opacity beyond 0..255 is
    // held at the nearer end).
    const char *windows[] = {"Main", "Explorer", "Records", "Ciso", "Guide+", "Web"};
    for (int i = 0; i < 6; ++i) {
        StartSteps::run("opacity", [&] {
            const AppSettings::Key *k = AppSettings::find(QStringLiteral("Transparent ") + QLatin1String(windows[i]));
            if (k && k->field)
                AppSettings::applyStoredText(*k->field, ReadOpt(k->section, k->key, QString()));
        });
        fillWhenEmpty("opacity", AppSettings::element(Field::lbl_Opacity_0, i), QStringLiteral("255"));
    }
    for (int i = 0; i < 6; ++i) {
        StartSteps::run("opacity", [&] {
            const auto v = AppSettings::wholeNumber(s.lbl_Opacity[std::size_t(i)]);
            if (!v)
                return;
            const int alpha = qBound(0, *v, 255);
            if (alpha != 255 || alpha != *v)
                AppSettings::setText(AppSettings::element(Field::lbl_Opacity_0, i), QString::number(alpha));
        });
    }
}
