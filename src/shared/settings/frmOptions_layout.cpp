// The settings window's controls: the window frame from the design's table (twips), the twelve
// pages laid out in the page area, and the hidden fields.
#include "frmOptions.h"

#include "AppPaths.h"
#include "ResourceImage.h"
#include "ArtPalette.h"
#include "ButtonEx.h"
#include "ControlPaint.h"
#include "ControlsAccessibility.h"
#include "SharedLook.h"
#include "ProgramIcons.h"
#include "ShownPicture.h"
#include "TrayIcons.h"
#include "Twips.h"
#include "ToolWatch.h"
#include "VbScrollBar.h"
#include "WinColor.h"
#include "ucSlider.h"
#include "UpdateCheck.h"
#include "ucUpDownBox.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include <utility>

namespace {

// Builds the object name of one element of a control array in the form "name(i)":
// indexed("Label4", 3) gives "Label4(3)". Every arrayed control on the pages is named this way.
QString indexed(const char *name, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

// Creates a widget of type T as a child of parent, so Qt's parent ownership deletes it along with
// the page. The rectangle is in the parent's coordinates, which for page controls means pixels
// inside the group box.
template <class T>
T *place(QWidget *parent, const QString &name, QRect r)
{
    auto *w = new T(parent);
    w->setObjectName(name);
    w->setGeometry(r);
    return w;
}

// A checkbox with a caption and an optional tooltip; an empty tip leaves it without one. It starts
// unchecked unless the caller sets a state afterwards.
QCheckBox *check(QWidget *p, const QString &name, const QString &caption, QRect r,
                 const QString &tip = QString())
{
    auto *c = place<QCheckBox>(p, name, r);
    c->setText(caption);
    c->setToolTip(tip);
    return c;
}

// Option buttons carry no caption, so the label beside them or the tooltip says what they are. Qt
// makes option buttons that share a parent widget exclusive, so each page's set acts as one
// choice.
QRadioButton *option(QWidget *p, const QString &name, QRect r, const QString &tip = QString())
{
    auto *o = place<QRadioButton>(p, name, r);
    o->setToolTip(tip);
    return o;
}

// A label; those that hold a field of the settings record show it once the window is bound to
// the record.
FieldLabel *label(QWidget *p, const QString &name, const QString &text, QRect r)
{
    // The false passed here, against true in pathLabel, is the only difference in how these two
    // helpers construct a FieldLabel.
    auto *l = new FieldLabel(p, false);
    l->setObjectName(name);
    l->setGeometry(r);
    l->setText(text);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

// Path labels also get mouse tracking, so they receive move events with no button held. They also
// get the dynamic property "pathTip", which other code can query to tell them apart from plain
// labels.
FieldLabel *pathLabel(QWidget *p, const QString &name, const QString &text, QRect r)
{
    auto *l = new FieldLabel(p, true);
    l->setObjectName(name);
    l->setGeometry(r);
    l->setText(text);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->setMouseTracking(true);
    l->setProperty("pathTip", true);
    return l;
}

QLineEdit *textBox(QWidget *p, const QString &name, const QString &text, QRect r)
{
    auto *e = place<QLineEdit>(p, name, r);
    e->setText(text);
    return e;
}

// The up-down boxes are recoloured from the art palette so they match the dark body instead of the
// platform's field colours. The range is given before the value, so the value is set only once its
// limits are in place.
ucUpDownBox *spin(QWidget *p, const QString &name, int min, int max, int value, QRect r,
                  const QString &tip = QString())
{
    auto *s = place<ucUpDownBox>(p, name, r);
    s->setMin(min);
    s->setMax(max);
    s->setValue(value);
    s->setBackColor(WinColor::fromQColor(ArtPalette::bodyBottom()));
    s->setForeColor(WinColor::fromQColor(ArtPalette::text()));
    s->setToolTip(tip);
    return s;
}

// An interval bar: 120 at the top, 1 at the bottom, steps of 1; a dragged thumb changes the value
// when it is released.
VbScrollBar *intervalBar(QWidget *p, const QString &name, QRect r, int value)
{
    // The two constructor numbers are the range described above. With single and page steps both
    // 1, a click on an arrow or in the trough moves the value by exactly one.
    auto *bar = new VbScrollBar(120, 1, p);
    bar->setObjectName(name);
    bar->setGeometry(r);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    bar->setTracking(false);
    bar->setValue(value);
    return bar;
}

// A skinned button of the window's look; its size picks the skin set.
ButtonEx *button(QWidget *p, const QString &name, const QString &caption, QPoint at, QSize size,
                 const QString &tip = QString())
{
    // The skin set comes from the requested size, so buttons of equal size share one skin. The
    // button is then resized to that size and moved so its top-left corner is at the given point.
    auto *b = new ButtonEx(p);
    b->setObjectName(name);
    b->applySkin(ButtonEx::skinSetName(size));
    b->resize(size);
    b->move(at);
    b->setCaption(caption);
    b->setToolTipText(tip);
    return b;
}

// The "..." picker buttons.
ButtonEx *picker(QWidget *p, const QString &name, QPoint at, const QString &tip = QString())
{
    // Every picker is 20 by 16 pixels, so all of them get the same skin set.
    return button(p, name, QStringLiteral("..."), at, QSize(20, 16), tip);
}

// A picture label, its picture scaled to its place.
QLabel *pictureLabel(QLabel *l, const QString &name, QRect r, const QString &tip)
{
    // Takes a label that is already constructed, so plain QLabels and ShownPicture labels share
    // one naming, placing and tooltip step. Scaled contents stretch any pixmap set later to fill
    // the rectangle.
    l->setObjectName(name);
    l->setGeometry(r);
    l->setScaledContents(true);
    l->setToolTip(tip);
    return l;
}

// One of the program's own pictures, read when the label is first shown.
QLabel *shownPicture(QWidget *p, const QString &name, QRect r, const QStringList &resources, const QString &tip)
{
    return pictureLabel(new ShownPicture(p, resources), name, r, tip);
}

// Picture `index` of the program icons, read when the label is first shown.
ShownPicture *iconPicture(QWidget *p, int index, QRect r, const QString &tip)
{
    // The lambda captures index by value because it runs later, when the label first shows, after
    // the loop variable is gone. The object name uses the array form, so index 2 gives
    // "imgIcon(2)".
    auto *l = new ShownPicture(p, [index] { return ProgramIcons::picture(index); });
    pictureLabel(l, indexed("imgIcon", index), r, tip);
    return l;
}

void textColour(QWidget *w, const QColor &c)
{
    // Only WindowText changes. setColor without a group sets the active, inactive and disabled
    // groups alike, so the colour holds even when the control is disabled.
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    w->setPalette(pal);
}

QPixmap resourcePixmap(const QString &relative)
{
    return ResourceImage::pixmap(relative);
}

// The first of `names` that exists among the resources.
QPixmap firstPixmap(std::initializer_list<const char *> names)
{
    // Tries each name in order and returns the first one that loads, so a missing
    // "images/ISO-16.png" falls back to "images/ISO.png". If no name loads, it returns a null
    // pixmap.
    for (const char *n : names) {
        const QPixmap p = resourcePixmap(QLatin1String(n));
        if (!p.isNull())
            return p;
    }
    return QPixmap();
}

// The yellow text of each process status label while it reads "Idle"; the NET host, USB host and
// both compressor pages all use it.
const QColor kStatusIdle(255, 255, 0);

// What a screen reader calls the controls that have no caption of their own and no label beside
// them (the page's title would name them otherwise). Tooltips name the rest when the window shows.
void nameControls(frmOptions &o)
{
    using ControlsAccessibility::setName;
    // Needs every page built first, since it reads the members the page builders set; buildFrame
    // calls it last for that reason, and calling it earlier would read controls that do not exist
    // yet.
    setName(o.List1, QStringLiteral("Settings pages"));
    setName(o.ButtonEx10, QStringLiteral("Support - Donate!"));
    setName(o.txtTime, QStringLiteral("Auto Refresh minutes"));
    setName(o.txt_L_Time, QStringLiteral("Large panel refresh minutes"));
    setName(o.txt_S_Time, QStringLiteral("Small panel refresh minutes"));
    setName(o.ucPort, QStringLiteral("Port"));
    setName(o.txtPassword, QStringLiteral("Password"));
    setName(o.ucMaxClient, QStringLiteral("Max Clients"));
    setName(o.txtID, QStringLiteral("Product ID"));
    setName(o.ucCounter, QStringLiteral("Counter"));
    setName(o.ListView1, QStringLiteral("File types"));
    setName(o.txtYour_Icon, QStringLiteral("Path to the Icon"));
    setName(o.txtYour_Software, QStringLiteral("Path to the Software"));
    setName(o.txtExt, QStringLiteral("Extensions"));
    // A buddy ties the caption label to the up-down box beside it, so this label names the box and
    // it gets no separate name here.
    o.lblRTBIndent->setBuddy(o.ucRTBIndent);
    // Each slider is named from its caption label; the first becomes "Main opacity". This relies
    // on buildOpacityPage having filled Label4 and ucSlider1 with six entries each.
    for (std::size_t i = 0; i < o.ucSlider1.size(); ++i)
        setName(o.ucSlider1[i], o.Label4[i]->text() + QStringLiteral(" opacity"));
}

} // namespace

void frmOptions::buildFrame()
{
    // The design's "MS Sans Serif" 8.25 is the platform's sans at 8 pt; white text on the dark
    // body of the program's palette.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(8);
    setFont(f);
    QPalette pal = palette();
    // Active and Inactive get identical colours, so the window looks the same with or without
    // focus. The Disabled group is set on its own below, with dimmed text and the lighter body
    // colour as its base.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Window, ArtPalette::panel());
        pal.setColor(group, QPalette::WindowText, ArtPalette::text());
        pal.setColor(group, QPalette::Base, ArtPalette::bodyBottom());
        pal.setColor(group, QPalette::AlternateBase, ArtPalette::body());
        pal.setColor(group, QPalette::Text, ArtPalette::text());
        pal.setColor(group, QPalette::Button, ArtPalette::panel());
        pal.setColor(group, QPalette::ButtonText, ArtPalette::text());
        pal.setColor(group, QPalette::Highlight, ArtPalette::accent());
        pal.setColor(group, QPalette::HighlightedText, ArtPalette::text());
        pal.setColor(group, QPalette::ToolTipBase, ArtPalette::panel());
        pal.setColor(group, QPalette::ToolTipText, ArtPalette::text());
        pal.setColor(group, QPalette::PlaceholderText, ArtPalette::textDisabled());
        pal.setColor(group, QPalette::Light, ArtPalette::border());
        pal.setColor(group, QPalette::Midlight, ArtPalette::border());
        pal.setColor(group, QPalette::Mid, ArtPalette::border());
        pal.setColor(group, QPalette::Dark, QColor(0x14, 0x1B, 0x23));
        pal.setColor(group, QPalette::Shadow, QColor(0x10, 0x16, 0x1C));
    }
    pal.setColor(QPalette::Disabled, QPalette::WindowText, ArtPalette::textDisabled());
    pal.setColor(QPalette::Disabled, QPalette::Text, ArtPalette::textDisabled());
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, ArtPalette::textDisabled());
    pal.setColor(QPalette::Disabled, QPalette::Base, ArtPalette::body());
    setPalette(pal);

