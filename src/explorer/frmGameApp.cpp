// The explorer window: its controls, Load, Resize, dragging, the combo picks, the space labels
// and the menus of the top bar.
#include "frmGameApp.h"

#include "AppSettings.h"
#include "ArtPalette.h"
#include "ButtonEx.h"
#include "ControlsAccessibility.h"
#include "ExplorerUi.h"
#include "FileHelpers.h"
#include "FolderSizer.h"
#include "FormDrag.h"
#include "Forms.h"
#include "ListLook.h"
#include "ReportError.h"
#include "SettingsStore.h"
#include "ShellWindows.h"
#include "TextHelpers.h"
#include "Twips.h"
#include "WinColor.h"
#include "frmGameAppMnu.h"
#include "frmOptions.h"
#include "modOntop.h"

#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

using namespace ExplorerUi;

// The controls are built before anything below reads them: the sizer's handler uses lblUsedDir and
// lbl_Info, and ListLook needs both panes.
frmGameApp::frmGameApp()
    : SkinnedForm(QLatin1String(SkinFile), DesignSize)
{
    setObjectName(QStringLiteral("frmGameApp"));
    setWindowTitle(QStringLiteral("Quorvane: Explore"));
    setAccessibleName(QStringLiteral("Quorvane: Explore"));
    setFont(uiFont());
    buildTopBar();
    buildPanes();
    buildMiddle();
    buildHidden();
    // Dragged or moved off the screen (by the program's drag or the window manager's), it comes
    // back once it rests: the press that starts a drag comes before the window moves.
    ShellWindows::keepOnScreenAfterMoves(this, 250);
    // Parented to the window, so it goes with it; its destructor cancels and waits for the worker.
    m_sizer = new FolderSizer(this);
    // A result for a folder other than the one now pointed at is dropped. Otherwise the count goes
    // into the hidden lblUsedDir, whose formatted size setRawCount stores, and the information
    // block is redrawn only when it is shown and already has a "Fol:" line.
    connect(m_sizer, &FolderSizer::measured, this, [this](const QString &folder, std::int64_t bytes) {
        if (folder != m_hoverFolder)
            return;
        setRawCount(lblUsedDir, countText(bytes));
        if (!lbl_Info->isHidden() && lbl_Info->text().contains(QStringLiteral("Fol:")))
            showInfo(true);
    });
    // The listed folders are reloaded when the file-attribute helper is asked to refresh.
    SetExplorerRefresh([] { if (frmGameApp *w = frmGameApp::existing()) w->comp_refresh(); },
                       [] { if (frmGameApp *w = frmGameApp::existing()) w->psp_refresh(); });
    // Both panes take the settings' list look, and the window its opacity, while it lives.
    ListLook::follow(ListView1);
    ListLook::follow(ListView2);
    frmOptions::followOpacity(this, 1);
}

frmGameApp::~frmGameApp()
{
    // Clears the hooks set in the constructor, so the file-attribute helper no longer calls back
    // into the explorer.
    SetExplorerRefresh({}, {});
}

frmGameApp *frmGameApp::get()
{
    // Both lookups go by the object name set in the constructor; the two must match.
    return Forms::get<frmGameApp>(QStringLiteral("frmGameApp"));
}

frmGameApp *frmGameApp::existing()
{
    return Forms::existing<frmGameApp>(QStringLiteral("frmGameApp"));
}

frmGameAppMnu *frmGameApp::menus() const
{
    // May return null; every caller tests it before use.
    return frmGameAppMnu::get();
}

QRadioButton *frmGameApp::Option1(int index) const
{
    // QList::value gives null for an index outside 0 and 1, so callers must pass a valid pane
    // index.
    return m_option1.value(index);
}

// --- controls ---

