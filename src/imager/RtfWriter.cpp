/*
 * Turns a QTextDocument into RTF bytes in two passes over its blocks. The first pass
 * (collectTables) runs every character format through stateOf, which fills the font and colour
 * tables as a side effect, so the tables written at the head already hold every index the body
 * uses. The second pass writes each block with paragraph: paragraph controls, a full character
 * state after \plain, then each fragment's text or pictures. Throughout, switchTo writes only the
 * controls that differ from m_state. Hidden runs are placed by placeHiddenText before the body is
 * written, because paragraph consults the positions it records.
 */
#include "RtfWriter.h"

#include "ProfileIni.h"
#include "RtfCommon.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>

#include <cmath>

namespace {

// The character formatting as RTF states it, compared whole to decide what switchTo must write.
// The defaults are what \plain leaves: font 0, 24 half-points (12 points), every flag off, and
// colour and highlight 0, the automatic entry of the colour table.
struct CharState
{
    int font = 0;
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool caps = false;
    // 1 for superscript, -1 for subscript, 0 for neither.
    int vertical = 0;
    int color = 0;
    int highlight = 0;

    bool operator==(const CharState &) const = default;
};

int twips(double px)
{
    return int(std::lround(px * RtfCommon::TwipsPerPixel));
}

class Writer
{
public:
    explicit Writer(const QTextDocument *doc) : m_doc(doc) {}
    QByteArray run();

private:
    void collectTables();
    int fontIndex(const QString &family);
    int colorIndex(const QColor &c);
    CharState stateOf(const QTextCharFormat &f);
    void switchTo(const CharState &s);
    void text(const QString &s, bool fontName = false);
    void picture(const QTextImageFormat &f);
    void hidden(const QString &s);
    void placeHiddenText();
    void paragraph(const QTextBlock &block);
    QString familyOf(const QTextCharFormat &f) const;

    const QTextDocument *m_doc;
    QByteArray m_out;
    // Font names in table order; a name's position is its \f number.
    QStringList m_fonts;
    QHash<QString, int> m_fontIndex;
    // Colour table entries after the automatic one, so entry i here is written as \cf i+1.
    QList<QColor> m_colors;
    QHash<QRgb, int> m_colorIndex;
    // What the output has in force at this point, so that switchTo writes differences only.
    CharState m_state;
    // Characters on the current output line, counted to decide where text may wrap.
    int m_lineLength = 0;
    // Where each hidden run is written: after the fragment at this position; and the runs that
    // open a paragraph, once written.
    QHash<quint64, int> m_hiddenAfter;
    QSet<quint64> m_hiddenLeads;
};

// The first family the format names, or the document's default family when it names none or an
// empty one.
QString Writer::familyOf(const QTextCharFormat &f) const
{
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    return m_doc->defaultFont().family();
}

// Zero-based table index of a family, appending it on first sight; collectTables registers the
// default family first, so it is \f0, the \deff0 font.
int Writer::fontIndex(const QString &family)
{
    const auto it = m_fontIndex.constFind(family);
    if (it != m_fontIndex.constEnd())
        return *it;
    m_fonts.append(family);
    m_fontIndex.insert(family, int(m_fonts.size()) - 1);
    return int(m_fonts.size()) - 1;
}

// One-based index of a colour, because entry 0 of the written table is the empty automatic colour;
// an invalid colour gives 0. Alpha is masked off, so colours that differ only in alpha share one
// entry.
int Writer::colorIndex(const QColor &c)
{
    if (!c.isValid())
        return 0;
    const QRgb key = c.rgb() & 0xFFFFFF;
    const auto it = m_colorIndex.constFind(key);
    if (it != m_colorIndex.constEnd())
        return *it;
    m_colors.append(QColor::fromRgb(key));
    m_colorIndex.insert(key, int(m_colors.size()));
    return int(m_colors.size());
}

// Builds the state of a format and, as a side effect, registers its font and colours; this is why
// collectTables can fill the tables just by calling it.
CharState Writer::stateOf(const QTextCharFormat &f)
{
    CharState s;
    s.font = fontIndex(familyOf(f));
    const double points = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : m_doc->defaultFont().pointSizeF();
    // Example: 10.5 points gives 21 half-points; the clamp keeps any size between 2 and
    // MaxHalfPoints.
    s.halfPoints = std::clamp(int(std::lround(points * 2)), 2, RtfCommon::MaxHalfPoints);
    // Weights from DemiBold up count as bold, since RTF has only on and off.
    s.bold = f.fontWeight() >= QFont::DemiBold;
    s.italic = f.fontItalic();
    s.underline = f.fontUnderline();
    s.strike = f.fontStrikeOut();
    s.caps = f.fontCapitalization() == QFont::AllUppercase;
    s.vertical = f.verticalAlignment() == QTextCharFormat::AlignSuperScript ? 1
        : f.verticalAlignment() == QTextCharFormat::AlignSubScript     ? -1
                                                                        : 0;
    // With no brush, or a NoBrush brush, the colour stays 0 (automatic).
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        s.color = colorIndex(f.foreground().color());
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        s.highlight = colorIndex(f.background().color());
    return s;
}

// Must run before the tables are written, or a format first met in the body would get an index the
// tables lack. Block character formats are included because paragraph writes one before each \par.
void Writer::collectTables()
{
    // Registered first so that it takes index 0.
    fontIndex(m_doc->defaultFont().family());
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next()) {
        stateOf(b.charFormat());
        for (auto it = b.begin(); !it.atEnd(); ++it)
            stateOf(it.fragment().charFormat());
    }
}