    // Window caption label in bold. lbl_Menu_Click beside it starts with no text and zero width;
    // finishLook sizes both once their text is known.
    Label1 = label(this, QStringLiteral("Label1"), QStringLiteral("Quorvane:"), Twips::rect(60, 60, 960, 195));
    QFont bold = f;
    bold.setBold(true);
    Label1->setFont(bold);
    lbl_Menu_Click = label(this, QStringLiteral("lbl_Menu_Click"), QString(), Twips::rect(1260, 60, 0, 195));
    lbl_Menu_Click->setFont(bold);

    // The page list on the left. Sorting is off, so the rows keep the order in which they are
    // inserted below.
    List1 = place<QListWidget>(this, QStringLiteral("List1"), Twips::rect(50, 360, 1080, 2955));
    List1->setSortingEnabled(false);
    List1->setUniformItemSizes(true);
    List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    List1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    List1->setFrameShape(QFrame::NoFrame);
    // Fifteen rows: ten named pages, four blank rows, then Update. Each row is 13 pixels tall, and
    // uniform item sizes spare the list from measuring every row.
    for (const char *row : {"Ciso...", "CisoPlus", "Extensions", "Guide+", "Load", "NetHost", "Opacity",
                            "Settings", "SystemTray", "Unload", "UsbHost", "", "", "", "Update"}) {
        auto *item = new QListWidgetItem(QLatin1String(row), List1);
        item->setSizeHint(QSize(0, 13));
    }
    // Row -1 means no row is current, so no page shows until one is picked.
    List1->setCurrentRow(-1);

