// The settings window's watching of the outside tools, the drive-list auto refresh, the update
// check and information pages, and the file-type registration.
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

const QString kModule = QStringLiteral("Options");

bool hasMethod(const QObject *o, const char *signature)
{
    return o && o->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature)) >= 0;
}

bool ticked(const QCheckBox *box)
{
    return box && box->checkState() == Qt::Checked;
}

// A picture button's click: the press and release of the left button on the label.
bool isClick(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    auto *me = static_cast<QMouseEvent *>(event);
    auto *w = qobject_cast<QWidget *>(watched);
    return w && me->button() == Qt::LeftButton && w->rect().contains(me->position().toPoint());
}

} // namespace

// QUORVANE_TICK_PROBE=1: the processor time of every status tick, printed on standard error when
// the program ends as
//   quorvane-tick ticks N handler-us mean M median D p90 P walk-us mean M median D
//   reads-per-tick links L command-lines C listings S results R results-us-per-tick U
//   worker-us-per-tick W threaded T
// handler-us: the window thread in tmrAuto_Timer; walk-us: each walk of the process list on the
// thread that made it (the walker's thread when threaded, else inside the handler); results: the
// results the walker handed over, each a wake-up of the window thread, whose time to show them is
// results-us-per-tick; worker-us-per-tick: the walker thread's time per tick (zero in place).
// The first kWarmTicks ticks and their walks are left out: they read every process of the
// machine once.
class OptionsMonitor::TickProbe
{
public:
    static constexpr std::size_t kWarmTicks = 5;

    explicit TickProbe(ProcessStatus &status)
        : m_status(status)
    {
    }

    void add(qint64 handlerNs)
    {
        m_threaded = m_status.isThreaded();
        if (++m_ticks <= kWarmTicks) {
            m_walksFrom = m_status.walker().samples().size();
            m_resultsFrom = m_status.resultsTaken();
            m_resultsNsFrom = m_status.resultsNs();
            return;
        }
        m_handler.push_back(handlerNs);
    }

    void print() const
    {
        const double ticks = double(std::max<std::size_t>(1, m_handler.size()));
        const std::vector<ProcessWalker::Sample> all = m_status.walker().samples();
        std::vector<qint64> walks;
        qint64 links = 0, commandLines = 0, listings = 0, walkNs = 0;
        for (std::size_t i = std::min(m_walksFrom, all.size()); i < all.size(); ++i) {
            walks.push_back(all[i].cpuNs);
            walkNs += all[i].cpuNs;
            links += all[i].reads.links;
            commandLines += all[i].reads.commandLines;
            listings += all[i].reads.listings;
        }
        std::fprintf(stderr,
                     "quorvane-tick ticks %zu handler-us %s walk-us %s reads-per-tick links %.2f command-lines %.2f "
                     "listings %.2f results %llu results-us-per-tick %.1f worker-us-per-tick %.1f threaded %d\n",
                     m_handler.size(), summary(m_handler, true).c_str(), summary(walks, false).c_str(),
                     double(links) / ticks, double(commandLines) / ticks, double(listings) / ticks,
                     static_cast<unsigned long long>(m_status.resultsTaken() - m_resultsFrom),
                     double(m_status.resultsNs() - m_resultsNsFrom) / ticks / 1e3,
                     m_threaded ? double(walkNs) / ticks / 1e3 : 0.0, m_threaded ? 1 : 0);
        std::fflush(stderr);
    }

private:
    static std::string summary(std::vector<qint64> ns, bool withP90)
    {
        if (ns.empty())
            return "mean 0 median 0" + std::string(withP90 ? " p90 0" : "");
        std::sort(ns.begin(), ns.end());
        double sum = 0;
        for (const qint64 v : ns)
            sum += double(v);
        char text[96];
        const auto at = [&](double q) { return double(ns[std::min(ns.size() - 1, std::size_t(q * double(ns.size())))]) / 1e3; };
        if (withP90)
            std::snprintf(text, sizeof text, "mean %.1f median %.1f p90 %.1f", sum / double(ns.size()) / 1e3, at(0.5), at(0.9));
        else
            std::snprintf(text, sizeof text, "mean %.1f median %.1f", sum / double(ns.size()) / 1e3, at(0.5));
        return text;
    }

    ProcessStatus &m_status;
    std::size_t m_ticks = 0;
    bool m_threaded = false;
    std::size_t m_walksFrom = 0;
    quint64 m_resultsFrom = 0;
    qint64 m_resultsNsFrom = 0;
    std::vector<qint64> m_handler;
};