// Writes the controls for every field that differs from m_state, then one space so the following
// text is not read as part of the last control word. It writes nothing when nothing differs.
// Afterwards m_state is `s`, so later calls compare against what the output now has.
void Writer::switchTo(const CharState &s)
{
    QByteArray w;
    auto flag = [&w](bool now, bool was, const char *on, const char *off) {
        if (now != was)
            w += now ? on : off;
    };
    if (s.font != m_state.font)
        w += "\\f" + QByteArray::number(s.font);
    if (s.halfPoints != m_state.halfPoints)
        w += "\\fs" + QByteArray::number(s.halfPoints);
    flag(s.bold, m_state.bold, "\\b", "\\b0");
    flag(s.italic, m_state.italic, "\\i", "\\i0");
    flag(s.underline, m_state.underline, "\\ul", "\\ulnone");
    flag(s.strike, m_state.strike, "\\strike", "\\strike0");
    flag(s.caps, m_state.caps, "\\caps", "\\caps0");
    // Leaving sub- or superscript needs \nosupersub; going straight from one to the other writes
    // only the new one.
    if (s.vertical != m_state.vertical)
        w += s.vertical > 0 ? "\\super" : s.vertical < 0 ? "\\sub" : "\\nosupersub";
    if (s.color != m_state.color)
        w += "\\cf" + QByteArray::number(s.color);
    if (s.highlight != m_state.highlight)
        w += "\\highlight" + QByteArray::number(s.highlight);
    if (!w.isEmpty()) {
        m_out += w;
        m_out += ' ';
        m_lineLength += int(w.size()) + 1;
    }
    m_state = s;
}

void Writer::text(const QString &s, bool fontName)
{
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (fontName && u == ';') {
            // A font name ends at its ";": one inside the name is written as its code.
            m_out += "\\'3b";
        } else if (u == '\\' || u == '{' || u == '}') {
            m_out += '\\';
            m_out += char(u);
        } else if (u == '\t') {
            m_out += "\\tab ";
        } else if (u == 0x2028 || u == '\n' || u == '\r') {
            m_out += "\\line ";
        } else if (u == 0x00A0) {
            m_out += "\\~";
        } else if (u == QChar::ObjectReplacementCharacter) {
            continue;
        } else if (u >= 0x20 && u < 0x80) {
            m_out += char(u);
        } else {
            bool ok = false;
            const QByteArray b = u >= 0x80 && !c.isSurrogate() ? ProfileIni::encodeCp1252(QString(c), &ok) : QByteArray();
            if (ok && b.size() == 1) {
                m_out += "\\'" + QByteArray::number(uchar(b.at(0)), 16).rightJustified(2, '0');
            } else if (u >= 0x20) {
                // The stand-in for readers without Unicode is a "?", written as its code: a
                // bare "?" right after the number makes one common reader lose the next character.
                m_out += "\\u" + QByteArray::number(qint16(u)) + "\\'3f";
            }
        }
        // Keep lines short, as word processors do; a line break between characters is no text.
        if (++m_lineLength > 200 && (u == ' ')) {
            // Breaking only after a space keeps escapes and control words whole.
            m_out += "\r\n";
            m_lineLength = 0;
        }
    }
}

