// The settings window's view of the tool check and the drive-list auto refresh (which run from
// start-up, see ToolWatch), the update check and information pages, and the file-type
// registration.
#include "frmOptions_monitor.h"

#include "AppError.h"
#include "AppPaths.h"
#include "ButtonEx.h"
#include "DriveAutoRefresh.h"
#include "FileTypes.h"
#include "Forms.h"
#include "ProcessStatus.h"
#include "ReportError.h"
#include "TrayIcons.h"
#include "UpdateCheck.h"
#include "VbScrollBar.h"
#include "ToolWatch.h"
#include "frmOptions.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Module name passed to Guarded for this file's error reports.
const QString kModule = QStringLiteral("Options");

bool hasMethod(const QObject *o, const char *signature)
{
    // The signature is normalised first, so spacing variants match; a null object gives false,
    // which showInBrowser relies on.
    return o && o->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature)) >= 0;
}

// A picture button's click: the press and release of the left button on the label.
bool isClick(QObject *watched, QEvent *event)
{
    // Only the release is checked, and only when it falls inside the widget with the left button;
    // a release dragged outside the label is not a click.
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    auto *me = static_cast<QMouseEvent *>(event);
    auto *w = qobject_cast<QWidget *>(watched);
    return w && me->button() == Qt::LeftButton && w->rect().contains(me->position().toPoint());
}

} // namespace

// m_update is the window's own Inet1, so the checker lives as long as the window.
OptionsMonitor::OptionsMonitor(frmOptions *form)
    : QObject(form)
    , m_form(form)
    , m_watch(ToolWatch::instance())
    , m_update(form->Inet1)
{
    // OptionsMonitor::of finds this object by this name among the window's direct children;
    // changing it breaks that lookup.
    setObjectName(QStringLiteral("OptionsMonitor"));

    // The window's status flags show the check that runs from start-up; the compressor window's
    // are bound by the check itself.
    ProcessStatus &status = m_watch->status();
    // The three flags lblUSB_NET_ON(0..2) follow the plain USB host, its pc variant and the
    // network host, in that order.
    status.bindFlag(WatchedTool::UsbHostfs, form->lblUSB_NET_ON[0]);
    status.bindFlag(WatchedTool::UsbHostfsPc, form->lblUSB_NET_ON[1]);
    status.bindFlag(WatchedTool::NetHostfs, form->lblUSB_NET_ON[2]);
    status.bindFlag(WatchedTool::Ciso, form->lblCiso_ON);
    status.bindFlag(WatchedTool::CisoPlus, form->lblCPlus_ON);
    // The auto refresh's count as it stands (and, below, as it goes).
    form->lblMinutes->setText(m_watch->refresh().elapsedText());

    // The checker writes its status, version text and transfer progress straight into these three
    // labels.
    m_update->bindLabels(form->lblstat, form->Label7, form->Label13);
    // A text already set on the label is kept; only an empty one gets the built-in address.
    if (form->Label3->text().isEmpty())
        form->Label3->setText(QLatin1String(kDonationAddress));

    // Done last, after the flags and labels are bound.
    connectReactions();
}

OptionsMonitor::~OptionsMonitor() = default;

OptionsMonitor *OptionsMonitor::of(const frmOptions *form)
{
    // Only direct children are searched, so a monitor nested deeper is not found.
    return form ? form->findChild<OptionsMonitor *>(QStringLiteral("OptionsMonitor"), Qt::FindDirectChildrenOnly)
                : nullptr;
}