    // The twelve frames, all in one place, hidden until a row shows one.
    const char *captions[] = {"Load Options", "Settings", "Icon Settings", "Unload", "NEThost", "Ciso Options",
                              "Guide+", "CisoPlus Options", "USBhost", "Update", "Extension Settings", "Opex"};
    // All twelve frames share the same top-left corner and width; only the height varies. Index 3
    // gets 660, index 6 gets 2625, index 9 gets 1860 and every other index gets 3180, all in
    // twips, so the Unload frame is the short one holding two checkboxes.
    for (int i = 0; i < 12; ++i) {
        int height = 3180;
        if (i == 3)
            height = 660;
        else if (i == 6)
            height = 2625;
        else if (i == 9)
            height = 1860;
        // These names are "Frame0" to "Frame11", without the parentheses that indexed adds.
        auto *g = place<QGroupBox>(this, QStringLiteral("Frame%1").arg(i), Twips::rect(1265, 360, 3570, height));
        g->setTitle(QLatin1String(captions[i]));
        // A page covers the picture behind the page area.
        g->setAutoFillBackground(true);
        g->hide();
        Frame[std::size_t(i)] = g;
    }
    // Frames are indexed by creation order, so the captions above decide which builder fills which
    // frame. Frame[5] and Frame[7] both go to one builder that lays out the two compressor pages
    // alike.
    buildLoadPage(Frame[0]);
    buildSettingsPage(Frame[1]);
    buildIconPage(Frame[2]);
    buildUnloadPage(Frame[3]);
    buildNetHostPage(Frame[4]);
    buildCisoPages(Frame[5], Frame[7]);
    buildGuidePage(Frame[6]);
    buildUsbHostPage(Frame[8]);
    buildUpdatePage(Frame[9]);
    buildExtensionsPage(Frame[10]);
    buildOpacityPage(Frame[11]);

    // The donate button is skinned by name rather than by size and has an empty caption. That is
    // why nameControls gives it an accessible name; Label21 beside it carries the visible text.
    const QRect donate = Twips::rect(50, 3460, 1080, 435);
    ButtonEx10 = new ButtonEx(this);
    ButtonEx10->setObjectName(QStringLiteral("ButtonEx10"));
    ButtonEx10->applySkin(QStringLiteral("donate"));
    ButtonEx10->resize(donate.size());
    ButtonEx10->move(donate.topLeft());
    ButtonEx10->setCaption(QString());
    Label21 = label(this, QStringLiteral("Label21"), QStringLiteral("Support - Donate!"), Twips::rect(1275, 3675, 1545, 195));

    // Save is a skinned ButtonEx, while Close is a plain QPushButton that finishLook restyles.
    // Close takes focus only by tab, so a mouse click does not move focus to it.
    const QRect save = Twips::rect(3000, 3655, 900, 240);
    ButtonEx3 = button(this, QStringLiteral("ButtonEx3"), QStringLiteral("Save"), save.topLeft(), save.size(),
                       QStringLiteral("Save Settings Made"));
    Command4 = place<QPushButton>(this, QStringLiteral("Command4"), Twips::rect(3930, 3655, 900, 240));
    Command4->setText(QStringLiteral("Close"));
    Command4->setToolTip(QStringLiteral("Close Options"));
    Command4->setFocusPolicy(Qt::TabFocus);

    // The update checker is a child of the window, so it is deleted along with it.
    Inet1 = new UpdateChecker(this);
    Inet1->setObjectName(QStringLiteral("Inet1"));
    // The tool check's and the auto refresh's timers run from start-up, without the window.
    ToolWatch *watch = ToolWatch::instance();
    tmrAuto = watch->tmrAuto();
    Timer1 = watch->Timer1();

    // Hidden fields and accessible names come after all twelve pages, because nameControls reads
    // controls that the page builders created.
    buildHiddenFields();
    nameControls(*this);
}

void frmOptions::finishLook()
{
    // std::exchange sets the flag and returns its old value, so the rest runs only on the first
    // call and every later call returns at once.
    if (std::exchange(m_lookFinished, true))
        return;
    // Label1 takes its natural text width but keeps the height it was placed with.
    Label1->resize(Label1->sizeHint().width(), Label1->height());
    if (lbl_Menu_Click->text().isEmpty())
        lbl_Menu_Click->adjustSize(); // a page chosen before sized it already
    // The gradient fill and the hover and pressed colours let the plain Close button blend in
    // beside the skinned Save button.
    Command4->setStyleSheet(QStringLiteral(
        "QPushButton { color: #E8EEF5; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3A4A5C,"
        " stop:1 #2A3746); border: 1px solid #3B4C5F; border-radius: 3px; padding: 0px; }"
        "QPushButton:hover { background: #4A93EA; }"
        "QPushButton:pressed { background: #2566B5; }"));
}

void frmOptions::buildHiddenFields()
{
    // Fields without an editor of their own, below the client area (never seen).
    int top = 280;
    // Each hidden label sits 14 pixels below the one before it, starting at 280: lblIconPath at
    // 280, lblUSBIconPath at 294, and so on down to Label3 at 406. The lambda captures top by
    // reference so each call moves it on.
    auto hidden = [&](const char *name) {
        FieldLabel *l = label(this, QLatin1String(name), QString(), QRect(0, top, 320, 13));
        l->hide();
        top += 14;
        return l;
    };
    lblIconPath = hidden("lblIconPath");
    lblUSBIconPath = hidden("lblUSBIconPath");
    lblNETIconPath = hidden("lblNETIconPath");
    lblCisoIconPath = hidden("lblCisoIconPath");
    lblCisoPlusIconPath = hidden("lblCisoPlusIconPath");
    // The network host's ready-made switches; lblPassword carries the password and is never
    // shown, nor given a tooltip.
    lblReadOnly = hidden("lblReadOnly");
    lblPort = hidden("lblPort");
    lblPassword = hidden("lblPassword");
    lblMaxClient = hidden("lblMaxClient");
    Label3 = hidden("Label3");
}

