/*
 * Builds and runs the explorer's popup menus: a hidden form owns the menus, two path labels, three
 * lamp pictures and a timer, and connects each menu action to a click slot. Form_Load fills the
 * favourites, follows the media player, ties the four ticks to the settings and copies the
 * explorer's current folders into the path labels. Each click slot runs its body through
 * command(), which reports any error except number 0 and ObjectNotSet. The slots reach the
 * explorer window, act on whichever pane has a highlighted row or whichever pane Option1 marks,
 * and re-list that pane afterwards.
 */
#include "frmGameAppMnu.h"

#include "AppSettings.h"
#include "AppPaths.h"
#include "ResourceImage.h"
#include "CommonDialog.h"
#include "ExplorerNames.h"
#include "Favorites.h"
#include "FileHelpers.h"
#include "Forms.h"
#include "Prompts.h"
#include "ReportError.h"
#include "SettingsStore.h"
#include "SharedLook.h"
#include "Twips.h"
#include "WebSearch.h"
#include "frmCiso.h"
#include "frmGameApp.h"
#include "frmImage.h"
#include "frmMedia.h"

#include <QAction>
#include <QBitmap>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QPainter>
#include <QSaveFile>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

namespace {

// kModule names this module in error reports; kSettings is the settings section that holds "Browse
// Dir", "Xpsp" and the three view-mode keys.
const QString kModule = QStringLiteral("Explore Mnu");
const QString kSettings = QStringLiteral("Settings");

// Runs a command: numbers 0 and 91 end it silently, others show the error box.
template <class Body>
void command(const QString &procedure, Body &&body)
{
    // A raiseError inside a body ends it here, so the steps after the failing one never run; a
    // plain return inside the lambda just ends the command without a message.
    try {
        body();
    } catch (...) {
        const AppError e = errorFromCurrentException();
        if (e.number != 0 && e.number != AppError::ObjectNotSet)
            ReportError(kModule, procedure, e);
    }
}

// The menu and its menuAction both get the same object name, so a lookup by name finds either one;
// every popup gets the shared popup style.
QMenu *popup(QWidget *owner, const char *name, const QString &caption)
{
    auto *m = new QMenu(caption, owner);
    m->setObjectName(QLatin1String(name));
    m->menuAction()->setObjectName(QLatin1String(name));
    m->setStyleSheet(PopupMenuStyle());
    return m;
}

// A lamp picture beside the program, or drawn here when it is missing.
QLabel *lamp(QWidget *owner, const char *name, const char *file, const QColor &colour)
{
    auto *l = new QLabel(owner);
    l->setObjectName(QLatin1String(name));
    // The file is looked up under images/ beside the program, for example
    // "images/explore-lamp-green.bmp".
    const QString relative = QStringLiteral("images/") + QLatin1String(file);
    QPixmap picture;
    if (AppPaths::hasResource(relative)) {
        // Converting to RGB32 first makes createMaskFromColor compare plain RGB values, so every
        // pure magenta (255, 0, 255) pixel becomes see-through through the mask.
        const QImage image = ResourceImage::load(relative).convertToFormat(QImage::Format_RGB32);
        if (!image.isNull()) {
            picture = QPixmap::fromImage(image);
            picture.setMask(QBitmap::fromImage(image.createMaskFromColor(qRgb(255, 0, 255), Qt::MaskInColor)));
        }
    }
    // Reached when the resource is missing, unreadable or converts to a null image: a filled 6 x 6
    // disc in `colour` on a transparent background is drawn instead.
    if (picture.isNull()) {
        QImage image(6, 6, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QRect(0, 0, 6, 6));
        p.end();
        picture = QPixmap::fromImage(image);
    }
    l->setPixmap(picture);
    // Every lamp is a hidden 6 x 6 label, whichever picture it ends up holding.
    l->resize(6, 6);
    l->hide();
    return l;
}

// Unlike the other commands, which use existing(), this goes through frmGameApp::get(); Browse and
// the favourite clicks use it.
frmGameApp *explorer()
{
    return frmGameApp::get();
}

// The pane has a current item that is highlighted.
bool hasSelection(const QTreeWidget *list)
{
    // A null list counts as no selection; a current row that is no longer highlighted does not
    // count either.
    const QTreeWidgetItem *row = list ? list->currentItem() : nullptr;
    return row && row->isSelected();
}

} // namespace