void OptionsMonitor::connectReactions()
{
    frmOptions *f = m_form;
    // The process checks and the auto refresh follow the settings record the boxes write to.
    connect(&m_watch->refresh(), &DriveAutoRefresh::elapsedChanged, f->lblMinutes, &QLabel::setText);
    for (int i = 0; i < int(f->optEntervals.size()); ++i) {
        // Each toggle between radio buttons sends one true and one false; acting only on true
        // gives one call per change.
        connect(f->optEntervals[std::size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optEntervals_Click(i);
        });
    }

    // These labels have no click signal; the event filter turns a release on them into their
    // handler.
    for (QLabel *l : {f->lblstat, f->Label10, f->Label2})
        l->installEventFilter(this);
    connect(f->ButtonEx10, &ButtonEx::Click, this, &OptionsMonitor::ButtonEx10_Click);

    connect(f->ButtonEx12, &ButtonEx::Click, this, &OptionsMonitor::ButtonEx12_Click);
    connect(f->ButtonEx13, &ButtonEx::Click, this, &OptionsMonitor::ButtonEx13_Click);
    connect(f->ButtonEx14, &ButtonEx::Click, this, &OptionsMonitor::ButtonEx14_Click);
    connect(f->ButtonEx15, &ButtonEx::Click, this, &OptionsMonitor::ButtonEx15_Click);
    connect(f->ButtonEx16, &ButtonEx::Click, this, &OptionsMonitor::ButtonEx16_Click);
}

bool OptionsMonitor::eventFilter(QObject *watched, QEvent *event)
{
    if (isClick(watched, event)) {
        if (watched == m_form->lblstat)
            lblstat_Click();
        else if (watched == m_form->Label10)
            Label10_Click();
        else if (watched == m_form->Label2)
            Label2_Click();
    }
    // The event is passed on, so the labels still receive it.
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// The main window, by name

bool OptionsMonitor::showInBrowser(const QUrl &url)
{
    // Forms::get may create the browser window; without one the url is not shown.
    QObject *web = Forms::get(QStringLiteral("frmWeb"));
    if (!web)
        return false;
    if (QObject *browser = web->findChild<QObject *>(QStringLiteral("WebBrowser1"))) {
        // Tries a Navigate(QString) method first, then load(QUrl), and falls back to setting a
        // "url" property.
        if (hasMethod(browser, "Navigate(QString)"))
            QMetaObject::invokeMethod(browser, "Navigate", Q_ARG(QString, url.toString()));
        else if (hasMethod(browser, "load(QUrl)"))
            QMetaObject::invokeMethod(browser, "load", Q_ARG(QUrl, url));
        else
            browser->setProperty("url", url);
    }
    // The records' menu places, shows and brings the browser forward; without it, show it here.
    QObject *menus = Forms::get(QStringLiteral("frmRecordsMnu"));
    // The records' menu handler is used when it exists; a missing menu window counts as having no
    // such method.
    if (hasMethod(menus, "mnuWeb_Click()")) {
        QMetaObject::invokeMethod(menus, "mnuWeb_Click");
    } else if (auto *w = qobject_cast<QWidget *>(web)) {
        w->show();
        w->raise();
    }
    // True even when no WebBrowser1 child was found.
    return true;
}

// ---------------------------------------------------------------------------------------------
// Process status

// ---------------------------------------------------------------------------------------------
// Tool check and drive-list auto refresh

ProcessStatus &OptionsMonitor::status()
{
    // These accessors hand out the single watcher's parts, so changes made through them reach the
    // start-up checks too.
    return m_watch->status();
}

DriveAutoRefresh &OptionsMonitor::refresh()
{
    return m_watch->refresh();
}

void OptionsMonitor::tmrAuto_Timer()
{
    // The timers run in ToolWatch; these only forward a tick.
    m_watch->tmrAuto_Timer();
}

void OptionsMonitor::Timer1_Timer()
{
    m_watch->Timer1_Timer();
}

void OptionsMonitor::optEntervals_Click(int index)
{
    Guarded(kModule, QStringLiteral("optEntervals_Click"), [&] {
        // Checked again so a call with an unticked button's index changes nothing.
        if (m_form->optEntervals[std::size_t(index)]->isChecked())
            DriveAutoRefresh::setIntervalStep(m_form->VScroll1, index);
    });
}

// ---------------------------------------------------------------------------------------------
// Update check and information pages

void OptionsMonitor::lblstat_Click()
{
    Guarded(kModule, QStringLiteral("lblstat_Click"), [&] {
        // The server is read at each check, so an edited Opt.ini applies without a restart.
        m_update->setServer(UpdateServer::fromOptIni(AppPaths::optIni()));
        // An empty Label12 leaves the checker's own version in place.
        if (!m_form->Label12->text().isEmpty())
            m_update->setProgramVersion(m_form->Label12->text());
        // The check's progress and result appear in the labels bound in the constructor.
        m_update->check();
    });
}

void OptionsMonitor::Label10_Click()
{
    // The page address comes from Opt.ini at each click; the false returned when no browser window
    // exists is ignored.
    showInBrowser(UpdateServer::fromOptIni(AppPaths::optIni()).infoPageUrl());
}

void OptionsMonitor::Label2_Click()
{
    showInBrowser(UpdateServer::fromOptIni(AppPaths::optIni()).forumPageUrl());
}

void OptionsMonitor::ButtonEx10_Click()
{
    // The donation page comes from Label3's current text.
    OpenDonationPage(m_form->Label3->text());
}

// ---------------------------------------------------------------------------------------------
// File types

QStringList OptionsMonitor::tickedFileTypes() const
{
    QStringList rows;
    QTreeWidget *list = m_form->ListView1;
    // Only top-level rows are read, and only column 0's check; partly checked rows are left out.
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = list->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            rows.append(item->text(0));
    }
    return rows;
}

