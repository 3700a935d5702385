#include "RtfReader.h"

#include "RtfCommon.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Where the words and bytes of a group go: Text is inserted into the document; FontTable,
// ColorTable and Picture fill parser state; ListText collects the number or bullet shown before a
// list paragraph; Pn reads only list-kind words; Skip takes in nothing.
enum class Dest { Text, Skip, FontTable, ColorTable, Picture, ListText, Pn };
// Set by \pn words, \ls, or the text of a \pntext/\listtext group; applyBlock turns Bullet into a
// disc list and Number into a decimal list.
enum class ListKind { None, Bullet, Number };
// None until a blip or bitmap word names the kind, and finishPicture counts nothing then;
// Unsupported is counted and reported but never decoded.
enum class PictKind { None, Png, Jpeg, Dib, Unsupported };

// The character formatting in force; it is copied into each group's State and restored when the
// group closes. The defaults are what \plain resets to: 24 half points is 12 pt.
struct CharState
{
    int font = -1;          // font number; -1: the default font (\deff)
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int vertical = 0;       // 1 superscript, -1 subscript
    int color = 0;          // colour table index, 0 = automatic
    int highlight = 0;
    bool caps = false;
    bool hidden = false;

    // addByte, addText and charFormat compare whole states, so a change in any field splits a run
    // of text into separately inserted pieces.
    bool operator==(const CharState &) const = default;
};

struct ParaState
{
    // align indexes the alignment table in applyBlock; \pard resets every field to these defaults.
    int align = 0;          // 0 left, 1 right, 2 centre, 3 justified
    int li = 0, fi = 0, ri = 0, sb = 0, sa = 0;   // twips
};

struct State
{
    Dest dest = Dest::Text;
    CharState chr;
    ParaState para;
    int uc = 1;
};

// codePage is what fontCodePage gave when the entry ended; the value 2 sends the font's bytes
// through decode's symbol branch.
struct FontDef
{
    QString name;
    int codePage = 0;       // 0: the document's; 2: symbol
};

// The picture of the current \pict group. finishPicture prefers bin when it holds anything; hex
// and bin are each capped at MaxPictureBytes.
struct Picture
{
    PictKind kind = PictKind::None;
    int picw = 0, pich = 0, goalw = 0, goalh = 0, scalex = 100, scaley = 100;
    QByteArray hex;             // the bytes given in hex digits, decoded as they come
    // Keeps a half-read byte across runs of digits broken by a control word or group, so the
    // digits either side of it still pair up.
    int nibble = -1;            // the first digit of a byte whose second is still to come
    QByteArray bin;
};

// The value of a hex digit; -1 for a character that ends a run of picture data ("{", "}",
// "\"), -2 for any other (blanks and line breaks, skipped).
constexpr std::array<qint8, 256> kHexDigits = [] {
    // Built at compile time. The -1 characters stop the hex scan in plainBytes so that run handles
    // the group or control word. The -2 characters are skipped inside a run, so "8", a line break,
    // then "9" still decode to the byte 0x89.
    std::array<qint8, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[c] = -2;
    for (int c = 0; c < 10; ++c)
        t['0' + c] = qint8(c);
    for (int c = 0; c < 6; ++c)
        t['a' + c] = t['A' + c] = qint8(10 + c);
    t['{'] = t['}'] = t['\\'] = -1;
    return t;
}();

// The control words the reader knows, looked up once per word.
enum class Kw {
    // Unknown words fall through every branch of word and change nothing. SkippedDestination
    // groups are left out whole. Underline stands for every underline style word.
    Unknown,
    SkippedDestination,
    Underline,
    ansicpg,
    b,
    bin,
    blue,
    bullet,
    caps,
    cb,
    cell,
    cf,
    chcbpat,
    colortbl,
    cpg,
    deff,
    dibitmap,
    emdash,
    emfblip,
    emspace,
    endash,
    enspace,
    f,
    fcharset,
    fi,
    fldrslt,
    fonttbl,
    fs,
    green,
    highlight,
    i,
    jpegblip,
    ldblquote,
    li,
    lin,
    line,
    listtext,
    lquote,
    ls,
    ltrmark,
    mac,
    macpict,
    nestcell,
    nestrow,
    nosupersub,
    par,
    pard,
    pc,
    pca,
    pich,
    pichgoal,
    picscalex,
    picscaley,
    pict,
    picw,
    picwgoal,
    plain,
    pmmetafile,
    pn,
    pndec,
    pngblip,
    pnlcltr,
    pnlcrm,
    pnlvlblt,
    pnlvlbody,
    pntext,
    pnucltr,
    pnucrm,
    qc,
    qd,
    qj,
    ql,
    qmspace,
    qr,
    rdblquote,
    red,
    result,
    ri,
    rin,
    row,
    rquote,
    rtlmark,
    sa,
    sb,
    shppict,
    strike,
    striked,
    sub,
    super,
    tab,
    u,
    uc,
    ulnone,
    v,
    wbitmap,
    wmetafile,
    zwbo,
    zwj,
    zwnj
};