void frmOptions::buildSettingsPage(QGroupBox *f)
{
    // Stay Ontop and Hide Explore start checked; these are only starting states until the settings
    // are loaded into the controls.
    Check4 = check(f, QStringLiteral("Check4"), QStringLiteral("Stay Ontop"), QRect(6, 16, 110, 16),
                   QStringLiteral("Keep Quorvane FORMS Ontop"));
    Check4->setCheckState(Qt::Checked);
    chkHide_Explore = check(f, QStringLiteral("chkHide_Explore"), QStringLiteral("Hide Explore"), QRect(122, 16, 110, 16));
    chkHide_Explore->setCheckState(Qt::Checked);

    chkRefresh = check(f, QStringLiteral("chkRefresh"), QStringLiteral("Auto Refresh"), QRect(6, 36, 100, 16),
                       QStringLiteral("Auto Refresh Drives"));
    lblMinutes = label(f, QStringLiteral("lblMinutes"), QStringLiteral("00:00"), QRect(108, 36, 36, 16));
    // The minutes readout is drawn in light green so it stands out from the white captions.
    textColour(lblMinutes, QColor(128, 255, 128));
    txtTime = textBox(f, QStringLiteral("txtTime"), QStringLiteral("1"), QRect(150, 35, 34, 18));
    // The refresh interval has a text box and a bar side by side, both starting at 1.
    VScroll1 = intervalBar(f, QStringLiteral("VScroll1"), QRect(184, 35, 14, 18), 1);
    for (int i = 0; i < 2; ++i) {
        // Two step choices: option buttons at x 24 and 68 with captions "1" and "10" at 41 and 85.
        // The first choice is selected.
        optEntervals[std::size_t(i)] = option(f, indexed("optEntervals", i), QRect(24 + i * 44, 55, 16, 16),
                                              QStringLiteral("Interval step"));
        lblEntervals[std::size_t(i)] = label(f, indexed("lblEntervals", i), i == 0 ? QStringLiteral("1") : QStringLiteral("10"),
                                             QRect(41 + i * 44, 55, 20, 16));
    }
    optEntervals[0]->setChecked(true);

    chkPop_Up = check(f, QStringLiteral("chkPop_Up"), QStringLiteral("Pop-Up Snds"), QRect(6, 78, 110, 16),
                      QStringLiteral("Pop-Up Sound"));
    chkPop_Up->setCheckState(Qt::Checked);
    txtPop_Up = textBox(f, QStringLiteral("txtPop_Up"), QString(), QRect(6, 96, 202, 18));
    txtPop_Up->setToolTip(QStringLiteral("Sound File/Path"));
    ButtonEx21 = picker(f, QStringLiteral("ButtonEx21"), QPoint(212, 97), QStringLiteral("Sound File/Path"));

    ButtonEx4 = picker(f, QStringLiteral("ButtonEx4"), QPoint(6, 120), QStringLiteral("Select PopStation Folder"));
    lblPopFolder = pathLabel(f, QStringLiteral("lblPopFolder"), QStringLiteral("X:\\POPSTATION"), QRect(30, 120, 202, 16));

    Label27 = label(f, QStringLiteral("Label27"), QStringLiteral("ADS"), QRect(6, 142, 40, 16));
    // The two advertisement panels, large then small: hide, refresh, minutes and their bar.
    struct Panel
    {
        // Pointers to the member pointers let one loop create both panels and store each control
        // in its own member.
        QCheckBox **hide, **timer;
        QLineEdit **time;
        VbScrollBar **bar;
        const char *letter, *barName, *tip;
        int y;
    };
    // The large panel's row is at y 162 and the small one's at 184. The text box and bar are
    // placed one pixel higher than the checkboxes.
    const Panel panels[] = {
        {&chk_ADS_L_HIDE, &chk_ADS_L_Timer, &txt_L_Time, &VScroll4, "L", "VScroll4", "Large panel", 162},
        {&chk_ADS_S_HIDE, &chk_ADS_S_Timer, &txt_S_Time, &VScroll3, "S", "VScroll3", "Small panel", 184},
    };
    // For each panel, Refresh starts checked and the minutes box and bar start at 5. Names are
    // built from the letter, e.g. "chk_ADS_L_HIDE" or "txt_S_Time".
    for (const Panel &p : panels) {
        const QString letter = QLatin1String(p.letter);
        *p.hide = check(f, QStringLiteral("chk_ADS_%1_HIDE").arg(letter), QStringLiteral("Hide"),
                        QRect(6, p.y, 54, 16), QLatin1String(p.tip));
        *p.timer = check(f, QStringLiteral("chk_ADS_%1_Timer").arg(letter), QStringLiteral("Refresh"),
                         QRect(64, p.y, 70, 16), QLatin1String(p.tip));
        (*p.timer)->setCheckState(Qt::Checked);
        *p.time = textBox(f, QStringLiteral("txt_%1_Time").arg(letter), QStringLiteral("5"), QRect(150, p.y - 1, 34, 18));
        *p.bar = intervalBar(f, QLatin1String(p.barName), QRect(184, p.y - 1, 14, 18), 5);
    }
}

void frmOptions::buildIconPage(QGroupBox *f)
{
    // The pictures are read when the page shows or an icon is made from them.
    for (int i = 0; i < 2; ++i) {
        // Default at i 0 and personal at i 1: option buttons at x 8 and 84, with pictures 0 and 1
        // at x 28 and 104. The default is selected.
        const QString tip = i == 0 ? QStringLiteral("Default Icon") : QStringLiteral("Personal Icon");
        Option1[std::size_t(i)] = option(f, indexed("Option1", i), QRect(8 + i * 76, 30, 16, 16), tip);
        imgIcon[std::size_t(i)] = iconPicture(f, i, QRect(28 + i * 76, 22, 32, 32), tip);
    }
    Option1[0]->setChecked(true);
    ButtonEx1 = picker(f, QStringLiteral("ButtonEx1"), QPoint(142, 30), QStringLiteral("Select your Icon."));

    // Four tray rows at y 70, 96, 122 and 148. Program icons 2 to 5 are drawn at x 160, 20 pixels
    // square and two pixels above their captions.
    const char *names[] = {"Label23", "Label24", "Label25", "Label26"};
    const char *texts[] = {"USBHostfs Systray", "NETHostfs Systray", "Ciso Systray", "CisoPlus Systray"};
    QLabel **labels[] = {&Label23, &Label24, &Label25, &Label26};
    for (int i = 0; i < 4; ++i) {
        const int y = 70 + i * 26;
        *labels[i] = label(f, QLatin1String(names[i]), QLatin1String(texts[i]), QRect(8, y, 120, 16));
        imgIcon[std::size_t(i + 2)] = iconPicture(f, i + 2, QRect(160, y - 2, 20, 20), QStringLiteral("Personal Icon"));
    }
    // The pickers for the rows at 70 and 96 have members of their own; the rows at 122 and 148 use
    // ButtonEx20(0) and ButtonEx20(1).
    ButtonEx18 = picker(f, QStringLiteral("ButtonEx18"), QPoint(134, 70), QStringLiteral("Select your Icon."));
    ButtonEx19 = picker(f, QStringLiteral("ButtonEx19"), QPoint(134, 96), QStringLiteral("Select your Icon."));
    for (int i = 0; i < 2; ++i) {
        ButtonEx20[std::size_t(i)] = picker(f, indexed("ButtonEx20", i), QPoint(134, 122 + i * 26),
                                            QStringLiteral("Select your Icon."));
    }
}

