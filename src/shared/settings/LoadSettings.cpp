#include "LoadSettings.h"

#include "AppSettings.h"
#include "Forms.h"
#include "ListLook.h"
#include "ReportError.h"
#include "SettingsStore.h"
#include "WinColor.h"
#include "frmOptions.h"
#include "ucSlider.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

// Each statement of the loader runs on its own (SkipOnError): a failure skips it and nothing is
// reported.
namespace {

using AppSettings::Kind;

class Loader
{
public:
    explicit Loader(frmOptions *options) : m_options(options) {}

    // Reads a key into its field: a control of frmOptions at once, a control of another window
    // when that window is loaded (the main window, during whose Load this runs) or else when it
    // is first made.
    void load(const QString &key, const QString &section = QStringLiteral("Settings")) const
    {
        SkipOnError([&] {
            const AppSettings::Key *k = AppSettings::find(section, key);
            if (!k)
                return;
            const QString text = ReadOpt(k->section, k->key, QString());
            if (k->form == QLatin1String("frmOptions")) {
                AppSettings::applyStoredText(m_options->control(k->control), k->kind, text);
                return;
            }
            toWindow(k->form, k->control, k->kind, text);
        });
    }

    // Puts a stored text into a control of another window, now or when that window is made.
    static void toWindow(const QString &form, const QString &control, Kind kind, const QString &text)
    {
        Forms::whenLoaded(form, [control, kind, text](QObject *w) {
            SkipOnError([&] { AppSettings::applyStoredText(w->findChild<QObject *>(control), kind, text); });
        });
    }

    void load(std::initializer_list<const char *> keys, const QString &section = QStringLiteral("Settings")) const
    {
        for (const char *k : keys)
            load(QLatin1String(k), section);
    }

private:
    frmOptions *m_options;
};

} // namespace