void frmGameApp::buildTopBar()
{
    btnFile = topButton(this, "btnFile", Twips::rect(50, 50, 450, 210), QStringLiteral("&File"));
    ButtonEx7 = topButton(this, "ButtonEx7", Twips::rect(510, 45, 450, 210), QStringLiteral("&View"));
    ButtonEx5 = topButton(this, "ButtonEx5", Twips::rect(970, 45, 750, 210), QStringLiteral("&Favorites"));
    ButtonEx10 = topButton(this, "ButtonEx10", Twips::rect(1740, 45, 450, 210), QStringLiteral("&Tools"));
    ButtonEx6 = topButton(this, "ButtonEx6", Twips::rect(2205, 45, 450, 210), QStringLiteral("&Help"));
    // File, Favorites and Help come from the explorer's menu form; View and Tools are looked up by
    // object name on the "frmMenu" form. A menu that is not found reaches popupTopMenu as null,
    // and nothing opens.
    connect(btnFile, &ButtonEx::Click, this, [this] { if (auto *m = menus()) popupTopMenu(btnFile, m->mnu); });
    connect(ButtonEx5, &ButtonEx::Click, this, [this] { if (auto *m = menus()) popupTopMenu(ButtonEx5, m->mnuFavs); });
    connect(ButtonEx6, &ButtonEx::Click, this, [this] { if (auto *m = menus()) popupTopMenu(ButtonEx6, m->mnuHelp); });
    connect(ButtonEx7, &ButtonEx::Click, this, [this] {
        if (QObject *shell = Forms::get(QStringLiteral("frmMenu")))
            popupTopMenu(ButtonEx7, shell->findChild<QMenu *>(QStringLiteral("mnuMView")));
    });
    connect(ButtonEx10, &ButtonEx::Click, this, [this] {
        if (QObject *shell = Forms::get(QStringLiteral("frmMenu")))
            popupTopMenu(ButtonEx10, shell->findChild<QMenu *>(QStringLiteral("mnuMTools")));
    });

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(Twips::rect(2650, 170, 90, 90));
    Image2->setAccessibleName(QStringLiteral("PSP status"));

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(Twips::rect(3580, 50, 3405, 205));
    // Mouse events pass through the marquee strip to the window beneath, so a press there still
    // starts a drag.
    Picture1->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Starts at the right edge of the strip, 10 px wide, as high as the strip.
    lblMarquee = label(Picture1, "lblMarquee", QRect(Twips::toPx(3400), 0, 10, Picture1->height()), QString());
    lblMarquee->setFont(uiFont(8.0, true));
}

void frmGameApp::buildPanes()
{
    ListView1 = paneList(this, "ListView1", Twips::rect(45, 360, 2280, 3540), QStringLiteral("Computer ^^^"));
    Combo2 = folderCombo(this, "Combo2", Twips::rect(2440, 360, 1010, 270), QStringLiteral("Computer folders"));
    Combo1 = folderCombo(this, "Combo1", Twips::rect(3590, 360, 1010, 270), QStringLiteral("PSP folders"));
    ListView2 = paneList(this, "ListView2", Twips::rect(4725, 360, 2280, 3540), QStringLiteral("PSP ^^^"));
    ListView1->setAccessibleName(QStringLiteral("Computer"));
    ListView2->setAccessibleName(QStringLiteral("PSP"));
    ListView1->setToolTip(QStringLiteral("Computer: Enter opens a folder, Backspace goes back"));
    ListView2->setToolTip(QStringLiteral("PSP: Enter opens a folder, Backspace goes back"));

    // Both panes are wired alike; `psp` picks the ListView2 handlers. A header click goes to the
    // ColumnClick handler, which Backspace also calls below.
    for (bool psp : {false, true}) {
        QTreeWidget *list = pane(psp);
        connect(list->header(), &QHeaderView::sectionClicked, this,
                [this, psp] { psp ? ListView2_ColumnClick() : ListView1_ColumnClick(); });
        connect(list, &QTreeWidget::itemActivated, this,
                [this, psp] { psp ? ListView2_DblClick() : ListView1_DblClick(); });
        connect(list, &QTreeWidget::itemClicked, this, [this, psp] { psp ? ListView2_Click() : ListView1_Click(); });
        // The list itself gets keys, the menu key and focus; the viewport gets the mouse, so both
        // need the filter.
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
        // Without tracking, MouseMove reaches the filter only while a button is held, and hovering
        // would not update.
        list->viewport()->setMouseTracking(true);
    }
    // Under each list, in the list's own room: what the pane says while it has no folder of its
    // own. Shown, it takes the lines its words need and the list gives them up.
    for (bool psp : {false, true}) {
        // The list's full designed rectangle is kept (index 0 computer, 1 PSP) before any notice
        // takes lines from it.
        m_paneRoom[psp ? 1 : 0] = pane(psp)->geometry();
        QLabel *notice = label(this, psp ? "lblPSPNotice" : "lblCompNotice", QRect(), QString());
        notice->setFont(smallFont());
        notice->setWordWrap(true);
        notice->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        notice->setMargin(2);
        notice->setAutoFillBackground(true);
        setColours(notice, ArtPalette::text(), ArtPalette::border());
        notice->hide();
        (psp ? lblPSPNotice : lblCompNotice) = notice;
    }
    // activated fires only on a user's pick, not when the code sets the index, so filling the
    // combo does not load folders.
    connect(Combo2, &QComboBox::activated, this, &frmGameApp::Combo2_Click);
    connect(Combo1, &QComboBox::activated, this, &frmGameApp::Combo1_Click);
}