void frmOptions::buildUnloadPage(QGroupBox *f)
{
    // Two unload checkboxes side by side, both starting unchecked.
    chkUSB = check(f, QStringLiteral("chkUSB"), QStringLiteral("Unload USBhost"), QRect(4, 20, 115, 16));
    chkNET = check(f, QStringLiteral("chkNET"), QStringLiteral("Unload NEThost"), QRect(120, 20, 116, 16));
}

void frmOptions::buildNetHostPage(QGroupBox *f)
{
    // Each checkbox caption names a command-line switch, and the control beside it holds that
    // switch's argument. The port accepts 0 to 65000 and starts at 7513.
    chkPort = check(f, QStringLiteral("chkPort"), QStringLiteral("-p Port:"), QRect(6, 17, 104, 18));
    ucPort = spin(f, QStringLiteral("ucPort"), 0, 65000, 7513, QRect(112, 16, 70, 19));
    chkPassword = check(f, QStringLiteral("chkPassword"), QStringLiteral("-l Password"), QRect(6, 39, 104, 18));
    // The password is a secret: shown as dots, and the box starts empty (no built-in password).
    txtPassword = textBox(f, QStringLiteral("txtPassword"), QString(), QRect(112, 38, 120, 19));
    txtPassword->setEchoMode(QLineEdit::Password);
    chkMaxClient = check(f, QStringLiteral("chkMaxClient"), QStringLiteral("-c Max Clients"), QRect(6, 61, 104, 18));
    // Max clients accepts 0 to 20 and starts at 10.
    ucMaxClient = spin(f, QStringLiteral("ucMaxClient"), 0, 20, 10, QRect(112, 60, 50, 19));
    chkReadOnly = check(f, QStringLiteral("chkReadOnly"), QStringLiteral("-r ReadOnly"), QRect(6, 83, 104, 18));

    // This picker has no tooltip; the path label beside it shows what it selects.
    ButtonEx7 = picker(f, QStringLiteral("ButtonEx7"), QPoint(6, 108));
    lblNetHost = pathLabel(f, QStringLiteral("lblNetHost"), QString(), QRect(30, 108, 202, 16));

    Check9 = check(f, QStringLiteral("Check9"), QStringLiteral("Hide NETHost"), QRect(6, 132, 112, 16));
    chkNETSystray = check(f, QStringLiteral("chkNETSystray"), QStringLiteral("Systray Icon"), QRect(122, 132, 110, 16));
    chkRunNET = check(f, QStringLiteral("chkRunNET"), QStringLiteral("Check NET Process"), QRect(6, 152, 160, 16),
                      QStringLiteral("Check running Process - NETHostfs"));
    Label19 = label(f, QStringLiteral("Label19"), QStringLiteral("NETHostfs -"), QRect(6, 174, 84, 16));
    // Index 2 of the status labels is on this page; indexes 0 and 1 are on the USB host page.
    lblUSB_NET_ON[2] = label(f, indexed("lblUSB_NET_ON", 2), QStringLiteral("Idle"), QRect(92, 174, 40, 16));
    textColour(lblUSB_NET_ON[2], kStatusIdle);
}

