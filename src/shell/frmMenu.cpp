/*
 * Builds the program's popup menus as hidden children of this widget: the tray menu with its
 * submenus, the host icons' menus, and the main, View, Tools and file-list menus. Every menu,
 * submenu and item carries its design name as objectName, and other windows fetch them by that
 * name through menu() and item(). The constructor builds every menu and styles them. Form_Load
 * then fills the favourites submenu and runs Ciso_Load, which enables the Ciso items by whether
 * their tools exist and attaches the tray pictures. Pictures come through bitmap, which keeps one
 * icon per file.
 */
#include "frmMenu.h"

#include "AppSettings.h"

#include "AppPaths.h"
#include "ResourceImage.h"
#include "ArtPalette.h"
#include "Favorites.h"
#include "FileHelpers.h"
#include "Forms.h"
#include "ReportError.h"
#include "SharedLook.h"
#include "ShellWindows.h"

#include <QAction>
#include <QBitmap>
#include <QFileInfo>
#include <QImage>
#include <QMenu>

namespace {

// The module name every Guarded error report of this file carries.
const QString kModule = QStringLiteral("Main Mnu");

} // namespace

// Appends the items of one menu, in menu order, with their design names.
class frmMenu::Builder
{
public:
    // A Builder only holds two pointers, so submenu can hand back a fresh one by value; the menu
    // owns every action made through it.
    Builder(frmMenu *form, QMenu *menu) : m_form(form), m_menu(menu) {}

    // With no slot the item has no command; the caller may connect it, as the Tools menu does to
    // pass an index.
    QAction *item(const char *name, const char *caption, void (frmMenu::*slot)() = nullptr)
    {
        auto *a = new QAction(QLatin1String(caption), m_menu);
        a->setObjectName(QLatin1String(name));
        if (slot)
            QObject::connect(a, &QAction::triggered, m_form, slot);
        m_menu->addAction(a);
        return a;
    }
    // An item that is never visible and has no command.
    QAction *hidden(const char *name, const char *caption)
    {
        // Made through item with no slot, so it is both hidden and inert.
        QAction *a = item(name, caption);
        a->setVisible(false);
        return a;
    }
    QAction *separator(const char *name)
    {
        QAction *a = m_menu->addSeparator();
        // Named like items so that findChild can reach separators too.
        a->setObjectName(QLatin1String(name));
        return a;
    }
    Builder submenu(const char *name, const char *caption)
    {
        auto *sub = new QMenu(QLatin1String(caption), m_menu);
        sub->setObjectName(QLatin1String(name));
        // The entry in the parent menu shares the submenu's name; attachBitmaps matches the tray's
        // entries through that name.
        sub->menuAction()->setObjectName(QLatin1String(name));
        m_menu->addMenu(sub);
        return Builder(m_form, sub);
    }
    QMenu *menu() const { return m_menu; }

private:
    frmMenu *m_form;
    QMenu *m_menu;
};

frmMenu::frmMenu(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMenu"));
    buildTrayMenu();
    buildMainMenus();
    // Only menus parented directly to this widget are listed; submenus are parented to their
    // menus, not to this widget.
    for (QMenu *m : findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly))
        m->setStyleSheet(PopupMenuStyle());
}

frmMenu::~frmMenu() = default;

