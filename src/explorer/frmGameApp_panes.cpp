// The explorer's panes: loading from the roots, listing a folder, navigation, and the PSP's
// presence, space and status lamp.
#include "frmGameApp.h"

#include "AppSettings.h"
#include "ButtonEx.h"
#include "FileHelpers.h"
#include "Prompts.h"
#include "ReportError.h"
#include "SettingsStore.h"
#include "frmGameAppMnu.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QStorageInfo>
#include <QTimer>
#include <QTreeWidget>

namespace {

const QString kModule = QStringLiteral("Explore");

// Runs a pane procedure: the listed numbers end it silently, others show the error box.
template <class Body>
void trapped(const QString &procedure, std::initializer_list<long> silent, Body &&body)
{
    // Error number 0 is never reported. Numbers in `silent` end the procedure without a message,
    // and each caller passes its own list.
    try {
        body();
    } catch (...) {
        const AppError e = errorFromCurrentException();
        for (long n : silent) {
            if (e.number == n)
                return;
        }
        if (e.number != 0)
            ReportError(kModule, procedure, e);
    }
}

constexpr long kInvalid = AppError::InvalidCall;
constexpr long kBadName = AppError::BadFileNameOrNumber;
constexpr long kNotSet = AppError::ObjectNotSet;

} // namespace

// --- loading from the roots ---

void frmGameApp::comp_refresh()
{
    trapped(QStringLiteral("comp_refresh"), {kInvalid, kBadName, kNotSet}, [&] {
        // The start folder is read from the settings on every refresh, so a start folder that was
        // missing is tried again here.
        Comp.root = ReadOpt(QStringLiteral("Settings"), QStringLiteral("Browse Dir"), QString());
        getCOMPfolders(ExplorerPaths::normalisedRoot(Comp.root, false));
    });
}

void frmGameApp::psp_refresh()
{
    trapped(QStringLiteral("psp_refresh"), {kInvalid, kBadName, kNotSet}, [&] {
        Psp.root = ReadOpt(QStringLiteral("Settings"), QStringLiteral("Xpsp"), QString());
        // Yellow while the PSP is checked; getPSPGAMEfolders ends by setting green or red.
        setLamp(Lamp::Yellow);
        getPSPfolders(ExplorerPaths::normalisedRoot(Psp.root, true));
    });
}

void frmGameApp::comp_Fav_refresh()
{
    trapped(QStringLiteral("comp_Fav_refresh"), {kInvalid, kNotSet}, [&] {
        // The root comes from the menu's path label rather than the settings; without the menu
        // form, the previous Comp.root is kept.
        if (frmGameAppMnu *m = menus())
            Comp.root = m->lblCOMPpath->text();
        getCOMPfolders(ExplorerPaths::normalisedRoot(Comp.root, false));
    });
}

void frmGameApp::getCOMPfolders(const QString &root)
{
    trapped(QStringLiteral("getCOMPfolders"), {kBadName}, [&] {
        QString shown = root;
        m_compRootMissing.clear();
        // Measured before Comp.root is replaced below, so showFolderNotice can tell "none set"
        // from "set but missing".
        m_compRootUnset = Comp.root.trimmed().isEmpty();
        if (!ExplorerPaths::folderExists(shown)) {
            // A start folder that is gone (an unplugged disk, a deleted folder): the home folder,
            // as when none is set, and the pane says what is missing. It is tried again at the
            // next refresh.
            m_compRootMissing = root;
            // An empty root normalised for the computer pane is the home folder.
            shown = ExplorerPaths::normalisedRoot(QString(), false);
            Comp.root = shown;
            if (!ExplorerPaths::folderExists(shown)) {
                showFolderNotice(false);
                return; // no folder at all: the pane keeps what it shows
            }
        }
        // The blocker keeps Combo2's change handler from running while it is cleared and refilled.
        const QSignalBlocker quiet(Combo2);
        Combo2->clear();
        Combo2->addItems(ListSubfolders(shown));
        if (Combo2->count() > 0)
            Combo2->setCurrentIndex(0);
        // reset comes first, and getGAMEfolders lists the path it leaves in Comp.path.
        Comp.reset(shown);
        getGAMEfolders(Comp.path);
    });
}

