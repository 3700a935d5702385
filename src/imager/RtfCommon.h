#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QTextImageFormat>

class QTextCursor;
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
// text. Each run has an id of its own: text typed on after its character, or the halves of a
// paragraph split in two, carry the same run, which is written once (after its last carrier in
// the first paragraph that carries it).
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