void frmGameApp::buildMiddle()
{
    ButtonEx3 = middleButton(this, "ButtonEx3", Twips::rect(2500, 730, 900, 240), QStringLiteral("Select All"),
                             QStringLiteral("Select All Folder/Files"));
    ButtonEx8 = middleButton(this, "ButtonEx8", Twips::rect(3645, 730, 900, 240), QStringLiteral("Select All"),
                             QStringLiteral("Select All PSP"));
    ButtonEx2 = middleButton(this, "ButtonEx2", Twips::rect(2500, 990, 900, 240), QStringLiteral("Copy >>>"),
                             QStringLiteral("Copy Checked Folder/Files to PSP"));
    ButtonEx1 = middleButton(this, "ButtonEx1", Twips::rect(3645, 990, 900, 240), QStringLiteral("<<< Copy"),
                             QStringLiteral("Copy Checked Game/Homebrew to Computer"));
    ButtonEx11 = middleButton(this, "ButtonEx11", Twips::rect(3070, 1240, 900, 240), QStringLiteral("Cancel"),
                              QStringLiteral("Cancel Copy"));
    ButtonEx4 = middleButton(this, "ButtonEx4", Twips::rect(2500, 1500, 900, 240), QStringLiteral("Delete"),
                             QStringLiteral("Delete Checked Folder/Files  from Computer"));
    ButtonEx9 = middleButton(this, "ButtonEx9", Twips::rect(3645, 1500, 900, 240), QStringLiteral("Delete"),
                             QStringLiteral("Delete Checked Game/Homebrew from PSP"));
    // Two buttons share each caption: the names a listener hears say which pane they act on.
    ButtonEx3->setAccessibleName(QStringLiteral("Select All Computer"));
    ButtonEx8->setAccessibleName(QStringLiteral("Select All PSP"));
    ButtonEx4->setAccessibleName(QStringLiteral("Delete from Computer"));
    ButtonEx9->setAccessibleName(QStringLiteral("Delete from PSP"));
    ButtonEx2->setAccessibleName(QStringLiteral("Copy to PSP"));
    ButtonEx1->setAccessibleName(QStringLiteral("Copy to Computer"));
    ButtonEx11->setAccessibleName(QStringLiteral("Cancel Copy"));
    connect(ButtonEx1, &ButtonEx::Click, this, &frmGameApp::ButtonEx1_Click);
    connect(ButtonEx2, &ButtonEx::Click, this, &frmGameApp::ButtonEx2_Click);
    connect(ButtonEx3, &ButtonEx::Click, this, &frmGameApp::ButtonEx3_Click);
    connect(ButtonEx8, &ButtonEx::Click, this, &frmGameApp::ButtonEx8_Click);
    connect(ButtonEx4, &ButtonEx::Click, this, &frmGameApp::ButtonEx4_Click);
    connect(ButtonEx9, &ButtonEx::Click, this, &frmGameApp::ButtonEx9_Click);
    connect(ButtonEx11, &ButtonEx::Click, this, &frmGameApp::ButtonEx11_Click);

    // lbl_Info is laid over the same rectangle as the preview picture.
    const QRect preview = Twips::rect(2445, 1860, 2160, 1200);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(preview);
    Image1->setScaledContents(true);
    Image1->setAccessibleName(QStringLiteral("Preview"));
    Image1->hide();
    // The filter lets a press on the picture drag the window and keeps its tooltip in step with
    // lblSize.
    Image1->installEventFilter(this);
    Image1->setMouseTracking(true);

    lbl_Info = label(this, "lbl_Info", preview, QString());
    lbl_Info->setFont(smallFont());
    lbl_Info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl_Info->setAutoFillBackground(true);
    setColours(lbl_Info, Qt::white, Qt::black);
    lbl_Info->setMargin(2);
    lbl_Info->setAccessibleName(QStringLiteral("Item information"));
    lbl_Info->hide();

    lblSize = label(this, "lblSize", QRect(Twips::toPx(QPoint(4500, 2840)), QSize(1, 1)), QString());
    lblSize->setFont(uiFont(8.0, true));
    lblSize->setAutoFillBackground(true);
    setColours(lblSize, ArtPalette::text(), QColor(0, 0, 0));
    lblSize->setMargin(1);
    lblSize->setAccessibleName(QStringLiteral("Picture size"));
    lblSize->hide();
    lblEnough = label(this, "lblEnough", QRect(Twips::toPx(QPoint(4545, 3345)), QSize(1, 1)), QString(),
                      QColor(0, 255, 0));
    lblEnough->setAccessibleName(QStringLiteral("Fits on the PSP"));

    Label1 = label(this, "Label1", QRect(Twips::toPx(QPoint(2460, 3150)), QSize(28, 13)), QStringLiteral("Total"));
    Label2 = label(this, "Label2", QRect(Twips::toPx(QPoint(2460, 3345)), QSize(28, 13)), QStringLiteral("Free"));
    Label3 = label(this, "Label3", QRect(Twips::toPx(QPoint(2460, 3540)), QSize(28, 13)), QStringLiteral("Used"));
    // These labels start one pixel wide; setRawCount calls adjustSize on them once it sets their
    // text.
    lbl_TotalPSP = label(this, "lbl_TotalPSP", QRect(Twips::toPx(QPoint(2880, 3150)), QSize(1, 13)), QString(),
                         QColor(128, 128, 255));
    lbl_FreePSP = label(this, "lbl_FreePSP", QRect(Twips::toPx(QPoint(2880, 3345)), QSize(1, 13)), QString(),
                        QColor(128, 255, 128));
    lbl_UsedPSP = label(this, "lbl_UsedPSP", QRect(Twips::toPx(QPoint(2880, 3540)), QSize(1, 13)), QString(),
                        QColor(255, 128, 128));
    for (QLabel *l : {Label1, Label2, Label3, lbl_TotalPSP, lbl_FreePSP, lbl_UsedPSP})
        l->setFont(uiFont(7.5));
    lbl_TotalPSP->setAccessibleName(QStringLiteral("PSP total"));
    lbl_FreePSP->setAccessibleName(QStringLiteral("PSP free"));
    lbl_UsedPSP->setAccessibleName(QStringLiteral("PSP used"));

    ProgressBar1 = spaceBar(this, "ProgressBar1", Twips::rect(2460, 3750, 2130, 135));
    ProgressBar1->setToolTip(QStringLiteral("PSP Free Space"));
    ProgressBar1->setAccessibleName(QStringLiteral("PSP used space"));
}