void frmGameApp::getPSPfolders(const QString &root)
{
    trapped(QStringLiteral("getPSPfolders"), {kInvalid, kBadName, kNotSet}, [&] {
        const QSignalBlocker quiet(Combo1);
        if (root.isEmpty() || !ExplorerPaths::folderExists(root)) {
            // No PSP: nothing to list, and the buttons that need it wait for it.
            Combo1->clear();
            // getPSPGAMEfolders still runs on the empty or missing root, so the list, the lamp,
            // the buttons and the notice all follow.
            Psp.reset(root);
            getPSPGAMEfolders(root);
            return;
        }
        Combo1->clear();
        Combo1->addItems(ListSubfolders(root));
        if (Combo1->count() > 0)
            Combo1->setCurrentIndex(0);
        Psp.reset(root);
        getPSPGAMEfolders(Psp.path);
    });
}

// --- listing a folder ---

void frmGameApp::fillPane(bool pspPane, const QString &folder)
{
    QTreeWidget *list = pane(pspPane);
    const QList<PaneRow> rows = ListPaneFolder(folder);
    // Updates stay off while the rows are rebuilt, so the list repaints once.
    list->setUpdatesEnabled(false);
    list->clear();
    // Resets hoverRow's last row, so the first row pointed at in the new list is read even if its
    // number matches the old one.
    HoverIndex = 0;
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const PaneRow &r : rows) {
        // Column 0 holds the name and column 1 the extension; paneIcons and enterFolder treat an
        // empty column 1 as a folder.
        auto *item = new QTreeWidgetItem({r.name, r.ext});
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        items << item;
    }
    list->addTopLevelItems(items);
    list->setUpdatesEnabled(true);
    (pspPane ? Psp : Comp).path = folder;
    if (frmGameAppMnu *m = menus())
        (pspPane ? m->lblPSPpath : m->lblCOMPpath)->setText(folder);
    showFolderNotice(pspPane);
    pspPane ? Check_PSP_Icons() : Check_Comp_Icons();
}

bool frmGameApp::hasFolder(const QString &folder)
{
    // A relative path is refused even when it resolves to an existing folder.
    return QDir::isAbsolutePath(folder) && ExplorerPaths::folderExists(folder);
}

bool frmGameApp::requireFolder(bool pspPane, const QString &folder)
{
    if (hasFolder(folder))
        return true;
    const QString pane = pspPane ? QStringLiteral("PSP") : QStringLiteral("computer");
    // An empty folder and a missing one get different messages; the missing folder is shown
    // without its trailing slash.
    Prompts::MsgBox(folder.isEmpty() ? QStringLiteral("The %1 pane has no folder.\r\nNothing was changed.").arg(pane)
                                     : QStringLiteral("The %1 pane's folder is missing:\r\n%2\r\nNothing was changed.")
                                           .arg(pane, ExplorerPaths::withoutSlash(folder)),
                    Prompts::Critical + Prompts::OKOnly, QStringLiteral("Quorvane: Explore"), this);
    return false;
}

