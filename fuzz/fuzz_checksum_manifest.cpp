// The Checker's checksum list, parsed from the input. Checked: every digest it keeps is 32 bytes
// and stands in the input as hex; a name is found whatever its letter case; it keeps no more
// entries than the input has lines; a line end added at the end changes nothing.
#include "ChecksumManifest.h"
#include "FuzzSupport.h"

#include <QList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    const Checker::ChecksumManifest m = Checker::ChecksumManifest::parse(text);
    FUZZ_CHECK(m.count() <= text.count('\n') + 1);
    FUZZ_CHECK(Checker::ChecksumManifest::parse(text + "\n").count() == m.count());

    const QByteArray lower = text.toLower();
    const QList<QByteArray> lines = text.split('\n');
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.size() < 67)
            continue;
        const QString name = QString::fromUtf8(line.mid(66));
        const auto digest = m.digestOf(name);
        if (!digest)
            continue;
        FUZZ_CHECK(digest->size() == 32);
        FUZZ_CHECK(lower.contains(digest->toHex()));
        FUZZ_CHECK(m.digestOf(name.toCaseFolded()) == digest);
    }
    return 0;
}
