#pragma once

#include <QString>
#include <QStringList>

// The command lines of the two compressors, ciso and cisoplus.
//
// Each line exists twice: as the documented text (pieces separated by one blank, paths in
// double quotes, exactly as the compressor window has always built it) and as the argument list
// the tool is started with. Every piece of the text is one argument of the list, so a path or an
// option text holding blanks or quotes stays one argument and can never add another. A path is
// shown as typed and handed over as its absolute path (the tools start in the program's folder),
// so that an image named "-x.iso" is never read as an option.
//
//   ciso     compress     <level> "<source>" "<destination>"
//            de-compress  0 "<source>" "<destination>"
//   cisoplus compress     -com <flags, each followed by a blank>"<source>" "<destination>"
//            de-compress  -dec "<source>" "<destination>"
//            estimate     -est <flags, each followed by a blank>"<source>"
//
// The cisoplus flags, in this order (compress / estimate):
//   -opt, -MT (both) · -rm_update (compress) · -l<level> (compress) · -q<level> (estimate,
//   always) · -t<threshold>, -vid, -aud, -ext<extensions>, -rm_vid, -rm_aud, -rm_ext (both).
struct ToolArgs
{
    QString text;      // the argument string
    QStringList list;  // the same pieces as arguments

    bool isEmpty() const { return list.isEmpty(); }
    // Appends a piece: to the text (followed by `separator`) and to the list.
    void add(const QString &piece, const QString &separator = QStringLiteral(" "));
    // Appends a quoted path: "q path q" to the text, its absolute path to the list.
    void addPath(const QString &path, const QString &quote, const QString &separator = QString());
};

// The switch texts and the quote character. The window passes its labels' captions; the
// defaults are those captions.
struct CsoSwitches
{
    QString com = QStringLiteral("-com");
    QString dec = QStringLiteral("-dec");
    QString est = QStringLiteral("-est");
    QString opt = QStringLiteral("-opt");
    QString mt = QStringLiteral("-MT");
    QString rmUpdate = QStringLiteral("-rm_update");
    QString level = QStringLiteral("-l");
    QString quality = QStringLiteral("-q");
    QString threshold = QStringLiteral("-t");
    QString vid = QStringLiteral("-vid");
    QString aud = QStringLiteral("-aud");
    QString ext = QStringLiteral("-ext");
    QString rmVid = QStringLiteral("-rm_vid");
    QString rmAud = QStringLiteral("-rm_aud");
    QString rmExt = QStringLiteral("-rm_ext");
    QString quote = QStringLiteral("\"");
};

// The cisoplus options: one tick per flag, the two levels and the two texts.
struct CsoPlusOptions
{
    bool opt = false;        // chkOpt
    bool mt = false;         // chkMT
    bool rmUpdate = false;   // chkRm_Update
    bool level = false;      // chkl
    bool threshold = false;  // chkT
    bool vid = false;        // chkVid
    bool aud = false;        // chkAud
    bool ext = false;        // chkExt
    bool rmVid = false;      // chkRm_Vid
    bool rmAud = false;      // chkRm_Aud
    bool rmExt = false;      // chkRm_Ext
    int levelValue = 9;      // ucUpDownBox3, after "-l"
    int qualityValue = 9;    // ucQ, after "-q"
    QString thresholdText = QStringLiteral("99");      // txtT
    QString extensions = QStringLiteral(".xpac.res");   // txtExt
};

class CsoCommandLine
{
public:
    using Switches = CsoSwitches;
    using PlusOptions = CsoPlusOptions;

    // ciso.
    static ToolArgs cisoCompress(int level, const QString &source, const QString &destination,
                                 const Switches &s = Switches());
    static ToolArgs cisoDecompress(const QString &source, const QString &destination,
                                   const Switches &s = Switches());

    // cisoplus: the flag parts ("-com " or "-est " and the ticked flags, each followed by a
    // blank), then the whole lines.
    static ToolArgs plusCompressFlags(const PlusOptions &o, const Switches &s = Switches());
    static ToolArgs plusEstimateFlags(const PlusOptions &o, const Switches &s = Switches());
    static ToolArgs plusCompress(const ToolArgs &flags, const QString &source,
                                 const QString &destination, const Switches &s = Switches());
    static ToolArgs plusDecompress(const QString &source, const QString &destination,
                                   const Switches &s = Switches());
    static ToolArgs plusEstimate(const ToolArgs &flags, const QString &source,
                                 const Switches &s = Switches());

    // The whole command-line text: the program path, unquoted, a blank and the arguments.
    static QString commandLine(const QString &program, const ToolArgs &args);
};