// WA_DontShowOnScreen keeps this form off screen; it only owns the popups, labels and timer that
// the explorer uses.
frmGameAppMnu::frmGameAppMnu()
{
    setObjectName(QStringLiteral("frmGameAppMnu"));
    setAttribute(Qt::WA_DontShowOnScreen);

    mnu = popup(this, "mnu", QStringLiteral("mnu"));
    // Computer is a submenu of mnu, with Exit below it after a separator.
    mnuComp = popup(mnu, "mnuComp", QStringLiteral("Computer"));
    mnu->addMenu(mnuComp);
    mnuBrowse = PopupItem(this, mnuComp, QStringLiteral("mnuBrowse"), QStringLiteral("Browse"));
    PopupSeparator(this, mnuComp, QStringLiteral("space0"));
    mnuExComp = PopupItem(this, mnuComp, QStringLiteral("mnuExComp"), QStringLiteral("Explore Comp"));
    mnuExPSP = PopupItem(this, mnuComp, QStringLiteral("mnuExPSP"), QStringLiteral("Explore PSP"));
    PopupSeparator(this, mnu, QStringLiteral("space1"));
    mnuExit = PopupItem(this, mnu, QStringLiteral("mnuExit"), QStringLiteral("Exit"));

    mnuFavs = popup(this, "mnuFavs", QStringLiteral("Favorites"));
    mnuAddFav = PopupItem(this, mnuFavs, QStringLiteral("mnuAddFav"), QStringLiteral("Add Favorites"));
    mnuEditFav = PopupItem(this, mnuFavs, QStringLiteral("mnuEditFav"), QStringLiteral("Edit Favorites"));
    PopupSeparator(this, mnuFavs, QStringLiteral("mnuFavorites(0)"));

    mnuHelp = popup(this, "mnuHelp", QStringLiteral("Help"));
    mnuAbout = PopupItem(this, mnuHelp, QStringLiteral("mnuAbout"), QStringLiteral("About"));
    mnuSUBHelp = PopupItem(this, mnuHelp, QStringLiteral("mnuSUBHelp"), QStringLiteral("Help"));

    mnuList1 = popup(this, "mnuList1", QStringLiteral("List"));
    mnuOpen = PopupItem(this, mnuList1, QStringLiteral("mnuOpen"), QStringLiteral("Open"));
    mnuRefresh = PopupItem(this, mnuList1, QStringLiteral("mnuRefresh"), QStringLiteral("Refresh"));
    mnuRename = PopupItem(this, mnuList1, QStringLiteral("mnuRename"), QStringLiteral("ReName"));
    PopupSeparator(this, mnuList1, QStringLiteral("space3"));
    mnuPlay = PopupItem(this, mnuList1, QStringLiteral("mnuPlay"), QStringLiteral("[ Play ]"));
    mnuMediaCntrls = PopupItem(this, mnuList1, QStringLiteral("mnuMediaCntrls"), QStringLiteral("Player Controls"));
    mnuPause = PopupItem(this, mnuList1, QStringLiteral("mnuPause"), QStringLiteral("Pause"));
    mnuStop = PopupItem(this, mnuList1, QStringLiteral("mnuStop"), QStringLiteral("Stop"));
    PopupSeparator(this, mnuList1, QStringLiteral("space4"));
    mnuInfo = PopupItem(this, mnuList1, QStringLiteral("mnuInfo"), QStringLiteral("Info"));
    mnuSmallPic = PopupItem(this, mnuList1, QStringLiteral("mnuSmallPic"), QStringLiteral("Small Pic"));
    mnuLargePic = PopupItem(this, mnuList1, QStringLiteral("mnuLargePic"), QStringLiteral("Large Pic"));
    PopupSeparator(this, mnuList1, QStringLiteral("space5"));
    mnuNew = popup(mnuList1, "mnuNew", QStringLiteral("New"));
    mnuList1->addMenu(mnuNew);
    mnuNewFolder = PopupItem(this, mnuNew, QStringLiteral("mnuNewFolder"), QStringLiteral("Folder"));
    PopupSeparator(this, mnuList1, QStringLiteral("space6"));
    mnuProperties = PopupItem(this, mnuList1, QStringLiteral("mnuProperties"), QStringLiteral("Properties"));
    // The three view modes and Player Controls can hold a tick; viewModeClick keeps at most one of
    // the three view modes ticked.
    for (QAction *a : {mnuMediaCntrls, mnuInfo, mnuSmallPic, mnuLargePic})
        a->setCheckable(true);

    // These labels hold the folders that Explore Comp and Explore PSP open; Form_Load and
    // favourite picks replace their first text.
    lblCOMPpath = new QLabel(QStringLiteral("COMPpath"), this);
    lblCOMPpath->setObjectName(QStringLiteral("lblCOMPpath"));
    lblPSPpath = new QLabel(QStringLiteral("PSPpath"), this);
    lblPSPpath->setObjectName(QStringLiteral("lblPSPpath"));
    Image1 = lamp(this, "Image1", "explore-lamp-green.bmp", QColor(0, 230, 0));
    Image2 = lamp(this, "Image2", "explore-lamp-yellow.bmp", QColor(255, 220, 0));
    Image3 = lamp(this, "Image3", "explore-lamp-red.bmp", QColor(235, 0, 0));
    // A 10 ms timer driving Timer1_Timer; Form_Load starts it when the media form reports play
    // state 2.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, &frmGameAppMnu::Timer1_Timer);

    connect(mnuBrowse, &QAction::triggered, this, &frmGameAppMnu::mnuBrowse_Click);
    connect(mnuExComp, &QAction::triggered, this, &frmGameAppMnu::mnuExComp_Click);
    connect(mnuExPSP, &QAction::triggered, this, &frmGameAppMnu::mnuExPSP_Click);
    connect(mnuExit, &QAction::triggered, this, &frmGameAppMnu::mnuExit_Click);
    connect(mnuAddFav, &QAction::triggered, this, &frmGameAppMnu::mnuAddFav_Click);
    connect(mnuEditFav, &QAction::triggered, this, &frmGameAppMnu::mnuEditFav_Click);
    connect(mnuAbout, &QAction::triggered, this, &frmGameAppMnu::mnuAbout_Click);
    connect(mnuSUBHelp, &QAction::triggered, this, &frmGameAppMnu::mnuSUBHelp_Click);
    connect(mnuOpen, &QAction::triggered, this, &frmGameAppMnu::mnuOpen_Click);
    connect(mnuRefresh, &QAction::triggered, this, &frmGameAppMnu::mnuRefresh_Click);
    connect(mnuRename, &QAction::triggered, this, &frmGameAppMnu::mnuReName_Click);
    connect(mnuPlay, &QAction::triggered, this, &frmGameAppMnu::mnuPlay_Click);
    connect(mnuMediaCntrls, &QAction::triggered, this, &frmGameAppMnu::mnuMediaCntrls_Click);
    connect(mnuPause, &QAction::triggered, this, &frmGameAppMnu::mnuPause_Click);
    connect(mnuStop, &QAction::triggered, this, &frmGameAppMnu::mnuStop_Click);
    connect(mnuInfo, &QAction::triggered, this, &frmGameAppMnu::mnuInfo_Click);
    connect(mnuSmallPic, &QAction::triggered, this, &frmGameAppMnu::mnuSmallPic_Click);
    connect(mnuLargePic, &QAction::triggered, this, &frmGameAppMnu::mnuLargePic_Click);
    connect(mnuNewFolder, &QAction::triggered, this, &frmGameAppMnu::mnuNewFolder_Click);
    connect(mnuProperties, &QAction::triggered, this, &frmGameAppMnu::mnuProperties_Click);
}

