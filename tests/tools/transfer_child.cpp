// A copy or a save in a process of its own, for tests that kill it, run it beside another one or
// load a file-system fault into it (fsfault):
//   transfer_child file SRC DST      FileTransfer::copyFile
//   transfer_child folder SRC DST    FileTransfer::copyFolder
//   transfer_child save PATH TEXT    FileReplace::write
//   transfer_child stream PATH TEXT  FileReplace::SaveFile, the text written and committed
//   transfer_child sweep FOLDER -    FileReplace::removeStaleTemporaries; prints "removed=<n>"
//   transfer_child faulttool - -     prints "fsfault=<file>", the fault tool loaded (none: empty)
// Settings, all optional:
//   QV_CHUNK=n        the copy's chunk size
//   QV_STOP_AFTER=n   after the n-th progress report, print "stopped" and wait: killed, or sent
//                     SIGUSR1 to go on
//   QV_STEPS=1        print "step=<done>" for each progress report
// At the end it prints "outcome=<n>", "error=<errno>", "path=<path>" and "message=<text>" lines,
// then a "name=<path>" line for each name the result names and a "kept=<name>|<where>|<old>" line
// for each old file kept (<where>: beside, hidden or unmarked; <name> ends in " (empty)" when it
// holds nothing), and exits 0 when the copy or save succeeded, else 1.
#include "FaultTool.h"
#include "FileReplace.h"
#include "FileTransfer.h"

#include <QByteArray>
#include <QString>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

long long setting(const char *name)
{
    const char *v = std::getenv(name);
    return v ? std::atoll(v) : 0;
}

volatile std::sig_atomic_t g_goOn = 0;

void goOn(int)
{
    g_goOn = 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4)
        return 2;
    const QByteArray mode(argv[1]);
    if (mode == "faulttool") {
        std::printf("fsfault=%s\n", FaultTool::loadedHere().toLocal8Bit().constData());
        return 0;
    }
    const QString a = QString::fromLocal8Bit(argv[2]);
    const QString b = QString::fromLocal8Bit(argv[3]);
    if (const long long chunk = setting("QV_CHUNK"))
        FileTransfer::setChunkSize(chunk);
    const long long stopAfter = setting("QV_STOP_AFTER");
    const bool steps = setting("QV_STEPS") != 0;
    std::signal(SIGUSR1, goOn);
    long long reports = 0;
    std::int64_t last = -1;
    const FileTransfer::Progress progress = [&](std::int64_t done, std::int64_t) {
        if (steps && done != last)
            std::printf("step=%lld\n", static_cast<long long>(done));
        last = done;
        if (stopAfter && ++reports == stopAfter) {
            std::printf("stopped\n");
            std::fflush(stdout);
            while (!g_goOn)
                ::pause();
        }
        return true;
    };

    FileTransfer::Result r;
    if (mode == "file") {
        r = FileTransfer::copyFile(a, b, progress);
    } else if (mode == "folder") {
        r = FileTransfer::copyFolder(a, b, progress);
    } else if (mode == "save") {
        QString why;
        if (!FileReplace::write(a, b.toUtf8(), std::nullopt, &why))
            r = FileTransfer::Result{FileTransfer::Outcome::TargetError, a, why, 0};
    } else if (mode == "stream") {
        FileReplace::SaveFile file(a);
        if (!file.open(QIODevice::WriteOnly) || file.write(b.toUtf8()) != b.toUtf8().size() || !file.commit())
            r = FileTransfer::Result{FileTransfer::Outcome::TargetError, a, file.errorString(), 0};
    } else if (mode == "sweep") {
        std::printf("removed=%d\n", FileReplace::removeStaleTemporaries(a));
    } else {
        return 2;
    }
    std::printf("outcome=%d\nerror=%d\npath=%s\nmessage=%s\n", int(r.outcome), r.error, r.path.toLocal8Bit().constData(),
                r.message.toLocal8Bit().constData());
    for (const QString &name : r.names)
        std::printf("name=%s\n", name.toLocal8Bit().constData());
    for (const FileTransfer::Kept &k : r.kept) {
        const char *where = k.where == FileTransfer::Kept::Beside ? "beside" : k.where == FileTransfer::Kept::Hidden ? "hidden" : "unmarked";
        std::printf("kept=%s%s|%s|%s\n", k.name.toLocal8Bit().constData(), k.nameHoldsCopy ? "" : " (empty)", where,
                    k.old.toLocal8Bit().constData());
    }
    return r.ok() ? 0 : 1;
}
