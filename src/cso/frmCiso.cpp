// The compressor window: controls, Load, the two layouts, the modes, placement and popups.
#include "frmCiso.h"

#include "ButtonEx.h"
#include "ControlsAccessibility.h"
#include "CsoSettings.h"
#include "CsoUi.h"
#include "Forms.h"
#include "ListLook.h"
#include "ProcessStatus.h"
#include "Prompts.h"
#include "ReportError.h"
#include "ResourceImage.h"
#include "Twips.h"
#include "WinColor.h"
#include "modOntop.h"
#include "frmCisoMnu.h"
#include "frmOptions.h"
#include "ucUpDownBox.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QTreeWidget>

using namespace CsoUi;

namespace {

// The module name under which Guarded reports errors from this window's handlers.
const QString kModule = QStringLiteral("Ciso");

// Right-button releases over the list pop up the list menu.
class ReleaseFilter : public QObject
{
public:
    // The callback runs on every right-button release over the watched object.
    ReleaseFilter(QObject *parent, std::function<void()> onRightRelease)
        : QObject(parent), m_fn(std::move(onRightRelease)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
            m_fn();
        // The base filter returns false, so the release still reaches the list; the filter only
        // observes it.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_fn;
};

} // namespace

// The order matters. The panels' tools are set first because buildJobControls derives the panel
// index from p.tool. buildWindow creates Frame1, Frame3 and the sized m_option1 and m_buttonEx3
// lists that both panel builders fill by index. buildCisoPlusPanel wires the option and button
// arrays of both panels, so it must run after buildCisoPanel.
frmCiso::frmCiso()
    : SkinnedForm(QString::fromLatin1(kSingleSkin),
                  Twips::toPx(QSize(SingleWidth, DesignHeight)))
{
    setObjectName(QStringLiteral("frmCiso"));
    setWindowTitle(QStringLiteral("Quorvane: Compress"));
    cdlg.setOwner(this);
    m_panels[0].tool = CsoTool::Ciso;
    m_panels[1].tool = CsoTool::CisoPlus;
    buildWindow();
    buildCisoPanel();
    buildCisoPlusPanel();
    buildOptionColumn();
    connectOptions();
    // Single-shot at 300 ms: every moveEvent restarts it, so cso_window runs once, 300 ms after
    // the last move.
    m_placeCheck = new QTimer(this);
    m_placeCheck->setSingleShot(true);
    m_placeCheck->setInterval(300);
    connect(m_placeCheck, &QTimer::timeout, this, &frmCiso::cso_window);
    // The multi-file list takes the settings' list look when it opens, and a new colour, picture
    // or Reset at once; the window its opacity.
    ListLook::follow(lstView_CSO, /*followsTick=*/false);
    frmOptions::followOpacity(this, 3);
}

frmCiso::~frmCiso() = default;

frmCiso *frmCiso::get()
{
    return Forms::get<frmCiso>(QStringLiteral("frmCiso"));
}

frmCiso *frmCiso::existing()
{
    return Forms::existing<frmCiso>(QStringLiteral("frmCiso"));
}

// --- controls ---

void frmCiso::buildWindow()
{
    // The add order sets each icon's position in the list: cso, iso, unknown, folder.
    imgIconList.add(ResourceImage::pixmap(QStringLiteral("images/cso-list-cso.png")));
    imgIconList.add(ResourceImage::pixmap(QStringLiteral("images/cso-list-iso.png")));
    imgIconList.add(ResourceImage::pixmap(QStringLiteral("images/cso-list-unknown.png")));
    imgIconList.add(ResourceImage::pixmap(QStringLiteral("images/cso-list-folder.png")));

    ButtonEx4 = button(this, "ButtonEx4", Twips::rect(50, 45, 450, 210), QStringLiteral("&File"));
    ButtonEx9 = button(this, "ButtonEx9", Twips::rect(510, 45, 450, 210), QStringLiteral("&Fav's"));
    // Only button code 1 on release pops the menu; Click below covers the keyboard.
    connect(ButtonEx4, &ButtonEx::MouseUp, this, [this](short b, short, float, float) {
        if (b == 1 && menus())
            menus()->popup(menus()->menu);
    });
    connect(ButtonEx9, &ButtonEx::MouseUp, this, [this](short b, short, float, float) {
        if (b == 1 && menus())
            menus()->popup(menus()->mnuCSO_Favs);
    });
    // Space, Return, the access key and the accessibility Press action open them under the
    // button (a mouse click opened them on the release already).
    connect(ButtonEx4, &ButtonEx::Click, this, [this] {
        if (menus())
            menus()->popupUnder(menus()->menu, ButtonEx4);
    });
    connect(ButtonEx9, &ButtonEx::Click, this, [this] {
        if (menus())
            menus()->popupUnder(menus()->mnuCSO_Favs, ButtonEx9);
    });

    lblCaption = label(this, "lblCaption", Twips::rect(1020, 60, 2355, 195),
                       QStringLiteral("Quorvane: Compress"));
    lblCaption->setFont(captionFont());

    // Both resize buttons share one spot and only one is visible at a time; widen (0) starts
    // visible, and isMulti reads whether narrow (1) is shown.
    for (int i = 0; i < 2; ++i) {
        auto *b = new ButtonEx(this);
        b->setObjectName(QStringLiteral("btn_Resize(%1)").arg(i));
        b->applySkin(QLatin1String(i == 0 ? "cso-widen" : "cso-narrow"));
        b->setCaption(QString());
        b->setGeometry(Twips::rect(3330, 60, 90, 180)); // clear of the rounded corner
        b->setToolTipText(i == 0 ? QStringLiteral("Multi-file list") : QStringLiteral("Single file"));
        b->setVisible(i == 0);
        connect(b, &ButtonEx::Click, this, [this, i] { btn_Resize_Click(i); });
        m_resize[size_t(i)] = b;
    }

    // Both frames take the same rectangle and start hidden; preparePanel shows one and hides the
    // other.
    Frame1 = frame(this, "Frame1", Twips::rect(50, 360, 3455, 2805));
    Frame3 = frame(this, "Frame3", Twips::rect(50, 360, 3455, 2805));
    Frame1->hide();
    Frame3->hide();

    lstView_CSO = new QTreeWidget(this);
    lstView_CSO->setObjectName(QStringLiteral("lstView_CSO"));
    lstView_CSO->setAccessibleName(QStringLiteral("Images"));
    // The list starts at x 3600 twips, past the single width of 3555, so it only shows once the
    // window widens to 8595.
    lstView_CSO->setGeometry(Twips::rect(3600, 30, 4960, 3160));
    lstView_CSO->setColumnCount(4);
    lstView_CSO->setHeaderLabels({QStringLiteral("Name TO"), QStringLiteral("Name OF"),
                                  QStringLiteral("Path From/To"), QStringLiteral("File Size")});
    lstView_CSO->headerItem()->setTextAlignment(3, Qt::AlignCenter);
    // Every column fits the list's width, so none is cut at the right edge.
    const int widths[] = {1500, 1350, 1140, 780};
    // The widths add up to 1500 + 1350 + 1140 + 780 = 4770 twips, which leaves 190 of the list's
    // 4960 for its border and scroll bar.
    for (int c = 0; c < 4; ++c)
        lstView_CSO->setColumnWidth(c, Twips::toPx(widths[c]));
    lstView_CSO->setRootIsDecorated(false);
    lstView_CSO->setUniformRowHeights(true);
    lstView_CSO->setIconSize(QSize(16, 16));
    lstView_CSO->setFont(uiFont());
    lstView_CSO->header()->setFont(uiFont());
    lstView_CSO->setSelectionMode(QAbstractItemView::SingleSelection);
    // Mouse events of an item view arrive at its viewport, not at the view itself.
    lstView_CSO->viewport()->installEventFilter(new ReleaseFilter(this, [this] {
        if (menus())
            menus()->popup(menus()->mnuMenu_1);
    }));
    styleList(lstView_CSO);
    // The menu key and Shift+F10 open the list's menu at the current row, as the right button does.
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}) {
        auto *shortcut = new QShortcut(keys, lstView_CSO);
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            QMenu *menu = menus() ? menus()->mnuMenu_1 : nullptr;
            const QTreeWidgetItem *row = lstView_CSO->currentItem();
            // With no current row the rectangle is invalid, and the menu opens at the viewport's
            // top-left corner.
            const QRect r = row ? lstView_CSO->visualItemRect(row) : QRect();
            ControlsAccessibility::popupFromKeyboard(
                menu, lstView_CSO->viewport()->mapToGlobal(r.isValid() ? r.bottomLeft() : QPoint()));
        });
    }

    lstDelete = new QListWidget(this);
    lstDelete->setObjectName(QStringLiteral("lstDelete"));
    lstDelete->setGeometry(Twips::rect(120, 3960, 105, 225));
    lstDelete->hide();

    lblADD = label(this, "lblADD", Twips::rect(120, 4320, 75, 195), QStringLiteral("\""));
    lblADD->hide();

    tmr_Auto_M_Ciso = new QTimer(this);
    tmr_Auto_M_Ciso->setObjectName(QStringLiteral("tmr_Auto_M_Ciso"));
    tmr_Auto_M_PCiso = new QTimer(this);
    tmr_Auto_M_PCiso->setObjectName(QStringLiteral("tmr_Auto_M_PCiso"));
    // Both queue timers tick every QueueIntervalMs (1000 ms) once started; nothing here starts
    // them.
    for (QTimer *t : {tmr_Auto_M_Ciso, tmr_Auto_M_PCiso})
        t->setInterval(QueueIntervalMs);
    connect(tmr_Auto_M_Ciso, &QTimer::timeout, this, &frmCiso::tmr_Auto_M_Ciso_Timer);
    connect(tmr_Auto_M_PCiso, &QTimer::timeout, this, &frmCiso::tmr_Auto_M_PCiso_Timer);
    // Qt calls slots in connection order, so on jobEnded the queue reacts before ownJobChanged
    // does.
    connect(&CsoJobs::instance(), &CsoJobs::jobEnded, this, &frmCiso::queueJobEnded);
    connect(&CsoJobs::instance(), &CsoJobs::jobStarted, this, &frmCiso::ownJobChanged);
    connect(&CsoJobs::instance(), &CsoJobs::jobEnded, this, &frmCiso::ownJobChanged);
    m_panels[0].timer = tmr_Auto_M_Ciso;
    m_panels[1].timer = tmr_Auto_M_PCiso;

    // Null-filled to the highest design index plus one. Option slots 2 and 3 and button slots 3 to
    // 5 stay null.
    m_option1.resize(7, nullptr);
    m_buttonEx3.resize(9, nullptr);
}