void frmGameApp::showFolderNotice(bool pspPane)
{
    // What a pane says when it has no folder of its own to show: a sentence, and the folder's
    // path shortened in its middle to one line (whole in the tooltip).
    QString says;
    QString path;
    const QString folder = pspPane ? Psp.path : Comp.path;
    const QString pspRoot = ExplorerPaths::normalisedRoot(Psp.root, true);
    // The home folder stands in for the start folder while it is listed itself, not below it.
    const bool homeShown = !pspPane && !Comp.path.isEmpty() && Comp.path == Comp.entry(0);
    // The checks run in order and the first match wins, so an unset or absent PSP root hides every
    // message about the PSP folder itself.
    if (pspPane && pspRoot.isEmpty()) {
        says = QStringLiteral("No PSP folder is set: choose the PSP's drive in Options.");
    } else if (pspPane && !ExplorerPaths::folderExists(pspRoot)) {
        says = QStringLiteral("PSP not found:");
        path = pspRoot;
    } else if (!folder.isEmpty() && !ExplorerPaths::folderExists(folder)) {
        says = QStringLiteral("Folder missing:");
        path = folder;
    } else if (!pspPane && !m_compRootMissing.isEmpty()) {
        says = homeShown ? QStringLiteral("Start folder missing, the home folder is shown:")
                         : QStringLiteral("Start folder missing:");
        path = m_compRootMissing;
    } else if (homeShown && m_compRootUnset) {
        // The menu's path is kept on one line (no-break spaces).
        says = QStringLiteral("No start folder is set: the home folder is shown. Set one with "
                              "File\u00A0>\u00A0Computer\u00A0>\u00A0Browse.");
    }
    path = ExplorerPaths::withoutSlash(path);
    QLabel *notice = pspPane ? lblPSPNotice : lblCompNotice;
    const QString whole = path.isEmpty() ? says : says + QLatin1Char('\n') + path;
    // The tooltip holds the whole text of the last notice, so the eliding and the label text are
    // redone only when that text changes.
    const bool changed = notice->toolTip() != whole;
    if (changed) {
        // The room is the pane's width less both margins and 4 pixels: a 300-wide pane with
        // 2-pixel margins gives 292.
        const int room = m_paneRoom[pspPane ? 1 : 0].width() - 2 * notice->margin() - 4;
        const QString shortPath = notice->fontMetrics().elidedText(path, Qt::ElideMiddle, room);
        notice->setText(path.isEmpty() ? says : says + QLatin1Char('\n') + shortPath);
        notice->setToolTip(whole);
        notice->setAccessibleName(whole);
    }
    // Placement is redone when the text changed, or when the notice's visibility doesn't match
    // whether there is a sentence to show.
    if (changed || notice->isHidden() != says.isEmpty())
        placeNotice(pspPane, !says.isEmpty());
}

void frmGameApp::placeNotice(bool pspPane, bool shown)
{
    const QRect room = m_paneRoom[pspPane ? 1 : 0];
    QLabel *notice = pspPane ? lblPSPNotice : lblCompNotice;
    QTreeWidget *list = pane(pspPane);
    // Hidden, the notice gives the list the pane's whole room back.
    if (!shown) {
        notice->hide();
        list->setGeometry(room);
        return;
    }
    // Never more than half the pane: the list keeps rows to show.
    const int height = qMin(notice->heightForWidth(room.width()), room.height() / 2);
    // room.bottom()+1 is just past the pane. With a room 200 high at y 0 and a notice asking for
    // 150, the height is capped at 100, the notice starts at y 100, and the list keeps the top
    // 100.
    notice->setGeometry(room.left(), room.bottom() + 1 - height, room.width(), height);
    list->setGeometry(room.adjusted(0, 0, 0, -height));
    notice->show();
}

void frmGameApp::getGAMEfolders(const QString &folder)
{
    trapped(QStringLiteral("getGAMEfolders"), {kBadName}, [&] { fillPane(false, folder); });
}

void frmGameApp::getPSPGAMEfolders(const QString &folder)
{
    trapped(QStringLiteral("getPSPGAMEfolders"), {kInvalid, kBadName, kNotSet}, [&] {
        setLamp(Lamp::Yellow);
        // An empty folder clears the list, the path and the menu label without reading the disk.
        if (folder.isEmpty()) {
            ListView2->clear();
            Psp.path.clear();
            if (frmGameAppMnu *m = menus())
                m->lblPSPpath->clear();
            showFolderNotice(true);
        } else {
            fillPane(true, folder);
        }
        // The lamp and the PSP buttons follow only whether the folder exists, not whether listing
        // it succeeded.
        const bool present = ExplorerPaths::folderExists(folder);
        setLamp(present ? Lamp::Green : Lamp::Red);
        setPspButtons(present);
    });
}