frmGameAppMnu::~frmGameAppMnu() = default;

frmGameAppMnu *frmGameAppMnu::get()
{
    return Forms::get<frmGameAppMnu>(QStringLiteral("frmGameAppMnu"));
}

frmGameAppMnu *frmGameAppMnu::existing()
{
    return Forms::existing<frmGameAppMnu>(QStringLiteral("frmGameAppMnu"));
}

void frmGameAppMnu::Form_Load()
{
    // Errors are ignored: a favourite that fails never stops the load.
    try {
        // favCount is one more than the number loadMenu returns; each favourite item calls
        // mnuFavorites_Click with its own index.
        favCount = 1 + Favorites::loadMenu(mnuFavs, Favorites::explorer(), [this](int n) { mnuFavorites_Click(n); });
    } catch (...) {
    }
    // Built again while something plays: the title keeps scrolling.
    if (frmMedia *media = frmMedia::existing()) {
        // UniqueConnection keeps a second Form_Load from connecting the same slot twice.
        connect(media, &frmMedia::PlayStateChange, this, &frmGameAppMnu::playStateChanged, Qt::UniqueConnection);
        if (media->playState() == 2)
            Timer1->start();
    }
    // The explorer's view as the settings hold it (as loaded, or as these menus chose it since),
    // and as they change while the menus live; setting a tick runs no command.
    using Field = AppSettings::Field;
    // Each pair binds a settings field to the action that shows it.
    const std::pair<Field, QAction *> ticks[] = {{Field::frmGameAppMnu_mnuMediaCntrls, mnuMediaCntrls},
                                                 {Field::frmGameAppMnu_mnuLargePic, mnuLargePic},
                                                 {Field::frmGameAppMnu_mnuSmallPic, mnuSmallPic},
                                                 {Field::frmGameAppMnu_mnuInfo, mnuInfo}};
    for (const auto &[field, action] : ticks) {
        action->setChecked(std::get<bool>(AppSettings::value(field)));
        // Field and action are copied into the lambda by init-capture; the action is the
        // connection's context, so the connection ends when the action is destroyed.
        connect(&AppSettings::get(), &AppSettings::changed, action, [field = field, action = action](Field changed) {
            if (changed == field)
                action->setChecked(std::get<bool>(AppSettings::value(field)));
        });
    }
    // Built again after a favourites save: the explorer's folders come back with it.
    try {
        if (frmGameApp *w = frmGameApp::existing()) {
            // An empty computer path leaves the label's existing text; the PSP path is copied even
            // when it is empty.
            if (!w->CompPath().isEmpty())
                lblCOMPpath->setText(w->CompPath());
            lblPSPpath->setText(w->PSPPath());
        }
    } catch (...) {
    }
}

