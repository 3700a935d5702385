#include "frmMain.h"

#include "AppPaths.h"
#include "AppSettings.h"
#include "ControlsAccessibility.h"
#include "ResourceImage.h"
#include "ArtPalette.h"
#include "ButtonEx.h"
#include "DirListBox.h"
#include "DriveListBox.h"
#include "FileListBox.h"
#include "FormDrag.h"
#include "Forms.h"
#include "ListLook.h"
#include "OptionButton.h"
#include "ReportError.h"
#include "SettingsStore.h"
#include "ProgramLook.h"
#include "SharedLook.h"
#include "ShellStartup.h"
#include "ToolWatch.h"
#include "frmOptions.h"
#include "modOntop.h"
#include "ToolWindows.h"
#include "TrayIcons.h"
#include "Twips.h"
#include "frmProgress.h"
#include "ucFirefoxWait.h"

#include "ShellTray.h"
#include "ShellWindows.h"
#include "StartSteps.h"

#include <QApplication>
#include <QShortcut>
#include <QTreeWidget>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>

#include <optional>


namespace {

const QString kMain = QStringLiteral("Main");

QIcon programIcon()
{
    QIcon icon;
    for (const char *size : {"16", "32", "64"}) {
        const QString file = QStringLiteral("icons/quorvane-%1.png").arg(QLatin1String(size));
        if (AppPaths::hasResource(file))
            icon.addPixmap(ResourceImage::pixmap(file));
    }
    return icon;
}

QLineEdit *scratchBox(QWidget *parent, const char *name, const QString &text = QString())
{
    auto *box = new QLineEdit(text, parent);
    box->setObjectName(QLatin1String(name));
    box->hide();
    return box;
}

} // namespace

frmMain::frmMain()
    : SkinnedForm(QLatin1String(SkinFile), DesignSize)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("PSP Quorvane"));
    setPalette(ProgramLook::palette());
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(8);
    setFont(f);
    m_fullSkin = skin();
    setWindowIcon(programIcon());

    buildButtonBar();
    buildPicker();
    buildList();
    buildScratch();
    followSettings();

    m_settle = new QTimer(this);
    m_settle->setSingleShot(true);
    m_settle->setInterval(250);
    connect(m_settle, &QTimer::timeout, this, [this] {
        if (FormDragActive()) {
            m_settle->start();
            return;
        }
        m_dragging = false;
        keepOnScreen();
    });
}

frmMain::~frmMain() = default;

void frmMain::followSettings()
{
    using Field = AppSettings::Field;
    const AppSettings &s = AppSettings::get();
    // The transport choice: a button chosen by the settings runs its reaction as a click does;
    // two "False" leave none chosen.
    const auto showTransport = [this, &s] {
        for (int i = 0; i < 2; ++i) {
            if (!s.frmMain.Option1[std::size_t(i)])
                Option1[i]->setChecked(false);
        }
        for (int i = 0; i < 2; ++i) {
            if (s.frmMain.Option1[std::size_t(i)])
                Option1[i]->setChecked(true);
        }
    };
    showTransport();
    // The served folder ("Dir", "Path") is taken when the folder is restored at start-up.
    connect(&s, &AppSettings::changed, this, [this, &s, showTransport](Field field) {
        switch (field) {
        case Field::frmMain_Option1_0:
        case Field::frmMain_Option1_1:
            showTransport();
            break;
        case Field::Check4:
            // "Stay Ontop" takes this window out of the topmost band or into it at once.
            Guarded(QStringLiteral("Options"), QStringLiteral("Check4_Click"), [&] {
                if (s.Check4.ticked())
                    PutON(this);
                if (s.Check4.clear())
                    TakeOFF(this);
            });
            break;
        case Field::Option1_0:
        case Field::Option1_1: {
            // The program icon chosen; the personal one only with a file.
            const int index = field == Field::Option1_0 ? 0 : 1;
            if (!s.Option1[std::size_t(index)])
                break;
            Guarded(QStringLiteral("Options"), QStringLiteral("Option1_Click") + QString::number(index), [&] {
                if (index == 1 && s.lblIconPath.isEmpty())
                    return;
                setWindowIcon(frmOptions::iconOf(index));
                IconTip(windowIcon(), QStringLiteral("Quorvane"));
            });
            break;
        }
        default:
            break;
        }
    });
    frmOptions::followOpacity(this, 0);
    ListLook::follow(ListView1);
}

