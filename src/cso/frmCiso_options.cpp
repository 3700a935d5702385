// The compressor's own tool options: each control keeps its key in Opt.ini ("Settings"),
// written at every change and read back at Load.
#include "frmCiso.h"

#include "CsoUi.h"
#include "ReportError.h"
#include "SettingsStore.h"
#include "Twips.h"
#include "ucUpDownBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using namespace CsoUi;

namespace {

// The section name given to every WriteOpt and ReadOpt call in this file.
const QString kSettings = QStringLiteral("Settings");
// The level tip is shared by ucUpDownBox3, ucQ and the lblQ label.
const QString kLevelTip = QStringLiteral("level: 1-9 compress ISO to CSO (1=fast/large - 9=small/slow)");

// The switch boxes of the cisoplus panel: box, its label, the switch, key, position and tip.
struct SwitchBox
{
    // Object names of the check box and its label; later code finds the widgets again by these
    // names with findChild.
    const char *box;
    const char *label;
    // The label's caption is also the switch text that switches() passes on, so changing it here
    // changes the emitted switch.
    const char *caption;
    // The settings key; for the -rm_ boxes the key is the switch text itself.
    const char *key;
    // Twip positions: the label starts 225 twips right of the 195-twip box and is labelWidth wide.
    int left, top, labelWidth;
    const char *tip;
};

// Every entry gets a box and a label in buildOptionColumn and a writer in connectOptions. switchOf
// also looks up its keys here, for each name in kLoadOrder.
constexpr SwitchBox kSwitches[] = {
    {"chkT", "lblT", "-t", "threshold percentage", 1560, 240, 180, "Threshold Percentage [00-99]"},
    {"chkOpt", "lblOpt", "-opt", "optimized compression", 1560, 480, 840, "Optimized Compression"},
    {"chkMT", "lblMT", "-MT", "threaded compression", 2640, 480, 600, "Threaded Compression"},
    {"chkVid", "lblVid", "-vid", "video files", 1560, 720, 840, "Put's video files in NC areas"},
    {"chkAud", "lblAud", "-aud", "audio files", 2640, 720, 600, "Put's audio files in NC areas"},
    {"chkExt", "lblExt", "-ext", "file extension", 1560, 960, 345, ".XX1.XX2.XXN: where XX1 to XXN are file extension's"},
    {"chkRm_Aud", "lblRm_Aud", "-rm_aud", "-rm_aud", 1560, 1200, 840, "Put audio files in Lost area to reduce CSO size"},
    {"chkRm_Vid", "lblRm_Vid", "-rm_vid", "-rm_vid", 2640, 1200, 800, "Put video files in Lost area to reduce CSO size."},
    {"chkRm_Update", "lblRm_Update", "-rm_update", "-rm_update", 1560, 1440, 1070, "put the update files in Lost area. The game must be playable, "},
    {"chkRm_Ext", "lblRm_Ext", "-rm_ext", "-rm_ext", 2640, 1440, 800, "If -ext.XX1.XX2.XXN is set, the files will be send in Lost area."},
    // The level switch of the compress mode stands in the left column.
    {"chkl", "lblI", "-l", "compression level", 600, 360, 120, "level: 1-9 compress ISO to CSO (1=fast/large - 9=small/slow)"},
};

// The order Load reads the boxes in.
constexpr const char *kLoadOrder[] = {"chkOpt", "chkMT", "chkRm_Update", "chkl", "chkT", "chkVid",
                                      "chkAud", "chkExt", "chkRm_Aud", "chkRm_Ext", "chkRm_Vid"};

// txtT takes digits, ".", blanks and Backspace; every other character is dropped.
class ThresholdKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    // Returning true swallows the key; only KeyPress events are judged, and all other events go to
    // the base filter.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        // drop starts false, so a key the lambda does not judge gets through.
        bool drop = false;
        Guarded(QStringLiteral("Ciso"), QStringLiteral("txtT Key"), [&] {
            const QString text = static_cast<QKeyEvent *>(event)->text();
            if (text.isEmpty())
                return; // keys without a character (arrows, Delete) are not filtered
            const QChar c = text.at(0);
            // isDigit also accepts digits of other scripts, so the code below 128 keeps to ASCII
            // 0-9; QChar(8) is Backspace.
            drop = !(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.') && c != QLatin1Char(' ')
                && c != QChar(8);
        });
        return drop;
    }
};