void frmCiso::buildCisoPanel()
{
    QWidget *f = Frame1;
    Panel &p = m_panels[0];
    p.frame = Frame1;

    auto *l2 = label(f, "Label2", Twips::rect(360, 240, 1080, 195), QStringLiteral("Compression"));
    l2->setToolTip(QStringLiteral("level: 1-9 compress ISO to CSO (1=fast/large - 9=small/slow)"));
    // A few pixels of room between the caption and its box.
    ucUpDownBox1 = spin(f, "ucUpDownBox1", Twips::rect(1530, 240, 480, 255));
    ucUpDownBox1->setToolTip(l2->toolTip());
    l2->setBuddy(ucUpDownBox1);

    label(f, "Label1(0)", Twips::rect(2280, 120, 390, 195), QStringLiteral("CSO"), Blue);
    label(f, "Label1(1)", Twips::rect(2850, 120, 330, 195), QStringLiteral("ISO"), Blue);
    m_option1[0] = radio(f, "Option1(0)", Twips::rect(2355, 360, 195, 195), QStringLiteral("Compress to CSO"));
    m_option1[1] = radio(f, "Option1(1)", Twips::rect(2880, 360, 195, 195), QStringLiteral("DeCompress to ISO"));
    // Compress is the panel's starting mode.
    m_option1[0]->setChecked(true);

    label(f, "Label6(1)", Twips::rect(120, 720, 450, 195), QStringLiteral("Multi"), Green);
    m_multiFlag[0] = check(f, "chk_M_CSOPlus(0)", Twips::rect(600, 720, 195, 195), QStringLiteral("Multi CSO Plus"));

    // JobControls order: Execute 0, Open 1, Save 2, then the tops 990, 1260, 1680, 1950 and width
    // 3280. A box ending at 80 + 3280 = 3360 twips would overlap buttons at 2520, so Open and Save
    // sit below their boxes.
    buildJobControls(p, {"Text1", "Text2", "lblCheckCiso", "ButtonEx7", "ButtonEx6", 0, 1, 2, 990, 1260, 1680, 1950, 3280});
    Text1 = p.source;
    Text2 = p.destination;
    Text1->setAccessibleName(QStringLiteral("Source"));
    Text2->setAccessibleName(QStringLiteral("Destination"));
    lblCheckCiso = p.status;
    ButtonEx7 = p.showHide;
    ButtonEx6 = p.cancel;
    p.multi = m_multiFlag[0];

    connect(Text1, &QLineEdit::textChanged, this, &frmCiso::Text1_Change);
    connect(ButtonEx6, &ButtonEx::Click, this, &frmCiso::ButtonEx6_Click);
    connect(ButtonEx7, &ButtonEx::Click, this, &frmCiso::ButtonEx7_Click);
}

