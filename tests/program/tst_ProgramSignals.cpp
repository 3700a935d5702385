// The program told to end from outside (SIGTERM, SIGHUP, SIGINT) while the records window works,
// in a process of its own (program_child), started as main() starts it and used as a user does:
// a save the user asked for is written whole before the program ends, as Exit ends it; a list
// being read, or cleared of repeated titles, stops at once.
#include <QByteArrayList>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// 600,000 games (29 MB); the first one's genre as given.
QByteArray games(const QByteArray &firstGenre)
{
    constexpr int kGames = 600000;
    QByteArray bytes;
    bytes.reserve(qsizetype(kGames) * 56);
    for (int i = 0; i < kGames; ++i)
        bytes += "Game " + QByteArray::number(i) + "\\" + (i == 0 ? firstGenre : QByteArray("Racing"))
            + "\\NTSC\\1/1/2005\\" + (i % 3 == 0 ? "Noted" : "") + "\\1.20 GB\\iso\r\n";
    return bytes;
}

// The child's lines, as they come.
class Child
{
public:
    Child(const QString &home, const char *work)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUORVANE_HOME"), home);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(QUORVANE_PROGRAM_CHILD), {QLatin1String(work)});
    }
    ~Child()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }
    QProcess &process() { return m_process; }
    // The first line that starts with `start`, waited for until the child says it or ends.
    QByteArray line(const QByteArray &start, int ms = 90000)
    {
        const QDeadlineTimer deadline(ms);
        for (;;) {
            take();
            if (const QByteArray l = said(start); !l.isEmpty())
                return l;
            if (m_process.state() == QProcess::NotRunning || deadline.hasExpired())
                return {};
            m_process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        }
    }
    // The first line said that starts with `start` ("" when none).
    QByteArray said(const QByteArray &start) const
    {
        for (const QByteArray &l : m_lines)
            if (l.startsWith(start))
                return l;
        return {};
    }
    // Waits for the child's end: false when it does not come.
    bool finish(int ms = 90000)
    {
        const bool ended = m_process.waitForFinished(ms);
        take();
        return ended;
    }
    const QByteArrayList &lines() const { return m_lines; }

private:
    void take()
    {
        while (m_process.canReadLine())
            m_lines << m_process.readLine().trimmed();
        if (m_process.state() == QProcess::NotRunning && m_process.bytesAvailable() > 0)
            m_lines << m_process.readAll().trimmed();
    }

    QProcess m_process;
    QByteArrayList m_lines;
};

} // namespace

TEST(ProgramSignals, ASaveUnderWayIsWrittenWholeBeforeTheProgramEndsAndAReadOrRemoveDupsStopsAtOnce)
{
    const QByteArray list = games("Racing");
    const QByteArray edited = games("Kart Racing");
    const struct
    {
        const char *work;
        int signal;
        const char *name;
    } cases[] = {
        {"save", SIGTERM, "SIGTERM"}, {"save", SIGHUP, "SIGHUP"}, {"save", SIGINT, "SIGINT"},
        {"load", SIGTERM, "SIGTERM"}, {"dups", SIGTERM, "SIGTERM"},
    };
    for (const auto &c : cases) {
        const std::string what = std::string(c.work) + ", " + c.name;
        QTemporaryDir home;
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Game Record")));
        const QString folder = QDir(home.path()).filePath(QStringLiteral("Game Record"));
        const QString path = QDir(folder).filePath(QStringLiteral("psp.lst"));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(list), list.size());
        }
        const auto entries = [&] { return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot); };

        Child child(home.path(), c.work);
        const QByteArray busy = child.line("busy ");
        ASSERT_FALSE(busy.isEmpty()) << what << ": the work never got under way";
        const bool save = QByteArray(c.work) == "save";
        // From outside too: the new list's temporary stands beside the list, being written.
        if (save) {
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    const QStringList e = entries();
                    return e.size() == 2 && e.front().startsWith(QLatin1String(".psp.lst.qvtmp"));
                },
                20000))
                << what << ": " << qPrintable(entries().join(QLatin1Char(' ')));
        }
        QElapsedTimer sent;
        sent.start();
        ASSERT_EQ(::kill(pid_t(child.process().processId()), c.signal), 0);
        ASSERT_TRUE(child.finish()) << what;
        const qint64 took = sent.elapsed();
        const QByteArrayList &lines = child.lines();
        const std::string said = lines.join(" | ").toStdString();
        EXPECT_EQ(child.process().exitStatus(), QProcess::NormalExit) << what;
        EXPECT_EQ(child.process().exitCode(), 0) << what << ": it ends as Exit does";
        // The end was decided while the work was under way, and the command returned after it.
        const qsizetype end = lines.indexOf(child.said("end "));
        const qsizetype done = lines.indexOf(child.said("done "));
        ASSERT_GE(end, 0) << what << ": " << said;
        ASSERT_GT(done, end) << what << ": " << said;
        EXPECT_TRUE(lines.at(end).startsWith("end busy=1")) << what << ": " << said;
        EXPECT_TRUE(lines.contains("loop")) << what << ": " << said;
        // "end busy=1 rows=<n>", "done rows=<n> unsaved=<0|1>"
        const int rowsAtEnd = lines.at(end).split('=').value(2).toInt();
        const int rowsDone = lines.at(done).split(' ').value(1).split('=').value(1).toInt();

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << what;
        const QByteArray now = file.readAll();
        EXPECT_EQ(entries(), QStringList{"psp.lst"}) << what << ": nothing half written, no temporary left";
        if (save) {
            // The new list whole, with the user's edit.
            EXPECT_TRUE(now == edited) << what << ": " << now.size() << " bytes of " << edited.size();
            EXPECT_EQ(lines.at(done).toStdString(), "done rows=0 unsaved=0") << what << ": saved as Save List saves";
        } else {
            EXPECT_TRUE(now == list) << what << ": the list as it was";
            if (QByteArray(c.work) == "load")
                EXPECT_EQ(rowsDone, rowsAtEnd) << what << ": not a row read after the end was decided";
            else
                EXPECT_EQ(rowsDone, 600000) << what << ": nothing removed";
        }
        std::printf("%s: the process ended %lld ms after the signal\n", what.c_str(), static_cast<long long>(took));
    }
}
