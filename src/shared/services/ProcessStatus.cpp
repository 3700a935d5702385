#include "ProcessStatus.h"

#include "ProcessTable.h"
#include "ReportError.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QThread>

#include <ctime>

namespace {

const QString kModule = QStringLiteral("Module 1");

int at(WatchedTool tool)
{
    return static_cast<int>(tool);
}

bool g_queryFailureReported = false;

} // namespace

qint64 ThreadCpuNs()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

QString StatusCaption(StatusFlag flag)
{
    switch (flag) {
    case StatusFlag::On:
        return QStringLiteral("ON");
    case StatusFlag::Off:
        return QStringLiteral("OFF");
    case StatusFlag::Idle:
        break;
    }
    return QStringLiteral("Idle");
}

QColor StatusColour(StatusFlag flag)
{
    switch (flag) {
    case StatusFlag::On:
        return QColor(0, 255, 0);
    case StatusFlag::Off:
        return QColor(255, 115, 115); // a red that reads at over 4.5:1 on the body and on the panels
    case StatusFlag::Idle:
        break;
    }
    return QColor(255, 255, 0);
}

void SetStatusFlag(QLabel *label, StatusFlag flag)
{
    if (!label)
        return;
    const QColor colour = StatusColour(flag);
    if (label->palette().color(label->foregroundRole()) != colour) {
        QPalette p = label->palette();
        p.setColor(label->foregroundRole(), colour);
        label->setPalette(p);
    }
    const QString caption = StatusCaption(flag);
    if (label->text() != caption)
        label->setText(caption);
}

QString ProcessNameOf(WatchedTool tool)
{
    static const char *const names[kWatchedToolCount] = {
        "usbhostfs.exe", "usbhostfs_pc.exe", "nethostfs.exe", "ciso.exe", "cisoplus.exe"};
    return QLatin1String(names[at(tool)]);
}

void ProcessQueryFailed(const QString &error)
{
    if (g_queryFailureReported)
        return;
    // Set before the box: ticks keep coming while it is up.
    g_queryFailureReported = true;
    ReportError(kModule, QStringLiteral("IsProcessRunning"),
                QString::number(AppError::PathNotFound), QStringLiteral("ProcessTable"), error);
}

void ProcessQuerySucceeded()
{
    g_queryFailureReported = false;
}

bool IsProcessRunning(const QString &name)
{
    bool ok = false;
    const bool found = ProcessTable::isRunning(name, &ok);
    if (!ok) {
        ProcessQueryFailed(QStringLiteral("The list of running processes cannot be read."));
        return false;
    }
    ProcessQuerySucceeded();
    return found;
}

void LinkExclusiveTicks(QAbstractButton *a, QAbstractButton *b)
{
    QObject::connect(a, &QAbstractButton::toggled, b, [b](bool on) {
        if (on)
            b->setChecked(false);
    });
    QObject::connect(b, &QAbstractButton::toggled, a, [a](bool on) {
        if (on)
            a->setChecked(false);
    });
}

ProcessStatus::ProcessStatus(QObject *parent, TrayIcons *tray)
    : QObject(parent)
    , m_tray(tray ? *tray : TrayIcons::global())
{
    m_flags.fill(StatusFlag::Idle);
    m_nameIndex.fill(-1);
    // Results come from the walker's thread; this object is gone only after that thread is.
    m_walker = new ProcessWalker([this](const WalkResult &r) {
        QMetaObject::invokeMethod(this, [this, r] { take(r); }, Qt::QueuedConnection);
    });
    tellEndsByTick();
}

void ProcessStatus::tellEndsByTick()
{
    // Walking in place, a watched tool that ends is shown at once by a tick of its own, with the
    // checks of the last tick (the next tick reads the boxes again); several ends make one tick.
    m_walker->watch().setExitHandler([this] {
        if (m_exitTickPending)
            return;
        m_exitTickPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_exitTickPending = false;
                if (m_ticked && !m_threaded)
                    tick(m_last);
            },
            Qt::QueuedConnection);
    });
}

ProcessStatus::~ProcessStatus()
{
    stopWorker();
    delete m_walker;
}

void ProcessStatus::setThreaded(bool threaded)
{
    if (threaded == m_threaded)
        return;
    if (!threaded)
        stopWorker();
    m_threaded = threaded;
    // The names are handed to the walker again (threaded) or walked at the next tick (in place).
    m_names.clear();
    m_asked = {};
    m_namesMade = false;
    m_held = false;
}

void ProcessStatus::walkInPlace()
{
    setThreaded(false);
}

void ProcessStatus::startWorker()
{
    if (m_thread)
        return;
    // The watches made on this thread end here; the walker's thread makes its own.
    m_walker->pause();
    ProcessWalker *walker = m_walker;
    m_walker->watch().setExitHandler([walker] { walker->requestWalk(); });
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("ProcessWalker"));
    m_walker->moveToThread(m_thread);
    m_walker->setLive(true);
    m_thread->start();
    // Quitting joins the walker even where the status outlives the event loop.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &ProcessStatus::walkInPlace, Qt::UniqueConnection);
}