OptionsMonitor::OptionsMonitor(frmOptions *form)
    : QObject(form)
    , m_form(form)
    , m_status(new ProcessStatus(this))
    , m_refresh(new DriveAutoRefresh([form] { return form->txtTime->text(); }, [] { refreshMainDrives(); },
                                     this, form->Timer1))
    , m_update(form->Inet1)
{
    setObjectName(QStringLiteral("OptionsMonitor"));

    // The process list is walked on a thread of its own (started at the first check switched on).
    m_status->setThreaded(true);
    // Status flags of the settings window; the compressor window's are bound while it exists.
    m_status->bindFlag(WatchedTool::UsbHostfs, form->lblUSB_NET_ON[0]);
    m_status->bindFlag(WatchedTool::UsbHostfsPc, form->lblUSB_NET_ON[1]);
    m_status->bindFlag(WatchedTool::NetHostfs, form->lblUSB_NET_ON[2]);
    m_status->bindFlag(WatchedTool::Ciso, form->lblCiso_ON);
    m_status->bindFlag(WatchedTool::CisoPlus, form->lblCPlus_ON);
    m_status->setHooks({[form](TrayInstance instance) {
                            switch (instance) {
                            case TrayInstance::UsbHost:
                                return form->iconOf(2);
                            case TrayInstance::NetHost:
                                return form->iconOf(3);
                            case TrayInstance::Ciso:
                                return form->iconOf(4);
                            case TrayInstance::CisoPlus:
                                return form->iconOf(5);
                            case TrayInstance::Main:
                                break;
                            }
                            return form->iconOf(1);
                        },
                        [] { return mainFolder(); }});

    if (qEnvironmentVariableIntValue("QUORVANE_TICK_PROBE") == 1) {
        m_probe = std::make_unique<TickProbe>(*m_status);
        m_status->setTimed(true);
        connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { m_probe->print(); });
    }

    m_update->bindLabels(form->lblstat, form->Label7, form->Label13);
    if (form->Label3->text().isEmpty())
        form->Label3->setText(QLatin1String(kDonationAddress));

    connectReactions();
}

OptionsMonitor::~OptionsMonitor() = default;

OptionsMonitor *OptionsMonitor::of(const frmOptions *form)
{
    return form ? form->findChild<OptionsMonitor *>(QStringLiteral("OptionsMonitor"), Qt::FindDirectChildrenOnly)
                : nullptr;
}

