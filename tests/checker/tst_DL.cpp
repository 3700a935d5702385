// The download control against a loopback server.
#include "DL.h"
#include "FileReplace.h"
#include "LoopbackHttp.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>

#include <algorithm>
#include <climits>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace Checker;

namespace {

// Every fsync of this process: the path the file had and its size at that moment.
struct Synced
{
    QString path;
    qint64 size = -1;
};
std::mutex g_syncMutex;
QList<Synced> g_synced;
// Every range of a file sent on to the disk before the flush: its offset and length.
QList<std::pair<qint64, qint64>> g_writtenBack;

} // namespace

extern "C" int sync_file_range(int fd, off64_t offset, off64_t nbytes, unsigned int flags)
{
    static const auto real =
        reinterpret_cast<int (*)(int, off64_t, off64_t, unsigned int)>(::dlsym(RTLD_NEXT, "sync_file_range"));
    {
        const std::lock_guard<std::mutex> lock(g_syncMutex);
        g_writtenBack.append({qint64(offset), qint64(nbytes)});
    }
    return real(fd, offset, nbytes, flags);
}

extern "C" int fsync(int fd)
{
    static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    struct stat st{};
    char link[PATH_MAX];
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(self.c_str(), link, sizeof link);
    if (n > 0 && ::fstat(fd, &st) == 0) {
        const std::lock_guard<std::mutex> lock(g_syncMutex);
        g_synced.append({QFile::decodeName(QByteArray(link, int(n))), S_ISREG(st.st_mode) ? qint64(st.st_size) : -1});
    }
    return real(fd);
}

namespace {

QByteArray payload(int size)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 7 + i / 251) & 0xFF);
    return b;
}

class DLTest : public HomeTest
{
protected:
    // Starts a read and waits for its end; returns the Completed arguments.
    QList<QVariant> fetch(const QString &path, const QString &dest, const QString &id = QString())
    {
        QSignalSpy done(&dl, &DL::Completed);
        dl.Download(http.url(path).toString(), dest, id);
        EXPECT_TRUE(TestTool::waitFor([&] { return !done.isEmpty(); }, 20000));
        return done.isEmpty() ? QList<QVariant>() : done.first();
    }
    // Files in the destination folder, hidden ones included (no temporary file may stay).
    QStringList files() const { return QDir(home.file("sys")).entryList(QDir::Files | QDir::Hidden); }

    void SetUp() override { QDir().mkpath(home.file("sys")); }

    LoopbackHttp http;
    DL dl;
};

} // namespace

TEST_F(DLTest, GoodFileArrivesWithGrowingProgress)
{
    const QByteArray data = payload(512 * 1024);
    http.route("/f/a.ocx", {200, data, LoopbackHttp::Exact, 8192});
    QSignalSpy progress(&dl, &DL::Progress);
    const auto done = fetch("/f/a.ocx", home.file("sys/a.ocx.dat"), "x");
    ASSERT_EQ(done.size(), 2);
    EXPECT_EQ(done[0].toInt(), data.size());
    EXPECT_EQ(done[1].toString(), "x");
    EXPECT_EQ(home.read("sys/a.ocx.dat"), data);
    EXPECT_EQ(files(), QStringList({"a.ocx.dat"}));
    EXPECT_TRUE(dl.lastFailure().isEmpty());
    EXPECT_EQ(dl.lastStatus(), 200);

    ASSERT_GE(progress.size(), 2);
    qint32 last = 0;
    for (const auto &p : progress) {
        EXPECT_GE(p[0].toInt(), last);
        last = p[0].toInt();
        EXPECT_EQ(p[1].toInt(), data.size());
        EXPECT_EQ(p[2].toString(), "x");
    }
    EXPECT_EQ(last, data.size());
    // Nothing from a cache: the request says so.
    EXPECT_TRUE(http.requests.first().toLower().contains("cache-control: no-cache"));
}