// The static table is built on the first call; its keys view string literals, so they stay valid
// for the life of the program.
Kw keyword(std::string_view w)
{
    static const std::unordered_map<std::string_view, Kw> table = {
        {"ansicpg", Kw::ansicpg},
        {"b", Kw::b},
        {"bin", Kw::bin},
        {"blue", Kw::blue},
        {"bullet", Kw::bullet},
        {"caps", Kw::caps},
        {"cb", Kw::cb},
        {"cell", Kw::cell},
        {"cf", Kw::cf},
        {"chcbpat", Kw::chcbpat},
        {"colortbl", Kw::colortbl},
        {"cpg", Kw::cpg},
        {"deff", Kw::deff},
        {"dibitmap", Kw::dibitmap},
        {"emdash", Kw::emdash},
        {"emfblip", Kw::emfblip},
        {"emspace", Kw::emspace},
        {"endash", Kw::endash},
        {"enspace", Kw::enspace},
        {"f", Kw::f},
        {"fcharset", Kw::fcharset},
        {"fi", Kw::fi},
        {"fldrslt", Kw::fldrslt},
        {"fonttbl", Kw::fonttbl},
        {"fs", Kw::fs},
        {"green", Kw::green},
        {"highlight", Kw::highlight},
        {"i", Kw::i},
        {"jpegblip", Kw::jpegblip},
        {"ldblquote", Kw::ldblquote},
        {"li", Kw::li},
        {"lin", Kw::lin},
        {"line", Kw::line},
        {"listtext", Kw::listtext},
        {"lquote", Kw::lquote},
        {"ls", Kw::ls},
        {"ltrmark", Kw::ltrmark},
        {"mac", Kw::mac},
        {"macpict", Kw::macpict},
        {"nestcell", Kw::nestcell},
        {"nestrow", Kw::nestrow},
        {"nosupersub", Kw::nosupersub},
        {"par", Kw::par},
        {"pard", Kw::pard},
        {"pc", Kw::pc},
        {"pca", Kw::pca},
        {"pich", Kw::pich},
        {"pichgoal", Kw::pichgoal},
        {"picscalex", Kw::picscalex},
        {"picscaley", Kw::picscaley},
        {"pict", Kw::pict},
        {"picw", Kw::picw},
        {"picwgoal", Kw::picwgoal},
        {"plain", Kw::plain},
        {"pmmetafile", Kw::pmmetafile},
        {"pn", Kw::pn},
        {"pndec", Kw::pndec},
        {"pngblip", Kw::pngblip},
        {"pnlcltr", Kw::pnlcltr},
        {"pnlcrm", Kw::pnlcrm},
        {"pnlvlblt", Kw::pnlvlblt},
        {"pnlvlbody", Kw::pnlvlbody},
        {"pntext", Kw::pntext},
        {"pnucltr", Kw::pnucltr},
        {"pnucrm", Kw::pnucrm},
        {"qc", Kw::qc},
        {"qd", Kw::qd},
        {"qj", Kw::qj},
        {"ql", Kw::ql},
        {"qmspace", Kw::qmspace},
        {"qr", Kw::qr},
        {"rdblquote", Kw::rdblquote},
        {"red", Kw::red},
        {"result", Kw::result},
        {"ri", Kw::ri},
        {"rin", Kw::rin},
        {"row", Kw::row},
        {"rquote", Kw::rquote},
        {"rtlmark", Kw::rtlmark},
        {"sa", Kw::sa},
        {"sb", Kw::sb},
        {"shppict", Kw::shppict},
        {"strike", Kw::strike},
        {"striked", Kw::striked},
        {"sub", Kw::sub},
        {"super", Kw::super},
        {"tab", Kw::tab},
        {"u", Kw::u},
        {"uc", Kw::uc},
        {"ulnone", Kw::ulnone},
        {"v", Kw::v},
        {"wbitmap", Kw::wbitmap},
        {"wmetafile", Kw::wmetafile},
        {"zwbo", Kw::zwbo},
        {"zwj", Kw::zwj},
        {"zwnj", Kw::zwnj},
        // Groups that hold no text of the document.
        {"stylesheet", Kw::SkippedDestination},
        {"info", Kw::SkippedDestination},
        {"header", Kw::SkippedDestination},
        {"headerl", Kw::SkippedDestination},
        {"headerr", Kw::SkippedDestination},
        {"headerf", Kw::SkippedDestination},
        {"footer", Kw::SkippedDestination},
        {"footerl", Kw::SkippedDestination},
        {"footerr", Kw::SkippedDestination},
        {"footerf", Kw::SkippedDestination},
        {"footnote", Kw::SkippedDestination},
        {"annotation", Kw::SkippedDestination},
        {"atnid", Kw::SkippedDestination},
        {"atnauthor", Kw::SkippedDestination},
        {"atndate", Kw::SkippedDestination},
        {"atnref", Kw::SkippedDestination},
        {"atrfstart", Kw::SkippedDestination},
        {"atrfend", Kw::SkippedDestination},
        {"xe", Kw::SkippedDestination},
        {"tc", Kw::SkippedDestination},
        {"txe", Kw::SkippedDestination},
        {"rxe", Kw::SkippedDestination},
        {"template", Kw::SkippedDestination},
        {"filetbl", Kw::SkippedDestination},
        {"revtbl", Kw::SkippedDestination},
        {"listtable", Kw::SkippedDestination},
        {"listoverridetable", Kw::SkippedDestination},
        {"pgdsctbl", Kw::SkippedDestination},
        {"rsidtbl", Kw::SkippedDestination},
        {"generator", Kw::SkippedDestination},
        {"themedata", Kw::SkippedDestination},
        {"colorschememapping", Kw::SkippedDestination},
        {"latentstyles", Kw::SkippedDestination},
        {"datastore", Kw::SkippedDestination},
        {"xmlnstbl", Kw::SkippedDestination},
        {"fldinst", Kw::SkippedDestination},
        {"nonshppict", Kw::SkippedDestination},
        {"objdata", Kw::SkippedDestination},
        {"objclass", Kw::SkippedDestination},
        {"objname", Kw::SkippedDestination},
        {"bkmkstart", Kw::SkippedDestination},
        {"bkmkend", Kw::SkippedDestination},
        {"comment", Kw::SkippedDestination},
        {"author", Kw::SkippedDestination},
        {"operator", Kw::SkippedDestination},
        {"title", Kw::SkippedDestination},
        {"subject", Kw::SkippedDestination},
        {"keywords", Kw::SkippedDestination},
        {"doccomm", Kw::SkippedDestination},
        {"creatim", Kw::SkippedDestination},
        {"revtim", Kw::SkippedDestination},
        {"printim", Kw::SkippedDestination},
        {"buptim", Kw::SkippedDestination},
        {"shp", Kw::SkippedDestination},
        {"shpinst", Kw::SkippedDestination},
        {"shptxt", Kw::SkippedDestination},
        {"sp", Kw::SkippedDestination},
        {"sn", Kw::SkippedDestination},
        {"sv", Kw::SkippedDestination},
        {"mmathPr", Kw::SkippedDestination},
        {"wgrffmtfilter", Kw::SkippedDestination},
        {"ftnsep", Kw::SkippedDestination},
        {"ftnsepc", Kw::SkippedDestination},
        {"ftncn", Kw::SkippedDestination},
        {"aftnsep", Kw::SkippedDestination},
        {"aftnsepc", Kw::SkippedDestination},
        {"aftncn", Kw::SkippedDestination},
        {"pnseclvl", Kw::SkippedDestination},
        {"listpicture", Kw::SkippedDestination},
        {"passwordhash", Kw::SkippedDestination},
        {"docvar", Kw::SkippedDestination},
        {"userprops", Kw::SkippedDestination},
        {"fchars", Kw::SkippedDestination},
        {"lchars", Kw::SkippedDestination},
        {"hlinkbase", Kw::SkippedDestination},
        {"formfield", Kw::SkippedDestination},
        {"datafield", Kw::SkippedDestination},
        {"defchp", Kw::SkippedDestination},
        {"defpap", Kw::SkippedDestination},
        {"mhtmltag", Kw::SkippedDestination},
        {"htmltag", Kw::SkippedDestination},
        {"pgptbl", Kw::SkippedDestination},
        {"protusertbl", Kw::SkippedDestination},
        {"private", Kw::SkippedDestination},
        {"ud", Kw::SkippedDestination},
        {"upr", Kw::SkippedDestination},
        {"blipuid", Kw::SkippedDestination},
        {"picprop", Kw::SkippedDestination},
        {"falt", Kw::SkippedDestination},
        {"panose", Kw::SkippedDestination},
        {"fname", Kw::SkippedDestination},
        {"ffdeftext", Kw::SkippedDestination},
        {"ffformat", Kw::SkippedDestination},
        {"ffhelptext", Kw::SkippedDestination},
        {"ffl", Kw::SkippedDestination},
        {"ffname", Kw::SkippedDestination},
        {"ffstattext", Kw::SkippedDestination},
        {"xmlopen", Kw::SkippedDestination},
        {"xmlclose", Kw::SkippedDestination},
        {"background", Kw::SkippedDestination},
        {"mmath", Kw::SkippedDestination},
        {"oleclsid", Kw::SkippedDestination},
        {"tcn", Kw::SkippedDestination},
        {"themelang", Kw::SkippedDestination},
        {"factoidname", Kw::SkippedDestination},
        {"smarttag", Kw::SkippedDestination},
        // The plain-text stand-in of nested tables, for readers that know no tables.
        {"nonesttables", Kw::SkippedDestination},
    };
    // controlWord cuts a word to 32 letters before the lookup, so a longer word is compared by
    // that prefix and finds no entry here.
    const auto it = table.find(w);
    if (it != table.end())
        return it->second;
    // Every underline style (\\uld, \\uldb, \\ulwave ...) underlines; \\ulc is its colour.
    if (w.starts_with("ul") && w != "ulc")
        return Kw::Underline;
    return Kw::Unknown;
}

// Destinations read when marked "\\*".
bool isKnownStarredDestination(Kw k)
{
    // Any other word after "\*" makes word skip its whole group. These destinations are read
    // because they carry text, pictures or list marks.
    return k == Kw::shppict || k == Kw::pn || k == Kw::listtext || k == Kw::pntext || k == Kw::fldrslt || k == Kw::result;
}