void frmCiso::buildCisoPlusPanel()
{
    QWidget *f = Frame3;
    Panel &p = m_panels[1];
    p.frame = Frame3;

    label(f, "Label5", Twips::rect(1620, 20, 1800, 195), QStringLiteral("CSO - EST OPTIONS"));
    label(f, "Label1(5)", Twips::rect(120, 120, 390, 195), QStringLiteral("CSO"), Blue);
    m_option1[4] = radio(f, "Option1(4)", Twips::rect(600, 120, 195, 195), QStringLiteral("Compress to CSO"));
    // Compress is this panel's starting mode too.
    m_option1[4]->setChecked(true);
    label(f, "lblCom", Twips::rect(840, 120, 600, 195), QStringLiteral("-com"))->setToolTip(QStringLiteral("Compression"));

    label(f, "Label1(6)", Twips::rect(120, 720, 375, 195), QStringLiteral("EST"), Blue);
    m_option1[6] = radio(f, "Option1(6)", Twips::rect(600, 720, 195, 195),
                         QStringLiteral("Estimate compression rate. No output file is written!"));
    label(f, "lblEst", Twips::rect(840, 720, 600, 195), QStringLiteral("-est"))->setToolTip(QStringLiteral("Estimate Compression"));

    label(f, "Label1(4)", Twips::rect(120, 1320, 330, 195), QStringLiteral("ISO"), Blue);
    m_option1[5] = radio(f, "Option1(5)", Twips::rect(600, 1320, 195, 195), QStringLiteral("DeCompress to ISO"));
    label(f, "lblDec", Twips::rect(840, 1320, 600, 195), QStringLiteral("-dec"))->setToolTip(QStringLiteral("De-Compression"));

    label(f, "Label6(0)", Twips::rect(120, 1560, 450, 195), QStringLiteral("Multi"), Green);
    m_multiFlag[1] = check(f, "chk_M_CSOPlus(1)", Twips::rect(600, 1560, 195, 195), QStringLiteral("Multi CSO Plus"));

    // Here the boxes are 2325 wide and end at 2405, short of the buttons at 2520, so Open and Save
    // share their boxes' tops.
    buildJobControls(p, {"Text6", "Text5", "lblCheckCplus", "ButtonEx8", "ButtonEx5", 6, 7, 8, 1830, 1830, 2190, 2190, 2325});
    Text6 = p.source;
    Text5 = p.destination;
    Text6->setAccessibleName(QStringLiteral("Source"));
    Text5->setAccessibleName(QStringLiteral("Destination"));
    lblCheckCplus = p.status;
    ButtonEx8 = p.showHide;
    ButtonEx5 = p.cancel;
    p.multi = m_multiFlag[1];

    connect(Text6, &QLineEdit::textChanged, this, &frmCiso::Text6_Change);
    connect(ButtonEx5, &ButtonEx::Click, this, &frmCiso::ButtonEx5_Click);
    connect(ButtonEx8, &ButtonEx::Click, this, &frmCiso::ButtonEx8_Click);

    // The arrays' handlers.
    for (int i : {0, 1, 4, 5, 6})
        connect(m_option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                Option1_Click(i);
        });
    for (int i : {0, 1, 2, 6, 7, 8})
        connect(m_buttonEx3[i], &ButtonEx::Click, this, [this, i] { ButtonEx3_Click(i); });
    // Connects the multi Execute button and the multi flag of both panels.
    for (int i = 0; i < 2; ++i) {
        connect(m_multi[size_t(i)], &ButtonEx::Click, this, [this, i] { ButtonEx_Multi_Click(i); });
        connect(m_multiFlag[size_t(i)], &QCheckBox::toggled, this, [this, i] { chk_M_CSOPlus_Click(i); });
    }
}

