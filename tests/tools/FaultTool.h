#pragma once

// The fault tool (fsfault.cpp) as the tests hand it to a program: LD_PRELOAD holds its bare file
// name, never a path. ld.so splits that variable at blanks and colons, and a build folder may lie
// under a path with either; a bare name it looks up in the program's run path, which names the
// tools folder from the program's own folder ($ORIGIN, set by quorvane_finds_fsfault), so no path
// of the build folder is split anywhere.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <dlfcn.h>

namespace FaultTool {

// What LD_PRELOAD holds to load the tool.
inline QString preload()
{
    return QStringLiteral(QUORVANE_FSFAULT_PRELOAD);
}

// The file of the tool loaded into this process; empty when it is not loaded.
inline QString loadedHere()
{
    void *marker = ::dlsym(RTLD_DEFAULT, "quorvane_fsfault_loaded");
    Dl_info info{};
    if (!marker || !::dladdr(marker, &info) || !info.dli_fname)
        return QString();
    return QString::fromLocal8Bit(info.dli_fname);
}

// Why LD_PRELOAD (`value`) did not bring the tool into a program: what ld.so made of it.
inline QString whyNotLoaded(const QByteArray &value)
{
    QStringList entries;
    for (const QByteArray &e : value.split(' ')) {
        for (const QByteArray &part : e.split(':'))
            if (!part.isEmpty())
                entries << QLatin1Char('\'') + QString::fromLocal8Bit(part) + QLatin1Char('\'');
    }
    return QStringLiteral("the fault tool is not loaded although LD_PRELOAD is \"%1\" (ld.so splits it at blanks and "
                          "colons: it took it as %2). The tests give it the bare name \"%3\", which a program finds "
                          "in its run path (quorvane_finds_fsfault in tests/tools/CMakeLists.txt); what ld.so could "
                          "not load, it says at the start of the program's error output.")
        .arg(QString::fromLocal8Bit(value), entries.join(QStringLiteral(", ")), preload());
}

} // namespace FaultTool