void ProcessStatus::stopWorker()
{
    if (!m_thread)
        return;
    m_walker->setLive(false);
    m_thread->requestInterruption(); // a walk under way may look (the tests' hook does)
    // Back to this thread, without the watches of the walker's thread (whose notifiers it
    // deletes as it ends); a walk under way ends first.
    QThread *home = thread();
    ProcessWalker *walker = m_walker;
    QMetaObject::invokeMethod(
        m_walker,
        [walker, home] {
            walker->pause();
            walker->moveToThread(home);
        },
        Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    tellEndsByTick();
}

void ProcessStatus::onWatch(const std::function<void(ProcessWatch &)> &f)
{
    if (m_thread)
        QMetaObject::invokeMethod(m_walker, [this, &f] { f(m_walker->watch()); }, Qt::BlockingQueuedConnection);
    else
        f(m_walker->watch());
}

void ProcessStatus::setScope(const QString &folder)
{
    onWatch([&](ProcessWatch &w) { w.setScope(folder); });
}

void ProcessStatus::setProcRoot(const QString &root)
{
    onWatch([&](ProcessWatch &w) { w.setProcRoot(root); });
}

int ProcessStatus::watchedCount()
{
    int count = 0;
    onWatch([&](ProcessWatch &w) { count = w.watchedCount(); });
    return count;
}

void ProcessStatus::setTimed(bool timed)
{
    m_timed = timed;
    m_walker->setTimed(timed);
}

void ProcessStatus::setHooks(Hooks hooks)
{
    m_hooks = std::move(hooks);
}

void ProcessStatus::bindFlag(WatchedTool tool, QLabel *label)
{
    // Binding a label twice (the compressor window binds its own, the settings window finds it
    // too) keeps one binding.
    if (!m_labels[at(tool)].contains(label))
        m_labels[at(tool)].append(label);
    SetStatusFlag(label, m_flags[at(tool)]);
}

StatusFlag ProcessStatus::flag(WatchedTool tool) const
{
    return m_flags[at(tool)];
}

void ProcessStatus::setFlag(WatchedTool tool, StatusFlag flag)
{
    // Every check writes its labels: another window may have written one in between (the
    // compressor queue writes "ON" when it starts a job).
    auto &labels = m_labels[at(tool)];
    labels.removeAll(nullptr);
    for (const QPointer<QLabel> &label : labels)
        SetStatusFlag(label, flag);
    if (m_flags[at(tool)] != flag) {
        m_flags[at(tool)] = flag;
        emit flagChanged(tool, flag);
    }
}

QString ProcessStatus::servedFolder() const
{
    return m_hooks.servedFolder ? m_hooks.servedFolder() : QString();
}

void ProcessStatus::addIcon(TrayInstance instance, const QString &tip)
{
    const QIcon icon = m_hooks.icon ? m_hooks.icon(instance) : QIcon();
    // Shown already with this picture and tip, by the same owner: adding it again would write
    // the same record (and the shown icon stays as it is in any case).
    const TrayIconRecord &shown = m_tray.record(instance);
    if (m_tray.isShown(instance) && shown.owner && !icon.isNull() && shown.icon.cacheKey() == icon.cacheKey()
        && shown.tip == TrayIcons::recordTip(tip))
        return;
    m_tray.add(instance, icon, tip);
}

void ProcessStatus::checkSwitched(WatchedTool tool, bool on)
{
    // A tool's end told between two ticks is shown with the last tick's checks: a box switched
    // since counts as it now stands, so a host switched off keeps its last result and a
    // compressor switched off stays "Idle".
    switch (tool) {
    case WatchedTool::UsbHostfs:
    case WatchedTool::UsbHostfsPc:
        m_last.checkUsb = on;
        break;
    case WatchedTool::NetHostfs:
        m_last.checkNet = on;
        break;
    case WatchedTool::Ciso:
        m_last.checkCiso = on;
        break;
    case WatchedTool::CisoPlus:
        m_last.checkCisoPlus = on;
        break;
    }
    if (!on && (tool == WatchedTool::Ciso || tool == WatchedTool::CisoPlus))
        setFlag(tool, StatusFlag::Idle);
}

bool ProcessStatus::askFor(const ProcessCheckSettings &s)
{
    // The names to look for, made again only when the checks switched on changed.
    const std::array<bool, kWatchedToolCount> asked{s.checkUsb, s.checkUsb, s.checkNet, s.checkCiso, s.checkCisoPlus};
    // With every check off as well: the walker knows there is nothing to look for, and a tick
    // that changes nothing posts it nothing.
    if (asked == m_asked && m_namesMade)
        return false;
    m_asked = asked;
    m_namesMade = true;
    m_names.clear();
    for (int i = 0; i < kWatchedToolCount; ++i) {
        m_nameIndex[std::size_t(i)] = asked[std::size_t(i)] ? int(m_names.size()) : -1;
        if (asked[std::size_t(i)])
            m_names << ProcessNameOf(WatchedTool(i));
    }
    // No result answers the new names yet.
    m_held = false;
    if (m_threaded)
        m_walker->ask(m_names, ++m_generation);
    return true;
}

void ProcessStatus::tick(const ProcessCheckSettings &s)
{
    if (m_inTick)
        return;
    m_inTick = true;
    m_last = s;
    m_ticked = true;
    Guarded(QStringLiteral("Options"), QStringLiteral("tmrAuto_Timer"), [&] {
        askFor(s);
        if (m_names.isEmpty())
            return;
        if (m_threaded) {
            startWorker(); // it walks on its own timer
            if (!m_held)
                return; // shown when the walker answers these names
        } else {
            hold(m_walker->walkOnce(m_names, m_generation));
        }
        show(s);
    });
    m_inTick = false;
    showTaken();
}

void ProcessStatus::hold(const WalkResult &r)
{
    m_read = r.read;
    m_error = r.error;
    m_running = r.running;
    m_held = true;
}

void ProcessStatus::take(const WalkResult &r)
{
    // A result for other names (the checks changed since the walk) is of no use.
    if (!m_threaded || r.generation != m_generation)
        return;
    ++m_resultsTaken;
    hold(r);
    m_showAfterTick = true;
    if (!m_inTick)
        showTaken();
}

void ProcessStatus::showTaken()
{
    // A result that came between ticks is shown at once, with the checks of the last tick (a box
    // switched since counts as it stands); one that came during a tick (an error box was up),
    // once the tick is over.
    if (!m_showAfterTick || m_inTick)
        return;
    m_showAfterTick = false;
    if (!m_ticked)
        return;
    const qint64 start = m_timed ? ThreadCpuNs() : 0;
    m_inTick = true;
    Guarded(QStringLiteral("Options"), QStringLiteral("tmrAuto_Timer"), [&] {
        // Other checks than the walk answered: their names go to the walker, shown when answered.
        if (askFor(m_last))
            return;
        if (m_held && !m_names.isEmpty())
            show(m_last);
    });
    m_inTick = false;
    if (m_timed)
        m_resultsNs += ThreadCpuNs() - start;
    showTaken();
}

void ProcessStatus::show(const ProcessCheckSettings &s)
{
    if (m_read)
        ProcessQuerySucceeded();
    else
        ProcessQueryFailed(m_error);
    if (s.checkUsb)
        Guarded(kModule, QStringLiteral("check_Usb"), [&] { check_Usb(s); });
    if (s.checkNet)
        Guarded(kModule, QStringLiteral("check_Net"), [&] { check_Net(s); });
    if (s.checkCiso)
        Guarded(kModule, QStringLiteral("check_ciso"), [&] { checkCompressor(WatchedTool::Ciso, s.cisoTray); });
    if (s.checkCisoPlus)
        Guarded(kModule, QStringLiteral("check_cisoplus"), [&] { checkCompressor(WatchedTool::CisoPlus, s.cisoPlusTray); });
}

bool ProcessStatus::runs(WatchedTool tool) const
{
    const int bit = m_nameIndex[std::size_t(at(tool))];
    return bit >= 0 && (m_running >> bit) & 1u;
}

void ProcessStatus::check_Usb(const ProcessCheckSettings &s)
{
    bool any = false;
    for (WatchedTool tool : {WatchedTool::UsbHostfs, WatchedTool::UsbHostfsPc}) {
        const bool running = runs(tool);
        any = any || running;
        setFlag(tool, running ? StatusFlag::On : StatusFlag::Off);
        if (running && s.usbTray)
            addIcon(TrayInstance::UsbHost, QStringLiteral("USBHostfs ") + servedFolder());
    }
    // While either host program runs the icon stays.
    if (!any)
        m_tray.remove(TrayInstance::UsbHost);
}

void ProcessStatus::check_Net(const ProcessCheckSettings &s)
{
    if (runs(WatchedTool::NetHostfs)) {
        setFlag(WatchedTool::NetHostfs, StatusFlag::On);
        if (s.netTray)
            addIcon(TrayInstance::NetHost, QStringLiteral("NETHostfs ") + servedFolder());
    } else {
        setFlag(WatchedTool::NetHostfs, StatusFlag::Off);
        m_tray.remove(TrayInstance::NetHost);
    }
}

void ProcessStatus::checkCompressor(WatchedTool tool, bool tray)
{
    const bool plus = tool == WatchedTool::CisoPlus;
    const TrayInstance instance = plus ? TrayInstance::CisoPlus : TrayInstance::Ciso;
    if (runs(tool)) {
        setFlag(tool, StatusFlag::On);
        if (tray)
            addIcon(instance, plus ? QStringLiteral("CisoPlus - Running Process")
                                   : QStringLiteral("Ciso - Running Process"));
    } else {
        setFlag(tool, StatusFlag::Off);
        m_tray.remove(instance);
    }
}