void frmCiso::buildJobControls(Panel &p, const JobControls &d)
{
    // Source and destination with Open and Save; the status row below: flag, Show/Hide, Cancel,
    // and the single and multi Execute on the same place.
    QWidget *f = p.frame;
    // p.tool must already be set, or the cisoplus panel would take index 0's multi slot.
    const int panelIndex = p.tool == CsoTool::Ciso ? 0 : 1;
    p.source = textBox(f, d.source, Twips::rect(80, d.sourceTop, d.boxWidth, 225), QStringLiteral("Select File"));
    // Writing by design index needs m_buttonEx3 already sized in buildWindow.
    p.open = m_buttonEx3[d.open] = button(f, qPrintable(QStringLiteral("ButtonEx3(%1)").arg(d.open)),
                                          Twips::rect(2520, d.openTop, 900, 240), QStringLiteral("Open"));
    p.destination = textBox(f, d.destination, Twips::rect(80, d.destinationTop, d.boxWidth, 225), QStringLiteral("Save File"));
    p.save = m_buttonEx3[d.save] = button(f, qPrintable(QStringLiteral("ButtonEx3(%1)").arg(d.save)),
                                          Twips::rect(2520, d.saveTop, 900, 240), QStringLiteral("Save"), false);
    p.status = statusLabel(f, d.status, Twips::rect(120, 2520, 390, 240));
    p.showHide = button(f, d.showHide, Twips::rect(600, 2520, 600, 240), QStringLiteral("???"), false);
    p.cancel = button(f, d.cancel, Twips::rect(1560, 2520, 900, 240), QStringLiteral("Cancel"), false);
    p.execute = m_buttonEx3[d.execute] = button(f, qPrintable(QStringLiteral("ButtonEx3(%1)").arg(d.execute)),
                                                Twips::rect(2520, 2520, 900, 240), QStringLiteral("Execute"), false);
    // The multi Execute shares the single Execute's rectangle; chk_M_CSOPlus_Click shows one and
    // hides the other.
    p.multiExecute = m_multi[size_t(panelIndex)] =
        button(f, qPrintable(QStringLiteral("ButtonEx_Multi(%1)").arg(panelIndex)), Twips::rect(2520, 2520, 900, 240),
               QStringLiteral("Execute"), false);
    p.multiExecute->hide();
}

