#include "frmOptions.h"

#include "AppPaths.h"
#include "AppSettings.h"
#include "ButtonEx.h"
#include "FormDrag.h"
#include "Forms.h"
#include "ReportError.h"
#include "Twips.h"
#include "VbScrollBar.h"
#include "WinColor.h"
#include "frmOptions_monitor.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidget>

#ifndef QUORVANE_VERSION
#define QUORVANE_VERSION "1.0.0"
#endif

namespace {

const QString kModule = QStringLiteral("Options");
const QString kSkin = QStringLiteral("images/background-large-options.bmp");

} // namespace

frmOptions::frmOptions()
    : SkinnedForm(QString(), Twips::toPx(QSize(DesignWidthTwips, DesignHeightTwips)))
    , CDialog1(this)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Quorvane: Options"));
    buildFrame();
    indexControls();
    connectReactions();
    connectPickers();
    new OptionsMonitor(this);   // tool status, auto refresh, update check, file types
    bindFields();
}

frmOptions::~frmOptions() = default;

frmOptions *frmOptions::instance()
{
    return Forms::get<frmOptions>(QStringLiteral("frmOptions"));
}

frmOptions *frmOptions::existing()
{
    return Forms::existing<frmOptions>(QStringLiteral("frmOptions"));
}

QObject *frmOptions::control(const QString &name) const
{
    return m_controls.value(name);
}

void frmOptions::indexControls()
{
    // Every named widget, timer and object of the window, for the settings record's look-ups.
    const auto all = findChildren<QObject *>();
    m_controls.reserve(all.size());
    for (QObject *o : all) {
        const QString name = o->objectName();
        if (!name.isEmpty() && m_controls.constFind(name) == m_controls.constEnd())
            m_controls.insert(name, o);
    }
}

void frmOptions::Form_Load()
{
    // Captions that hold settings (paths, switches, the password) come from Opt.ini and from
    // the user's files: plain text, never markup.
    for (const AppSettings::Key &k : AppSettings::keys())
        if (auto *label = qobject_cast<QLabel *>(control(k.control)))
            label->setTextFormat(Qt::PlainText);
    // Each step on its own: a failing one does not stop the next.
    SkipOnError([&] {
        const QString version = QCoreApplication::applicationVersion().isEmpty()
            ? QStringLiteral(QUORVANE_VERSION)
            : QCoreApplication::applicationVersion();
        // Major, minor and revision, each without leading zeros.
        QStringList parts = version.split(QLatin1Char('.'));
        while (parts.size() < 3)
            parts.append(QStringLiteral("0"));
        QStringList numbers;
        for (int i = 0; i < 3; ++i)
            numbers.append(QString::number(parts.at(i).toInt()));
        Label12->setText(numbers.join(QLatin1Char('.')));
    });
    SkipOnError([&] {
        lblSoftware_Path->setText(QCoreApplication::applicationFilePath());
        lblIcon_Path->setText(QDir::cleanPath(AppPaths::resource(QStringLiteral("images"))));
    });
    SkipOnError([&] {
        ListView1->clear();
        const struct
        {
            const char *text, *key, *description, *verb;
        } rows[] = {
            {"ISO", "iso", "Standard ISO Image file", "Compress ISO Image"},
            {"CSO", "cso", "Compressed ISO Image file", "De-Compress Image file"},
        };
        for (const auto &r : rows) {
            auto *item = new QTreeWidgetItem(ListView1);
            item->setText(0, QLatin1String(r.text));
            item->setText(1, QLatin1String(r.description));
            item->setText(2, QLatin1String(r.verb));
            for (int column = 0; column < 3; ++column)
                item->setToolTip(column, QStringLiteral("Menu: ") + QLatin1String(r.verb));
            item->setData(0, Qt::UserRole, QLatin1String(r.key));
            item->setCheckState(0, Qt::Unchecked);
            const int image = QLatin1String(r.key) == QLatin1String("iso") ? 1 : 2;
            item->setIcon(0, ImageList1.icon(image));
        }
    });
    // The picture and the shape, when the window is first shown (it is made hidden at start-up,
    // for its settings). A missing picture leaves the window plain and unshaped.
    setSkinWhenShown(kSkin);
}

// ---------------------------------------------------------------------------------------------
// Page switch

const std::array<frmOptions::Page, 13> &frmOptions::pages()
{
    static const std::array<Page, 13> list = {{
        {QStringLiteral("Settings"), 1, QStringLiteral("Settings")},
        {QStringLiteral("SystemTray"), 2, QStringLiteral("Icon Settings")},
        {QStringLiteral("Unload"), 3, QStringLiteral("Unload")},
        {QStringLiteral("NetHost"), 4, QStringLiteral("NetHost")},
        {QStringLiteral("Opacity"), 11, QStringLiteral("Opacity")},
        {QStringLiteral("UsbHost"), 8, QStringLiteral("UsbHost")},
        {QStringLiteral("Update"), 9, QStringLiteral("Update")},
        {QStringLiteral("Load"), 0, QStringLiteral("Load Options")},
        {QStringLiteral("Ciso..."), 5, QStringLiteral("Ciso Options")},
        {QStringLiteral("CisoPlus"), 7, QStringLiteral("CisoPlus Options")},
        {QStringLiteral("Extensions"), 10, QStringLiteral("Extension Settings")},
        {QStringLiteral("Guide+"), 6, QStringLiteral("Guide+")},
        {QString(), -1, QString()},
    }};
    return list;
}

