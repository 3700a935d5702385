#pragma once

// Checks shared by the fuzz targets of the INI engine.

#include "FuzzSupport.h"
#include "IniDocument.h"

namespace Fuzz {

// What a document writes reads back the same: parsed again, its bytes give the same encoding,
// the same mark, the same sections and the same value for every key, in the same order.
inline void checkReadsBack(const IniDocument &doc)
{
    const IniDocument again = IniDocument::fromBytes(doc.toBytes());
    FUZZ_CHECK(again.encoding() == doc.encoding());
    FUZZ_CHECK(again.hasBom() == doc.hasBom());
    FUZZ_CHECK(again.sections() == doc.sections());
    const QList<IniDocument::Entry> want = doc.entries(), got = again.entries();
    FUZZ_CHECK(got.size() == want.size());
    for (qsizetype i = 0; i < want.size(); ++i) {
        FUZZ_CHECK(got.at(i).section == want.at(i).section);
        FUZZ_CHECK(got.at(i).key == want.at(i).key);
        FUZZ_CHECK(got.at(i).value == want.at(i).value);
    }
}

} // namespace Fuzz