// A font name as the table gives it: without control characters and outer blanks.
QString cleanName(QString name)
{
    // Applied before every font entry is stored; an entry whose name comes out empty is never
    // added.
    name.removeIf([](QChar c) { return c.unicode() < 0x20 || c == QChar::ObjectReplacementCharacter; });
    return name.trimmed();
}

QChar unicodeOf(int param)
{
    if (param < -32768 || param > 65535)
        return QChar(QChar::ReplacementCharacter);
    return QChar(char16_t(param < 0 ? param + 65536 : param));
}

// Maps a \fcharset value to a code page. Values 0, 1 and any unlisted value take the document's
// code page; 2 returns 2, which decode treats as a symbol font.
int codePageOfCharset(int charset, int documentCodePage)
{
    switch (charset) {
    case 0:
    case 1:
        return documentCodePage;
    case 2:
        return 2;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 255:
        return 437;
    default:
        return documentCodePage;
    }
}

// Builds a name QStringDecoder can open. Any unlisted page becomes "windows-N", so 1251 gives
// "windows-1251"; decode falls back to windows-1252 when no decoder opens under the name.
QByteArray codecName(int codePage)
{
    switch (codePage) {
    case 10000:
        return "macintosh";
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "windows-949";
    case 950:
        return "Big5";
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    case 65001:
        return "UTF-8";
    default:
        return "windows-" + QByteArray::number(codePage);
    }
}

// A single-use reader over one input. m_in and m_steps are references, so the input and the step
// callback must outlive run.
class Parser
{
public:
    // A negative budget is raised to 0, so every supported picture is then reported past the
    // budget and none is decoded.
    Parser(const QByteArray &in, QTextDocument *doc, RtfReader::Pictures *pictures, qint64 pixelBudget,
           const RtfReader::Steps &steps)
        : m_in(in), m_doc(doc), m_cursor(doc), m_pictures(pictures), m_pixelsLeft(std::max<qint64>(0, pixelBudget)),
          m_steps(steps)
    {
    }

    void run();

private:
    // --- tokens ---
    void controlWord();
    void controlSymbol(char c);
    void word(std::string_view w, bool hasParam, int param);
    void plainBytes();
    void pushGroup();
    void popGroup();
    void skipGroup();

    // --- text ---
    void addText(const QString &s) { addText(s, m_cur.chr); }
    void addText(const QString &s, const CharState &format);
    void addByte(char b);
    void flushBytes();
    void flushText();
    void breakIfPending();
    int currentCodePage() const;
    QString decode(const QByteArray &bytes, int codePage);
    void endParagraph();
    void applyBlock();
    QTextCharFormat charFormat(const CharState &s);
    void finishPicture();
    void skipUnicodeFallback() { m_ucSkip = std::clamp(m_cur.uc, 0, 16); }
    // The code page of the font entry being read (\cpg wins over \fcharset).
    int fontCodePage() const
    {
        // m_fontCharset holds a \fcharset value as given, or a \cpg value negated. So \cpg1251
        // stores -1251 and yields 1251 here, while \fcharset values go through codePageOfCharset.
        return m_fontCharset < 0 ? -m_fontCharset : codePageOfCharset(m_fontCharset, m_documentCodePage);
    }

    const QByteArray &m_in;
    qsizetype m_pos = 0;
    QTextDocument *m_doc;
    QTextCursor m_cursor;

    // One saved State per open group. Its size is the nesting depth that pushGroup limits to
    // MaxDepth.
    std::vector<State> m_stack;
    State m_cur;
    // Set by "\*" and consumed by the next control word, which then decides whether its group is
    // read or skipped.
    bool m_starred = false;
    // True only right after "{". A skipped destination word is obeyed only in that position or
    // after "\*".
    bool m_firstInGroup = false;
    int m_ucSkip = 0;

    int m_documentCodePage = 1252;
    // The font used while chr.font is -1.
    int m_deff = 0;
    QHash<int, FontDef> m_fonts;
    // The font entry being read: its number, its charset or negated \cpg, and its name so far.
    int m_fontNumber = 0;
    int m_fontCharset = 0;
    QString m_fontName;
    // Filled in table order, so a \cf or \cb index reads it directly. An entry with no component
    // is an invalid QColor, which charFormat leaves unapplied.
    QList<QColor> m_colors;
    // -1 means the component was not given since the last ";" or \colortbl.
    int m_red = -1, m_green = -1, m_blue = -1;

    // Decoded text not yet inserted; every character of it has the format m_textFormat.
    QString m_text;
    CharState m_textFormat;
    // Bytes not yet decoded, all of one code page and one format. They are decoded together, so a
    // multibyte character split over several \'hh symbols comes out whole.
    QByteArray m_bytes;
    int m_bytesCodePage = 1252;
    CharState m_bytesFormat;
    // One decoder per code page, made on first use.
    std::unordered_map<int, std::unique_ptr<QStringDecoder>> m_decoders;
    // A one-entry cache from the last CharState to its QTextCharFormat, so long runs of the same
    // state build the format once.
    CharState m_cachedState;
    QTextCharFormat m_cachedFormat;
    bool m_hasCached = false;

    // The list kind of the paragraph being read; endParagraph resets it to None after each
    // paragraph.
    ListKind m_paraList = ListKind::None;
    QString m_listText;
    // The list the last paragraph joined. Consecutive paragraphs of the same kind join it instead
    // of starting a new list.
    QTextList *m_lastList = nullptr;
    ListKind m_lastListKind = ListKind::None;
    // A \par ends its paragraph at once; the next one begins only when something follows.
    bool m_pendingBreak = false;

    Picture m_pict;
    RtfReader::Pictures *m_pictures;
    qint64 m_pixelsLeft;

    const RtfReader::Steps &m_steps;
    // Where the input is when the caller is given its next pause.
    qsizetype m_nextPause = RtfReader::PauseBytes;
};

// Drives the input to its end. Each pass either handles one brace or control word, or hands a
// stretch of plain bytes to plainBytes.
void Parser::run()
{
    // One edit: the cursor does not measure its place on the page after every insertion.
    m_cursor.beginEditBlock();
    const qsizetype n = m_in.size();
    while (m_pos < n) {
        // Every PauseBytes of input the caller gets a step with an empty callable, so it can react
        // while a long file is read.
        if (m_pos >= m_nextPause && m_steps) {
            m_steps({});
            m_nextPause = m_pos + RtfReader::PauseBytes;
        }
        const char c = m_in.at(m_pos);
        if (c == '{') {
            ++m_pos;
            pushGroup();
        } else if (c == '}') {
            ++m_pos;
            popGroup();
        } else if (c == '\\') {
            ++m_pos;
            controlWord();
        } else if (c == '\r' || c == '\n' || c == '\0') {
            ++m_pos;
        } else {
            plainBytes();
        }
    }
    // Text still waiting after the last group is inserted before the final paragraph format is
    // applied.
    flushText();
    // A document ends with the mark of its last paragraph: after a closing \par no new
    // paragraph begins.
    if (!m_pendingBreak)
        applyBlock();
    m_cursor.endEditBlock();
}

// Pending bytes are decoded under the outer group's state before its state is saved.
void Parser::pushGroup()
{
    flushBytes();
    m_ucSkip = 0;
    // Nothing is pushed and skipGroup eats the matching "}", so the stack stays balanced with the
    // input.
    if (int(m_stack.size()) >= RtfReader::MaxDepth) {
        // Too deep to be a document: the group is left out whole.
        skipGroup();
        return;
    }
    m_stack.push_back(m_cur);
    m_starred = false;
    m_firstInGroup = true;
}