void frmMenu::buildTrayMenu()
{
    // The title is not used for lookups; menu("mnuTray") goes by the objectName.
    auto *tray = new QMenu(QStringLiteral("TrayMenu"), this);
    tray->setObjectName(QStringLiteral("mnuTray"));
    Builder t(this, tray);

    Builder help = t.submenu("mnuTHelp", "Help");
    help.item("mnuTAbout", "About", &frmMenu::mnuTAbout_Click);
    help.item("mnuTDevCuts", "Dev Cuts", &frmMenu::mnuTDevCuts_Click);
    help.hidden("mnuTDirections", "Directions");
    help.item("mnuTHelp2", "Help", &frmMenu::mnuTHelp2_Click);
    help.item("mnuTLicense", "License", &frmMenu::mnuTLicense_Click);
    help.hidden("mnuTPopHelp", "POPstation");
    t.separator("space8");

    Builder tools = t.submenu("mnuTTools", "Tools");
    tools.item("mnuTCiso", "Ciso...", &frmMenu::mnuTCiso_Click);
    tools.item("mnuTCisoPlus", "Ciso Plus", &frmMenu::mnuTCisoPlus_Click);
    tools.separator("space15");
    tools.item("mnuTEject", "Eject PSP", &frmMenu::mnuTEject_Click);
    tools.item("mnuTOptions", "Options...", &frmMenu::mnuTOptions_Click);
    tools.separator("space14");
    tools.item("mnuTPNGImager", "Guide+", &frmMenu::mnuTPNGImager_Click);
    tools.item("mnuTPOPstation", "PopStation", &frmMenu::mnuTPOPstation_Click);
    tools.item("mnuTDocMaker", "DocMaker", &frmMenu::mnuTDocMaker_Click);

    Builder search = t.submenu("traySearch", "Search");
    search.item("trayGameSearch", "Game Info - GameSpot", &frmMenu::trayGameSearch_Click);
    search.item("trayGameTorrent1", "Game Torrent - MiniNova", &frmMenu::trayGameTorrent1_Click);
    search.item("trayGameTorrent2", "Game Torrent - TorrentSpy", &frmMenu::trayGameTorrent2_Click);
    t.separator("space9");

    t.hidden("mnuTView", "View");
    t.item("mnuTGRecords", "Game Records", &frmMenu::mnuTGRecords_Click);
    t.item("mnuTExplore", "PSP Explore", &frmMenu::mnuTExplore_Click);
    t.item("mnuWeb", "IE Web", &frmMenu::mnuWeb_Click);
    t.separator("space10");

    Builder usbNet = t.submenu("mnuUsbNet", "USB / NET");
    usbNet.item("mnuTUSBClose", "Close USBhostfs", &frmMenu::mnuTUSBClose_Click);
    usbNet.item("mnuTNETClose", "Close NEThostfs", &frmMenu::mnuTNETClose_Click);
    usbNet.separator("space11");
    usbNet.item("mnuTUSBOpen", "Open USBhostfs", &frmMenu::mnuTUSBOpen_Click);
    usbNet.item("mnuTNETOpen", "Open NEThostfs", &frmMenu::mnuTNETOpen_Click);
    usbNet.separator("space16");
    usbNet.item("mnuTUSBHostfs", "Select USBHostfs", &frmMenu::mnuTUSBHostfs_Click);
    t.separator("spaceT12");

    Builder favs = t.submenu("mnuTFavs", "USB / NET Favorites");
    favs.item("mnuTFavAdd", "Add Favorites", &frmMenu::mnuTFavAdd_Click);
    favs.item("mnuTFavEdit", "Edit Favorites", &frmMenu::mnuTFavEdit_Click);
    favs.separator("mnuTFavorites(0)");
    t.separator("space12");

    t.item("mnuTToggleISO", "Toggle ISO", &frmMenu::mnuTToggleISO_Click);
    // In a Qt caption "&&" shows as one literal ampersand, because a single "&" marks a mnemonic.
    t.item("mnuTSFExecute", "Select && Execute", &frmMenu::mnuTSFExecute_Click);
    t.item("mnuTExecute", "Execute", &frmMenu::mnuTExecute_Click);
    t.separator("space13");
    t.item("mnuTExit", "Exit", &frmMenu::mnuTExit_Click);

    // The host icons' menus, never popped up as a whole.
    auto *systray = new QMenu(QStringLiteral("Systray"), this);
    systray->setObjectName(QStringLiteral("mnuSystray"));
    Builder s(this, systray);
    s.submenu("mnuSystrayUSB", "USBHostfs").item("mnuTSystrayUSB", "Close USBHostfs", &frmMenu::mnuTSystrayUSB_Click);
    s.submenu("mnuSystrayNET", "NETHostfs").item("mnuTSystrayNET", "Close NETHostfs", &frmMenu::mnuTSystrayNET_Click);
}