ItemInfo::ViewMode frmGameAppMnu::viewMode() const
{
    // ItemInfo::viewMode works out the mode from the three ticks; with none ticked it gets three
    // falses.
    return ItemInfo::viewMode(mnuInfo->isChecked(), mnuSmallPic->isChecked(), mnuLargePic->isChecked());
}

// Opens the folder with the system's handler through a file URL; an empty path does nothing.
// OpenExplorer below does the same.
void frmGameAppMnu::OpenDirectory(const QString &path)
{
    command(QStringLiteral("OpenDirectory"), [&] {
        if (!path.isEmpty())
            WebSearch::openUrl(QUrl::fromLocalFile(path));
    });
}

void frmGameAppMnu::OpenExplorer(const QString &path)
{
    command(QStringLiteral("OpenExplorer"), [&] {
        if (!path.isEmpty())
            WebSearch::openUrl(QUrl::fromLocalFile(path));
    });
}

// --- File ---

void frmGameAppMnu::mnuBrowse_Click()
{
    command(QStringLiteral("mnuBrowse_Click"), [&] {
        // An empty result (a cancelled dialog) shows "No folder selected" and leaves the setting
        // and the pane untouched.
        const QString folder = SelectFolder(frmGameApp::existing(), QStringLiteral("Select Folder"));
        if (folder.isEmpty()) {
            Prompts::MsgBox(QStringLiteral("No folder selected"), Prompts::OKOnly, Prompts::appTitle());
            return;
        }
        // The pick is written to Settings/"Browse Dir" before the computer pane is re-listed.
        WriteOpt(kSettings, QStringLiteral("Browse Dir"), folder);
        if (frmGameApp *w = explorer())
            w->comp_refresh();
    });
}

