// The whole program: started with an image on its command line and "Auto Execute" ticked, it
// compresses the image through the configured ciso.
#include "ToolTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>

TEST(CsoProgram, AnImageOnTheCommandLineIsCompressed)
{
    TempHome home;
    ScopedToolEnv env;
    const QString log = home.file(QStringLiteral("tool.log"));
    const QString ciso = TestTool::install(home.file(QStringLiteral("tools")), QStringLiteral("ciso"));
    home.write(QStringLiteral("Opt.ini"),
               "[Settings]\r\nAuto Execute=1\r\nCiso Directory=" + ciso.toUtf8() + "\r\n");
    const QString iso = home.write(QStringLiteral("games/Road Trip.iso"), "image");
    const QString cso = home.file(QStringLiteral("games/Road Trip.cso"));

    QProcess program;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    e.insert(QStringLiteral("QUORVANE_TOOL_LOG"), log);
    e.insert(QStringLiteral("QUORVANE_TOOL_WRITE_ARG"), QStringLiteral("-1"));
    e.insert(QStringLiteral("TMPDIR"), home.path());
    program.setProcessEnvironment(e);
    program.setProgram(QStringLiteral(QUORVANE_PROGRAM));
    // As a desktop entry passes a file: the bare path, one argument.
    program.setArguments({iso});
    program.start();
    ASSERT_TRUE(program.waitForStarted());
    const bool written = TestTool::waitFor([&] { return QFile::exists(cso); }, 30000);
    const QByteArray output = program.readAll();
    program.kill();
    program.waitForFinished();
    ASSERT_TRUE(written) << output.constData();
    const auto runs = TestTool::readLog(log);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].args, (QStringList{QStringLiteral("9"), iso, cso}));
}