void frmMenu::buildMainMenus()
{
    auto *main = new QMenu(QStringLiteral("Menu"), this);
    main->setObjectName(QStringLiteral("mnuMain"));
    Builder m(this, main);
    m.item("mnuMExecute", "Execute", &frmMenu::mnuMExecute_Click);
    m.separator("spaceM6");
    m.item("mnuRefresh", "Refresh Drive", &frmMenu::mnuRefresh_Click);
    m.separator("spaceM1(0)");
    m.item("mnuUsbHostfs", "Open USBhostfs", &frmMenu::mnuUsbHostfs_Click);
    m.item("mnuNetHostfs", "Open NEThostfs", &frmMenu::mnuNetHostfs_Click);
    m.separator("spaceM2(0)");
    m.item("mnuUSBhost2", "Close USBhostfs", &frmMenu::mnuUSBhost2_Click);
    m.item("mnuNEThost2", "Close NEThostfs", &frmMenu::mnuNEThost2_Click);
    m.separator("spaceM3(0)");
    m.item("mnuMinimize", "Minimize", &frmMenu::mnuMinimize_Click);
    m.separator("spaceM5");
    m.item("mnuMExit", "Exit", &frmMenu::mnuMExit_Click);

    auto *view = new QMenu(QStringLiteral("View"), this);
    view->setObjectName(QStringLiteral("mnuMView"));
    Builder v(this, view);
    v.hidden("mnuTest", "Test");
    // The separator action is returned, so it can be hidden like the test item before it.
    v.separator("space4")->setVisible(false);
    v.item("mnuMVGRecords", "Game Records", &frmMenu::mnuMVGRecords_Click);
    v.item("mnuPSPExplore", "PSP Explore", &frmMenu::mnuPSPExplore_Click);

    auto *tools = new QMenu(QStringLiteral("Tools"), this);
    tools->setObjectName(QStringLiteral("mnuMTools"));
    Builder t(this, tools);
    // Made without a slot and connected to a lambda, so one handler serves both Ciso items with
    // index 0 or 2; Ciso_Load looks these names up.
    connect(t.item("mnuMCiso(0)", "Ciso..."), &QAction::triggered, this, [this] { mnuMCiso_Click(0); });
    connect(t.item("mnuMCiso(2)", "Ciso Plus"), &QAction::triggered, this, [this] { mnuMCiso_Click(2); });
    t.separator("space6");
    t.item("mnuMEject", "Eject PSP", &frmMenu::mnuMEject_Click);
    t.item("mnuMOptions", "Options", &frmMenu::mnuMOptions_Click);
    t.separator("space7");
    t.item("mnuPNGImager", "Guide+", &frmMenu::mnuPNGImager_Click);
    t.item("mnuMPOPstation", "POPstation", &frmMenu::mnuMPOPstation_Click);
    t.item("mnuMPOPstationGUI", "DocMaker", &frmMenu::mnuMPOPstationGUI_Click);

    auto *files = new QMenu(QStringLiteral("mnu"), this);
    // frmMain's event filter pops this menu up, by this name, on a right-button release over the
    // game list.
    files->setObjectName(QStringLiteral("flstMenu"));
    Builder f(this, files);
    f.hidden("flstCopy", "Copy to PSP");
    f.item("flstProperties", "Properties", &frmMenu::flstProperties_Click);
    f.item("flstRefresh", "Refresh List", &frmMenu::flstRefresh_Click);
    f.item("mnuRename", "ReName File", &frmMenu::mnuRename_Click);
    f.separator("spaceF1");
    f.item("mnuDeleteFile", "Delete", &frmMenu::mnuDeleteFile_Click);
}

QMenu *frmMenu::menu(const QString &name) const
{
    // findChild searches recursively, so submenus are found too; it returns nullptr when no object
    // has the name.
    return findChild<QMenu *>(name);
}

QAction *frmMenu::item(const QString &name) const
{
    return findChild<QAction *>(name);
}

// Each part has its own try, so a failing favourites load still lets Ciso_Load run.
void frmMenu::Form_Load()
{
    // Errors are ignored: a favourite or a bitmap that fails never stops the load.
    try {
        if (QMenu *favs = menu(QStringLiteral("mnuTFavs")))
            Favorites::loadMenu(favs, Favorites::usbNet(), [this](int n) { mnuTFavorites_Click(n); });
    } catch (...) {
    }
    try {
        Ciso_Load();
    } catch (...) {
    }
}

void frmMenu::Ciso_Load()
{
    Guarded(kModule, QStringLiteral("Ciso_Load"), [&] {
        // isFile is false for an empty setting, a missing file or a folder; each gives disabled
        // items.
        const bool ciso = QFileInfo(AppSettings::get().lblCiso).isFile();
        const bool cisoPlus = QFileInfo(AppSettings::get().lblCisoPlus).isFile();
        // Each tool enables two items: the one in the main Tools menu and its twin in the tray
        // Tools submenu.
        for (const char *name : {"mnuMCiso(0)", "mnuTCiso"}) {
            if (QAction *a = item(QLatin1String(name)))
                a->setEnabled(ciso);
        }
        for (const char *name : {"mnuMCiso(2)", "mnuTCisoPlus"}) {
            if (QAction *a = item(QLatin1String(name)))
                a->setEnabled(cisoPlus);
        }
    });
    // A separate Guarded call, so an error while enabling the items still lets the pictures
    // attach.
    Guarded(kModule, QStringLiteral("MnuImg"), [&] { attachBitmaps(); });
}