// Writes one picture as a PNG \pngblip group; a picture that cannot be got or encoded writes
// nothing, so only that picture is lost.
void Writer::picture(const QTextImageFormat &f)
{
    const QImage image = RtfCommon::pictureOf(m_doc, f);
    if (image.isNull())
        return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return;
    // The shown size is the format's width and height in pixels, or the image's own size where the
    // format gives none. \picw and \pich carry the image's pixel size; the goals carry the shown
    // size in twips.
    const double w = f.width() > 0 ? f.width() : image.width();
    const double h = f.height() > 0 ? f.height() : image.height();
    m_out += "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich" + QByteArray::number(image.height())
        + "\\picwgoal" + QByteArray::number(twips(w)) + "\\pichgoal" + QByteArray::number(twips(h)) + "\r\n";
    // Hex data in lines of 128 characters; RTF readers ignore line breaks inside the data.
    const QByteArray hex = png.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 128) {
        m_out += hex.mid(i, 128);
        m_out += "\r\n";
    }
    m_out += "}";
    // The data ended with a line break, so the counter restarts.
    m_lineLength = 0;
}

// A hidden run as a \v group; the closing brace ends hidden text with the group, so m_state stays
// true for what follows.
void Writer::hidden(const QString &s)
{
    m_out += "{\\v ";
    m_lineLength += 4;
    text(s);
    m_out += '}';
}

// Fills m_hiddenAfter; this must happen before any paragraph is written.
void Writer::placeHiddenText()
{
    // A run is written once, after its last carrier in the first paragraph that carries it: an
    // edit leaves a run one carrier, but a format the text control copied with it may carry it
    // too.
    QHash<quint64, int> firstParagraph;
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const quint64 id = RtfCommon::hiddenTextId(it.fragment().charFormat());
            if (id == 0)
                continue;
            // The default is the current block, so the first sighting passes and carriers in later
            // paragraphs are skipped. Within the first paragraph, each further carrier overwrites
            // the position, leaving the last one.
            if (firstParagraph.value(id, b.blockNumber()) != b.blockNumber())
                continue;
            firstParagraph.insert(id, b.blockNumber());
            m_hiddenAfter.insert(id, it.fragment().position());
        }
}

