#include "FileHelpers.h"

#include "AppError.h"
#include "AppPaths.h"
#include "CommonDialog.h"
#include "ImageList.h"
#include "ProfileIni.h"
#include "PropertiesDialog.h"
#include "Prompts.h"
#include "ReportError.h"
#include "ResourceImage.h"
#include "TextHelpers.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QUrl>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kProperties = QStringLiteral("Properties");

struct ExplorerRefresh
{
    std::function<void()> comp;
    std::function<void()> psp;
};

ExplorerRefresh &explorerRefresh()
{
    static ExplorerRefresh hooks;
    return hooks;
}

void missingFileMessage()
{
    Prompts::MsgBox(QStringLiteral("Invalid file!\r\rThis file is Invalid or No longer Exist"),
                    Prompts::OKOnly + Prompts::Critical, Prompts::appTitle());
}

// The numbers a file helper passes over without a word.
bool isSilent(long number)
{
    return number == 0 || number == AppError::InvalidCall || number == AppError::PermissionDenied
        || number == AppError::ObjectNotSet;
}

long numberForErrno(int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
        return AppError::FileNotFound;
    case EACCES:
    case EPERM:
        return AppError::PermissionDenied;
    case ENAMETOOLONG:
        return AppError::BadFileNameOrNumber;
    case EIO:
        return AppError::DeviceIO;
    default:
        return AppError::PathFileAccess;
    }
}

bool isHiddenName(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return name.startsWith(QLatin1Char('.')) && name != QLatin1String(".") && name != QLatin1String("..");
}

// Runs a procedure that sorts its errors: the silent numbers return quietly, 53 goes to
// `onMissing`, every other number to the error box.
template <class Body>
void sorted(const QString &procedure, Body &&body, const std::function<void()> &onMissing)
{
    try {
        body();
    } catch (...) {
        const AppError e = errorFromCurrentException();
        if (isSilent(e.number))
            return;
        if (e.number == AppError::FileNotFound) {
            onMissing();
            return;
        }
        ReportError(kProperties, procedure, e);
    }
}

void showOwnProperties(const QString &path, QWidget *owner)
{
    auto *dlg = new PropertiesDialog(path, owner);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->show();
}

} // namespace

bool isNormalFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISREG(st.st_mode) && !isHiddenName(path);
}

QString SelectFolder(QWidget *owner, const QString &prompt, const QString &startFolder)
{
    QString folder;
    Guarded(QStringLiteral("BrowseFolder"), QStringLiteral("SelectFolder"),
            [&] { folder = CommonDialog::browseForFolder(owner, prompt, startFolder); });
    return folder;
}

void ShowProperties(const QString &path, QWidget *owner)
{
    Guarded(kProperties, QStringLiteral("ShowProperties"), [&] {
        const QString service = QStringLiteral("org.freedesktop.FileManager1");
        QDBusConnection bus = QDBusConnection::sessionBus();
        const bool available = bus.isConnected() && bus.interface()
            && (bus.interface()->isServiceRegistered(service).value()
                || bus.interface()->activatableServiceNames().value().contains(service));
        if (!available) {
            showOwnProperties(path, owner);
            return;
        }
        QDBusMessage msg = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/FileManager1"),
                                                          service, QStringLiteral("ShowItemProperties"));
        msg << QStringList{QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)}
            << QString();
        // Not waited for; a file manager that refuses gets our own window in its place.
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(msg));
        QPointer<QWidget> guard(owner);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                         [watcher, path, guard, hadOwner = owner != nullptr] {
                             if (watcher->isError() && (!hadOwner || guard))
                                 showOwnProperties(path, guard);
                             watcher->deleteLater();
                         });
    });
}

// The text of an attribute number by the program's table.
static QString attributeText(long a)
{
    switch (a) {
    case 0: return QStringLiteral("Normal");
    case 1: return QStringLiteral("ReadOnly");
    case 2: return QStringLiteral("Hidden");
    case 4: return QStringLiteral("System");
    case 8: return QStringLiteral("Volume");
    case 16: return QStringLiteral("Directory");
    case 32: return QStringLiteral("Normal");
    case 33: return QStringLiteral("Read-only");
    case 34: return QStringLiteral("Hidden");
    case 35: return QStringLiteral("Read-only, Hidden");
    case 64: return QStringLiteral("Alias");
    default: return QString::number(a);
    }
}