// A linear search by object name. An unknown name gets the first entry (chkT) instead of a null
// result; each name in kLoadOrder is in kSwitches.
const SwitchBox &switchOf(const char *box)
{
    for (const SwitchBox &s : kSwitches)
        if (qstrcmp(s.box, box) == 0)
            return s;
    return kSwitches[0];
}

} // namespace

// Builds the switch column inside Frame3 from kSwitches, then adds the level and -q spin boxes and
// the two text boxes, all with 7-point captions.
void frmCiso::buildOptionColumn()
{
    QWidget *f = Frame3;
    for (const SwitchBox &s : kSwitches) {
        check(f, s.box, Twips::rect(s.left, s.top, 195, 195), QLatin1String(s.tip));
        QLabel *l = label(f, s.label, Twips::rect(s.left + 225, s.top, s.labelWidth, 195), QLatin1String(s.caption));
        l->setFont(uiFont(7.0));
        l->setToolTip(QLatin1String(s.tip));
    }
    ucUpDownBox3 = spin(f, "ucUpDownBox3", Twips::rect(960, 360, 480, 255));
    ucUpDownBox3->setToolTip(kLevelTip);
    label(f, "lblQ", Twips::rect(795, 960, 165, 195), QStringLiteral("-q"))->setToolTip(kLevelTip);
    ucQ = spin(f, "ucQ", Twips::rect(960, 960, 480, 255));
    ucQ->setToolTip(kLevelTip);

    // The default "99" and the maximum length of 2 match the [00-99] range in the tip. The
    // filter's parent is txtT, so it is deleted along with it.
    txtT = textBox(f, "txtT", Twips::rect(1950, 240, 225, 195), QStringLiteral("99"));
    txtT->setMaxLength(2);
    txtT->setToolTip(QStringLiteral("Threshold Percentage [00-99]"));
    txtT->installEventFilter(new ThresholdKeys(txtT));
    txtExt = textBox(f, "txtExt", Twips::rect(2120, 960, 1245, 195), QStringLiteral(".xpac.res"));
    txtExt->setToolTip(QStringLiteral(".XX1.XX2.XXN: where XX1 to XXN are file extension's"));
    for (QLineEdit *t : {txtT, txtExt})
        t->setFont(uiFont(7.0));
}

// Must run after buildOptionColumn, since the boxes are found by object name and the spin and text
// members must already exist.
void frmCiso::connectOptions()
{
    for (const SwitchBox &s : kSwitches) {
        QCheckBox *box = findChild<QCheckBox *>(QLatin1String(s.box));
        const QString key = QLatin1String(s.key);
        // The box's value: 0 clear, 1 ticked, 2 greyed.
        connect(box, &QCheckBox::stateChanged, this, [key](int state) {
            // A ticked box writes "1", a cleared one "0", and a greyed one "2", the same values
            // loadOptions accepts.
            WriteOpt(kSettings, key, QString::number(state == Qt::Checked ? 1 : (state == Qt::Unchecked ? 0 : 2)));
        });
    }
    const std::pair<ucUpDownBox *, const char *> spins[] = {
        {ucUpDownBox1, "Ciso Compress"}, {ucUpDownBox3, "-ln lvl"}, {ucQ, "-qn lvl"}};
    for (const auto &[spin, key] : spins) {
        const QString k = QLatin1String(key);
        ucUpDownBox *box = spin; // a structured binding is not captured by every compiler
        connect(box, &ucUpDownBox::change, this, [box, k] { WriteOpt(kSettings, k, QString::number(box->Value())); });
    }
    const std::tuple<QLineEdit *, const char *, const char *> texts[] = {
        {txtT, "percentages", "txtT ch"}, {txtExt, "extensions", "txtExt ch"}};
    for (const auto &[box, key, procedure] : texts) {
        const QString k = QLatin1String(key);
        const QString proc = QLatin1String(procedure);
        QLineEdit *t = box;
        // setText from loadOptions fires this too. A stored "9 9" first sets "99" and returns, and
        // the second call then writes "99" back.
        connect(t, &QLineEdit::textChanged, this, [t, k, proc](const QString &text) {
            Guarded(QStringLiteral("Ciso"), proc, [&] {
                // Blanks go; setting the text runs this once more with the clean text.
                QString clean = text;
                clean.remove(QLatin1Char(' '));
                if (clean != text) {
                    t->setText(clean);
                    return;
                }
                WriteOpt(kSettings, k, text);
            });
        });
    }
}