// Writes one block: paragraph controls, a full character state, the list label, the block's
// leading hidden run, each fragment, then \par in the block's own character format.
void Writer::paragraph(const QTextBlock &block)
{
    const QTextBlockFormat bf = block.blockFormat();
    // \pard drops the previous paragraph's controls, so only what differs from the defaults is
    // written; left alignment writes nothing.
    QByteArray p = "\\pard";
    const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignRight)
        p += "\\qr";
    else if (a & Qt::AlignHCenter)
        p += "\\qc";
    else if (a & Qt::AlignJustify)
        p += "\\qj";
    QTextList *list = block.textList();
    const bool bullet = list && list->format().style() == QTextListFormat::ListDisc;
    // A list item hangs its label by one indent width. Example: with an indent width of 40 px, no
    // left margin and 15 twips to the pixel, this writes \fi-600\li600, which puts the label at
    // the margin and the text at 600.
    if (list) {
        const int hang = twips(m_doc->indentWidth());
        p += "\\fi-" + QByteArray::number(hang) + "\\li" + QByteArray::number(twips(bf.leftMargin()) + hang);
    } else {
        // Outside lists a negative first-line indent is written as well; right margin and spacing
        // are written only when positive.
        if (bf.textIndent() != 0)
            p += "\\fi" + QByteArray::number(twips(bf.textIndent()));
        if (bf.leftMargin() != 0)
            p += "\\li" + QByteArray::number(twips(bf.leftMargin()));
    }
    if (bf.rightMargin() > 0)
        p += "\\ri" + QByteArray::number(twips(bf.rightMargin()));
    if (bf.topMargin() > 0)
        p += "\\sb" + QByteArray::number(twips(bf.topMargin()));
    if (bf.bottomMargin() > 0)
        p += "\\sa" + QByteArray::number(twips(bf.bottomMargin()));
    m_out += p;
    // Every paragraph states its character formatting in full, as word processors write it:
    // readers differ in what they carry over a \pard.
    m_out += "\\plain";
    // \plain resets the reader to these defaults. Font and size are set to -1 so that the first
    // switchTo always writes \f and \fs, whatever their values.
    m_state = CharState();
    m_state.font = -1;
    m_state.halfPoints = -1;
    {
        auto first = block.begin();
        // An empty block takes its state from the block's own character format.
        switchTo(stateOf(first.atEnd() ? block.charFormat() : first.fragment().charFormat()));
    }
    if (list) {
        // The bullet or number as shown, then the numbering rule for the readers that use it.
        if (bullet) {
            m_out += "{\\pntext\\f" + QByteArray::number(m_state.font) + "\\'95\\tab}"
                     "{\\*\\pn\\pnlvlblt\\pnf" + QByteArray::number(m_state.font) + "\\pnindent0{\\pntxtb\\'95}}";
        } else {
            m_out += "{\\pntext\\f" + QByteArray::number(m_state.font) + ' '
                     + QByteArray::number(list->itemNumber(block) + 1) + ".\\tab}"
                     "{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent0{\\pntxta.}}";
        }
    }
    m_lineLength = int(p.size());
    // A run carried by the block format is written at the start of the first paragraph that
    // carries it; m_hiddenLeads keeps later paragraphs from repeating it.
    if (const quint64 id = RtfCommon::hiddenTextId(bf); id != 0 && !m_hiddenLeads.contains(id)) {
        m_hiddenLeads.insert(id);
        hidden(RtfCommon::hiddenTextOf(bf));
    }
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        const QTextCharFormat cf = frag.charFormat();
        switchTo(stateOf(cf));
        if (cf.isImageFormat()) {
            const QTextImageFormat img = cf.toImageFormat();
            // An image fragment holds one replacement character per picture, all with this format,
            // so the picture is written once per character.
            for (qsizetype i = 0; i < frag.length(); ++i)
                picture(img);
        } else {
            text(frag.text());
        }
        // Only the fragment that placeHiddenText chose writes the run, so a run copied onto
        // several fragments appears once.
        if (const quint64 id = RtfCommon::hiddenTextId(cf); id != 0 && m_hiddenAfter.value(id, -1) == frag.position())
            hidden(RtfCommon::hiddenTextOf(cf));
    }
    // The \par mark takes the block's character format.
    switchTo(stateOf(block.charFormat()));
    m_out += "\\par\r\n";
    m_lineLength = 0;
}

QByteArray Writer::run()
{
    collectTables();
    m_out.reserve(1024 + m_doc->characterCount() * 2);
    // Code page 1252 matches the \'hh bytes that text writes, and \deff0 names the default family
    // registered at index 0.
    m_out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl";
    for (int i = 0; i < m_fonts.size(); ++i) {
        m_out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
        // Saved and restored so the font names leave the line counter as it was.
        const int saved = m_lineLength;
        text(m_fonts.at(i), true);
        m_lineLength = saved;
        m_out += ";}";
    }
    // The empty first entry is the automatic colour that index 0 refers to.
    m_out += "}\r\n{\\colortbl ;";
    for (const QColor &c : std::as_const(m_colors))
        m_out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue"
            + QByteArray::number(c.blue()) + ';';
    m_out += "}\r\n{\\*\\generator Quorvane;}\\viewkind4\\uc1 \r\n";
    // The reader starts every document plain: font 0 at 12 points.
    m_state = CharState();
    // Must come before the paragraphs, which consult m_hiddenAfter.
    placeHiddenText();
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next())
        paragraph(b);
    m_out += "}\r\n";
    return m_out;
}

} // namespace

// A fresh Writer each time, so tables and state never carry over between documents.
QByteArray RtfWriter::write(const QTextDocument *doc)
{
    return Writer(doc).run();
}
