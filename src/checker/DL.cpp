#include "DL.h"

#include "CheckerInstall.h"
#include "FileReplace.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Checker {

struct DL::Read
{
    QPointer<QNetworkReply> reply;
    std::unique_ptr<FileReplace::TemporaryFile> file;
    quint64 serial = 0;
    qint64 received = 0;
    qint64 writeBackFrom = 0; // what was written before this is on its way to the disk
    int status = 0;
    QString failure; // set once the read is known to have failed
    // Runs while the read waits for the network; when it ends, the read fails for `waitedFor`.
    QTimer deadline;
    QString waitedFor;
};

namespace {

// Moves `from` to `to` unless `to` exists.
bool renameNoReplace(const QString &from, const QString &to)
{
    return FileReplace::renameNoReplace(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD,
                                        QFile::encodeName(to).constData());
}

// A time limit in the words of the messages ("30 s").
QString inSeconds(int ms)
{
    return QString::number(ms / 1000.0) + QStringLiteral(" s");
}

// What the status line and headers of a reply took, as they came (each line with its CR LF).
qint64 headerBytes(const QNetworkReply &reply)
{
    qint64 bytes = QByteArrayLiteral("HTTP/1.1 200 \r\n\r\n").size()
        + reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray().size();
    for (const auto &[name, value] : reply.rawHeaderPairs())
        bytes += name.size() + value.size() + 4;
    return bytes;
}

// Where the server sent the read when it redirected it to an address that is not a web address
// (file://, ftp://...), as the user may read it; empty for any other answer. Qt refuses to follow
// such a redirect and calls it an unknown protocol.
QString redirectAway(const QNetworkReply &reply, int status)
{
    if (status < 300 || status > 399 || !reply.hasRawHeader("Location"))
        return {};
    const QUrl target = reply.url().resolved(QUrl::fromEncoded(reply.rawHeader("Location")));
    const QString scheme = target.scheme().toLower();
    if (!target.isValid() || scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return {};
    QString shown = target.toDisplayString(QUrl::RemovePassword);
    constexpr int MaxShown = 200;
    if (shown.size() > MaxShown)
        shown = shown.left(MaxShown) + QStringLiteral("...");
    return shown;
}

} // namespace

DL::DL(QObject *parent) : QObject(parent) {}

DL::~DL()
{
    // Running reads are abandoned: no events, their temporary files go.
    for (auto &[id, read] : m_reads) {
        if (read->reply) {
            read->reply->disconnect(this);
            read->reply->abort();
            delete read->reply;
        }
    }
}

bool DL::isPending(const QString &sID) const
{
    return m_reads.count(sID) > 0;
}

void DL::Download(const QString &sWWWFile, const QString &sDestination, const QString &sID)
{
    if (m_reads.count(sID))
        return;
    Destinations.insert(sID, sDestination);
    auto read = std::make_unique<Read>();
    Read &r = *read;
    r.serial = ++m_serial;
    m_reads.emplace(sID, std::move(read));

    const QUrl url(sWWWFile, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        failLater(sID, r, QStringLiteral("The address is not a web address."));
        return;
    }
    const QFileInfo dest(sDestination);
    r.file = std::make_unique<FileReplace::TemporaryFile>(dest.absoluteFilePath());
    if (!r.file->open()) {
        failLater(sID, r, QStringLiteral("The file cannot be written: ") + r.file->errorString());
        return;
    }

    if (!m_nam)
        m_nam = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    // The bytes as stored: no compression to undo, and a length that counts them.
    request.setRawHeader("Accept-Encoding", "identity");
    // The read keeps its own time limits (below), so that a failure says what the server did.
    r.deadline.setSingleShot(true);
    r.deadline.setInterval(m_timeLimitMs);
    connect(&r.deadline, &QTimer::timeout, this, [this, sID] {
        const auto it = m_reads.find(sID);
        if (it != m_reads.end())
            fail(*it->second, it->second->waitedFor);
    });
    wait(r, QStringLiteral("The server could not be reached within %1.").arg(inSeconds(m_timeLimitMs)));
    QNetworkReply *reply = m_nam->get(request);
    // A bounded buffer, read into one buffer of our own: left unbounded, the reply gathers
    // what arrives in ever larger fresh blocks, which costs more than the transfer itself.
    reply->setReadBufferSize(ReadChunk);
    r.reply = reply;
    connect(reply, &QNetworkReply::requestSent, this, [this, sID] {
        const auto it = m_reads.find(sID);
        if (it != m_reads.end())
            wait(*it->second, QStringLiteral("The server's reply headers did not end within %1.")
                                  .arg(inSeconds(it->second->deadline.interval())));
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, sID] { onHeaders(sID); });
    connect(reply, &QNetworkReply::readyRead, this, [this, sID] { onReadyRead(sID); });
    connect(reply, &QNetworkReply::downloadProgress, this, [this, sID](qint64 received, qint64 total) {
        const auto it = m_reads.find(sID);
        if (it == m_reads.end() || !it->second->failure.isEmpty())
            return;
        if (total > MaxBytes) {
            fail(*it->second, QStringLiteral("The file is larger than the Checker accepts."));
            return;
        }
        // Only a size the server announced counts; without one the total stays 0.
        bool announced = false;
        if (const QNetworkReply *reply = it->second->reply)
            reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&announced);
        if (!announced)
            total = 0;
        const auto clamp = [](qint64 v) { return qint32(std::min<qint64>(std::max<qint64>(v, 0), INT32_MAX)); };
        emit Progress(clamp(received), clamp(total), sID);
    });
    connect(reply, &QNetworkReply::finished, this, [this, sID] { onFinished(sID); });
}

