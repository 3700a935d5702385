#pragma once

// Helpers shared by the fuzz targets.

#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <iterator>
#include <cstdlib>

// Stops the run with a message: libFuzzer keeps the input that got here as a finding.
#define FUZZ_CHECK(cond)                                                                           \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);          \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

// For the targets' own byte loops: not instrumented, so the time goes to the code under test.
#define FUZZ_HELPER __attribute__((no_sanitize("coverage")))

namespace Fuzz {

inline QByteArray bytes(FuzzedDataProvider &in, size_t max)
{
    const std::string s = in.ConsumeRandomLengthString(max);
    return QByteArray(s.data(), qsizetype(s.size()));
}

// Text from the input: mostly UTF-8, sometimes a name picked from `known` (so writes also land on
// what is already there), sometimes one of the characters that matter to a line-based format.
inline QString text(FuzzedDataProvider &in, const QStringList &known = {}, size_t max = 48)
{
    switch (in.ConsumeIntegralInRange<int>(0, 5)) {
    case 0:
        if (!known.isEmpty())
            return known.at(in.ConsumeIntegralInRange<qsizetype>(0, known.size() - 1));
        break;
    case 1: {
        static const char *const special[] = {"\r", "\n", "\r\n", "=", "[", "]", " ", "\"", "'", "\xef\xbb\xbf", "\xc3\xa9", ";"};
        QString s = QString::fromUtf8(bytes(in, 8));
        // One draw after the other (as arguments of one call their order would be the
        // compiler's, and a finding would replay differently in another build).
        const qsizetype at = in.ConsumeIntegralInRange<qsizetype>(0, s.size());
        const char *mark = special[in.ConsumeIntegralInRange<size_t>(0, std::size(special) - 1)];
        s.insert(at, QString::fromUtf8(mark));
        return s;
    }
    default:
        break;
    }
    return QString::fromUtf8(bytes(in, max));
}

} // namespace Fuzz
