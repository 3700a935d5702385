// The compressors' command lines, to the character, and the argument lists they are started with.
#include "CsoCommandLine.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Backslashed names with no leading slash: the list expectations below treat them as relative and
// prefix the working folder, while the text expectations keep them exactly as given.
const QString kSrc = QStringLiteral("D:\\ISO\\Game.iso");
const QString kDst = QStringLiteral("D:\\ISO\\Game.cso");

// Ticks every boolean option and gives level, quality, threshold and extensions distinct values
// (3, 4, "50", ".a.b"), so the two every-flag rows pin each flag's position and show which value
// lands in -l and which in -q.
CsoPlusOptions allFlags()
{
    CsoPlusOptions o;
    o.opt = o.mt = o.rmUpdate = o.level = o.threshold = o.vid = o.aud = o.ext = o.rmVid = o.rmAud = o.rmExt = true;
    o.levelValue = 3;
    o.qualityValue = 4;
    o.thresholdText = QStringLiteral("50");
    o.extensions = QStringLiteral(".a.b");
    return o;
}

// One row: name labels a failure, args is what the builder returned, text is the expected display
// string with quoted paths, and list is the exact argument vector the process gets.
struct Case
{
    const char *name;
    ToolArgs args;
    QString text;
    QStringList list;
};

} // namespace

TEST(CsoCommandLine, EveryModeToTheCharacter)
{
    CsoPlusOptions example; // the design's example: -opt, -l9, -t99, -ext.xpac.res; -q at 5
    example.opt = example.level = example.threshold = example.ext = true;
    example.qualityValue = 5;
    CsoPlusOptions estimateOnly; // flags an estimate never takes
    estimateOnly.rmUpdate = estimateOnly.level = true;
    estimateOnly.qualityValue = 7;
    // The tool gets each path whole (the design's are relative names here).
    const QString srcArg = QDir::currentPath() + QLatin1Char('/') + kSrc;
    const QString dstArg = QDir::currentPath() + QLatin1Char('/') + kDst;

    // Worked case for `example`, which sets only flags and quality: compress gives -l9, -t99 and
    // -ext.xpac.res from the untouched defaults and no -q; the estimate of the same options puts
    // -q5 where -l9 was. Ciso decompression is level 0 with the .cso first, and an estimate names
    // only the source.
    const Case cases[] = {
        {"ciso compress", CsoCommandLine::cisoCompress(7, kSrc, kDst),
         QStringLiteral("7 \"D:\\ISO\\Game.iso\" \"D:\\ISO\\Game.cso\""), {QStringLiteral("7"), srcArg, dstArg}},
        {"ciso level 1", CsoCommandLine::cisoCompress(1, kSrc, kDst),
         QStringLiteral("1 \"D:\\ISO\\Game.iso\" \"D:\\ISO\\Game.cso\""), {QStringLiteral("1"), srcArg, dstArg}},
        {"ciso de-compress", CsoCommandLine::cisoDecompress(kDst, kSrc),
         QStringLiteral("0 \"D:\\ISO\\Game.cso\" \"D:\\ISO\\Game.iso\""), {QStringLiteral("0"), dstArg, srcArg}},
        {"cisoplus compress", CsoCommandLine::plusCompress(CsoCommandLine::plusCompressFlags(example), kSrc, kDst),
         QStringLiteral("-com -opt -l9 -t99 -ext.xpac.res \"D:\\ISO\\Game.iso\" \"D:\\ISO\\Game.cso\""),
         {QStringLiteral("-com"), QStringLiteral("-opt"), QStringLiteral("-l9"), QStringLiteral("-t99"),
          QStringLiteral("-ext.xpac.res"), srcArg, dstArg}},
        {"cisoplus estimate", CsoCommandLine::plusEstimate(CsoCommandLine::plusEstimateFlags(example), kSrc),
         QStringLiteral("-est -opt -q5 -t99 -ext.xpac.res \"D:\\ISO\\Game.iso\""),
         {QStringLiteral("-est"), QStringLiteral("-opt"), QStringLiteral("-q5"), QStringLiteral("-t99"),
          QStringLiteral("-ext.xpac.res"), srcArg}},
        {"estimate leaves out -rm_update and -l", CsoCommandLine::plusEstimate(CsoCommandLine::plusEstimateFlags(estimateOnly), kSrc),
         QStringLiteral("-est -q7 \"D:\\ISO\\Game.iso\""), {QStringLiteral("-est"), QStringLiteral("-q7"), srcArg}},
        {"de-compress takes no flag", CsoCommandLine::plusDecompress(kDst, kSrc),
         QStringLiteral("-dec \"D:\\ISO\\Game.cso\" \"D:\\ISO\\Game.iso\""), {QStringLiteral("-dec"), dstArg, srcArg}},
        {"no flag ticked", CsoCommandLine::plusCompress(CsoCommandLine::plusCompressFlags(CsoPlusOptions()), kSrc, kDst),
         QStringLiteral("-com \"D:\\ISO\\Game.iso\" \"D:\\ISO\\Game.cso\""), {QStringLiteral("-com"), srcArg, dstArg}},
        {"every flag, compress order", CsoCommandLine::plusCompress(CsoCommandLine::plusCompressFlags(allFlags()), kSrc, kDst),
         QStringLiteral("-com -opt -MT -rm_update -l3 -t50 -vid -aud -ext.a.b -rm_vid -rm_aud -rm_ext \"D:\\ISO\\Game.iso\" \"D:\\ISO\\Game.cso\""),
         QStringList{QStringLiteral("-com"), QStringLiteral("-opt"), QStringLiteral("-MT"), QStringLiteral("-rm_update"),
                     QStringLiteral("-l3"), QStringLiteral("-t50"), QStringLiteral("-vid"), QStringLiteral("-aud"),
                     QStringLiteral("-ext.a.b"), QStringLiteral("-rm_vid"), QStringLiteral("-rm_aud"), QStringLiteral("-rm_ext"),
                     srcArg, dstArg}},
        {"every flag, estimate order", CsoCommandLine::plusEstimate(CsoCommandLine::plusEstimateFlags(allFlags()), kSrc),
         QStringLiteral("-est -opt -MT -q4 -t50 -vid -aud -ext.a.b -rm_vid -rm_aud -rm_ext \"D:\\ISO\\Game.iso\""),
         QStringList{QStringLiteral("-est"), QStringLiteral("-opt"), QStringLiteral("-MT"), QStringLiteral("-q4"),
                     QStringLiteral("-t50"), QStringLiteral("-vid"), QStringLiteral("-aud"), QStringLiteral("-ext.a.b"),
                     QStringLiteral("-rm_vid"), QStringLiteral("-rm_aud"), QStringLiteral("-rm_ext"), srcArg}},
    };
    // Both forms are checked for each row: the text feeds the displayed command line (see
    // commandLine below), the list is what the process is given, so a row can agree in one and
    // differ in the other.
    for (const Case &c : cases) {
        EXPECT_EQ(c.args.text, c.text) << c.name;
        EXPECT_EQ(c.args.list, c.list) << c.name;
    }
    // The command line is the tool path, one space, then the args text; the tool path itself gets
    // no quotes.
    EXPECT_EQ(CsoCommandLine::commandLine(QStringLiteral("C:\\Tools\\ciso.exe"), cases[0].args),
              QStringLiteral("C:\\Tools\\ciso.exe 7 \"D:\\ISO\\Game.iso\" \"D:\\ISO\\Game.cso\""));
}

