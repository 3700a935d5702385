#pragma once

#include "RtfCommon.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class QTextDocument;

// Reads Rich Text Format into a QTextDocument, without widgets.
//
// It takes what word processors write: RichEdit and WordPad output, LibreOffice Writer and Word
// files. Kept: the font and colour tables, text in the document's code page ("\'hh", with the
// font's character set where one is given) and Unicode ("\uN" with its "\ucN" fallback count),
// bold, italic, underline, strike, capitals, sub/superscript, sizes, fore and highlight colours,
// hidden text (kept hidden, see RtfCommon::insertHiddenText), paragraph alignment, left, right,
// first-line and hanging indents, space before and after, bullets and numbers (from "\pntext",
// "\listtext", "\pn" and "\ls"), fields (their shown result), tabs and line breaks, and pictures
// given as "\pngblip", "\jpegblip" or device-independent bitmaps ("\dibitmap"), embedded in the
// document as image resources. Groups it does not know are skipped whole ("\*" destinations,
// style sheets, headers, metafiles, the plain-text stand-in of nested tables ...), never shown as
// text.
//
// Hostile input is bounded: nesting deeper than MaxDepth is skipped, numbers are clamped, a
// picture larger than MaxPictureSide on a side or with damaged data is left out, so are the
// pictures past the document's budget of decoded pixels, and a file cut short keeps what came
// before the cut. Reading never throws.
//
// Units: twips in the file, pixels in the document (15 twips to the pixel); font sizes in points.
class RtfReader
{
public:
    static constexpr int MaxDepth = 512;
    static constexpr int MaxPictureSide = 8192;
    static constexpr qsizetype PauseBytes = 1024 * 1024;

    using Steps = std::function<void(const std::function<void()> &step)>;

    // What became of the pictures of a document, numbered from 1 in the order of the file.
    struct Pictures
    {
        int count = 0;                  // every picture of the document
        qint64 pixels = 0;              // decoded pixels of those taken
        QList<int> tooLarge;            // left out: larger than a picture may be
        QList<int> pastBudget;          // left out: past the document's budget
        QList<int> damaged;             // left out: their data cannot be read
        QList<int> unshown;             // left out: a kind the editor does not show (metafiles)
        qsizetype leftOutCount() const
        {
            return tooLarge.size() + pastBudget.size() + damaged.size() + unshown.size();
        }
        bool leftOut() const { return leftOutCount() > 0; }
        // One message naming what was left out and why ("" when nothing was).
        QString leftOutText(qint64 budget = RtfCommon::MaxDocumentPixels) const;
    };

    // True when `data` starts (after blanks) with "{\rtf".
    static bool isRtf(const QByteArray &data);

    // Replaces the content of `doc` with `data`. Returns false and leaves `doc` empty, with
    // *error set, when `data` is not RTF at all; otherwise loads what it can and returns true.
    // The pictures together hold at most `pixelBudget` decoded pixels; *pictures tells which
    // were left out. `steps`, when given, runs the slow steps of the read: `steps(decode)` for
    // each picture, and `steps({})` (nothing to run) after each PauseBytes of input, so that a
    // window may run them on another thread and answer meanwhile. A step touches no document.
    static bool read(const QByteArray &data, QTextDocument *doc, QString *error = nullptr,
                     Pictures *pictures = nullptr, qint64 pixelBudget = RtfCommon::MaxDocumentPixels,
                     const Steps &steps = {});
};