TEST_F(DLTest, TheTemporaryIsTheProgramsAndTheNextReadTakesWhatAKilledOneLeft)
{
    const QString stale = home.write(
        "sys/" + QFile::decodeName(FileReplace::temporaryName("b.ocx.dat", FileReplace::Kind::New, 999999999, 4)), "half");
    const QString foreign = home.write("sys/.b.ocx.dat.Ab12Cd", "not ours");
    http.route("/f/a.ocx", {200, payload(64 * 1024), LoopbackHttp::Exact, 8192});
    QStringList during;
    QObject::connect(&dl, &DL::Progress, &dl, [&] {
        if (during.isEmpty())
            during = files();
    });
    fetch("/f/a.ocx", home.file("sys/a.ocx.dat"));
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(foreign));
    ASSERT_EQ(during.size(), 2) << during.join(' ').toStdString();
    EXPECT_TRUE(during.contains(".b.ocx.dat.Ab12Cd"));
    during.removeOne(".b.ocx.dat.Ab12Cd");
    EXPECT_TRUE(during[0].startsWith(QStringLiteral(".a.ocx.dat.qvtmp-%1-").arg(QCoreApplication::applicationPid())));
    EXPECT_EQ(files(), QStringList({".b.ocx.dat.Ab12Cd", "a.ocx.dat"}));
}

TEST_F(DLTest, TheFileIsOnTheDiskBeforeItIsNamed)
{
    // A small file, and one that is sent on to the disk in steps while it arrives.
    for (const int size : {300 * 1024, int(2 * DL::WriteBackStep + 12345)}) {
        SCOPED_TRACE(size);
        QFile::remove(home.file("sys/a.ocx.dat"));
        const QByteArray data = payload(size);
        http.route("/f/a.ocx", {200, data});
        {
            const std::lock_guard<std::mutex> lock(g_syncMutex);
            g_synced.clear();
            g_writtenBack.clear();
        }
        fetch("/f/a.ocx", home.file("sys/a.ocx.dat"));
        ASSERT_EQ(home.read("sys/a.ocx.dat"), data);
        const std::lock_guard<std::mutex> lock(g_syncMutex);
        const QString sys = QFileInfo(home.file("sys")).canonicalFilePath();
        const auto whole = std::find_if(g_synced.begin(), g_synced.end(), [&](const Synced &s) {
            return s.size == data.size() && QFileInfo(s.path).path() == sys;
        });
        ASSERT_NE(whole, g_synced.end()) << "the whole file was never flushed";
        EXPECT_NE(QFileInfo(whole->path).fileName(), "a.ocx.dat") << "flushed only once it had its name";
        EXPECT_TRUE(std::any_of(whole, g_synced.end(), [&](const Synced &s) { return s.path == sys && s.size < 0; }))
            << "the folder is flushed after the rename";
        // The steps follow one another from the start, each of a whole step or more, all but the
        // last step's worth of the file, none past its end.
        qint64 next = 0;
        for (const auto &[offset, length] : g_writtenBack) {
            EXPECT_EQ(offset, next);
            EXPECT_GE(length, DL::WriteBackStep);
            next = offset + length;
        }
        EXPECT_LE(next, size);
        EXPECT_GT(next, size - DL::WriteBackStep);
    }
}

