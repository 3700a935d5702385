/*
 * Builds three popup menus for the compressor window on a hidden form and handles their entries.
 * The tool menu marks which of two tools is current. The list menu ticks, unticks or deletes the
 * files listed in frmCiso's tree. The favourites menu is filled from the options INI. The
 * constructor creates and wires every action; Form_Load then disables any tool whose program file
 * is missing and appends one entry per stored favourite. The tool marks and the program-wide tool
 * index are kept in step by the toggled handler and by mnuCiso_Click, and most handlers reach
 * frmCiso through get() or existing() inside Guarded.
 */
#include "frmCisoMnu.h"


#include "AppPaths.h"
#include "ButtonEx.h"
#include "ControlsAccessibility.h"
#include "CsoSettings.h"
#include "CsoListing.h"
#include "FileHelpers.h"
#include "Forms.h"
#include "Prompts.h"
#include "ReportError.h"
#include "ResourceImage.h"
#include "SharedLook.h"
#include "SettingsStore.h"
#include "Twips.h"
#include "frmCiso.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Favourite captions are stored under this section and their folders under kCsoLinks, both keyed
// by the same number, so "3" in each section describes one entry.
const QString kCsoFavorites = QStringLiteral("CSO Favorites");
const QString kCsoLinks = QStringLiteral("CSO Links");

// A menu picture beside the program (none when it is missing).
QIcon menuIcon(const char *relative)
{
    return ResourceImage::icon(QLatin1String(relative));
}

// Creates either a separator or a normal item owned by owner in menu; a null icon leaves the entry
// without a picture.
QAction *action(QObject *owner, QMenu *menu, const QString &name, const QString &caption,
                const char *icon = nullptr)
{
    // The design's "-" is a separator: a line, without "-" as a section title.
    QAction *a = caption == QLatin1String("-") ? PopupSeparator(owner, menu, name)
                                               : PopupItem(owner, menu, name, caption);
    if (icon)
        a->setIcon(menuIcon(icon));
    return a;
}

} // namespace

