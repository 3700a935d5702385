#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <map>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace Checker {

// Downloads one address into a file in the background and reports progress and completion as
// events, on the thread that owns it.
//
// Each read is known by its identifier `sID` (the empty text when none is given). The data goes
// to a temporary file beside the destination; when the read succeeds, that file is renamed to the
// destination, unless a file exists there already (it is never overwritten). A read that fails
// (a network error, an HTTP error status, a body shorter than announced, more than MaxBytes, no
// connection or no end of the reply's headers within the time limit, reply headers of more than
// MaxHeaderBytes, no data for the time limit) leaves no file behind. The file is on the disk
// before it takes the destination's name. Nothing is taken from a cache.
//
// Completed is raised once per read, whether it succeeded or not; the caller tells them apart
// by the destination file, and lastFailure() says why a read failed. A cancelled read, or one
// still running when the control goes, raises nothing.
class DL : public QObject
{
    Q_OBJECT
public:
    explicit DL(QObject *parent = nullptr);
    ~DL() override;

    // Starts reading `sWWWFile` (an http or https address) into `sDestination`. A read with
    // the same identifier that is still running keeps going and this call is ignored.
    void Download(const QString &sWWWFile, const QString &sDestination, const QString &sID = QString());
    // Abandons the read of that identifier: its temporary file goes, no event follows.
    void CancelDownload(const QString &sID);

    // Whether a read with that identifier is running.
    bool isPending(const QString &sID = QString()) const;
    // Why the last completed read failed ("" when it succeeded or nothing completed yet).
    QString lastFailure() const { return m_lastFailure; }
    // The HTTP status of the last completed read (0 when no answer came).
    int lastStatus() const { return m_lastStatus; }
    // How long a read may wait for its connection, for the end of the reply's headers after the
    // request went out, and for each piece of the file (TransferTimeoutMs unless set; reads that
    // start later use it).
    void setTimeLimitMs(int ms) { m_timeLimitMs = ms; }

    static constexpr qint64 MaxBytes = 64LL * 1024 * 1024;
    static constexpr int TransferTimeoutMs = 30000;
    // The most the reply's status line and headers may take together.
    static constexpr qint64 MaxHeaderBytes = 64 * 1024;
    // The most a running read holds in memory between the network and the file.
    static constexpr qint64 ReadChunk = 256 * 1024;
    // How much of a file arrives before it is sent on to the disk.
    static constexpr qint64 WriteBackStep = 4 * 1024 * 1024;

signals:
    // `TotalBytes` is 0 while the server has announced no size.
    void Progress(qint32 DownLoadedBytes, qint32 TotalBytes, const QString &sID);
    void Completed(qint32 Bytes, const QString &sID);

private:
    struct Read;

    void onReadyRead(const QString &sID);
    void onFinished(const QString &sID);
    void onHeaders(const QString &sID);
    void wait(Read &read, QString failure);
    void fail(Read &read, const QString &why);
    void startWriteBack(Read &read);
    void failLater(const QString &sID, Read &read, const QString &why);
    void finish(const QString &sID, QString failure);
    std::unique_ptr<Read> take(const QString &sID);

    QNetworkAccessManager *m_nam = nullptr;
    // The destination of each running read.
    QHash<QString, QString> Destinations;
    std::map<QString, std::unique_ptr<Read>> m_reads;
    QString m_lastFailure;
    int m_lastStatus = 0;
    int m_timeLimitMs = TransferTimeoutMs;
    quint64 m_serial = 0;
    QByteArray m_chunk; // what one read hands to the file
};

} // namespace Checker
