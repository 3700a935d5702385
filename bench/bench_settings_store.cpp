// The start-up loader reads about a hundred keys of Opt.ini through ReadOpt, one file access
// each, with no cache. All of them together must stay well under 5 ms.
#include "BenchTools.h"
#include "SettingsStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The keys of a full Opt.ini, in the order the settings window saves them.
const char *const kKeys[] = {
    "Stay Ontop", "Auto Refresh", "Minutes", "Hide Explore", "Block Pop_Ups", "Pop_Up Sound Path",
    "Pop Dir", "Icon Select0", "Icon Select1", "ICO Path", "USB_IcoPath", "NET_IcoPath",
    "Ciso_IcoPath", "CisoPlus_IcoPath", "Close Usb", "Close Net", "NET Port", "USE Port",
    "NET Password", "USE Password", "NET MaxClient", "USE MaxClient", "USE ReadOnly",
    "Hide NetHost", "Net_Systray", "Check NET_Process", "Nethostfs", "verbose", "more_verbose",
    "base_port", "base_port_number", "global_bind", "product_id", "product_id_number",
    "print_transfers", "drive_mapping", "drive_mapping_file", "case_sensative", "convert_slashes",
    "usb_timeout", "usb_timeout_time", "pcterm", "disable_keyboard", "print_help", "Hide UsbHost",
    "Usb_Systray", "Check USB_Process", "USBhostfs", "Windows Boot", "Hide Quorvane", "Auto Start",
    "ISO Folder", "Check FreeSpace", "Xpsp", "ListView Image", "Enable Lv_Image", "Lv_ForeColor",
    "Lv_BackColor", "Auto Execute", "Auto Delete CSO", "Hide Ciso", "Ciso Process", "Ciso_Systray",
    "Ciso Directory", "Auto CSOPlusExecute", "Auto Delete CSOPlus", "Hide CisoPlus",
    "CisoPlus Process", "CisoPlus_Systray", "CisoPlus Directory", "Custom Icon", "Custom Software",
    "Custom Extensions", "USE_PNG Default", "PNG Default", "Left Margin", "PNG_Save Count",
    "PNG Counter", "Image Top_Left", "Image Top_Right", "Image Bottom_Left", "Image Bottom_Right",
    "Transparent Main", "Transparent Explorer", "Transparent Records", "Transparent Ciso",
    "Transparent Guide+", "Transparent Web", "USB Stream", "NET Stream", "Dir", "Path",
    "POPstation Dir", "DocMaker Exe", "DocMaker Dir", "Media Controls", "Info", "Small Pic",
    "Large Pic", "Browse Dir",
};
// This is derived from the array, so adding a key grows both the written file and the hundred-read
// loop; as listed it is 100.
constexpr int kKeyCount = int(sizeof(kKeys) / sizeof(kKeys[0]));

// A realistic Opt.ini: 100 keys of [Settings] with paths, flags and numbers, the [ADS] and
// [INI] sections and two favourites lists.
QByteArray optIni()
{
    QByteArray text = "[Settings]\r\n";
    for (int i = 0; i < kKeyCount; ++i) {
        QByteArray value;
        // Values cycle through four shapes by index. For example, i = 2 (Minutes) gets
        // "/home/user/PSP Tools/some folder/tool-2", and i = 3 (Hide Explore) gets 3 * 37 = "111".
        switch (i % 4) {
        case 0: value = "1"; break;
        case 1: value = "True"; break;
        case 2: value = "/home/user/PSP Tools/some folder/tool-" + QByteArray::number(i); break;
        default: value = QByteArray::number(i * 37); break;
        }
        text += QByteArray(kKeys[i]) + '=' + value + "\r\n";
    }
    // After [Settings] come [ADS] and [INI], each after a blank CRLF line; the [INI] Path value
    // keeps its double quotes.
    text += "\r\n[ADS]\r\nLarge Hide=0\r\nLarge Refresh=1\r\nLarge Time=5\r\n"
            "Small Hide=0\r\nSmall Refresh=1\r\nSmall Time=5\r\n"
            "\r\n[INI]\r\nPath=\"/media/user/PSP/ISO\"\r\n";
    // Two passes add "USB_NET Favorites", "USB_NET Links", "CSO Favorites" and "CSO Links", each
    // with keys 1 to 8, all after [Settings].
    for (const char *pair : {"USB_NET", "CSO"}) {
        text += "\r\n[" + QByteArray(pair) + " Favorites]\r\n";
        for (int i = 1; i <= 8; ++i)
            text += QByteArray::number(i) + "=Favourite " + QByteArray::number(i) + "\r\n";
        text += "\r\n[" + QByteArray(pair) + " Links]\r\n";
        for (int i = 1; i <= 8; ++i)
            text += QByteArray::number(i) + "=/home/user/games/folder " + QByteArray::number(i) + "\r\n";
    }
    return text;
}

class OptIniFixture
{
public:
    OptIniFixture()
    {
        // QUORVANE_HOME is set to the temporary folder before Opt.ini is written into it; the
        // variable is left set after the fixture is gone.
        qputenv("QUORVANE_HOME", m_dir.path().toLocal8Bit());
        QFile f(m_dir.filePath(QStringLiteral("Opt.ini")));
        // If the file cannot be opened, nothing is written and the benchmark still runs.
        if (f.open(QIODevice::WriteOnly))
            f.write(optIni());
    }

private:
    // Constructed before the constructor body runs, so its path is ready; the folder and Opt.ini
    // are removed when the fixture leaves scope.
    QTemporaryDir m_dir;
};

void BM_ReadOptOneKey(benchmark::State &state)
{
    OptIniFixture fixture;
    const QString section = QStringLiteral("Settings");
    // kKeyCount / 2 = 50 selects "Auto Start", whose value is 50 % 4 = 2, a path, in the middle of
    // [Settings].
    const QString key = QString::fromUtf8(kKeys[kKeyCount / 2]);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadOpt(section, key));
}
BENCHMARK(BM_ReadOptOneKey)->Unit(benchmark::kMicrosecond);

// What the loader does: a hundred reads, every key once.
void BM_ReadOptHundredKeys(benchmark::State &state)
{
    OptIniFixture fixture;
    const QString section = QStringLiteral("Settings");
    // The keys are converted to QString once, outside the timed loop, so only the ReadOpt calls
    // are measured.
    QStringList keys;
    for (const char *k : kKeys)
        keys << QString::fromUtf8(k);
    for (auto _ : state) {
        for (const QString &key : keys)
            benchmark::DoNotOptimize(ReadOpt(section, key, QString()));
    }
}
// Milliseconds, since one iteration is a hundred reads.
BENCHMARK(BM_ReadOptHundredKeys)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