frmCisoMnu::frmCisoMnu()
{
    setObjectName(QStringLiteral("frmCisoMnu"));
    // The widget is never drawn, even if shown; it exists only as parent and receiver for the
    // menus and their actions.
    setAttribute(Qt::WA_DontShowOnScreen);

    menu = PopupMenu(this, QStringLiteral("menu"), QStringLiteral("menu"));
    // The tool entries carry the check mark of the window's tool instead of a picture.
    m_ciso[0] = action(this, menu, QStringLiteral("mnuCiso(0)"), QStringLiteral("Ciso"));
    // Only slots 0 and 2 are filled and slot 1 stays nullptr, so the expression 2 - i maps 0 to 2
    // and 2 to 0 below.
    m_ciso[2] = action(this, menu, QStringLiteral("mnuCiso(2)"), QStringLiteral("Ciso Plus"));
    action(this, menu, QStringLiteral("space0"), QStringLiteral("-"));
    mnuAbout = action(this, menu, QStringLiteral("mnuAbout"), QStringLiteral("&About"), "menus/cso-about.png");
    mnuExit = action(this, menu, QStringLiteral("mnuExit"), QStringLiteral("&Exit"), "menus/cso-exit.png");

    mnuMenu_1 = PopupMenu(this, QStringLiteral("mnuMenu_1"), QStringLiteral("menu"));
    mnuSA_Ciso = action(this, mnuMenu_1, QStringLiteral("mnuSA_Ciso"), QStringLiteral("Select All"), "menus/cso-selectall.png");
    mnuSN_Ciso = action(this, mnuMenu_1, QStringLiteral("mnuSN_Ciso"), QStringLiteral("Selete None"), "menus/cso-selectnone.png");
    action(this, mnuMenu_1, QStringLiteral("space1"), QStringLiteral("-"));
    mnuDA_Ciso = action(this, mnuMenu_1, QStringLiteral("mnuDA_Ciso"), QStringLiteral("Delete All"), "menus/cso-deleteall.png");

    mnuCSO_Favs = PopupMenu(this, QStringLiteral("mnuCSO_Favs"), QStringLiteral("Favorites"));
    mnuCSO_AddFav = action(this, mnuCSO_Favs, QStringLiteral("mnuCSO_AddFav"), QStringLiteral("Add Favorites"), "menus/cso-addfav.png");
    mnuCSO_EditFav = action(this, mnuCSO_Favs, QStringLiteral("mnuCSO_EditFav"), QStringLiteral("Edit Favorites"), "menus/cso-editfav.png");
    // The separator takes index 0 of m_favorites, so favourite n sits at list index n and matches
    // INI key n; favoriteCount() therefore counts it too.
    m_favorites << action(this, mnuCSO_Favs, QStringLiteral("mnuCSO_Favorites(0)"), QStringLiteral("-"));

    for (int i : {0, 2}) {
        QAction *a = m_ciso[i];
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, i] { mnuCiso_Click(i); });
        // One mark at a time, and the program-wide index follows it.
        connect(a, &QAction::toggled, this, [this, i](bool on) {
            if (!on)
                return;
            // With i = 0 this unchecks m_ciso[2]; with i = 2 it unchecks m_ciso[0].
            m_ciso[2 - i]->setChecked(false);
            setCisoToolIndex(i);
        });
    }
    connect(mnuAbout, &QAction::triggered, this, &frmCisoMnu::mnuAbout_Click);
    connect(mnuExit, &QAction::triggered, this, &frmCisoMnu::mnuExit_Click);
    connect(mnuSA_Ciso, &QAction::triggered, this, &frmCisoMnu::mnuSA_Ciso_Click);
    connect(mnuSN_Ciso, &QAction::triggered, this, &frmCisoMnu::mnuSN_Ciso_Click);
    connect(mnuDA_Ciso, &QAction::triggered, this, &frmCisoMnu::mnuDA_Ciso_Click);
    connect(mnuCSO_AddFav, &QAction::triggered, this, &frmCisoMnu::mnuCSO_AddFav_Click);
    connect(mnuCSO_EditFav, &QAction::triggered, this, &frmCisoMnu::mnuCSO_EditFav_Click);
}

frmCisoMnu::~frmCisoMnu() = default;

frmCisoMnu *frmCisoMnu::get()
{
    // The shared instance is registered under the same name that mnuExit_Click passes to
    // Forms::unload.
    return Forms::get<frmCisoMnu>(QStringLiteral("frmCisoMnu"));
}

frmCisoMnu *frmCisoMnu::existing()
{
    return Forms::existing<frmCisoMnu>(QStringLiteral("frmCisoMnu"));
}

QAction *frmCisoMnu::mnuCiso(int index) const
{
    // Index 1 and every other value yield nullptr, even though m_ciso has a slot 1.
    return (index == 0 || index == 2) ? m_ciso[index] : nullptr;
}

QAction *frmCisoMnu::mnuCSO_Favorites(int index) const
{
    // QList::value returns a default-constructed nullptr for any index outside the list, including
    // negative ones.
    return m_favorites.value(index);
}

void frmCisoMnu::Form_Load()
{
    // A tool whose program is missing cannot be chosen until the next load.
    for (CsoTool tool : {CsoTool::Ciso, CsoTool::CisoPlus}) {
        const QString path = CsoSettings::programPath(tool);
        // An empty path or one that is not a regular file disables the entry; nothing in this form
        // enables it again.
        if (path.isEmpty() || !QFileInfo(path).isFile())
            m_ciso[tool == CsoTool::Ciso ? 0 : 2]->setEnabled(false);
    }
    const QString ini = AppPaths::optIni();
    // Keys "1", "2", … are read until the first empty caption, so a gap ends the list. "EMPTY" is
    // not empty and keeps the loop going: with 1=A, 2=EMPTY, 3=B and no 4, entries 1 to 3 are
    // created and entry 2 is hidden.
    for (int n = 1;; ++n) {
        const QString caption = ReadINI(kCsoFavorites, QString::number(n), ini);
        if (caption.isEmpty())
            break;
        addFavorite(n, caption);
    }
}