void frmOptions::buildOpacityPage(QGroupBox *f)
{
    // Six rows 30 pixels apart, from y 22 to 172. Each slider runs 0 to 255 and starts at 255, and
    // its number label starts at "255" to match.
    const char *captions[] = {"Main", "Explorer", "Records", "Ciso", "Guide+", "Web"};
    // The thumb picture is loaded once, outside the loop, and shared by all six sliders.
    const QPixmap thumb = ControlPaint::loadPicture(QStringLiteral("images/slider-thumb.bmp"), true);
    for (int i = 0; i < 6; ++i) {
        const int y = 22 + i * 30;
        Label4[std::size_t(i)] = label(f, indexed("Label4", i), QLatin1String(captions[i]), QRect(6, y, 56, 16));
        auto *s = place<ucSlider>(f, indexed("ucSlider1", i), QRect(64, y, 136, 16));
        s->setOrientation(ucSlider::Horizontal);
        s->setBackColor(WinColor::fromQColor(ArtPalette::panel()));
        s->setMin(0);
        s->setMax(255);
        s->setRailStyle(2);
        s->setSliderIcon(thumb);
        s->setGeometry(64, y, 136, 16);
        s->setValue(255);
        ucSlider1[std::size_t(i)] = s;
        lbl_Opacity[std::size_t(i)] = label(f, indexed("lbl_Opacity", i), QStringLiteral("255"), QRect(204, y, 28, 16));
        // Right alignment lines up the numbers whether they have one, two or three digits.
        lbl_Opacity[std::size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

void frmOptions::buildUsbHostPage(QGroupBox *f)
{
    // The switches without a companion value, two columns.
    struct Switch
    {
        QCheckBox **box;
        const char *name, *caption, *tip;
        int x, y;
    };
    // Two columns at x 6 and 50, rows 18 pixels apart from 17 to 89. Each switch is 42 by 16
    // pixels with its help text as the tooltip.
    const Switch plain[] = {
        {&chk_V, "chk_V", "-v", "Set verbose mode", 6, 17},
        {&chk_VV, "chk_VV", "-vv", "More verbose", 50, 17},
        {&chk_G, "chk_G", "-g", "Specify global bind for the sockets, as opposed to just localhost", 6, 35},
        {&chk_D, "chk_D", "-d", "Print GDB transfers", 50, 35},
        {&chk_C, "chk_C", "-c", "Enable case-insensitive filenames", 6, 53},
        {&chk_M, "chk_M", "-m", "Convert backslashes to forward slashes", 50, 53},
        {&chk_N, "chk_N", "-n", "Daemon mode, the shell is accessed through pcterm", 6, 71},
        {&chk_K, "chk_K", "-k", "Disable keyboard redirection", 50, 71},
        {&chk_H, "chk_H", "-h", "Print this help", 6, 89},
    };
    for (const Switch &s : plain)
        *s.box = check(f, QLatin1String(s.name), QLatin1String(s.caption), QRect(s.x, s.y, 42, 16), QLatin1String(s.tip));

    // The checkbox and its up-down box share one tip. The box accepts 1 to 1000 and starts at
    // 1000.
    const QString baseTip = QStringLiteral("Specify the base async port (default 10000)");
    chk_B = check(f, QStringLiteral("chk_B"), QStringLiteral("-b"), QRect(100, 17, 40, 18), baseTip);
    ucUpDownBase = spin(f, QStringLiteral("ucUpDownBase"), 1, 1000, 1000, QRect(142, 16, 60, 19), baseTip);
    chk_P = check(f, QStringLiteral("chk_P"), QStringLiteral("-p"), QRect(100, 38, 40, 18),
                  QStringLiteral("Specify the product ID of the PSP device"));
    txtID = textBox(f, QStringLiteral("txtID"), QString(), QRect(142, 37, 60, 19));
    const QString timeoutTip = QStringLiteral("Specify the USB timeout (default 1000)");
    chk_T = check(f, QStringLiteral("chk_T"), QStringLiteral("-t"), QRect(100, 59, 40, 18), timeoutTip);
    // The timeout box accepts 0 to 1000 and starts at 1000.
    ucUpDownTimeOut = spin(f, QStringLiteral("ucUpDownTimeOut"), 0, 1000, 1000, QRect(142, 58, 60, 19), timeoutTip);
    chk_F = check(f, QStringLiteral("chk_F"), QStringLiteral("-f"), QRect(100, 80, 40, 18),
                  QStringLiteral("Load the host drive mappings from a file"));
    ButtonEx17 = picker(f, QStringLiteral("ButtonEx17"), QPoint(142, 81), QStringLiteral("Select File"));
    // The mapping path uses the narrower column of the value controls, x 100 and 132 wide, under
    // its picker.
    lblMapping = pathLabel(f, QStringLiteral("lblMapping"), QString(), QRect(100, 99, 132, 16));

    ButtonEx8 = picker(f, QStringLiteral("ButtonEx8"), QPoint(6, 120), QStringLiteral("Select USBHostfs File"));
    lblUSBHost = pathLabel(f, QStringLiteral("lblUSBHost"), QString(), QRect(30, 120, 202, 16));
    Check1 = check(f, QStringLiteral("Check1"), QStringLiteral("Hide USBHost"), QRect(6, 140, 112, 16));
    chkUSBSystray = check(f, QStringLiteral("chkUSBSystray"), QStringLiteral("Systray Icon"), QRect(122, 140, 110, 16));
    chkRunUSB = check(f, QStringLiteral("chkRunUSB"), QStringLiteral("Check USB Process"), QRect(6, 158, 160, 16),
                      QStringLiteral("Check running Process - USBHostfs, USBHostfs_pc"));
    // Two status lines, for the host and for its pc part, use indexes 0 and 1 of the shared status
    // labels.
    Label18 = label(f, QStringLiteral("Label18"), QStringLiteral("USBHostfs -"), QRect(6, 176, 90, 15));
    lblUSB_NET_ON[0] = label(f, indexed("lblUSB_NET_ON", 0), QStringLiteral("Idle"), QRect(100, 176, 40, 15));
    Label20 = label(f, QStringLiteral("Label20"), QStringLiteral("USBHostfs_pc -"), QRect(6, 192, 90, 15));
    lblUSB_NET_ON[1] = label(f, indexed("lblUSB_NET_ON", 1), QStringLiteral("Idle"), QRect(100, 192, 40, 15));
    textColour(lblUSB_NET_ON[0], kStatusIdle);
    textColour(lblUSB_NET_ON[1], kStatusIdle);
}

void frmOptions::buildUpdatePage(QGroupBox *f)
{
    // Label12, Label6 and Label7 form one line with "<>" in the middle; the outer two start empty
    // for other code to fill.
    Label12 = label(f, QStringLiteral("Label12"), QString(), QRect(10, 22, 70, 16));
    Label6 = label(f, QStringLiteral("Label6"), QStringLiteral("<>"), QRect(82, 22, 20, 16));
    Label7 = label(f, QStringLiteral("Label7"), QString(), QRect(104, 22, 128, 16));
    lblstat = label(f, QStringLiteral("lblstat"), QStringLiteral("Check Update"), QRect(10, 44, 150, 16));
    // lblstat looks clickable, with a hand cursor and underline, but keeps the page's text colour.
    lblstat->setCursor(Qt::PointingHandCursor);
    QFont underline = lblstat->font();
    underline.setUnderline(true);
    lblstat->setFont(underline);
    Label13 = label(f, QStringLiteral("Label13"), QString(), QRect(10, 64, 222, 16));
    Label10 = label(f, QStringLiteral("Label10"), QStringLiteral("V"), QRect(10, 90, 16, 16));
    Label10->setToolTip(QStringLiteral("Version Info"));
    Label2 = label(f, QStringLiteral("Label2"), QStringLiteral("Download Page"), QRect(40, 90, 120, 16));
    // Label10 and Label2 share the link colour, the hand cursor and the underlined font.
    for (QLabel *l : {Label10, Label2}) {
        // A link's light blue: over 4.5:1 on the page (the hover accent is not).
        textColour(l, QColor(0x7D, 0xB3, 0xF2));
        l->setCursor(Qt::PointingHandCursor);
        l->setFont(underline);
    }
}

void frmOptions::buildLoadPage(QGroupBox *f)
{
    // Of the five startup checkboxes, only FreeSpace starts checked.
    chkLStartup = check(f, QStringLiteral("chkLStartup"), QStringLiteral("Load At Startup"), QRect(6, 16, 134, 16));
    Check3 = check(f, QStringLiteral("Check3"), QStringLiteral("Auto Hide"), QRect(142, 16, 92, 16));
    Check2 = check(f, QStringLiteral("Check2"), QStringLiteral("Auto Start/Execute"), QRect(6, 34, 134, 16));
    chkISO_Folder = check(f, QStringLiteral("chkISO_Folder"), QStringLiteral("ISO Folder"), QRect(142, 34, 92, 16));
    chkFreeSpace = check(f, QStringLiteral("chkFreeSpace"), QStringLiteral("FreeSpace"), QRect(6, 52, 134, 16));
    chkFreeSpace->setCheckState(Qt::Checked);

    Label11 = label(f, QStringLiteral("Label11"), QStringLiteral("PSP Drive -"), QRect(6, 76, 70, 16));
    lblPSP = pathLabel(f, QStringLiteral("lblPSP"), QStringLiteral("X:\\"), QRect(76, 76, 132, 16));
    ButtonEx2 = picker(f, QStringLiteral("ButtonEx2"), QPoint(212, 76), QStringLiteral("Select PSP Drive!"));

    // Read when the page first shows.
    const QStringList picker{QStringLiteral("images/color-picker.png")};
    Image3 = shownPicture(f, QStringLiteral("Image3"), QRect(6, 100, 16, 16), picker, QStringLiteral("Set Lv BackColor - BackGround"));
    // Both colour values start as "0" until the settings are loaded.
    lblLv_BackColor = label(f, QStringLiteral("lblLv_BackColor"), QStringLiteral("0"), QRect(26, 100, 84, 16));
    Image1 = shownPicture(f, QStringLiteral("Image1"), QRect(120, 100, 16, 16), picker, QStringLiteral("Set Lv ForeColor - Text"));
    lblLv_Color = label(f, QStringLiteral("lblLv_Color"), QStringLiteral("0"), QRect(140, 100, 84, 16));
    for (QLabel *l : {Image3, Image1})
        l->setCursor(Qt::PointingHandCursor);

    chkLvImage = check(f, QStringLiteral("chkLvImage"), QStringLiteral(" Lv Img"), QRect(6, 122, 72, 16),
                       QStringLiteral("Enable Listview Images"));
    chkLvImage->setCheckState(Qt::Checked);
    ButtonEx9 = ::picker(f, QStringLiteral("ButtonEx9"), QPoint(80, 122),
                         QStringLiteral("Select ListView BackGrounds - Tiled(Recommend Small Images)"));
    lblListImage = pathLabel(f, QStringLiteral("lblListImage"), QString(), QRect(104, 122, 128, 16));
    ButtonEx11 = button(f, QStringLiteral("ButtonEx11"), QStringLiteral("Reset"), QPoint(6, 146), QSize(40, 16),
                        QStringLiteral("Clear Listview Images, Check Load, Image Path"));

    // On a desktop without a notification area "Auto Hide" cannot put the window in it: said here
    // for as long as there is none.
    QLabel *noTray = label(f, QStringLiteral("lblNoTray"),
                           QStringLiteral("No notification area on this desktop:\nAuto Hide and Minimize put the "
                                          "window\non the task bar instead."),
                           QRect(6, 166, 226, 42));
    // Top alignment keeps the three-line note anchored under the Reset button.
    noTray->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The note shows exactly when no tray is available and hides when one appears.
    const auto followTray = [noTray](bool available) { noTray->setVisible(!available); };
    // With noTray as the context object, Qt drops the connection when the label is destroyed, so
    // the lambda never runs on a deleted label.
    connect(&TrayIcons::global(), &TrayIcons::trayAvailabilityChanged, noTray, followTray);
    // Called once now for the current state, since the signal only reports changes.
    followTray(TrayIcons::trayAvailable());
}

void frmOptions::buildCisoPages(QGroupBox *ciso, QGroupBox *cisoPlus)
{
    // The execute tip is shared by both pages' Auto Execute checkboxes.
    const QString executeTip = QStringLiteral("Auto Execute: Compression  - De-Compression");
    // One layout for both compressors.
    struct Set
    {
        QGroupBox *f;
        QCheckBox **execute, **remove, **hide, **tray, **run;
        QLabel **caption, **flag;
        FieldLabel **path;
        ButtonEx **pick;
        const char *names[9];
        const char *hideText, *runText, *runTip, *captionText, *pickTip;
    };
    // Ciso fills Frame5 and CisoPlus fills Frame7. The names array runs execute, remove, hide,
    // tray, run, caption, flag, path, pick, so names[7] names the path label and names[8] the
    // picker.
    const Set sets[] = {
        {ciso, &chkExecute, &chkCSODelete, &chkHideCiso, &chkCisoTray, &chkRunCiso, &Label15, &lblCiso_ON, &lblCiso,
         &ButtonEx5,
         {"chkExecute", "chkCSODelete", "chkHideCiso", "chkCisoTray", "chkRunCiso", "Label15", "lblCiso_ON", "lblCiso",
          "ButtonEx5"},
         "Hide Ciso", "Check Ciso Process", "Check Running Ciso Process", "Ciso -", "Select Ciso.exe File"},
        {cisoPlus, &chkCSOPlusExecute, &chkDeleteCisoPlus, &chkHideCisoPlus, &chkCisoPlusTray, &chkRunCisoPlus,
         &Label22, &lblCPlus_ON, &lblCisoPlus, &ButtonEx6,
         {"chkCSOPlusExecute", "chkDeleteCisoPlus", "chkHideCisoPlus", "chkCisoPlusTray", "chkRunCisoPlus", "Label22",
          "lblCPlus_ON", "lblCisoPlus", "ButtonEx6"},
         "Hide CisoPlus", "Check CisoPlus Process", "Check Running CisoPlus Process", "CisoPlus -",
         "Select CisoPlus.exe File"},
    };
    // Both pages get identical positions; only names, texts and tips differ between them.
    for (const Set &s : sets) {
        *s.execute = check(s.f, QLatin1String(s.names[0]), QStringLiteral("Auto Execute"), QRect(6, 16, 104, 16), executeTip);
        *s.remove = check(s.f, QLatin1String(s.names[1]), QStringLiteral("Multi Auto Delete"), QRect(110, 16, 124, 16));
        *s.hide = check(s.f, QLatin1String(s.names[2]), QLatin1String(s.hideText), QRect(6, 34, 104, 16));
        *s.tray = check(s.f, QLatin1String(s.names[3]), QStringLiteral("Systray Icon"), QRect(110, 34, 124, 16));
        *s.run = check(s.f, QLatin1String(s.names[4]), QLatin1String(s.runText), QRect(6, 56, 170, 16), QLatin1String(s.runTip));
        *s.caption = label(s.f, QLatin1String(s.names[5]), QLatin1String(s.captionText), QRect(6, 76, 70, 16));
        *s.flag = label(s.f, QLatin1String(s.names[6]), QStringLiteral("Idle"), QRect(78, 76, 40, 16));
        // Both status flags start as "Idle" in the shared idle yellow.
        textColour(*s.flag, kStatusIdle);
        *s.pick = picker(s.f, QLatin1String(s.names[8]), QPoint(6, 100), QLatin1String(s.pickTip));
        *s.path = pathLabel(s.f, QLatin1String(s.names[7]), QString(), QRect(30, 100, 202, 16));
    }
}

void frmOptions::buildExtensionsPage(QGroupBox *f)
{
    // Cleared first so the list holds exactly two entries: image 0 for "iso" and image 1 for
    // "cso". Each entry prefers the 16-pixel file.
    ImageList1.clear();
    ImageList1.add(firstPixmap({"images/ISO-16.png", "images/ISO.png"}));   // "iso"
    ImageList1.add(firstPixmap({"images/CSO-16.png", "images/CSO.png"}));   // "cso"

    // Three columns in a view 230 pixels wide. The two visible columns take 72 + 155 = 227 pixels,
    // so with column 2 hidden they fit without a horizontal bar.
    ListView1 = place<QTreeWidget>(f, QStringLiteral("ListView1"), QRect(4, 16, 230, 58));
    ListView1->setColumnCount(3);
    ListView1->setHeaderLabels({QStringLiteral("Type"), QStringLiteral("Description"), QStringLiteral("Menu")});
    ListView1->setRootIsDecorated(false);
    ListView1->setIconSize(QSize(16, 16));
    // The type and its description show; the extra menu verb is the row's tooltip.
    ListView1->setColumnWidth(0, 72);
    ListView1->setColumnWidth(1, 155);
    ListView1->setColumnWidth(2, 150);
    ListView1->header()->setFixedHeight(18);
    ListView1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListView1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The menu verb has no room of its own: it stays in the rows' tooltips, not in a cut column.
    ListView1->setColumnHidden(2, true);

    ButtonEx12 = button(f, QStringLiteral("ButtonEx12"), QStringLiteral("&Apply Ico"), QPoint(6, 80), QSize(60, 16),
                        QStringLiteral("Apply Icon Settings"));
    ButtonEx15 = button(f, QStringLiteral("ButtonEx15"), QStringLiteral("&Apply Mnu"), QPoint(70, 80), QSize(60, 16),
                        QStringLiteral("Apply Menu Settings"));
    Label17 = label(f, QStringLiteral("Label17"), QStringLiteral(" Custom Extension Settings "), QRect(6, 102, 226, 14));
    // The design's prompts are the boxes' first texts; the settings loader replaces them, so they
    // stay as placeholders.
    txtYour_Icon = textBox(f, QStringLiteral("txtYour_Icon"), QStringLiteral("Path to the Icon"), QRect(6, 118, 182, 18));
    txtYour_Icon->setPlaceholderText(QStringLiteral("Path to the Icon"));
    ButtonEx13 = picker(f, QStringLiteral("ButtonEx13"), QPoint(192, 119), QStringLiteral("Select Icon Path"));
    // A plain QLabel with no picture and no tooltip; it shows nothing until a picture is set on
    // it.
    imgCustom_Icon = pictureLabel(new QLabel(f), QStringLiteral("imgCustom_Icon"), QRect(216, 119, 16, 16), QString());
    txtYour_Software = textBox(f, QStringLiteral("txtYour_Software"), QStringLiteral("Path to the Software"),
                               QRect(6, 140, 182, 18));
    txtYour_Software->setPlaceholderText(QStringLiteral("Path to the Software"));
    ButtonEx14 = picker(f, QStringLiteral("ButtonEx14"), QPoint(192, 141), QStringLiteral("Select Software Path"));
    txtExt = textBox(f, QStringLiteral("txtExt"), QStringLiteral("Type Extensions Here. Seperate with \":\""),
                     QRect(6, 162, 206, 18));
    // Moves each box to the start of its text, so a text longer than the box shows its beginning
    // rather than its end.
    for (QLineEdit *e : {txtYour_Icon, txtYour_Software, txtExt})
        e->setCursorPosition(0);
    txtExt->setPlaceholderText(QStringLiteral("Type Extensions Here. Seperate with \":\""));
    // The box is narrower than its design text, which it shows scrolled: the tip has it whole.
    txtExt->setToolTip(txtExt->placeholderText());
    Label16 = label(f, QStringLiteral("Label16"), QStringLiteral("Seperate Ext with A Colon \":\""), QRect(6, 186, 164, 16));
    ButtonEx16 = button(f, QStringLiteral("ButtonEx16"), QStringLiteral("&Apply"), QPoint(172, 186), QSize(60, 16),
                        QStringLiteral("Apply Custom - Open With"));
    // The icon and software paths are kept in labels that are hidden at once, so they hold values
    // without taking room on the page.
    lblIcon_Path = pathLabel(f, QStringLiteral("lblIcon_Path"), QString(), QRect(6, 220, 226, 14));
    lblSoftware_Path = pathLabel(f, QStringLiteral("lblSoftware_Path"), QString(), QRect(6, 236, 226, 14));
    lblIcon_Path->hide();
    lblSoftware_Path->hide();
}

void frmOptions::buildGuidePage(QGroupBox *f)
{
    // The save counter accepts 0 to 9999 and starts at 0.
    chkPNGCount = check(f, QStringLiteral("chkPNGCount"), QStringLiteral("Counter"), QRect(6, 18, 80, 18),
                        QStringLiteral("Count the Saves"));
    ucCounter = spin(f, QStringLiteral("ucCounter"), 0, 9999, 0, QRect(90, 17, 60, 19));
    chkPNGDefault = check(f, QStringLiteral("chkPNGDefault"), QStringLiteral("Background Image"), QRect(6, 40, 130, 16),
                          QStringLiteral("Load Background Image on Load"));
    btnPNGDefault = picker(f, QStringLiteral("btnPNGDefault"), QPoint(140, 40),
                           QStringLiteral("Select Default PNG Imager Background"));
    lblPNGDefault = pathLabel(f, QStringLiteral("lblPNGDefault"), QStringLiteral("X:\\Default.*"), QRect(6, 58, 226, 16));
    lblRTBIndent = label(f, QStringLiteral("lblRTBIndent"), QStringLiteral("RichText Indent Margin"), QRect(6, 82, 132, 16));
    // The indent margin accepts 0 to 60 and starts at 21.
    ucRTBIndent = spin(f, QStringLiteral("ucRTBIndent"), 0, 60, 21, QRect(140, 81, 50, 19));

    // The overlay corner: four option buttons at the corners of a small page.
    const char *tips[] = {"Top Left", "Top Right", "Bottom Left", "Bottom Right"};
    const char *marks[] = {"\u250C", "\u2510", "\u2514", "\u2518"};
    for (int i = 0; i < 4; ++i) {
        // i % 2 picks the column (70 or 150) and i / 2 picks the row (108 or 146). Marks sit
        // outside the pair: left ones at x - 14 and right ones at x + 18, so i = 3 puts the option
        // at (150, 146) and its mark at (168, 146).
        const int x = (i % 2) ? 150 : 70;
        const int y = (i / 2) ? 146 : 108;
        opt_Image[std::size_t(i)] = option(f, indexed("opt_Image", i), QRect(x, y, 16, 16), QLatin1String(tips[i]));
        const int mx = (i % 2) ? x + 18 : x - 14;
        Label14[std::size_t(i)] = label(f, indexed("Label14", i), QString::fromUtf8(marks[i]), QRect(mx, y, 12, 16));
        Label14[std::size_t(i)]->setAlignment(Qt::AlignCenter);
    }
    // Top Right is the corner selected at first.
    opt_Image[1]->setChecked(true);
}
