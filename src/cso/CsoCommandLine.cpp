/*
 * Builds the command lines of the two compressors, each held twice in one ToolArgs: as display
 * text and as the argument list the process is started with. A builder starts from an empty or
 * given ToolArgs, appends its leading pieces with add(), and finishes with twoPaths() or addPath()
 * for the image paths. A cisoplus compress or estimate takes two calls: the flags function
 * (head(), the mode's own flags, commonTail()), then plusCompress() or plusEstimate() to append
 * the paths. commandLine() only joins the program and the text.
 */
#include "CsoCommandLine.h"

#include "ToolProcess.h"

// The separator goes only into the text, so it never becomes an argument: add("-opt") gives text
// "-opt " and list ["-opt"].
void ToolArgs::add(const QString &piece, const QString &separator)
{
    text += piece + separator;
    list << piece;
}

// Only the text gets the quote characters; the list gets ToolProcess::pathArgument(path), so the
// quotes never reach the tool as part of the argument.
void ToolArgs::addPath(const QString &path, const QString &quote, const QString &separator)
{
    text += quote + path + quote + separator;
    list << ToolProcess::pathArgument(path);
}

namespace {

// `args` is taken by value, so a caller's flag set stays unchanged. The source is followed by a
// blank and the destination by nothing: cisoCompress(9, "a.iso", "b.cso") gives the text 9 "a.iso"
// "b.cso" and a list of three pieces.
ToolArgs twoPaths(ToolArgs args, const QString &source, const QString &destination,
                  const QString &quote)
{
    args.addPath(source, quote, QStringLiteral(" "));
    args.addPath(destination, quote);
    return args;
}

// The mode's switch and the two flags both modes begin with.
ToolArgs head(const QString &modeSwitch, const CsoCommandLine::PlusOptions &o, const CsoCommandLine::Switches &s)
{
    ToolArgs a;
    a.add(modeSwitch);
    if (o.opt)
        a.add(s.opt);
    if (o.mt)
        a.add(s.mt);
    return a;
}

// The flags both cisoplus modes share, after the mode's own ones.
void commonTail(ToolArgs &a, const CsoCommandLine::PlusOptions &o, const CsoCommandLine::Switches &s)
{
    if (o.threshold)
        a.add(s.threshold + o.thresholdText);
    if (o.vid)
        a.add(s.vid);
    if (o.aud)
        a.add(s.aud);
    if (o.ext)
        a.add(s.ext + o.extensions);
    if (o.rmVid)
        a.add(s.rmVid);
    if (o.rmAud)
        a.add(s.rmAud);
    if (o.rmExt)
        a.add(s.rmExt);
}

} // namespace

ToolArgs CsoCommandLine::cisoCompress(int level, const QString &source, const QString &destination,
                                      const Switches &s)
{
    // ciso takes the level as its first argument.
    ToolArgs a;
    a.add(QString::number(level));
    return twoPaths(a, source, destination, s.quote);
}

ToolArgs CsoCommandLine::cisoDecompress(const QString &source, const QString &destination,
                                        const Switches &s)
{
    ToolArgs a;
    // For ciso, decompression is level "0" with the same two paths.
    a.add(QStringLiteral("0"));
    return twoPaths(a, source, destination, s.quote);
}

ToolArgs CsoCommandLine::plusCompressFlags(const PlusOptions &o, const Switches &s)
{
    // Compress adds -rm_update and -l<level> between the head and the shared tail; the level is
    // written only when ticked, e.g. "-l9".
    ToolArgs a = head(s.com, o, s);
    if (o.rmUpdate)
        a.add(s.rmUpdate);
    if (o.level)
        a.add(s.level + QString::number(o.levelValue));
    commonTail(a, o, s);
    return a;
}

ToolArgs CsoCommandLine::plusEstimateFlags(const PlusOptions &o, const Switches &s)
{
    ToolArgs a = head(s.est, o, s);
    // Unlike the compress level, the estimate quality is always added, e.g. "-q9".
    a.add(s.quality + QString::number(o.qualityValue));
    commonTail(a, o, s);
    return a;
}

ToolArgs CsoCommandLine::plusCompress(const ToolArgs &flags, const QString &source,
                                      const QString &destination, const Switches &s)
{
    // twoPaths copies `flags`, so the same flag set can be reused for several lines.
    return twoPaths(flags, source, destination, s.quote);
}

ToolArgs CsoCommandLine::plusDecompress(const QString &source, const QString &destination,
                                        const Switches &s)
{
    ToolArgs a;
    a.add(s.dec);
    return twoPaths(a, source, destination, s.quote);
}

ToolArgs CsoCommandLine::plusEstimate(const ToolArgs &flags, const QString &source, const Switches &s)
{
    // An estimate names only the source, with no trailing separator after it.
    ToolArgs a = flags;
    a.addPath(source, s.quote);
    return a;
}

QString CsoCommandLine::commandLine(const QString &program, const ToolArgs &args)
{
    // The program path is not quoted; only args.text follows it.
    return program + QLatin1Char(' ') + args.text;
}