void frmGameAppMnu::mnuExComp_Click()
{
    // Opens whatever lblCOMPpath holds at the time, not the explorer's own CompPath.
    command(QStringLiteral("mnuExComp_Click"), [&] { OpenDirectory(lblCOMPpath->text()); });
}

void frmGameAppMnu::mnuExPSP_Click()
{
    command(QStringLiteral("mnuExPSP_Click"), [&] { OpenDirectory(lblPSPpath->text()); });
}

void frmGameAppMnu::mnuExit_Click()
{
    command(QStringLiteral("mnuExit_Click"), [&] {
        // Exit hides the explorer rather than destroying it, and also unloads frmImage when it is
        // loaded.
        if (frmGameApp *w = frmGameApp::existing())
            w->hide();
        if (Forms::isLoaded(QStringLiteral("frmImage")))
            Forms::unload(QStringLiteral("frmImage"));
    });
}

// --- Favorites ---

QAction *frmGameAppMnu::mnuFavorites(int index) const
{
    // Looks the favourite's action up by the object name Favorites::itemName gives for `index`;
    // the result is nullptr when no such child exists.
    return findChild<QAction *>(Favorites::itemName(Favorites::explorer().itemArray, index));
}

void frmGameAppMnu::mnuAddFav_Click()
{
    command(QStringLiteral("mnuAddFav_Click"), [&] {
        const QString folder = SelectFolder(frmGameApp::existing(), QStringLiteral("Select Folder"));
        if (folder.isEmpty())
            return;
        // addToMenu returns the new count; 0 is taken as a failed write of the options file and
        // raised as PathFileAccess, which command() reports.
        const int n = Favorites::addToMenu(mnuFavs, Favorites::explorer(), folder, [this](int k) { mnuFavorites_Click(k); });
        if (n == 0)
            raiseError(AppError::PathFileAccess, QStringLiteral("Quorvane"),
                       QStringLiteral("Could not write ") + AppPaths::optIni());
        favCount = n;
    });
}

void frmGameAppMnu::mnuEditFav_Click()
{
    command(QStringLiteral("mnuEditFav_Click"), [&] {
        // The favourites editor is fetched by name; when it is not a widget the command ends
        // silently.
        auto *editor = qobject_cast<QWidget *>(Forms::get(QStringLiteral("frmFavDel")));
        if (!editor)
            return;
        if (frmGameApp *w = frmGameApp::existing())
            editor->move(w->x() - Twips::toPx(1260), w->y() + Twips::toPx(320));
        editor->show();
        // editFavorites is called by name through the meta-object system, after show(), with the
        // explorer favourites' captions.
        QMetaObject::invokeMethod(editor, "editFavorites", Q_ARG(QString, Favorites::explorer().captions));
    });
}

void frmGameAppMnu::mnuFavorites_Click(int index)
{
    command(QStringLiteral("mnuFavorites_Click"), [&] {
        // The index selects the key in the favourites' links section; a missing key yields an
        // empty folder, which still goes into the label and "Browse Dir".
        const QString folder = ReadOpt(Favorites::explorer().links, QString::number(index), QString());
        lblCOMPpath->setText(folder);
        // The pane is re-listed from the favourite before the favourite is saved as "Browse Dir".
        if (frmGameApp *w = explorer())
            w->comp_Fav_refresh();
        WriteOpt(kSettings, QStringLiteral("Browse Dir"), folder);
    });
}

// --- Help ---

void frmGameAppMnu::mnuAbout_Click()
{
    Prompts::MsgBox(QStringLiteral("Quorvane: Explore v3.0"), Prompts::Information + Prompts::OKOnly,
                    QStringLiteral("Quorvane: Explore"), frmGameApp::existing());
}

