// The program as main() starts it, in a process of its own, used by a user of the tests' making,
// for tests that end it from outside (a signal) while the records window works:
//
//   program_child WORK        QUORVANE_HOME is the program folder, whose "Game Record/psp.lst" the
//                             user opens with a click on its name
//
// WORK is what the user does then:
//   save   types "Kart Racing" as the genre of the list's first game, then Save List over the
//          list (its dialog and question answered through their test seams)
//   load   nothing more: the opening is the work
//   dups   Remove Dups
//
// Once the work is under way it prints "busy <rows>" and holds it there, the event loop running,
// until the program's end is decided: then it prints "end busy=<0|1> rows=<rows>". When the user's
// command has returned it prints "done rows=<rows> unsaved=<0|1>", when the main loop has ended
// "loop", and it exits with the program's exit code.
#include "CommonDialog.h"
#include "ControlsAccessibility.h"
#include "FileListBox.h"
#include "Forms.h"
#include "ProgramForms.h"
#include "ProgramLook.h"
#include "Prompts.h"
#include "QuitOnSignals.h"
#include "ShellStartup.h"
#include "ShellWindows.h"
#include "frmMenu.h"
#include "frmRecords.h"
#include "frmRecordsMnu.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <utility>

namespace {

void say(const QByteArray &line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

QByteArray number(bool b)
{
    return b ? "1" : "0";
}

// A click of the left button in the middle of `rect` of a list's viewport.
void click(QAbstractItemView *list, const QRect &rect)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    const QByteArray work(argv[1]);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    ControlsAccessibility::install();
    ProgramLook::install();
    QApplication::setQuitOnLastWindowClosed(false);
    QuitOnSignals();
    registerProgramForms();
    // The user's answers to the save's dialog and question.
    Prompts::setTestMode(true);
    if (!startShell({}))
        return 1;

    bool ended = false;
    frmRecords *r = nullptr;
    ShellWindows::onProgramEnd(&app, [&] {
        // (The main window's shut-down and the end after it both run the stops.)
        if (std::exchange(ended, true))
            return;
        say("end busy=" + number(r && r->isBusy()) + " rows=" + QByteArray::number(r ? r->rowCount() : -1));
    });
    // The work under way: said once, then held until the end is decided.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const bool underWay = work == "load" ? r->isLoading() && r->rowCount() > 0 : r->isBusy() && !r->isLoading();
        if (!underWay)
            return;
        watch.stop();
        say("busy " + QByteArray::number(r->rowCount()));
        while (!ended)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    });

    QTimer::singleShot(0, [&] {
        Forms::get<frmMenu>(QStringLiteral("frmMenu"))->item(QStringLiteral("mnuTGRecords"))->trigger();
        r = frmRecords::existing();
        if (!r) {
            say("no records window");
            QCoreApplication::exit(3);
            return;
        }
        r->refreshFileList();
        const QList<QListWidgetItem *> found = r->File1->findItems(QStringLiteral("psp.lst"), Qt::MatchExactly);
        if (found.isEmpty()) {
            say("psp.lst is not in the record folder");
            QCoreApplication::exit(3);
            return;
        }
        if (work == "load")
            watch.start(0);
        click(r->File1, r->File1->visualItemRect(found.front()));
        if (work == "save") {
            click(r->ListView1, r->ListView1->visualItemRect(r->ListView1->topLevelItem(0)));
            r->cmboGenre->lineEdit()->selectAll();
            QTest::keyClicks(r->cmboGenre->lineEdit(), QStringLiteral("Kart Racing"));
            CommonDialog::queueFileName(QDir(frmRecords::recordFolder()).filePath(QStringLiteral("psp.lst")));
            Prompts::queueAnswer(Prompts::Yes);
            watch.start(0);
            frmRecordsMnu::get()->mnuSaveList->trigger();
        } else if (work == "dups") {
            watch.start(0);
            frmRecordsMnu::get()->mnuRemoveDups->trigger();
        }
        say("done rows=" + QByteArray::number(r->rowCount()) + " unsaved=" + number(r->hasUnsavedChanges()));
    });
    const int code = RunMainLoop();
    say("loop");
    shutDownShell();
    return code;
}