QRadioButton *frmCiso::Option1(int index) const
{
    // QList::value gives nullptr for an absent slot or an index out of range, for example 2 or 7.
    return m_option1.value(index);
}

ButtonEx *frmCiso::ButtonEx3(int index) const
{
    return m_buttonEx3.value(index);
}

ButtonEx *frmCiso::ButtonEx_Multi(int index) const
{
    // Any other index gives nullptr instead of reading past the array.
    return (index == 0 || index == 1) ? m_multi[size_t(index)] : nullptr;
}

ButtonEx *frmCiso::btn_Resize(int index) const
{
    return (index == 0 || index == 1) ? m_resize[size_t(index)] : nullptr;
}

QCheckBox *frmCiso::chk_M_CSOPlus(int index) const
{
    return (index == 0 || index == 1) ? m_multiFlag[size_t(index)] : nullptr;
}

frmCisoMnu *frmCiso::menus() const
{
    return frmCisoMnu::get();
}

// --- Load ---

void frmCiso::Form_Load()
{
    // Every step goes on whatever the one before did.
    if (CsoSettings::stayOnTop())
        PutON(this);
    loadOptions();
    // Both tool folders start at the file system root.
    CisoFolder = QDir::rootPath();
    file_CSO.Path = CisoFolder;
    CisoPlusFolder = QDir::rootPath();
    file_CSO.Path = CisoPlusFolder;
    lstView_CSO->clear();
    // With no listed folder, multiSourceText gives its "Select Folder" text.
    m_listedFolder.clear();
    reshape();
    watchStatusFlags();
    // Jobs outlive the window: a window loaded again offers their buttons.
    for (CsoTool tool : {CsoTool::Ciso, CsoTool::CisoPlus})
        if (!CsoJobs::instance().running(tool).isEmpty())
            offerJobButtons(panel(tool), tool);
}