const QStringList &frmMain::columnTitles()
{
    static const QStringList titles = {QStringLiteral("File Name"), QStringLiteral("File Size"),
                                       QStringLiteral("File Type"), QStringLiteral("File Date"),
                                       QStringLiteral("Attributes")};
    return titles;
}

void frmMain::buildButtonBar()
{
    struct Bar
    {
        ButtonEx *&button;
        const char *name;
        const char *caption;
        QRect twips;
        const char *menu;
    };
    const Bar bar[] = {
        {ButtonEx4, "ButtonEx4", "&File", QRect(50, 50, 450, 210), "mnuMain"},
        {ButtonEx7, "ButtonEx7", "&Favorites", QRect(540, 45, 750, 210), "mnuTFavs"},
        {ButtonEx6, "ButtonEx6", "&View", QRect(2160, 45, 450, 210), "mnuMView"},
        {ButtonEx1, "ButtonEx1", "&Tools", QRect(2640, 45, 450, 210), "mnuMTools"},
        {ButtonEx2, "ButtonEx2", "&Help", QRect(3120, 45, 450, 210), "mnuTHelp"},
    };
    // The bar's captions in a size that fits "Favorites" inside its 50 px with room to spare.
    QFont barFont = font();
    barFont.setPointSizeF(7);
    for (const Bar &b : bar) {
        auto *button = new ButtonEx(this);
        button->setObjectName(QLatin1String(b.name));
        button->setFont(barFont);
        const QRect r = Twips::rect(b.twips.x(), b.twips.y(), b.twips.width(), b.twips.height());
        button->applySkin(ButtonEx::skinSetName(r.size()));
        button->setGeometry(r);
        button->setCaption(QLatin1String(b.caption));
        const QString menu = QLatin1String(b.menu);
        connect(button, &ButtonEx::MouseUp, this, [this, menu](short mouseButton, short, float, float) {
            if (mouseButton == 1)
                popupMenu(menu);
        });
        // Space, Return, the access key and the accessibility Press action open the menu under
        // the button, its first item active (a mouse click opened it on the release already).
        connect(button, &ButtonEx::Click, this, [this, button, menu] { popupMenu(menu, button); });
        b.button = button;
    }
    // Every pointer move over "Tools" refreshes the compressor entries and the menu pictures.
    // The menu key and Shift+F10 open the menus the mouse opens with its right button.
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setObjectName(QStringLiteral("scMenuKey"));
        connect(shortcut, &QShortcut::activated, this, &frmMain::keyboardMenu);
    }
    connect(ButtonEx1, &ButtonEx::MouseMove, this, [] {
        if (QObject *menu = Forms::get(QStringLiteral("frmMenu")))
            QMetaObject::invokeMethod(menu, "Ciso_Load");
    });

    struct Layout
    {
        const char *skin;
        const char *tip;
        QRect twips;
    };
    // They tile a 16 x 16 pad without overlapping, so each takes clicks over its whole picture.
    const Layout layout[] = {
        {"resize-expand", "Expand", QRect(5400, 30, 180, 75)},
        {"resize-collapse", "Collapse", QRect(5400, 195, 180, 75)},
        {"resize-narrow", "Narrow", QRect(5505, 105, 120, 90)},
        {"resize-widen", "Widen", QRect(5385, 105, 120, 90)},
    };
    for (int i = 0; i < 4; ++i) {
        auto *button = new ButtonEx(this);
        button->setObjectName(QStringLiteral("btn_Resize(%1)").arg(i));
        button->applySkin(QLatin1String(layout[i].skin));
        button->setCaption(QString());
        button->setToolTipText(QLatin1String(layout[i].tip));
        const QRect &t = layout[i].twips;
        button->setGeometry(Twips::rect(t.x(), t.y(), t.width(), t.height()));
        connect(button, &ButtonEx::Click, this, [this, i] { btn_Resize_Click(i); });
        btn_Resize.append(button);
    }
}

