// The Checker's download control against curl, fetching the same file from a loopback
// `python3 -m http.server` into the same folder, in interleaved rounds (curl DL, DL curl, ...)
// so that the machine's load falls on both alike. Prints per side the median time with its
// spread (min, quartiles, max) and throughput, then the throughput ratio DL / curl: of the
// medians, and the median and range of the per-round ratios. curl does not flush its file to the
// disk and DL does (a file is on the disk before it takes its name), so the same figures are
// given against curl followed by an fsync of its file as well.
//
//   download_run [--size-mib N] [--rounds N] [--folder DIR]
//
// The folder (default: a new one under $TMPDIR) should be on the disk the system folder is on.
#include "DL.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

struct Stats
{
    double median, q1, q3, min, max;
};

double quantile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    const double pos = q * double(v.size() - 1);
    const auto lo = std::size_t(pos);
    const std::size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (pos - double(lo));
}

Stats stats(const std::vector<double> &v)
{
    return {quantile(v, 0.5), quantile(v, 0.25), quantile(v, 0.75), *std::min_element(v.begin(), v.end()),
            *std::max_element(v.begin(), v.end())};
}

QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2);
}

// Seconds to flush `path` to the disk.
double fsyncSeconds(const QString &path)
{
    QElapsedTimer t;
    t.start();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return double(t.nsecsElapsed()) / 1e9;
}

// curl's own transfer time (connection included, its start-up not), in seconds.
std::optional<double> runCurl(const QString &curl, const QString &url, const QString &dest, qint64 size)
{
    QProcess p;
    p.start(curl, {QStringLiteral("-s"), QStringLiteral("--noproxy"), QStringLiteral("*"), QStringLiteral("-o"), dest,
                   QStringLiteral("-w"), QStringLiteral("%{time_total} %{size_download}"), url});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return std::nullopt;
    const QStringList out = QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char(' '));
    if (out.size() != 2 || out[1].toLongLong() != size)
        return std::nullopt;
    return out[0].toDouble();
}

// DL's time from the call to its Completed, in seconds.
std::optional<double> runDL(const QString &url, const QString &dest, qint64 size)
{
    Checker::DL dl;
    QEventLoop loop;
    QObject::connect(&dl, &Checker::DL::Completed, &loop, &QEventLoop::quit);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    QElapsedTimer t;
    t.start();
    dl.Download(url, dest);
    loop.exec();
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    if (!dl.lastFailure().isEmpty() || QFileInfo(dest).size() != size) {
        std::fprintf(stderr, "DL failed: %s\n", qPrintable(dl.lastFailure()));
        return std::nullopt;
    }
    return seconds;
}

void print(const char *what, const std::vector<double> &seconds, double mib)
{
    const Stats s = stats(seconds);
    std::printf("%-14s median %7.1f ms (%6.1f MiB/s)  min %7.1f  q1 %7.1f  q3 %7.1f  max %7.1f ms\n", what,
                s.median * 1e3, mib / s.median, s.min * 1e3, s.q1 * 1e3, s.q3 * 1e3, s.max * 1e3);
}