// Reads the spin value first, then the boxes in kLoadOrder, then the other two spins and the
// texts. Each change a setter makes can fire the writers connected above.
void frmCiso::loadOptions()
{
    // A value that is no whole number leaves the control as it is; a missing text empties its box.
    auto number = [](const QString &key) -> std::optional<int> {
        bool ok = false;
        // Trimmed first, so " 5 " reads as 5; an empty value or "5x" fails toInt and gives no
        // value.
        const int n = ReadOpt(kSettings, key).trimmed().toInt(&ok);
        return ok ? std::optional(n) : std::nullopt;
    };
    if (const auto n = number(QStringLiteral("Ciso Compress")))
        ucUpDownBox1->setValue(*n);
    for (const char *box : kLoadOrder) {
        // A check box takes 0, 1 and 2 (greyed); another number is not a value it can hold.
        const auto n = number(QLatin1String(switchOf(box).key));
        // A stored "3" or "-1" is skipped and the box keeps its current state.
        if (n && *n >= 0 && *n <= 2)
            findChild<QCheckBox *>(QLatin1String(box))
                ->setCheckState(*n == 0 ? Qt::Unchecked : (*n == 1 ? Qt::Checked : Qt::PartiallyChecked));
    }
    if (const auto n = number(QStringLiteral("-ln lvl")))
        ucUpDownBox3->setValue(*n);
    if (const auto n = number(QStringLiteral("-qn lvl")))
        ucQ->setValue(*n);
    txtT->setText(ReadOpt(kSettings, QStringLiteral("percentages")));
    txtExt->setText(ReadOpt(kSettings, QStringLiteral("extensions")));
}

CsoCommandLine::PlusOptions frmCiso::plusOptions() const
{
    // A flag counts when its box's value is 1 (ticked, not greyed).
    auto on = [this](const char *box) {
        return findChild<QCheckBox *>(QLatin1String(box))->checkState() == Qt::Checked;
    };
    CsoCommandLine::PlusOptions o;
    o.opt = on("chkOpt");
    o.mt = on("chkMT");
    o.rmUpdate = on("chkRm_Update");
    o.level = on("chkl");
    o.threshold = on("chkT");
    o.vid = on("chkVid");
    o.aud = on("chkAud");
    o.ext = on("chkExt");
    o.rmVid = on("chkRm_Vid");
    o.rmAud = on("chkRm_Aud");
    o.rmExt = on("chkRm_Ext");
    // The spin values and texts are copied whether or not their boxes are ticked; pairing them
    // with the flags is left to the reader of PlusOptions.
    o.levelValue = ucUpDownBox3->Value();
    o.qualityValue = ucQ->Value();
    o.thresholdText = txtT->text();
    o.extensions = txtExt->text();
    return o;
}

CsoCommandLine::Switches frmCiso::switches() const
{
    // Each switch word is the current caption of the label with that object name, for example
    // "-opt" for lblOpt.
    auto caption = [this](const char *name) { return findChild<QLabel *>(QLatin1String(name))->text(); };
    CsoCommandLine::Switches s;
    s.com = caption("lblCom");
    s.dec = caption("lblDec");
    s.est = caption("lblEst");
    s.opt = caption("lblOpt");
    s.mt = caption("lblMT");
    s.rmUpdate = caption("lblRm_Update");
    s.level = caption("lblI");
    s.quality = caption("lblQ");
    s.threshold = caption("lblT");
    s.vid = caption("lblVid");
    s.aud = caption("lblAud");
    s.ext = caption("lblExt");
    s.rmVid = caption("lblRm_Vid");
    s.rmAud = caption("lblRm_Aud");
    s.rmExt = caption("lblRm_Ext");
    s.quote = lblADD->text();
    return s;
}