QAction *frmCisoMnu::addFavorite(int index, const QString &caption)
{
    QAction *a = action(this, mnuCSO_Favs, QStringLiteral("mnuCSO_Favorites(%1)").arg(index), caption,
                        "menus/cso-favorite.png");
    // "EMPTY" keeps its slot, hidden, so the entries after it keep their keys.
    a->setVisible(caption != QLatin1String("EMPTY"));
    // The lambda keeps the number, so a click reads the INI link with that same key at click time.
    connect(a, &QAction::triggered, this, [this, index] { mnuCSO_Favorites_Click(index); });
    // The list is padded with nullptr so that the action lands at its own index. For example, with
    // size 1 and index 3 it grows to 4, slots 1 and 2 stay null and slot 3 gets the action.
    while (m_favorites.size() <= index)
        m_favorites << nullptr;
    m_favorites[index] = a;
    return a;
}

void frmCisoMnu::setListEntriesVisible(bool visible)
{
    mnuSA_Ciso->setVisible(visible);
    mnuSN_Ciso->setVisible(visible);
    mnuDA_Ciso->setVisible(visible);
}

void frmCisoMnu::popup(QMenu *m)
{
    // A null menu is ignored; otherwise the menu opens at the current mouse position.
    if (m)
        m->popup(QCursor::pos());
}

void frmCisoMnu::popupUnder(QMenu *m, ButtonEx *button)
{
    // A mouse click is handled by popup() instead, and an already visible menu is not reopened by
    // a second keyboard activation.
    if (!m || !button || button->clickFromMouse() || m->isVisible())
        return;
    // The menu is placed at the button's bottom-left corner, mapped to global screen coordinates.
    ControlsAccessibility::popupFromKeyboard(m, button->mapToGlobal(QPoint(0, button->height())));
}

void frmCisoMnu::mnuCiso_Click(int index)
{
    if (index != 0 && index != 2)
        return;
    Guarded(QStringLiteral("Ciso"), QStringLiteral("mnuCiso cl"), [&] {
        // get(), not existing(), so choosing a tool can bring up the compressor window.
        frmCiso *w = frmCiso::get();
        if (!w)
            return;
        const CsoTool tool = index == 0 ? CsoTool::Ciso : CsoTool::CisoPlus;
        QLabel *status = tool == CsoTool::Ciso ? w->lblCheckCiso : w->lblCheckCplus;
        if (status->text() == QLatin1String("Idle"))
            w->showLayout(false); // the multi layout needs the process check
        w->lblCaption->setText(index == 0 ? QStringLiteral("Quorvane: Ciso") : QStringLiteral("Quorvane: Ciso Plus"));
        (index == 0 ? w->Frame3 : w->Frame1)->hide();
        (index == 0 ? w->Frame1 : w->Frame3)->show();
        // The entry marked before is cleared first; a stored index other than 0 or 2 gives nullptr
        // and is skipped.
        if (QAction *marked = mnuCiso(CisoToolIndex()))
            marked->setChecked(false);
        m_ciso[index]->setChecked(true);
        setCisoToolIndex(index);
        // In the multi layout the list entries are shown, the panel's checkbox is ticked (0 for
        // Ciso, 1 for Ciso Plus) and its file list is filled starting at the filesystem root.
        if (w->isMulti()) {
            setListEntriesVisible(true);
            w->chk_M_CSOPlus(index == 0 ? 0 : 1)->setChecked(true);
            const QString root = QDir::rootPath();
            w->file_CSO.Path = root;
            if (index == 0)
                w->CSO_FileInst(root);
            else
                w->FileInst(root);
        }
    });
}

void frmCisoMnu::mnuAbout_Click()
{
    // frmCiso::existing() may be null, so the box can appear without an owner window.
    Prompts::MsgBox(QStringLiteral("Quorvane: CSO v3.0"), Prompts::OKOnly + Prompts::Information,
                    QStringLiteral("Quorvane: CSO"), frmCiso::existing());
}