void frmGameApp::buildHidden()
{
    // Off the client area, as designed: state the other parts read and write.
    const QRect away(-100, -100, 1, 1);
    // Hidden labels hold raw byte counts as locale-formatted text; setRawCount writes them and
    // rawCount reads them back.
    for (QLabel **l : {&lblTotalPSP, &lblFreePSP, &lblUsedPSP, &lblUsedDir, &lblDest}) {
        *l = new QLabel(this);
        (*l)->setGeometry(away);
        (*l)->hide();
    }
    lblTotalPSP->setObjectName(QStringLiteral("lblTotalPSP"));
    lblFreePSP->setObjectName(QStringLiteral("lblFreePSP"));
    lblUsedPSP->setObjectName(QStringLiteral("lblUsedPSP"));
    lblUsedDir->setObjectName(QStringLiteral("lblUsedDir"));
    lblDest->setObjectName(QStringLiteral("lblDest"));
    // Two hidden radio buttons mark the active pane, 0 for the computer and 1 for the PSP; having
    // the same parent, checking one unchecks the other.
    for (int i = 0; i < 2; ++i) {
        auto *b = new QRadioButton(this);
        b->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        b->setGeometry(away);
        b->hide();
        m_option1 << b;
    }

    // Both timers use the same interval; Timer1 is started at the end of Form_Load, and
    // tmrDetect_PSP is not started here.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(SpaceCheckMs);
    connect(Timer1, &QTimer::timeout, this, &frmGameApp::PSPFree_Space);
    tmrDetect_PSP = new QTimer(this);
    tmrDetect_PSP->setObjectName(QStringLiteral("tmrDetect_PSP"));
    tmrDetect_PSP->setInterval(SpaceCheckMs);
    connect(tmrDetect_PSP, &QTimer::timeout, this, &frmGameApp::tmrDetect_PSP_Timer);
}

