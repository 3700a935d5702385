// Run by session_end.sh, one test a process, on a private X server beside a session manager of
// our own (quorvane_session_manager): the end of the desktop session while the records window
// holds rows that were never saved. With the session manager's leave to ask, the program asks
// as Exit does: Cancel cancels the end of the session and keeps the program and the rows, Yes
// saves the list and No lets the rows go before the session ends it. Without that leave, or
// with nothing unsaved, it asks nothing, and no list file is written.
#include "ExitTestSupport.h"

#include "CommonDialog.h"

#include <QFile>

#include <csignal>

namespace {

class SessionEnd : public ProgramExitTest
{
protected:
    void SetUp() override
    {
        ProgramExitTest::SetUp();
        if (qEnvironmentVariableIsEmpty("QUORVANE_SM_LOG"))
            GTEST_SKIP() << "run by session_end.sh, beside a session manager";
    }

    // The session manager asks the program to save for the end of the session, with or without
    // leave to ask the user; true once the program has said it is done.
    bool endSession(bool mayAsk)
    {
        m_logStart = smLog().size();
        ::kill(qEnvironmentVariableIntValue("QUORVANE_SM_PID"), mayAsk ? SIGUSR1 : SIGUSR2);
        return QTest::qWaitFor([&] { return steps().join(QLatin1Char('\n')).contains(QLatin1String("save-yourself-done")); },
                               20000);
    }
    // What the session manager did and heard since endSession.
    QStringList steps() { return smLog().mid(m_logStart); }
    // The program ended (the session manager's order to quit, once it has saved).
    bool programEnds() { return QTest::qWaitFor([&] { return ends == 1; }, 20000); }

private:
    static QStringList smLog()
    {
        QFile log(qEnvironmentVariable("QUORVANE_SM_LOG"));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    qsizetype m_logStart = 0;
};

} // namespace

TEST_F(SessionEnd, CancelKeepsTheSessionTheProgramAndTheRows)
{
    frmRecords *r = startWithAnEditedRow();
    Prompts::queueAnswer(Prompts::Cancel);
    ASSERT_TRUE(endSession(true)) << qPrintable(steps().join(QLatin1Char('\n')));
    EXPECT_EQ(steps(), (QStringList{"save-yourself interact=any", "interact-request", "interact-done cancel=1",
                                    "shutdown-cancelled", "save-yourself-done success=0"}));
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_EQ(Prompts::shown().front().prompt, kEndQuestion);
    EXPECT_EQ(g_recordsShownAtBox, QList<bool>{true});
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(mainLoaded());
    EXPECT_TRUE(r->hasUnsavedChanges());
    EXPECT_EQ(list(), kList);
}

TEST_F(SessionEnd, YesSavesTheListBeforeTheSessionEnds)
{
    startWithAnEditedRow();
    Prompts::queueAnswer(Prompts::Yes);
    CommonDialog::queueFileName(QDir(frmRecords::recordFolder()).filePath(QStringLiteral("psp.lst")));
    Prompts::queueAnswer(Prompts::Yes);
    ASSERT_TRUE(endSession(true));
    EXPECT_TRUE(programEnds());
    EXPECT_TRUE(steps().contains(QStringLiteral("interact-done cancel=0")));
    EXPECT_TRUE(steps().contains(QStringLiteral("die")));
    EXPECT_EQ(list(), kEdited);
    EXPECT_EQ(recordFolder(), QStringList{"psp.lst"});
}

TEST_F(SessionEnd, NoLetsTheRowsGoAndWritesNothing)
{
    startWithAnEditedRow();
    Prompts::queueAnswer(Prompts::No);
    ASSERT_TRUE(endSession(true));
    EXPECT_TRUE(programEnds());
    EXPECT_EQ(Prompts::shown().size(), 1);
    EXPECT_EQ(list(), kList);
}

TEST_F(SessionEnd, WithoutLeaveToAskTheRowsGoUnasked)
{
    startWithAnEditedRow();
    ASSERT_TRUE(endSession(false));
    EXPECT_TRUE(programEnds());
    EXPECT_FALSE(steps().contains(QStringLiteral("interact-request")));
    EXPECT_TRUE(Prompts::shown().isEmpty());
    EXPECT_EQ(list(), kList);
}

TEST_F(SessionEnd, NothingUnsavedAsksNothing)
{
    frmRecords *r = startWithAnEditedRow(false);
    ASSERT_TRUE(endSession(true));
    EXPECT_TRUE(programEnds());
    EXPECT_FALSE(steps().contains(QStringLiteral("interact-request"))) << "no leave asked for";
    EXPECT_TRUE(Prompts::shown().isEmpty());
    EXPECT_FALSE(r->isVisible());
}