void Parser::popGroup()
{
    // Bytes are decoded while the group's own destination and format still hold.
    flushBytes();
    m_ucSkip = 0;
    m_starred = false;
    m_firstInGroup = false;
    if (m_stack.empty())
        return;   // an unbalanced closing brace
    // A picture is finished only when its \pict group closes into a text group. Inner groups of a
    // picture do not finish it, and a picture inside any other destination is dropped; either way
    // m_pict starts fresh.
    const Dest ending = m_cur.dest;
    const State parent = m_stack.back();
    m_stack.pop_back();
    if (ending == Dest::Picture && parent.dest != Dest::Picture) {
        if (parent.dest == Dest::Text)
            finishPicture();
        m_pict = Picture();
    } else if (ending == Dest::ListText && parent.dest != Dest::ListText) {
        // The number or bullet shown before a list paragraph: a number when it holds a digit or
        // a letter followed by "." or ")".
        static const QRegularExpression numbered(QStringLiteral("[0-9]|\\b[A-Za-z]{1,4}[.)]"));
        // "1." or "a)" gives Number; a text with no digit and no short letter run followed by "."
        // or ")", such as a bullet sign, gives Bullet.
        m_paraList = m_listText.contains(numbered) ? ListKind::Number : ListKind::Bullet;
        m_listText.clear();
    } else if (ending == Dest::FontTable && !cleanName(m_fontName).isEmpty()) {
        // A font entry without its ";".
        m_fonts.insert(m_fontNumber, {cleanName(m_fontName), fontCodePage()});
        m_fontName.clear();
    }
    m_cur = parent;
    // The document ends with its outermost group; what follows it is no part of it.
    if (m_stack.empty())
        m_pos = m_in.size();
}

// Leaves out the rest of the current group, its closing brace included (binary data and escaped
// braces do not count).
void Parser::skipGroup()
{
    // Starts at depth 1, assuming the group's "{" has been read; this also holds when word skips
    // after a destination word.
    int depth = 1;
    const qsizetype n = m_in.size();
    while (m_pos < n) {
        const char c = m_in.at(m_pos++);
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0)
                return;
        } else if (c == '\\' && m_pos < n) {
            // Raw bytes after \bin may hold braces, so its count of bytes is stepped over. "\bin3
            // {}x" skips "{}x". The count stops growing once it reaches the input size, and the
            // jump stops at the input's end.
            if (m_in.at(m_pos) == 'b' && m_in.mid(m_pos, 3) == "bin") {
                qsizetype p = m_pos + 3;
                qint64 count = 0;
                while (p < n && std::isdigit(static_cast<unsigned char>(m_in.at(p))) && count < n)
                    count = count * 10 + (m_in.at(p++) - '0');
                if (p < n && m_in.at(p) == ' ')
                    ++p;
                m_pos = std::min<qint64>(n, p + count);
            } else {
                // Steps over the character after the backslash, so "\{" and "\}" do not change the
                // depth.
                ++m_pos;
            }
        }
    }
}

void Parser::controlWord()
{
    const qsizetype n = m_in.size();
    if (m_pos >= n)
        return;
    const char c = m_in.at(m_pos);
    // A backslash followed by anything other than a letter is a control symbol, which takes
    // exactly one character.
    if (!std::isalpha(static_cast<unsigned char>(c))) {
        ++m_pos;
        controlSymbol(c);
        return;
    }
    const qsizetype start = m_pos;
    while (m_pos < n && std::isalpha(static_cast<unsigned char>(m_in.at(m_pos))))
        ++m_pos;
    // The word is fully consumed, but only its first 32 letters are looked up.
    const std::string_view w(m_in.constData() + start, std::size_t(std::min<qsizetype>(m_pos - start, 32)));
    bool hasParam = false;
    bool negative = false;
    qint64 value = 0;
    // A "-" belongs to the parameter only when a digit follows it.
    if (m_pos < n && m_in.at(m_pos) == '-' && m_pos + 1 < n && std::isdigit(static_cast<unsigned char>(m_in.at(m_pos + 1)))) {
        negative = true;
        ++m_pos;
    }
    while (m_pos < n && std::isdigit(static_cast<unsigned char>(m_in.at(m_pos)))) {
        hasParam = true;
        // Digits past about twelve stop adding, so a very long parameter cannot overflow before
        // the clamp. \fs99999999999999 ends up as INT_MAX, and then word clamps it.
        if (value < 100000000000LL)
            value = value * 10 + (m_in.at(m_pos) - '0');
        ++m_pos;
    }
    // One space after a word is its delimiter and no text.
    if (m_pos < n && m_in.at(m_pos) == ' ')
        ++m_pos;
    value = std::min<qint64>(value, std::numeric_limits<int>::max());
    const int param = int(negative ? -value : value);
    word(w, hasParam, param);
}

void Parser::controlSymbol(char c)
{
    // Any control symbol ends the "first in group" position, but "\*" keeps the star as long as it
    // came first.
    const bool firstInGroup = m_firstInGroup;
    m_firstInGroup = false;
    if (c == '*') {
        m_starred = firstInGroup || m_starred;
        return;
    }
    if (m_ucSkip > 0 && c != '{' && c != '}' && c != '\\') {
        --m_ucSkip;
        if (c == '\'')
            m_pos = std::min(m_in.size(), m_pos + 2);
        return;
    }
    switch (c) {
    case '\'': {
        // A \' with fewer than two characters left ends the reading.
        if (m_pos + 2 > m_in.size()) {
            m_pos = m_in.size();
            return;
        }
        bool ok = false;
        // Non-hex digits drop the byte, but both characters are still consumed.
        const int v = m_in.mid(m_pos, 2).toInt(&ok, 16);
        m_pos += 2;
        if (ok)
            addByte(char(v));
        return;
    }
    case '\\':
    case '{':
    case '}':
        addByte(c);
        return;
    case '~':
        addText(QString(QChar(0x00A0)));
        return;
    case '_':
        addText(QString(QChar(0x2011)));
        return;
    case '-':
        return;   // an optional hyphen
    // A backslash followed by a line break in the source ends the paragraph, as \par does.
    case '\r':
    case '\n':
        endParagraph();
        return;
    case '\t':
        addText(QStringLiteral("\t"));
        return;
    default:
        return;
    }
}