void frmGameApp::setPspButtons(bool enabled)
{
    for (ButtonEx *b : {ButtonEx1, ButtonEx2, ButtonEx8, ButtonEx9}) {
        // Only buttons whose state differs are touched.
        if (b->Enabled() != enabled)
            b->setEnabled(enabled);
    }
}

// --- icons ---

namespace {

// The kind of a row's icon: folders share one, files one per extension.
QString iconKind(const QTreeWidgetItem *row)
{
    // Every folder shares the "/" key; files share one per lowercased extension, so ".ISO" and
    // ".iso" use one icon.
    return row->text(1).isEmpty() ? QStringLiteral("/") : row->text(1).toLower();
}

} // namespace

void frmGameApp::paneIcons(QTreeWidget *list, const QString &folder)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = list->topLevelItem(i);
        const QString kind = iconKind(row);
        // Index 0 means no cached icon. A failed extraction isn't cached, so it is tried again for
        // the next row of that kind.
        int index = m_iconIndex.value(kind, 0);
        if (index == 0) {
            index = ExtractIcon(folder + row->text(0), imgIconList, 16);
            if (index > 0)
                m_iconIndex.insert(kind, index);
        }
        // Rows whose icon could not be extracted get the icon at index 0 of imgIconList.
        row->setIcon(0, imgIconList.icon(index));
    }
}

void frmGameApp::Check_Comp_Icons()
{
    trapped(QStringLiteral("Check_Comp_Icons"), {kNotSet, 438}, [&] { paneIcons(ListView1, Comp.path); });
}

void frmGameApp::Check_PSP_Icons()
{
    trapped(QStringLiteral("Check_PSP_Icons"), {kNotSet, 438}, [&] { paneIcons(ListView2, Psp.path); });
}

// --- navigation ---

void frmGameApp::backOneLevel(bool pspPane)
{
    PaneHistory &h = pspPane ? Psp : Comp;
    // The PSP pane with no folder doesn't go back; the computer pane always asks its history.
    if (pspPane && h.path.isEmpty())
        return;
    const QString folder = h.back();
    pspPane ? getPSPGAMEfolders(folder) : getGAMEfolders(folder);
}

void frmGameApp::ListView1_ColumnClick()
{
    // A click on the column header goes up one folder.
    trapped(QStringLiteral("ListView1_ColumnClick"), {kInvalid, kNotSet}, [&] { backOneLevel(false); });
}

void frmGameApp::ListView2_ColumnClick()
{
    trapped(QStringLiteral("ListView2_ColumnClick"), {kInvalid, kNotSet}, [&] { backOneLevel(true); });
}

void frmGameApp::enterFolder(bool pspPane)
{
    QTreeWidget *list = pane(pspPane);
    QTreeWidgetItem *row = list->currentItem();
    // Only a current row with an empty extension column, that is a folder, is entered.
    if (list->topLevelItemCount() == 0 || !row || !row->text(1).isEmpty())
        return;
    // A save-data folder's name is not entered, wherever it is shown.
    if (pspPane && ExplorerPaths::folderExists(ExplorerPaths::normalisedRoot(Psp.root, true)
                                               + QStringLiteral("PSP/SAVEDATA/") + row->text(0)))
        return;
    PaneHistory &h = pspPane ? Psp : Comp;
    // The history decides whether the folder can be entered; when it refuses, the listing stays as
    // it is.
    if (!h.enter(row->text(0)))
        return;
    pspPane ? getPSPGAMEfolders(h.path) : getGAMEfolders(h.path);
}