void frmCiso::watchStatusFlags()
{
    // The process check of the settings window writes both status labels; each change runs the
    // panel's status reaction. The queue writes "ON" itself and runs it directly.
    ProcessStatus *status = CsoSettings::processStatus();
    if (status) {
        status->bindFlag(WatchedTool::Ciso, lblCheckCiso);
        status->bindFlag(WatchedTool::CisoPlus, lblCheckCplus);
        connect(status, &ProcessStatus::flagChanged, this, [this] { pollStatusLabels(); });
    }
    // A check that finds the flag unchanged still rewrites a label the queue wrote.
    if (QTimer *tick = CsoSettings::processTimer())
        connect(tick, &QTimer::timeout, this, &frmCiso::pollStatusLabels);
    // One poll at load runs the reaction for each label whose text already differs from its
    // lastStatus, which starts empty.
    pollStatusLabels();
}

void frmCiso::pollStatusLabels()
{
    // Only a label whose text differs from the last caption its reaction saw triggers
    // statusChanged.
    for (CsoTool tool : {CsoTool::Ciso, CsoTool::CisoPlus})
        if (panel(tool).status->text() != panel(tool).lastStatus)
            statusChanged(tool);
}

// --- layouts ---

bool frmCiso::isMulti() const
{
    // isHidden is used rather than isVisible, so the answer holds while the window itself is not
    // shown.
    return !m_resize[1]->isHidden();
}

std::optional<CsoTool> frmCiso::checkedTool() const
{
    // Menu entry 0 means ciso and entry 2 cisoplus. Entry 0 wins when both are checked, and
    // neither checked gives nullopt.
    frmCisoMnu *m = menus();
    if (!m)
        return std::nullopt;
    if (m->mnuCiso(0)->isChecked())
        return CsoTool::Ciso;
    if (m->mnuCiso(2)->isChecked())
        return CsoTool::CisoPlus;
    return std::nullopt;
}

void frmCiso::showLayout(bool multi)
{
    // The width switches between 3555 and 8595 twips. The height stays at 3225.
    setSkin(QString::fromLatin1(multi ? kMultiSkin : kSingleSkin));
    setDesignSize(Twips::toPx(QSize(multi ? MultiWidth : SingleWidth, DesignHeight)));
    // The button that would lead to the current layout is hidden.
    m_resize[multi ? 0 : 1]->hide();
    m_resize[multi ? 1 : 0]->show();
}