// Quotes inside paths and option values are not escaped in the text, so the text can seem to hold
// extra options; the list still has one entry per piece. These paths start with a slash, so the
// list keeps them as given, and empty paths stay empty entries.
TEST(CsoCommandLine, QuotesAndBlanksNeverAddArguments)
{
    // The text shows what was typed inside the quotes; the list keeps each piece one argument.
    const QString src = QStringLiteral("/games/My \"Best\" Game.iso");
    // Built so that its quoted text form reads like a separate -rm_ext option.
    const QString dst = QStringLiteral("/out/x\" -rm_ext \"y.cso");
    CsoPlusOptions o;
    o.ext = o.threshold = true;
    o.extensions = QStringLiteral(".a\" \"-vid");
    // The threshold text goes into -t verbatim, quote included; nothing on this path requires a
    // number.
    o.thresholdText = QStringLiteral("9\"");
    const ToolArgs a = CsoCommandLine::plusCompress(CsoCommandLine::plusCompressFlags(o), src, dst);
    // -t comes before -ext, the same order as in the every-flag row.
    EXPECT_EQ(a.text, QStringLiteral("-com -t9\" -ext.a\" \"-vid \"/games/My \"Best\" Game.iso\" \"/out/x\" -rm_ext \"y.cso\""));
    EXPECT_EQ(a.list, (QStringList{QStringLiteral("-com"), QStringLiteral("-t9\""), QStringLiteral("-ext.a\" \"-vid"), src, dst}));

    // Empty boxes (after a refusal) are still two arguments.
    EXPECT_EQ(CsoCommandLine::cisoCompress(9, QString(), QString()).list,
              (QStringList{QStringLiteral("9"), QString(), QString()}));
}

// An image named like an option ("-x.iso", typed or handed over on the command line) reaches the
// tool as a whole path, in every mode; the text shows it as typed.
TEST(CsoCommandLine, NamesReachTheToolAsAbsolutePaths)
{
    // Relative names that begin with a dash: each builder turns them into working-folder paths in
    // the list, so the tool never gets a leading dash there, while the text keeps the typed form.
    const QString cwd = QDir::currentPath();
    const QString src = QStringLiteral("-x.iso"), dst = QStringLiteral("-x.cso");
    const QString absSrc = cwd + QStringLiteral("/-x.iso"), absDst = cwd + QStringLiteral("/-x.cso");
    const CsoPlusOptions o;
    struct Case
    {
        const char *name;
        ToolArgs args;
        QStringList list;
        QString text;
    };
    // Default options still give the estimate -q9, so quality defaults to 9 and is emitted without
    // any tick.
    const Case cases[] = {
        {"ciso compress", CsoCommandLine::cisoCompress(9, src, dst), {"9", absSrc, absDst}, "9 \"-x.iso\" \"-x.cso\""},
        {"ciso decompress", CsoCommandLine::cisoDecompress(dst, src), {"0", absDst, absSrc}, "0 \"-x.cso\" \"-x.iso\""},
        {"cisoplus compress", CsoCommandLine::plusCompress(CsoCommandLine::plusCompressFlags(o), src, dst),
         {"-com", absSrc, absDst}, "-com \"-x.iso\" \"-x.cso\""},
        {"cisoplus decompress", CsoCommandLine::plusDecompress(dst, src), {"-dec", absDst, absSrc}, "-dec \"-x.cso\" \"-x.iso\""},
        {"cisoplus estimate", CsoCommandLine::plusEstimate(CsoCommandLine::plusEstimateFlags(o), src),
         {"-est", "-q9", absSrc}, "-est -q9 \"-x.iso\""},
    };
    for (const Case &c : cases) {
        // Labels both expectations of the row with its name instead of streaming the name into
        // each.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.args.list, c.list);
        EXPECT_EQ(c.args.text, c.text);
    }
}