void frmCisoMnu::mnuExit_Click()
{
    // After the menu that asked for it has closed: the window goes, then this form. Started
    // tools keep running; a queue stops with its window.
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        // The lambda captures nothing from this form, because the second unload destroys it;
        // frmCiso is unloaded first.
        Guarded(QStringLiteral("Ciso"), QStringLiteral("mnuExit cl"), [] {
            Forms::unload(QStringLiteral("frmCiso"));
            Forms::unload(QStringLiteral("frmCisoMnu"));
        });
    });
}

namespace {

// Ticks or unticks every row of the compressor's list, first to last.
void tickEveryRow(Qt::CheckState state)
{
    // existing(), not get(), so no window is created only to tick its rows.
    frmCiso *w = frmCiso::existing();
    if (!w)
        return;
    for (int i = 0; i < w->lstView_CSO->topLevelItemCount(); ++i)
        w->lstView_CSO->topLevelItem(i)->setCheckState(0, state);
}

} // namespace

void frmCisoMnu::mnuSA_Ciso_Click()
{
    tickEveryRow(Qt::Checked);
}

void frmCisoMnu::mnuSN_Ciso_Click()
{
    tickEveryRow(Qt::Unchecked);
}

void frmCisoMnu::mnuDA_Ciso_Click()
{
    // The steps run in order: collect the ticked rows into a warning text, ask, and then delete
    // from the last row to the first.
    frmCiso *w = frmCiso::existing();
    if (!w)
        return;
    QTreeWidget *list = w->lstView_CSO;
    QCoreApplication::processEvents();
    QString files;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = list->topLevelItem(i);
        if (row->checkState(0) == Qt::Checked)
            files += QDir::toNativeSeparators(CsoJoinPath(row->text(2), row->text(1))) + QStringLiteral("\r\n");
    }
    // Any answer but Yes returns before anything is deleted.
    if (Prompts::MsgBox(QStringLiteral("Warning!\r\nPerminately Delete these File/Files\r\n\r\n") + files,
                        Prompts::YesNo + Prompts::Exclamation, Prompts::appTitle(), w)
        != Prompts::Yes)
        return;
    int deleted = 0;
    try {
        // The loop walks backwards so that takeTopLevelItem(i) never shifts rows it has not
        // visited yet.
        for (int i = list->topLevelItemCount() - 1; i >= 0; --i) {
            QTreeWidgetItem *row = list->topLevelItem(i);
            if (row->checkState(0) == Qt::Checked) {
                const QString path = CsoJoinPath(row->text(2), row->text(1));
                // A missing file raises FileNotFound, which ends the loop; files deleted and rows
                // taken before it stay that way.
                if (!QFileInfo(path).isFile())
                    raiseError(AppError::FileNotFound);
                QFile file(path);
                // Owner write permission is added first so that a read-only file can still be
                // removed.
                file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
                if (!file.remove())
                    raiseError(AppError::PermissionDenied, QStringLiteral("Quorvane"), file.errorString());
                ++deleted;
            }
            delete list->takeTopLevelItem(i);
        }
    } catch (...) {
        // FileNotFound gets its own box. InvalidCall, PermissionDenied and ObjectNotSet pass
        // silently, and any other error is reported. The return skips the success box even when
        // some files were already deleted.
        const AppError e = errorFromCurrentException();
        if (e.number == AppError::FileNotFound)
            Prompts::MsgBox(QStringLiteral("Invalid file!\r\rThis file is Invalid or No longer Exist"),
                            Prompts::Critical + Prompts::OKOnly, Prompts::appTitle(), w);
        else if (e.number != AppError::InvalidCall && e.number != AppError::PermissionDenied
                 && e.number != AppError::ObjectNotSet)
            ReportError(QStringLiteral("Ciso"), QStringLiteral("lstView_CsoPlus_Delete"), e);
        return;
    }
    // Said only when a file went.
    if (deleted > 0)
        Prompts::MsgBox(QStringLiteral("File deleted succesfully"), Prompts::OKOnly + Prompts::Information,
                        Prompts::appTitle(), w);
}

