// The program's watching of the outside tools and the drive-list auto refresh, from start-up to
// exit.
#include "ToolWatch.h"

#include "AppSettings.h"
#include "DriveAutoRefresh.h"
#include "Forms.h"
#include "ProcessStatus.h"
#include "ProgramIcons.h"
#include "TrayIcons.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const QString kName = QStringLiteral("ToolWatch");

bool hasMethod(const QObject *o, const char *signature)
{
    return o && o->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature)) >= 0;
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
class ToolWatch::TickProbe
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

ToolWatch::ToolWatch(TrayIcons *tray)
    : m_status(new ProcessStatus(this, tray))
    , m_refresh(new DriveAutoRefresh([] { return AppSettings::get().txtTime; }, [] { refreshMainDrives(); }, this))
    , m_tmrAuto(new QTimer(this))
{
    setObjectName(kName);
    m_tmrAuto->setObjectName(QStringLiteral("tmrAuto"));
    m_tmrAuto->setInterval(1000);

    // The process list is walked on a thread of its own (started at the first check switched on).
    m_status->setThreaded(true);
    m_status->setHooks({[](TrayInstance instance) {
                            switch (instance) {
                            case TrayInstance::UsbHost:
                                return ProgramIcons::icon(2);
                            case TrayInstance::NetHost:
                                return ProgramIcons::icon(3);
                            case TrayInstance::Ciso:
                                return ProgramIcons::icon(4);
                            case TrayInstance::CisoPlus:
                                return ProgramIcons::icon(5);
                            case TrayInstance::Main:
                                break;
                            }
                            return ProgramIcons::icon(1);
                        },
                        [] { return mainFolder(); }});

    if (qEnvironmentVariableIntValue("QUORVANE_TICK_PROBE") == 1) {
        m_probe = std::make_unique<TickProbe>(*m_status);
        m_status->setTimed(true);
        connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { m_probe->print(); });
    }

    followSettings();
    // Enabled at design: the check runs from start-up, once a second, never stopped.
    connect(m_tmrAuto, &QTimer::timeout, this, &ToolWatch::tmrAuto_Timer);
    m_tmrAuto->start();
}

ToolWatch::~ToolWatch() = default;

ToolWatch *ToolWatch::instance()
{
    if (!Forms::isRegistered(kName))
        Forms::registerForm(kName, [] { return new ToolWatch; });
    return Forms::get<ToolWatch>(kName);
}

ToolWatch *ToolWatch::existing()
{
    return Forms::existing<ToolWatch>(kName);
}

QTimer *ToolWatch::Timer1() const
{
    return m_refresh->timer();
}

void ToolWatch::followSettings()
{
    using Field = AppSettings::Field;
    // The settings as they stand: a check ticked asks for its tools at once, a ticked "Auto
    // Refresh" counts (a grey one, a stored 2, leaves the count stopped).
    const AppSettings &s = AppSettings::get();
    const struct
    {
        Field field;
        WatchedTool tool;
    } checks[] = {{Field::chkRunUSB, WatchedTool::UsbHostfs},
                  {Field::chkRunNET, WatchedTool::NetHostfs},
                  {Field::chkRunCiso, WatchedTool::Ciso},
                  {Field::chkRunCisoPlus, WatchedTool::CisoPlus}};
    for (const auto &c : checks) {
        if (std::get<AppSettings::Check>(AppSettings::value(c.field)).state != 0)
            m_status->checkSwitched(c.tool, true);
    }
    if (s.chkRefresh.ticked())
        m_refresh->setEnabled(true);

    connect(&s, &AppSettings::changed, this, [this](Field field) {
        const AppSettings &now = AppSettings::get();
        switch (field) {
        case Field::chkRunUSB:
            m_status->checkSwitched(WatchedTool::UsbHostfs, now.chkRunUSB.state != 0);
            break;
        case Field::chkRunNET:
            m_status->checkSwitched(WatchedTool::NetHostfs, now.chkRunNET.state != 0);
            break;
        case Field::chkRunCiso:
            bindCompressorFlags();
            m_status->checkSwitched(WatchedTool::Ciso, now.chkRunCiso.state != 0);
            break;
        case Field::chkRunCisoPlus:
            bindCompressorFlags();
            m_status->checkSwitched(WatchedTool::CisoPlus, now.chkRunCisoPlus.state != 0);
            break;
        case Field::chkRefresh:
            // 0 stops the count, 1 runs it; a grey box (a stored 2) leaves the timer as it is.
            if (now.chkRefresh.state == 0)
                m_refresh->setEnabled(false);
            else if (now.chkRefresh.ticked())
                m_refresh->setEnabled(true);
            break;
        case Field::txtTime:
            m_refresh->intervalChanged();
            break;
        default:
            break;
        }
    });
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

QString ToolWatch::mainFolder()
{
    static ServedFolder served;
    return served.get();
}

bool ToolWatch::refreshMainDrives()
{
    QObject *main = Forms::existing(QStringLiteral("frmMain"));
    QObject *drives = main ? main->findChild<QObject *>(QStringLiteral("Drive1")) : nullptr;
    for (const char *method : {"refresh", "Refresh"}) {
        if (hasMethod(drives, (QByteArray(method) + "()").constData()))
            return QMetaObject::invokeMethod(drives, method);
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Process status

ProcessCheckSettings ToolWatch::readChecks()
{
    const AppSettings &a = AppSettings::get();
    ProcessCheckSettings s;
    s.checkUsb = a.chkRunUSB.ticked();
    s.checkNet = a.chkRunNET.ticked();
    s.checkCiso = a.chkRunCiso.ticked();
    s.checkCisoPlus = a.chkRunCisoPlus.ticked();
    s.usbTray = a.chkUSBSystray.ticked();
    s.netTray = a.chkNETSystray.ticked();
    s.cisoTray = a.chkCisoTray.ticked();
    s.cisoPlusTray = a.chkCisoPlusTray.ticked();
    return s;
}

void ToolWatch::bindCompressorFlags()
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

void ToolWatch::tmrAuto_Timer()
{
    const qint64 start = m_probe ? ThreadCpuNs() : 0;
    bindCompressorFlags();
    m_status->tick(readChecks());
    if (m_probe)
        m_probe->add(ThreadCpuNs() - start);
}

void ToolWatch::Timer1_Timer()
{
    m_refresh->tick();
}

#include "ToolWatch.moc"