void frmMain::buildPicker()
{
    auto *usb = new OptionButton(QStringLiteral("USB"), this);
    usb->setObjectName(QStringLiteral("Option1(0)"));
    // Wide enough for the caption beside its indicator.
    usb->setGeometry(Twips::rect(240, 370, 825, 195));
    usb->setChecked(true);
    auto *net = new OptionButton(QStringLiteral("NET"), this);
    net->setObjectName(QStringLiteral("Option1(1)"));
    net->setGeometry(Twips::rect(1130, 370, 825, 195));
    Option1 = {usb, net};
    OptionButton::group(Option1);
    for (int i = 0; i < 2; ++i) {
        connect(Option1[i], &QAbstractButton::toggled, this, [this, i](bool on) {
            if (on)
                Option1_Click(i);
        });
    }

    Drive1 = new DriveListBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setGeometry(Twips::rect(45, 675, 1920, 315));
    SkipOnError([&] { Drive1->setDrive(Drive1->driveFor(QDir::homePath())); });

    Dir1 = new DirListBox(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setGeometry(Twips::rect(50, 1110, 1920, 2790));
    Dir1->setToolTip(QStringLiteral("SELECT THE ISO FOLDER."));

    connect(Drive1, &DriveListBox::Change, this, &frmMain::Drive1_Change);
    connect(Dir1, &DirListBox::Change, this, &frmMain::Dir1_Change);
}

void frmMain::buildScratch()
{
    File1 = new FileListBox(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setPattern(QLatin1String(FilePattern));
    File1->hide();
    Text1 = scratchBox(this, "Text1");
    Text2 = scratchBox(this, "Text2", QStringLiteral("\"/PSP Game Library/\""));
    Text3 = scratchBox(this, "Text3");
    Text4 = scratchBox(this, "Text4");
    Text5 = scratchBox(this, "Text5");
    Text7 = scratchBox(this, "Text7", QStringLiteral("iso"));
    lblReName = new QLabel(this);
    lblReName->setObjectName(QStringLiteral("lblReName"));
    lblReName->hide();
    picBuffer = new QLabel(this);
    picBuffer->setObjectName(QStringLiteral("picBuffer"));
    picBuffer->resize(16, 16);
    picBuffer->hide();
}

// --- start-up ---

void frmMain::Form_Load()
{
    // Each step runs on its own: its errors are ignored and the next step runs. None runs once
    // the program is told to end (a signal during the start, StartSteps).
    // 1. The window picture was set when the window was made.
    // 2, 3. Centred on the screen's width, on the bottom edge of the work area.
    StartSteps::run("window position", [&] {
        QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        m_workArea = screen->availableGeometry();
        const QRect whole = screen->geometry();
        move(whole.x() + (whole.width() - width()) / 2, m_workArea.y() + m_workArea.height() - height());
    });
    // 4. The splash in the bottom-right corner of the work area.
    StartSteps::run("splash", [&] { placeSplash(); });
    // 5-14 read Opt.ini a hundred times over: from one reading of it, kept while they run (what
    // they may write lands in the file when they are done, and only then).
    std::optional<SettingsTransaction> settings;
    StartSteps::run("settings file", [&] { settings.emplace(); });
    // 5-7. The icon settings and the program icon.
    loadIconSettings();
    // 8. Every other setting.
    StartSteps::run("settings", [&] { runSettingsLoader(); });
    // The record folder, which the records window makes when it loads, is there from the start
    // as it always was: the window itself is made when first opened.
    StartSteps::run("record folder", [] { QDir().mkpath(AppPaths::recordFolder()); });
    // 9. Stay on top.
    StartSteps::run("stay on top", [&] {
        if (AppSettings::get().Check4.ticked())
            PutON(this);
    });
    // 10-13. The served folder.
    restoreServedFolder();
    // 14. The list's background picture: the list follows the settings' look (followSettings).
    StartSteps::run("settings commit", [&] {
        if (settings)
            settings->commit();
    });
    settings.reset();
    // 15. The window's shape.
    StartSteps::run("window shape", [&] { reshape(); });
    // 16. The start-up tail.
    Hide_Form();
    // 17. The icons of the listed files.
    StartSteps::run("file icons", [&] { Check_COMPFILE_Icons(); });
}

void frmMain::placeSplash()
{
    auto *splash = Forms::get<frmProgress>(QStringLiteral("frmProgress"));
    if (!splash)
        return;
    splash->move(m_workArea.x() + m_workArea.width() - splash->width(),
                 m_workArea.y() + m_workArea.height() - splash->height());
    splash->lblCheck->setVisible(true);
    splash->ucFirefoxWait1->setVisible(true);
    splash->lblCheck->setText(QStringLiteral("Loading\nPlease Wait!"));
    splash->show();
    splash->ucFirefoxWait1->PlayWait();
}

void frmMain::loadIconSettings()
{
    // The tool check and the drive-list auto refresh run from here on; the settings window is made
    // when the user first opens it.
    StartSteps::run("tool check", [] { ToolWatch::instance(); });
    // 5, 6. The five icon paths, the icon choice, the pictures.
    StartSteps::run("icon settings", [&] { frmOptions::LoadIconSettings(); });
    // 7. The program icon: the default or the personal one, as chosen.
    StartSteps::run("program icon", [&] {
        const AppSettings &s = AppSettings::get();
        QIcon chosen;
        if (s.Option1[0])
            chosen = frmOptions::iconOf(0);
        else if (s.Option1[1])
            chosen = frmOptions::iconOf(1);
        if (!chosen.isNull())
            setWindowIcon(chosen);
    });
}

// --- shut-down ---

void frmMain::closeEvent(QCloseEvent *event)
{
    // Closed by the user (the window system's close), the window ends the program as Exit does,
    // and asks as Exit does first; its closing within the shut-down asks nothing.
    if (!m_unloading && !shellEnding() && !mayEndProgram()) {
        event->ignore();
        return;
    }
    if (!m_unloading) {
        m_unloading = true;
        QueryUnload();
        Unload();
    }
    event->accept();
}

void frmMain::QueryUnload()
{
    const AppSettings &s = AppSettings::get();
    if (s.chkUSB.ticked())
        CloseApplication(s.lblUSBHost);
    if (s.chkNET.ticked())
        CloseApplication(s.lblNetHost);
}

void frmMain::Unload()
{
    SkipOnError([&] {
        if (AppSettings::get().chkUSB.ticked())
            CloseApplication(AppSettings::get().lblUSBHost);
    });
    SkipOnError([&] {
        if (AppSettings::get().chkNET.ticked())
            CloseApplication(AppSettings::get().lblNetHost);
    });
    // Every icon goes, the cisoplus one too: none is left behind in the notification area.
    SkipOnError([] { DelTrayIcon(); });
    SkipOnError([] { DelTray1(); });
    SkipOnError([] { DelTray2(); });
    SkipOnError([] { DelTray3(); });
    SkipOnError([] { DelTray4(); });
    // The program ends at once: no other window is asked and nothing is saved; work that runs
    // the event loop itself (a list being read) stops.
    ShellWindows::stopWorkForProgramEnd();
    QCoreApplication::exit(0);
}

// --- the window ---

void frmMain::trayMessage(int message)
{
    ShellTray::mainIconMessage(message);
}

void frmMain::Command4_Click()
{
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        return;
    // To the tray; on a desktop without one, to the task bar, where bringing it forward would
    // only show it again.
    const bool toTray = TrayIcons::trayAvailable();
    HideToTray(this);
    if (toTray)
        activateWindow();
}

void frmMain::popupMenu(const QString &menuName, ButtonEx *under)
{
    if (!under) {
        QObject *menus = Forms::get(QStringLiteral("frmMenu"));
        if (auto *menu = menus ? menus->findChild<QMenu *>(menuName) : nullptr)
            menu->popup(QCursor::pos());
        return;
    }
    if (under == ButtonEx1) {
        if (QObject *menus = Forms::get(QStringLiteral("frmMenu")))
            QMetaObject::invokeMethod(menus, "Ciso_Load");
    }
    popupMenuAt(menuName, under->mapToGlobal(QPoint(0, under->height())));
}

void frmMain::keyboardMenu()
{
    // In the list: the list's menu at the current row; elsewhere the tray icon's menu, so its
    // commands never need the notification area or the mouse.
    if (ListView1->hasFocus()) {
        QTreeWidgetItem *row = ListView1->currentItem();
        const QRect r = row ? ListView1->visualItemRect(row) : QRect();
        const QPoint at = r.isValid() ? r.bottomLeft() : QPoint(0, 0);
        popupMenuAt(QStringLiteral("flstMenu"), ListView1->viewport()->mapToGlobal(at));
        return;
    }
    if (QObject *menus = Forms::get(QStringLiteral("frmMenu")))
        QMetaObject::invokeMethod(menus, "Ciso_Load");
    popupMenuAt(QStringLiteral("mnuTray"), mapToGlobal(QPoint(0, 20)));
}

void frmMain::popupMenuAt(const QString &menuName, const QPoint &global)
{
    QObject *menus = Forms::get(QStringLiteral("frmMenu"));
    auto *menu = menus ? menus->findChild<QMenu *>(menuName) : nullptr;
    if (!menu || menu->isVisible())
        return;
    ControlsAccessibility::popupFromKeyboard(menu, global);
}

void frmMain::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        FormDrag(this, event->globalPosition().toPoint());
    }
    keepOnScreen();
    event->accept();
}