void OptionsMonitor::connectReactions()
{
    frmOptions *f = m_form;
    connect(f->tmrAuto, &QTimer::timeout, this, &OptionsMonitor::tmrAuto_Timer);
    connect(f->chkRunCiso, &QCheckBox::stateChanged, this, &OptionsMonitor::chkRunCiso_Click);
    connect(f->chkRunCisoPlus, &QCheckBox::stateChanged, this, &OptionsMonitor::chkRunCisoPlus_Click);
    // The host boxes have no reaction of their own; the status follows them between ticks.
    connect(f->chkRunUSB, &QCheckBox::stateChanged, this,
            [this](int state) { m_status->checkSwitched(WatchedTool::UsbHostfs, state != Qt::Unchecked); });
    connect(f->chkRunNET, &QCheckBox::stateChanged, this,
            [this](int state) { m_status->checkSwitched(WatchedTool::NetHostfs, state != Qt::Unchecked); });

    // Timer1 ticks reach the count through DriveAutoRefresh itself.
    connect(f->chkRefresh, &QCheckBox::stateChanged, this, &OptionsMonitor::chkRefresh_Click);
    connect(f->txtTime, &QLineEdit::textChanged, m_refresh, &DriveAutoRefresh::intervalChanged);
    connect(m_refresh, &DriveAutoRefresh::elapsedChanged, f->lblMinutes, &QLabel::setText);
    for (int i = 0; i < int(f->optEntervals.size()); ++i) {
        connect(f->optEntervals[std::size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optEntervals_Click(i);
        });
    }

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
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// The main window, by name

namespace {

// The served folder as the main window's folder list last told it: the list is found once (and
// again once it is gone with its window) and its folder read again only when its Path property
// says it changed, so the status tick, which asks every second while a host server's icon shows,
// reads no widget for it.
class ServedFolder : public QObject
{
    Q_OBJECT
public:
    QString get()
    {
        // A bound list lives in the main window there is: a main window made anew comes with a
        // list of its own, and the old one went with the old window.
        if (!m_list) {
            QObject *main = Forms::existing(QStringLiteral("frmMain"));
            bind(main ? main->findChild<QObject *>(QStringLiteral("Dir1")) : nullptr);
        }
        if (!m_list)
            return QString();
        if (!m_known) {
            m_folder = read();
            m_known = m_followed;
        }
        return m_folder;
    }

public slots:
    void changed() { m_known = false; }

private:
    void bind(QObject *list)
    {
        disconnect(m_changes);
        m_list = list;
        m_pathOf = QMetaMethod();
        m_known = m_followed = false;
        if (!list)
            return;
        const QMetaObject *meta = list->metaObject();
        if (hasMethod(list, "path()"))
            m_pathOf = meta->method(meta->indexOfMethod("path()"));
        const QMetaProperty path = meta->property(meta->indexOfProperty("Path"));
        if (path.hasNotifySignal()) {
            m_changes = connect(list, path.notifySignal(), this,
                                staticMetaObject.method(staticMetaObject.indexOfSlot("changed()")));
            m_followed = bool(m_changes);
        }
    }

    QString read() const
    {
        if (m_pathOf.isValid()) {
            QString path;
            m_pathOf.invoke(m_list, Qt::DirectConnection, Q_RETURN_ARG(QString, path));
            return path;
        }
        return m_list->property("Path").toString();
    }

    QPointer<QObject> m_list;
    QMetaMethod m_pathOf;
    QMetaObject::Connection m_changes;
    QString m_folder;
    bool m_known = false;    // m_folder is the list's folder
    bool m_followed = false; // the list tells its changes
};

} // namespace

QString OptionsMonitor::mainFolder()
{
    static ServedFolder served;
    return served.get();
}

bool OptionsMonitor::refreshMainDrives()
{
    QObject *main = Forms::existing(QStringLiteral("frmMain"));
    QObject *drives = main ? main->findChild<QObject *>(QStringLiteral("Drive1")) : nullptr;
    for (const char *method : {"refresh", "Refresh"}) {
        if (hasMethod(drives, (QByteArray(method) + "()").constData()))
            return QMetaObject::invokeMethod(drives, method);
    }
    return false;
}

bool OptionsMonitor::showInBrowser(const QUrl &url)
{
    QObject *web = Forms::get(QStringLiteral("frmWeb"));
    if (!web)
        return false;
    if (QObject *browser = web->findChild<QObject *>(QStringLiteral("WebBrowser1"))) {
        if (hasMethod(browser, "Navigate(QString)"))
            QMetaObject::invokeMethod(browser, "Navigate", Q_ARG(QString, url.toString()));
        else if (hasMethod(browser, "load(QUrl)"))
            QMetaObject::invokeMethod(browser, "load", Q_ARG(QUrl, url));
        else
            browser->setProperty("url", url);
    }
    // The records' menu places, shows and brings the browser forward; without it, show it here.
    QObject *menus = Forms::get(QStringLiteral("frmRecordsMnu"));
    if (hasMethod(menus, "mnuWeb_Click()")) {
        QMetaObject::invokeMethod(menus, "mnuWeb_Click");
    } else if (auto *w = qobject_cast<QWidget *>(web)) {
        w->show();
        w->raise();
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Process status

ProcessCheckSettings OptionsMonitor::readChecks() const
{
    const frmOptions *f = m_form;
    ProcessCheckSettings s;
    s.checkUsb = ticked(f->chkRunUSB);
    s.checkNet = ticked(f->chkRunNET);
    s.checkCiso = ticked(f->chkRunCiso);
    s.checkCisoPlus = ticked(f->chkRunCisoPlus);
    s.usbTray = ticked(f->chkUSBSystray);
    s.netTray = ticked(f->chkNETSystray);
    s.cisoTray = ticked(f->chkCisoTray);
    s.cisoPlusTray = ticked(f->chkCisoPlusTray);
    return s;
}

void OptionsMonitor::bindCompressorFlags()
{
    // The compressor window comes and goes (its Exit unloads it); its flags follow while it is
    // there. It is never created for them. Asked every second: while both flags are bound, or
    // while no window was made since the last look, there is nothing to look up.
    if ((m_cisoFlag && m_cisoPlusFlag) || Forms::creations() == m_creationsSeen)
        return;
    m_creationsSeen = Forms::creations();
    QObject *ciso = Forms::existing(QStringLiteral("frmCiso"));
    if (!ciso)
        return;
    const struct
    {
        QPointer<QLabel> &bound;
        const char *name;
        WatchedTool tool;
    } flags[] = {{m_cisoFlag, "lblCheckCiso", WatchedTool::Ciso}, {m_cisoPlusFlag, "lblCheckCplus", WatchedTool::CisoPlus}};
    for (const auto &flag : flags) {
        if (flag.bound && flag.bound->window() == ciso)
            continue;
        if (auto *label = ciso->findChild<QLabel *>(QLatin1String(flag.name))) {
            flag.bound = label;
            m_status->bindFlag(flag.tool, label);
        }
    }
}

void OptionsMonitor::tmrAuto_Timer()
{
    const qint64 start = m_probe ? ThreadCpuNs() : 0;
    bindCompressorFlags();
    m_status->tick(readChecks());
    if (m_probe)
        m_probe->add(ThreadCpuNs() - start);
}

void OptionsMonitor::chkRunCiso_Click()
{
    bindCompressorFlags();
    m_status->checkSwitched(WatchedTool::Ciso, m_form->chkRunCiso->checkState() != Qt::Unchecked);
}

void OptionsMonitor::chkRunCisoPlus_Click()
{
    bindCompressorFlags();
    m_status->checkSwitched(WatchedTool::CisoPlus, m_form->chkRunCisoPlus->checkState() != Qt::Unchecked);
}

// ---------------------------------------------------------------------------------------------
// Drive-list auto refresh

void OptionsMonitor::Timer1_Timer()
{
    m_refresh->tick();
}

void OptionsMonitor::chkRefresh_Click()
{
    Guarded(kModule, QStringLiteral("chkRefresh_Click"), [&] {
        // 0 stops the count, 1 runs it; a grey box (a stored 2) leaves the timer as it is.
        switch (m_form->chkRefresh->checkState()) {
        case Qt::Unchecked:
            m_refresh->setEnabled(false);
            break;
        case Qt::Checked:
            m_refresh->setEnabled(true);
            break;
        case Qt::PartiallyChecked:
            break;
        }
    });
}

void OptionsMonitor::optEntervals_Click(int index)
{
    Guarded(kModule, QStringLiteral("optEntervals_Click"), [&] {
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
        if (!m_form->Label12->text().isEmpty())
            m_update->setProgramVersion(m_form->Label12->text());
        m_update->check();
    });
}

void OptionsMonitor::Label10_Click()
{
    showInBrowser(UpdateServer::fromOptIni(AppPaths::optIni()).infoPageUrl());
}

void OptionsMonitor::Label2_Click()
{
    showInBrowser(UpdateServer::fromOptIni(AppPaths::optIni()).forumPageUrl());
}

void OptionsMonitor::ButtonEx10_Click()
{
    OpenDonationPage(m_form->Label3->text());
}

// ---------------------------------------------------------------------------------------------
// File types

QStringList OptionsMonitor::tickedFileTypes() const
{
    QStringList rows;
    QTreeWidget *list = m_form->ListView1;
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
        RegisterBuiltInTypes(tickedFileTypes(), m_form->lblIcon_Path->text(), m_form->lblSoftware_Path->text());
    });
}

void OptionsMonitor::ButtonEx15_Click()
{
    Guarded(kModule, QStringLiteral("ButtonEx15_Click"),
            [&] { AddBuiltInVerbs(tickedFileTypes(), m_form->lblSoftware_Path->text()); });
}

void OptionsMonitor::ButtonEx16_Click()
{
    Guarded(kModule, QStringLiteral("ButtonEx16_Click"), [&] {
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
        dialog.CancelError = false;
        dialog.ShowOpen();
        // The shared dialog is left without a name for its next user, whatever happens below.
        const QString chosen = dialog.FileName;
        dialog.FileName.clear();
        if (chosen.isEmpty())
            return;
        if (!icon) {
            m_form->txtYour_Software->setText(chosen);
            return;
        }
        m_form->txtYour_Icon->setText(chosen);
        const QPixmap picture(chosen);
        if (picture.isNull())
            raiseError(AppError::InvalidPicture);
        m_form->imgCustom_Icon->setPixmap(
            picture.scaled(m_form->imgCustom_Icon->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    });
}

void OptionsMonitor::ButtonEx13_Click()
{
    pickCustom(QStringLiteral("ButtonEx13_Click"), QStringLiteral("Set Icon "), QStringLiteral("Icon (*.ico)| *.ico"),
               true);
}

void OptionsMonitor::ButtonEx14_Click()
{
    pickCustom(QStringLiteral("ButtonEx14_Click"), QStringLiteral("Set Software Path "),
               QStringLiteral("Software (*.exe)| *.exe"), false);
}

#include "frmOptions_monitor.moc"