void frmCiso::btn_Resize_Click(int index)
{
    Guarded(kModule, QStringLiteral("btn_Resize_Click "), [&] {
        const std::optional<CsoTool> tool = checkedTool();
        if (index == 0) {
            if (tool) {
                Panel &p = panel(*tool);
                // A panel whose status still reads "Idle" refuses the multi layout and shows the
                // message instead.
                if (p.status->text() == QLatin1String("Idle")) {
                    Prompts::MsgBox(*tool == CsoTool::Ciso
                                        ? QStringLiteral("This function only works with the Check Ciso Process in Options.")
                                        : QStringLiteral("This function only works with the Check CisoPlus Process in Options."),
                                    Prompts::OKOnly + Prompts::Information, QStringLiteral("Quorvane: CSO"), this);
                    return;
                }
                showLayout(true);
                if (menus())
                    menus()->setListEntriesVisible(true);
                // Unticking the other panel's flag runs its chk_M_CSOPlus_Click, which resets it
                // to single texts. An already unticked flag emits nothing.
                m_multiFlag[size_t(other(*tool))]->setChecked(false);
                p.source->setText(multiSourceText());
                p.destination->setText(QStringLiteral("Save Folder"));
                lblCaption->setText(*tool == CsoTool::Ciso ? QStringLiteral("Quorvane: Multi Compress")
                                                           : QStringLiteral("Quorvane Plus: Multi Comp.."));
                p.save->setEnabled(false);
                p.execute->hide();
                p.multiExecute->show();
                p.multi->setChecked(true);
                // The same once more: a flag that was already set does not run its reaction.
                chk_M_CSOPlus_Click(int(*tool));
                applyListLook();
            }
            // These run even with no checked tool, when the layout is left unchanged; a widened
            // window is pulled back on screen here.
            cso_window();
            reshape();
            return;
        }
        if (index == 1) {
            // The layout narrows even with no checked tool; the panels' texts are then left as
            // they are.
            showLayout(false);
            if (!tool)
                return;
            Panel &p = panel(*tool);
            if (menus())
                menus()->setListEntriesVisible(false);
            p.source->setText(QStringLiteral("Select File"));
            p.destination->setText(QStringLiteral("Save File"));
            lblCaption->setText(*tool == CsoTool::Ciso ? QStringLiteral("Quorvane: Compress")
                                                       : QStringLiteral("Quorvane Plus: Compress"));
            p.multiExecute->hide();
            // Execute stays disabled because the boxes now hold placeholders, not a file.
            p.execute->setEnabled(false);
            p.execute->show();
            p.multi->setChecked(false);
        }
    });
}

void frmCiso::chk_M_CSOPlus_Click(int index)
{
    if (index != 0 && index != 1)
        return;
    Panel &p = m_panels[size_t(index)];
    const bool ciso = index == 0;
    // Save is disabled in both branches; the multi branch swaps in the folder text and the multi
    // Execute.
    if (p.multi->isChecked()) {
        p.source->setText(multiSourceText());
        p.destination->setText(QStringLiteral("Save Folder"));
        lblCaption->setText(ciso ? QStringLiteral("Quorvane: Multi Compress") : QStringLiteral("Quorvane Plus: Multi Comp.."));
        p.save->setEnabled(false);
        p.execute->hide();
        p.multiExecute->show();
    } else {
        p.source->setText(QStringLiteral("Select File"));
        p.destination->setText(QStringLiteral("Save File"));
        lblCaption->setText(ciso ? QStringLiteral("Quorvane: Compress") : QStringLiteral("Quorvane Plus: Compress"));
        p.save->setEnabled(false);
        p.multiExecute->hide();
        p.execute->show();
    }
}

void frmCiso::applyListLook()
{
    // The settings' colours (an empty one keeps the list's own) and, while "Lv Img" is ticked,
    // its picture.
    ListLook::apply(lstView_CSO);
}

// --- modes ---