// A last-modified time in the locale's short date and long time without its zone.
static QString dateText(const QDateTime &modified)
{
    if (!modified.isValid())
        return QString();
    const QLocale locale;
    // The locale's short date and long time without its time zone: the seconds stay, the zone
    // name goes. Worked out once per locale: a folder listing asks for it once per file.
    thread_local QLocale formatLocale(QLocale::C);
    thread_local QString format;
    if (format.isEmpty() || formatLocale != locale) {
        format = locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ')
            + TimeFormatWithoutZone(locale.timeFormat(QLocale::LongFormat));
        formatLocale = locale;
    }
    return locale.toString(modified, format);
}

// A file time from stat in local time, for dateText. Qt's local time asks the C library to check
// the zone file again at every conversion (a look at /etc/localtime each time), and a folder
// listing converts one date a file: here the zone is checked again at most once a second.
static QDateTime localModified(const struct timespec &modified)
{
    using Clock = std::chrono::steady_clock;
    thread_local Clock::time_point zoneChecked;
    thread_local bool zoneKnown = false;
    const Clock::time_point now = Clock::now();
    if (!zoneKnown || now - zoneChecked >= std::chrono::seconds(1)) {
        ::tzset();
        zoneChecked = now;
        zoneKnown = true;
    }
    struct tm local {};
    if (!::localtime_r(&modified.tv_sec, &local))
        return QDateTime();
    // The wall clock and offset as the zone has them at that moment, so the date and time read
    // exactly as Qt's local time would write them.
    const QDate date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    const QTime time(local.tm_hour, local.tm_min, qMin(local.tm_sec, 59), int(modified.tv_nsec / 1000000));
    return QDateTime(date, time, Qt::OffsetFromUTC, int(local.tm_gmtoff));
}

// The attribute number of a path that exists, from what stat told of it.
static long attributesOf(const QString &path, const QByteArray &name, const struct stat &st)
{
    long attributes = 0;
    if (S_ISDIR(st.st_mode))
        attributes |= 16;
    else if (S_ISREG(st.st_mode))
        attributes |= 32;
    if (isHiddenName(path))
        attributes |= 2;
    // access() says yes to root for anything; the owner's write bit shows what the user meant.
    if (::access(name.constData(), W_OK) != 0 || !(st.st_mode & S_IWUSR))
        attributes |= 1;
    return attributes;
}

long FileAttributes(const QString &path)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        raiseError(AppError::InvalidCall, QStringLiteral("Quorvane"));
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        raiseError(numberForErrno(errno), QStringLiteral("Quorvane"));
    return attributesOf(path, name, st);
}

FileTexts DescribeFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (path.isEmpty() || path.contains(QChar(0)) || ::stat(name.constData(), &st) != 0)
        return {FileSize(path), FileDate(path), GetAttrib(path)};
    FileTexts texts;
    if (S_ISREG(st.st_mode) && !isHiddenName(path))
        texts.size = FileSizeText(st.st_size);
    texts.date = dateText(localModified(st.st_mtim));
    texts.attributes = attributeText(attributesOf(path, name, st));
    return texts;
}

void SetExplorerRefresh(std::function<void()> compRefresh, std::function<void()> pspRefresh)
{
    explorerRefresh().comp = std::move(compRefresh);
    explorerRefresh().psp = std::move(pspRefresh);
}

QString GetAttrib(const QString &path)
{
    QString text;
    sorted(QStringLiteral("GetAttrib"), [&] {
        text = attributeText(FileAttributes(path));
    }, [&] {
        const int answer = Prompts::MsgBox(
            QStringLiteral("Invalid file!\r") + path
                + QStringLiteral("\rThis file is Invalid or No longer Exist\r\r"
                                 "Would you like to run Refresh?\r\nYes or No!"),
            Prompts::YesNo + Prompts::Exclamation, Prompts::appTitle());
        if (answer == Prompts::Yes) {
            // Copies: a pane's reload may register the hooks anew.
            const ExplorerRefresh hooks = explorerRefresh();
            if (hooks.comp)
                hooks.comp();
            if (hooks.psp)
                hooks.psp();
        }
    });
    return text;
}