void frmGameAppMnu::mnuSUBHelp_Click()
{
    // Help text for the message box; the lines are joined with carriage returns below.
    const QStringList lines = {
        QStringLiteral("Quorvane: Explore v2"),
        QStringLiteral("Quorvane: Explore is set for PSP Browsing - 10 deep"),
        QString(),
        QStringLiteral("How to Set the PSP Automatic Explore Detection."),
        QStringLiteral("1. Make sure the PSP USB is Activated."),
        QStringLiteral("2. Open Options then Select the PSP Drive in Load."),
        QStringLiteral("3. Refresh PSP to Load the Explore."),
        QStringLiteral("If reconnecting, Refresh can be used to Detect the PSP"),
        QString(),
        QStringLiteral("How to Set the Computer Explore"),
        QStringLiteral("1. Click the Browse button."),
        QStringLiteral("2. Browse to your Desired Explore Start."),
        QStringLiteral("3. Select the Start folder."),
        QStringLiteral("Quorvane will load the Desired Explore - 10 Deep."),
        QString(),
        QStringLiteral("To Return to the previous location, Click the Column header!"),
    };
    Prompts::MsgBox(lines.join(QLatin1Char('\r')), Prompts::Question + Prompts::OKOnly,
                    QStringLiteral("Quorvane: Explore"), frmGameApp::existing());
}

// --- List: view modes ---

void frmGameAppMnu::writeViewModes()
{
    // Each view mode is stored as the text "True" or "False" under its own key; Player Controls is
    // not written here.
    const auto text = [](const QAction *a) { return a->isChecked() ? QStringLiteral("True") : QStringLiteral("False"); };
    AppSettings::writeOwnKey(kSettings, QStringLiteral("Info"), text(mnuInfo));
    AppSettings::writeOwnKey(kSettings, QStringLiteral("Small Pic"), text(mnuSmallPic));
    AppSettings::writeOwnKey(kSettings, QStringLiteral("Large Pic"), text(mnuLargePic));
}

void frmGameAppMnu::viewModeClick(QAction *clicked, const QString &procedure)
{
    command(procedure, [&] {
        // The menu toggled the tick already: what it shows now is the state after the click.
        const bool on = clicked->isChecked();
        // For example, clicking Small Pic while Info is ticked gives on = true, so Small Pic stays
        // ticked and Info and Large Pic are cleared; clicking a ticked Small Pic gives on = false
        // and clears all three.
        for (QAction *a : {mnuInfo, mnuSmallPic, mnuLargePic})
            a->setChecked(on && a == clicked);
        writeViewModes();
    });
}

void frmGameAppMnu::mnuInfo_Click()
{
    viewModeClick(mnuInfo, QStringLiteral("mnuInfo_Click"));
}

void frmGameAppMnu::mnuSmallPic_Click()
{
    viewModeClick(mnuSmallPic, QStringLiteral("mnuSmallPic_Click"));
}

void frmGameAppMnu::mnuLargePic_Click()
{
    viewModeClick(mnuLargePic, QStringLiteral("mnuLargePic_Click"));
}

// --- List: Refresh, ReName, New Folder, Open, Properties ---

void frmGameAppMnu::mnuRefresh_Click()
{
    command(QStringLiteral("mnuRefresh_Click"), [&] {
        // Without an explorer window there is nothing to refresh.
        frmGameApp *w = frmGameApp::existing();
        if (!w)
            return;
        // A pane is refreshed when a row of it is selected, or when it shows nothing (no row to
        // select): so a PSP root set since the explorer loaded shows on Refresh.
        if (hasSelection(w->ListView1) || w->ListView1->topLevelItemCount() == 0)
            w->comp_refresh();
        // Both tests run, so one Refresh can re-list both panes.
        if (hasSelection(w->ListView2) || w->ListView2->topLevelItemCount() == 0)
            w->psp_refresh();
    });
}