// A read that fails before it starts is reported as its end, as any other failure, once the
// caller has returned; not when it was cancelled (or another took its identifier) meanwhile.
void DL::failLater(const QString &sID, Read &read, const QString &why)
{
    read.failure = why;
    QTimer::singleShot(0, this, [this, sID, serial = read.serial, why] {
        if (m_reads.count(sID) && m_reads.at(sID)->serial == serial)
            finish(sID, why);
    });
}

// From now on the read fails for `failure` unless the next awaited step comes within the limit.
void DL::wait(Read &read, QString failure)
{
    if (!read.failure.isEmpty())
        return;
    read.waitedFor = std::move(failure);
    read.deadline.start();
}

// Qt gathers the headers in whole before it hands them on: their size is known only now, and an
// endless stream of them is ended by the time limit. (Headers beyond Qt's own limits, 100 lines
// or 256 KiB, are dropped by Qt, and the reply goes on without them.)
void DL::onHeaders(const QString &sID)
{
    const auto it = m_reads.find(sID);
    if (it == m_reads.end() || !it->second->reply)
        return;
    Read &r = *it->second;
    if (headerBytes(*r.reply) > MaxHeaderBytes) {
        fail(r, QStringLiteral("The server's reply headers were longer than %1 KiB.").arg(MaxHeaderBytes / 1024));
        return;
    }
    wait(r, QStringLiteral("The server sent no data for %1.").arg(inSeconds(r.deadline.interval())));
}

void DL::onReadyRead(const QString &sID)
{
    const auto it = m_reads.find(sID);
    if (it == m_reads.end())
        return;
    Read &r = *it->second;
    if (!r.reply || !r.reply->isOpen())
        return;
    if (m_chunk.size() != ReadChunk)
        m_chunk.resize(ReadChunk);
    for (;;) {
        const qint64 n = r.reply->read(m_chunk.data(), m_chunk.size());
        if (n <= 0 || !r.failure.isEmpty())
            return;
        r.received += n;
        wait(r, r.waitedFor);
        if (r.received > MaxBytes) {
            fail(r, QStringLiteral("The file is larger than the Checker accepts."));
            return;
        }
        if (r.file->write(m_chunk.constData(), n) != n) {
            fail(r, QStringLiteral("The file cannot be written: ") + r.file->errorString());
            return;
        }
        startWriteBack(r);
    }
}