void printRatio(const char *against, const std::vector<double> &dl, const std::vector<double> &other)
{
    std::vector<double> perRound;
    for (std::size_t i = 0; i < dl.size(); ++i)
        perRound.push_back(other[i] / dl[i]);
    const Stats r = stats(perRound);
    std::printf("throughput DL / %-13s %.2f of the medians; per round median %.2f (q1 %.2f, q3 %.2f, min %.2f, "
                "max %.2f)\n",
                against, stats(other).median / stats(dl).median, r.median, r.q1, r.q3, r.min, r.max);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int sizeMiB = 50, rounds = 15;
    QString folder;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--size-mib") && i + 1 < args.size())
            sizeMiB = args[++i].toInt();
        else if (args[i] == QLatin1String("--rounds") && i + 1 < args.size())
            rounds = args[++i].toInt();
        else if (args[i] == QLatin1String("--folder") && i + 1 < args.size())
            folder = args[++i];
        else {
            std::fprintf(stderr, "usage: download_run [--size-mib N] [--rounds N] [--folder DIR]\n");
            return 2;
        }
    }
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (curl.isEmpty() || python.isEmpty() || rounds < 1 || sizeMiB < 1
        || qint64(sizeMiB) * 1024 * 1024 > Checker::DL::MaxBytes) {
        std::fprintf(stderr, "needs curl and python3, at least one round and a size under DL's cap\n");
        return 2;
    }
    QTemporaryDir work(folder.isEmpty() ? QDir::temp().filePath(QStringLiteral("download_run-XXXXXX"))
                                        : QDir(folder).filePath(QStringLiteral("download_run-XXXXXX")));
    if (!work.isValid())
        return 2;
    const QDir dir(work.path());
    dir.mkpath(QStringLiteral("www/files/ocx-dll"));
    dir.mkpath(QStringLiteral("sys"));
    const qint64 size = qint64(sizeMiB) * 1024 * 1024;
    {
        QFile f(dir.filePath(QStringLiteral("www/files/ocx-dll/big.ocx")));
        if (!f.open(QIODevice::WriteOnly))
            return 2;
        QByteArray block(1024 * 1024, Qt::Uninitialized);
        for (int i = 0; i < sizeMiB; ++i) {
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
            f.write(block);
        }
    }

    // The server picks its port and says it on its first line.
    QProcess server;
    server.setWorkingDirectory(dir.filePath(QStringLiteral("www")));
    server.start(python, {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"),
                          QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("0")});
    QString line;
    for (int i = 0; i < 200 && !line.contains(QLatin1String(" port ")); ++i) {
        server.waitForReadyRead(100);
        line += QString::fromLatin1(server.readAllStandardOutput());
    }
    const QRegularExpressionMatch port = QRegularExpression(QStringLiteral(" port (\\d+)")).match(line);
    if (!port.hasMatch()) {
        std::fprintf(stderr, "the HTTP server did not start\n");
        return 1;
    }
    const QString url = QStringLiteral("http://127.0.0.1:%1/files/ocx-dll/big.ocx").arg(port.captured(1));
    const QString curlDest = dir.filePath(QStringLiteral("sys/curl.ocx"));
    const QString dlDest = dir.filePath(QStringLiteral("sys/big.ocx.dat"));

    std::printf("%d MiB from %s, %d interleaved rounds after one of each not counted; load before: %s\n", sizeMiB,
                qPrintable(url), rounds, qPrintable(loadAverage()));
    std::vector<double> curlTimes, curlSynced, dlTimes;
    bool ok = true;
    for (int r = -1; r < rounds && ok; ++r) {
        for (int k = 0; k < 2 && ok; ++k) {
            const bool curlTurn = (r % 2 == 0) ? k == 0 : k == 1;
            if (curlTurn) {
                QFile::remove(curlDest);
                const auto t = runCurl(curl, url, curlDest, size);
                ok = t.has_value();
                if (ok && r >= 0) {
                    curlTimes.push_back(*t);
                    curlSynced.push_back(*t + fsyncSeconds(curlDest));
                }
                QFile::remove(curlDest);
            } else {
                QFile::remove(dlDest);
                const auto t = runDL(url, dlDest, size);
                ok = t.has_value();
                if (ok && r >= 0)
                    dlTimes.push_back(*t);
                QFile::remove(dlDest);
            }
        }
    }
    server.kill();
    server.waitForFinished();
    if (!ok) {
        std::fprintf(stderr, "a download failed\n");
        return 1;
    }
    print("curl", curlTimes, sizeMiB);
    print("curl + fsync", curlSynced, sizeMiB);
    print("DL", dlTimes, sizeMiB);
    printRatio("curl:", dlTimes, curlTimes);
    printRatio("curl + fsync:", dlTimes, curlSynced);
    std::printf("load after: %s\n", qPrintable(loadAverage()));
    return 0;
}
