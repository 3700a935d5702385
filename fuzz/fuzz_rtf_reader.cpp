// The RTF reader on any bytes, then the writer on what it read. Checked on every input:
// - the reader takes exactly what starts with "{\rtf" and never fails on it;
// - its pictures stay within the budget given, and what was left out (past the budget, too large
//   or damaged) is said;
// - what the writer makes of the document is RTF the reader takes again, giving the same text;
// - writing that second document gives the very same bytes (a round trip is stable);
// - the writer's output is seven-bit and its braces balance.
// Inputs are cut at 64 KB: the reader is linear, longer inputs only slow the search down.
#include "FuzzSupport.h"
#include "RtfReader.h"
#include "RtfWriter.h"

#include <QGuiApplication>
#include <QTextDocument>

namespace {

FUZZ_HELPER bool sevenBitAndBalanced(const QByteArray &rtf)
{
    int depth = 0;
    bool escaped = false;
    for (const char c : rtf) {
        if (c & 0x80)
            return false;
        if (escaped) {
            escaped = false;
            continue;
        }
        if (c == '\\')
            escaped = true;
        else if (c == '{')
            ++depth;
        else if (c == '}' && --depth < 0)
            return false;
    }
    return depth == 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Documents measure text with fonts: a GUI application without a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(std::min<size_t>(size, 64 * 1024)));
    QTextDocument doc;
    // A small budget of picture pixels, so that inputs of this size reach its bound.
    constexpr qint64 budget = 64 * 64 * 4;
    RtfReader::Pictures pictures;
    const bool read = RtfReader::read(input, &doc, nullptr, &pictures, budget);
    FUZZ_CHECK(read == RtfReader::isRtf(input));
    FUZZ_CHECK(pictures.pixels <= budget);
    FUZZ_CHECK(pictures.leftOut() == !pictures.leftOutText().isEmpty());
    FUZZ_CHECK(pictures.leftOutCount() <= pictures.count);
    if (!read) {
        FUZZ_CHECK(doc.isEmpty());
        return 0;
    }
    const QByteArray once = RtfWriter::write(&doc);
    FUZZ_CHECK(sevenBitAndBalanced(once));
    QTextDocument again;
    FUZZ_CHECK(RtfReader::read(once, &again));
    FUZZ_CHECK(again.toPlainText() == doc.toPlainText());
    FUZZ_CHECK(RtfWriter::write(&again) == once);
    return 0;
}
