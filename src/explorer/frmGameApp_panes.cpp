// The explorer's panes: loading from the roots, listing a folder, navigation, and the PSP's
// presence, space and status lamp.
#include "frmGameApp.h"

#include "ButtonEx.h"
#include "FileHelpers.h"
#include "OptionsAccess.h"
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
        Comp.root = ReadOpt(QStringLiteral("Settings"), QStringLiteral("Browse Dir"), QString());
        getCOMPfolders(ExplorerPaths::normalisedRoot(Comp.root, false));
    });
}

void frmGameApp::psp_refresh()
{
    trapped(QStringLiteral("psp_refresh"), {kInvalid, kBadName, kNotSet}, [&] {
        Psp.root = ReadOpt(QStringLiteral("Settings"), QStringLiteral("Xpsp"), QString());
        setLamp(Lamp::Yellow);
        getPSPfolders(ExplorerPaths::normalisedRoot(Psp.root, true));
    });
}

void frmGameApp::comp_Fav_refresh()
{
    trapped(QStringLiteral("comp_Fav_refresh"), {kInvalid, kNotSet}, [&] {
        if (frmGameAppMnu *m = menus())
            Comp.root = m->lblCOMPpath->text();
        getCOMPfolders(ExplorerPaths::normalisedRoot(Comp.root, false));
    });
}

void frmGameApp::getCOMPfolders(const QString &root)
{
    trapped(QStringLiteral("getCOMPfolders"), {kBadName}, [&] {
        if (!ExplorerPaths::folderExists(root))
            return; // a folder that cannot be read: the pane keeps what it shows
        const QSignalBlocker quiet(Combo2);
        Combo2->clear();
        Combo2->addItems(ListSubfolders(root));
        if (Combo2->count() > 0)
            Combo2->setCurrentIndex(0);
        Comp.reset(root);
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
    list->setUpdatesEnabled(false);
    list->clear();
    HoverIndex = 0;
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const PaneRow &r : rows) {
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
    pspPane ? Check_PSP_Icons() : Check_Comp_Icons();
}

void frmGameApp::getGAMEfolders(const QString &folder)
{
    trapped(QStringLiteral("getGAMEfolders"), {kBadName}, [&] { fillPane(false, folder); });
}

void frmGameApp::getPSPGAMEfolders(const QString &folder)
{
    trapped(QStringLiteral("getPSPGAMEfolders"), {kInvalid, kBadName, kNotSet}, [&] {
        setLamp(Lamp::Yellow);
        if (folder.isEmpty()) {
            ListView2->clear();
            Psp.path.clear();
            if (frmGameAppMnu *m = menus())
                m->lblPSPpath->clear();
        } else {
            fillPane(true, folder);
        }
        const bool present = ExplorerPaths::folderExists(folder);
        setLamp(present ? Lamp::Green : Lamp::Red);
        setPspButtons(present);
    });
}

void frmGameApp::setPspButtons(bool enabled)
{
    for (ButtonEx *b : {ButtonEx1, ButtonEx2, ButtonEx8, ButtonEx9}) {
        if (b->Enabled() != enabled)
            b->setEnabled(enabled);
    }
}

// --- icons ---

namespace {

// The kind of a row's icon: folders share one, files one per extension.
QString iconKind(const QTreeWidgetItem *row)
{
    return row->text(1).isEmpty() ? QStringLiteral("/") : row->text(1).toLower();
}

} // namespace

void frmGameApp::paneIcons(QTreeWidget *list, const QString &folder)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = list->topLevelItem(i);
        const QString kind = iconKind(row);
        int index = m_iconIndex.value(kind, 0);
        if (index == 0) {
            index = ExtractIcon(folder + row->text(0), imgIconList, 16);
            if (index > 0)
                m_iconIndex.insert(kind, index);
        }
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
    if (pspPane && h.path.isEmpty())
        return;
    const QString folder = h.back();
    pspPane ? getPSPGAMEfolders(folder) : getGAMEfolders(folder);
}

void frmGameApp::ListView1_ColumnClick()
{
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
    if (list->topLevelItemCount() == 0 || !row || !row->text(1).isEmpty())
        return;
    // A save-data folder's name is not entered, wherever it is shown.
    if (pspPane && ExplorerPaths::folderExists(ExplorerPaths::normalisedRoot(Psp.root, true)
                                               + QStringLiteral("PSP/SAVEDATA/") + row->text(0)))
        return;
    PaneHistory &h = pspPane ? Psp : Comp;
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
    m_lamp = lamp;
    frmGameAppMnu *m = menus();
    if (!m)
        return;
    const QLabel *picture = lamp == Lamp::Green ? m->Image1 : lamp == Lamp::Yellow ? m->Image2 : m->Image3;
    const QPixmap pixmap = picture->pixmap();
    if (Image2->pixmap().cacheKey() != pixmap.cacheKey())
        Image2->setPixmap(pixmap);
    static const char *const tips[] = {"PSP present", "Checking the PSP", "No PSP"};
    Image2->setToolTip(QLatin1String(tips[int(lamp)]));
}

void frmGameApp::PSPFree_Space()
{
    trapped(QStringLiteral("PSPFree_Space"), {kInvalid, kNotSet}, [&] {
        setLamp(Lamp::Yellow);
        if (!OptionsAccess::ticked("chkFreeSpace"))
            return;
        const QString root = ExplorerPaths::normalisedRoot(Psp.root, true);
        if (ExplorerPaths::folderExists(root)) {
            const QStorageInfo storage(root);
            const std::int64_t total = storage.bytesTotal();
            const std::int64_t free = storage.bytesAvailable();
            const std::int64_t used = total - free;
            // The bar counts in ten-thousandths: byte counts outgrow its range.
            ProgressBar1->setRange(0, 10000);
            ProgressBar1->setValue(total > 0 ? int(used * 10000.0 / double(total) + 0.5) : 0);
            setRawCount(lblTotalPSP, countText(total));
            setRawCount(lblFreePSP, countText(free));
            setRawCount(lblUsedPSP, countText(used));
            setLamp(Lamp::Green);
            return;
        }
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
        if (!tmrDetect_PSP->isActive())
            tmrDetect_PSP->start();
    });
}

void frmGameApp::tmrDetect_PSP_Timer()
{
    if (m_lamp != Lamp::Green)
        return;
    psp_refresh();
    tmrDetect_PSP->stop();
}
