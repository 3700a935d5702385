// The command line the program hands to File_Open: the program's arguments (each one may hold
// anything but NUL) joined as the start-up joins them, then parsed. Checked: a quoted path ends
// at its closing quote and holds no quote; a bare path is the whole trimmed line; the extension
// is the path's own; only ".iso" and ".cso" count as images.
#include "FileHelpers.h"
#include "FileOpen.h"
#include "FuzzSupport.h"
#include "ShellStartup.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringList arguments;
    for (const QByteArray &a : input.split('\0'))
        arguments << QString::fromLocal8Bit(a);
    const QString line = commandLineOf(arguments);
    const FileOpenArgument parsed = ParseFileOpenArgument(line);
    const QString trimmed = line.trimmed();
    if (!parsed.valid) {
        FUZZ_CHECK(trimmed.startsWith(QLatin1Char('"')) && trimmed.indexOf(QLatin1Char('"'), 1) < 0);
        return 0;
    }
    if (trimmed.startsWith(QLatin1Char('"'))) {
        FUZZ_CHECK(!parsed.path.contains(QLatin1Char('"')));
        FUZZ_CHECK(trimmed.mid(1).startsWith(parsed.path + QLatin1Char('"')));
    } else {
        FUZZ_CHECK(parsed.path == trimmed);
    }
    FUZZ_CHECK(parsed.extension == FileExtension(parsed.path).toLower());
    FUZZ_CHECK(parsed.image == (parsed.extension == QLatin1String("iso") || parsed.extension == QLatin1String("cso")));
    if (parsed.image)
        FUZZ_CHECK(parsed.path.endsWith(QLatin1Char('.') + parsed.extension, Qt::CaseInsensitive));
    return 0;
}