void frmCisoMnu::mnuCSO_AddFav_Click()
{
    Guarded(QStringLiteral("CSO Mnu"), QStringLiteral("mnuCSO_AddFav_Click"), [&] {
        // An empty result means the folder dialog was cancelled, and nothing is written.
        const QString folder = SelectFolder(frmCiso::existing(), QStringLiteral("Select Folder"));
        if (folder.isEmpty())
            return;
        // favoriteCount() includes the separator at 0, so with favourites 1 to 3 the new key is 4.
        const int index = favoriteCount();
        QString clean = folder;
        // Trailing slashes are chopped, but never the last character: "C:/Games/" becomes
        // "C:/Games" with caption "Games", and "/" stays "/" with an empty base name, so the
        // caption falls back to "/".
        while (clean.size() > 1 && (clean.endsWith(QLatin1Char('/')) || clean.endsWith(QLatin1Char('\\'))))
            clean.chop(1);
        // completeBaseName drops only the last suffix, so a folder "My.Games.v2" gets the caption
        // "My.Games".
        QString caption = QFileInfo(clean).completeBaseName();
        if (caption.isEmpty())
            caption = clean; // a drive root: its own name
        // Caption and folder in one replacement of Opt.ini; a name with a line break is refused.
        QString why;
        // Both writes and the commit must succeed, otherwise PathFileAccess is raised with the
        // reason; the menu entry is added only after that. The link stores the folder as chosen,
        // not the chopped form.
        SettingsTransaction t;
        if (!WriteOpt(kCsoFavorites, QString::number(index), caption, &why)
            || !WriteOpt(kCsoLinks, QString::number(index), folder, &why) || !t.commit(&why))
            raiseError(AppError::PathFileAccess, QStringLiteral("Quorvane"),
                       QStringLiteral("The folder \"%1\" cannot be kept as a favourite. %2").arg(folder, why));
        addFavorite(index, caption);
    });
}

void frmCisoMnu::mnuCSO_EditFav_Click()
{
    Guarded(QStringLiteral("Explore Mnu"), QStringLiteral("mnuEditFav_Click"), [&] {
        // A missing editor, or one that is not a QWidget, ends the handler before anything is
        // shown.
        auto *editor = qobject_cast<QWidget *>(Forms::get(QStringLiteral("frmFavDel")));
        frmCiso *w = frmCiso::existing();
        if (!editor)
            return;
        if (w)
            editor->move(w->x() - Twips::toPx(1260), w->y() + Twips::toPx(320));
        editor->show();
        if (auto *list = editor->findChild<QTreeWidget *>(QStringLiteral("ListView1"))) {
            list->clear();
            list->headerItem()->setText(0, kCsoFavorites);
            list->headerItem()->setText(1, kCsoLinks);
        }
        // The method is called by name; if the editor has no such invokable method, Qt returns
        // false, and that result is ignored here.
        QMetaObject::invokeMethod(editor, "CSOFavorites_Load");
    });
}

void frmCisoMnu::mnuCSO_Favorites_Click(int index)
{
    Guarded(QStringLiteral("CSO Mnu"), QStringLiteral("mnuCSO_Favorites_Click"), [&] {
        frmCiso *w = frmCiso::get();
        if (!w)
            return;
        // The first ticked panel checkbox gets the folder, panel 0 before panel 1, and the return
        // stops there; with none ticked nothing happens.
        for (int panel : {0, 1}) {
            if (!w->chk_M_CSOPlus(panel)->isChecked())
                continue;
            const QString folder = ReadOpt(kCsoLinks, QString::number(index));
            (panel == 0 ? w->Text1 : w->Text6)->setText(folder);
            if (panel == 0)
                w->CSO_FileInst(folder);
            else
                w->FileInst(folder);
            w->ButtonEx_Multi(panel)->setEnabled(true);
            return;
        }
    });
}