void frmGameApp::ListView1_DblClick()
{
    trapped(QStringLiteral("ListView1_DblClick"), {kInvalid, kNotSet}, [&] { enterFolder(false); });
}

void frmGameApp::ListView2_DblClick()
{
    trapped(QStringLiteral("ListView2_DblClick"), {kInvalid, kNotSet}, [&] { enterFolder(true); });
}

// --- presence and space ---

void frmGameApp::setLamp(Lamp lamp)
{
    // The state is stored before the menu form is checked, so the detect timer sees it even when
    // no picture can be set.
    m_lamp = lamp;
    frmGameAppMnu *m = menus();
    if (!m)
        return;
    // The lamp pictures are read from the menu form's three images: Image1 for green, Image2 for
    // yellow, Image3 for red.
    const QLabel *picture = lamp == Lamp::Green ? m->Image1 : lamp == Lamp::Yellow ? m->Image2 : m->Image3;
    const QPixmap pixmap = picture->pixmap();
    // The pixmap is set only when it differs from the one shown.
    if (Image2->pixmap().cacheKey() != pixmap.cacheKey())
        Image2->setPixmap(pixmap);
    static const char *const tips[] = {"PSP present", "Checking the PSP", "No PSP"};
    // tips is indexed by the lamp's integer value, so its order must follow Lamp's: the texts are
    // for green, yellow and red.
    Image2->setToolTip(QLatin1String(tips[int(lamp)]));
}

void frmGameApp::PSPFree_Space()
{
    trapped(QStringLiteral("PSPFree_Space"), {kInvalid, kNotSet}, [&] {
        setLamp(Lamp::Yellow);
        // With the free-space read-out off, nothing is measured, and the lamp stays yellow.
        if (!AppSettings::get().chkFreeSpace.ticked())
            return;
        const QString root = ExplorerPaths::normalisedRoot(Psp.root, true);
        if (ExplorerPaths::folderExists(root)) {
            const QStorageInfo storage(root);
            const std::int64_t total = storage.bytesTotal();
            const std::int64_t free = storage.bytesAvailable();
            const std::int64_t used = total - free;
            // The bar counts in ten-thousandths: byte counts outgrow its range.
            ProgressBar1->setRange(0, 10000);
            // Used bytes over total, scaled to 10000 and rounded: 8,000,000,000 used of
            // 32,000,000,000 gives 2500. A zero total gives 0.
            ProgressBar1->setValue(total > 0 ? int(used * 10000.0 / double(total) + 0.5) : 0);
            setRawCount(lblTotalPSP, countText(total));
            setRawCount(lblFreePSP, countText(free));
            setRawCount(lblUsedPSP, countText(used));
            setLamp(Lamp::Green);
            showFolderNotice(true);
            return;
        }
        // No PSP: the bar and the three counts drop to zero.
        ProgressBar1->setRange(0, 100);
        ProgressBar1->setValue(0);
        setRawCount(lblTotalPSP, QStringLiteral("0"));
        setRawCount(lblFreePSP, QStringLiteral("0"));
        setRawCount(lblUsedPSP, QStringLiteral("0"));
        // A copy or delete under way keeps the rows it works through.
        if (!m_busy && ListView2->topLevelItemCount() > 0)
            ListView2->clear();
        setLamp(Lamp::Red);
        setPspButtons(false);
        showFolderNotice(true);
        // Starts polling for the PSP unless the timer is already running.
        if (!tmrDetect_PSP->isActive())
            tmrDetect_PSP->start();
    });
}

void frmGameApp::tmrDetect_PSP_Timer()
{
    // Each tick does nothing until some call, such as PSPFree_Space finding the drive, has turned
    // the lamp green. Then the PSP pane is reloaded, and polling stops.
    if (m_lamp != Lamp::Green)
        return;
    psp_refresh();
    tmrDetect_PSP->stop();
}