void Parser::word(std::string_view w, bool hasParam, int param)
{
    // Reading a word clears both the "first in group" position and a pending star, whatever the
    // word turns out to be.
    const Kw k = keyword(w);
    const bool firstInGroup = m_firstInGroup;
    m_firstInGroup = false;
    const bool starred = m_starred;
    m_starred = false;
    // A toggle with no parameter, or any parameter but 0, turns on: "\b" and "\b1" set bold and
    // "\b0" clears it.
    const bool on = !hasParam || param != 0;

    // Destinations.
    if (starred && !isKnownStarredDestination(k)) {
        skipGroup();
        popGroup();
        return;
    }
    // A skipped destination word in the middle of a group, neither first nor starred, is read as
    // an ignored word.
    if (k == Kw::SkippedDestination && (firstInGroup || starred)) {
        skipGroup();
        popGroup();
        return;
    }
    if (k == Kw::bin) {
        const qint64 count = std::clamp<qint64>(param, 0, m_in.size() - m_pos);
        if (m_cur.dest == Dest::Picture && m_pict.bin.size() + count <= RtfCommon::MaxPictureBytes)
            m_pict.bin.append(m_in.constData() + m_pos, count);
        m_pos += count;
        return;
    }
    if (m_ucSkip > 0) {
        --m_ucSkip;
        return;
    }

    switch (m_cur.dest) {
    case Dest::FontTable:
        if (k == Kw::f) {
            // \f starts a new entry: its charset and name are cleared.
            m_fontNumber = param;
            m_fontCharset = 0;
            m_fontName.clear();
        } else if (k == Kw::fcharset) {
            m_fontCharset = param;
        } else if (k == Kw::cpg) {
            m_fontCharset = -param;
        } else if (k == Kw::u) {
            flushBytes();
            m_fontName += unicodeOf(param);
            skipUnicodeFallback();
        }
        return;
    case Dest::ColorTable:
        // Components are clamped to 0–255 and stored as a colour at the next ";".
        if (k == Kw::red)
            m_red = std::clamp(param, 0, 255);
        else if (k == Kw::green)
            m_green = std::clamp(param, 0, 255);
        else if (k == Kw::blue)
            m_blue = std::clamp(param, 0, 255);
        return;
    case Dest::Picture:
        // A later kind word replaces an earlier one; the size words keep their parameters as
        // given.
        if (k == Kw::pngblip)
            m_pict.kind = PictKind::Png;
        else if (k == Kw::jpegblip)
            m_pict.kind = PictKind::Jpeg;
        else if (k == Kw::dibitmap)
            m_pict.kind = PictKind::Dib;
        else if (k == Kw::wbitmap || k == Kw::wmetafile || k == Kw::emfblip || k == Kw::macpict || k == Kw::pmmetafile)
            m_pict.kind = PictKind::Unsupported;
        else if (k == Kw::picw)
            m_pict.picw = param;
        else if (k == Kw::pich)
            m_pict.pich = param;
        else if (k == Kw::picwgoal)
            m_pict.goalw = param;
        else if (k == Kw::pichgoal)
            m_pict.goalh = param;
        else if (k == Kw::picscalex)
            m_pict.scalex = param;
        else if (k == Kw::picscaley)
            m_pict.scaley = param;
        return;
    case Dest::Pn:
        // A bullet word always sets Bullet, while numbering words only set Number when no kind is
        // known yet, so Bullet wins whatever the order.
        if (k == Kw::pnlvlblt)
            m_paraList = ListKind::Bullet;
        else if ((k == Kw::pnlvlbody || k == Kw::pndec || k == Kw::pnucltr || k == Kw::pnlcltr || k == Kw::pnucrm
                  || k == Kw::pnlcrm) && m_paraList == ListKind::None)
            m_paraList = ListKind::Number;
        return;
    case Dest::ListText:
        if (k == Kw::u) {
            m_listText += unicodeOf(param);
            skipUnicodeFallback();
        } else if (k == Kw::uc) {
            m_cur.uc = std::clamp(param, 0, 16);
        }
        return;
    case Dest::Skip:
        return;
    case Dest::Text:
        break;
    }

    // Destinations that change how the group is read.
    if (k == Kw::fonttbl) {
        flushText();
        m_cur.dest = Dest::FontTable;
        m_fontName.clear();
        return;
    }
    if (k == Kw::colortbl) {
        flushText();
        m_cur.dest = Dest::ColorTable;
        m_red = m_green = m_blue = -1;
        return;
    }
    if (k == Kw::pict) {
        flushText();
        m_cur.dest = Dest::Picture;
        m_pict = Picture();
        return;
    }
    if (k == Kw::pntext || k == Kw::listtext) {
        flushText();
        m_cur.dest = Dest::ListText;
        m_listText.clear();
        return;
    }
    if (k == Kw::pn) {
        flushText();
        m_cur.dest = Dest::Pn;
        return;
    }

    // Document.
    if (k == Kw::ansicpg) {
        // A code page outside 1–69999, or one without a decoder, leaves the current document code
        // page in place.
        if (param > 0 && param < 70000 && QStringDecoder(codecName(param).constData()).isValid())
            m_documentCodePage = param;
        return;
    }
    if (k == Kw::mac) {
        m_documentCodePage = 10000;
        return;
    }
    if (k == Kw::pc) {
        m_documentCodePage = 437;
        return;
    }
    if (k == Kw::pca) {
        m_documentCodePage = 850;
        return;
    }
    if (k == Kw::deff) {
        m_deff = param;
        return;
    }
    if (k == Kw::uc) {
        m_cur.uc = std::clamp(param, 0, 16);
        return;
    }
    if (k == Kw::u) {
        addText(QString(unicodeOf(param)));
        skipUnicodeFallback();
        return;
    }

    // Special characters.
    char16_t special = 0;
    // Table cells become tab-separated text and rows end paragraphs, so tables come in flattened.
    // \line becomes U+2028, a line break inside the paragraph.
    switch (k) {
    case Kw::tab:
        special = u'\t';
        break;
    case Kw::cell:
        special = u'\t';
        break;
    case Kw::nestcell:
        special = u'\t';
        break;
    case Kw::line:
        special = 0x2028;
        break;
    case Kw::emdash:
        special = 0x2014;
        break;
    case Kw::endash:
        special = 0x2013;
        break;
    case Kw::bullet:
        special = 0x2022;
        break;
    case Kw::lquote:
        special = 0x2018;
        break;
    case Kw::rquote:
        special = 0x2019;
        break;
    case Kw::ldblquote:
        special = 0x201C;
        break;
    case Kw::rdblquote:
        special = 0x201D;
        break;
    case Kw::emspace:
        special = 0x2003;
        break;
    case Kw::enspace:
        special = 0x2002;
        break;
    case Kw::qmspace:
        special = 0x2005;
        break;
    case Kw::zwj:
        special = 0x200D;
        break;
    case Kw::zwnj:
        special = 0x200C;
        break;
    case Kw::ltrmark:
        special = 0x200E;
        break;
    case Kw::rtlmark:
        special = 0x200F;
        break;
    case Kw::zwbo:
        special = 0x200B;
        break;
    default:
        break;
    }
    if (special) {
        addText(QString(QChar(special)));
        return;
    }
    if (k == Kw::par || k == Kw::row || k == Kw::nestrow) {
        endParagraph();
        return;
    }

    // Character formatting.
    CharState &ch = m_cur.chr;
    // \plain resets the font to -1, the \deff font, and the size to 12 pt.
    if (k == Kw::plain) {
        ch = CharState();
    } else if (k == Kw::b) {
        ch.bold = on;
    } else if (k == Kw::i) {
        ch.italic = on;
    } else if (k == Kw::strike || k == Kw::striked) {
        ch.strike = on;
    } else if (k == Kw::caps) {
        ch.caps = on;
    } else if (k == Kw::v) {
        ch.hidden = on;
    } else if (k == Kw::ulnone) {
        ch.underline = false;
    } else if (k == Kw::Underline) {
        ch.underline = on;
    } else if (k == Kw::fs) {
        // \fs with no parameter restores 24; \fs1 is raised to 2, which is 1 pt.
        ch.halfPoints = hasParam ? std::clamp(param, 2, RtfCommon::MaxHalfPoints) : 24;
    } else if (k == Kw::f) {
        ch.font = param;
    } else if (k == Kw::cf) {
        // A negative index becomes 0, the automatic colour; charFormat also ignores indices past
        // the table.
        ch.color = std::max(0, param);
    } else if (k == Kw::highlight || k == Kw::cb || k == Kw::chcbpat) {
        ch.highlight = std::max(0, param);
    } else if (k == Kw::super) {
        ch.vertical = on ? 1 : 0;
    } else if (k == Kw::sub) {
        ch.vertical = on ? -1 : 0;
    } else if (k == Kw::nosupersub) {
        ch.vertical = 0;
    }
    // Paragraph formatting.
    ParaState &pa = m_cur.para;
    // Computed for every word but used only by the indent and spacing words. \li-40000 becomes
    // -31680, and applyBlock later raises a negative left margin outside lists to 0.
    const int twips = std::clamp(param, -RtfCommon::MaxIndentTwips, RtfCommon::MaxIndentTwips);
    if (k == Kw::pard)
        pa = ParaState();
    else if (k == Kw::ql)
        pa.align = 0;
    else if (k == Kw::qr)
        pa.align = 1;
    else if (k == Kw::qc)
        pa.align = 2;
    else if (k == Kw::qj || k == Kw::qd)
        pa.align = 3;
    else if (k == Kw::li || k == Kw::lin)
        pa.li = twips;
    else if (k == Kw::ri || k == Kw::rin)
        pa.ri = twips;
    else if (k == Kw::fi)
        pa.fi = twips;
    else if (k == Kw::sb)
        pa.sb = std::max(0, twips);
    else if (k == Kw::sa)
        pa.sa = std::max(0, twips);
    else if (k == Kw::ls && param > 0 && m_paraList == ListKind::None)
        m_paraList = ListKind::Bullet;
}