void frmOptions::List1_Click()
{
    Guarded(kModule, QStringLiteral("List1_Click"), [&] {
        QListWidgetItem *item = List1->currentItem();
        showPage(item ? item->text() : QString());
    });
}

void frmOptions::showPage(const QString &text)
{
    for (const Page &page : pages()) {
        if (page.name != text) // exact, case-sensitive
            continue;
        lbl_Menu_Click->setText(page.title);
        lbl_Menu_Click->adjustSize();
        for (int i = 0; i < int(Frame.size()); ++i) {
            if (i != page.frame)
                Frame[std::size_t(i)]->hide();
        }
        if (page.frame >= 0)
            Frame[std::size_t(page.frame)]->show();
        return;
    }
}

void frmOptions::showPageAndRow(const QString &text)
{
    showPage(text);
    const auto rows = List1->findItems(text, Qt::MatchExactly);
    if (!rows.isEmpty()) {
        const QSignalBlocker quiet(List1);
        List1->setCurrentItem(rows.first());
    }
}

void frmOptions::Command4_Click()
{
    hide();
}

// ---------------------------------------------------------------------------------------------
// Drag and keep on screen

void frmOptions::showEvent(QShowEvent *event)
{
    finishLook();
    SkinnedForm::showEvent(event);
}

void frmOptions::mousePressEvent(QMouseEvent *event)
{
    // Only the background itself and the title label drag; a press on a page or another label
    // reaches here through its parents and is left alone.
    QWidget *hit = childAt(event->position().toPoint());
    if (hit && hit != Label1) {
        event->ignore();
        return;
    }
    startDrag(event);
}

void frmOptions::startDrag(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton) {
        keepOnScreen();
        return;
    }
    FormDrag(this, event->globalPosition().toPoint());
    if (FormDragActive()) {
        // The program watches the mouse until the button comes up (a click, or a drag it follows
        // itself): corrected then.
        if (!m_dragWatching) {
            m_dragWatching = true;
            QCoreApplication::instance()->installEventFilter(this);
        }
        return;
    }
    // No drag: corrected at once. (A move by the window system is corrected once the window
    // rests: ShellWindows::keepOnScreenAfterMoves.)
    keepOnScreen();
}

bool frmOptions::eventFilter(QObject *watched, QEvent *event)
{
    if (m_dragWatching && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        m_dragWatching = false;
        QCoreApplication::instance()->removeEventFilter(this);
        // After the drag has handled the release.
        QTimer::singleShot(0, this, &frmOptions::keepOnScreen);
    }
    if ((watched == Image3 || watched == Image1) && event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        auto *image = static_cast<QWidget *>(watched);
        if (me->button() == Qt::LeftButton && image->rect().contains(me->position().toPoint())) {
            if (watched == Image3)
                Image3_Click();
            else
                Image1_Click();
            return true;
        }
    }
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        // Path labels: the tooltip shows the whole path.
        if (auto *label = qobject_cast<QLabel *>(watched); label && label->property("pathTip").toBool())
            label->setToolTip(label->text());
    }
    return SkinnedForm::eventFilter(watched, event);
}

void frmOptions::keepOnScreen()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Against the whole primary screen, not the work area; right and bottom last, so a window
    // larger than the screen ends flush with the right and bottom edges.
    const QRect s = screen->geometry();
    QPoint p = pos();
    if (p.y() < s.top())
        p.setY(s.top());
    if (p.x() < s.left())
        p.setX(s.left());
    if (s.left() + s.width() - width() < p.x())
        p.setX(s.left() + s.width() - width());
    if (s.top() + s.height() - height() < p.y())
        p.setY(s.top() + s.height() - height());
    if (p != pos())
        move(p);
}

// ---------------------------------------------------------------------------------------------
// Interval bars

void frmOptions::VScroll1_Change()
{
    Guarded(kModule, QStringLiteral("VScroll1_Change"), [&] {
        Timer1->stop();
        chkRefresh->setCheckState(Qt::Unchecked);
        txtTime->setText(QString::number(VScroll1->value()));
    });
}

void frmOptions::VScroll3_Change()
{
    txt_S_Time->setText(QString::number(VScroll3->value()));
}

void frmOptions::VScroll4_Change()
{
    txt_L_Time->setText(QString::number(VScroll4->value()));
}