void frmGameAppMnu::mnuReName_Click()
{
    command(QStringLiteral("mnuReName_Click"), [&] {
        frmGameApp *w = frmGameApp::existing();
        // Renaming is refused while a copy or delete runs.
        if (!w || w->isBusy())
            return;
        bool psp = false;
        // The computer pane wins when both panes have a highlighted row; with neither, the command
        // ends.
        if (w->ListView1->topLevelItemCount() > 0 && hasSelection(w->ListView1))
            psp = false;
        else if (w->ListView2->topLevelItemCount() > 0 && hasSelection(w->ListView2))
            psp = true;
        else
            return;
        QTreeWidget *list = psp ? w->ListView2 : w->ListView1;
        const QString folder = psp ? w->PSPPath() : w->CompPath();
        // requireFolder shows its own message when the pane's folder is not usable.
        if (!w->requireFolder(psp, folder))
            return;
        // hasSelection above guarantees a current row here.
        const QString oldName = list->currentItem()->text(0);
        const QString newName = Prompts::InputBox(QStringLiteral("Enter File Name here"), QStringLiteral("File ReName"),
                                                  oldName, nullptr, w);
        if (newName.isEmpty() || newName == oldName)
            return;
        // A non-empty refusal means the name is rejected; its text is shown as the message.
        const QString refusal = ExplorerNames::refusal(newName);
        if (!refusal.isEmpty()) {
            Prompts::MsgBox(refusal, Prompts::Critical + Prompts::OKOnly, QStringLiteral("Quorvane"), w);
            return;
        }
        QString error;
        // Paths are joined by plain concatenation, so the pane paths must end with a separator.
        const ExplorerNames::RenameResult r = ExplorerNames::rename(folder + oldName, folder + newName, &error);
        // When the new name exists already, nothing is renamed and the list stays as it was.
        if (r == ExplorerNames::RenameResult::Exists) {
            Prompts::MsgBox(newName + QStringLiteral(" already exists.\r\nPlease choose another name."),
                            Prompts::Critical + Prompts::OKOnly, QStringLiteral("Quorvane"), w);
            return;
        }
        // A failed rename raises PathFileAccess with the error text; command() reports it and the
        // re-listing below is skipped.
        if (r == ExplorerNames::RenameResult::Failed)
            raiseError(AppError::PathFileAccess, QStringLiteral("Quorvane"), error);
        // The list shows what the folder holds now, the renamed row current.
        psp ? w->getPSPGAMEfolders(folder) : w->getGAMEfolders(folder);
        // The renamed row is found by exact text; when none matches, the current row is whatever
        // the re-listing left.
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (list->topLevelItem(i)->text(0) == newName) {
                list->setCurrentItem(list->topLevelItem(i));
                break;
            }
        }
    });
}

