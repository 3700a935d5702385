#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// A temporary program folder: QUORVANE_HOME points at it for the test's life, so nothing the
// program writes reaches the real home. Also redirects XDG_CONFIG_HOME and XDG_DATA_HOME.
class TempHome
{
public:
    TempHome();
    ~TempHome();
    QString path() const { return m_dir.path(); }
    QString file(const QString &relative) const;   // path of a file inside
    QString optIni() const { return file(QStringLiteral("Opt.ini")); }
    // Writes `text` to a file inside (folders created); returns its path.
    QString write(const QString &relative, const QByteArray &text) const;
    QByteArray read(const QString &relative) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome, m_oldConfig, m_oldData;
    bool m_hadHome, m_hadConfig, m_hadData;
};

// gtest fixture with a TempHome.
class HomeTest : public ::testing::Test
{
protected:
    TempHome home;
};

// The recorder program that stands in for outside tools (tests/tools).
namespace TestTool {

// Copies the recorder into `folder` as `name` (made executable); returns its path.
QString install(const QString &folder, const QString &name);

// One recorded run.
struct Run
{
    QString name;
    qint64 pid = 0;
    QString cwd;
    QStringList args;
    bool terminated = false;
};

// Parses a log written by the recorder (line mode).
std::vector<Run> readLog(const QString &logPath);

// Waits (processing events) until `pred` holds or `ms` pass; returns whether it held. The bound
// is generous: it only costs time when a test fails, and a process start or end can take
// seconds on a machine busy with other suites.
bool waitFor(const std::function<bool()> &pred, int ms = 20000);

// The threads of this process that carry `name` (a QThread's object name, as the system shows it:
// at most 15 characters). Counting by name, a test is not misled by threads Qt starts meanwhile.
int threadsNamed(const QString &name);

} // namespace TestTool

// The error number `action` raises (its AppException's), 0 when it raises none.
long errorNumberOf(const std::function<void()> &action);
