// Execute's served path and what it remembers: a drive and a folder (any text but NUL), the
// "ISO Folder" choice and the ISO sub-folder's name; the three values go into an Opt.ini held in
// memory as Execute writes them ([INI] "Path" always inside one pair of double quotes). Checked:
// the served path is the folder's path in double quotes; the three writes are all refused exactly
// when one of them holds a line break or a NUL and is not what its key reads already (or the
// file's encoding cannot be told), and then
// the file is as it was; otherwise [INI] "Path" reads back as the bare path and nothing else in
// the file reads differently; the whole file reads back as written.
#include "FuzzIni.h"
#include "HostServers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const bool keepIso = in.ConsumeBool();
    const QString drive = in.ConsumeBool() ? QStringLiteral("/") : Fuzz::text(in, {QStringLiteral("/media/PSP")});
    const QString folder = in.ConsumeBool() ? drive + QLatin1Char('/') + Fuzz::text(in, {QStringLiteral("ISO")}, 128)
                                            : Fuzz::text(in, {}, 128);
    const QString isoName = Fuzz::text(in, {QStringLiteral("iso"), QStringLiteral("ISO")}, 16);
    const QByteArray opt = Fuzz::bytes(in, 2048);

    const HostServers::ServedFolder served = HostServers::serve(drive, folder, keepIso, isoName);
    FUZZ_CHECK(served.target.size() >= 2 && served.target.startsWith(QLatin1Char('"')) && served.target.endsWith(QLatin1Char('"')));
    FUZZ_CHECK(HostServers::unquoted(served.target) == served.target.mid(1, served.target.size() - 2));
    FUZZ_CHECK(served.fullLength == folder.size());
    if (HostServers::isBelow(folder, drive) && folder != drive)
        FUZZ_CHECK(folder.endsWith(HostServers::belowRoot(drive, folder)));

    IniDocument doc = IniDocument::fromBytes(opt);
    const QByteArray before = doc.toBytes();
    const QStringList sections = doc.sections();
    IniDocument changed = doc;
    const bool written = changed.setValue(QStringLiteral("Settings"), QStringLiteral("Dir"), served.drive)
        && changed.setValue(QStringLiteral("Settings"), QStringLiteral("Path"), served.savedPath)
        && changed.setValue(QStringLiteral("INI"), QStringLiteral("Path"), HostServers::unquoted(served.target), nullptr,
                            IniDocument::Quotes::Always);
    // A value is refused when it cannot be written and is not what the key reads already.
    const auto refusedWrite = [&doc](const char *section, const char *key, const QString &s) {
        const bool broken = s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n')) || s.contains(QChar(0))
            || !QStringView(s).isValidUtf16();
        return broken && doc.value(QLatin1String(section), QLatin1String(key)) != s;
    };
    // A file whose encoding cannot be told takes nothing either.
    const bool refused = refusedWrite("Settings", "Dir", served.drive) || refusedWrite("Settings", "Path", served.savedPath)
        || refusedWrite("INI", "Path", HostServers::unquoted(served.target)) || doc.isUnknown();
    FUZZ_CHECK(written == !refused);
    if (!written) {
        FUZZ_CHECK(doc.toBytes() == before); // the copy is dropped: the file stays as it was
        return 0;
    }
    Fuzz::checkReadsBack(changed);
    const IniDocument again = IniDocument::fromBytes(changed.toBytes());
    const QString inner = served.target.mid(1, served.target.size() - 2);
    FUZZ_CHECK(again.value(QStringLiteral("INI"), QStringLiteral("Path")) == inner);
    // Other sections read as before.
    for (const QString &s : sections) {
        if (s.compare(QLatin1String("Settings"), Qt::CaseInsensitive) == 0 || s.compare(QLatin1String("INI"), Qt::CaseInsensitive) == 0)
            continue;
        for (const QString &k : doc.keys(s))
            FUZZ_CHECK(again.value(s, k) == doc.value(s, k));
    }
    return 0;
}