void frmGameAppMnu::mnuNewFolder_Click()
{
    command(QStringLiteral("mnuNewFolder_Click"), [&] {
        frmGameApp *w = frmGameApp::existing();
        if (!w)
            return;
        bool psp;
        // Option1 marks the pane used last; with neither button checked, the command ends.
        if (w->Option1(0)->isChecked())
            psp = false;
        else if (w->Option1(1)->isChecked())
            psp = true;
        else
            return;
        if (psp) {
            // For the PSP, the "Xpsp" folder must exist first; a missing one shows the USB
            // checklist before the pane's own folder is checked.
            const QString root = ExplorerPaths::normalisedRoot(ReadOpt(kSettings, QStringLiteral("Xpsp"), QString()), true);
            if (!ExplorerPaths::folderExists(root)) {
                const QStringList lines = {
                    QStringLiteral("Your PSP isn't plugged into the USB"),
                    QStringLiteral("Please Make sure the PSP is:"),
                    QStringLiteral("1. The PSP is Properly plugged into the USB port."),
                    QStringLiteral("2. The PSP's USB is turned on."),
                    QStringLiteral("3. The PSP's Drive is set in the Options."),
                    QString(),
                    QStringLiteral("Check Devhook USB"),
                    QStringLiteral("1. Turn off USB PSP in Devhook and back on again."),
                };
                Prompts::MsgBox(lines.join(QLatin1Char('\r')), Prompts::Critical + Prompts::OKOnly,
                                QStringLiteral("Quorvane"), w);
                return;
            }
        }
        // The folder is made in the one the pane shows, never anywhere else.
        const QString folder = psp ? w->PSPPath() : w->CompPath();
        if (!w->requireFolder(psp, folder))
            return;
        const QString name = Prompts::InputBox(QStringLiteral("Enter Desired Folder Name"), QStringLiteral("Folder Title"),
                                               QString(), nullptr, w);
        if (name.isEmpty())
            return;
        const QString refusal = ExplorerNames::refusal(name);
        if (!refusal.isEmpty()) {
            Prompts::MsgBox(refusal, Prompts::Critical + Prompts::OKOnly, QStringLiteral("Quorvane"), w);
            return;
        }
        // The folder is made with an upper-cased name. For example "saves" makes folder + "SAVES",
        // and the command stops if either "saves" or "SAVES" exists there already.
        const QString made = folder + name.toUpper();
        if (QFileInfo::exists(folder + name) || QFileInfo::exists(made)) {
            Prompts::MsgBox(name + QStringLiteral(" Folder already Exist!"), Prompts::Critical + Prompts::OKOnly,
                            QStringLiteral("Quorvane"), w);
            return;
        }
        // A failed mkdir raises PathFileAccess and no refresh happens.
        if (!QDir().mkdir(made))
            raiseError(AppError::PathFileAccess, QStringLiteral("Quorvane"), QStringLiteral("Cannot make ") + made);
        // The pane is re-listed first; the success message shows only if the folder now exists as
        // a directory.
        psp ? w->psp_refresh() : w->comp_refresh();
        if (QFileInfo(made).isDir())
            Prompts::MsgBox(QStringLiteral("Successfully Create ") + name + QStringLiteral(" folder"),
                            Prompts::Information + Prompts::OKOnly, QStringLiteral("Quorvane"), w);
    });
}

void frmGameAppMnu::mnuOpen_Click()
{
    command(QStringLiteral("mnuOpen_Click"), [&] {
        frmGameApp *w = frmGameApp::existing();
        if (!w)
            return;
        // The computer pane is handled first; answering No ends the whole command, so the PSP pane
        // is not looked at.
        if (hasSelection(w->ListView1)) {
            const QString source = w->CompPath() + w->ListView1->currentItem()->text(0);
            // Only a text file's contents are added to a list.
            if (ItemInfo::itemExt(source) == QLatin1String("txt") && FileExists(source)) {
                const QString text = FileText(source);
                if (Prompts::MsgBox(QStringLiteral("Add contents\r\n\r\n") + text, Prompts::YesNo + Prompts::Critical,
                                    QStringLiteral("Quorvane"), w)
                    != Prompts::Yes)
                    return;
                // Cancelling the dialog is no error: the PSP pane's file is still looked at.
                ExplorerNames::addContents(source, text, w);
            }
        }
        // A PSP pane text file is opened with the system's handler.
        if (hasSelection(w->ListView2)) {
            const QString path = w->PSPPath() + w->ListView2->currentItem()->text(0);
            if (FileExists(path) && ItemInfo::itemExt(path) == QLatin1String("txt"))
                WebSearch::openUrl(QUrl::fromLocalFile(path));
        }
    });
}

void frmGameAppMnu::mnuProperties_Click()
{
    command(QStringLiteral("mnuProperties_Click"), [&] {
        frmGameApp *w = frmGameApp::existing();
        if (!w)
            return;
        // The computer pane is tried first; only the first pane with a highlighted row shows
        // Properties.
        for (QTreeWidget *list : {w->ListView1, w->ListView2}) {
            if (list->topLevelItemCount() > 0 && hasSelection(list)) {
                const QString folder = list == w->ListView1 ? w->CompPath() : w->PSPPath();
                ShowProperties(folder + list->currentItem()->text(0), w);
                return;
            }
        }
    });
}
