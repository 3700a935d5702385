#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// Reads Rich Text Format into a QTextDocument, without widgets.
//
// It takes what word processors write: RichEdit and WordPad output, LibreOffice Writer and Word
// files. Kept: the font and colour tables, text in the document's code page ("\'hh", with the
// font's character set where one is given) and Unicode ("\uN" with its "\ucN" fallback count),
// bold, italic, underline, strike, capitals, sub/superscript, sizes, fore and highlight colours,
// hidden text (kept hidden, see RtfCommon::HiddenTextObject), paragraph alignment, left, right,
// first-line and hanging indents, space before and after, bullets and numbers (from "\pntext",
// "\listtext", "\pn" and "\ls"), fields (their shown result), tabs and line breaks, and pictures
// given as "\pngblip", "\jpegblip" or device-independent bitmaps ("\dibitmap"), embedded in the
// document as image resources. Groups it does not know are skipped whole ("\*" destinations,
// style sheets, headers, metafiles, the plain-text stand-in of nested tables ...), never shown as
// text.
//
// Hostile input is bounded: nesting deeper than MaxDepth is skipped, numbers are clamped, a
// picture larger than MaxPictureSide on a side or with damaged data is left out, and a file cut
// short keeps what came before the cut. Reading never throws.
//
// Units: twips in the file, pixels in the document (15 twips to the pixel); font sizes in points.
class RtfReader
{
public:
    static constexpr int MaxDepth = 512;
    static constexpr int MaxPictureSide = 8192;

    // True when `data` starts (after blanks) with "{\rtf".
    static bool isRtf(const QByteArray &data);

    // Replaces the content of `doc` with `data`. Returns false and leaves `doc` empty, with
    // *error set, when `data` is not RTF at all; otherwise loads what it can and returns true.
    static bool read(const QByteArray &data, QTextDocument *doc, QString *error = nullptr);
};