// Consumes plain bytes up to the next brace or backslash. Picture and text destinations take a
// whole run per step rather than one byte at a time.
void Parser::plainBytes()
{
    const qsizetype n = m_in.size();
    while (m_pos < n) {
        const char c = m_in.at(m_pos);
        if (c == '{' || c == '}' || c == '\\')
            return;
        ++m_pos;
        if (c == '\r' || c == '\n' || c == '\0')
            continue;
        m_firstInGroup = false;
        if (m_ucSkip > 0) {
            --m_ucSkip;
            continue;
        }
        switch (m_cur.dest) {
        case Dest::FontTable:
            // ";" ends a font entry; bytes before it are decoded in the document code page and
            // joined to the name.
            if (c == ';') {
                flushBytes();
                // A name given before an inner group (an alternative name) is already in.
                if (!cleanName(m_fontName).isEmpty())
                    m_fonts.insert(m_fontNumber, {cleanName(m_fontName), fontCodePage()});
                m_fontName.clear();
            } else {
                addByte(c);
            }
            break;
        case Dest::ColorTable:
            if (c == ';') {
                // "\red255;" gives QColor(255, 0, 0); a bare ";" gives an invalid colour, the
                // automatic entry.
                m_colors.append(m_red < 0 && m_green < 0 && m_blue < 0
                                    ? QColor()
                                    : QColor(std::max(0, m_red), std::max(0, m_green), std::max(0, m_blue)));
                m_red = m_green = m_blue = -1;
            }
            break;
        case Dest::Picture: {
            // The hex digits up to the next group or control word, decoded in one go: pictures
            // are most of a large file.
            const auto *in = reinterpret_cast<const uchar *>(m_in.constData());
            // The scan starts at the byte already consumed by the caller's loop.
            qsizetype end = m_pos - 1;
            while (end < n && kHexDigits[in[end]] != -1)
                ++end;
            const qsizetype start = m_pos - 1;
            m_pos = end;
            // Once the cap is reached, the digits are skipped: m_pos has already moved past them.
            const qsizetype room = RtfCommon::MaxPictureBytes - m_pict.hex.size();
            if (room <= 0)
                break;
            const qsizetype old = m_pict.hex.size();
            // Grows the buffer for the worst case and trims it afterwards. Nine digits with no
            // pending nibble reserve 9 / 2 + 1 = 5 bytes, write 4, and leave the ninth digit in
            // nibble.
            m_pict.hex.resize(old + std::min(room, (end - start) / 2 + 1));
            auto *out = reinterpret_cast<uchar *>(m_pict.hex.data()) + old;
            qsizetype taken = 0;
            int nibble = m_pict.nibble;
            for (qsizetype i = start; i < end; ++i) {
                const int d = kHexDigits[in[i]];
                if (d < 0)
                    continue;
                if (nibble < 0) {
                    nibble = d;
                    continue;
                }
                if (old + taken >= RtfCommon::MaxPictureBytes)
                    break;
                out[taken++] = uchar(nibble << 4 | d);
                nibble = -1;
            }
            m_pict.nibble = nibble;
            m_pict.hex.resize(old + taken);
            break;
        }
        case Dest::Text:
        case Dest::ListText: {
            // A run of plain ASCII goes in at once.
            qsizetype end = m_pos - 1;
            while (end < n) {
                const char d = m_in.at(end);
                if (d == '{' || d == '}' || d == '\\' || d == '\r' || d == '\n' || d == '\0' || (d & 0x80))
                    break;
                ++end;
            }
            // When the first byte is already non-ASCII, the run is empty and that byte goes
            // through addByte to its decoder.
            if (end > m_pos - 1) {
                addText(QString::fromLatin1(m_in.constData() + m_pos - 1, end - (m_pos - 1)), m_cur.chr);
                m_pos = end;
            } else {
                addByte(c);
            }
            break;
        }
        case Dest::Pn:
        case Dest::Skip:
            break;
        }
    }
}

int Parser::currentCodePage() const
{
    // -1 means the \deff font. A font missing from the table, or one with code page 0, reads in
    // the document code page.
    const int font = m_cur.chr.font < 0 ? m_deff : m_cur.chr.font;
    const auto it = m_fonts.constFind(font);
    if (it == m_fonts.constEnd() || it->codePage == 0)
        return m_documentCodePage;
    return it->codePage;
}

// Collects one byte for decoding, starting a new batch when the code page or format differs, so
// each batch decodes under one decoder and inserts under one format.
void Parser::addByte(char b)
{
    // Font names are in the document's code page.
    const int cp = m_cur.dest == Dest::FontTable ? m_documentCodePage : currentCodePage();
    if (!m_bytes.isEmpty() && (m_bytesCodePage != cp || !(m_bytesFormat == m_cur.chr)))
        flushBytes();
    // An ASCII byte with no batch pending needs no decoder. With a batch pending it joins the
    // batch, which keeps a trail byte in the ASCII range, as in Shift_JIS, with its lead byte.
    // Font names always go through bytes.
    if ((b & 0x80) == 0 && m_bytes.isEmpty() && m_cur.dest != Dest::FontTable) {
        // Plain ASCII: no decoder needed.
        addText(QString(QChar(char16_t(b))));
        return;
    }
    m_bytesCodePage = cp;
    m_bytesFormat = m_cur.chr;
    m_bytes.append(b);
}

QString Parser::decode(const QByteArray &bytes, int codePage)
{
    // Symbol fonts map each byte to the character of the same code, except 0xB7, which becomes a
    // bullet.
    if (codePage == 2) {
        // Symbol fonts: their bullet at 0xB7, every other byte as its own code.
        QString s;
        for (char b : bytes)
            s += uchar(b) == 0xB7 ? QChar(0x2022) : QChar(uchar(b));
        return s;
    }
    // Made once per code page; a name QStringDecoder does not know falls back to windows-1252.
    auto &d = m_decoders[codePage];
    if (!d) {
        d = std::make_unique<QStringDecoder>(codecName(codePage).constData());
        if (!d->isValid())
            d = std::make_unique<QStringDecoder>("windows-1252");
    }
    QString s = d->decode(bytes);
    // A lead byte left over at the end of one batch must not combine with the next batch.
    d->resetState();
    return s;
}

void Parser::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    // m_bytes is emptied before decoding, so addText, which also looks at m_bytes, finds nothing
    // pending.
    const QByteArray bytes = std::exchange(m_bytes, QByteArray());
    const QString s = decode(bytes, m_bytesCodePage);
    // Decoded text goes where the current destination collects text; in a picture, Pn or skipped
    // group it is dropped.
    if (m_cur.dest == Dest::FontTable)
        m_fontName += s;
    else if (m_cur.dest == Dest::ListText)
        m_listText += s;
    else if (m_cur.dest == Dest::Text)
        addText(s, m_bytesFormat);
}