QIcon frmMenu::bitmap(const QString &file)
{
    // The cache is keyed by file name. A file that is missing or unreadable is cached as a null
    // icon, so it is not tried again.
    const auto it = m_bitmaps.constFind(file);
    if (it != m_bitmaps.constEnd())
        return *it;
    // 13 x 13 pictures on the magenta key, which becomes transparent.
    QIcon icon;
    const QString relative = QStringLiteral("menus/") + file;
    if (AppPaths::hasResource(relative)) {
        // Converting to RGB32 makes every pixel opaque ARGB, so it can be compared with the opaque
        // qRgb key colour.
        const QImage image = ResourceImage::load(relative).convertToFormat(QImage::Format_RGB32);
        if (!image.isNull()) {
            QPixmap pixmap = QPixmap::fromImage(image);
            pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(qRgb(255, 0, 255), Qt::MaskInColor)));
            icon = QIcon(pixmap);
        }
    }
    m_bitmaps.insert(file, icon);
    return icon;
}

void frmMenu::attachBitmaps()
{
    // The table is rebuilt on each call, so the records and ISO pictures follow the present state.
    // For example, with frmRecords visible the Game Records item gets open_records.bmp.
    const QWidget *records = qobject_cast<QWidget *>(Forms::existing(QStringLiteral("frmRecords")));
    const bool recordsShown = records && records->isVisible();
    const bool isoFolder = AppSettings::get().chkISO_Folder.ticked();
    const struct
    {
        const char *item;
        QString file;
    } table[] = {
        {"mnuTHelp", QStringLiteral("docs.bmp")},
        {"mnuTTools", QStringLiteral("tools.bmp")},
        {"traySearch", QStringLiteral("search.bmp")},
        {"mnuTGRecords", recordsShown ? QStringLiteral("open_records.bmp") : QStringLiteral("records.bmp")},
        {"mnuTExplore", QStringLiteral("explorer.bmp")},
        {"mnuWeb", QStringLiteral("explorer.bmp")},
        {"mnuUsbNet", QStringLiteral("usb.bmp")},
        {"mnuTFavs", QStringLiteral("favorite.bmp")},
        {"mnuTToggleISO", isoFolder ? QStringLiteral("check.bmp") : QStringLiteral("un-check.bmp")},
        {"mnuTSFExecute", QStringLiteral("select.bmp")},
        {"mnuTExecute", QStringLiteral("connect.bmp")},
        {"mnuTExit", QStringLiteral("x1.bmp")},
    };
    // Only the tray menu's own entries are matched below. Items inside its submenus keep whatever
    // picture they have.
    const QMenu *tray = menu(QStringLiteral("mnuTray"));
    if (!tray)
        return;
    for (const auto &row : table) {
        // The item of the tray menu itself (a submenu's item shares its name with the submenu).
        for (QAction *a : tray->actions()) {
            if (a->objectName() == QLatin1String(row.item)) {
                // Runs on every pointer move over the main window's Tools button: an item whose
                // picture stays is left alone (no relayout of the menu).
                const QIcon icon = bitmap(row.file);
                // bitmap returns the cached icon for a file, so an unchanged picture has the same
                // cacheKey and setIcon is skipped.
                if (a->icon().cacheKey() != icon.cacheKey())
                    a->setIcon(icon);
                // Records which file each tray entry now shows, keyed by the entry's name.
                m_bitmapOf.insert(a->objectName(), row.file);
                break;
            }
        }
    }
}

// --- USB / NET favourites ---

void frmMenu::mnuTFavAdd_Click()
{
    Guarded(kModule, QStringLiteral("mnuTFavAdd_Click"), [&] {
        const QString folder = SelectFolder(this, QStringLiteral("Select Folder"));
        // An empty result (no folder chosen) ends the command with no change.
        if (folder.isEmpty())
            return;
        QMenu *favs = menu(QStringLiteral("mnuTFavs"));
        if (!favs)
            return;
        QString why;
        // A zero result counts as failure, and the reason Favorites wrote into `why` becomes the
        // error text.
        if (Favorites::addToMenu(favs, Favorites::usbNet(), folder, [this](int n) { mnuTFavorites_Click(n); }, &why) == 0)
            raiseError(AppError::PathFileAccess, QStringLiteral("Quorvane"), why);
    });
}

void frmMenu::mnuTFavEdit_Click()
{
    Guarded(kModule, QStringLiteral("mnuTFavEdit_Click"), [&] {
        QWidget *editor = ShellWindows::window(QStringLiteral("frmFavDel"));
        // When no editor window is available, the command ends quietly.
        if (!editor)
            return;
        ShellWindows::showPlaced(editor, ShellWindows::Placement::BottomRight);
        // The method is called by name through Qt's meta-object system, with the favourites'
        // captions as its single argument.
        QMetaObject::invokeMethod(editor, "editFavorites", Q_ARG(QString, Favorites::usbNet().captions));
    });
}