void frmMain::moveEvent(QMoveEvent *event)
{
    SkinnedForm::moveEvent(event);
    if (m_dragging)
        m_settle->start();
}

void frmMain::keepOnScreen()
{
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect s = screen->geometry();
    QPoint p = pos();
    if (p.y() < s.y())
        p.setY(s.y());
    if (p.x() < s.x())
        p.setX(s.x());
    if (p.x() + width() > s.x() + s.width())
        p.setX(s.x() + s.width() - width());
    if (p.y() + height() > s.y() + s.height())
        p.setY(s.y() + s.height() - height());
    if (p != pos())
        move(p);
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    SkinnedForm::resizeEvent(event);
    applyOpacity();
}

void frmMain::applyOpacity()
{
    frmOptions::applyOpacity(this, 0);
}

void frmMain::btn_Resize_Click(int index)
{
    Guarded(kMain, QStringLiteral("btn_Resize_Click %1").arg(index), [&] {
        QSize size = this->size();
        static const int narrowLeft[4] = {119, 119, 126, 118};
        static const int wideLeft[4] = {360, 360, 367, 359};
        switch (index) {
        case 0:
            size.setHeight(Twips::toPx(ExpandedTwips));
            break;
        case 1:
            size.setHeight(Twips::toPx(CollapsedTwips));
            break;
        case 2:
            for (int i = 0; i < btn_Resize.size(); ++i)
                btn_Resize[i]->move(narrowLeft[i], btn_Resize[i]->y());
            size.setWidth(Twips::toPx(NarrowTwips));
            break;
        case 3:
            for (int i = 0; i < btn_Resize.size(); ++i)
                btn_Resize[i]->move(wideLeft[i], btn_Resize[i]->y());
            size.setWidth(Twips::toPx(WideTwips));
            break;
        default:
            return;
        }
        setClientSize(size);
    });
}