void Parser::addText(const QString &s, const CharState &format)
{
    // Font names take text directly, after any pending name bytes so the order holds.
    if (m_cur.dest == Dest::FontTable) {
        flushBytes();
        m_fontName += s;
        return;
    }
    if (m_cur.dest == Dest::ListText) {
        m_listText += s;
        return;
    }
    if (m_cur.dest != Dest::Text)
        return;
    // Control characters (a \'00, a \u0) and the document's own object mark are no text.
    for (const QChar c : s) {
        // U+FFFC is removed because finishPicture uses it to mark pictures in the document. Text
        // made only of such characters adds nothing.
        if ((c.unicode() < 0x20 && c != QLatin1Char('\t')) || c == QChar::ObjectReplacementCharacter) {
            QString clean = s;
            clean.removeIf([](QChar ch) {
                return (ch.unicode() < 0x20 && ch != QLatin1Char('\t')) || ch == QChar::ObjectReplacementCharacter;
            });
            if (!clean.isEmpty())
                addText(clean, format);
            return;
        }
    }
    // Bytes pending under their own format are inserted first, so text keeps its source order.
    if (!m_bytes.isEmpty()) {
        // Bytes waiting for their decoder come first.
        const QByteArray bytes = std::exchange(m_bytes, QByteArray());
        addText(decode(bytes, m_bytesCodePage), m_bytesFormat);
    }
    // A change of format flushes the run first, so m_text always has the single format
    // m_textFormat.
    if (!m_text.isEmpty() && !(m_textFormat == format))
        flushText();
    m_textFormat = format;
    m_text += s;
}

// Builds the document format for a CharState, reusing the cached one when the state matches the
// last one asked for.
QTextCharFormat Parser::charFormat(const CharState &s)
{
    if (m_hasCached && m_cachedState == s)
        return m_cachedFormat;
    QTextCharFormat f;
    const auto font = m_fonts.constFind(s.font < 0 ? m_deff : s.font);
    // An unknown font number, or a font with an empty name, takes the document's default family.
    const QString family = font != m_fonts.constEnd() && !font->name.isEmpty() ? font->name : m_doc->defaultFont().family();
    f.setFontFamilies(QStringList{family});
    // Half points to points: \fs24 gives 12 pt.
    f.setFontPointSize(s.halfPoints / 2.0);
    f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.italic);
    f.setFontUnderline(s.underline);
    f.setFontStrikeOut(s.strike);
    if (s.caps)
        f.setFontCapitalization(QFont::AllUppercase);
    if (s.vertical)
        f.setVerticalAlignment(s.vertical > 0 ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignSubScript);
    // Index 0, an index past the table and an invalid entry all set no colour, so the text keeps
    // the default.
    if (s.color > 0 && s.color < m_colors.size() && m_colors.at(s.color).isValid())
        f.setForeground(m_colors.at(s.color));
    if (s.highlight > 0 && s.highlight < m_colors.size() && m_colors.at(s.highlight).isValid())
        f.setBackground(m_colors.at(s.highlight));
    m_cachedState = s;
    m_cachedFormat = f;
    m_hasCached = true;
    return f;
}

void Parser::flushText()
{
    // Bytes are only flushed here in a text group; other destinations flush their own.
    if (!m_bytes.isEmpty() && m_cur.dest == Dest::Text)
        flushBytes();
    if (m_text.isEmpty())
        return;
    // A deferred paragraph break is inserted only now that there is text to go in it.
    breakIfPending();
    // Hidden text is attached to the character before the cursor, or to the paragraph, through the
    // format properties of RtfCommon. The cursor does not move, so the document's positions stay
    // those of the visible text.
    if (m_textFormat.hidden) {
        // Hidden runs that meet (nothing shown between them) are one.
        RtfCommon::insertHiddenText(m_cursor, std::exchange(m_text, QString()));
        return;
    }
    m_cursor.insertText(m_text, charFormat(m_textFormat));
    m_text.clear();
}

void Parser::breakIfPending()
{
    if (!m_pendingBreak)
        return;
    // The new block starts with an empty block format; applyBlock sets its real format when the
    // paragraph ends or the input does.
    m_cursor.insertBlock(QTextBlockFormat(), charFormat(m_cur.chr));
    m_pendingBreak = false;
}

// Applies the paragraph state to the block the cursor is in and puts it into a list when it is a
// list paragraph.
void Parser::applyBlock()
{
    const ParaState &p = m_cur.para;
    QTextBlockFormat bf;
    static const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
    bf.setAlignment(aligns[std::clamp(p.align, 0, 3)]);
    // Twips become pixels at 15 per pixel: \li720 gives 48 px. Negative right and left margins
    // outside lists become 0.
    bf.setRightMargin(std::max(0, p.ri) / double(RtfCommon::TwipsPerPixel));
    bf.setTopMargin(p.sb / double(RtfCommon::TwipsPerPixel));
    bf.setBottomMargin(p.sa / double(RtfCommon::TwipsPerPixel));
    if (m_paraList != ListKind::None) {
        // The bullet hangs in the list's own indent; what lies beyond it is the paragraph's margin.
        bf.setLeftMargin(std::max(0.0, p.li / double(RtfCommon::TwipsPerPixel) - m_doc->indentWidth()));
    } else {
        bf.setLeftMargin(std::max(0, p.li) / double(RtfCommon::TwipsPerPixel));
        bf.setTextIndent(p.fi / double(RtfCommon::TwipsPerPixel));
    }
    // Hidden text that opens the paragraph stays with it.
    const QTextBlockFormat was = m_cursor.blockFormat();
    for (const int property : {RtfCommon::HiddenTextProperty, RtfCommon::HiddenTextIdProperty})
        if (was.hasProperty(property))
            bf.setProperty(property, was.property(property));
    m_cursor.setBlockFormat(bf);
    m_cursor.setBlockCharFormat(charFormat(m_cur.chr));
    // A paragraph outside any list breaks the chain, so the next list paragraph starts a new list.
    if (m_paraList == ListKind::None) {
        m_lastList = nullptr;
        return;
    }
    const QTextBlock previous = m_cursor.block().previous();
    // The last list is joined only when the previous block is in it and the kind matches; a bullet
    // paragraph after a numbered one starts a new list.
    if (m_lastList && m_lastListKind == m_paraList && previous.isValid() && previous.textList() == m_lastList) {
        m_lastList->add(m_cursor.block());
        return;
    }
    QTextListFormat lf;
    lf.setStyle(m_paraList == ListKind::Bullet ? QTextListFormat::ListDisc : QTextListFormat::ListDecimal);
    lf.setIndent(1);
    m_lastList = m_cursor.createList(lf);
    m_lastListKind = m_paraList;
}

// Ends a paragraph of the text group. A break still pending is inserted first, so "\par\par"
// leaves an empty paragraph between them.
void Parser::endParagraph()
{
    if (m_cur.dest != Dest::Text)
        return;
    flushText();
    breakIfPending();
    applyBlock();
    m_pendingBreak = true;
    m_paraList = ListKind::None;
}