void OptionsMonitor::ButtonEx12_Click()
{
    Guarded(kModule, QStringLiteral("ButtonEx12_Click"), [&] {
        // Registers the ticked types with the icon and program paths as the window shows them.
        RegisterBuiltInTypes(tickedFileTypes(), m_form->lblIcon_Path->text(), m_form->lblSoftware_Path->text());
    });
}

void OptionsMonitor::ButtonEx15_Click()
{
    // Uses the same ticked rows as ButtonEx12, with only the program path.
    Guarded(kModule, QStringLiteral("ButtonEx15_Click"),
            [&] { AddBuiltInVerbs(tickedFileTypes(), m_form->lblSoftware_Path->text()); });
}

void OptionsMonitor::ButtonEx16_Click()
{
    Guarded(kModule, QStringLiteral("ButtonEx16_Click"), [&] {
        // The three texts go as typed; this method does not check them.
        RegisterCustomExtensions(m_form->txtExt->text(), m_form->txtYour_Icon->text(),
                                 m_form->txtYour_Software->text());
    });
}

void OptionsMonitor::pickCustom(const QString &procedure, const QString &title, const QString &filter, bool icon)
{
    Guarded(kModule, procedure, [&] {
        CommonDialog &dialog = m_form->CDialog1;
        dialog.DialogTitle = title;
        dialog.Filter = filter;
        // With this off, a cancel leaves the name empty instead of throwing, which ends the pick
        // at the empty check.
        dialog.CancelError = false;
        dialog.ShowOpen();
        // The shared dialog is left without a name for its next user, whatever happens below.
        const QString chosen = dialog.FileName;
        dialog.FileName.clear();
        if (chosen.isEmpty())
            return;
        // A program pick only fills its text box.
        if (!icon) {
            m_form->txtYour_Software->setText(chosen);
            return;
        }
        m_form->txtYour_Icon->setText(chosen);
        // The icon path is checked by loading it here; a file that is not a picture raises an
        // error instead of a preview.
        const QPixmap picture(chosen);
        if (picture.isNull())
            raiseError(AppError::InvalidPicture);
        // Scaled to fit the preview keeping its shape; for example a 64×64 icon in a 32×48 preview
        // becomes 32×32.
        m_form->imgCustom_Icon->setPixmap(
            picture.scaled(m_form->imgCustom_Icon->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    });
}

void OptionsMonitor::ButtonEx13_Click()
{
    // Fills txtYour_Icon and the preview.
    pickCustom(QStringLiteral("ButtonEx13_Click"), QStringLiteral("Set Icon "), QStringLiteral("Icon (*.ico)| *.ico"),
               true);
}

void OptionsMonitor::ButtonEx14_Click()
{
    // Fills txtYour_Software only.
    pickCustom(QStringLiteral("ButtonEx14_Click"), QStringLiteral("Set Software Path "),
               QStringLiteral("Software (*.exe)| *.exe"), false);
}

