#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QTextCursor>
#include <QTextImageFormat>

class QTextDocument;

// What the RTF reader and writer share: units, bounds and the pictures kept in a document.
namespace RtfCommon {

inline constexpr int TwipsPerPixel = 15;
// The largest font size (half points) and indent (twips) a file may set.
inline constexpr int MaxHalfPoints = 3276;
inline constexpr int MaxIndentTwips = 31680;
// The largest picture data read for one picture.
inline constexpr qsizetype MaxPictureBytes = 32 * 1024 * 1024;

// The pixels the pictures of one document may hold together, decoded: a file of many large
// pictures would otherwise take gigabytes and minutes to open.
inline constexpr qint64 MaxDocumentPixels = 48LL * 1000 * 1000;

// Hidden text (RTF "\v") is no text of the document: neither the caret, nor the layout, nor
// assistive technology meets it. It rides on the format of the character it follows, or on the
// paragraph's format where it comes first in its paragraph, and is written back there as hidden
// text. Each run has an id of its own and one carrier: a format copied along with it (the second
// half of a paragraph split in two takes the first half's format) carries no run, and every edit
// that may copy one takes the copy off in its own undo step (dropHiddenTextCopies). Text typed or
// pasted never takes on a run that is there already.
//
// Its place is the position between the character it follows and the next one (its paragraph's
// start when it opens one). An edit takes it away only when the user's selection spans it: when
// the characters removed, [start, end), lie on both sides of its place, start < place < end; a
// selection of the whole text spans all of it, at the very start and end too. A removal that
// ends at its place (Backspace on the character before it, a Backspace or Delete that joins its
// paragraph to the one before, a selection up to it) or starts there spans nothing of it: the
// hidden text stays where the removal was, after what is typed or pasted in the removed text's
// stead. Hidden text where something is typed or pasted stays in front of it. What an edit takes
// or keeps is part of the edit's undo step.
inline constexpr int HiddenTextProperty = QTextFormat::UserProperty + 1;
inline constexpr int HiddenTextIdProperty = QTextFormat::UserProperty + 2;

// Adds `text` as hidden text where `cursor` stands: after the character before it, or at the
// start of its paragraph; hidden text already there comes first.
void insertHiddenText(const QTextCursor &cursor, const QString &text);
// The hidden text a character's or a paragraph's format carries; null when it carries none.
QString hiddenTextOf(const QTextFormat &format);
// The id of that hidden text; 0 when there is none.
quint64 hiddenTextId(const QTextFormat &format);
// Takes the hidden text off `format`.
void clearHiddenText(QTextFormat &format);

// The hidden text of one place.
struct HiddenText
{
    quint64 id = 0;
    QString text;
};

// An edit that removes a selection, or puts something in where the cursor stands, and the
// hidden text there by the rule above:
//   HiddenTextEdit edit(cursor);     // before: reads what the removal spans and keeps
//   cursor.removeSelectedText();     // or the text control removes it (none: nothing removed)
//   edit.removed(cursor);            // the cursor where the removal was
//   ...                              // what the edit puts in there
//   edit.finish(cursor);             // the cursor after it: the hidden text kept goes there
//   dropHiddenTextCopies(...);       // when what was put in may have copied formats
// all inside one edit block, so that undo takes it back whole.
class HiddenTextEdit
{
public:
    explicit HiddenTextEdit(const QTextCursor &selection);
    // Gives the paragraph the removal started at the hidden text it opened with: the text
    // control leaves it the format of the paragraph the removal ended in when it started at a
    // paragraph's start. `at` is where what the edit puts in goes.
    void removed(const QTextCursor &at);
    // Puts the hidden text the removal kept at `at`, and gives the paragraph the edit started at
    // its own hidden text back first when what was put in there brought a paragraph format of
    // its own.
    void finish(const QTextCursor &at) const;
    // Removes `cursor`'s selection and puts the hidden text it keeps where it was.
    static void remove(QTextCursor &cursor);

private:
    bool m_removes = false;        // the edit removes a selection
    bool m_opensParagraph = false; // the edit starts at a paragraph's start
    HiddenText m_lead;             // that paragraph's own hidden text (kept in front)
    QList<HiddenText> m_kept;      // hidden text at the removal's end that it keeps
    QTextCursor m_place;           // where the removal was, kept there by what comes in
};

// Takes off the hidden text that an edit which put [from, to) in copied along with a format: the
// runs that what came in (those characters, and the paragraphs it started) carries and what was
// there before carries too, in the paragraphs from the one before `from` to the one after `to`.
void dropHiddenTextCopies(QTextDocument *doc, int from, int to);

// The ids of the hidden text a removal of [start, end) of `doc` takes with it.
QSet<quint64> hiddenTextSpanned(const QTextDocument *doc, int start, int end);
// Takes every hidden text off `doc` but that of `ids`.
void keepOnlyHiddenText(QTextDocument *doc, const QSet<quint64> &ids);

// A BMP file made of a device-independent bitmap (header, colour table, bits); empty when the
// header is damaged.
QByteArray bmpFromDib(const QByteArray &dib);

// Why a picture was not decoded.
enum class PictureFit { Fits, TooLarge, PastBudget, Damaged };

// The most pixels one picture may hold, whatever its sides.
inline constexpr qint64 MaxPicturePixels = 16LL * 1024 * 1024;

// Whether a picture of `size` pixels is taken: TooLarge when it is larger than `maxSide` on a
// side or than MaxPicturePixels, PastBudget when it holds more than `pixelsLeft` pixels (none: no
// bound), Damaged when the size is no size.
PictureFit fitOfSize(QSize size, int maxSide, qint64 pixelsLeft = -1);

// What decodePicture makes of picture data of `format` by its header alone, decoding nothing:
// Fits when it would decode it (it may still turn out damaged).
PictureFit pictureFit(const QByteArray &data, const QByteArray &format, int maxSide, qint64 pixelsLeft = -1);

// Decodes picture data of `format`; a null image when it is damaged, larger than `maxSide` on a
// side (or than 16 million pixels), or holds more than `pixelsLeft` pixels (none: no bound).
// *fit says which, before anything is decoded where the size alone decides.
QImage decodePicture(const QByteArray &data, const QByteArray &format, int maxSide, qint64 pixelsLeft = -1,
                     PictureFit *fit = nullptr);

// The pixels of the pictures `doc` shows, each picture counted once.
qint64 picturePixels(const QTextDocument *doc);

// Adds `image` to the document as an image resource under a name of its own and returns the
// format that shows it at `size` pixels.
QTextImageFormat addPicture(QTextDocument *doc, const QImage &image, QSizeF size);

// The picture a fragment's image format shows; null when the document has none by that name.
QImage pictureOf(const QTextDocument *doc, const QTextImageFormat &format);

} // namespace RtfCommon