void Parser::finishPicture()
{
    // Pending text goes in first, so the picture follows it in the document.
    flushText();
    if (m_pict.kind == PictKind::None)
        return;
    // Each picture with a known kind gets the next number from 1; the lists of left-out pictures
    // use these numbers.
    const int number = ++m_pictures->count;
    if (m_pict.kind == PictKind::Unsupported) {
        m_pictures->unshown.append(number);
        return;
    }
    if (m_pixelsLeft <= 0) {
        // Every picture has a pixel: nothing more fits, and nothing more is decoded.
        m_pictures->pastBudget.append(number);
        return;
    }
    // Raw \bin data wins over hex digits when a group holds both.
    QByteArray data = m_pict.bin.isEmpty() ? m_pict.hex : m_pict.bin;
    QByteArray format = m_pict.kind == PictKind::Png ? "PNG" : m_pict.kind == PictKind::Jpeg ? "JPEG" : "BMP";
    if (m_pict.kind == PictKind::Dib) {
        // bmpFromDib prefixes the bitmap with a file header; an empty result means its header is
        // damaged, and the picture is reported so.
        data = RtfCommon::bmpFromDib(data);
        if (data.isEmpty()) {
            m_pictures->damaged.append(number);
            return;
        }
    }
    // Its header tells whether it is decoded; decoding a large picture takes a while, a step of
    // its own for the caller.
    RtfCommon::PictureFit fit = RtfCommon::pictureFit(data, format, RtfReader::MaxPictureSide, m_pixelsLeft);
    QImage image;
    // decodePicture checks the header again and sets fit to Damaged when the data does not decode.
    const auto decode = [&] {
        image = RtfCommon::decodePicture(data, format, RtfReader::MaxPictureSide, m_pixelsLeft, &fit);
    };
    // With a step callback, the decode is handed to the caller as a step; the image stays null
    // unless that step runs it.
    if (fit == RtfCommon::PictureFit::Fits && m_steps)
        m_steps(decode);
    else if (fit == RtfCommon::PictureFit::Fits)
        decode();
    if (fit == RtfCommon::PictureFit::TooLarge)
        m_pictures->tooLarge.append(number);
    else if (fit == RtfCommon::PictureFit::PastBudget)
        m_pictures->pastBudget.append(number);
    else if (fit == RtfCommon::PictureFit::Damaged || image.isNull())
        m_pictures->damaged.append(number);
    if (image.isNull())
        return;
    const qint64 pixels = qint64(image.width()) * image.height();
    // The budget shrinks by the pixels actually decoded, so later pictures are checked against
    // what is left.
    m_pixelsLeft -= pixels;
    m_pictures->pixels += pixels;
    QSizeF size(image.width(), image.height());
    // Goal sizes are in twips and are used only when both are given: \picwgoal1500 gives 100 px.
    if (m_pict.goalw > 0 && m_pict.goalh > 0)
        size = QSizeF(m_pict.goalw / double(RtfCommon::TwipsPerPixel), m_pict.goalh / double(RtfCommon::TwipsPerPixel));
    // Scales are percentages clamped to 1–1000: a 100 px side at \picscalex50 becomes 50 px.
    size = QSizeF(size.width() * std::clamp(m_pict.scalex, 1, 1000) / 100.0,
                  size.height() * std::clamp(m_pict.scaley, 1, 1000) / 100.0);
    // A scale down to a few percent can leave a side under a pixel: the picture stays a visible
    // dot (written out again as a size of nothing, it would come back at its full size).
    size = size.expandedTo(QSizeF(1, 1)).boundedTo(QSizeF(RtfReader::MaxPictureSide, RtfReader::MaxPictureSide));
    const QTextImageFormat f = RtfCommon::addPicture(m_doc, image, size);
    // The picture character carries the current character format as well as the image, so its run
    // keeps the surrounding font and colours.
    QTextCharFormat chars = charFormat(m_cur.chr);
    chars.merge(f);
    breakIfPending();
    m_cursor.insertText(QString(QChar::ObjectReplacementCharacter), chars);
}

} // namespace

// Only the start is checked: leading white space, then "{\rtf". "  {\rtf1" passes; a file with
// other text before the brace does not.
bool RtfReader::isRtf(const QByteArray &data)
{
    qsizetype i = 0;
    while (i < data.size() && std::isspace(static_cast<unsigned char>(data.at(i))))
        ++i;
    return data.mid(i, 5) == "{\\rtf";
}

bool RtfReader::read(const QByteArray &data, QTextDocument *doc, QString *error, Pictures *pictures,
                     qint64 pixelBudget, const Steps &steps)
{
    // Undo is switched off while loading, so the load forms no undo step, and is then restored to
    // what it was.
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    // The document is cleared even when the data is not RTF.
    doc->clear();
    bool ok = isRtf(data);
    Pictures own;
    Pictures &report = pictures ? *pictures : own;
    // The report is reset on every call, whether the caller's or a local one.
    report = Pictures();
    if (ok) {
        Parser parser(data, doc, &report, pixelBudget, steps);
        parser.run();
    } else if (error) {
        *error = QStringLiteral("The file is not in Rich Text Format.");
    }
    doc->setUndoRedoEnabled(undo);
    // A freshly read document counts as unmodified.
    doc->setModified(false);
    return ok;
}

namespace {

// "picture 3", "pictures 3, 5 and 21 to 60": picture numbers as a user reads them, runs joined.
QString pictureNumbers(const QList<int> &numbers)
{
    QStringList runs;
    for (qsizetype i = 0; i < numbers.size();) {
        qsizetype j = i;
        while (j + 1 < numbers.size() && numbers.at(j + 1) == numbers.at(j) + 1)
            ++j;
        // Three or more consecutive numbers become a range; exactly two are listed with a comma.
        runs << (j > i + 1 ? QStringLiteral("%1 to %2").arg(numbers.at(i)).arg(numbers.at(j))
                 : j == i + 1 ? QStringLiteral("%1, %2").arg(numbers.at(i)).arg(numbers.at(j))
                              : QString::number(numbers.at(i)));
        i = j + 1;
    }
    constexpr qsizetype shown = 6;
    if (runs.size() > shown) {
        runs = runs.mid(0, shown);
        runs << QStringLiteral("others");
    }
    QString text = numbers.size() == 1 ? QStringLiteral("picture ") : QStringLiteral("pictures ");
    if (runs.size() == 1)
        return text + runs.front();
    return text + runs.mid(0, runs.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + runs.back();
}

} // namespace

// Empty when leftOut() is false. Otherwise one line per reason, each starting "- ", joined by ";"
// and CRLF, and ending with ".".
QString RtfReader::Pictures::leftOutText(qint64 budget) const
{
    if (!leftOut())
        return {};
    const qsizetype out = leftOutCount();
    QStringList reasons;
    if (!tooLarge.isEmpty())
        reasons << QStringLiteral("%1: larger than %2 x %2 pixels or 16 million pixels")
                       .arg(pictureNumbers(tooLarge))
                       .arg(MaxPictureSide);
    if (!pastBudget.isEmpty())
        reasons << QStringLiteral("%1: past the %2 million pixels that the pictures of one document may hold together")
                       .arg(pictureNumbers(pastBudget))
                       .arg(budget / 1000000);
    if (!damaged.isEmpty())
        reasons << QStringLiteral("%1: damaged, %2 cannot be read")
                       .arg(pictureNumbers(damaged), damaged.size() == 1 ? QStringLiteral("its data")
                                                                           : QStringLiteral("their data"));
    if (!unshown.isEmpty())
        reasons << QStringLiteral("%1: a metafile or another kind of picture that the editor does not show")
                       .arg(pictureNumbers(unshown));
    QString which;
    // When only some pictures were left out: "2 of the 5 pictures were"; when all were, the
    // sentence speaks of all of them.
    if (out < count)
        which = QStringLiteral("%1 of the %2 pictures %3")
                    .arg(out)
                    .arg(count)
                    .arg(out == 1 ? QStringLiteral("was") : QStringLiteral("were"));
    else
        which = count == 1 ? QStringLiteral("The picture was") : QStringLiteral("All %1 pictures were").arg(count);
    return which + QStringLiteral(" left out:\r\n- ") + reasons.join(QStringLiteral(";\r\n- ")) + QLatin1Char('.');
}