// The file goes to the disk while it arrives, a few megabytes at a time, so that the flush
// before its rename finds little left to write: the disk works beside the transfer, not after it.
void DL::startWriteBack(Read &read)
{
    if (read.received - read.writeBackFrom < WriteBackStep || !read.file->flush())
        return;
    // Only a hint to start writing; the flush at the end says whether the file is on the disk.
    ::sync_file_range(read.file->handle(), read.writeBackFrom, read.received - read.writeBackFrom,
                      SYNC_FILE_RANGE_WRITE);
    read.writeBackFrom = read.received;
}

void DL::fail(Read &read, const QString &why)
{
    read.deadline.stop();
    if (read.failure.isEmpty())
        read.failure = why;
    if (read.reply && read.reply->isRunning())
        read.reply->abort(); // finished() follows
}

void DL::onFinished(const QString &sID)
{
    const auto it = m_reads.find(sID);
    if (it == m_reads.end())
        return;
    Read &r = *it->second;
    QNetworkReply *reply = r.reply;
    if (reply && r.failure.isEmpty()) {
        onReadyRead(sID);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.status = status;
        bool announced = false;
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&announced);
        if (status >= 400)
            r.failure = QStringLiteral("The server answered %1 %2.")
                            .arg(status)
                            .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
        else if (const QString away = redirectAway(*reply, status); !away.isEmpty())
            r.failure = QStringLiteral("The server redirected the download to \"%1\", an address that is not http "
                                       "or https.")
                            .arg(away);
        else if (announced && length != r.received)
            r.failure = QStringLiteral("The connection ended before the whole file arrived.");
        else if (reply->error() != QNetworkReply::NoError)
            r.failure = reply->errorString();
        else if (status != 0 && (status < 200 || status > 299))
            r.failure = QStringLiteral("The server answered %1.").arg(status);
        else if (!r.file->flush())
            r.failure = QStringLiteral("The file cannot be written: ") + r.file->errorString();
        // On the disk before it has a name: a crash after the rename must not leave a name
        // over missing data.
        else if (::fsync(r.file->handle()) != 0)
            r.failure = QStringLiteral("The file cannot be written: ") + QString::fromLocal8Bit(std::strerror(errno));
    }
    if (r.failure.isEmpty()) {
        const QString dest = Destinations.value(sID);
        r.file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                               | QFileDevice::ReadOther);
        if (renameNoReplace(r.file->fileName(), dest)) {
            r.file->setAutoRemove(false);
            SyncFolderOf(dest);
        } else if (QFileInfo::exists(dest))
            r.failure = QStringLiteral("A file of that name exists already.");
        else
            r.failure = QStringLiteral("The file cannot be written.");
    }
    finish(sID, r.failure);
}

std::unique_ptr<DL::Read> DL::take(const QString &sID)
{
    const auto it = m_reads.find(sID);
    if (it == m_reads.end())
        return nullptr;
    std::unique_ptr<Read> read = std::move(it->second);
    m_reads.erase(it);
    // The destination is forgotten with its read (a cancelled one too), so that a later read of
    // the same identifier goes where its own caller says.
    Destinations.remove(sID);
    return read;
}

void DL::finish(const QString &sID, QString failure)
{
    std::unique_ptr<Read> read = take(sID);
    if (!read)
        return;
    if (read->reply)
        read->reply->deleteLater();
    const qint64 bytes = read->received;
    m_lastStatus = read->status;
    read.reset(); // the temporary file goes unless it became the destination
    m_lastFailure = std::move(failure);
    emit Completed(qint32(std::min<qint64>(bytes, INT32_MAX)), sID);
}

void DL::CancelDownload(const QString &sID)
{
    std::unique_ptr<Read> read = take(sID);
    if (read && read->reply) {
        read->reply->disconnect(this);
        read->reply->abort();
        read->reply->deleteLater();
    }
}

} // namespace Checker