TEST_F(DLTest, FailuresLeaveNoFileButStillComplete)
{
    const struct
    {
        const char *path;
        LoopbackHttp::Reply reply;
        int status;
    } cases[] = {
        {"/f/missing.ocx", {404, "Not Found"}, 404},
        {"/f/error.ocx", {500, payload(300)}, 500},
        {"/f/cut.ocx", {200, payload(64 * 1024), LoopbackHttp::Short}, 200},
    };
    for (const auto &c : cases) {
        http.route(c.path, c.reply);
        const auto done = fetch(c.path, home.file("sys/x.ocx.dat"));
        ASSERT_EQ(done.size(), 2) << c.path;
        EXPECT_EQ(done[1].toString(), "");
        EXPECT_TRUE(files().isEmpty()) << c.path << " left " << files().join(',').toStdString();
        EXPECT_FALSE(dl.lastFailure().isEmpty()) << c.path;
        EXPECT_EQ(dl.lastStatus(), c.status) << c.path;
    }
    EXPECT_TRUE(dl.lastFailure().contains("ended before")) << dl.lastFailure().toStdString();

    // A refused connection ends the same way.
    RefusingPort closed;
    QSignalSpy done(&dl, &DL::Completed);
    dl.Download(QStringLiteral("http://127.0.0.1:%1/f/a.ocx").arg(closed.port()), home.file("sys/x.ocx.dat"));
    ASSERT_TRUE(TestTool::waitFor([&] { return !done.isEmpty(); }, 20000));
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(DLTest, NoAnnouncedSizeReportsZeroTotalAndKeepsTheFile)
{
    const QByteArray data = payload(200 * 1024);
    http.route("/f/n.ocx", {200, data, LoopbackHttp::None, 8192});
    QSignalSpy progress(&dl, &DL::Progress);
    fetch("/f/n.ocx", home.file("sys/n.ocx.dat"));
    EXPECT_EQ(home.read("sys/n.ocx.dat"), data);
    ASSERT_FALSE(progress.isEmpty());
    for (const auto &p : progress)
        EXPECT_EQ(p[1].toInt(), 0);
}

TEST_F(DLTest, ExistingDestinationIsNeverOverwritten)
{
    home.write("sys/a.ocx.dat", "older");
    http.route("/f/a.ocx", {200, "newer"});
    const auto done = fetch("/f/a.ocx", home.file("sys/a.ocx.dat"));
    ASSERT_EQ(done.size(), 2);
    EXPECT_EQ(home.read("sys/a.ocx.dat"), "older");
    EXPECT_EQ(files(), QStringList({"a.ocx.dat"}));
    EXPECT_FALSE(dl.lastFailure().isEmpty());
}

TEST_F(DLTest, ReadsWithoutIdentifierOneAfterAnother)
{
    http.route("/f/1", {200, "one"});
    http.route("/f/2", {200, "two"});
    fetch("/f/1", home.file("sys/1"));
    EXPECT_FALSE(dl.isPending());
    fetch("/f/2", home.file("sys/2"));
    EXPECT_EQ(home.read("sys/1"), "one");
    EXPECT_EQ(home.read("sys/2"), "two");
}

TEST_F(DLTest, CancelRaisesNothingAndLeavesNothing)
{
    http.hold = true;
    http.body = payload(1000);
    QSignalSpy done(&dl, &DL::Completed);
    dl.Download(http.url("/f/slow").toString(), home.file("sys/slow.dat"), "s");
    ASSERT_TRUE(TestTool::waitFor([&] { return http.requests.size() == 1; }));
    EXPECT_TRUE(dl.isPending("s"));
    dl.CancelDownload("s");
    EXPECT_FALSE(dl.isPending("s"));
    http.release();
    // A later read under the same identifier goes where its own caller says.
    http.route("/f/next", {200, "next"});
    const auto next = fetch("/f/next", home.file("sys/next.dat"), "s");
    EXPECT_EQ(done.size(), 1);
    EXPECT_EQ(home.read("sys/next.dat"), "next");
    EXPECT_EQ(files(), QStringList({"next.dat"}));
}

TEST_F(DLTest, BadAddressesCompleteLater)
{
    for (const char *address : {"", "ftp://127.0.0.1/x", "not an address"}) {
        QSignalSpy done(&dl, &DL::Completed);
        dl.Download(QString::fromLatin1(address), home.file("sys/x.dat"));
        EXPECT_TRUE(done.isEmpty()) << "raised only once the caller has returned";
        ASSERT_TRUE(TestTool::waitFor([&] { return !done.isEmpty(); })) << address;
        EXPECT_TRUE(files().isEmpty());
    }
}

TEST_F(DLTest, ARedirectAwayFromTheWebIsNamedAndWritesNothing)
{
    // A redirect to another web address is followed.
    http.route("/f/moved.ocx", {302, {}, LoopbackHttp::Exact, 0, {}, LoopbackHttp::Whole, "Location: /f/here.ocx\r\n"});
    http.route("/f/here.ocx", {200, "the file"});
    fetch("/f/moved.ocx", home.file("sys/a.ocx.dat"));
    EXPECT_TRUE(dl.lastFailure().isEmpty()) << dl.lastFailure().toStdString();
    EXPECT_EQ(home.read("sys/a.ocx.dat"), "the file");
    QFile::remove(home.file("sys/a.ocx.dat"));

    // One to a file, another program's files or another protocol is refused, and says where it
    // led (without a password it holds); a body the redirect carries is written nowhere.
    const struct
    {
        QByteArray location;
        QByteArray body;
        QString shown;
    } cases[] = {
        {"file:///etc/passwd", {}, "file:///etc/passwd"},
        {"file:///home/user/.ssh/id_rsa", "<html>moved</html>", "file:///home/user/.ssh/id_rsa"},
        {"ftp://user:secret@files.example/a.ocx", {}, "ftp://user@files.example/a.ocx"},
        {"gopher://files.example/a%20b.ocx", {}, "gopher://files.example/a b.ocx"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        http.route("/f/away.ocx", {301, c.body, LoopbackHttp::Exact, 0, {}, LoopbackHttp::Whole, "Location: " + c.location + "\r\n"});
        const auto done = fetch("/f/away.ocx", home.file("sys/a.ocx.dat"));
        ASSERT_EQ(done.size(), 2);
        EXPECT_EQ(dl.lastFailure(), QStringLiteral("The server redirected the download to \"%1\", an address that is not "
                                                   "http or https.")
                                        .arg(c.shown));
        EXPECT_EQ(dl.lastStatus(), 301);
        EXPECT_TRUE(files().isEmpty()) << files().join(',').toStdString();
    }
}

TEST_F(DLTest, AnUnwritableDestinationCompletesLaterAndSaysWhy)
{
    // No folder to write in: nothing is fetched, and the end comes once the caller has returned.
    QSignalSpy done(&dl, &DL::Completed);
    dl.Download(QStringLiteral("http://127.0.0.1:%1/f/a.ocx").arg(http.port()), home.file("gone/x.ocx.dat"));
    EXPECT_TRUE(done.isEmpty());
    ASSERT_TRUE(TestTool::waitFor([&] { return !done.isEmpty(); }));
    EXPECT_TRUE(dl.lastFailure().startsWith("The file cannot be written")) << dl.lastFailure().toStdString();
    EXPECT_TRUE(http.requests.isEmpty());
    EXPECT_FALSE(dl.isPending());
}

TEST_F(DLTest, AServerThatStopsOrNeverEndsItsHeadersFailsWithinTheLimitAndSaysWhatHappened)
{
    // Ten lines of 7000 bytes: more than the Checker takes, within what Qt passes on. (Qt reads
    // headers slowly, byte by byte: those cases get time enough.)
    QByteArray longHeaders;
    for (int i = 0; i < 10; ++i)
        longHeaders += "X-Pad-" + QByteArray::number(i) + ": " + QByteArray(7000, 'p') + "\r\n";
    const struct
    {
        const char *path;
        LoopbackHttp::Reply reply;
        int limitMs;
        QString failure;
    } cases[] = {
        {"/f/stalls.ocx", {200, payload(64 * 1024), LoopbackHttp::Exact, 0, {}, LoopbackHttp::Stalls}, 1000,
         "The server sent no data for 1 s."},
        {"/f/unsized-stalls.ocx", {200, payload(64 * 1024), LoopbackHttp::None, 0, {}, LoopbackHttp::Stalls}, 1000,
         "The server sent no data for 1 s."},
        {"/f/endless.ocx", {200, {}, LoopbackHttp::Exact, 0, {}, LoopbackHttp::EndlessHeaders}, 1000,
         "The server's reply headers did not end within 1 s."},
        {"/f/long.ocx", {200, payload(1000), LoopbackHttp::Exact, 0, {}, LoopbackHttp::Whole, longHeaders}, 20000,
         "The server's reply headers were longer than 64 KiB."},
        {"/f/nearly-long.ocx",
         {200, payload(1000), LoopbackHttp::Exact, 0, {}, LoopbackHttp::Whole, longHeaders.left(longHeaders.indexOf("X-Pad-9"))},
         20000, ""},
    };
    for (const auto &c : cases) {
        http.route(c.path, c.reply);
        dl.setTimeLimitMs(c.limitMs);
        QElapsedTimer took;
        took.start();
        const auto done = fetch(c.path, home.file("sys/x.ocx.dat"));
        ASSERT_EQ(done.size(), 2) << c.path;
        EXPECT_EQ(dl.lastFailure(), c.failure) << c.path;
        EXPECT_LT(took.elapsed(), c.limitMs + 4000) << c.path;
        EXPECT_EQ(files(), c.failure.isEmpty() ? QStringList({"x.ocx.dat"}) : QStringList()) << c.path;
        EXPECT_FALSE(dl.isPending());
        QFile::remove(home.file("sys/x.ocx.dat"));
    }

    // The limit is for each piece, not the whole: a file that keeps coming takes as long as it needs.
    // (A byte a millisecond at most: 1200 bytes take longer than the limit, with time to spare
    // between pieces on a busy machine.)
    dl.setTimeLimitMs(1000);
    const QByteArray slow = payload(1200);
    http.route("/f/slow.ocx", {200, slow, LoopbackHttp::Exact, 1});
    QElapsedTimer took;
    took.start();
    fetch("/f/slow.ocx", home.file("sys/slow.ocx.dat"));
    EXPECT_GT(took.elapsed(), 1000);
    EXPECT_EQ(dl.lastFailure(), "");
    EXPECT_EQ(home.read("sys/slow.ocx.dat"), slow);
}