void frmMain::setClientSize(QSize px)
{
    if (px == size())
        return;
    setSkinImage(skinFor(px));
    setDesignSize(px);
}

QImage frmMain::skinFor(QSize px) const
{
    if (m_fullSkin.isNull())
        return QImage();
    if (px == m_fullSkin.size())
        return m_fullSkin;
    // The picture's top-left part, its outer edge drawn again where the cut runs: rounded
    // corners (hard edges, magenta outside) and the rim.
    QImage img = m_fullSkin.copy(QRect(QPoint(0, 0), px)).convertToFormat(QImage::Format_RGB32);
    const int w = img.width();
    const int h = img.height();
    // Corner circles measured at pixel centres, so two corners that meet (a collapsed window)
    // join in one smooth half circle.
    const double radius = std::min(10.0, std::min(w, h) / 2.0);
    const QRgb key = qRgb(255, 0, 255);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double cx = px < radius ? radius : (px > w - radius ? w - radius : px);
            const double cy = py < radius ? radius : (py > h - radius ? h - radius : py);
            if ((px - cx) * (px - cx) + (py - cy) * (py - cy) > radius * radius)
                img.setPixel(x, y, key);
        }
    }
    const QImage cut = img.copy();
    auto isKey = [&](int x, int y) {
        return x < 0 || y < 0 || x >= w || y >= h || (cut.pixel(x, y) & 0xFFFFFF) == (key & 0xFFFFFF);
    };
    const QRgb rim = ArtPalette::border().rgb();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!isKey(x, y) && (isKey(x - 1, y) || isKey(x + 1, y) || isKey(x, y - 1) || isKey(x, y + 1)))
                img.setPixel(x, y, rim);
    return img;
}