void LoadSettings()
{
    frmOptions *f = frmOptions::instance();
    if (!f)
        return;
    const Loader l(f);

    // 1. Let the splash window paint and pending events run.
    SkipOnError([] { QCoreApplication::processEvents(); });
    // An Opt.ini too large to be a settings file is left alone: the user hears so, over the
    // splash (the window in use), before every setting takes its default.
    SkipOnError([] {
        auto *splash = qobject_cast<QWidget *>(Forms::existing(QStringLiteral("frmProgress")));
        ReportRefusedSettings(splash && splash->isVisible() ? splash : nullptr);
    });
    // 2.
    l.load({"Windows Boot"});
    // 3. Of two stored true values, the later one wins.
    l.load({"USB Stream", "NET Stream"});
    // 4.
    l.load({"Hide UsbHost", "Hide NetHost", "ISO Folder", "Usb_Systray", "Net_Systray", "Ciso_Systray",
            "CisoPlus_Systray"});
    // 5. Each value before its switch box, whose reaction builds the switch text from it.
    l.load({"NET Port", "USE Port", "NET Password", "USE Password", "NET MaxClient", "USE MaxClient", "USE ReadOnly"});
    // 6.
    l.load({"Hide Quorvane", "Auto Start", "Stay Ontop", "Hide Explore"});
    // 7. The browser's "Pop Ups" tick follows the box; the browser takes it when it is made.
    l.load({"Block Pop_Ups"});
    SkipOnError([&] {
        const Qt::CheckState state = f->chkPop_Up->checkState();
        if (state == Qt::PartiallyChecked)
            return;
        frmOptions::setBrowserPopUpTick(state == Qt::Checked);
    });
    // 8.
    l.load({"Pop_Up Sound Path"});
    SkipOnError([&] {
        if (f->txtPop_Up->text().isEmpty())
            f->txtPop_Up->setText(AppSettings::defaultPopUpSound());
    });
    // 9.
    l.load({"Check USB_Process", "Check NET_Process"});
    // 10. The interval before the box; a ticked box starts the auto refresh.
    l.load({"Minutes", "Auto Refresh"});
    SkipOnError([&] {
        if (f->chkRefresh->checkState() == Qt::Checked)
            f->Timer1->start();
    });
    // 11.
    l.load({"Check FreeSpace"});
    // 12.
    l.load({"Dir", "Path"});
    // 13. Of the two "Auto Execute" boxes the later one wins.
    l.load({"Auto Execute", "Auto Delete CSO", "Hide Ciso", "Ciso Process", "Auto CSOPlusExecute",
            "Auto Delete CSOPlus", "Hide CisoPlus", "CisoPlus Process"});
    // 14.
    l.load({"Xpsp", "ListView Image", "Enable Lv_Image", "Lv_ForeColor", "Lv_BackColor"});
    // 15. The lists' colours, each assignment on its own; a text that is no number leaves them.
    // A list whose window is not made yet takes them when it is.
    SkipOnError([&] {
        const int order[] = {2, 3, 4, 5, 1};
        const QString texts[] = {f->lblLv_BackColor->text(), f->lblLv_Color->text()};
        for (int pass = 0; pass < 2; ++pass) {
            const auto colour = AppSettings::wholeNumber(texts[pass]);
            if (!colour)
                continue;
            for (int n : order) {
                ListLook::whenLoaded(n, [pass, c = std::uint32_t(*colour)](QTreeWidget *list) {
                    SkipOnError([&] {
                        if (pass == 0)
                            ListLook::setBackColor(list, c);
                        else
                            ListLook::setForeColor(list, c);
                    });
                });
            }
        }
    });
    // 16.
    l.load({"USE_PNG Default", "PNG Default", "Left Margin", "PNG_Save Count", "PNG Counter", "Image Top_Left",
            "Image Top_Right", "Image Bottom_Left", "Image Bottom_Right"});
    // 17.
    l.load({"USBhostfs", "Nethostfs", "Ciso Directory", "CisoPlus Directory", "POPstation Dir"});
    // 18.
    l.load({"Close Usb", "Close Net"});
    // 19. The mapping file before its switch box, whose reaction checks it.
    l.load({"verbose", "more_verbose", "base_port", "base_port_number", "global_bind", "product_id",
            "product_id_number", "print_transfers", "drive_mapping_file", "drive_mapping", "case_sensative",
            "convert_slashes", "usb_timeout", "usb_timeout_time", "pcterm", "disable_keyboard", "print_help"});
    // 20. The converter's manual folder, then its file list pointed there.
    l.load({"DocMaker Dir", "DocMaker Exe"});
    Forms::whenLoaded(QStringLiteral("frmPOPstation"), [](QObject *wizard) {
        SkipOnError([&] {
            auto *docDir = wizard->findChild<QLineEdit *>(QStringLiteral("txtDocDir"));
            QObject *files = wizard->findChild<QObject *>(QStringLiteral("File1"));
            if (!docDir || !files || !QDir(docDir->text()).exists() || docDir->text().isEmpty())
                return;
            files->setProperty("Path", docDir->text());
        });
    });
    // 21.
    l.load({"Pop Dir"});
    // 22. The explorer's view: all four read first, then the menu ticks set in order.
    SkipOnError([] {
        const char *keys[] = {"Media Controls", "Large Pic", "Small Pic", "Info"};
        QString texts[4];
        for (int i = 0; i < 4; ++i)
            texts[i] = ReadOpt(QStringLiteral("Settings"), QLatin1String(keys[i]), QString());
        for (int i = 0; i < 4; ++i) {
            SkipOnError([&] {
                if (const AppSettings::Key *k = AppSettings::find(QLatin1String(keys[i])))
                    Loader::toWindow(k->form, k->control, k->kind, texts[i]);
            });
        }
    });
    // 23. The custom extension settings; the icon shows when its file loads.
    l.load({"Custom Icon", "Custom Software", "Custom Extensions"});
    SkipOnError([&] {
        const QString icon = f->txtYour_Icon->text();
        if (icon.isEmpty())
            return;
        const QPixmap picture(icon);
        if (!picture.isNull())
            f->imgCustom_Icon->setPixmap(picture);
    });
    // 24. The advertisement panels' options. The panels themselves are an outside component that
    // this program does not have: their calls are skipped.
    l.load({"Large Hide", "Large Refresh", "Small Hide", "Small Refresh", "Large Time", "Small Time"},
           QStringLiteral("ADS"));
    SkipOnError([&] {
        if (f->txt_L_Time->text().isEmpty())
            f->txt_L_Time->setText(QStringLiteral("5"));
        if (f->txt_S_Time->text().isEmpty())
            f->txt_S_Time->setText(QStringLiteral("5"));
    });
    // 25. The opacities: each label, "255" when empty, then each slider from its label.
    const char *windows[] = {"Main", "Explorer", "Records", "Ciso", "Guide+", "Web"};
    for (int i = 0; i < 6; ++i) {
        l.load(QStringLiteral("Transparent ") + QLatin1String(windows[i]));
        SkipOnError([&] {
            if (f->lbl_Opacity[std::size_t(i)]->text().isEmpty())
                f->lbl_Opacity[std::size_t(i)]->setText(QStringLiteral("255"));
        });
    }
    for (int i = 0; i < 6; ++i) {
        SkipOnError([&] {
            QLabel *label = f->lbl_Opacity[std::size_t(i)];
            const auto v = AppSettings::wholeNumber(label->text());
            if (!v)
                return;
            // An opacity beyond 0..255 is held at the nearer end, and the label shows that.
            const int alpha = qBound(0, *v, 255);
            f->ucSlider1[std::size_t(i)]->setValue(alpha);
            if (alpha != *v)
                label->setText(QString::number(alpha));
        });
    }
}