std::optional<CsoMode> frmCiso::mode(CsoTool tool) const
{
    const bool ciso = tool == CsoTool::Ciso;
    // The mode buttons of each tool paired with their modes; cisoplus alone has Estimate.
    const QList<std::pair<int, CsoMode>> buttons = ciso
        ? QList<std::pair<int, CsoMode>>{{0, CsoMode::Compress}, {1, CsoMode::Decompress}}
        : QList<std::pair<int, CsoMode>>{{4, CsoMode::Compress}, {5, CsoMode::Decompress}, {6, CsoMode::Estimate}};
    std::optional<CsoMode> found;
    for (const auto &[index, m] : buttons) {
        if (!m_option1[index]->isChecked())
            continue;
        // A second checked button makes the result nullopt, as does none. Only ciso's button 0
        // checked gives Compress.
        if (found)
            return std::nullopt;
        found = m;
    }
    return found;
}

void frmCiso::Option1_Click(int index)
{
    Guarded(kModule, QStringLiteral("Option 1cl"), [&] {
        switch (index) {
        case 0:
        case 1:
            lblCaption->setText(index == 0 ? QStringLiteral("Quorvane: Compress") : QStringLiteral("Quorvane: De-Compress"));
            // The compression level applies only to Compress, so De-Compress disables it.
            ucUpDownBox1->setEnabled(index == 0);
            if (m_multiFlag[0]->isChecked())
                CSO_FileInst(CisoFolder);
            break;
        case 4:
        case 5:
        case 6: {
            static const char *const captions[] = {"Quorvane Plus: Compress", "Quorvane Plus: De-Compress",
                                                   "Quorvane Plus: Est. Compress"};
            // Index 4, 5 and 6 map to captions 0, 1 and 2: compress, de-compress and estimate.
            lblCaption->setText(QLatin1String(captions[index - 4]));
            if (m_multiFlag[1]->isChecked()) {
                // In the multi layout the source box holds the folder to list.
                CisoPlusFolder = Text6->text();
                // Nothing to list before a folder is chosen.
                if (!isPlaceholder(CisoPlusFolder))
                    FileInst(CisoPlusFolder);
            }
            break;
        }
        default:
            break;
        }
    });
}

// --- placement ---

void frmCiso::cso_window()
{
    const QScreen *s = screen();
    if (!s)
        return;
    // Clamps against the whole screen, not its available area. The right and bottom checks run
    // last, so a window larger than the screen keeps its right and bottom edges on screen.
    const QRect screenRect = s->geometry();
    QPoint pos = this->pos();
    if (pos.y() < screenRect.top())
        pos.setY(screenRect.top());
    if (pos.x() < screenRect.left())
        pos.setX(screenRect.left());
    // With a screen 1920 wide and a 400-pixel window, x 1700 exceeds 1920 - 400 = 1520 and becomes
    // 1520.
    if (pos.x() > screenRect.right() + 1 - width())
        pos.setX(screenRect.right() + 1 - width());
    if (pos.y() > screenRect.bottom() + 1 - height())
        pos.setY(screenRect.bottom() + 1 - height());
    // Moving only on a change stops the loop in which move raises moveEvent, which restarts
    // m_placeCheck and calls this again.
    if (pos != this->pos())
        move(pos);
}

void frmCiso::applyOpacity()
{
    // "Transparent Ciso".
    frmOptions::applyOpacity(this, 3);
}

void frmCiso::resizeEvent(QResizeEvent *event)
{
    SkinnedForm::resizeEvent(event);
    // A layout switch changes the size, and the opacity is applied again after each resize.
    applyOpacity();
}

void frmCiso::moveEvent(QMoveEvent *event)
{
    SkinnedForm::moveEvent(event);
    // A window moved by the window system is pulled back on screen once it rests.
    if (isVisible())
        m_placeCheck->start();
}

void frmCiso::mousePressEvent(QMouseEvent *event)
{
    SkinnedForm::mousePressEvent(event);
    // A press or release pulls the window back on screen at once, without waiting for
    // m_placeCheck.
    cso_window();
}

void frmCiso::mouseReleaseEvent(QMouseEvent *event)
{
    SkinnedForm::mouseReleaseEvent(event);
    cso_window();
}