// --- Load, Resize ---

void frmGameApp::Form_Load()
{
    // Each step on its own: a failing one never stops the next.
    auto step = [](auto &&f) {
        // Any exception is swallowed, so one failing step leaves the window partly filled rather
        // than stopping the load.
        try {
            f();
        } catch (...) {
        }
    };
    // The roots are read first because the folder loads below start from them.
    step([&] {
        Comp.root = ReadOpt(QStringLiteral("Settings"), QStringLiteral("Browse Dir"), QString());
        Psp.root = ReadOpt(QStringLiteral("Settings"), QStringLiteral("Xpsp"), QString());
    });
    step([&] { setLamp(Lamp::Yellow); });
    step([&] { ShellWindows::applyTopmost(this); });
    step([&] { reshape(); });
    // A pane whose root is empty or unusable after normalising is left for those loaders to
    // handle.
    step([&] { getCOMPfolders(ExplorerPaths::normalisedRoot(Comp.root, false)); });
    step([&] { getPSPfolders(ExplorerPaths::normalisedRoot(Psp.root, true)); });
    step([&] { PSPFree_Space(); });
    // Outside `step`, and only after the first space check has run once directly.
    Timer1->start();
}

void frmGameApp::resizeEvent(QResizeEvent *event)
{
    SkinnedForm::resizeEvent(event);
    // Opacity is set again after every resize.
    applyOpacity();
}

void frmGameApp::applyOpacity()
{
    frmOptions::applyOpacity(this, 1);
}

// --- dragging ---

void frmGameApp::pressOnSurface(QMouseEvent *event)
{
    // Any press pulls a window that stands off the screen back; the left button then drags it,
    // and it comes back on the screen once it rests after the move.
    ShellWindows::keepOnScreen(this);
    // Any button pulls the window back on screen, but only the left button starts a drag.
    if (event->button() == Qt::LeftButton)
        FormDrag(this, event->globalPosition().toPoint());
}

void frmGameApp::mousePressEvent(QMouseEvent *event)
{
    // Accepted so the press is not passed on to a parent.
    event->accept();
    pressOnSurface(event);
}

bool frmGameApp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image1) {
        if (event->type() == QEvent::MouseButtonPress) {
            pressOnSurface(static_cast<QMouseEvent *>(event));
            // Consumed: the picture label does nothing else with a press.
            return true;
        }
        if (event->type() == QEvent::MouseMove)
            Image1->setToolTip(lblSize->text());
        return false;
    }
    for (bool psp : {false, true}) {
        QTreeWidget *list = pane(psp);
        if (watched == list->viewport()) {
            switch (event->type()) {
            case QEvent::MouseButtonPress:
                // The pane is marked active before the list handles the press; false is returned
                // below, so the list still selects the row.
                Option1(psp ? 1 : 0)->setChecked(true);
                break;
            case QEvent::MouseMove:
                // Over no row, itemAt gives null and the index is -1, the same as leaving the
                // list.
                hoverRow(psp, list->indexOfTopLevelItem(
                                  list->itemAt(static_cast<QMouseEvent *>(event)->position().toPoint())));
                break;
            case QEvent::Leave:
                hoverRow(psp, -1);
                break;
            case QEvent::MouseButtonRelease: {
                auto *me = static_cast<QMouseEvent *>(event);
                listMouseUp(psp, me->button(), me->globalPosition().toPoint());
                break;
            }
            default:
                break;
            }
            // Viewport events are never consumed, so the list keeps its own mouse behaviour.
            return false;
        }
        if (watched == list) {
            if (event->type() == QEvent::KeyPress) {
                auto *ke = static_cast<QKeyEvent *>(event);
                if (ke->key() == Qt::Key_Backspace) {
                    psp ? ListView2_ColumnClick() : ListView1_ColumnClick();
                    // Consumed, so the list does not act on Backspace as well.
                    return true;
                }
                // After the list has moved its current row: the information follows the keys.
                QTimer::singleShot(0, this, [this, psp] { psp ? ListView2_Click() : ListView1_Click(); });
            } else if (event->type() == QEvent::ContextMenu) {
                // The menu key: the list menu for the current row, at the row.
                QTreeWidgetItem *row = list->currentItem();
                // With no current row, the menu opens at the top-left of the viewport.
                const QRect r = row ? list->visualItemRect(row) : QRect();
                const QPoint at = list->viewport()->mapToGlobal(row ? r.bottomLeft() : QPoint(0, 0));
                Option1(psp ? 1 : 0)->setChecked(true);
                listMouseUp(psp, Qt::RightButton, at);
                return true;
            } else if (event->type() == QEvent::FocusIn) {
                Option1(psp ? 1 : 0)->setChecked(true);
            }
        }
    }
    // Every other event, and the list's keys apart from Backspace, goes on to the base form.
    return SkinnedForm::eventFilter(watched, event);
}