QString FileExtension(const QString &path)
{
    // The shortest ending wins: a dot second to last gives one character, and so on to four.
    const qsizetype n = path.size();
    for (qsizetype len = 1; len <= 4; ++len) {
        const qsizetype dot = n - len - 1;
        if (dot < 0)
            break;
        if (path.at(dot) == QLatin1Char('.'))
            return path.right(len);
    }
    return QStringLiteral("Unknown");
}

QString TimeFormatWithoutZone(QString format)
{
    const auto space = [&](qsizetype i) { return format.at(i).isSpace(); };
    const auto zone = [&](qsizetype i) { return format.at(i) == QLatin1Char('t'); };
    // At the end: blanks, the zone's letters, blanks.
    qsizetype end = format.size();
    while (end > 0 && space(end - 1))
        --end;
    qsizetype cut = end;
    while (cut > 0 && zone(cut - 1))
        --cut;
    if (cut < end) {
        while (cut > 0 && space(cut - 1))
            --cut;
        format.truncate(cut);
    }
    // Then at the start.
    qsizetype start = 0;
    while (start < format.size() && space(start))
        ++start;
    qsizetype after = start;
    while (after < format.size() && zone(after))
        ++after;
    if (after > start) {
        while (after < format.size() && space(after))
            ++after;
        format.remove(0, after);
    }
    return format;
}

QString FileDate(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return QString();
    return dateText(info.lastModified());
}

bool FileExists(const QString &path)
{
    bool exists = false;
    sorted(QStringLiteral("FileExists"), [&] { exists = !(FileAttributes(path) & 16); },
           missingFileMessage);
    return exists;
}

QString FileText(const QString &path)
{
    QString text;
    sorted(QStringLiteral("FileText"), [&] {
        if (!isNormalFile(path))
            raiseError(AppError::FileNotFound, QStringLiteral("Quorvane"));
        QFile f(path);
        if (f.size() > FileTextLimit) {
            Prompts::MsgBox(QStringLiteral("Invalid file!\r\rThis file is too large to open (over %1 MB).")
                                .arg(FileTextLimit / (1024 * 1024)),
                            Prompts::OKOnly + Prompts::Critical, Prompts::appTitle());
            return;
        }
        if (!f.open(QIODevice::ReadOnly))
            raiseError(AppError::PermissionDenied, QStringLiteral("Quorvane"));
        // Read at most the limit, should the file have grown since it was measured.
        text = ProfileIni::decode(f.read(FileTextLimit));
    }, missingFileMessage);
    return text;
}

int ExtractIcon(const QString &path, ImageList &images, int size)
{
    int index = 0;
    Guarded(QStringLiteral("Module 1"), QStringLiteral("ExtractIcon"), [&] {
        const QFileInfo info(path);
        if (path.isEmpty() || !info.exists())
            return;
        // The program's own game images carry the program's own pictures; the rest the desktop's.
        QIcon icon;
        const QString suffix = info.suffix().toUpper();
        if (info.isFile() && (suffix == QLatin1String("ISO") || suffix == QLatin1String("CSO"))) {
            for (const QString &name : {QStringLiteral("images/%1-%2.png").arg(suffix).arg(size > 0 ? size : 32),
                                        QStringLiteral("images/%1.png").arg(suffix)}) {
                if (AppPaths::hasResource(name)) {
                    icon = ResourceImage::icon(name);
                    break;
                }
            }
        }
        if (icon.isNull())
            icon = QFileIconProvider().icon(info);
        if (icon.isNull())
            return;
        const int side = size > 0 ? size : 32;
        QPixmap canvas(side, side);
        canvas.fill(Qt::transparent);
        {
            QPainter p(&canvas);
            icon.paint(&p, QRect(0, 0, side, side));
        }
        index = images.add(canvas);
    });
    return index;
}

QString findIgnoringCase(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    const QString exact = dir.filePath(name);
    if (name.isEmpty() || QFileInfo::exists(exact) || QFileInfo(exact).isSymLink())
        return exact;
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return exact;
}

bool isSingleName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}
