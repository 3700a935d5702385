#pragma once

// A Checker window against a loopback download server, a temporary system folder and a
// recording stand-in for the registration command.

#include "ButtonEx.h"
#include "CheckerAccessible.h"
#include "DL.h"
#include "LoopbackHttp.h"
#include "Prompts.h"
#include "TestSupport.h"
#include "ToolTestSupport.h"
#include "frmMain.h"

#include <QCryptographicHash>
#include <QApplication>
#include <QKeyEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

class CheckerTest : public ToolTestBase
{
protected:
    // The eight file names, in list order.
    static QStringList allFiles()
    {
        return {"mscomct2.ocx", "comdlg32.ocx", "MSCOMCTL.OCX", "msdxm.ocx",
                "msinet.ocx",   "RICHTX32.OCX", "comctl32.ocx", "COMDLG32.DLL"};
    }
    // Some bytes standing for a file (each file its own).
    static QByteArray contents(const QString &name) { return "MZ binary of " + name.toUtf8() + QByteArray(3000, 'x'); }
    static QByteArray sha(const QByteArray &b) { return QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex(); }

    void SetUp() override
    {
        ToolTestBase::SetUp();
        Prompts::reset();
        Checker::installCheckerAccessibility();
        QDir().mkpath(home.file("sys"));
        wine = TestTool::install(home.file("bin"), "wine");
        writeOptIni();
    }
    void TearDown() override
    {
        window.reset();
        Prompts::reset();
        ToolTestBase::TearDown();
    }

    void writeOptIni(const QString &registerCommand = QString())
    {
        const QString command = registerCommand.isNull() ? wine + " regsvr32" : registerCommand;
        home.write("Opt.ini", QStringLiteral("[Checker]\r\nSystem Folder=%1\r\nDownload Host=127.0.0.1\r\n"
                                             "Download Port=%2\r\nInfo Host=info.example:8080\r\n"
                                             "Manifest=checker.sha256\r\nRegister Command=%3\r\n")
                                  .arg(home.file("sys"))
                                  .arg(http.port())
                                  .arg(command)
                                  .toUtf8());
    }
    // Files present in the system folder before the check.
    void present(const QStringList &names)
    {
        for (const QString &n : names)
            home.write("sys/" + n, "installed long ago");
    }
    // Served with the right checksum in the list.
    void serveGood(const QString &name, LoopbackHttp::Length length = LoopbackHttp::Exact)
    {
        http.route("/files/ocx-dll/" + name.toUtf8(), {200, contents(name), length});
        list(name, contents(name));
    }
    void list(const QString &name, const QByteArray &bytes)
    {
        manifest += sha(bytes) + "  " + name.toUtf8() + "\n";
        home.write("checker.sha256", manifest);
    }

    Checker::frmMain &open()
    {
        window = std::make_unique<Checker::frmMain>();
        window->Form_Load();
        // The flow's 100 ms steps run at the next turn of the event loop.
        window->tmrCopyFileandResume->setInterval(0);
        window->tmrNextUpdate->setInterval(0);
        return *window;
    }
    // Check, as the user clicks it; the five seconds' wait is the timer's, called at once.
    void check()
    {
        window->cmdCheck_Click();
        ASSERT_TRUE(window->tmrCheck->isActive());
        window->tmrCheck_Timer();
    }
    // Next to the list, Next to download, then wait for the result page.
    void download()
    {
        window->cmdNext_Click(1);
        window->cmdNext_Click(0);
        waitFinished();
    }
    void waitFinished() { ASSERT_TRUE(TestTool::waitFor([&] { return window->CheckState == 3; }, 30000)); }

    QStringList lstFileNames() const
    {
        QStringList out;
        for (int i = 0; i < window->lstFile->count(); ++i)
            out << window->lstFile->item(i)->data(Qt::UserRole).toString();
        return out;
    }
    int rowOf(const QString &file) const { return int(allFiles().indexOf(file)); }
    // Registration runs recorded, as their arguments.
    QList<QStringList> registrations() const
    {
        QList<QStringList> out;
        for (const TestTool::Run &r : runsNamed(log, "wine"))
            out << r.args;
        return out;
    }
    // Every timer of the window and its controls that runs now.
    QStringList activeTimers() const
    {
        QStringList out;
        for (QTimer *t : window->findChildren<QTimer *>())
            if (t->isActive())
                out << (t->objectName().isEmpty() ? QString::fromLatin1(t->parent()->metaObject()->className())
                                                  : t->objectName());
        return out;
    }

    LoopbackHttp http;
    QString wine;
    QByteArray manifest = "# test list\n";
    std::unique_ptr<Checker::frmMain> window;
};