// --- combo picks ---

void frmGameApp::pickTopFolder(bool pspPane)
{
    PaneHistory &h = pspPane ? Psp : Comp;
    QComboBox *combo = pspPane ? Combo1 : Combo2;
    // An index of -1 means no entry is chosen, so nothing loads.
    if (combo->currentIndex() < 0)
        return;
    const QString root = ExplorerPaths::normalisedRoot(h.root, pspPane);
    // An empty root means the pane has no folder of its own, so a pick does nothing.
    if (root.isEmpty())
        return;
    // The history records the pick under the root and sets its path, which is then loaded into the
    // pane.
    h.pick(root, combo->currentText());
    pspPane ? getPSPGAMEfolders(h.path) : getGAMEfolders(h.path);
}

void frmGameApp::Combo1_Click()
{
    Guarded(QStringLiteral("Explore"), QStringLiteral("Combo1_Click"), [&] { pickTopFolder(true); });
}

void frmGameApp::Combo2_Click()
{
    Guarded(QStringLiteral("Explore"), QStringLiteral("Combo2_Click"), [&] { pickTopFolder(false); });
}

// --- space labels ---

QString frmGameApp::countText(std::int64_t bytes)
{
    // Grouped in the current locale, for example 1234567 becomes "1,234,567" in an English locale.
    return QLocale().toString(qlonglong(bytes));
}

std::optional<std::int64_t> frmGameApp::rawCount(const QLabel *raw)
{
    bool ok = false;
    // The text is parsed with the same locale that wrote it, so counts round-trip; empty or
    // non-numeric text gives nullopt.
    const qlonglong n = QLocale().toLongLong(raw->text(), &ok);
    if (!ok)
        return std::nullopt;
    return std::int64_t(n);
}

void frmGameApp::setRawCount(QLabel *raw, const QString &text)
{
    // Unchanged text returns early, so a repeated count does not format and resize the label
    // again.
    if (raw->text() == text)
        return;
    raw->setText(text);
    bool ok = false;
    // FormatSize takes a double; text that does not parse leaves the shown size empty.
    const double bytes = QLocale().toDouble(text, &ok);
    const QString shown = ok ? FormatSize(bytes, 2, true) : QString();
    QLabel *target = nullptr;
    // Each hidden count label has a visible one that shows the formatted size.
    if (raw == lblTotalPSP)
        target = lbl_TotalPSP;
    else if (raw == lblFreePSP)
        target = lbl_FreePSP;
    else if (raw == lblUsedPSP)
        target = lbl_UsedPSP;
    if (target) {
        target->setText(shown);
        target->adjustSize();
    } else if (raw == lblUsedDir) {
        FolderSizeText = shown;
    }
}

// --- top bar ---

void frmGameApp::popupTopMenu(ButtonEx *button, QMenu *menu)
{
    if (!menu)
        return;
    // At the pointer for a mouse click; under the button, first item active, for Space, Return,
    // the access key and the accessibility Press action.
    if (menu->isVisible())
        return;
    // A mouse click opens at the pointer; any other activation opens under the button with the
    // first item active.
    if (button->clickFromMouse()) {
        menu->popup(QCursor::pos());
        return;
    }
    ControlsAccessibility::popupFromKeyboard(menu, button->mapToGlobal(QPoint(0, button->height())));
}
